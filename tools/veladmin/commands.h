#pragma once
// The tool's command groups. Each takes the words after its group name.
#include "common.h"

namespace veladmin {

int DriverCommand(Args args);
int PrinterCommand(Args args);
int DataCommand(Args args);
int FormCommand(Args args);
int JobCommand(Args args);
int SettingCommand(Args args);

// Opens a printer by name for the given access; on failure reports and
// returns null.
HANDLE OpenPrinterFor(const std::string& name, DWORD access);

}  // namespace veladmin
