// Tab pages over the sample model in the core driver's property sheet:
// the page structure a tab hands the core, and the notifications of a
// sheet a user opens, changes, leaves, applies and cancels.
#include "dsp_tab.h"

#include <gtest/gtest.h>

#include "coredriver/ui/com_prop_sheet.h"
#include "framework_test_util.h"
#include "velwin/resource.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

const char kTabs[] =
    "*Tab: TAB_T098_First\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.LayoutRes.2901\n"
    "    *ComboBox: CMB_T098_Duplex\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.LayoutRes.1001\n    }\n"
    "}\n"
    "*Tab: TAB_T099_Second\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.LayoutRes.2902\n}\n";

// What the core's callback was handed, and the sheet it passes pages on
// to with a template of their own in place of the layout library's.
struct CoreCalls {
  std::vector<PROPSHEETPAGEW> pages;
  std::vector<std::pair<HANDLE, LPARAM>> results;
  velwin::coredriver::ComPropSheet* sheet = nullptr;
  std::vector<BYTE>* page = nullptr;
};
CoreCalls* g_core = nullptr;

LONG_PTR CALLBACK RecordingCore(HANDLE, UINT function, LPARAM first, LPARAM second) {
  if (function == CPSFUNC_SET_RESULT) {
    g_core->results.emplace_back(reinterpret_cast<HANDLE>(first), second);
    return 1;
  }
  if (function != CPSFUNC_ADD_PROPSHEETPAGEW) return 0;
  PROPSHEETPAGEW page = *reinterpret_cast<const PROPSHEETPAGEW*>(first);
  g_core->pages.push_back(page);
  if (!g_core->sheet) return 0x4711;
  page.dwFlags |= PSP_DLGINDIRECT;
  page.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(g_core->page->data());
  return velwin::coredriver::ComPropSheet::Callback(g_core->sheet->Handle(), function,
                                                    reinterpret_cast<LPARAM>(&page), second);
}

// A tab whose controls refuse to be left while told so.
class CheckedTab : public CDspTab {
 public:
  using CDspTab::CDspTab;
  bool ValidateOnApply(CMsgInfo*) override { return valid; }
  bool valid = true;
};

class DspTabTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Build(false, kTabs);
    page_ = testing::OneComboPageTemplate();
    parameters_.cbSize = sizeof parameters_;
    parameters_.hPrinter = *printer_;
    core_.page = &page_;
    g_core = &core_;
  }
  void TearDown() override {
    g_core = nullptr;
    SampleDialogTest::TearDown();
  }
  // The units other than their default (which follows the user's region).
  std::string OtherUnits() {
    std::vector<std::string> defaults;
    EXPECT_EQ(data_->GetFeatureAttribute("Units", "DefaultOption", &defaults), S_OK);
    units_ = defaults.empty() ? "" : defaults[0];
    return units_ == "Inches" ? "Millimeter" : "Inches";
  }

  std::vector<BYTE> page_;
  std::string units_;
  CoreCalls core_;
  CSystemUIInfo context_{reinterpret_cast<HANDLE>(0x77), &parameters_, &RecordingCore,
                         CSystemUIInfo::kDocumentProperties};
};

