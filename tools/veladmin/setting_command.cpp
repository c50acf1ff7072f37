// veladmin setting get|set|delete: settings of the emulated machine
// (code page, locale, user name, version answers, ...).
#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "setting_values.h"
#include "velwin/sysroot.h"
#include "velwin/win_error.h"

namespace veladmin {

// The command handlers and their table, apart from those of the other groups.
namespace setting_command {
namespace {

// Only the settings the machine reads: a mistyped name would be kept and
// never read.
void CheckKnown(const std::string& name) {
  for (const auto& known : velwin::KnownMachineSettings())
    if (known.name == name) return;
  throw UsageError("unknown setting " + Field(name) + " (veladmin setting --help lists the settings)");
}

int Get(const Invocation& in) {
  CheckKnown(in.Arg(0));
  velwin::ClearMachineDatabaseFailure();
  auto value = velwin::GetMachineSetting(in.Arg(0));
  if (!value) {
    if (!velwin::MachineDatabaseFailure().empty()) return Fail("setting get " + in.Arg(0), ERROR_CAN_NOT_COMPLETE);
    std::fprintf(stderr, "veladmin: setting %s is not set\n", in.Arg(0).c_str());
    return kFailed;
  }
  std::printf("%s\n", value->c_str());
  return kOk;
}

int Set(const Invocation& in) {
  CheckKnown(in.Arg(0));
  // A value the machine cannot read would be kept and silently ignored.
  if (const auto needs = CheckSettingValue(in.Arg(0), in.Arg(1)))
    throw UsageError(in.Arg(0) + " takes " + *needs);  // the value may be a secret: not echoed
  if (!velwin::SetMachineSetting(in.Arg(0), in.Arg(1))) return Fail("setting set " + in.Arg(0), ERROR_CANTWRITE);
  return kOk;
}

int Delete(const Invocation& in) {
  CheckKnown(in.Arg(0));
  if (!velwin::DeleteMachineSetting(in.Arg(0))) return Fail("setting delete " + in.Arg(0), ERROR_CANTWRITE);
  return kOk;
}

const velcli::Command kCommands[] = {
    {.name = "get", .synopsis = "NAME", .summary = "a setting's value", .min_args = 1, .max_args = 1, .run = Get},
    {.name = "set", .synopsis = "NAME VALUE", .summary = "change a setting", .min_args = 2, .max_args = 2,
     .run = Set},
    {.name = "delete", .synopsis = "NAME", .summary = "return a setting to its default", .min_args = 1,
     .max_args = 1, .run = Delete},
};

}  // namespace
}  // namespace setting_command

std::span<const velcli::Command> SettingCommands() { return setting_command::kCommands; }

std::string_view SettingNotes() {
  static const std::string notes = [] {
    std::string text = "The settings of the machine:\n";
    for (const auto& s : velwin::KnownMachineSettings()) {
      std::string name(s.name);
      name.resize(std::max<size_t>(name.size(), 22), ' ');
      text += "  " + name + " " + std::string(s.meaning) + "\n";
    }
    text.pop_back();
    return text;
  }();
  return notes;
}

}  // namespace veladmin
