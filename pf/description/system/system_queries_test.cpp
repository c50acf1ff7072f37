/*
 * Checks four kinds of query: device capabilities per core, the program name in a command line,
 * the temporary folder and a registry value. The capability test calls its function directly,
 * while the others run on the fixture. Where a query fills a string, the string is preset to a
 * marker, so a failed call can be seen to leave it alone.
 */
#include "description/system/system_queries.h"

#include <gtest/gtest.h>

#include <string>

#include "velwin/files.h"
#include "velwin/registry.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using SystemQueriesTest = velwin::testing::SysRootTest;

TEST(IsDevCapHandledByPlugin, AnswersPerCore) {
  for (WORD always : {2, 3, 7, 16, 22, 30}) {
    EXPECT_TRUE(IsDevCapHandledByPlugin(always, 0)) << always;
    EXPECT_TRUE(IsDevCapHandledByPlugin(always, 1)) << always;
  }
  // The same indexes are asked with both core values, because the second argument alone turns the
  // answer from true to false.
  for (WORD unidrvOnly : {4, 5, 6, 12, 13, 15, 17, 32, 33}) {
    EXPECT_TRUE(IsDevCapHandledByPlugin(unidrvOnly, 0)) << unidrvOnly;
    EXPECT_FALSE(IsDevCapHandledByPlugin(unidrvOnly, 1)) << unidrvOnly;
  }
  for (WORD never : {0, 1, 8, 18, 31, 34, 0xFFFF}) EXPECT_FALSE(IsDevCapHandledByPlugin(never, 0)) << never;
}

// The match ignores case, folder, quotes and arguments, but needs the whole name: "splwow64x.exe"
// fails, and so does the name given as an argument to another program.
TEST_F(SystemQueriesTest, Splwow64ByProgramNameOnly) {
  EXPECT_TRUE(detail::IsSplwow64CommandLine(u"C:\\Windows\\splwow64.exe 8192"));
  EXPECT_TRUE(detail::IsSplwow64CommandLine(u"SPLWOW64"));
  EXPECT_TRUE(detail::IsSplwow64CommandLine(u"\"C:\\Program Files\\x\\SplWow64.EXE\""));
  EXPECT_FALSE(detail::IsSplwow64CommandLine(u"C:\\Windows\\splwow64x.exe"));
  EXPECT_FALSE(detail::IsSplwow64CommandLine(u"app.exe splwow64"));
  EXPECT_FALSE(IsSplwow64Process());  // this test program
}

TEST_F(SystemQueriesTest, TempFolderIsTheFirstExpansion) {
  std::u16string folder;
  ASSERT_TRUE(GetTempFolderFromEnvironment(folder));
  WCHAR tmp[MAX_PATH];
  ASSERT_GT(ExpandEnvironmentStringsW(u"%TMP%\\", tmp, MAX_PATH), 0u);
  EXPECT_EQ(folder, std::u16string(tmp));
  EXPECT_TRUE(folder.ends_with(u"\\"));
  // ExpandEnvironmentStringsW copies an undefined variable unchanged, so without this check an
  // unset TMP would pass the comparisons above.
  EXPECT_NE(folder, u"%TMP%\\");
}

TEST_F(SystemQueriesTest, WinlogonDefaultUserName) {
  std::u16string name = u"unchanged";
  EXPECT_FALSE(GetWinlogonDefaultUserName(name));
  EXPECT_EQ(name, u"unchanged");

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string alice = u"Alice";
  // The size is in bytes and includes the terminator: (5 + 1) * 2 = 12 for "Alice".
  RegSetValueExW(key, u"DefaultUserName", 0, REG_SZ, reinterpret_cast<const BYTE*>(alice.c_str()),
                 static_cast<DWORD>((alice.size() + 1) * 2));
  EXPECT_TRUE(GetWinlogonDefaultUserName(name));
  EXPECT_EQ(name, u"Alice");

  const std::u16string longName(149, u'x');  // 300 bytes with the terminator
  RegSetValueExW(key, u"DefaultUserName", 0, REG_SZ, reinterpret_cast<const BYTE*>(longName.c_str()), 300);
  // Reset first, so that a refused long value cannot be confused with the "Alice" read before.
  name = u"unchanged";
  EXPECT_FALSE(GetWinlogonDefaultUserName(name));
  EXPECT_EQ(name, u"unchanged");
  RegCloseKey(key);
}

}  // namespace
}  // namespace Qvpf
