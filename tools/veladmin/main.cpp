// veladmin: the administrator's tool of the emulated machine, in the manner
// of lpadmin and lpstat: drivers, printers, printer data, forms, spooled jobs,
// machine settings and USB printers.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/tool_main.h"
#include "commands.h"
#include "velwin/sysroot.h"
#include "velwin/win_error.h"

namespace {

// Init reads "machine.created" before it writes it, so running init again on the same root leaves
// the stored value alone and prints the same root. A refused write ends the command before the
// root is printed.
int Init(const veladmin::Invocation&) {
  // Touching a setting creates the root and its database.
  if (!velwin::GetMachineSetting("machine.created")) {
    if (!velwin::SetMachineSetting("machine.created", "1")) return veladmin::Fail("init", ERROR_CANTWRITE);
  }
  std::printf("system root %s\n", velwin::SystemRoot().c_str());
  return veladmin::kOk;
}

const velcli::Tool& Tool() {
  // The arrays and the tool are static because Tool() returns a reference that main uses after the
  // call. The summary of "setting" is a view into a static string inside SettingNotes(), so it
  // lasts as long as the table does.
  static const velcli::Command commands[] = {
      {.name = "init", .summary = "create the system root and its database", .run = Init, .creates_machine = true},
      {.name = "driver", .subcommands = veladmin::DriverCommands()},
      {.name = "printer", .subcommands = veladmin::PrinterCommands()},
      {.name = "data", .subcommands = veladmin::DataCommands()},
      {.name = "form", .subcommands = veladmin::FormCommands()},
      {.name = "job", .subcommands = veladmin::JobCommands()},
      {.name = "setting", .summary = veladmin::SettingNotes(), .subcommands = veladmin::SettingCommands()},
      {.name = "usb", .summary = "printers attached by USB", .subcommands = veladmin::UsbCommands()},
  };
  static const velcli::Option options[] = {velcli::kRootOption};
  // needs_machine covers the whole tool, and creates_machine in the table lets init through: with
  // --root naming a missing folder, "printer list" ends with exit code 1, while "init" makes the
  // folder.
  static const velcli::Tool tool{
      .name = "veladmin",
      .synopsis = "[--root DIR] COMMAND ...",
      .options = options,
      .commands = commands,
      .notes = "The system root is --root, else $VEL_SYSROOT, else ~/.local/share/vel.\n"
               "-h, --help or help alone after a command shows its help.\n"
               "Exit codes: 0 done, 1 the operation failed, 2 the command line is wrong.",
      .needs_machine = true,
  };
  return tool;
}

}  // namespace

int main(int argc, char** argv) { return velcli::RunMachineTool("veladmin", Tool(), argc, argv); }
