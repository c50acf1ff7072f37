// The installed equipment the device reports, mapped to the installable
// options' values.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "adc/adc_test_support.h"

namespace Qvpf {
namespace {

using testing::AdcDataMgr;
using testing::DeviceControl;
using testing::ListedDevice;
using Values = std::map<std::string, std::string>;

// Feeds made-up device answers through the mapping rules and checks which option values come out.
// SetUp fills a table model with the option lists, limits and defaults the rules look up. Map then
// builds a fresh control for each call, runs the rules for the named features and returns what
// they wrote. The model and data manager last for a whole test, so a change made halfway through
// affects the checks after it, but not other tests.
class InstallableOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Latest" gets no limit below, because the rule takes the last option without reading one.
    model_.lists["ROMVersion"] = {"Old", "Mid", "New", "Latest"};
    model_.attributes[{"ROMVersion/Old", "Tarvel_ROMLimit"}] = {"1.0.0"};
    model_.attributes[{"ROMVersion/Mid", "Tarvel_ROMLimit"}] = {"1.2.3"};
    model_.attributes[{"ROMVersion/New", "Tarvel_ROMLimit"}] = {"2.0.0"};
    model_.lists["InstalledMemory"] = {"M256", "M512"};
    model_.attributes[{"InstalledMemory/M256", "DdmMap"}] = {"256"};
    model_.attributes[{"InstalledMemory/M512", "DdmMap"}] = {"512"};
    // "3Tray" is listed so that the tray test can first select it and then hide it.
    model_.lists["TrayComposition"] = {"1Tray", "2Tray", "3Tray", "4Tray", "4TrayHC"};
    model_.attributes[{"TrayComposition", "DefaultOption"}] = {"1Tray"};
    // Listing "DFinisherFold" is what makes the finisher rule ask about the folder at all.
    model_.lists["Finisher"] = {"None", "DFinisher", "DFinisherFold"};
    model_.attributes[{"NormalPaperCreepSize", "DefaultOption"}] = {"0"};
    model_.attributes[{"DualColorPrint", "DefaultOption"}] = {"Off"};
    // A platform other than "Selvor" sends the tray rule down the path that reads the separate
    // tray flags.
    model_.options["pfsst_DevicePF"] = "Other";
  }
  // The values the rules write for the features, from the device's answers.
  Values Map(const std::vector<std::string>& features, const std::map<std::string, int16_t>& booleans,
             const std::map<std::string, int32_t>& integers, uint32_t result = 0) {
    // A name left out of both maps stands for a question the device does not answer. The result
    // argument sets the library's return code, so a code other than 0 can be tried with the same
    // answers.
    auto* device = new ListedDevice;
    device->booleans = booleans;
    device->integers = integers;
    device->result = result;
    DeviceControl control(&data_, device);
    control.MapInstallableOptions(features);
    return control.Values();
  }
  // Declared before data_, which is built from its address, so the model is constructed first and
  // destroyed last.
  testing::TableModelMgr model_;
  AdcDataMgr data_{&model_};
};

