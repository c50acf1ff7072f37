#include "cli/system_errors.h"

#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace velcli {

namespace {

std::string SystemText(DWORD error) {
  WCHAR* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, error, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (n == 0 || !text) return "unknown error";
  std::string s = velwin::ToUtf8(std::u16string_view(text, n));
  LocalFree(text);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '.')) s.pop_back();
  return s;
}

}  // namespace

std::string DescribeError(DWORD error) {
  const std::string database = velwin::MachineDatabaseFailure();
  if (!database.empty()) return "machine database " + database;
  // A missing library is named, not only counted.
  if (error == ERROR_MOD_NOT_FOUND) {
    const std::string missing = velwin::MissingModule();
    if (!missing.empty()) return SystemText(error) + ": " + missing + " (error 126)";
  }
  return SystemText(error) + " (error " + std::to_string(error) + ")";
}

}  // namespace velcli
