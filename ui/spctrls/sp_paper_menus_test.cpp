// The tray papers of the special-pages paper menus over the sample model
// with what a device query could report loaded: a pick writes the special
// page's own set (and its own custom size), both sets while both covers
// share one paper, and no tray paper is current while a paper setting is
// left unchanged.
#include "sp_paper_menus.h"

#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "framework_test_util.h"
#include "sp_registration.h"

namespace Qvpf {
namespace {

const char kTrayQuery[] =
    "*Feature: GetTrayInfomation\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: Off\n    *Option: On\n}\n";

class SPPaperMenusTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    RegisterSpecialPagesClasses();
    Open(kTrayQuery, {{1001, 0x0080}});
    Set("TrayComposition", "3Tray");
    Report(1, "*Size:200000,250000", "White", "Thick1");
    Report(2, "A4", "Blue", "Plain");
    Report(3, "A4", "Blue", "Plain");
    handler_->RefreshFeaturesInfo();
  }
  void Report(int tray, const char* size, const char* color, const char* type) {
    const std::string n = std::to_string(tray);
    for (const auto& [feature, value] :
         {std::pair{"PaperSize_Tray", size}, std::pair{"PaperColor_Tray", color}, std::pair{"PaperType_Tray", type}})
      ASSERT_EQ(data_->SetOption(feature + n, value), S_OK) << feature << n;
  }
  std::unique_ptr<CMenuEntry> Entry(const char* name) {
    CCtrCreator creator(&sheet_, data_.get());
    auto entry = creator.CreateMenuEntry(dialog_, 27, name, 1);
    EXPECT_NE(dynamic_cast<CMenuItems_SPPaperInDevice*>(entry.get()), nullptr) << name;
    return entry;
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  std::vector<std::string> Checked(const CMenuEntry& entry) {
    std::vector<std::string> checked;
    for (size_t i = 0; i < entry.ItemCount(); ++i)
      if (entry.Item(i).fState & MFS_CHECKED) checked.push_back(WStringToUtf8(entry.ItemText(i)));
    return checked;
  }
};

TEST_F(SPPaperMenusTest, ATrayPaperIsWrittenToTheSetOfTheEntry) {
  struct Case {
    const char* entry;
    const char* covers;
    bool first, second;
  };
  const Case cases[] = {
      {"MI_SPPaperInDevice", "FrontOnly", true, false},
      {"MI_SPPaperInDevice2nd", "BackOnly", false, true},
      {"MI_SPPaperInDevice2nd", "Both", true, true},
      {"MI_SPPaperInDevice", "Both", true, true},
  };
  const std::string jobWidth = Current("CustomPageWidth");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + c.covers);
    for (const char* set : {"", "2nd"}) {
      Set((std::string("SPPaperSize") + set).c_str(), "Letter");
      Set((std::string("SPPaperType") + set).c_str(), "Plain");
      Set((std::string("SPTray8Inserter") + set).c_str(), "On");
      Set((std::string("SPPaperColor") + set).c_str(), "Auto");
      Set((std::string("SPCustomPageWidth") + set).c_str(), "2100");
      Set((std::string("SPCustomPageLength") + set).c_str(), "2970");
    }
    Set("CoverOptions", c.covers);
    Set("SPPaperSizeNoChange", "On");
    auto entry = Entry(c.entry);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->ItemCount(), 2u);
    EXPECT_TRUE(Has(WStringToUtf8(entry->ItemText(0)), ", White, Thick 1")) << WStringToUtf8(entry->ItemText(0));
    EXPECT_EQ(WStringToUtf8(entry->ItemText(1)), "A4 (210 x 297 mm), Blue, Plain");
    // The custom-size paper: its width and length go to the set's own items.
    ASSERT_TRUE(entry->OnMenuCommand(1));
    for (const char* companion : {"SPPaperSizeNoChange", "SPPaperColorNoChange", "SPPaperTypeNoChange"})
      EXPECT_EQ(Current(companion), "Off") << companion;
    for (const auto& [set, written] : {std::pair<std::string, bool>{"", c.first}, {"2nd", c.second}}) {
      EXPECT_EQ(Current(("SPCustomPageWidth" + set).c_str()), written ? "2000" : "2100") << set;
      EXPECT_EQ(Current(("SPCustomPageLength" + set).c_str()), written ? "2500" : "2970") << set;
      EXPECT_EQ(Current(("SPTray8Inserter" + set).c_str()), written ? "Off" : "On") << set;
    }
    EXPECT_EQ(Current("CustomPageWidth"), jobWidth) << "the job's own size is not touched";

    // A standard paper: size, colour and type of the set.
    Set("SPPaperSizeNoChange", "On");
    EXPECT_TRUE(Checked(*Entry(c.entry)).empty()) << "a paper setting left unchanged";
    ASSERT_TRUE(Entry(c.entry)->OnMenuCommand(2));
    for (const auto& [set, written] : {std::pair<std::string, bool>{"", c.first}, {"2nd", c.second}}) {
      EXPECT_EQ(Current(("SPPaperSize" + set).c_str()), written ? "A4" : "Letter") << set;
      EXPECT_EQ(Current(("SPPaperColor" + set).c_str()), written ? "Blue" : "Auto") << set;
    }
    EXPECT_EQ(Checked(*Entry(c.entry)), std::vector<std::string>{"A4 (210 x 297 mm), Blue, Plain"});
    Set("SPPaperTypeNoChange", "On");
    EXPECT_TRUE(Checked(*Entry(c.entry)).empty());
    Set("SPPaperTypeNoChange", "Off");
  }
}

}  // namespace
}  // namespace Qvpf
