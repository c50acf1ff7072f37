#pragma once
// The tests' printers: the SNMP library's two profiles and the profiles of
// the cases a selection and a search must tell apart, each behind its own
// Net-SNMP agent on loopback, started once per test program.
#include <map>
#include <memory>
#include <string>

#include "api/printer_agent.h"

namespace adc_test {

inline const std::string kAdcData = VEL_ADC_TESTDATA;

class Agents {
 public:
  static Agents& Get() {
    static Agents agents;
    return agents;
  }
  // Null with the reason in why() when the agent could not start.
  pmc_test::PrinterAgent* Agent(const std::string& profile) {
    auto found = agents_.find(profile);
    if (found != agents_.end()) return found->second.get();
    auto agent = std::make_unique<pmc_test::PrinterAgent>();
    const std::string path = profile.rfind("profile_", 0) == 0 ? profile : kAdcData + "/" + profile;
    if (!agent->Start(path, &why_)) return nullptr;
    return (agents_[profile] = std::move(agent)).get();
  }
  const std::string& why() const { return why_; }

 private:
  std::map<std::string, std::unique_ptr<pmc_test::PrinterAgent>> agents_;
  std::string why_;
};

}  // namespace adc_test