// Each row asks for one feature and checks that feature's entry alone. The rows sit on the rules'
// edges: 998 against 999 speed dials, groups 0 and 6 on either side of the valid 1 to 5, and a
// flag of -1, which counts as true because it is nonzero. A null expectation means the entry must
// be missing, which is not the same as "False" or "None".
TEST_F(InstallableOptionsTest, SingleAnswerRules) {
  struct Case {
    const char* feature;
    std::map<std::string, int16_t> booleans;
    std::map<std::string, int32_t> integers;
    const char* written;  // null: nothing written
  };
  const Case cases[] = {
      {"HardDisk", {{"HardDisk", 1}}, {}, "True"},
      {"HardDisk", {}, {}, nullptr},
      {"DuplexOption", {{"DuplexModule", 0}}, {}, "False"},
      {"Tolkit2", {{"FAXUnit", -1}}, {}, "True"},
      {"EnvelopeTraySetting", {}, {{"EnvelopeTraySetting", 2}}, "False"},
      {"EnvelopeFuser", {}, {{"UseEnvelopeAsPaperType", 1}}, "True"},
      {"PhonebookExpansion", {}, {{"FAXMaxSpeedDial", 998}}, "False"},
      {"PhonebookExpansion", {}, {{"FAXMaxSpeedDial", 999}}, "True"},
      {"RegionalPaperSetting", {}, {{"PaperSizeGroupSetting", 4}}, "Kai"},
      {"RegionalPaperSetting", {}, {{"PaperSizeGroupSetting", 0}}, nullptr},
      {"RegionalPaperSetting", {}, {{"PaperSizeGroupSetting", 6}}, nullptr},
      {"SwitchPaperSize", {}, {{"PaperSize8KSetting", 3}}, "GCO"},
      {"SelectAccountingID", {}, {{"UserPromptSetting", 7}}, "Both"},
      {"MaxBookletNumber", {}, {{"FinisherBookletImpression", 50}}, "MaxBookletNum_50"},
      // More digits than the option names hold, or negative: no option.
      {"MaxBookletNumber", {}, {{"FinisherBookletImpression", 1000}}, nullptr},
      {"MinDigitPasscode", {}, {{"MinPasswordLength", 12}}, "12"},
      {"MinDigitPasscode", {}, {{"MinPasswordLength", 100}}, nullptr},
      {"MinDigitPasscode", {}, {{"MinPasswordLength", -1}}, nullptr},
      {"OffsetCatchTray", {{"OffsetCatch", 1}, {"Finisher", 0}}, {}, "True"},
      {"OffsetCatchTray", {{"OffsetCatch", 1}}, {}, "False"},  // written even unanswered
      {"HCFTray", {{"InTrayHCF2", 1}, {"InTrayHCFA3", 1}}, {}, "HCF2"},
      {"HCFTray", {}, {}, "None"},
      {"Finisher", {}, {{"FinisherType", 8}}, "AFinisher"},
      {"Finisher", {}, {{"FinisherType", 3}}, "None"},
      {"Finisher", {{"FinisherFolder", 1}}, {{"FinisherType", 5}}, "DFinisherFold"},
      {"Finisher", {}, {}, nullptr},
      {"HolePunchingSettings", {{"FinisherPunchHole3", 1}, {"FinisherPunchHole4", 1}}, {}, "3_4Holes"},
      {"HolePunchingSettings", {{"FinisherPunchHole2", 1}, {"FinisherPunchHole4", 1}}, {}, "2_4_Holes"},
      {"HolePunchingSettings", {{"FinisherPunchHole2", 1}}, {}, "2_Holes"},
      {"HolePunchingSettings", {}, {}, "None"},
      {"InstalledMemory", {}, {{"MemorySizeInMByte", 512}}, "M512"},
      {"InstalledMemory", {}, {{"MemorySizeInMByte", 384}}, nullptr},
      {"NormalPaperCreepSize", {}, {{"TrimmingShiftValueStationaryPaper", 7}}, "0"},  // no trimmer: the default
      {"NoSuchFeature", {{"NoSuchFeature", 1}}, {}, nullptr},
  };
  for (const Case& c : cases) {
    const Values out = Map({c.feature}, c.booleans, c.integers);
    // Looked up with find, because at would throw for the rows that expect no entry.
    const auto it = out.find(c.feature);
    if (c.written) {
      // ASSERT ends the test here, since the next line would otherwise dereference the end
      // iterator.
      ASSERT_NE(it, out.end()) << c.feature;
      EXPECT_EQ(it->second, c.written) << c.feature;
    } else {
      // The message reads the iterator only when it is not the end, as its text is built just when
      // the check fails.
      EXPECT_EQ(it, out.end()) << c.feature << " wrote " << (it == out.end() ? "" : it->second);
    }
  }
  // The library's result 8 counts as an answer.
  EXPECT_EQ(Map({"HardDisk"}, {{"HardDisk", 1}}, {}, 8).at("HardDisk"), "True");
  // The folder answer of a folding finisher goes to its own feature too.
  EXPECT_EQ(Map({"Finisher"}, {{"FinisherFolder", 0}}, {{"FinisherType", 5}}),
            (Values{{"Finisher", "DFinisher"}, {"TriFoldOutputTray", "False"}}));
}

