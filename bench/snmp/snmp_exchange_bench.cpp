// Whole exchanges against one Net-SNMP agent on loopback, ours beside
// Net-SNMP's own command-line tools in the same run, interleaved: one GET
// and one walk of a 20-row table per SNMP version. Our side runs in process
// through the session dispatcher; the tools are started as processes, as a
// user would run them, so their column includes process start-up.
// Counters: ours_us and netsnmp_us per operation, ratio = netsnmp / ours.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/codec_test_support.h"
#include "codec/snmpd_fixture.h"
#include "requests/session_dispatcher.h"
#include "transport/net_services.h"
#include "velwin/sysroot.h"

namespace {

using namespace pmc_test;
using Clock = std::chrono::steady_clock;

constexpr char kTable[] = "1.3.6.1.4.1.99999.1";
constexpr int kRows = 20;
constexpr char kUser[] = "benchuser";
constexpr char kAuthPass[] = "bench-auth-phrase";
constexpr char kPrivPass[] = "bench-priv-phrase";

std::string AgentConfig() {
  std::string config = std::string("createUser ") + kUser + " SHA " + kAuthPass + " AES " + kPrivPass + "\n" +
                       "rouser " + kUser + " priv\n";
  for (int row = 1; row <= kRows; ++row)
    config += std::string("override ") + kTable + "." + std::to_string(row) + ".0 octet_str \"row " +
              std::to_string(row) + "\"\n";
  return config;
}

SnmpAgent& Agent() {
  static SnmpAgent* agent = [] {
    // Our library keeps its SNMPv3 state folder in a root of its own.
    static const std::string root = std::string("/tmp/vel-snmp-bench-") + std::to_string(::getpid());
    velwin::SetSystemRoot(root);
    auto* a = new SnmpAgent();
    std::string why;
    if (!a->Start(&why, AgentConfig())) {
      std::fprintf(stderr, "no agent: %s\n", why.c_str());
      std::exit(1);
    }
    return a;
  }();
  return *agent;
}

// ---- ours ----

PmcOwned<IPmsSnmpTarget> OurTarget(int version) {
  PmcOwned<CPmcNetworkAddress> address(PmcCreateNetworkAddressFromText(PmcNetworkLookup(), "127.0.0.1", Agent().port(), nullptr));
  if (version < 2) {
    auto target = Target(version, "public");
    target->SetTimeout(2000);
    target->SetRetries(1);
    target->SetAddress(address.get());
    return PmcOwned<IPmsSnmpTarget>(target.release());
  }
  PmcOwned<PmcUsmTarget> user(PmcCreateUsmTarget(nullptr));
  user->SetVersion(2);
  user->SetTimeout(2000);
  user->SetRetries(1);
  user->SetMaxMessageSize(1400);
  user->SetAddress(address.get());
  user->SetUserName(kUser);
  user->SetSecurityLevel(2);
  user->SetAuthProtocol(2);
  user->SetPrivProtocol(2);
  user->SetAuthPassPhrase(kAuthPass);
  user->SetPrivPassPhrase(kPrivPass);
  return PmcOwned<IPmsSnmpTarget>(user.release());
}

void OurGet(SessionDispatcher* dispatcher, int version) {
  auto target = OurTarget(version);
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  pdu->SetType(kPmsPduGet);
  pdu->Add(Oid("1.3.6.1.2.1.1.5.0"), nullptr);
  if (dispatcher->send_sync(pdu.get(), target.get()) != 0) std::abort();
}

// GETNEXT row by row; with SNMPv2c GETBULK of 10 rows at a time, as
// snmpbulkwalk asks by default (the SNMPv3 session sends no GETBULK).
void OurWalk(SessionDispatcher* dispatcher, int version) {
  auto target = OurTarget(version);
  const std::string table = kTable;
  std::string next = table;
  int rows = 0;
  for (;;) {
    PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
    const bool bulk = version == 1;
    pdu->SetType(bulk ? kPmsPduGetBulk : kPmsPduGetNext);
    if (bulk) pdu->SetErrorIndex(10);  // max-repetitions; non-repeaters 0
    pdu->Add(Oid(next.c_str()), nullptr);
    if (dispatcher->send_sync(pdu.get(), target.get()) != 0) std::abort();
    PmcVarBindList* list = pdu->GetVarBindList();
    bool done = list->Count() == 0;
    for (uint32_t i = 0; i < list->Count() && !done; ++i) {
      const std::string& name = list->At(i)->GetOid()->Text();
      if (name.compare(0, table.size() + 1, table + ".") != 0 || list->At(i)->GetValue()->Tag() >= kPmsNoSuchObject) {
        done = true;
        break;
      }
      next = name;
      ++rows;
    }
    if (done) break;
  }
  if (rows != kRows) std::abort();
}

// ---- Net-SNMP's tools ----

void RunTool(const char* tool, int version, const char* oid) {
  const std::string peer = "127.0.0.1:" + std::to_string(Agent().port());
  std::vector<std::string> args = {std::string("/usr/bin/") + tool, "-On", "-Oq", "-t", "2", "-r", "1"};
  if (version < 2) {
    args.insert(args.end(), {"-v", version == 0 ? "1" : "2c", "-c", "public"});
  } else {
    args.insert(args.end(),
                {"-v", "3", "-l", "authPriv", "-u", kUser, "-a", "SHA", "-A", kAuthPass, "-x", "AES", "-X", kPrivPass});
  }
  args.insert(args.end(), {peer, oid});
  pid_t pid = -1;
  if (Spawn(args, {"MIBS=", "MIBDIRS=/nonexistent", "SNMPCONFPATH=/nonexistent", "HOME=/nonexistent"}, "/dev/null",
            &pid) != 0)
    std::abort();
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

// ---- the pairs ----

template <typename Ours, typename Theirs>
void Interleaved(benchmark::State& state, Ours ours, Theirs theirs) {
  SessionDispatcher* dispatcher = nullptr;
  if (PmcCreateSessionDispatcher(&dispatcher) != 0) std::abort();
  double ours_s = 0, theirs_s = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours(dispatcher);
    auto t1 = Clock::now();
    theirs();
    auto t2 = Clock::now();
    ours_s += std::chrono::duration<double>(t1 - t0).count();
    theirs_s += std::chrono::duration<double>(t2 - t1).count();
  }
  dispatcher->Destroy();
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = ours_s / n * 1e6;
  state.counters["netsnmp_us"] = theirs_s / n * 1e6;
  state.counters["ratio"] = theirs_s / ours_s;
}

const char* const kVersionNames[] = {"v1", "v2c", "v3"};

void Get(benchmark::State& state) {
  const int version = static_cast<int>(state.range(0));
  state.SetLabel(kVersionNames[version]);
  Interleaved(
      state, [version](SessionDispatcher* d) { OurGet(d, version); },
      [version] { RunTool("snmpget", version, "1.3.6.1.2.1.1.5.0"); });
}
BENCHMARK(Get)->DenseRange(0, 2)->Iterations(30)->Unit(benchmark::kMicrosecond);

void Walk20(benchmark::State& state) {
  const int version = static_cast<int>(state.range(0));
  state.SetLabel(kVersionNames[version]);
  // snmpbulkwalk speaks SNMPv2c and SNMPv3 only; SNMPv1 walks with snmpwalk.
  Interleaved(
      state, [version](SessionDispatcher* d) { OurWalk(d, version); },
      [version] { RunTool(version == 0 ? "snmpwalk" : "snmpbulkwalk", version, kTable); });
}
BENCHMARK(Walk20)->DenseRange(0, 2)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Agent();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete &Agent();
  std::error_code ec;
  std::filesystem::remove_all(velwin::SystemRoot(), ec);
  return 0;
}
