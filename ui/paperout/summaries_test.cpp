// The paper and finishing summaries over the sample model: the lines for
// given settings (fax jobs, automatic and bypass trays, tab stock, mixed
// sizes, covers, transparency separators, staple positions with line
// feeds), the trays' loaded paper while the device communication is on,
// and which menu each field opens.
#include "summaries.h"

#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "description/text/string_convert.h"
#include "framework_test_util.h"
#include "paperout_registration.h"

namespace Qvpf {
namespace {

// The device communication of a model that has it, switched on, and a
// bypass tray under the name the summaries know.
const char kBidi[] =
    "*Feature: pfsst_FeatureSet\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: BV\n    *Option: BV\n}\n"
    "*Feature: BiDirectionalCommunication\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n"
    "    *InputType: PickOne\n    *DefaultOption: On\n    *Option: Off\n    *Option: On\n}\n";

class SummariesTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    RegisterPaperOutputClasses();
  }
  void Open(const std::string& extra = "") {
    testing::SampleDialogTest::Open(extra, {{23401, 0x0081}, {23402, 0x0080}, {23403, 0x0081}, {23404, 0x0080}});
  }
  std::string Summary(const char* item, int id) {
    CCtrCreator creator(&sheet_, data_.get());
    std::unique_ptr<CCtrlBase> control = creator.CreateControl(item, dialog_, "TAB_T003_PaperOutput", nullptr);
    EXPECT_NE(control, nullptr) << item;
    if (!control) return {};
    control->Initialize(nullptr);
    control->Refresh(nullptr);
    WCHAR text[1024] = {};
    GetDlgItemTextW(dialog_, id, text, 1024);
    return WStringToUtf8(text);
  }
  std::string Paper() { return Summary("EDT_T003_PaperSummary", 23401); }
  std::string Finishing() { return Summary("EDT_T003_FinishingSummary", 23403); }
  void Settings(const std::vector<std::pair<const char*, const char*>>& settings) {
    for (const auto& [feature, option] : settings) ASSERT_EQ(data_->SetOption(feature, option), S_OK) << feature;
  }
};

TEST_F(SummariesTest, PaperLines) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> settings;
    const char* text;
  } cases[] = {
      {{}, "Paper Size: A4 (210 x 297 mm)\r\nPaper Color: Auto\r\nPaper Type: Plain"},
      // A fax job: only the paper size.
      {{{"JobType", "Fax"}}, "Paper Size: A4 (210 x 297 mm)"},
      // A tray chosen: no colour; the type only on a printer.
      {{{"InputBin", "Tray1"}}, "Paper Size: A4 (210 x 297 mm)\r\nPaper Source: Tray 1"},
      {{{"InputBin", "Tray1"}, {"pfsst_DeviceType", "Printer"}},
       "Paper Size: A4 (210 x 297 mm)\r\nPaper Type: Plain\r\nPaper Source: Tray 1"},
      // The bypass tray on a printer: its name and its paper type, no label.
      {{{"InputBin", "Bypass"}, {"pfsst_DeviceType", "Printer"}, {"BypassPaperType", "Plain"}},
       "Paper Size: A4 (210 x 297 mm)\r\nBypass Tray, unknown"},
      // Tab stock with its place in the sequence.
      {{{"PaperType", "Tab1"}, {"NumberInSequence", "3"}},
       "Paper Size: A4 (210 x 297 mm)\r\nPaper Color: Auto\r\nPaper Type: Tab Stock (3)"},
      // Mixed sizes: the partner, or nothing after the label.
      {{{"EnableMixSizePrint", "True"}},
       "Paper Size: A4 (210 x 297 mm)\r\nMixed Paper Sizes: A3 (297 x 420 mm)\r\nPaper Color: Auto\r\n"
       "Paper Type: Plain"},
      {{{"EnableMixSizePrint", "True"}, {"PaperSize", "Legal"}},
       "Paper Size: Legal (8.5 x 14\")\r\nMixed Paper Sizes: \r\nPaper Color: Auto\r\nPaper Type: Plain"},
      // Covers and transparency separators.
      {{{"JobType", "NormalPrint"}, {"AddFrontCover", "On"}, {"SeparatorOptions", "Blank"}},
       "Paper Size: A4 (210 x 297 mm)\r\nPaper Color: Auto\r\nPaper Type: Plain\r\nFront Cover: Auto Select\r\n"
       "Transparency Separators: Auto Select"},
      // The separators switch of the sample says "True".
      {{{"InsertSeparators", "True"}},
       "Paper Size: A4 (210 x 297 mm)\r\nPaper Color: Auto\r\nPaper Type: Plain\r\nSeparators: Auto Select"},
  };
  for (const Case& c : cases) {
    Open();
    Settings(c.settings);
    EXPECT_EQ(Paper(), c.text) << ::testing::PrintToString(c.settings);
    DestroyWindow(dialog_);
    dialog_ = nullptr;
  }
}

