// The tree tab over the sample model in the core's tree-view page: the
// items the tab's tree layout makes, and what a user's changes in the page
// do to the settings.
#include "dsp_tree_tab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "coredriver/ui/com_prop_sheet.h"
#include "coredriver/ui/tree_page.h"
#include "framework_test_util.h"
#include "velwin/debug.h"
#include "velwin/htmlhelp.h"
#include "velwin/menu.h"
#include "velwin/message.h"
#include "velwin/msgbox.h"
#include "velwin/testing/ui_driver.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

const char kTree[] =
    "*Feature: TestCount\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: STR(5)\n"
    "    *DefaultOption: \"1\"\n    *MinValue: 1\n    *MaxValue: 99\n}\n"
    "*Feature: TestStaple\n{\n    *OEMDataType: TEMPORARY\n    *InputType: PickOne\n    *DataType: BYTE\n"
    "    *DefaultOption: Off\n    *Option: Off\n    {\n        *rcNameID: RESDLL.StringRes.2630\n    }\n"
    "    *Option: On\n    {\n        *rcNameID: RESDLL.StringRes.2631\n    }\n}\n"
    "*Feature: Defaults\n{\n    *rcNameID: RESDLL.StringRes.63444\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *Action: Reset\n"
    "    *DefaultOption: On\n    *Option: On\n}\n"
    "*Tab: TAB_T092_Advanced\n{\n    *rcNameID: RESDLL.StringRes.63440\n"
    "    *Tree: TV_T092_Advanced\n    {\n        *rcNameID: RESDLL.StringRes.63441\n"
    "        *Node: ND_T092_Paper\n        {\n            *rcNameID: RESDLL.StringRes.63442\n"
    "            *Node: ND_T092_PaperSize\n            {\n                *Feature: PaperSize\n            }\n"
    "            *Node: ND_T092_Count\n            {\n                *Feature: TestCount\n            }\n"
    "        }\n"
    "        *Node: ND_T092_Missing\n        {\n            *Feature: NotInThisModel\n"
    "            *Node: ND_T092_UnderMissing\n            {\n                *Feature: MediaType\n            }\n"
    "        }\n"
    "        *Node: ND_T092_Duplex\n        {\n            *Feature: Duplex\n"
    "            *SubNode: SN_T092_Staple\n            {\n                *Feature: TestStaple\n            }\n"
    "        }\n"
    "        *Node: ND_T092_Defaults\n        {\n            *Feature: Defaults\n        }\n"
    "    }\n}\n"
    "*Feature: TestUnlocked\n{\n    *OEMDataType: TEMPORARY\n    *InputType: PickOne\n    *DataType: BYTE\n"
    "    *DefaultOption: Off\n    *Option: Off\n    *Option: On\n}\n"
    "*Feature: TestOpen\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *Action: OpenDialog DLG_D002_SecurePrint\n"
    "    *DefaultOption: On\n    *Option: On\n}\n"
    "*Tab: TAB_T094_Locks\n{\n    *Tree: TV_T094_Locks\n    {\n"
    "        *Node: ND_T094_Unlocked\n        {\n            *Feature: TestUnlocked\n"
    "            *SubNode: SN_T094_Open\n            {\n                *Feature: TestOpen\n            }\n        }\n"
    "        *Node: ND_T094_Locked\n        {\n            *Feature: Duplex\n"
    "            *SubNode: SN_T094_OpenToo\n            {\n                *Feature: TestOpen\n            }\n        }\n"
    "    }\n}\n"
    "*Feature: Help\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n}\n"
    "*Menu: MN_AdvancedContextMenu\n{\n    *MenuItem: MI_T092_Help\n    {\n        *Feature: Help\n    }\n}\n"
    "*Tab: TAB_T095_Helped\n{\n    *HelpTopic: advanced.htm\n    *Tree: TV_T095_Helped\n    {\n"
    "        *Node: ND_T095_Duplex\n        {\n            *Feature: Duplex\n        }\n    }\n}\n"
    "*Feature: TestOpenGone\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n"
    "    *Action: OpenDialog\n    {\n        *Target: DLG_D099_Gone\n    }\n"
    "    *DefaultOption: On\n    *Option: On\n}\n"
    "*Tab: TAB_T096_Gone\n{\n    *Tree: TV_T096_Gone\n    {\n"
    "        *Node: ND_T096_Open\n        {\n            *Feature: TestOpenGone\n        }\n    }\n}\n"
    "*Tab: TAB_T093_Detail\n{\n    *Tree: TV_T093_Detail\n    {\n"
    "        *Node: ND_T007_Detail\n        {\n            *rcNameID: RESDLL.StringRes.63443\n        }\n"
    "    }\n}\n";