TEST_F(DspTabTest, PageHandedToTheCore) {
  CDspTab tab(&context_, data_.get(), "TAB_T098_First", true);
  EXPECT_EQ(tab.CreatePage(), reinterpret_cast<HANDLE>(0x4711));
  EXPECT_EQ(tab.GetPageHandle(), reinterpret_cast<HANDLE>(0x4711));
  ASSERT_EQ(core_.pages.size(), 1u);
  const PROPSHEETPAGEW& page = core_.pages[0];
  EXPECT_EQ(page.dwSize, 104u);
  EXPECT_EQ(page.dwFlags, PSP_USETITLE) << "the test program has no manifest: no activation context";
  EXPECT_EQ(tab.ActivationContext(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(page.pszTemplate, MAKEINTRESOURCEW(2901));
  EXPECT_EQ(page.hInstance, nullptr) << "the layout library holds no such template";
  EXPECT_EQ(std::u16string(page.pszTitle), tab.GetTitle());
  EXPECT_EQ(page.lParam, reinterpret_cast<LPARAM>(&tab));
  EXPECT_EQ(page.pfnDlgProc, &CDspTab::PageProc);

  // Without the core's callback no page is added.
  CSystemUIInfo alone(nullptr, nullptr, &RecordingCore, CSystemUIInfo::kDocumentProperties);
  CDspTab lone(&alone, data_.get(), "TAB_T099_Second", true);
  EXPECT_EQ(lone.CreatePage(), nullptr);
  EXPECT_EQ(core_.pages.size(), 1u);

  // A page of a dialog's own sheet fills the same structure itself.
  CDspPropPage own(&context_, data_.get(), "TAB_T099_Second", true);
  PROPSHEETPAGEW filled{};
  EXPECT_TRUE(own.FillPropSheetPage(&filled));
  EXPECT_EQ(filled.pszTemplate, MAKEINTRESOURCEW(2902));
  EXPECT_EQ(filled.lParam, reinterpret_cast<LPARAM>(&own));
}

TEST_F(DspTabTest, SheetNotificationsReachTheTabs) {
  velwin::coredriver::ComPropSheet sheet([](HANDLE, LRESULT) { return LONG_PTR{1}; });
  core_.sheet = &sheet;
  CheckedTab first(&context_, data_.get(), "TAB_T098_First", true);
  CheckedTab second(&context_, data_.get(), "TAB_T099_Second", true);
  ASSERT_NE(first.CreatePage(), nullptr);
  ASSERT_NE(second.CreatePage(), nullptr);
  ASSERT_EQ(data_->SetOption("Units", OtherUnits()), S_OK);

  const INT_PTR end = sheet.Show(nullptr, u"Corvus", [&](HWND window) {
    velwin::testing::PumpUntilIdle();
    // The first tab is up: its controls made, its name written, the units
    // back at their default.
    ASSERT_EQ(first.Controls().size(), 1u);
    EXPECT_EQ(first.Controls()[0]->GetName(), "CMB_T098_Duplex");
    EXPECT_EQ(Current("CurrentDisplay"), "TAB_T098_First");
    EXPECT_EQ(Current("Units"), units_);
    HWND combo = GetDlgItem(first.GetWindow(), 1001);
    EXPECT_GT(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1) << "filled when the tab was shown";
    HWND apply = GetDlgItem(window, IDC_APPLYNOW);
    EXPECT_FALSE(IsWindowEnabled(apply));

    // A choice refreshes the tab, which enables Apply.
    // The choice as the list reports it to its page.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    SendMessageW(first.GetWindow(), WM_COMMAND, MAKEWPARAM(1001, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("Duplex"), "DuplexLongEdge");
    EXPECT_TRUE(IsWindowEnabled(apply));

    // A tab whose controls refuse keeps the user on it.
    first.valid = false;
    EXPECT_TRUE(velwin::testing::ChooseTab(window, 1));
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0)), first.GetWindow());
    EXPECT_EQ(second.GetWindow(), nullptr) << "never shown";
    first.valid = true;
    ASSERT_EQ(data_->SetOption("Units", OtherUnits()), S_OK);
    EXPECT_TRUE(velwin::testing::ChooseTab(window, 1));
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("CurrentDisplay"), "TAB_T099_Second");
    EXPECT_EQ(Current("Units"), units_) << "put back on leaving and on showing";

    // OK: a page that refuses keeps the sheet open; then both report OK.
    second.valid = false;
    velwin::testing::PressOk(window);
    velwin::testing::PumpUntilIdle();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(core_.results.empty());
    second.valid = true;
    velwin::testing::PressOk(window);
  });
  EXPECT_EQ(end, 1);
  EXPECT_EQ(core_.results, (std::vector<std::pair<HANDLE, LPARAM>>{{first.GetPageHandle(), CPSUI_OK},
                                                                    {second.GetPageHandle(), CPSUI_OK}}));
}

TEST_F(DspTabTest, CancelAndPendingMessages) {
  velwin::coredriver::ComPropSheet sheet([](HANDLE, LRESULT) { return LONG_PTR{1}; });
  core_.sheet = &sheet;
  CDspTab tab(&context_, data_.get(), "TAB_T098_First", true);
  tab.CreatePage();
  velwin::msgbox::ClearRecords();
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_.get(), strings, nullptr);
  tab.QueueMessage(std::unique_ptr<CCstMessage>(creator.CreateByName("WARNING_113")));
  const INT_PTR end = sheet.Show(nullptr, u"Corvus", [&](HWND window) {
    velwin::testing::PumpUntilIdle();
    PostMessageW(tab.GetWindow(), UIM_SHOWPENDINGMESSAGES, 0, 0);
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(velwin::msgbox::Records().size(), 1u) << "the queued message shown once the page is up";
    EXPECT_TRUE(tab.PendingMessages().empty());
    velwin::testing::PressCancel(window);
  });
  EXPECT_EQ(end, 0);
  EXPECT_TRUE(core_.results.empty()) << "cancel reports nothing";
}

}  // namespace
}  // namespace Qvpf
