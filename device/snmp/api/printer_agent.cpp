#include "api/printer_agent.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "api/default_usm.h"
#include "velwin/sysroot.h"

namespace pmc_test {

namespace {

const std::string kData = std::string(VEL_SNMP_TESTDATA) + "/printer/";

std::vector<std::string> Run(const std::string& command) {
  std::vector<std::string> lines;
  FILE* pipe = ::popen(("MIBS= " + command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return lines;
  char line[4096];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (!text.empty() && text.front() == '.') text.erase(0, 1);
    lines.push_back(text);
  }
  if (::pclose(pipe) != 0) lines.clear();
  return lines;
}

}  // namespace

std::vector<V3User> V3Users() {
  std::vector<V3User> users;
  std::ifstream file(kData + "v3_users.txt");
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    V3User u;
    in >> u.name >> u.auth >> u.auth_pass >> u.priv >> u.priv_pass;
    users.push_back(u);
  }
  return users;
}

bool PrinterAgent::Start(const std::string& profile, std::string* why) {
  std::string config = "rocommunity public 127.0.0.1\nrocommunity printers 127.0.0.1\n";
  for (const V3User& u : V3Users()) {
    config += "createUser " + u.name + " " + u.auth + " " + u.auth_pass + " " + u.priv + " " + u.priv_pass + "\n";
    config += "rouser " + u.name + " priv\n";
  }
  const std::string path = profile.find('/') == std::string::npos ? kData + profile : profile;
  for (const char* root : {".1.3.6.1.2.1.1", ".1.3.6.1.2.1.25", ".1.3.6.1.2.1.43", ".1.3.6.1.4.1.297"})
    config += std::string("pass_persist -p 1 ") + root + " " + kData + "printer_agent.py " + path + "\n";
  // The agent's own system group and Host Resources would stand in front
  // of the profile's.
  return agent_.StartWithConfig(why, config,
                                {"-I", "-system_mib,hrh_storage,hrh_filesys,hr_system,hr_device,hr_other,hr_proc,hr_network,hr_print,"
                                       "hr_disk,hr_partition"});
}

void PrinterAgent::UseAsDevice() const {
  velwin::SetMachineSetting("net.udp_ports", "161=" + std::to_string(port()));
  const V3User builtin = V3Users().at(0);
  velwin::SetMachineSetting(kPSWAuthPassphraseSetting, builtin.auth_pass);
  velwin::SetMachineSetting(kPSWPrivPassphraseSetting, builtin.priv_pass);
}

PrinterAgent* DeviceAgent(const std::string& profile, std::string* why) {
  static std::map<std::string, std::unique_ptr<PrinterAgent>> agents;
  auto& agent = agents[profile];
  if (!agent) {
    agent = std::make_unique<PrinterAgent>();
    if (!agent->Start(profile, why)) {
      agent.reset();
      return nullptr;
    }
  }
  agent->UseAsDevice();
  return agent.get();
}

std::vector<std::string> PrinterAgent::Get(const std::vector<std::string>& oids) const {
  std::string command = "snmpget -v1 -c public -Oqv -On -t 2 127.0.0.1:" + std::to_string(port());
  for (const std::string& oid : oids) command += " " + oid;
  return Run(command);
}

std::vector<std::string> PrinterAgent::Walk(const std::string& oid) const {
  return Run("snmpwalk -v1 -c public -Oqv -On -t 2 127.0.0.1:" + std::to_string(port()) + " " + oid);
}

}  // namespace pmc_test
