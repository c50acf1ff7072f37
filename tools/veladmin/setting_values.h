#pragma once
// The values each machine setting accepts.
#include <optional>
#include <string>
#include <string_view>

namespace veladmin {

// What the setting needs, when `value` is not a value its reader takes;
// nothing when it is.
std::optional<std::string> CheckSettingValue(std::string_view name, std::string_view value);
// Whether the setting has a rule (every known setting must).
bool HasSettingRule(std::string_view name);

}  // namespace veladmin