// Checks both sides of a limit. 1.2.2 is below Mid's 1.2.3 and gives "Mid", 1.2.3 itself moves on
// to "New", and 2.0.0 has passed the last limit and gives "Latest". Version 0.0.0 and a minor part
// of 256 write nothing.
TEST_F(InstallableOptionsTest, RomVersionsByRisingLimits) {
  struct Case {
    int32_t major, minor, revision;
    const char* option;
  };
  const Case cases[] = {
      {0, 9, 9, "Old"}, {1, 2, 2, "Mid"}, {1, 2, 3, "New"},  // 1.2.3 is not below 1.2.3
      {2, 0, 0, "Latest"}, {0, 0, 0, nullptr},
      {1, 256, 0, nullptr},  // a part that does not fit its place
  };
  for (const Case& c : cases) {
    const Values out = Map({"ROMVersion"}, {},
                           {{"PrinterRomVersionMajor", c.major},
                            {"PrinterRomVersionMinor", c.minor},
                            {"PrinterRomVersionRevision", c.revision}});
    // "-" stands for a missing entry on both sides, so one comparison covers the written and
    // unwritten cases.
    EXPECT_EQ(out.count("ROMVersion") ? out.at("ROMVersion") : "-", c.option ? c.option : "-")
        << c.major << "." << c.minor << "." << c.revision;
  }
  // The minor part 10 is stored as the byte 0x0A, which puts 2.10 above 2.9, unlike a comparison
  // of the texts.
  EXPECT_EQ(CADCInfomationControl::ParseVersion("2.10.3"), 0x020A03u);
  EXPECT_EQ(CADCInfomationControl::ParseVersion("7"), 0x070000u);
  // 32 characters is one more than the parser accepts.
  EXPECT_EQ(CADCInfomationControl::ParseVersion(std::string(32, '1')), 0u);
  // A limit that cannot be read ends the rule.
  model_.attributes.erase({"ROMVersion/Mid", "Tarvel_ROMLimit"});
  // 1.5.0 is not below Old's 1.0.0, so the rule goes on to Mid and stops at its missing limit,
  // although New's 2.0.0 would have matched.
  EXPECT_EQ(Map({"ROMVersion"}, {},
                {{"PrinterRomVersionMajor", 1}, {"PrinterRomVersionMinor", 5}, {"PrinterRomVersionRevision", 0}})
                .count("ROMVersion"),
            0u);
}

TEST_F(InstallableOptionsTest, TrayCompositionMailboxesAndDualColour) {
  // Only InTrayEx2 is set, so the answer depends on whether "3Tray" can be chosen.
  EXPECT_EQ(Map({"TrayComposition"}, {{"InTrayEx2", 1}}, {}).at("TrayComposition"), "3Tray");
  // This code hides "3Tray" for the rest of the test, and the same flag now gives "4Tray".
  data_.codes[{"TrayComposition", "3Tray"}] = 10;
  EXPECT_EQ(Map({"TrayComposition"}, {{"InTrayEx2", 1}}, {}).at("TrayComposition"), "4Tray");
  // The high-capacity flag wins although InTrayEx1 is set as well.
  EXPECT_EQ(Map({"TrayComposition"}, {{"InTrayEx1", 1}, {"InTrayEx3HCF", 1}}, {}).at("TrayComposition"), "4TrayHC");
  // With no flag answered, the default from SetUp is used.
  EXPECT_EQ(Map({"TrayComposition"}, {}, {}).at("TrayComposition"), "1Tray");

  std::vector<std::string> mailboxes;
  for (int n = 1; n <= 10; ++n) mailboxes.push_back("PermissionMailbox" + std::to_string(n));
  // 11 is out of range and "01" is not how the number 1 is written, so twelve requests leave ten
  // entries.
  mailboxes.push_back("PermissionMailbox11");
  mailboxes.push_back("PermissionMailbox01");
  // 5 has bits 0 and 2 set, which are mailboxes 1 and 3.
  const Values out = Map(mailboxes, {}, {{"MonopolyMailboxBin", 5}});
  EXPECT_EQ(out.size(), 10u);
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(out.at("PermissionMailbox" + std::to_string(n)), n == 1 || n == 3 ? "False" : "True") << n;

  // MapDualColorPrint is called directly because Map reaches only the features in the rule table.
  auto dual = [&](const std::map<std::string, int32_t>& integers) {
    auto* device = new ListedDevice;
    device->integers = integers;
    DeviceControl control(&data_, device);
    control.MapDualColorPrint();
    return control.Values().count("DualColorPrint") ? control.Values().at("DualColorPrint") : "-";
  };
  // 0x102 contains bit 0x02 and 0x201 does not, which shows that the other bits are ignored. The
  // last check has no answer, so its "Off" is the default from SetUp.
  EXPECT_EQ(dual({{"PrintLimitedColorSetting", 0x102}}), "On");
  EXPECT_EQ(dual({{"PrintLimitedColorSetting", 0x201}}), "Off");
  EXPECT_EQ(dual({}), "Off");
}

}  // namespace
}  // namespace Qvpf
