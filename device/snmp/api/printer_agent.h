#pragma once
// The tests' printer: Net-SNMP's agent on loopback serving a printer
// profile (testdata/printer) through a pass_persist script, with the
// SNMPv3 users of testdata/printer/v3_users.txt; and Net-SNMP's own tools
// to read the same objects.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codec/snmpd_fixture.h"

namespace pmc_test {

struct V3User {
  std::string name, auth, auth_pass, priv, priv_pass;
};
std::vector<V3User> V3Users();

class PrinterAgent {
 public:
  // profile: "profile_a.txt" or "profile_b.txt", or the path of a profile.
  bool Start(const std::string& profile, std::string* why);
  uint16_t port() const { return agent_.port(); }
  // Points the emulated machine's port 161 at this agent and gives it the
  // built-in SNMPv3 user's pass phrases.
  void UseAsDevice() const;

  // Output of snmpget/snmpwalk -v1 -c public (values only, quotes removed,
  // one line per value); empty when the tool fails.
  std::vector<std::string> Get(const std::vector<std::string>& oids) const;
  std::vector<std::string> Walk(const std::string& oid) const;

 private:
  SnmpAgent agent_;
};

// The test program's agent serving a profile, started on first use and kept
// for the program's later tests, pointed at as the machine's device; null,
// with the reason, when it does not start (a later call tries again).
PrinterAgent* DeviceAgent(const std::string& profile, std::string* why);

}  // namespace pmc_test
