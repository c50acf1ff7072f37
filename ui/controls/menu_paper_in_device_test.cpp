// The paper-in-device entry over the sample model with what a device query
// could report loaded: one item per distinct paper, custom sizes in the
// user's unit, papers left out or greyed by the constraints, the current
// paper checked, a pick that sets size, type and colour, and the open menu.
#include "menu_paper_in_device.h"

#include <gtest/gtest.h>

#include "button.h"
#include "ctr_creator.h"
#include "framework_test_util.h"
#include "velwin/message.h"
#include "velwin/paint.h"
#include "velwin/sysroot.h"
#include "velwin/testing/png_compare.h"

namespace Qvpf {
namespace {

// Rules a test switches on: recycled paper hidden, blue paper disabled, or
// the menu entry's own feature hidden (each rule of an array holds only
// while all its others do).
const char kPaperRules[] =
    "*Feature: TestPaperRules\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: Off\n    *Option: Off\n    *Option: On\n    *Option: NoMenu\n}\n"
    "*Feature: TestPaperMenu\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n}\n"
    "*ConstraintsArray: TestHiddenMenu\n{\n"
    "    *Constraint: LIST(TestPaperRules.NoMenu, SILENTCHANGE, InputBin.Auto)\n"
    "    *Constraint: LIST(TestPaperMenu, HIDE, NONE)\n}\n"
    // The sample's paper menu binds its own feature to the entry.
    "*ConstraintsArray: TestHiddenSampleMenu\n{\n"
    "    *Constraint: LIST(TestPaperRules.NoMenu, SILENTCHANGE, InputBin.Auto)\n"
    "    *Constraint: LIST(PaperInDeviceMenu, HIDE, NONE)\n}\n"
    "*ConstraintsArray: TestHiddenType\n{\n"
    "    *Constraint: LIST(TestPaperRules.On, SILENTCHANGE, InputBin.Auto)\n"
    "    *Constraint: LIST(PaperType.Recycled, HIDE, NONE)\n}\n"
    "*ConstraintsArray: TestDisabledColour\n{\n"
    "    *Constraint: LIST(TestPaperRules.On, SILENTCHANGE, InputBin.Auto)\n"
    "    *Constraint: LIST(PaperColor.Blue, DIMOUT, NONE)\n}\n";

const char kPaperMenu[] =
    "*Feature: GetTrayInfomation\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: Off\n    *Option: On\n}\n"
    "*Feature: OpenPaper\n{\n    *rcNameID: RESDLL.StringRes.1000\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n"
    "    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n    *Action: OpenMenu\n    {\n        *Target: MN_T097_Paper\n    }\n}\n"
    "*Menu: MN_T097_Paper\n{\n"
    "    *MenuItem: MI_PaperInDevice\n    {\n        *Feature: TestPaperMenu\n    }\n"
    "}\n"
    "*Tab: TAB_T097_Paper\n{\n"
    "    *PushButton: BTN_T097_Paper\n    {\n        *Feature: OpenPaper\n        *Resource: RESDLL.LayoutRes.1001\n"
    "    }\n}\n";

class PaperInDeviceTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(std::string(kPaperRules) + kPaperMenu, {{1001, 0x0080}});
    SetWindowPos(GetDlgItem(dialog_, 1001), nullptr, 10, 10, 120, 24, SWP_NOZORDER);
    Load();
  }
  // Three trays, A4 in all of them (the third blue) and set as current.
  void Load() {
    Set("TrayComposition", "3Tray");
    Report(1, "A4", "White", "Plain");
    Report(2, "A4", "White", "Plain");
    Report(3, "A4", "Blue", "Plain");
    Current("A4", "Plain", "White");
    handler_->RefreshFeaturesInfo();
  }
  // The model again for a user of that locale (the default length unit
  // follows it).
  void Reload(const char* locale) {
    ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", locale));
    Build(false, std::string(kPaperRules) + kPaperMenu);
    Load();
  }
  void TearDown() override {
    velwin::menus::SetTrackIdleHook(nullptr);
    SampleDialogTest::TearDown();
  }
  void Report(const char* feature, const char* value) {
    ASSERT_EQ(data_->SetOption(feature, value), S_OK) << feature << "=" << value;
  }
  void Report(int tray, const char* size, const char* color, const char* type) {
    const std::string n = std::to_string(tray);
    Report(("PaperSize_Tray" + n).c_str(), size);
    Report(("PaperColor_Tray" + n).c_str(), color);
    Report(("PaperType_Tray" + n).c_str(), type);
  }
  void Current(const char* size, const char* type, const char* color) {
    Set("PaperSize", size);
    Set("PaperType", type);
    Set("PaperColor", color);
  }
  std::unique_ptr<CMenuItems_PaperInDevice> Entry() {
    CCtrCreator creator(&sheet_, data_.get());
    std::unique_ptr<CMenuEntry> entry = creator.CreateMenuEntry(dialog_, 27, "MI_PaperInDevice", 1);
    auto* papers = dynamic_cast<CMenuItems_PaperInDevice*>(entry.get());
    EXPECT_NE(papers, nullptr);
    if (!papers) return nullptr;
    entry.release();
    return std::unique_ptr<CMenuItems_PaperInDevice>(papers);
  }
  // The items as "text|state".
  std::vector<std::string> Items(const CMenuEntry& entry) {
    std::vector<std::string> items;
    for (size_t i = 0; i < entry.ItemCount(); ++i) {
      std::string state = (entry.Item(i).fState & MFS_CHECKED ? "checked" : "");
      if (entry.Item(i).fState & MFS_GRAYED) state += "grey";
      items.push_back(WStringToUtf8(entry.ItemText(i)) + "|" + state);
    }
    return items;
  }
};