// The advanced page's own first activation, counted.
class CountingTreeTab : public CDspTreeTab {
 public:
  using CDspTreeTab::CDspTreeTab;
  void OnFirstActivate(HWND page) override {
    ++firstActivations;
    auto subclass = std::make_unique<CTreeTabSubClass>(context_, data_, layoutName_);
    EXPECT_TRUE(subclass->Attach(page));
    SetPageSubClass(std::move(subclass));
  }
  int firstActivations = 0;
};

class DspTreeTabTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    BuildSheet(kTree);
  }
  static std::string Name(const OPTITEM& item) {
    const std::u16string name(reinterpret_cast<const char16_t*>(item.pName));
    return std::string(name.begin(), name.end());
  }
};

TEST_F(DspTreeTabTest, TheTreeLayoutMakesOneItemPerKeptNode) {
  CSystemUIInfo context(nullptr, &parameters_, nullptr, CSystemUIInfo::kDocumentProperties);
  CountingTreeTab tab(&context, data_.get(), "TAB_T092_Advanced", true);
  tab.BuildTree();
  EXPECT_EQ(tab.GetTreeLayoutName(), "TV_T092_Advanced");
  EXPECT_EQ(std::string(tab.TabName().begin(), tab.TabName().end()), "Advanced");
  EXPECT_EQ(std::string(tab.TreeCaption().begin(), tab.TreeCaption().end()), "Corvus Advanced Document Settings");
  const std::vector<OPTITEM>& items = tab.GetItems();
  ASSERT_EQ(items.size(), 5u) << "an unavailable feature gets no item, nor do its children";
  ASSERT_NE(items[4].pOptType, nullptr);
  EXPECT_EQ(items[4].pOptType->Type, TVOT_PUSHBUTTON) << "a feature with an action is a push button";
  EXPECT_EQ(items[4].pOptType->pOptParam[0].Style, PUSHBUTTON_TYPE_CALLBACK);
  std::u16string duplex;
  data_->GetFeatureDisplayName("Duplex", &duplex);
  EXPECT_EQ(Name(items[0]), "Paper/&Output(&O)") << "a heading's name as its string has it";
  EXPECT_EQ(Name(items[3]), std::string(duplex.begin(), duplex.end()));
  EXPECT_EQ(items[0].pOptType, nullptr) << "a heading";
  EXPECT_EQ(items[1].Level, items[0].Level + 1);
  EXPECT_EQ(items[3].Level, items[0].Level);
  for (const OPTITEM& item : items) {
    EXPECT_EQ(item.cbSize, 88);
    EXPECT_TRUE(item.Flags & OPTIF_CALLBACK);
  }
  // PaperSize: a list of its options, the current one chosen.
  ASSERT_NE(items[1].pOptType, nullptr);
  EXPECT_EQ(items[1].pOptType->Type, TVOT_COMBOBOX);
  std::vector<std::string> sizes;
  data_->EnumOptions("PaperSize", &sizes, 0);
  EXPECT_EQ(items[1].pOptType->Count, sizes.size());
  EXPECT_EQ(sizes[size_t(items[1].Sel)], Current("PaperSize"));
  // TestCount: a number from 1 to 99.
  ASSERT_NE(items[2].pOptType, nullptr);
  EXPECT_EQ(items[2].pOptType->Type, TVOT_UDARROW);
  EXPECT_EQ(items[2].pOptType->pOptParam[1].IconID, 1u);
  EXPECT_EQ(items[2].pOptType->pOptParam[1].lParam, 99);
  EXPECT_EQ(items[2].Sel, 1);
  // Duplex: the staple sub-node is its extension check box, unchecked.
  ASSERT_NE(items[3].pExtChkBox, nullptr);
  EXPECT_FALSE(items[3].Flags & OPTIF_EXT_IS_EXTPUSH);
  EXPECT_FALSE(items[3].Flags & OPTIF_ECB_CHECKED);
  EXPECT_EQ(items[3].pExtChkBox->cbSize, 64);
  // Without the core's callback no page is added.
  EXPECT_EQ(tab.CreatePage(), nullptr);
}

