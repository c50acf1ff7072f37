#include "codec/snmpd_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "codec/codec_test_support.h"

namespace pmc_test {

uint16_t FreePort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof in;
  uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length) == 0)
    port = ntohs(in.sin_port);
  ::close(fd);
  return port;
}

namespace {

bool Ipv6Loopback() {
  const int fd = ::socket(AF_INET6, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  sockaddr_in6 in6{};
  in6.sin6_family = AF_INET6;
  in6.sin6_addr = in6addr_loopback;
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&in6), sizeof in6) == 0;
  ::close(fd);
  return ok;
}

std::string FindProgram(const char* name) {
  for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/local/sbin"}) {
    const std::string path = std::string(folder) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

}  // namespace

int Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& output,
          pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> arg_text = args, env_text = env;
  std::vector<char*> argv, envp;
  for (auto& a : arg_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int spawned = posix_spawn(pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned;
}

bool SnmpAgent::Start(std::string* why, const std::string& extra_config) {
  const std::string snmpd = FindProgram("snmpd");
  if (snmpd.empty()) {
    *why = "snmpd is not installed (tools/bootstrap installs the package snmpd)";
    return false;
  }
  char folder[] = "/tmp/vel-snmpd-XXXXXX";
  if (!::mkdtemp(folder)) {
    *why = "no temporary folder";
    return false;
  }
  folder_ = folder;
  port_ = kept_port_ ? kept_port_ : FreePort();
  ipv6_ = Ipv6Loopback();
  std::string config = std::string(VEL_SNMP_TESTDATA) + "/snmpd.conf";
  if (!own_config_.empty()) {
    config = (folder_ / "snmpd.conf").string();
    std::ofstream(config) << own_config_ << "\n";
  } else if (!extra_config.empty()) {
    std::ifstream base(config);
    config = (folder_ / "snmpd.conf").string();
    std::ofstream combined(config);
    combined << base.rdbuf() << "\n" << extra_config << "\n";
  }
  std::string listen = "udp:127.0.0.1:" + std::to_string(port_);
  if (ipv6_) listen += ",udp6:[::1]:" + std::to_string(port_);
  const std::string log = (folder_ / "snmpd.log").string();
  const std::string persistent = "SNMP_PERSISTENT_DIR=" + (folder_ / "state").string();

  std::vector<std::string> command = {snmpd, "-f", "-Lo", "-C", "-c", config};
  command.insert(command.end(), own_args_.begin(), own_args_.end());
  command.push_back(listen);
  const int spawned = Spawn(command,
                            {persistent, "MIBS=", "PATH=/usr/sbin:/usr/bin:/sbin:/bin"}, log, &pid_);
  if (spawned != 0) {
    pid_ = -1;
    *why = "snmpd cannot be started: " + std::string(std::strerror(spawned));
    return false;
  }
  // Ready when it answers a GetRequest for sysName.0. A loaded machine (a
  // whole test run on few cores) can take well over five seconds to start
  // it; the wait ends as soon as it answers or exits.
  PmcOwned<PmcPdu> pdu(PmcCreatePdu(nullptr));
  pdu->SetType(0);
  pdu->SetRequestId(1);
  pdu->Add(Oid("1.3.6.1.2.1.1.5.0"), nullptr);
  auto target = Target(1, "public");
  int result = 0;
  const std::vector<uint8_t> probe = Encode(pdu.get(), target.get(), &result);
  for (int i = 0; i < 300; ++i) {
    if (!Exchange(probe, 100).empty()) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      std::ifstream text(log);
      std::string line, lines;
      while (std::getline(text, line)) lines += "\n  " + line;
      *why = "snmpd ended at once:" + lines;
      return false;
    }
  }
  *why = "snmpd does not answer; see " + log;
  return false;
}

bool SnmpAgent::StartWithConfig(std::string* why, const std::string& config, const std::vector<std::string>& args) {
  own_config_ = config;
  own_args_ = args;
  const bool started = Start(why);
  own_config_.clear();
  own_args_.clear();
  return started;
}

void SnmpAgent::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    folder_.clear();
  }
}

std::vector<uint8_t> SnmpAgent::Exchange(const std::vector<uint8_t>& request, int wait_ms, bool ipv6) const {
  const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return {};
  sockaddr_storage to{};
  socklen_t length = 0;
  if (ipv6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&to);
    in6->sin6_family = AF_INET6;
    in6->sin6_addr = in6addr_loopback;
    in6->sin6_port = htons(port_);
    length = sizeof *in6;
  } else {
    auto* in = reinterpret_cast<sockaddr_in*>(&to);
    in->sin_family = AF_INET;
    in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    in->sin_port = htons(port_);
    length = sizeof *in;
  }
  std::vector<uint8_t> answer;
  if (::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), length) ==
      static_cast<ssize_t>(request.size())) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) == 1) {
      answer.resize(65536);
      const ssize_t got = ::recv(fd, answer.data(), answer.size(), 0);
      answer.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
  }
  ::close(fd);
  return answer;
}

}  // namespace pmc_test
