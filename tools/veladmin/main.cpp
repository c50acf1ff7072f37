// veladmin: the administrator's tool of the emulated machine, in the manner
// of lpadmin and lpstat: drivers, printers, printer data, forms, spooled jobs
// and machine settings.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "commands.h"
#include "velwin/sysroot.h"

namespace {

const char kUsage[] =
    "usage: veladmin [--root DIR] COMMAND ...\n"
    "  init                                     create the system root\n"
    "  driver add NAME --driver FILE --ui FILE --data FILE [--help FILE] [--file FILE]...\n"
    "  driver list | driver remove NAME\n"
    "  printer add NAME --driver DRIVER [--port PORT] [--comment TEXT] [--location TEXT]\n"
    "  printer list | printer show NAME | printer remove NAME\n"
    "  data list PRINTER [--key KEY]            printer data (key PrinterDriverData)\n"
    "  data get PRINTER NAME [--key KEY]\n"
    "  data set PRINTER NAME TYPE VALUE... [--key KEY]   TYPE: sz expand_sz multi_sz dword qword binary\n"
    "  data delete PRINTER NAME [--key KEY] | data delete-key PRINTER KEY\n"
    "  form list [--printer P] | form add NAME WIDTH_MM HEIGHT_MM [--printer P] | form delete NAME [--printer P]\n"
    "  job list PRINTER | job dump PRINTER ID [--out FILE] | job delete PRINTER ID\n"
    "  setting get NAME | setting set NAME VALUE | setting delete NAME\n"
    "The system root is --root, else $VEL_SYSROOT, else ~/.local/share/vel.\n";

int Init(veladmin::Args& args) {
  if (!args.Positional().empty()) throw veladmin::UsageError{"init takes no arguments"};
  // Touching a setting creates the root and its database.
  if (!velwin::GetMachineSetting("machine.created")) {
    if (!velwin::SetMachineSetting("machine.created", "1")) return veladmin::Fail("init", ERROR_CANTWRITE);
  }
  std::printf("system root %s\n", velwin::SystemRoot().c_str());
  return veladmin::kOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  try {
    veladmin::Args global(words);
    if (global.Flag("help") || words.empty()) {
      std::fputs(kUsage, words.empty() ? stderr : stdout);
      return words.empty() ? veladmin::kUsage : veladmin::kOk;
    }
    if (auto root = global.Option("root")) velwin::SetSystemRoot(std::filesystem::absolute(*root));
    std::vector<std::string> rest = global.Positional();
    if (rest.empty()) {
      std::fputs(kUsage, stderr);
      return veladmin::kUsage;
    }
    const std::string group = rest[0];
    veladmin::Args args(std::vector<std::string>(rest.begin() + 1, rest.end()));
    if (group == "init") return Init(args);
    if (group == "driver") return veladmin::DriverCommand(args);
    if (group == "printer") return veladmin::PrinterCommand(args);
    if (group == "data") return veladmin::DataCommand(args);
    if (group == "form") return veladmin::FormCommand(args);
    if (group == "job") return veladmin::JobCommand(args);
    if (group == "setting") return veladmin::SettingCommand(args);
    throw veladmin::UsageError{"unknown command: " + group};
  } catch (const veladmin::UsageError& e) {
    std::fprintf(stderr, "veladmin: %s\n(veladmin --help shows the commands)\n", e.message.c_str());
    return veladmin::kUsage;
  }
}
