// The device-configuration tab of the printer properties as a user meets
// it through velui-run: the tree, two font substitutions written to the
// printer's table, Defaults that leaves the CAC settings alone, the unit
// texts and the DEVMODE-emulation switch from the pre-configuration file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "sheet_fixture.h"
#include "testing/ddm_printer.h"
#include "velwin/spooler.h"

namespace {

// The tree page: the tree 1000, a list item's values 1002, a number 1003,
// an item's push button 1006.
constexpr const char* kTab = "tab 1\n";
constexpr const char* kRoot = "tree 1000 Corvus Advanced Device Settings/";

class VeluiRunDeviceTree : public velui_run_test::SampleSheetFixture {
 protected:
  velwin::testing::ToolRun Device(const std::string& script) { return Sheet(std::string(kTab) + script, "device"); }
  static std::string Font(const std::string& face) {
    return std::string(kRoot) + "TrueType Font Substitution Table/" + face + "\n";
  }
  static std::string Option(const std::string& name) { return std::string(kRoot) + "Device Options/" + name + "\n"; }
  std::string Features() { return Tool("features Corvus").out; }
  // The printer's stored substitution table, read in this process after
  // the sheet's process ended: (TrueType face, device font's XFM name).
  std::vector<std::pair<std::string, std::string>> StoredTable() {
    std::vector<std::pair<std::string, std::string>> pairs;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Corvus"), &printer, nullptr)) return pairs;
    DWORD type = 0, size = 0;
    std::vector<BYTE> bytes(4096);
    const DWORD rc = GetPrinterDataW(printer, const_cast<LPWSTR>(u"FontSubTable"), &type, bytes.data(),
                                     DWORD(bytes.size()), &size);
    ClosePrinter(printer);
    if (rc != ERROR_SUCCESS) return pairs;
    std::vector<std::string> texts(1);
    for (DWORD i = 0; i + 1 < size; i += 2) {
      const char16_t c = char16_t(bytes[i] | (bytes[i + 1] << 8));
      if (c) texts.back() += char(c);
      else texts.emplace_back();
    }
    for (size_t i = 0; i + 1 < texts.size() && !texts[i].empty(); i += 2) pairs.emplace_back(texts[i], texts[i + 1]);
    return pairs;
  }
};

using Table = std::vector<std::pair<std::string, std::string>>;

// The tree as it opens: the device options with their units, the font
// table collapsed below them (tolerance: the fixture's 200 pixels, 64 a
// channel).
TEST_F(VeluiRunDeviceTree, TheTree) {
  const auto run = Device("snap T008_tree\n" + Option("Job Time-out") + "snap timeout\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ExpectPicture("T008_tree");
  EXPECT_TRUE(Has(Read("timeout.txt"), "seconds")) << Read("timeout.txt");
}

// Two fonts given a substitute, OK: the printer's table holds exactly those
// two; choosing the first entry again removes one.
TEST_F(VeluiRunDeviceTree, TwoSubstitutionsReachThePrintersTable) {
  const auto run = Device(Font("DejaVu Sans") + "dropdown 1002\nkey down\nkey enter\n" + Font("DejaVu Serif") +
                          "dropdown 1002\nkey down\nkey down\nkey down\nkey enter\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(StoredTable(), (Table{{"DejaVu Sans", "CVSANS01"}, {"DejaVu Serif", "CVMONO03"}}));
  const auto again = Device(Font("DejaVu Sans") + "dropdown 1002\nkey up\nkey enter\nok\n");
  ASSERT_EQ(again.exit_code, 0) << again.out;
  EXPECT_EQ(StoredTable(), (Table{{"DejaVu Serif", "CVMONO03"}}));
}

// Defaults empties the table and resets the device options, but the CAC
// settings keep what they were.
TEST_F(VeluiRunDeviceTree, DefaultsLeaveTheCacSettings) {
  ASSERT_EQ(Tool("set Corvus --save device CACMode=False CACVisible=False CACPasswordInfo=Desk JobTimeOut=60 "
                 "MaxFontSizeAsBitmap=48")
                .exit_code,
            0);
  const auto first = Device(Font("DejaVu Sans") + "dropdown 1002\nkey down\nkey enter\nok\n");
  ASSERT_EQ(first.exit_code, 0) << first.out;
  ASSERT_EQ(StoredTable().size(), 1u);
  const auto run = Device(Option("Defaults") + "click 1006\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(StoredTable(), Table{});
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nJobTimeOut = 0\n")) << features;
  EXPECT_TRUE(Has(features, "\nCACMode = False\n")) << features;
  EXPECT_TRUE(Has(features, "\nCACVisible = False\n")) << features;
  EXPECT_TRUE(Has(features, "\nCACPasswordInfo = Desk\n")) << features;
  EXPECT_TRUE(Has(features, "\nMaxFontSizeAsBitmap = 600\n")) << features;
}

// The font download sizes show their unit; a size typed is what the
// printer keeps.
TEST_F(VeluiRunDeviceTree, AFontSizeShowsItsUnitAndIsKept) {
  const auto run = Device(Option("Minimum Font Size as Outline") + "snap outline\nclick 1003\nkey end\nkey home shift\n"
                          "type 1003 24\nkey tab\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("outline.txt"), "points")) << Read("outline.txt");
  EXPECT_TRUE(Has(Features(), "\nMinFontSizeAsOutline = 24\n")) << Setting(Features(), "MinFontSizeAsOutline");
}

// The pre-configuration file's DEVMODE-emulation section, in either case,
// turns the switch on.
TEST_F(VeluiRunDeviceTree, TheEmulationSectionInAnyCase) {
  const auto run = Device("ok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Features(), "\nDevmodeEmulationDisplaySwitch = True\n")) << Features();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
    if (entry.path().filename() != "corvus.cfg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const size_t at = text.find("[DME,1]");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 7, "[dme,1]");
    std::ofstream(entry.path(), std::ios::binary) << text;
  }
  ASSERT_EQ(Tool("set Corvus --save device DevmodeEmulationDisplaySwitch=False").exit_code, 0);
  const auto lower = Device("ok\n");
  ASSERT_EQ(lower.exit_code, 0) << lower.out;
  EXPECT_TRUE(Has(Features(), "\nDevmodeEmulationDisplaySwitch = True\n")) << Features();
}

// The custom paper size item opens the custom form dialog; its button
// reads as the set-up buttons do.
TEST_F(VeluiRunDeviceTree, CustomPaperSizeOpensTheFormDialog) {
  const auto run = Device(Option("Custom Paper Size") + "snap item\nclick 1006\nsnap D052\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("item", 1006), "\"Set Up...\"")) << Read("item.txt");
  EXPECT_TRUE(Has(Read("D052.txt"), "Custom")) << Read("D052.txt");
}

// Opened for a user who may not change the printer: the tree's Defaults
// is grey, its custom paper size item still opens the forms dialog.
TEST_F(VeluiRunDeviceTree, WithoutPermissionDefaultsIsGrey) {
  const auto run = Sheet(std::string(kTab) + Option("Defaults") + "snap defaults\n" + Option("Custom Paper Size") +
                             "snap item\nclick 1006\nsnap D052\ncancel\ncancel\n",
                         "device", " --no-permission");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("defaults", 1006), "\"Defaults\" style=58010000 visible disabled")) << Read("defaults.txt");
  EXPECT_TRUE(Has(SnapLine("item", 1006), "\"Set Up...\" style=50010000 visible enabled")) << Read("item.txt");
  EXPECT_TRUE(Has(Read("D052.txt"), "\"Custom Paper Form\"")) << Read("D052.txt");
}

// The printer on the PostScript core: the core's PostScript memory is in the
// tree with its unit, and the number set there is what the printer keeps
// once the sheet is closed with OK (the core's own printer data).
class VeluiRunPostScriptDeviceTree : public VeluiRunDeviceTree {
 protected:
  void SetUp() override {
    VelctlFixture::SetUp();
    ASSERT_EQ(Admin(Qvps::ddm::testing::SampleDriverAddArgs(root() / "stage", "corvus.ppd")), 0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);
  }
  // The core's stored memory; 0 when it has none.
  DWORD StoredMemory() {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Corvus"), &printer, nullptr)) return 0;
    DWORD type = 0, size = 0, value = 0;
    const DWORD rc = GetPrinterDataW(printer, const_cast<LPWSTR>(u"PSMemory"), &type, reinterpret_cast<LPBYTE>(&value),
                                     sizeof value, &size);
    ClosePrinter(printer);
    return rc == ERROR_SUCCESS && type == REG_DWORD ? value : 0;
  }
};

TEST_F(VeluiRunPostScriptDeviceTree, ThePostScriptMemoryShowsItsUnitAndIsKept) {
  const std::string item = Option("PostScript Memory") + "snap memory\nclick 1003\nkey end\nkey home shift\n"
                           "type 1003 16384\nkey tab\n";
  const auto cancelled = Device(item + "cancel\n");
  ASSERT_EQ(cancelled.exit_code, 0) << cancelled.out;
  EXPECT_TRUE(Has(SnapLine("memory", 1005), "\"KB (1024 - 32767)\"")) << Read("memory.txt");
  EXPECT_EQ(StoredMemory(), 0u);
  const auto run = Device(item + "ok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(StoredMemory(), 16384u) << run.out;
}

// The printer's own language has no PostScript memory.
TEST_F(VeluiRunDeviceTree, NoPostScriptMemoryOnThePclCore) {
  const auto run = Device(Option("PostScript Memory") + "cancel\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Has(run.out, "is no tree with the items")) << run.out;
}

}  // namespace
