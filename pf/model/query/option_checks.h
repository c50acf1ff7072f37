#pragma once
// Questions about an option that need the constraint engine's states or the
// driver's customization: whether the rules forbid it and whether a control
// may offer it. A read that fails counts as unset.
#include <string>

namespace Qvpf {

class IDataMgr;

// Whether the rules give the option the code that forbids it outright.
bool IsOptionForbidden(IDataMgr* data, const std::string& feature, const std::string& option);
bool IsCurrentOptionForbidden(IDataMgr* data, const std::string& feature);
// Whether a control may offer the option of a customized driver without
// moving a feature away from the option it is locked to.
bool CanSelectOptionUnderCustomization(IDataMgr* data, const std::string& feature, const std::string& option);

}  // namespace Qvpf
