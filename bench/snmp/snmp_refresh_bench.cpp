// One full option refresh and one input-tray read of velsnmp against the
// test agent's printer (profile A), beside Net-SNMP's library sending the
// same requests in the same order, interleaved. Both go through a counting
// relay in front of the agent, so that the requests each side sends are
// counted on the wire. Counters: ours_us, netsnmp_us, ratio = netsnmp / ours,
// ours_requests, netsnmp_requests.
//
// RefreshV3: the full option read (binding and refresh) over SNMPv3 with
// the built-in user (authPriv, MD5, DES), beside the same read over SNMPv1
// and beside Net-SNMP's command-line tools sending the same requests as
// SNMPv3 with the same user, one snmpget or snmpgetnext process per request,
// all three interleaved. Counters: v3_ms, v1_ms, tools_ms, v3_over_v1,
// v3_over_tools, v3_requests, tools_requests.
#include <benchmark/benchmark.h>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "api/default_usm.h"
#include "api/printer_agent.h"
#include "api/psw_api.h"
#include "codec/udp_relay.h"
#include "velwin/sysroot.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Lab {
  pmc_test::PrinterAgent agent;
  std::unique_ptr<pmc_test::UdpRelay> relay;
};

Lab& TheLab() {
  static Lab* lab = [] {
    static const std::string root = std::string("/tmp/vel-snmp-refresh-bench-") + std::to_string(::getpid());
    velwin::SetSystemRoot(root);
    auto* l = new Lab();
    std::string why;
    if (!l->agent.Start("profile_a.txt", &why)) {
      std::fprintf(stderr, "no agent: %s\n", why.c_str());
      std::exit(1);
    }
    l->relay = std::make_unique<pmc_test::UdpRelay>(l->agent.port());
    l->agent.UseAsDevice();  // the built-in SNMPv3 user's pass phrases
    velwin::SetMachineSetting("net.udp_ports", "161=" + std::to_string(l->relay->port()));
    return l;
  }();
  return *lab;
}

// ---- ours ----

void OurRefresh() {
  PSWLibrary* h = nullptr;
  PSWInit(&h);
  if (PSWInitDevice(h, "127.0.0.1", 1, 2000, 1) != 0 || PSWRefreshOptions(h) != 0) std::abort();
  PSWUnInit(h);
}

void OurTrays() {
  PSWLibrary* h = nullptr;
  PSWInit(&h);
  int count = 0;
  if (PSWInitDevice(h, "127.0.0.1", 1, 2000, 1) != 0 || PSWGetNumberOfInputTrayInfo(h, &count) != 0 || count != 3)
    std::abort();
  PSWUnInit(h);
}

// ---- Net-SNMP's library: the same requests ----

#define E "1.3.6.1.4.1.297.1.111.1"

struct Step {
  bool walk;
  std::vector<const char*> oids;
};

