#pragma once
// Constraint macros in their least form, until the constraint engine lands:
// a macro's switches are matched against the current options (or a "$"
// description value), and the chosen "*Return:" is read as a plain option
// list: a name, "LIST(...)" of names, or "NONE" for no option. Any other
// condition form matches no case and yields nothing.
#include <string>
#include <vector>

namespace Qvpf {

class CDeviceDescription_PlugIn;
class IDeviceModelMgr;

// Appends the options the macro "@name" yields to `out`; false, with `out`
// unchanged, when the text names no macro or the macro yields no result.
bool RunConstraintMacro(CDeviceDescription_PlugIn* description, IDeviceModelMgr* manager,
                        const std::string& macroText, const std::string& feature, std::vector<std::string>* out);

}  // namespace Qvpf
