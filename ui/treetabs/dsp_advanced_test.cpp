// The advanced tab over the sample model: the job-monitor option by
// whether that program starts, the header and detail branches, the copies'
// unit, the push-button captions, and the Defaults rule of its button.
#include "dsp_advanced.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "advanced_tab_sub_class.h"
#include "framework_test_util.h"
#include "jobtools/tavlib_standin.h"

namespace Qvpf {
namespace {

class DspAdvancedTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    BuildSheet("");
  }
  void TearDown() override {
    unsetenv("VEL_TAVLIB_RECORD");
    SampleDialogTest::TearDown();
  }
  static const OPTITEM* Item(CDspAdvanced& tab, const std::string& feature) {
    for (const OPTITEM& item : tab.GetItems()) {
      auto* node = reinterpret_cast<TreeNode*>(item.UserData);
      if (node && node->feature == feature) return &item;
    }
    return nullptr;
  }
  static std::string Name(const OPTITEM& item) {
    const std::u16string name(reinterpret_cast<const char16_t*>(item.pName));
    return std::string(name.begin(), name.end());
  }
};

TEST_F(DspAdvancedTest, TheJobMonitorOptionNeedsTheProgram) {
  {
    CDspAdvanced tab(&sheet_, data_.get(), "TAB_T007_Advanced", true);
    tab.BuildTree();
    const OPTITEM* oskel = Item(tab, "UseOskel");
    ASSERT_NE(oskel, nullptr);
    EXPECT_TRUE(oskel->Flags & OPTIF_HIDE) << "no job monitor installed";
    EXPECT_FALSE(tab.OskelHandler()->JobMonitorAvailable());
  }
  const auto record = root() / "tavlib";
  ASSERT_TRUE(tavlib_testing::InstallStandIn(HKEY_LOCAL_MACHINE,
                                             std::u16string(tavlib_testing::kStandInFolder) + u"\\monitor.exe", record));
  CDspAdvanced tab(&sheet_, data_.get(), "TAB_T007_Advanced", true);
  tab.BuildTree();
  const OPTITEM* oskel = Item(tab, "UseOskel");
  ASSERT_NE(oskel, nullptr);
  EXPECT_FALSE(oskel->Flags & OPTIF_HIDE);
  EXPECT_TRUE(tab.OskelHandler()->JobMonitorAvailable());
  // Started and stopped again at once: the probe keeps nothing loaded.
  const auto calls = tavlib_testing::TakeCalls(record);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().rfind("Uninit", 0), 0u) << calls.back();
}

TEST_F(DspAdvancedTest, TheTreeHasItsHeaderTheDetailsAndTheCopiesUnit) {
  CDspAdvanced tab(&sheet_, data_.get(), "TAB_T007_Advanced", true);
  tab.BuildTree();
  const std::vector<OPTITEM>& items = tab.GetItems();
  ASSERT_GT(items.size(), 8u);
  // The document options' header: a callback item without option type
  // showing the sheet's settings picture.
  EXPECT_EQ(Name(items[0]), "Document Options");
  EXPECT_EQ(items[0].Flags & OPTIF_CALLBACK, OPTIF_CALLBACK);
  EXPECT_EQ(items[0].Sel, 64066);
  EXPECT_EQ(items[0].pOptType, nullptr);
  EXPECT_EQ(items[1].Level, items[0].Level + 1);
  // Copies: a number from 1 to 999 read with its unit.
  const OPTITEM* copies = Item(tab, "Copies");
  ASSERT_NE(copies, nullptr);
  ASSERT_NE(copies->pOptType, nullptr);
  EXPECT_EQ(copies->pOptType->Type, TVOT_UDARROW);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(copies->pOptType->pOptParam[0].pData)), u"copies");
  EXPECT_EQ(tab.CopiesUnit(), u"copies");
  // The features no tab shows come below the detail node, one level down.
  auto detail = std::find_if(items.begin(), items.end(), [](const OPTITEM& i) { return Name(i) == "Details"; });
  ASSERT_NE(detail, items.end());
  ASSERT_NE(detail + 1, items.end());
  EXPECT_EQ((detail + 1)->Level, detail->Level + 1);
  EXPECT_EQ(Item(tab, "PaperSize"), nullptr) << "the basic tab shows it";
}

TEST_F(DspAdvancedTest, SetUpDialogsReadAsSetUp) {
  struct Case {
    const char* feature;
    const char16_t* caption;
  } cases[] = {{"OpenMargins", u"Set Up..."},   {"OpenSeparatorsCovers", u"Set Up..."},
               {"OpenOutputOption", u"Set Up..."}, {"OpenVersions", u"Item"},
               {"Help", u"Item"},                  {"OpenMarginsToo", u"Item"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feature);
    EXPECT_EQ(PushButtonCaption(data_.get(), c.feature, u"Item"), c.caption);
  }
}

// The tab's Defaults button: the ordinary reset of the page, except on a
// PostScript or PCL printer, whose reset leaves the device's own settings.
TEST_F(DspAdvancedTest, TheDefaultsButtonResetsThePage) {
  Open("", {});
  for (const char* pdl : {"RQTM", "PCL", "PS"}) {
    SCOPED_TRACE(pdl);
    ASSERT_EQ(data_->SetOption("PDLKind", pdl), S_OK);
    ASSERT_EQ(data_->SetOption("OffsetStacking", "Offset"), S_OK);
    ASSERT_EQ(data_->SetOption("PaperTraySelectionMethod", "Application"), S_OK);
    HWND window = CreateWindowExW(0, u"Button", u"", WS_CHILD, 0, 0, 10, 10, dialog_, nullptr, nullptr, nullptr);
    CButton_Advanced button(&sheet_, data_.get(), dialog_, "BTN_T007_Defaults", "TAB_T007_Advanced", window, 4001);
    ASSERT_TRUE(button.Initialize(nullptr));
    EXPECT_EQ(button.GetWindow(), window);
    EXPECT_EQ(button.GetItemId(), 4001);
    button.RestoreDefault();
    EXPECT_EQ(Current("OffsetStacking"), "None");
    EXPECT_EQ(Current("PaperTraySelectionMethod"), "Driver");
    DestroyWindow(window);
  }
}

}  // namespace
}  // namespace Qvpf