// A binding's sysObjectID, then the refresh's requests for profile A (it
// has every device and unit whose steps are conditional).
const std::vector<Step>& RefreshPlan() {
  static const std::vector<Step> plan = {
      {false, {"1.3.6.1.2.1.1.2.0"}},
      {false, {"1.3.6.1.2.1.1.5.0"}},
      {false, {"1.3.6.1.2.1.1.6.0"}},
      {false, {"1.3.6.1.2.1.1.1.0"}},
      {false, {"1.3.6.1.2.1.1.2.0"}},
      {true, {"1.3.6.1.2.1.25.3.2.1.1", "1.3.6.1.2.1.25.3.2.1.5"}},
      {false, {E ".31.11.0"}},
      {true, {"1.3.6.1.2.1.25.2.3.1.1"}},
      {true,
       {"1.3.6.1.2.1.43.8.2.1.2", "1.3.6.1.2.1.43.8.2.1.3", "1.3.6.1.2.1.43.8.2.1.6", "1.3.6.1.2.1.43.8.2.1.7",
        "1.3.6.1.2.1.43.8.2.1.8", "1.3.6.1.2.1.43.8.2.1.9", "1.3.6.1.2.1.43.8.2.1.10", "1.3.6.1.2.1.43.8.2.1.13",
        "1.3.6.1.2.1.43.8.2.1.18", "1.3.6.1.2.1.43.8.2.1.21"}},
      {true, {"1.3.6.1.2.1.43.9.2.1.2", "1.3.6.1.2.1.43.9.2.1.24"}},
      {false, {"1.3.6.1.2.1.25.2.2.0"}},
      {true, {"1.3.6.1.2.1.43.13.4.1.9"}},
      {false, {E ".61.1.1.7.700.64"}},
      {true, {"1.3.6.1.2.1.43.30.1.1.9"}},
      {false, {E ".61.1.1.7.700.401"}}, {false, {E ".31.2.0"}}, {false, {E ".61.1.1.7.780.194"}},
      {false, {E ".31.3.0"}}, {false, {E ".61.1.1.7.702.442"}}, {false, {E ".61.1.1.7.702.443"}},
      {false, {E ".61.1.1.7.700.595"}}, {false, {E ".61.1.1.7.780.58"}}, {false, {E ".61.1.1.7.780.59"}},
      {false, {E ".61.1.1.7.780.221"}}, {false, {E ".61.1.1.7.780.305"}},
      {false, {E ".31.7.0"}},
      {false, {E ".61.1.1.7.780.151"}},
      {true, {E ".121.25.3.2.1.1"}},
      {false, {E ".61.1.1.7.780.286"}}, {false, {E ".61.1.1.7.780.314"}}, {false, {E ".31.4.0"}},
      {false, {E ".61.1.1.7.780.255"}}, {false, {E ".61.1.1.7.780.256"}}, {false, {E ".61.1.1.7.703.188"}},
      {false, {E ".31.8.0"}}, {false, {E ".31.6.0"}}, {false, {E ".31.5.0"}},
      {false, {E ".121.960.101.1.0"}}, {false, {E ".121.960.101.2.0"}}, {false, {E ".121.960.101.3.0"}},
      {false, {E ".121.960.101.4.0"}}, {false, {E ".121.960.101.5.0"}},
      {false, {E ".121.940.0"}},
      {false, {E ".71.1.1.2.1"}},
  };
  return plan;
}

const std::vector<Step>& TrayPlan() {
  static const std::vector<Step> plan = {
      {false, {"1.3.6.1.2.1.1.2.0"}},
      {true,
       {"1.3.6.1.2.1.43.8.2.1.2", "1.3.6.1.2.1.43.8.2.1.3", "1.3.6.1.2.1.43.8.2.1.4", "1.3.6.1.2.1.43.8.2.1.5",
        "1.3.6.1.2.1.43.8.2.1.6", "1.3.6.1.2.1.43.8.2.1.7", "1.3.6.1.2.1.43.8.2.1.8", "1.3.6.1.2.1.43.8.2.1.9",
        "1.3.6.1.2.1.43.8.2.1.10", "1.3.6.1.2.1.43.8.2.1.11", "1.3.6.1.2.1.43.8.2.1.12", "1.3.6.1.2.1.43.8.2.1.13",
        "1.3.6.1.2.1.43.8.2.1.18", "1.3.6.1.2.1.43.8.2.1.21", "1.3.6.1.2.1.43.8.2.1.22"}},
  };
  return plan;
}

