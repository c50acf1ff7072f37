// Menus over the sample model and a real dialog: entries and separators
// built from the layout, item texts and states, command ids, a pick in the
// real popup through the keyboard, and the buttons that open them.
#include "menu_entry.h"

#include <gtest/gtest.h>

#include "button.h"
#include "ctr_creator.h"
#include "framework_test_util.h"
#include "velwin/printoemui.h"
#include "velwin/htmlhelp.h"
#include "velwin/menu.h"
#include "velwin/message.h"
#include "velwin/paint.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

const char kMenus[] =
    "*Feature: OpenFinishing\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n    *Action: OpenMenu\n    {\n        *Target: MN_T097_Finish\n"
    "    }\n}\n"
    "*Feature: OpenTab\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n    *Action: OpenDialog\n    {\n        *Target: TAB_T097_Menus\n"
    "    }\n}\n"
    "*Menu: MN_T097_Finish\n{\n"
    "    *MenuSeparator: MS_T097_1\n    {\n    }\n"
    "    *MenuItem: MI_T097_Color\n    {\n        *Feature: OutputColor\n    }\n"
    "    *MenuSeparator: MS_T097_2\n    {\n    }\n"
    "    *MenuSeparator: MS_T097_3\n    {\n    }\n"
    "    *MenuItem: MI_T097_Staple\n    {\n        *Feature: Staple\n    }\n"
    "    *MenuSeparator: MS_T097_4\n    {\n    }\n"
    "}\n"
    "*Feature: Help\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n}\n"
    "*Menu: MN_ContextMenu\n{\n"
    "    *MenuItem: MI_T097_Help\n    {\n        *Feature: Help\n    }\n"
    "    *MenuSeparator: MS_T097_5\n    {\n    }\n"
    "    *MenuSeparator: MS_T097_6\n    {\n    }\n"
    "    *MenuItem: MI_T097_OpenTab2\n    {\n        *Feature: OpenTab\n    }\n"
    "    *MenuSeparator: MS_T097_7\n    {\n    }\n"
    "}\n"
    "*Menu: MN_T097_Bins\n{\n"
    "    *MenuItem: MI_T097_Bin\n    {\n        *Feature: InputBin\n    }\n"
    "}\n"
    "*Menu: MN_T097_Actions\n{\n"
    "    *MenuItem: MI_T097_OpenTab\n    {\n        *Feature: OpenTab\n    }\n"
    "}\n"
    "*Tab: TAB_T097_Menus\n{\n"
    "    *PushButton: BTN_T097_Finish\n    {\n        *Feature: OpenFinishing\n        *Resource: RESDLL.LayoutRes.1001\n"
    "    }\n"
    "    *StaticText: TXT_T097_Summary\n    {\n        *Feature: OutputColor\n        *HelpTopic: summary.htm\n"
    "        *Resource: RESDLL.LayoutRes.1003\n    }\n"
    "}\n";

class MenuTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kMenus, {{1001, 0x0080}, {1003, 0x0082}});
    SetWindowPos(GetDlgItem(dialog_, 1001), nullptr, 10, 10, 120, 24, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(dialog_, 1003), nullptr, 10, 60, 200, 20, SWP_NOZORDER);
  }
  void TearDown() override {
    velwin::menus::SetTrackIdleHook(nullptr);
    SampleDialogTest::TearDown();
  }
  std::unique_ptr<CMenu> Built(const char* name) {
    CCtrCreator creator(&sheet_, data_.get());
    std::unique_ptr<CMenuEntry> entry = creator.CreateMenuEntry(dialog_, 26, name, 1);
    auto* menu = dynamic_cast<CMenu*>(entry.get());
    EXPECT_NE(menu, nullptr) << name;
    if (!menu) return nullptr;
    entry.release();
    return std::unique_ptr<CMenu>(menu);
  }
  std::u16string OptionName(const char* feature, const char* option) {
    std::u16string name;
    EXPECT_TRUE(data_->GetOptionDisplayName(feature, option, &name));
    return name;
  }
  // A key as the user presses it, queued for the menu's own loop.
  static void Press(BYTE vk) {
    velwin::input::Key(vk, true);
    velwin::input::Key(vk, false);
  }
  // Keys pressed in the open menu, one batch each time it waits (Esc when
  // they are used up); the dialog's picture (with the popup) taken before
  // the first.
  void WhenOpen(std::vector<BYTE> keys, std::string* shot = nullptr) {
    keys_ = std::move(keys);
    shot_ = shot;
    velwin::menus::SetTrackIdleHook([this](HWND, HMENU) {
      if (shot_) {
        *shot_ = (std::filesystem::temp_directory_path() / "vel-ctl-menu.png").string();
        velwin::paint::SnapshotPng(dialog_, *shot_);
        shot_ = nullptr;
      }
      std::vector<BYTE> keys = std::move(keys_);
      keys_.clear();
      if (keys.empty()) keys.push_back(VK_ESCAPE);
      for (BYTE key : keys) Press(key);
    });
  }

  std::vector<BYTE> keys_;
  std::string* shot_ = nullptr;
};

