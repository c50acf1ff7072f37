// veladmin setting get|set|delete: settings of the emulated machine
// (code page, locale, user name, version answers, ...).
#include <cstdio>

#include "commands.h"
#include "velwin/sysroot.h"

namespace veladmin {

int SettingCommand(Args args) {
  const auto& pos = args.Positional();
  if (pos.empty()) throw UsageError{"setting get|set|delete"};
  const std::string& verb = pos[0];
  if (verb == "get" && pos.size() == 2) {
    auto value = velwin::GetMachineSetting(pos[1]);
    if (!value) {
      std::fprintf(stderr, "veladmin: setting %s is not set\n", pos[1].c_str());
      return kFailed;
    }
    std::printf("%s\n", value->c_str());
    return kOk;
  }
  if (verb == "set" && pos.size() == 3) {
    if (!velwin::SetMachineSetting(pos[1], pos[2])) return Fail("setting set " + pos[1], ERROR_CANTWRITE);
    return kOk;
  }
  if (verb == "delete" && pos.size() == 2) {
    if (!velwin::DeleteMachineSetting(pos[1])) return Fail("setting delete " + pos[1], ERROR_CANTWRITE);
    return kOk;
  }
  throw UsageError{"setting get NAME | setting set NAME VALUE | setting delete NAME"};
}

}  // namespace veladmin