TEST_F(PaperInDeviceTest, OneItemPerDistinctPaper) {
  auto entry = Entry();
  ASSERT_NE(entry, nullptr);
  // A4 is loaded in several trays: its full name stays.
  EXPECT_EQ(Items(*entry), (std::vector<std::string>{"A4 (210 x 297 mm), White, Plain|checked",
                                                    "A4 (210 x 297 mm), Blue, Plain|"}));
  EXPECT_EQ(entry->GetNextCommandId(), 3);

  // Without device communication the trays report nothing.
  Report("GetTrayInfomation", "Off");
  EXPECT_EQ(Entry()->ItemCount(), 0u);
  Report("GetTrayInfomation", "On");

  // Hidden trays are skipped; a paper loaded once loses its bracketed part.
  // (The bypass tray shown after it carries no paper of its own.)
  Report(2, "", "", "");
  Set("TrayComposition", "1Tray");
  handler_->RefreshFeaturesInfo();
  EXPECT_EQ(Items(*Entry()), (std::vector<std::string>{"A4, White, Plain|checked"}));

  // The entry's feature hidden: the named entry is not made at all.
  Set("TestPaperRules", "NoMenu");
  handler_->RefreshFeaturesInfo();
  CCtrCreator creator(&sheet_, data_.get());
  EXPECT_EQ(creator.CreateMenuEntry(dialog_, 27, "MI_PaperInDevice", 1), nullptr);
}

TEST_F(PaperInDeviceTest, CustomSizesUndefinedAndConstrainedPapers) {
  struct Case {
    const char* locale;
    const char* custom;
  } cases[] = {{"0x0409", "8.5x11.0\", White, Thick 1|"}, {"0x0407", "215x279mm, White, Thick 1|"}};
  for (const Case& c : cases) {
    Reload(c.locale);
    Report(2, "*Size:215900,279400", "White", "Thick1");
    Report(3, "Letter", "*Undefined", "Plain");
    // The undefined colour leaves tray 3 out.
    EXPECT_EQ(Items(*Entry()), (std::vector<std::string>{"A4, White, Plain|checked", c.custom})) << c.locale;
  }

  // A hidden type leaves its paper out, a disabled colour greys it.
  Report(2, "A4", "Blue", "Plain");
  Report(3, "A4", "White", "Recycled");
  Set("TestPaperRules", "On");
  handler_->RefreshFeaturesInfo();
  EXPECT_EQ(Items(*Entry()), (std::vector<std::string>{"A4 (210 x 297 mm), White, Plain|checked",
                                                      "A4 (210 x 297 mm), Blue, Plain|grey"}));
}

