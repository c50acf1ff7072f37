#pragma once
// velctl devmode: the DEVMODE the core driver and the driver's devmode
// handler make for a printer, written to a file and shown.
#include <optional>
#include <string>
#include <vector>

#include "printer_session.h"

namespace velctl {

// The DEVMODE a file holds, nothing before it and nothing after it, read
// up to the most a DEVMODE can be; throws Failure for an empty file, one
// larger than that, or bytes after the DEVMODE's own sizes.
std::vector<BYTE> ReadDevmodeFile(const std::string& path);

// owner: "ui" or "render"; input: a DEVMODE file to merge, or none.
// The DEVMODE's header and the private part's values by name, as the
// printer's layout names them; throws Failure when it has no private part.
void PrintDevmode(PrinterSession& session, const std::vector<BYTE>& devmode);

int DevmodeCommand(const std::string& printer, const std::optional<std::string>& input, const std::string& owner,
                   const std::string& output);

}  // namespace velctl
