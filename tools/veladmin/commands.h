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

// Closes a printer handle at the end of a command.
struct PrinterHandle {
  HANDLE h;
  PrinterHandle(HANDLE handle) : h(handle) {}
  PrinterHandle(const PrinterHandle&) = delete;
  PrinterHandle& operator=(const PrinterHandle&) = delete;
  ~PrinterHandle();
};

// Opens a printer by name for the given access; on failure reports and
// returns null.
HANDLE OpenPrinterFor(const std::string& name, DWORD access);

}  // namespace veladmin
