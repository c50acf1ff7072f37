#pragma once
// velctl ddm: a printer's settings by setting ID, read and written as an
// outside management program does through the settings-management channel.
#include <string>
#include <vector>

namespace velctl {

int DdmCommand(const std::string& printer, const std::string& action, const std::vector<std::string>& items);

}  // namespace velctl