TEST_F(DspTreeTabTest, ChangesInThePageReachTheSettings) {
  std::vector<std::pair<HANDLE, LRESULT>> results;
  velwin::coredriver::ComPropSheet sheet([&](HANDLE page, LRESULT result) {
    results.emplace_back(page, result);
    return LONG_PTR{1};
  });
  CSystemUIInfo context(sheet.Handle(), &parameters_, &velwin::coredriver::ComPropSheet::Callback,
                        CSystemUIInfo::kDocumentProperties);
  CountingTreeTab tab(&context, data_.get(), "TAB_T092_Advanced", true);
  tab.BuildTree();
  ASSERT_NE(tab.CreatePage(), nullptr);
  std::vector<std::string> sizes;
  data_->EnumOptions("PaperSize", &sizes, 0);
  const std::string before = Current("PaperSize");
  const std::string other = sizes[0] == before ? sizes[1] : sizes[0];
  const INT_PTR end = sheet.Show(nullptr, u"Corvus", [&](HWND window) {
    HWND page = reinterpret_cast<HWND>(SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(tab.firstActivations, 1);
    HWND tree = GetDlgItem(page, velwin::coredriver::kTreePageTree);
    EXPECT_EQ(tab.GetPageSubClass()->GetWindow(), page);
    EXPECT_EQ(tab.GetTreeViewSubClass()->GetWindow(), tree);
    // Its activation started the sheet, with the tree view as its window.
    EXPECT_TRUE(data_->IsChanged());
    EXPECT_EQ(context.Window(), tree);
    // Another paper size through the constraint handler.
    std::u16string paper;
    data_->GetFeatureDisplayName("PaperSize", &paper);
    ASSERT_TRUE(velwin::testing::ClickTreeItem(tree, paper));
    HWND list = GetDlgItem(page, velwin::coredriver::kTreePageList);
    const auto at = std::find(sizes.begin(), sizes.end(), other) - sizes.begin();
    ASSERT_TRUE(velwin::testing::Select(list, int(at))) << "every size is listed, in the description's order";
    EXPECT_EQ(Current("PaperSize"), other);
    // The staple box sets its feature On.
    std::u16string duplex;
    data_->GetFeatureDisplayName("Duplex", &duplex);
    ASSERT_TRUE(velwin::testing::ClickTreeItem(tree, duplex));
    ASSERT_TRUE(velwin::testing::Click(GetDlgItem(page, velwin::coredriver::kTreePageExtCheck)));
    EXPECT_EQ(Current("TestStaple"), "On");
    EXPECT_TRUE(tab.GetItems()[3].Flags & OPTIF_ECB_CHECKED);
    // A count typed into the number.
    std::u16string count;
    data_->GetFeatureDisplayName("TestCount", &count);
    ASSERT_TRUE(velwin::testing::ClickTreeItem(tree, count.empty() ? u": 1" : count));
    HWND edit = GetDlgItem(page, velwin::coredriver::kTreePageEdit);
    ASSERT_TRUE(velwin::testing::Click(edit));
    SendMessageW(edit, EM_SETSEL, 0, -1);
    velwin::testing::Type(u"42");
    EXPECT_EQ(Current("TestCount"), "42");
    // A choice the data manager already holds changes nothing; another
    // tab's change shows when the page is refreshed.
    ASSERT_EQ(data_->SetOption("TestStaple", "Off"), S_OK);
    EXPECT_TRUE(tab.RefreshItems());
    EXPECT_FALSE(tab.GetItems()[3].Flags & OPTIF_ECB_CHECKED);
    // Defaults: every item's feature straight back to its default.
    ASSERT_EQ(data_->SetOption("TestStaple", "On"), S_OK);
    ASSERT_TRUE(velwin::testing::ClickTreeItem(tree, u"Defaults"));
    ASSERT_TRUE(velwin::testing::Click(GetDlgItem(page, velwin::coredriver::kTreePagePush)));
    std::vector<std::string> fallback;
    ASSERT_EQ(data_->GetFeatureAttribute("PaperSize", "DefaultOption", &fallback), S_OK);
    ASSERT_FALSE(fallback.empty());
    EXPECT_EQ(Current("PaperSize"), fallback[0]);
    EXPECT_EQ(Current("TestStaple"), "Off");
    EXPECT_EQ(Current("TestCount"), "1");
    EXPECT_EQ(tab.GetItems()[2].Sel, 1) << "the items follow";
    EXPECT_FALSE(tab.GetItems()[3].Flags & OPTIF_ECB_CHECKED);
    ASSERT_TRUE(velwin::testing::PressOk(window));
  });
  EXPECT_EQ(end, 1);
  ASSERT_EQ(results.size(), 1u) << "apply reports OK for the page";
  EXPECT_EQ(results[0].first, tab.GetPageHandle());
  EXPECT_EQ(results[0].second, CPSUI_OK);
}

// A tree tab's activation starts the sheet with its tree view as the page
// window: what the start queued is shown once the page is up, and only once.
TEST_F(DspTreeTabTest, TheSheetStartsMessagesAreShownOnceThePageIsUp) {
  Set("PDLKind", "DQZ");
  Set("JobType", "SamplePrint");
  Set("Copies", "1");
  ASSERT_EQ(data_->SaveSettings(*printer_, CSystemUIInfo::kSheetPreferences), S_OK);
  velwin::msgbox::SetPolicy([](const velwin::msgbox::Record&) { return IDOK; });
  velwin::msgbox::ClearRecords();
  velwin::coredriver::ComPropSheet sheet([](HANDLE, LRESULT) { return LONG_PTR{1}; });
  CSystemUIInfo context(sheet.Handle(), &parameters_, &velwin::coredriver::ComPropSheet::Callback,
                        CSystemUIInfo::kDocumentProperties);
  CountingTreeTab tab(&context, data_.get(), "TAB_T092_Advanced", true);
  tab.BuildTree();
  ASSERT_NE(tab.CreatePage(), nullptr);
  sheet.Show(nullptr, u"Corvus", [&](HWND window) {
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("JobType"), "NormalPrint");
    ASSERT_EQ(velwin::msgbox::Records().size(), 1u) << "the message saying so was shown";
    EXPECT_EQ(velwin::msgbox::Records()[0].caption, u"Settings Changed");
    EXPECT_TRUE(tab.PendingMessages().empty());
    // Shown again, the tab starts nothing and shows nothing.
    HWND page = reinterpret_cast<HWND>(SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0));
    PostMessageW(GetDlgItem(page, velwin::coredriver::kTreePageTree), UIM_SHOWPENDINGMESSAGES, 0, 0);
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(velwin::msgbox::Records().size(), 1u);
    velwin::testing::PressOk(window);
  });
  velwin::msgbox::SetPolicy(nullptr);
}

