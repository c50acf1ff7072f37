#pragma once
// velctl devmode: the DEVMODE the core driver and the driver's devmode
// handler make for a printer, written to a file and shown.
#include <optional>
#include <string>

namespace velctl {

// owner: "ui" or "render"; input: a DEVMODE file to merge, or none.
int DevmodeCommand(const std::string& printer, const std::optional<std::string>& input, const std::string& owner,
                   const std::string& output);

}  // namespace velctl
