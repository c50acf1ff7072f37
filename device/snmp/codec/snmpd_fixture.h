#pragma once
// A Net-SNMP agent of our own on loopback for one test program: started on
// a free port with the configuration kept beside the tests, stopped at the
// end.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pmc_test {

// A UDP port that is free right now on 127.0.0.1 (nothing listens there).
uint16_t FreePort();

// Starts a program (args[0] is its path) with only the given environment,
// standard output and error to the file output; 0 or the error number.
int Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& output,
          pid_t* pid);

class SnmpAgent {
 public:
  // Starts snmpd with the tests' configuration and the extra lines (SNMPv3
  // users, an engine ID); false with a reason when it cannot.
  bool Start(std::string* why, const std::string& extra_config = {});
  // Starts snmpd with this configuration alone (in place of the tests')
  // and more words on its command line.
  bool StartWithConfig(std::string* why, const std::string& config, const std::vector<std::string>& args = {});
  void Stop();
  ~SnmpAgent() { Stop(); }
  // The next start listens on this port (0: a free one), so that a
  // restarted agent is the same device to its peers.
  void KeepPort(uint16_t port) { kept_port_ = port; }

  uint16_t port() const { return port_; }
  bool has_ipv6() const { return ipv6_; }

  // Sends one datagram to the agent and waits up to wait_ms for one answer;
  // empty when none came.
  std::vector<uint8_t> Exchange(const std::vector<uint8_t>& request, int wait_ms = 2000, bool ipv6 = false) const;

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
  uint16_t kept_port_ = 0;
  bool ipv6_ = false;
  std::filesystem::path folder_;
  std::string own_config_;
  std::vector<std::string> own_args_;
};

}  // namespace pmc_test