TEST_F(DspTreeTabTest, ARefusedChoiceShowsTheFeaturesActualOption) {
  // Without the duplex unit the constraint handler refuses two-sided
  // printing.
  ASSERT_EQ(data_->SetOption("DuplexOption", "False"), S_OK);
  ASSERT_EQ(data_->SetOption("Duplex", "None"), S_OK);
  velwin::coredriver::ComPropSheet sheet(nullptr);
  CSystemUIInfo context(sheet.Handle(), &parameters_, &velwin::coredriver::ComPropSheet::Callback,
                        CSystemUIInfo::kDocumentProperties);
  CountingTreeTab tab(&context, data_.get(), "TAB_T092_Advanced", true);
  tab.BuildTree();
  ASSERT_NE(tab.CreatePage(), nullptr);
  std::vector<std::string> sides;
  data_->EnumOptions("Duplex", &sides, 0);
  const auto none = std::find(sides.begin(), sides.end(), "None") - sides.begin();
  const auto longEdge = std::find(sides.begin(), sides.end(), "DuplexLongEdge") - sides.begin();
  ASSERT_LT(size_t(longEdge), sides.size());
  sheet.Show(nullptr, u"Corvus", [&](HWND window) {
    HWND page = reinterpret_cast<HWND>(SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND tree = GetDlgItem(page, velwin::coredriver::kTreePageTree);
    HWND list = GetDlgItem(page, velwin::coredriver::kTreePageList);
    std::u16string duplex;
    data_->GetFeatureDisplayName("Duplex", &duplex);
    ASSERT_TRUE(velwin::testing::ClickTreeItem(tree, duplex));
    int row = -1;
    for (int i = 0; i < int(SendMessageW(list, CB_GETCOUNT, 0, 0)); ++i)
      if (SendMessageW(list, CB_GETITEMDATA, WPARAM(i), 0) == LRESULT(longEdge)) row = i;
    ASSERT_GE(row, 0) << "a constrained option is still listed";
    ASSERT_TRUE(velwin::testing::Select(list, row));
    EXPECT_EQ(Current("Duplex"), "None");
    EXPECT_EQ(tab.GetItems()[3].Sel, LONG(none)) << "the item shows the option the feature kept";
    const LRESULT shown = SendMessageW(list, CB_GETITEMDATA, WPARAM(SendMessageW(list, CB_GETCURSEL, 0, 0)), 0);
    EXPECT_EQ(shown, LRESULT(none));
  });
}

TEST_F(DspTreeTabTest, WithoutPermissionOnlyHelpAndDialogButtonsStayUsable) {
  CSystemUIInfo context(nullptr, &parameters_, nullptr, CSystemUIInfo::kDocumentProperties);
  CountingTreeTab tab(&context, data_.get(), "TAB_T092_Advanced", false);
  tab.BuildTree();
  for (const OPTITEM& item : tab.GetItems()) EXPECT_TRUE(item.Flags & OPTIF_DISABLED) << Name(item);
  const struct {
    const char* feature;
    BYTE type;
    DWORD flags;
  } rows[] = {
      {"Help", TVOT_PUSHBUTTON, 0},
      {"Duplex", TVOT_PUSHBUTTON, OPTIF_DISABLED},
      {"Duplex", TVOT_COMBOBOX, OPTIF_DISABLED},
      {"", TVOT_PUSHBUTTON, OPTIF_DISABLED},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.feature);
    EXPECT_EQ(tab.GetPermissionFlags(row.feature, kDisplayNormal, row.type), row.flags);
    EXPECT_EQ(tab.GetPermissionFlags(row.feature, kDisplayDisabled, row.type), 0u) << "the state decides already";
  }
}

}  // namespace
}  // namespace Qvpf

