#pragma once
// The tool's command groups: each is a table of commands (cli/command_line.h).
#include <span>

#include "common.h"
#include "velwin/spooler.h"

namespace veladmin {

std::span<const velcli::Command> DriverCommands();
std::span<const velcli::Command> PrinterCommands();
std::span<const velcli::Command> DataCommands();
std::span<const velcli::Command> FormCommands();
std::span<const velcli::Command> JobCommands();
std::span<const velcli::Command> SettingCommands();
std::span<const velcli::Command> UsbCommands();
// What "veladmin setting --help" adds: the settings the machine knows.
std::string_view SettingNotes();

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

// The files of a driver, each once, labelled: driver, ui, data, help, then
// the other files it depends on.
void PrintDriverFiles(const DRIVER_INFO_3W& driver, const char* indent);

}  // namespace veladmin