void* OpenSession() {
  static bool started = [] {
    ::setenv("MIBS", "", 1);
    ::setenv("MIBDIRS", "/nonexistent", 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    init_snmp("vel-refresh-bench");
    return true;
  }();
  (void)started;
  netsnmp_session session;
  snmp_sess_init(&session);
  const std::string peer = "127.0.0.1:" + std::to_string(TheLab().relay->port());
  session.peername = const_cast<char*>(peer.c_str());
  session.version = SNMP_VERSION_1;
  session.community = reinterpret_cast<u_char*>(const_cast<char*>("public"));
  session.community_len = 6;
  session.timeout = 2000000;
  session.retries = 1;
  void* handle = snmp_sess_open(&session);
  if (!handle) std::abort();
  return handle;
}

netsnmp_pdu* Pdu(int command, const std::vector<std::vector<oid>>& names) {
  netsnmp_pdu* pdu = snmp_pdu_create(command);
  for (const auto& name : names) snmp_add_null_var(pdu, name.data(), name.size());
  return pdu;
}

std::vector<oid> Parse(const char* text) {
  oid name[MAX_OID_LEN];
  size_t length = MAX_OID_LEN;
  if (!read_objid(text, name, &length)) std::abort();
  return std::vector<oid>(name, name + length);
}

// One request as sent: GETNEXT or GET, and its OIDs.
struct Sent {
  bool next;
  std::vector<std::string> oids;
};

std::string TextOf(const oid* name, size_t length) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += (i ? "." : "") + std::to_string(name[i]);
  return text;
}

void Replay(const std::vector<Step>& plan, std::vector<Sent>* sent = nullptr) {
  void* session = OpenSession();
  for (const Step& step : plan) {
    std::vector<std::vector<oid>> names;
    for (const char* text : step.oids) names.push_back(Parse(text));
    const std::vector<oid> root = names[0];
    for (;;) {
      if (sent) {
        sent->push_back({step.walk, {}});
        for (const auto& name : names) sent->back().oids.push_back(TextOf(name.data(), name.size()));
      }
      netsnmp_pdu* answer = nullptr;
      if (snmp_sess_synch_response(session, Pdu(step.walk ? SNMP_MSG_GETNEXT : SNMP_MSG_GET, names), &answer) !=
              STAT_SUCCESS ||
          !answer)
        std::abort();
      bool more = step.walk && answer->errstat == SNMP_ERR_NOERROR && answer->variables &&
                  answer->variables->name_length > root.size() &&
                  snmp_oid_compare(answer->variables->name, root.size(), root.data(), root.size()) == 0;
      if (more) {
        names.clear();
        for (netsnmp_variable_list* v = answer->variables; v; v = v->next_variable)
          names.emplace_back(v->name, v->name + v->name_length);
      }
      snmp_free_pdu(answer);
      if (!more) break;
    }
  }
  snmp_sess_close(session);
}

