// The printer's link as a user meets it through velui-run: the
// bidirectional set-up dialog of the configuration tab asking a printer
// behind Net-SNMP's agent, its OK rule for a link without an address, and
// the paper/output tab's status button, maker's logo and link picture with
// stand-ins of the status program and the browser that record their calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/printer_agent.h"
#include "sheet_fixture.h"
#include "testing/ddm_printer.h"
#include "storage/userreg/printer_user_keys.h"
#include "description/userreg/current_user_reg.h"
#include "velwin/registry.h"
#include "velwin/spooler.h"
#include "velwin/testing/call_record.h"

namespace {

using velwin::testing::ToolRun;

// The configuration tab's button, the dialog's radio buttons, query button
// and result box; the paper/output tab's status button and pictures.
constexpr const char* kOpenSetup = "tab 0\nclick 65048\n";
constexpr int kOff = 30095, kOn = 30096, kResult = 65043;
constexpr int kStatusButton = 65045, kLink = 65046, kLogo = 65047;
constexpr const char16_t* kDriverFolder = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";

class VeluiRunBidi : public velui_run_test::SampleSheetFixture {
 protected:
  void SetUp() override {
    VelctlFixture::SetUp();
    // The configuration library and the libraries it loads, beside the
    // driver's other files.
    InstallSample(true, {"libvelsnmp.so", "libveladdreso.so", "libveladc.so"});
    record_ = root() / "calls";
  }
  // The printer on the standard TCP/IP port of the agent's address.
  void OnNetworkPort() {
    ASSERT_EQ(Admin("printer remove Corvus"), 0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port IP_127.0.0.1"), 0);
    std::string why;
    ASSERT_NE(pmc_test::DeviceAgent(std::string(VEL_QUERY_TESTDATA) + "/corvus_small.txt", &why), nullptr) << why;
  }
  std::string Features() { return Tool("features Corvus").out; }
  // The radio button's line of a snapshot says whether it is checked.
  bool Checked(const std::string& snap, int id) { return Has(SnapLine(snap, id), " checked=1"); }
  // The status program's link value under the printer's per-user key;
  // none for a negative value.
  void SetBidiLink(int value) {
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Corvus"), &printer, nullptr));
    std::u16string key;
    const bool found = Qvpf::GetPrinterUserKeyPath(printer, &key);
    ClosePrinter(printer);
    ASSERT_TRUE(found);
    Qvpf::CCurrentUserRegAccess section(key + u"\\Printer Bidi");
    if (value < 0)
      section.DeleteValue(u"BidiLink");
    else
      ASSERT_TRUE(section.SetDword(u"BidiLink", DWORD(value)));
  }
  // The browser stand-in as the program of "https" addresses.
  void InstallBrowser() {
    ASSERT_TRUE(velwin::testing::InstallCallStandIn(u"C:\\Programs\\browser.exe", record_));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Classes\\https\\shell\\open\\command", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string command = u"C:\\Programs\\browser.exe \"%1\"";
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                             DWORD((command.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  std::vector<velwin::testing::CallRecord> Calls(size_t count) { return velwin::testing::WaitForCalls(record_, count); }

  std::filesystem::path record_;
};

// "Get Printer Information" asks the printer on the port's address: the
// answer fills the result box, the link is on, and after OK the printer's
// installed options are what it reported, read in a new process.
TEST_F(VeluiRunBidi, GetPrinterInformationWritesTheInstalledOptions) {
  ASSERT_NO_FATAL_FAILURE(OnNetworkPort());
  const ToolRun run = Sheet(std::string(kOpenSetup) + "snap D038\nclick 65042\nawait 60000\nsnap answered\nok\nok\n", "device");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt") << Read("answered.txt");
  ExpectPicture("D038");
  EXPECT_TRUE(Has(SnapLine("D038", kResult), "=65043 \"\" ")) << "opened empty: " << SnapLine("D038", kResult);
  EXPECT_TRUE(Checked("D038", kOff)) << Read("D038.txt");
  EXPECT_TRUE(Has(SnapLine("answered", kResult), "The printer's information was read.")) << Read("answered.txt");
  EXPECT_TRUE(Checked("answered", kOn)) << Read("answered.txt");
  const std::string features = Features();
  // The site's pre-configuration says the printer has a hard disk; this
  // one has none.
  for (const char* line : {"\nHardDisk = False\n", "\nNetworkAddress = 127.0.0.1\n", "\nGetTrayInfomation = On\n"})
    EXPECT_TRUE(Has(features, line)) << line << features;
}

// Switching the link on asks the printer on the port's address at once,
// without the wizard: the answer is shown and OK closes the dialog; the
// printer's address and link are kept (read in a new process).
TEST_F(VeluiRunBidi, SwitchingOnAsksThePrinter) {
  ASSERT_NO_FATAL_FAILURE(OnNetworkPort());
  const ToolRun run = Sheet(std::string(kOpenSetup) + "click 30096\nawait 60000\nsnap switched\nok\nok\n", "device");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("switched", kResult), "The printer's information was read.")) << Read("switched.txt");
  EXPECT_TRUE(Checked("switched", kOn)) << Read("switched.txt");
  EXPECT_FALSE(Has(Read("journal.txt"), "the printer's address is not known")) << Read("journal.txt");
  const std::string features = Features();
  for (const char* line : {"\nNetworkAddress = 127.0.0.1\n", "\nGetTrayInfomation = On\n"})
    EXPECT_TRUE(Has(features, line)) << line << features;
}

// Switching the link on clears the address before it asks the printer; on
// a port without an address the query fails and the address stays empty,
// so OK asks (message 120): its OK keeps the link on, its Cancel turns it
// off, and the dialog stays open either way. The dialog's Cancel puts the
// sheet's settings back, the address the printer had included.
TEST_F(VeluiRunBidi, LinkWithoutAnAddressKeepsTheDialogOpen) {
  ASSERT_EQ(Tool("set Corvus --save device NetworkAddress=192.0.2.9").exit_code, 0);
  struct Case {
    const char* answer;
    int checked;
  };
  for (const Case& c : {Case{"ok", kOn}, Case{"cancel", kOff}}) {
    SCOPED_TRACE(c.answer);
    const ToolRun run = Sheet(std::string(kOpenSetup) + "click 30096\nsnap switched\nanswer " + c.answer +
                                  "\nok\nsnap stays\ncancel\nok\n",
                              "device");
    ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
    EXPECT_TRUE(Has(SnapLine("switched", kResult), "could not be read")) << Read("switched.txt");
    EXPECT_TRUE(Has(Read("journal.txt"), "the printer's address is not known")) << Read("journal.txt");
    EXPECT_TRUE(Checked("stays", c.checked)) << Read("stays.txt");
    const std::string features = Features();
    EXPECT_TRUE(Has(features, "\nGetTrayInfomation = Off\n")) << features;
    EXPECT_TRUE(Has(features, "\nNetworkAddress = 192.0.2.9\n")) << features;
  }
}

// The status button starts the status program with the quoted printer
// name and its update switch; the maker's logo, on the tab and as the about
// dialog's second logo, opens the maker's site in the browser. The logo
// takes its picture's size (96 x 24).
TEST_F(VeluiRunBidi, StatusButtonAndLogosStartTheirPrograms) {
  ASSERT_TRUE(velwin::testing::InstallCallStandIn(std::u16string(kDriverFolder) + u"velbidi.exe", record_));
  ASSERT_NO_FATAL_FAILURE(InstallBrowser());
  const ToolRun run = Sheet("tab 1\nsnap T003\nclick " + std::to_string(kStatusButton) + "\nclick " +
                            std::to_string(kLogo) + " 4 4\ntab 8\nclick 1012\nclick 3808 4 4\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const auto calls = Calls(3);
  ASSERT_EQ(calls.size(), 3u) << Read("journal.txt");
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{calls[0].args[0], "Corvus", "-u"}));
  EXPECT_TRUE(calls[0].args[0].ends_with("velbidi.exe")) << calls[0].args[0];
  for (size_t k : {1u, 2u})
    EXPECT_EQ(calls[k].args, (std::vector<std::string>{calls[k].args[0], "https://www.example.com/vel/"})) << k;
  ExpectPicture("T003");
  EXPECT_TRUE(Has(SnapLine("T003", kLogo), ")-(348,327)")) << SnapLine("T003", kLogo);
}

// Without the status program in the driver's folder the button starts
// nothing and says nothing.
TEST_F(VeluiRunBidi, AMissingStatusProgramStartsNothing) {
  // The stand-in elsewhere: a start of anything would leave a record.
  ASSERT_TRUE(velwin::testing::InstallCallStandIn(u"C:\\Programs\\other.exe", record_));
  const ToolRun run = Sheet("tab 1\nclick " + std::to_string(kStatusButton) + "\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_FALSE(Has(Read("journal.txt"), "message box")) << Read("journal.txt");
  EXPECT_FALSE(std::filesystem::exists(record_));
}

// The link picture stays hidden until a tick of its timer reads the status
// program's "BidiLink" 1; without the value, or with the link off when the
// page opened, it stays hidden.
TEST_F(VeluiRunBidi, LinkPictureFollowsTheStatusProgram) {
  struct Case {
    const char* name;
    bool linkOn;
    int value;  // -1: none stored
    bool shown;
  };
  const Case cases[] = {
      {"link up", true, 1, true},
      {"no value", true, -1, false},
      {"link down", true, 0, false},
      {"polling off", false, 1, false},
  };
  ASSERT_TRUE(velwin::testing::InstallCallStandIn(std::u16string(kDriverFolder) + u"velbidi.exe", record_));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Tool(std::string("set Corvus --save device BiDirectionalCommunication=") + (c.linkOn ? "On" : "Off"))
                  .exit_code,
              0);
    ASSERT_NO_FATAL_FAILURE(SetBidiLink(c.value));
    // A click on the shown picture starts the status program as its button
    // does.
    const std::string click = c.shown ? "click " + std::to_string(kLink) + " 2 2\n" : "";
    const ToolRun run = Sheet("tab 1\nsnap before\nwait 5000\nsnap after\n" + click + "cancel\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
    EXPECT_FALSE(Has(SnapLine("before", kLink), "visible")) << SnapLine("before", kLink);
    EXPECT_EQ(Has(SnapLine("after", kLink), " visible enabled"), c.shown) << SnapLine("after", kLink);
  }
  const auto calls = Calls(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{calls[0].args[0], "Corvus", "-u"}));
}

// On a parallel port the dialog asks the port, not an address: where the
// family has that query, OK with the link on and no address closes the
// dialog without a word; the sample as it comes asks for the address.
class VeluiRunBidiLocalPort : public velui_run_test::SampleSheetFixture {
 protected:
  void SetUp() override {
    VelctlFixture::SetUp();
    // With the render plug-in, so that a management program reaches it.
    ASSERT_EQ(Admin(Qvps::ddm::testing::SampleDriverAddArgs(root() / "stage")), 0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port LPT1:"), 0);
  }
};

TEST_F(VeluiRunBidiLocalPort, ALocalPortClosesWithoutAMessage) {
  ASSERT_EQ(Tool("set Corvus --save device GetTrayInfomation=On").exit_code, 0);
  const ToolRun asked = Sheet(std::string(kOpenSetup) + "answer ok\nok\nsnap stays\ncancel\nok\n", "device");
  ASSERT_EQ(asked.exit_code, 0) << asked.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Bidirectional Communication\"")) << Read("journal.txt");

  // A distributor's customization for the "Tunmo" family.
  const auto tunmo = root() / "tunmo.dxd";
  std::ofstream(tunmo) << "*PDCTID: \"5c6d7e8f-0a1b-4c2d-8e3f-4a5b6c7d8e9f\"\n"
                          "*Feature: pfsst_OEM\n{\n    *CustomizeFlag: NotChange\n    *CustomizedDefault: Tunmo\n}\n";
  const ToolRun installed =
      velwin::testing::RunTool(Machine() + Bin() + "velddm-client customize Corvus " + tunmo.string());
  ASSERT_EQ(installed.exit_code, 0) << installed.out;
  const ToolRun closed = Sheet(std::string(kOpenSetup) + "ok\nsnap sheet\nok\n", "device");
  ASSERT_EQ(closed.exit_code, 0) << closed.out;
  EXPECT_FALSE(Has(Read("journal.txt"), "message box")) << Read("journal.txt");
  EXPECT_EQ(SnapLine("sheet", kOn), "") << Read("sheet.txt");
  const std::string features = Tool("features Corvus").out;
  EXPECT_TRUE(Has(features, "\nGetTrayInfomation = On\n")) << features;
}

}  // namespace
