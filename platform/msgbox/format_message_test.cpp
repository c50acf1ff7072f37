#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/msgbox.h"
#include "velwin/testing/temp_root.h"
#include "velwin/win_error.h"

namespace {

using FormatMessage = velwin::testing::SysRootTest;

DWORD_PTR Arg(const char16_t* s) { return reinterpret_cast<DWORD_PTR>(s); }
DWORD_PTR Arg(const char* s) { return reinterpret_cast<DWORD_PTR>(s); }

TEST_F(FormatMessage, InsertsAndEscapes) {
  const struct {
    const char16_t* pattern;
    std::vector<DWORD_PTR> args;
    std::u16string expected;
  } cases[] = {
      {u"%1 and %2", {Arg(u"a"), Arg(u"b")}, u"a and b"},
      {u"%2, %1, %2", {Arg(u"a"), Arg(u"b")}, u"b, a, b"},
      {u"Paper %1: %2 x %3", {Arg(u"A4"), Arg(u"210"), Arg(u"297")}, u"Paper A4: 210 x 297"},
      {u"no inserts here", {Arg(u"unused")}, u"no inserts here"},
      {u"%1!d!|%1!u!|%1!x!|%1!X!|%1!lu!", {static_cast<DWORD_PTR>(-1)}, u"-1|4294967295|ffffffff|FFFFFFFF|4294967295"},
      {u"[%1!5d!][%1!-5d!][%1!03d!][%1!#x!]", {42}, u"[   42][42   ][042][0x2a]"},
      {u"%1!s!%2!ls!%3!S!%4!hs!", {Arg(u"w"), Arg(u"l"), Arg("n"), Arg("\x80")}, u"wln€"},
      {u"[%1!4s!][%1!-4s!][%1!.1s!]", {Arg(u"ab")}, u"[  ab][ab  ][a]"},
      {u"a%nb%rc%td%%e%.f%!g% h", {}, u"a\r\nb\rc\td%e.f!g h"},
      {u"line\r\nbreak", {}, u"line\r\nbreak"},
      {u"stop%0here", {}, u"stop"},
      {u"%100", std::vector<DWORD_PTR>(10, Arg(u"x")), u"x0"},  // two digits at most
      {u"%1!d!%", {7}, u"7"},
      {u"%1", {0}, u"(null)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern)));
    std::u16string out;
    ASSERT_TRUE(velwin::FormatMessageArgs(c.pattern, c.args, &out));
    EXPECT_EQ(out, c.expected);
    // The Windows entry point with an argument array agrees.
    LPWSTR buffer = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                   c.pattern, 0, 0, reinterpret_cast<LPWSTR>(&buffer), 0,
                                   reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(c.args.data())));
    EXPECT_EQ(n, c.expected.size());
    EXPECT_EQ(buffer ? std::u16string(buffer) : std::u16string(), c.expected);
    EXPECT_EQ(LocalFree(buffer), nullptr);
  }
}

TEST_F(FormatMessage, BadPatternsAndMissingArguments) {
  const struct {
    const char16_t* pattern;
    size_t args;
  } cases[] = {
      {u"%1 %2", 1},    // more inserts than arguments
      {u"%99", 2},
      {u"%1!d", 1},     // format not closed
      {u"%1!!", 1},     // empty format
      {u"%1!q!", 1},    // unknown conversion
      {u"%1!*d!", 1},   // widths from arguments are not supported
      {u"%1!d!x!", 1},  // fine, then a literal "x!"
  };
  const std::vector<DWORD_PTR> args(2, 5);
  for (const auto& c : cases) {
    std::u16string out = u"untouched";
    SetLastError(0);
    const bool ok = velwin::FormatMessageArgs(c.pattern, std::span(args).first(c.args), &out);
    if (std::u16string_view(c.pattern) == u"%1!d!x!") {
      EXPECT_TRUE(ok);
      EXPECT_EQ(out, u"5x!");
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(out, u"untouched");
  }
}

DWORD FormatVa(WCHAR* buffer, DWORD size, const WCHAR* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_STRING, pattern, 0, 0, buffer, size, &args);
  va_end(args);
  return n;
}

TEST_F(FormatMessage, VaListArgumentsInAnyInsertOrder) {
  WCHAR buffer[64];
  ASSERT_EQ(FormatVa(buffer, 64, u"%3!I64d! %2!d! %1 %2!x!", u"s", -7, 5000000000LL), 24u);
  EXPECT_EQ(std::u16string(buffer), u"5000000000 -7 s fffffff9");
}