// With the device communication on, a tray's line carries what it holds;
// A4 in two trays keeps its bracketed size.
TEST_F(SummariesTest, TrayInformationWhileTheDeviceCommunicates) {
  Open(kBidi);
  Settings({{"TrayComposition", "3Tray"}, {"InputBin", "Tray2"}, {"PaperSize_Tray2", "A4"},
            {"PaperColor_Tray2", "White"}, {"PaperType_Tray2", "Plain"}});
  handler_->RefreshFeaturesInfo();
  EXPECT_EQ(Paper(), "Paper Size: A4 (210 x 297 mm)\r\nPaper Source: Tray 2 (A4, White, Plain)");
  Settings({{"PaperSize_Tray1", "A4"}});
  EXPECT_EQ(Paper(), "Paper Size: A4 (210 x 297 mm)\r\nPaper Source: Tray 2 (A4 (210 x 297 mm), White, Plain)");
  // Off: no brackets.
  Settings({{"BiDirectionalCommunication", "Off"}});
  EXPECT_EQ(Paper(), "Paper Size: A4 (210 x 297 mm)\r\nPaper Source: Tray 2");
}

TEST_F(SummariesTest, FinishingLines) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> settings;
    const char* text;
  } cases[] = {
      // A fax job has no finishing.
      {{{"JobType", "Fax"}}, ""},
      // Two staples: the name and, without mixed sizes, the edge on its
      // own lines (its name has one for each orientation); with mixed sizes
      // only the name.
      {{{"StapleInMenu", "Staple2"}}, "Two Staples:\r\nPortrait: Left\r\nLandscape: Top\r\nOff"},
      {{{"StapleInMenu", "Staple2"}, {"EnableMixSizePrint", "True"}}, "Two Staples\r\nOff"},
      // A fold under its group's title.
      {{{"FoldingType", "BiFoldSingleInside"}}, "Bi-Fold, One Sheet: Inside\r\nOff"},
  };
  for (const Case& c : cases) {
    Open();
    Set("FoldingType", "Off");
    Set("Collate", "Off");
    Settings(c.settings);
    EXPECT_EQ(Finishing(), c.text) << ::testing::PrintToString(c.settings);
    DestroyWindow(dialog_);
    dialog_ = nullptr;
  }
}

TEST_F(SummariesTest, OnlyTheTabsFieldsOpenMenus) {
  // The advanced paper selection's summary opens nothing.
  Open("*Dialog: DLG_D007_AdvancedPaperSelection\n{\n    *EditBox: EDT_D007_PaperSummary\n    {\n"
       "        *Resource: RESDLL.LayoutRes.23401\n        *Feature: PaperSummary\n    }\n}\n");
  CCtrCreator creator(&sheet_, data_.get());
  const auto menu = [&](const char* item) {
    std::unique_ptr<CCtrlBase> control = creator.CreateControl(item, dialog_, "TAB_T003_PaperOutput", nullptr);
    auto* summary = dynamic_cast<CEditBox_Summary*>(control.get());
    EXPECT_NE(summary, nullptr) << item;
    return summary ? summary->GetSummaryMenuName() : std::string("none");
  };
  EXPECT_EQ(menu("EDT_T003_PaperSummary"), "MN_SelectPaper");
  EXPECT_EQ(menu("EDT_T003_FinishingSummary"), "MN_SelectFinishing");
  EXPECT_EQ(menu("EDT_D007_PaperSummary"), "");
  // A dimmed button: its summary opens nothing either.
  EnableWindow(GetDlgItem(dialog_, 23402), FALSE);
  EnableWindow(GetDlgItem(dialog_, 23404), FALSE);
  EXPECT_EQ(menu("EDT_T003_PaperSummary"), "");
  EXPECT_EQ(menu("EDT_T003_FinishingSummary"), "");
}

}  // namespace
}  // namespace Qvpf