template <typename Ours, typename Theirs>
void Interleaved(benchmark::State& state, Ours ours, Theirs theirs) {
  pmc_test::UdpRelay& relay = *TheLab().relay;
  double ours_s = 0, theirs_s = 0;
  long ours_n = 0, theirs_n = 0;
  for (auto _ : state) {
    const long r0 = relay.requests();
    auto t0 = Clock::now();
    ours();
    auto t1 = Clock::now();
    const long r1 = relay.requests();
    theirs();
    auto t2 = Clock::now();
    ours_n += r1 - r0;
    theirs_n += relay.requests() - r1;
    ours_s += std::chrono::duration<double>(t1 - t0).count();
    theirs_s += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = ours_s / n * 1e6;
  state.counters["netsnmp_us"] = theirs_s / n * 1e6;
  state.counters["ratio"] = theirs_s / ours_s;
  state.counters["ours_requests"] = static_cast<double>(ours_n) / n;
  state.counters["netsnmp_requests"] = static_cast<double>(theirs_n) / n;
}

void Refresh(benchmark::State& state) {
  Interleaved(state, OurRefresh, [] { Replay(RefreshPlan()); });
}
BENCHMARK(Refresh)->Iterations(10)->Unit(benchmark::kMillisecond);

void Trays(benchmark::State& state) {
  Interleaved(state, OurTrays, [] { Replay(TrayPlan()); });
}
BENCHMARK(Trays)->Iterations(20)->Unit(benchmark::kMillisecond);

// ---- SNMPv3 beside SNMPv1 and beside Net-SNMP's tools ----

void OurRefreshV3() {
  PSWLibrary* h = nullptr;
  PSWInit(&h);
  PSWUsmParam keep_all{};  // the built-in user: Driver, authPriv, MD5, DES
  keep_all.securityLevel = keep_all.authProtocol = keep_all.privProtocol = 7;
  if (PSWInitDeviceEx(h, "127.0.0.1", 1, 2, &keep_all, 2000, 1) != 0 || PSWRefreshOptions(h) != 0) std::abort();
  PSWUnInit(h);
}

// The requests a refresh makes (its binding's first), as Net-SNMP sends them.
const std::vector<Sent>& RefreshRequests() {
  static const std::vector<Sent> sent = [] {
    std::vector<Sent> made;
    Replay(RefreshPlan(), &made);
    return made;
  }();
  return sent;
}

// One tool process per request, each with the built-in user, waited for
// in turn.
void ToolsRefreshV3() {
  static const std::string folder = velwin::SystemRoot().string() + "/tools";
  static const std::vector<std::string> env = {"MIBS=", "SNMPCONFPATH=" + folder, "SNMP_PERSISTENT_DIR=" + folder,
                                               "HOME=" + folder, "PATH=/usr/bin:/bin"};
  const pmc_test::V3User user = pmc_test::V3Users().at(0);
  const std::string peer = "127.0.0.1:" + std::to_string(TheLab().relay->port());
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (const Sent& request : RefreshRequests()) {
    std::vector<std::string> args = {request.next ? "snmpgetnext" : "snmpget", "-v3", "-u", user.name, "-l",
                                     "authPriv", "-a", user.auth, "-A", user.auth_pass, "-x", user.priv, "-X",
                                     user.priv_pass, "-t", "2", "-r", "1", "-Oqv", peer};
    args.insert(args.end(), request.oids.begin(), request.oids.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      std::abort();
  }
  posix_spawn_file_actions_destroy(&quiet);
}

void RefreshV3(benchmark::State& state) {
  const bool with_tools = state.range(0) != 0;
  pmc_test::UdpRelay& relay = *TheLab().relay;
  std::filesystem::create_directories(velwin::SystemRoot() / "tools");
  RefreshRequests();
  double v3_s = 0, v1_s = 0, tools_s = 0;
  long v3_n = 0, tools_n = 0;
  for (auto _ : state) {
    const long r0 = relay.requests();
    auto t0 = Clock::now();
    OurRefreshV3();
    auto t1 = Clock::now();
    const long r1 = relay.requests();
    OurRefresh();
    auto t2 = Clock::now();
    const long r2 = relay.requests();
    if (with_tools) ToolsRefreshV3();
    auto t3 = Clock::now();
    v3_n += r1 - r0;
    tools_n += relay.requests() - r2;
    v3_s += std::chrono::duration<double>(t1 - t0).count();
    v1_s += std::chrono::duration<double>(t2 - t1).count();
    tools_s += std::chrono::duration<double>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["v3_ms"] = v3_s / n * 1e3;
  state.counters["v1_ms"] = v1_s / n * 1e3;
  state.counters["v3_over_v1"] = v3_s / v1_s;
  state.counters["v3_requests"] = static_cast<double>(v3_n) / n;
  if (!with_tools) return;
  state.counters["tools_ms"] = tools_s / n * 1e3;
  state.counters["v3_over_tools"] = v3_s / tools_s;
  state.counters["tools_requests"] = static_cast<double>(tools_n) / n;
}
// Ours over SNMPv3 and SNMPv1 alone (many rounds), then with the tools.
BENCHMARK(RefreshV3)->Arg(0)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(RefreshV3)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TheLab();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete &TheLab();
  std::error_code ec;
  std::filesystem::remove_all(velwin::SystemRoot(), ec);
  return 0;
}
