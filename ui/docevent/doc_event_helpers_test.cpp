// The programs a job starts: their command lines as the started stand-in
// receives them, and when nothing is started.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "doc_event_pcldqz.h"
#include "model/testing/table_model_mgr.h"
#include "velwin/printoemui.h"
#include "velwin/registry.h"
#include "velwin/testing/call_record.h"
#include "velwin/testing/temp_root.h"

namespace {

using V = std::vector<std::string>;
constexpr const char16_t* kHelper = u"C:\\Program Files\\Vel Driver\\mdup.exe";

class Helpers : public CDocEventPCLDQZ {
 public:
  explicit Helpers(std::map<std::string, std::string> options)
      : CDocEventPCLDQZ(reinterpret_cast<HANDLE>(0x77), MakeModel(std::move(options))) {}
  std::string folder = "C:\\Program Files\\Vel Driver\\";
  std::string printerName;
  void SetJob(DWORD id) { jobId_ = id; }
  void SetStartDocPostDone() { startDocPostDone_ = true; }
  void SetFaxHelperNeeded() { faxHelperNeeded_ = true; }

 protected:
  std::string HelperDirectory() override { return folder; }
  std::string PrinterNameA() override { return printerName; }
  // The render side takes every escape.
  int Escape(ULONG, int, const void*, int, void*) override { return 1; }

 private:
  static std::unique_ptr<Qvpf::testing::TableModelMgr> MakeModel(std::map<std::string, std::string> options) {
    auto model = std::make_unique<Qvpf::testing::TableModelMgr>();
    model->options = std::move(options);
    model->globals["*MDupPopupEXE:"] = "mdup.exe";
    model->globals["*SvFaxPopupEXE:"] = "mdup.exe";
    return model;
  }
};

class DocEventHelpers : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    record_ = root() / "calls";
    ASSERT_TRUE(velwin::testing::InstallCallStandIn(kHelper, record_));
  }
  std::vector<velwin::testing::CallRecord> Calls(size_t count) { return velwin::testing::WaitForCalls(record_, count); }
  std::filesystem::path record_;
};

TEST_F(DocEventHelpers, ManualDuplexHelperGetsTheJobsArguments) {
  Helpers event({{"InputBin", "Tray2"}, {"PrivateDuplex", "DuplexShortEdgeManual"}, {"TrayComposition", "2Tray"}});
  event.SetJob(12);
  event.printerName = "Office \"P\" 2";  // blanks and quotes stay within its one argument
  EXPECT_EQ(event.LaunchManualDuplexHelper(), 1);
  Calls(1);  // each program records before the next starts, so the order holds
  Helpers plain({{"InputBin", "Bypass"}, {"PrivateDuplex", "DuplexLongEdgeManual"}});
  plain.SetJob(7);
  EXPECT_EQ(plain.LaunchManualDuplexHelper(), 1);
  Calls(2);
  Helpers none({});
  EXPECT_EQ(none.LaunchManualDuplexHelper(), 1);

  const auto calls = Calls(3);
  ASSERT_EQ(calls.size(), 3u);
  const std::string path = "C:\\Program Files\\Vel Driver\\mdup.exe";
  EXPECT_EQ(calls[0].args,
            (V{path, "/ID:12", "/LOCALE:", "/TRAY:3", "/PNAME:Office \"P\" 2", "/DUPLEX:3", "/TRAYOPTION:1"}));
  EXPECT_EQ(calls[1].args, (V{path, "/ID:7", "/LOCALE:", "/TRAY:4", "/DUPLEX:2", "/TRAYOPTION:0"}));
  EXPECT_EQ(calls[2].args, (V{path, "/ID:0", "/LOCALE:", "/TRAY:1", "/DUPLEX:1", "/TRAYOPTION:0"}));
}

TEST_F(DocEventHelpers, NoDriverFolderStartsNothing) {
  Helpers event({});
  event.folder.clear();
  EXPECT_EQ(event.LaunchManualDuplexHelper(), -1);
  EXPECT_EQ(event.LaunchSvFaxPopupHelper(), -1);
  // A folder without the program: the start fails and is not reported.
  event.folder = "C:\\Elsewhere\\";
  EXPECT_EQ(event.LaunchSvFaxPopupHelper(), 1);
  EXPECT_TRUE(Calls(0).empty());
}

TEST_F(DocEventHelpers, FaxHelperGetsTheLocaleText) {
  Helpers event({});
  EXPECT_EQ(event.LaunchSvFaxPopupHelper(), 1);
  const auto calls = Calls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (V{"C:\\Program Files\\Vel Driver\\mdup.exe", ""}));
}