TEST_F(PaperInDeviceTest, APickSetsSizeTypeAndColour) {
  Reload("0x0407");
  Report(2, "*Size:215900,279400", "Yellow", "Thick1");
  Report(3, "", "", "");
  Current("Letter", "Recycled", "Blue");
  handler_->RefreshFeaturesInfo();
  auto entry = Entry();
  ASSERT_EQ(Items(*entry), (std::vector<std::string>{"A4, White, Plain|", "215x279mm, Yellow, Thick 1|"}));
  EXPECT_FALSE(entry->OnMenuCommand(3)) << "outside the entry's ids";
  EXPECT_FALSE(entry->OnMenuCommand(0));
  EXPECT_TRUE(entry->OnMenuCommand(1));
  EXPECT_EQ(Get("PaperSize"), "A4");
  EXPECT_EQ(Get("PaperType"), "Plain");
  EXPECT_EQ(Get("PaperColor"), "White");
  // Picked again: nothing to change, still handled.
  EXPECT_TRUE(entry->OnMenuCommand(1));
  EXPECT_EQ(Items(*Entry())[0], "A4, White, Plain|checked");

  EXPECT_TRUE(entry->OnMenuCommand(2));
  EXPECT_EQ(Get("PaperSize"), "SpecifySize");
  EXPECT_EQ(Get("PaperType"), "Thick1");
  EXPECT_EQ(Get("PaperColor"), "Yellow");
  int width = 0, length = 0;
  EXPECT_EQ(data_->GetOptionInt("CustomPageWidth", &width), S_OK);
  EXPECT_EQ(data_->GetOptionInt("CustomPageLength", &length), S_OK);
  EXPECT_EQ(width, 2159) << "tenths of a millimetre";
  EXPECT_EQ(length, 2794);
  // Shown again, the custom paper is the current one; another custom size
  // would not be.
  EXPECT_EQ(Items(*Entry()), (std::vector<std::string>{"A4, White, Plain|", "215x279mm, Yellow, Thick 1|checked"}));
  ASSERT_EQ(data_->SetOptionInt("CustomPageWidth", 2100), S_OK);
  EXPECT_EQ(Items(*Entry())[1], "215x279mm, Yellow, Thick 1|");
}

TEST_F(PaperInDeviceTest, ButtonOpensTheMenuOfTheTraysPapers) {
  CButton button(&sheet_, data_.get(), dialog_, "BTN_T097_Paper", "TAB_T097_Paper");
  ASSERT_TRUE(button.Initialize(nullptr));
  button.Refresh(nullptr);
  RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::string shot;
  bool first = true;
  velwin::menus::SetTrackIdleHook([&](HWND, HMENU) {
    if (first) {
      shot = (std::filesystem::temp_directory_path() / "vel-ctl-paper-menu.png").string();
      velwin::paint::SnapshotPng(dialog_, shot);
      first = false;
      // The second item: the blue paper.
      for (BYTE key : {BYTE(VK_DOWN), BYTE(VK_DOWN), BYTE(VK_RETURN)}) {
        velwin::input::Key(key, true);
        velwin::input::Key(key, false);
      }
    } else {
      velwin::input::Key(VK_ESCAPE, true);
      velwin::input::Key(VK_ESCAPE, false);
    }
  });
  CMsgInfo click(WM_COMMAND, MAKEWPARAM(button.GetItemId(), BN_CLICKED), 0, dialog_);
  EXPECT_EQ(button.OnCommand(&click), 1);
  EXPECT_EQ(Get("PaperColor"), "Blue");
  ASSERT_FALSE(shot.empty());
  // Reviewed: the two papers below the button, the first checked.
  const std::string reference = std::string(VEL_CONTROLS_REFERENCES) + "/paper_in_device_menu.png";
  velwin::testing::UpdateReferenceIfAsked(shot, reference);
  std::string why;
  EXPECT_TRUE(velwin::testing::PngMatches(shot, reference, 40, 48, &why)) << why;
  std::filesystem::remove(shot);
}

}  // namespace
}  // namespace Qvpf
