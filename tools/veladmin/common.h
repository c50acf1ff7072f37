#pragma once
// Shared pieces of the administrator's tool: text, errors, buffers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "velwin/win_types.h"

namespace veladmin {

using velcli::Failure;
using velcli::Invocation;
using velcli::kFailed;
using velcli::kOk;
using velcli::UsageError;

// Words of the command line are checked to be UTF-8 before they get here.
std::u16string W(std::string_view utf8);
std::string U(std::u16string_view wide);
std::string U(const WCHAR* wide);
// A name or text as a field of a listing (see velcli::Escaped).
std::string Field(const WCHAR* wide);
std::string Field(std::string_view utf8);

// Prints "veladmin: <what>: <why>" for a Windows error code and returns
// kFailed.
int Fail(std::string_view what, DWORD error);

// Calls a Windows enumerate/get function twice: once for the size, then with
// a buffer of that size. The callable takes (buffer, size, needed) and returns
// a BOOL, setting the last error.
template <typename Call>
std::optional<std::vector<BYTE>> QueryBuffer(Call call, DWORD* error);

}  // namespace veladmin

#include "common_inl.h"
