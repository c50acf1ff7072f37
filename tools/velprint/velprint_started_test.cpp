// What the document events of a printed job load and start beside it: the
// job-monitor library the registry names, and the user's web page through
// the shell. The stand-ins record how they were called.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "printed_job_fixture.h"
#include "velwin/paths.h"
#include "velwin/registry.h"
#include "velwin/testing/call_record.h"
#include "velwin/testing/tool_run.h"

namespace started_road {
namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;
using V = std::vector<std::string>;

constexpr const char16_t* kMonitorKey = u"SOFTWARE\\Danoru Brevant\\Lumbrook";
constexpr const char16_t* kInstalled = u"C:\\Program Files\\Danoru Brevant\\Lumbrook";
constexpr const char16_t* kBrowser = u"C:\\Program Files\\Vel Browser\\browser.exe";

// A model on the job-monitor library's interface that opens the user's
// accounting page when a job starts.
constexpr const char* kModel =
    "*Feature: JobMon_IF_Version\r\n{\r\n    *OEMDataType: TEMPORARY\r\n    *DataType: BYTE\r\n"
    "    *InputType: PickOne\r\n    *DefaultOption: 0x200\r\n    *Option: 0x200\r\n}\r\n"
    "*Feature: UseOskel\r\n{\r\n    *OEMDataType: TEMPORARY\r\n    *DataType: BYTE\r\n"
    "    *InputType: PickOne\r\n    *DefaultOption: On\r\n    *Option: On\r\n    *Option: Off\r\n}\r\n"
    "*Feature: LaunchWebBrowser\r\n{\r\n    *OEMDataType: OEMDM_MUST\r\n    *DMOrder: \"96\"\r\n    *DataType: BYTE\r\n"
    "    *InputType: PickOne\r\n    *DefaultOption: Off\r\n    *Option: On\r\n    *Option: Off\r\n}\r\n"
    "*Feature: SpecifyURL\r\n{\r\n    *OEMDataType: OEMDM_MUST\r\n    *DMOrder: \"97\"\r\n    *InputType: Text\r\n"
    "    *DataType: STR(129)\r\n    *MaxLength: 128\r\n    *DefaultOption: \"\"\r\n}\r\n";

void SetString(HKEY hive, const std::u16string& path, const char16_t* name, const std::u16string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

class VelprintStarted : public printed_job::FirstPrintedJob {
 protected:
  void SetUp() override {
    record_ = root() / "tavlib";
    setenv("VEL_TAVLIB_RECORD", record_.c_str(), 1);
    unsetenv("VEL_TAVLIB_FAIL");
    Install(true, {}, true, kModel);
  }
  void TearDown() override { unsetenv("VEL_TAVLIB_RECORD"); }

  // The job-monitor library's copy in `folder` (a Windows path); `broken`
  // puts a file there that no loader takes for a library.
  static void PutLibrary(const std::u16string& folder, bool broken = false) {
    const fs::path host = velwin::HostPath(folder);
    fs::create_directories(host);
    if (broken) {
      std::ofstream(host / "libTavlib64.so", std::ios::trunc) << "not a library";
    } else {
      fs::copy_file(Bin() + "libTavlib64.so", host / "libTavlib64.so", fs::copy_options::overwrite_existing);
    }
  }
  // Prints a page from the machine's C: folder (so that a relative path
  // would find its copy there).
  ToolRun PrintFromC(const std::string& changes) {
    const std::string c = ShellQuoted(velwin::HostPath(u"C:\\"));
    return RunTool("cd " + c + " && " + Machine() + Bin() + "velprint print Corvus " + Document(1) + " " + changes);
  }
  V MonitorCalls() {
    V calls;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    fs::remove(record_);
    return calls;
  }
  fs::path record_;
};

// Only a library below the machine's program folders is loaded, and the
// machine's key comes before the user's.
TEST_F(VelprintStarted, TheJobMonitorComesFromTheMachinesProgramFolders) {
  const V announced = {"SetLogMethodW", "Init", "Uninit", "SetLogMethodW", "Init", "GetClientIdW",
                       "GetJobIdW",     "SetW", "Send",   "Uninit"};
  PutLibrary(kInstalled);
  PutLibrary(u"C:\\Lumbrook");
  PutLibrary(u"C:\\Program Files\\Other", true);
  struct Case {
    const char* name;
    const char16_t* machine;  // the values under each hive, or none
    const char16_t* user;
    bool loaded;
  };
  const Case cases[] = {
      {"installed", kInstalled, nullptr, true},
      {"a folder outside", u"C:\\Lumbrook", nullptr, false},
      {"relative", u"Lumbrook", nullptr, false},
      {"a user's folder", nullptr, u"C:\\Lumbrook", false},
      {"a user's key for another library", kInstalled, u"C:\\Program Files\\Other", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) RegDeleteTreeW(hive, u"SOFTWARE\\Danoru Brevant");
    if (c.machine) SetString(HKEY_LOCAL_MACHINE, kMonitorKey, u"InstalledPath", c.machine);
    if (c.user) SetString(HKEY_CURRENT_USER, kMonitorKey, u"InstalledPath", c.user);
    const ToolRun run = PrintFromC("");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(MonitorCalls(), c.loaded ? announced : V{});
  }
}

// The shell opens only web addresses; a program is bound here to every
// other scheme the setting might name, and none of them runs.
TEST_F(VelprintStarted, OnlyAWebPageIsOpened) {
  const fs::path calls = root() / "browser";
  ASSERT_TRUE(velwin::testing::InstallCallStandIn(kBrowser, calls));
  for (const char16_t* scheme : {u"http", u"https", u"file", u"javascript"})
    SetString(HKEY_LOCAL_MACHINE, u"Software\\Classes\\" + std::u16string(scheme) + u"\\shell\\open\\command", nullptr,
              u"\"" + std::u16string(kBrowser) + u"\" \"%1\"");
  for (const char* address : {"file:///C:/Windows/System32/calc.exe", "javascript:alert(1)//", "https://host/acct"}) {
    const ToolRun run = PrintFromC("LaunchWebBrowser=On " + ShellQuoted(std::string("SpecifyURL=") + address));
    ASSERT_EQ(run.exit_code, 0) << run.out;
  }
  const auto started = velwin::testing::WaitForCalls(calls, 1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].args, (V{"C:\\Program Files\\Vel Browser\\browser.exe", "https://host/acct?qvid=user"}));
}

}  // namespace
}  // namespace started_road
