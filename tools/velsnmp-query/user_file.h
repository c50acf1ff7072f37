#pragma once
// The SNMPv3 user file of velsnmp-query: "key value" lines; keys not given
// keep velsnmp's built-in user.
#include <cstddef>
#include <string>
#include <string_view>

#include "api/psw_types.h"

namespace velsnmpquery {

// A user file is a handful of short lines; more is not one.
inline constexpr size_t kMaxUserFileBytes = 64 * 1024;

// Fills usm from the file's text; throws velcli::Failure naming the line
// (name:N) and what is wrong with it.
void ParseUserFile(std::string_view text, const std::string& name, PSWUsmParam* usm);

}  // namespace velsnmpquery