void SetBrowser(const std::u16string& command, const std::u16string& scheme = u"http") {
  HKEY key = nullptr;
  const std::u16string path = u"Software\\Classes\\" + scheme + u"\\shell\\open\\command";
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                           static_cast<DWORD>((command.size() + 1) * sizeof(WCHAR))),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(DocEventHelpers, WebPageOpensForANamedUserOnly) {
  SetBrowser(u"\"" + std::u16string(kHelper) + u"\" \"%1\"");
  const std::map<std::string, std::string> account = {
      {"AccountingSystem", "Local"}, {"AccountIDSelection", "UserID"}, {"SpecifyURL", "http://host/acct"}};
  struct Case {
    const char* name;
    std::map<std::string, std::string> change;
    const char* user;
    bool opened;
  };
  const Case cases[] = {
      {"named user", {}, "A B&C", true},
      {"no accounting", {{"AccountingSystem", "None"}}, "A B&C", false},
      {"billing id", {{"AccountIDSelection", "BillingID"}}, "A B&C", false},
      {"no address", {{"SpecifyURL", ""}}, "A B&C", false},
      {"unknown user", {}, "UnknownUser", false},
      {"no user", {}, "", false},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> options = account;
    for (const auto& [k, v] : c.change) options[k] = v;
    if (c.change.count("SpecifyURL")) options.erase("SpecifyURL");
    Helpers event(options);
    event.Record().SetStringA(Qvpf::kUserName, c.user);
    EXPECT_EQ(event.LaunchWebPage(), c.opened) << c.name;
    if (c.opened) Calls(1);
  }
  // The account block's names come before the login name: the pop-up's
  // when the pop-up is on, else the entered one.
  struct BlockCase {
    LONG flags;
    const char16_t* entered;
    const char16_t* prompted;
  };
  size_t opened = 1;
  for (const BlockCase& b : {BlockCase{Qvpf::kAccountFlagPopup, u"entered", u"Pop Up"},
                             BlockCase{Qvpf::kAccountFlagEnterName, u"En Tered", u"prompted"},
                             BlockCase{static_cast<LONG>(Qvpf::kAccountFlagFromTool), u"En Tered", u"prompted"}}) {
    std::vector<BYTE> block(Qvpf::kAccountBlockSize);
    std::memcpy(block.data() + Qvpf::kAccountFlagsOffset, &b.flags, sizeof b.flags);
    std::memcpy(block.data() + Qvpf::kAccountJobOwnerName.offset, b.entered,
                std::char_traits<char16_t>::length(b.entered) * 2);
    std::memcpy(block.data() + Qvpf::kAccountPromptJobOwnerName.offset, b.prompted,
                std::char_traits<char16_t>::length(b.prompted) * 2);
    Helpers event(account);
    event.Record().SetStringA(Qvpf::kUserName, "login");
    ASSERT_TRUE(event.Record().SetBytes(Qvpf::kAccountBlock, block.data(), Qvpf::kAccountBlockSize));
    EXPECT_TRUE(event.LaunchWebPage());
    Calls(++opened);
  }
  Helpers done(account);
  done.Record().SetStringA(Qvpf::kUserName, "A B&C");
  done.SetStartDocPostDone();
  EXPECT_FALSE(done.LaunchWebPage());

  const auto calls = Calls(4);
  ASSERT_EQ(calls.size(), 4u);
  const std::string browser = "C:\\Program Files\\Vel Driver\\mdup.exe";
  EXPECT_EQ(calls[0].args, (V{browser, "http://host/acct?qvid=A+B%26C"}));
  EXPECT_EQ(calls[1].args, (V{browser, "http://host/acct?qvid=Pop+Up"}));
  EXPECT_EQ(calls[2].args, (V{browser, "http://host/acct?qvid=En+Tered"}));
  EXPECT_EQ(calls[3].args, (V{browser, "http://host/acct?qvid=En+Tered"}));
}

// Only web addresses go to the shell; every other scheme has a program
// bound here that would run.
TEST_F(DocEventHelpers, WebPageOpensWebAddressesOnly) {
  for (const char16_t* scheme : {u"http", u"https", u"file", u"javascript", u"ms-settings"})
    SetBrowser(u"\"" + std::u16string(kHelper) + u"\" \"%1\"", scheme);
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"file:///C:/Windows/System32/calc.exe", false},
      {"javascript:alert(1)//", false},
      {"ms-settings:privacy", false},
      {" http://host/acct", false},
      {"http:/host/acct", false},
      {"HTTPS://host/acct", true},
      {"http://host/acct", true},
  };
  size_t opened = 0;
  for (const Case& c : cases) {
    Helpers event({{"AccountingSystem", "Local"}, {"AccountIDSelection", "UserID"}, {"SpecifyURL", c.address}});
    event.Record().SetStringA(Qvpf::kUserName, "ann");
    EXPECT_EQ(event.LaunchWebPage(), c.opened) << c.address;
    if (c.opened) Calls(++opened);
  }
  const auto calls = Calls(opened);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args.at(1), "HTTPS://host/acct?qvid=ann");
  EXPECT_EQ(calls[1].args.at(1), "http://host/acct?qvid=ann");
}

// The job's events start them: the duplex helper and the web page at the
// start of the document, the fax helper at its end.
TEST_F(DocEventHelpers, JobEventsStartThem) {
  SetBrowser(u"\"" + std::u16string(kHelper) + u"\" %1");
  Helpers event({{"pfsst_ManualDuplex", "True"},
                 {"LaunchWebBrowser", "On"},
                 {"AccountingSystem", "Local"},
                 {"AccountIDSelection", "UserID"},
                 {"SpecifyURL", "http://host/acct"}});
  DWORD jobId = 5;
  event.Dispatch(DOCUMENTEVENT_STARTDOCPOST, nullptr, sizeof jobId, &jobId, 0, nullptr, nullptr);
  auto calls = Calls(2);
  ASSERT_EQ(calls.size(), 2u);
  // Both run at once, so either may record first. The web address carries
  // the job's own user, which the record now holds.
  std::set<std::string> firstArgs = {calls[0].args.at(1), calls[1].args.at(1)};
  EXPECT_EQ(firstArgs, (std::set<std::string>{
                           "/ID:5", std::string("http://host/acct?qvid=") + event.Record().GetStringA(Qvpf::kUserName)}));

  Helpers fax({});
  fax.SetFaxHelperNeeded();
  fax.Dispatch(DOCUMENTEVENT_ENDDOC, nullptr, 0, nullptr, 0, nullptr, nullptr);
  calls = Calls(3);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].args, (V{"C:\\Program Files\\Vel Driver\\mdup.exe", ""}));
}

}  // namespace