TEST_F(FormatMessage, BufferProtocols) {
  const DWORD_PTR args[] = {Arg(u"abc")};
  auto* va = reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(args));
  constexpr DWORD kArray = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY;
  WCHAR fixed[8];
  EXPECT_EQ(FormatMessageW(kArray, u"<%1>", 0, 0, fixed, 5, va), 0u) << "five characters need room for six";
  EXPECT_EQ(FormatMessageW(kArray, u"<%1>", 0, 0, fixed, 6, va), 5u);
  EXPECT_EQ(FormatMessageW(kArray, u"%1", 0, 0, fixed, 4, va), 3u);
  EXPECT_EQ(std::u16string(fixed), u"abc");
  SetLastError(0);
  EXPECT_EQ(FormatMessageW(kArray, u"%1", 0, 0, fixed, 3, va), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  // nSize is the least the allocated buffer holds.
  LPWSTR allocated = nullptr;
  EXPECT_EQ(FormatMessageW(kArray | FORMAT_MESSAGE_ALLOCATE_BUFFER, u"%1", 0, 0, reinterpret_cast<LPWSTR>(&allocated), 100, va), 3u);
  ASSERT_NE(allocated, nullptr);
  allocated[99] = u'x';  // within the block (ASan checks)
  EXPECT_EQ(LocalFree(allocated), nullptr);

  // An empty result allocates nothing.
  allocated = reinterpret_cast<LPWSTR>(fixed);
  SetLastError(ERROR_GEN_FAILURE);
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, u"%0", 0, 0, reinterpret_cast<LPWSTR>(&allocated), 0, nullptr), 0u);
  EXPECT_EQ(allocated, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(FormatMessage, SystemMessages) {
  constexpr DWORD kSystem = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  WCHAR buffer[200];
  const struct {
    DWORD id;
    DWORD language;
    const char16_t* text;
  } found[] = {
      {ERROR_FILE_NOT_FOUND, 0, u"The system cannot find the file specified.\r\n"},
      {0x80070005, 0, u"Access is denied.\r\n"},
      {ERROR_INSUFFICIENT_BUFFER, 0x0409, u"The data area passed to a system call is too small.\r\n"},
      {ERROR_BAD_EXE_FORMAT, 0x0400, u"%1 is not a valid Win32 application.\r\n"},
  };
  for (const auto& f : found) {
    ASSERT_GT(FormatMessageW(kSystem, nullptr, f.id, f.language, buffer, 200, nullptr), 0u) << f.id;
    EXPECT_EQ(std::u16string(buffer), f.text);
  }
  const DWORD_PTR args[] = {Arg(u"x.exe")};
  ASSERT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr, ERROR_BAD_EXE_FORMAT, 0,
                           buffer, 200, reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(args))), 0u);
  EXPECT_EQ(std::u16string(buffer), u"x.exe is not a valid Win32 application.\r\n");

  int module = 0;
  const struct {
    DWORD flags;
    LPCVOID source;
    DWORD id;
    DWORD language;
    DWORD error;
  } failing[] = {
      {kSystem, nullptr, 99999, 0, ERROR_MR_MID_NOT_FOUND},
      {kSystem, nullptr, ERROR_FILE_NOT_FOUND, 0x0411, ERROR_RESOURCE_LANG_NOT_FOUND},
      {FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_BAD_EXE_FORMAT, 0, ERROR_INVALID_PARAMETER},  // insert, no arguments
      {FORMAT_MESSAGE_FROM_HMODULE, &module, 1, 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_SYSTEM, u"x", 0, 0, ERROR_INVALID_PARAMETER},
      {FORMAT_MESSAGE_FROM_STRING, nullptr, 0, 0, ERROR_INVALID_PARAMETER},
      {FORMAT_MESSAGE_IGNORE_INSERTS, u"x", 0, 0, ERROR_INVALID_PARAMETER},  // no source
      {FORMAT_MESSAGE_FROM_STRING | 80, u"x", 0, 0, ERROR_INVALID_FLAGS},     // line width
      {FORMAT_MESSAGE_FROM_STRING, u"%1", 0, 0, ERROR_INVALID_PARAMETER},    // insert, no arguments
  };
  for (const auto& f : failing) {
    SetLastError(0);
    EXPECT_EQ(FormatMessageW(f.flags, f.source, f.id, f.language, buffer, 200, nullptr), 0u) << f.flags;
    EXPECT_EQ(GetLastError(), f.error) << f.flags;
  }
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, u"%1!d! %2%n", 0, 0, buffer, 200, nullptr), 10u);
  EXPECT_EQ(std::u16string(buffer), u"%1!d! %2\r\n");
}

}  // namespace