TEST_F(MenuTest, EntriesSeparatorsTextsAndIds) {
  Set("OutputColor", "Gray");
  auto menu = Built("MN_T097_Finish");
  ASSERT_NE(menu, nullptr);
  // separator, entry, separator, separator, entry, separator: entry,
  // separator, entry.
  const auto& children = menu->GetChildren();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_NE(dynamic_cast<CMenuItems*>(children[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMenuSeparator*>(children[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMenuItems*>(children[2].get()), nullptr);

  // Ids handed out in layout order from 1: the menu's own record first.
  EXPECT_EQ(menu->ItemCount(), 1u);
  EXPECT_EQ(menu->Item(0).wID, 1u);
  const CMenuEntry& colors = *children[0];
  ASSERT_EQ(colors.ItemCount(), 3u);
  const struct {
    const char* option;
    UINT state;
  } rows[] = {{"Auto", 0}, {"Gray", MFS_CHECKED}, {"Color", 0}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(colors.ItemText(i), u"&" + OptionName("OutputColor", rows[i].option)) << i;
    EXPECT_EQ(colors.Item(i).fState, rows[i].state) << i;
    EXPECT_EQ(colors.Item(i).wID, 2 + i) << i;
    EXPECT_EQ(colors.Item(i).fType, UINT(MFT_STRING));
  }
  EXPECT_EQ(children[1]->Item(0).fType, UINT(MFT_SEPARATOR));
  EXPECT_EQ(children[1]->Item(0).wID, 5u) << "separators take an id too";
  EXPECT_EQ(children[2]->GetFirstCommandId(), 6);
  EXPECT_EQ(menu->GetNextCommandId(), children[2]->GetNextCommandId()) << "the dropped last separator gave its id back";

  // Padding to a width: blanks after the first text when the width less
  // five check marks holds it, the text as it was when it does not.
  CMenuEntry& first = *children[0];
  const std::u16string before = first.ItemText(0);
  EXPECT_TRUE(first.PadToWidth(dialog_, 10));
  EXPECT_EQ(first.ItemText(0), before);
  EXPECT_TRUE(first.PadToWidth(dialog_, 400));
  EXPECT_GT(first.ItemText(0).size(), before.size());
  EXPECT_EQ(first.ItemText(0).substr(0, before.size()), before);
  EXPECT_EQ(first.ItemText(0).find_first_not_of(u' ', before.size()), std::u16string::npos);
  CMenuSeparator none(&sheet_, data_.get(), dialog_, "MS_T097_1", 50);
  EXPECT_FALSE(none.PadToWidth(dialog_, 400)) << "an entry without records";

  // A pick outside every entry's range is not handled; one inside selects
  // the option through the constraint handler.
  EXPECT_FALSE(menu->OnMenuCommand(999));
  EXPECT_TRUE(menu->OnMenuCommand(4));
  EXPECT_EQ(Get("OutputColor"), "Color");
}

TEST_F(MenuTest, OptionEntryStatesPermissionAndHiddenOptions) {
  // With one tray the other trays are hidden: they have no item, and the
  // items map to the options listed.
  Set("TrayComposition", "1Tray");
  Set("InputBin", "Auto");
  handler_->RefreshFeaturesInfo();
  auto menu = Built("MN_T097_Bins");
  ASSERT_EQ(menu->GetChildren().size(), 1u);
  const CMenuEntry& bins = *menu->GetChildren()[0];
  ASSERT_EQ(bins.ItemCount(), 3u);
  EXPECT_EQ(bins.ItemText(2), u"&" + OptionName("InputBin", "Bypass"));
  EXPECT_TRUE(menu->OnMenuCommand(bins.Item(2).wID));
  EXPECT_EQ(Get("InputBin"), "Bypass");

  // Without permission every option but the current one is greyed.
  OEMUIPSPARAM user = parameters_;
  user.dwFlags = DM_NOPERMISSION;
  CSystemUIInfo restricted(nullptr, &user, nullptr, CSystemUIInfo::kDocumentProperties);
  CCtrCreator creator(&restricted, data_.get());
  auto entry = creator.CreateMenuEntry(dialog_, 26, "MN_T097_Bins", 1);
  auto* locked = dynamic_cast<CMenu*>(entry.get());
  ASSERT_NE(locked, nullptr);
  const CMenuEntry& lockedBins = *locked->GetChildren()[0];
  ASSERT_EQ(lockedBins.ItemCount(), 3u);
  EXPECT_EQ(lockedBins.Item(0).fState, UINT(MFS_GRAYED));
  EXPECT_EQ(lockedBins.Item(1).fState, UINT(MFS_GRAYED));
  EXPECT_EQ(lockedBins.Item(2).fState, UINT(MFS_CHECKED)) << "the current option";
}

TEST_F(MenuTest, ButtonOpensItsMenuAndAPickChangesTheFeature) {
  Set("OutputColor", "Auto");
  CButton button(&sheet_, data_.get(), dialog_, "BTN_T097_Finish", "TAB_T097_Menus");
  ASSERT_TRUE(button.Initialize(nullptr));
  button.Refresh(nullptr);
  RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  // The first item is highlighted by the first Down, the third by two more.
  std::string shot;
  WhenOpen({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, &shot);
  CMsgInfo click(WM_COMMAND, MAKEWPARAM(button.GetItemId(), BN_CLICKED), 0, dialog_);
  EXPECT_EQ(button.OnCommand(&click), 1);
  EXPECT_EQ(Get("OutputColor"), "Color");
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) << "one refresh after the menu";
  EXPECT_EQ(GetFocus(), button.GetWindow());
  ASSERT_FALSE(shot.empty());
  velwin::testing::UpdateReferenceIfAsked(shot, std::string(VEL_CONTROLS_REFERENCES) + "/button_menu.png");
  std::string why;
  EXPECT_TRUE(velwin::testing::PngMatches(shot, std::string(VEL_CONTROLS_REFERENCES) + "/button_menu.png", 40, 48, &why))
      << why;
  std::filesystem::remove(shot);

  // Dismissed: nothing changes, nothing handled.
  auto menu = Built("MN_T097_Finish");
  WhenOpen({});
  EXPECT_FALSE(menu->ShowBelow(button.GetWindow()));
  EXPECT_EQ(Get("OutputColor"), "Color");
}

TEST_F(MenuTest, SummaryButtonOpensBelowItsAnchorWithItsFace) {
  CButtonSummary summary(&sheet_, data_.get(), dialog_, "BTN_T097_Finish", "TAB_T097_Menus", "TXT_T097_Summary");
  ASSERT_TRUE(summary.Initialize(nullptr));
  summary.OnActivate(nullptr);
  EXPECT_NE(SendMessageW(summary.GetWindow(), BM_GETIMAGE, IMAGE_ICON, 0), 0) << "the layout's face icon";
  // The popup opens at the summary field's lower left corner.
  POINT where{};
  velwin::menus::SetTrackIdleHook([&](HWND popup, HMENU) {
    RECT r{};
    GetWindowRect(popup, &r);
    where = POINT{r.left, r.top};
    Press(VK_ESCAPE);
  });
  summary.OpenMenu("MN_T097_Finish");
  RECT anchor{};
  GetWindowRect(GetDlgItem(dialog_, 1003), &anchor);
  EXPECT_EQ(where.x, anchor.left);
  EXPECT_EQ(where.y, anchor.bottom);
}

TEST_F(MenuTest, ActionEntryRunsItsAction) {
  auto menu = Built("MN_T097_Actions");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetChildren().size(), 1u);
  auto* action = dynamic_cast<CMenuAction*>(menu->GetChildren()[0].get());
  ASSERT_NE(action, nullptr);
  ASSERT_EQ(action->ItemCount(), 1u);
  EXPECT_EQ(action->GetTitleStringId(), 4u) << "an opening action's text takes string 4";
  // The target is a tab, which no dialog factory makes: nothing opens, the
  // pick is still handled.
  EXPECT_TRUE(menu->OnMenuCommand(action->Item(0).wID));
  EXPECT_FALSE(menu->OnMenuCommand(WORD(action->Item(0).wID + 1)));
}

TEST_F(MenuTest, RightClickShowsTheContextMenuOfTheHelpTopic) {
  CCtrlBase summary(&sheet_, data_.get(), dialog_, "TXT_T097_Summary", 0);
  ASSERT_TRUE(summary.Initialize(nullptr));
  // The context menu keeps a trailing separator but no second one in a
  // row: help, separator, action, separator.
  CContextMenu menu(&sheet_, data_.get(), dialog_, "MN_ContextMenu", 1, "summary.htm");
  menu.Build();
  ASSERT_EQ(menu.GetChildren().size(), 4u);
  EXPECT_NE(dynamic_cast<CMenuActionHelp*>(menu.GetChildren()[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMenuSeparator*>(menu.GetChildren()[3].get()), nullptr);
  EXPECT_EQ(menu.ItemCount(), 0u) << "no item of its own";

  // Picking the help entry shows the control's topic.
  velwin::htmlhelp::TakeJournal();
  WhenOpen({VK_DOWN, VK_RETURN});
  RECT r{};
  GetWindowRect(summary.GetWindow(), &r);
  CMsgInfo click(WM_CONTEXTMENU, WPARAM(summary.GetWindow()), MAKELPARAM(r.left + 5, r.top + 5), dialog_);
  EXPECT_EQ(summary.OnContextMenu(&click), 1);
  const auto journal = velwin::htmlhelp::TakeJournal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].topic, u"summary.htm");

  // Dismissed: 0. A control without a help topic shows no menu at all.
  WhenOpen({});
  EXPECT_EQ(summary.OnContextMenu(&click), 0);
  CCtrlBase plain(&sheet_, data_.get(), dialog_, "BTN_T097_Finish", 0);
  ASSERT_TRUE(plain.Initialize(nullptr));
  bool shown = false;
  velwin::menus::SetTrackIdleHook([&](HWND, HMENU) {
    shown = true;
    Press(VK_ESCAPE);
  });
  EXPECT_EQ(plain.OnContextMenu(&click), 0);
  EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace Qvpf