namespace Qvpf {
namespace {

TEST_F(DspTreeTabTest, FeaturesNoTabPlacesBecomeDetailItems) {
  CSystemUIInfo context(nullptr, &parameters_, nullptr, CSystemUIInfo::kDocumentProperties);
  CountingTreeTab tab(&context, data_.get(), "TAB_T092_Advanced", true);
  std::vector<std::string> unplaced;
  tab.CollectUnplacedFeatures(&unplaced);
  ASSERT_FALSE(unplaced.empty());
  std::vector<std::string> placed;
  for (const char* top : {"TAB_T013_Basic", "TAB_T016_TrayOutput", "DLG_D002_SecurePrint"}) tab.CollectTabFeatures(top, &placed);
  for (const char* feature : {"PaperSize", "OutputColor", "Duplex", "StapleInMenu", "SecurePrintPasscode"}) {
    EXPECT_NE(std::find(placed.begin(), placed.end(), feature), placed.end()) << feature << " is on a tab";
    EXPECT_EQ(std::find(unplaced.begin(), unplaced.end(), feature), unplaced.end()) << feature;
  }
  for (const std::string& feature : unplaced) EXPECT_EQ(data_->GetFeatureType(feature), 1u) << feature;
  EXPECT_EQ(std::find(unplaced.begin(), unplaced.end(), "NotifyJobEnd"), unplaced.end()) << "a printer property";
  tab.AddDetailItems({"TestCount", "TestStaple"});
  ASSERT_EQ(tab.GetItems().size(), 2u);
  EXPECT_EQ(tab.GetItems()[0].Level, data_->GetLayoutLevel("ND_T007_Detail") - 1);
  EXPECT_EQ(tab.GetItems()[0].pOptType->Type, TVOT_UDARROW);
  EXPECT_EQ(tab.GetItems()[1].pOptType->Type, TVOT_COMBOBOX);
  EXPECT_TRUE(tab.GetItems()[1].Flags & OPTIF_CALLBACK);
}

TEST_F(DspTreeTabTest, AnExtensionWithAnActionIsAPushButtonUnlessTheFeatureIsFixed) {
  Build(true, kTree);  // the distributor fixes Duplex
  CSystemUIInfo context(nullptr, &parameters_, nullptr, CSystemUIInfo::kDocumentProperties);
  CountingTreeTab tab(&context, data_.get(), "TAB_T094_Locks", true);
  tab.BuildTree();
  const std::vector<OPTITEM>& items = tab.GetItems();
  ASSERT_EQ(items.size(), 3u) << "the fixed feature's sub-node is an item of its own";
  EXPECT_TRUE(items[0].Flags & OPTIF_EXT_IS_EXTPUSH);
  ASSERT_NE(items[0].pExtPush, nullptr);
  EXPECT_EQ(items[0].pExtPush->cbSize, 64);
  EXPECT_FALSE(items[1].Flags & OPTIF_EXT_IS_EXTPUSH);
  EXPECT_EQ(items[1].pExtChkBox, nullptr);
  ASSERT_NE(items[2].pOptType, nullptr);
  EXPECT_EQ(items[2].pOptType->Type, TVOT_PUSHBUTTON) << "the dialog-opening feature";
  EXPECT_EQ(items[2].Level, items[1].Level + 1);
}

TEST_F(DspTreeTabTest, FocusOnADialogButtonAddsTheModelsWordToItsText) {
  Build(true, kTree);  // Duplex fixed: its dialog feature is an item of its own
  CSystemUIInfo context(nullptr, &parameters_, nullptr, CSystemUIInfo::kDocumentProperties);
  CountingTreeTab tab(&context, data_.get(), "TAB_T094_Locks", true);
  tab.BuildTree();
  CountingTreeTab defaults(&context, data_.get(), "TAB_T092_Advanced", true);
  defaults.BuildTree();
  std::u16string more;
  const bool has = data_->GetDescriptionResourceString(4, &more);
  const struct {
    CountingTreeTab* tab;
    size_t item;
    std::u16string text;
  } rows[] = {
      {&tab, 1, u"Open"},                               // a list item: unchanged
      {&tab, 2, has ? u"Open" + more : u"Open"},        // a dialog button: the model's word, when it has one
      {&defaults, 4, u"Open"},                          // "Defaults": unchanged
  };
  ASSERT_EQ(tab.GetItems().size(), 3u);
  ASSERT_EQ(defaults.GetItems().size(), 5u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    row.tab->GetButtonSubClass()->SetText(u"Open");
    CPSUICBPARAM param{};
    param.cbSize = sizeof param;
    param.Reason = CPSUICB_REASON_OPTITEM_SETFOCUS;
    param.pCurItem = &row.tab->GetItems()[row.item];
    param.UserData = reinterpret_cast<ULONG_PTR>(row.tab);
    EXPECT_EQ(CDspTreeTab::Callback(&param), CPSUICB_ACTION_NONE);
    EXPECT_EQ(row.tab->GetButtonSubClass()->GetText(), row.text);
  }
}

// A dialog button naming a dialog the layout lacks: the sheet's callback
// answers that nothing changed and the debug log names the dialog.
TEST_F(DspTreeTabTest, ADialogTheLayoutLacksStaysClosedAndIsNamed) {
  CSystemUIInfo context(nullptr, &parameters_, nullptr, CSystemUIInfo::kDocumentProperties);
  CountingTreeTab tab(&context, data_.get(), "TAB_T096_Gone", true);
  tab.BuildTree();
  ASSERT_EQ(tab.GetItems().size(), 1u);
  ASSERT_NE(tab.GetItems()[0].pOptType, nullptr);
  ASSERT_EQ(tab.GetItems()[0].pOptType->Type, TVOT_PUSHBUTTON);
  CPSUICBPARAM param{};
  param.cbSize = sizeof param;
  param.Reason = CPSUICB_REASON_PUSHBUTTON;
  param.pCurItem = &tab.GetItems()[0];
  param.UserData = reinterpret_cast<ULONG_PTR>(&tab);
  velwin::debug::ClearOutput();
  LONG answer = -1;
  EXPECT_NO_THROW(answer = CDspTreeTab::Callback(&param));
  EXPECT_EQ(answer, CPSUICB_ACTION_NONE);
  const auto said = velwin::debug::Output();
  ASSERT_EQ(said.size(), 1u);
  const std::string line = velwin::ToUtf8(said[0]);
  EXPECT_NE(line.find("tree tab callback"), std::string::npos) << line;
  EXPECT_NE(line.find("\"DLG_D099_Gone\""), std::string::npos) << line;
}

TEST_F(DspTreeTabTest, TheTreeViewShowsTheTabsHelpAndKeepsRightClicks) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TREEVIEW_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&classes));
  HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr, nullptr,
                              nullptr);
  ASSERT_NE(tree, nullptr);
  CTreeViewSubClass subclass;
  ASSERT_TRUE(subclass.Attach(tree));
  velwin::htmlhelp::TakeJournal();
  HELPINFO help{};
  help.cbSize = sizeof help;
  SendMessageW(tree, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
  EXPECT_TRUE(velwin::htmlhelp::TakeJournal().empty()) << "no help path, no help";
  subclass.SetHelpPath(u"corvus.chm::advanced.htm");
  EXPECT_EQ(SendMessageW(tree, WM_HELP, 0, reinterpret_cast<LPARAM>(&help)), TRUE);
  const auto journal = velwin::htmlhelp::TakeJournal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].command, "topic");
  EXPECT_EQ(journal[0].file, u"corvus.chm");
  EXPECT_EQ(journal[0].topic, u"advanced.htm");
  EXPECT_EQ(SendMessageW(tree, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5)), 0);
  DestroyWindow(tree);
}

