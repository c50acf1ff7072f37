/*
 * Tests CommandLineToArgvW on lines with known splits and GetCommandLineW on the running test
 * program, using a helper that copies the result and frees it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/process.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace {

// Copies the arguments before the block that holds them is freed; a null result gives an empty
// vector.
std::vector<std::u16string> Split(const char16_t* line) {
  int n = 0;
  LPWSTR* argv = CommandLineToArgvW(line, &n);
  std::vector<std::u16string> out;
  for (int i = 0; argv && i < n; ++i) out.emplace_back(argv[i]);
  LocalFree(argv);
  return out;
}

TEST(CommandLine, SplitsByTheRunTimeRules) {
  using V = std::vector<std::u16string>;
  EXPECT_EQ(Split(u"\"C:\\Program Files\\a.exe\" x \"y z\""), (V{u"C:\\Program Files\\a.exe", u"x", u"y z"}));
  EXPECT_EQ(Split(u"C:\\Windows\\splwow64.exe 8192"), (V{u"C:\\Windows\\splwow64.exe", u"8192"}));
  // Unescaped, the line is p a\\\"b c\\"d e" f\g: three backslashes leave one and a literal quote,
  // two leave one and open quoting, and the one before g stays.
  EXPECT_EQ(Split(u"p a\\\\\\\"b c\\\\\"d e\" f\\g"), (V{u"p", u"a\\\"b", u"c\\d e", u"f\\g"}));
  EXPECT_EQ(Split(u"p \"a\"\"b\" \"\""), (V{u"p", u"a\"b", u""}));
  EXPECT_EQ(Split(u"C:\\a\\\"b c"), (V{u"C:\\a\\\"b", u"c"}));  // no escapes in the program name
  int n = 0;
  EXPECT_EQ(CommandLineToArgvW(u"x", nullptr), nullptr);
  LPWSTR* empty = CommandLineToArgvW(u"", &n);
  EXPECT_EQ(n, 1);
  LocalFree(empty);
}

using CommandLineTest = velwin::testing::SysRootTest;

// The program's path maps through the system root.
TEST_F(CommandLineTest, StartsWithTheProgramsWindowsPath) {
  LPWSTR line = GetCommandLineW();
  ASSERT_NE(line, nullptr);
  // A second call must return the same buffer, not an equal copy.
  EXPECT_EQ(line, GetCommandLineW());
  WCHAR path[1024];
  const DWORD length = GetModuleFileNameW(nullptr, path, 1024);
  const std::vector<std::u16string> args = Split(line);
  ASSERT_FALSE(args.empty());
  EXPECT_EQ(args[0], std::u16string(path, length));
  EXPECT_TRUE(args[0].ends_with(u"system_test.exe"));
}

}  // namespace
