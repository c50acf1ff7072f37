#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/paths.h"
#include "velwin/process.h"
#include "velwin/process_start.h"
#include "velwin/registry.h"
#include "velwin/testing/call_record.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace {

using V = std::vector<std::string>;

class ProcessStartTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    record_ = root() / "calls";
    ASSERT_TRUE(velwin::testing::InstallCallStandIn(kProgram, record_));
  }
  // Starts the stand-in with `line`; false when CreateProcessW refused.
  bool Start(std::u16string line, LPCWSTR folder = nullptr) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &process))
      return false;
    EXPECT_NE(process.dwProcessId, 0u);
    EXPECT_TRUE(CloseHandle(process.hProcess));
    EXPECT_TRUE(CloseHandle(process.hThread));
    EXPECT_FALSE(CloseHandle(process.hThread));
    return true;
  }
  static constexpr const char16_t* kProgram = u"C:\\Program Files\\Vel\\helper.exe";
  std::filesystem::path record_;
};

// The program receives the arguments that the command line's splitting
// gives, also where they hold blanks, quotes and backslashes.
TEST_F(ProcessStartTest, HandsTheSplitArgumentsToTheProgram) {
  const std::vector<std::u16string> args = {u"/PNAME:Office printer", u"a\"b", u"c:\\dir\\", u"", u"plain"};
  std::u16string line = u"\"" + std::u16string(kProgram) + u"\"";
  for (const auto& a : args) line += u' ' + velwin::QuoteArgument(a);
  ASSERT_TRUE(Start(line, u"C:\\Program Files"));
  const auto calls = velwin::testing::WaitForCalls(record_, 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (V{"C:\\Program Files\\Vel\\helper.exe", "/PNAME:Office printer", "a\"b", "c:\\dir\\", "",
                              "plain"}));
  EXPECT_EQ(std::filesystem::path(calls[0].folder), velwin::HostPath(u"C:\\Program Files"));
}

TEST_F(ProcessStartTest, RefusesWhatCannotStart) {
  SetLastError(0);
  EXPECT_FALSE(Start(u"\"C:\\Program Files\\Vel\\missing.exe\" x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // An unquoted path with a blank is the program "C:\Program".
  EXPECT_FALSE(Start(u"C:\\Program Files\\Vel\\helper.exe"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(Start(u""));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(velwin::testing::WaitForCalls(record_, 0).empty());
}

TEST(QuoteArgument, RoundTripsThroughTheSplitting) {
  for (const std::u16string arg : {u"x", u"a b", u"", u"\"", u"a\\\"b", u"tail\\", u"tail\\\\", u"\\\\server\\q p"}) {
    const std::u16string line = u"p " + velwin::QuoteArgument(arg);
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(line.c_str(), &n);
    ASSERT_EQ(n, 2) << velwin::ToUtf8(line);
    EXPECT_EQ(std::u16string(argv[1]), arg) << velwin::ToUtf8(line);
    LocalFree(argv);
  }
  EXPECT_EQ(velwin::QuoteArgument(u"plain"), u"plain");
}

void SetOpenCommand(const std::u16string& scheme, const std::u16string& command) {
  HKEY key = nullptr;
  const std::u16string path = u"Software\\Classes\\" + scheme + u"\\shell\\open\\command";
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                           static_cast<DWORD>((command.size() + 1) * sizeof(WCHAR))),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

INT_PTR Open(LPCWSTR file, LPCWSTR verb = u"open") {
  return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, verb, file, u"", u"", 5));
}

// An address opens with its scheme's command, as one argument whatever it
// holds; what has no command is refused.
TEST_F(ProcessStartTest, OpensAddressesWithTheirSchemesCommand) {
  SetOpenCommand(u"https", u"\"" + std::u16string(kProgram) + u"\" --new \"%1\"");
  const char16_t* address = u"https://host/page?qvid=A+B%26C \"x\"";
  EXPECT_GT(Open(address), 32);
  auto calls = velwin::testing::WaitForCalls(record_, 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (V{"C:\\Program Files\\Vel\\helper.exe", "--new", velwin::ToUtf8(address)}));

  EXPECT_EQ(Open(u"mailto:a@b"), SE_ERR_NOASSOC);
  EXPECT_EQ(Open(u"C:\\doc.txt"), SE_ERR_NOASSOC);
  EXPECT_EQ(Open(address, u"print"), SE_ERR_NOASSOC);
  SetOpenCommand(u"http", u"\"C:\\Program Files\\Vel\\gone.exe\" %1");
  EXPECT_EQ(Open(u"http://host/"), SE_ERR_FNF);
}

// A program is started itself, its parameters after its quoted name.
TEST_F(ProcessStartTest, StartsAProgramWithItsParameters) {
  const auto run = [](LPCWSTR file, LPCWSTR verb, LPCWSTR parameters) {
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, verb, file, parameters, nullptr, 5));
  };
  EXPECT_GT(run(kProgram, nullptr, u"\"Office Printer\" -u"), 32);
  auto calls = velwin::testing::WaitForCalls(record_, 1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (V{"C:\\Program Files\\Vel\\helper.exe", "Office Printer", "-u"}));

  EXPECT_EQ(run(u"C:\\Program Files\\Vel\\gone.exe", u"open", u""), SE_ERR_FNF);
  EXPECT_EQ(run(u"C:\\Program Files\\Vel\\helper.exe", u"print", u""), SE_ERR_NOASSOC);
  EXPECT_EQ(run(u".exe", nullptr, u""), SE_ERR_NOASSOC);
  EXPECT_EQ(run(u"C:\\Program Files\\Vel\\helper.exe.txt", nullptr, u""), SE_ERR_NOASSOC);
}

}  // namespace