// The tab gives its tree view the description's advanced context menu with
// the tab's help topic; a pick of its help entry shows that topic, and the
// menu goes with the window.
TEST_F(DspTreeTabTest, TheTreeViewsContextMenuShowsTheTabsTopic) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TREEVIEW_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&classes));
  HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr, nullptr,
                              nullptr);
  ASSERT_NE(tree, nullptr);
  CSystemUIInfo context(nullptr, &parameters_, nullptr, CSystemUIInfo::kDocumentProperties);
  CountingTreeTab tab(&context, data_.get(), "TAB_T095_Helped", true);
  tab.AttachTreeViewMenu(tree);
  ASSERT_NE(tab.GetTreeViewSubClass()->GetMenu(), nullptr);

  int shown = 0;
  velwin::menus::SetTrackIdleHook([&](HWND, HMENU) {
    for (BYTE key : shown++ == 0 ? std::vector<BYTE>{VK_DOWN, VK_RETURN} : std::vector<BYTE>{VK_ESCAPE}) {
      velwin::input::Key(key, true);
      velwin::input::Key(key, false);
    }
  });
  velwin::htmlhelp::TakeJournal();
  EXPECT_EQ(SendMessageW(tree, WM_CONTEXTMENU, WPARAM(tree), MAKELPARAM(10, 10)), 0);
  velwin::menus::SetTrackIdleHook(nullptr);
  EXPECT_EQ(shown, 1);
  const auto journal = velwin::htmlhelp::TakeJournal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].topic, u"advanced.htm");
  DestroyWindow(tree);
  EXPECT_EQ(tab.GetTreeViewSubClass()->GetMenu(), nullptr) << "the menu goes with the tree view";
}

TEST_F(DspTreeTabTest, ThePushButtonKeepsItsTextAndGrowsToIt) {
  HWND owner = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr, nullptr,
                               nullptr);
  HWND button = CreateWindowExW(0, u"Button", u"", WS_CHILD, 10, 10, 20, 10, owner, nullptr, nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  CButtonSubClass subclass;
  ASSERT_TRUE(subclass.Attach(button));
  subclass.SetText(u"Printer Settings Backup...");
  SetWindowTextW(button, u"Backup");
  WCHAR text[64]{};
  GetWindowTextW(button, text, 64);
  EXPECT_EQ(std::u16string(text), u"Printer Settings Backup...") << "the stored text wins";
  SetWindowPos(button, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  RECT r;
  GetWindowRect(button, &r);
  EXPECT_GT(r.right - r.left, 100) << "wide enough for the text";
  EXPECT_GE(r.bottom - r.top, 15);
  DestroyWindow(owner);
  EXPECT_TRUE(subclass.GetText().empty());
}

}  // namespace
}  // namespace Qvpf
