#pragma once
// Shared pieces of the administrator's tool: arguments, text, errors.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/win_types.h"

namespace veladmin {

// Exit codes: 0 done, 1 the operation failed, 2 the command line is wrong.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// Positional words and --name value options of one command. A command takes
// its options first; what is left are its positional words.
class Args {
 public:
  Args(std::vector<std::string> words) : words_(std::move(words)) {}
  // Takes the option --name VALUE (or --name=VALUE) out of the words.
  std::optional<std::string> Option(std::string_view name);
  // Takes every occurrence of a repeatable option.
  std::vector<std::string> Options(std::string_view name);
  bool Flag(std::string_view name);
  const std::vector<std::string>& Positional() const { return words_; }
  // An option left over after the command took what it knows.
  std::optional<std::string> Unknown() const;

 private:
  std::vector<std::string> words_;
};

// Thrown for a wrong command line; main prints it with the usage hint.
struct UsageError {
  std::string message;
};

std::u16string W(std::string_view utf8);
std::string U(std::u16string_view wide);
std::string U(const WCHAR* wide);

// The system text of a Windows error code.
std::string ErrorText(DWORD error);

// Prints "veladmin: <what>: <Windows error text> (<code>)" and returns kFailed.
int Fail(std::string_view what, DWORD error);

// Calls a Windows enumerate/get function twice: once for the size, then with
// a buffer of that size. The callable takes (buffer, size, needed) and returns
// a BOOL, setting the last error.
template <typename Call>
std::optional<std::vector<BYTE>> QueryBuffer(Call call, DWORD* error);

int ParseDword(std::string_view text, const char* what);

}  // namespace veladmin

#include "common_inl.h"
