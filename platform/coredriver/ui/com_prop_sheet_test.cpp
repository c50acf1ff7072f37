// The core's common property sheet: pages added through the callback are
// shown, and what a page reports reaches the sheet's owner.
#include "coredriver/ui/com_prop_sheet.h"

#include <gtest/gtest.h>

#include "controls/controls_test_util.h"
#include "dialog/dialog_test_util.h"
#include "velwin/testing/ui_driver.h"

namespace velwin::coredriver {
namespace {

// Shared between a test and its page's dialog procedure by raw pointer, so it has to outlive Show,
// during which the procedure writes to it.
struct PageState {
  ComPropSheet* sheet = nullptr;
  // Filled in only once the callback returns; the page needs it later to name itself in
  // CPSFUNC_SET_RESULT.
  HANDLE handle = nullptr;  // what CPSFUNC_ADD_PROPSHEETPAGEW answered
  std::vector<std::string> heard;
};

// A page that reports OK to the core when applied, as the driver's tabs do.
INT_PTR CALLBACK ReportingPage(HWND page, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // Only WM_INITDIALOG carries the page block, so the state pointer is kept in the window for
    // later messages. Those arriving earlier find null and are left unhandled.
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<const PROPSHEETPAGEW*>(lp)->lParam);
    return TRUE;
  }
  auto* state = reinterpret_cast<PageState*>(GetWindowLongPtrW(page, DWLP_USER));
  if (!state || msg != WM_NOTIFY) return FALSE;
  const UINT code = reinterpret_cast<const NMHDR*>(lp)->code;
  if (code == PSN_APPLY) {
    state->heard.push_back("apply");
    // This runs while Show is still driving the sheet. Callback drops its lock before dispatching,
    // and pages_ keeps handles the sheet has taken, so the handle is still found.
    ComPropSheet::Callback(state->sheet->Handle(), CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(state->handle),
                           CPSUI_OK);
  }
  if (code == PSN_RESET) state->heard.push_back("reset");
  return FALSE;
}

class ComPropSheetTest : public testing::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    testing::DialogLayout t;
    t.style = WS_CHILD | DS_SETFONT;
    t.cx = 150;
    t.cy = 60;
    bytes_ = testing::WriteTemplate(t);
  }
  HANDLE AddPage(ComPropSheet& sheet, PageState* state) {
    state->sheet = &sheet;
    PROPSHEETPAGEW p{};
    p.dwSize = sizeof p;
    p.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
    // PSP_DLGINDIRECT points the page at a template in memory, hence a fixture member rather than
    // a local that would be gone before Show.
    p.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data());
    p.pszTitle = u"Layout";
    p.pfnDlgProc = ReportingPage;
    p.lParam = reinterpret_cast<LPARAM>(state);
    state->handle = reinterpret_cast<HANDLE>(
        ComPropSheet::Callback(sheet.Handle(), CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&p), 0));
    return state->handle;
  }
  std::vector<BYTE> bytes_;
};

TEST_F(ComPropSheetTest, PagesReportTheirResultToTheOwner) {
  std::vector<std::pair<HANDLE, LRESULT>> results;
  ComPropSheet sheet([&](HANDLE page, LRESULT result) {
    results.emplace_back(page, result);
    return LONG_PTR{1};
  });
  PageState state;
  ASSERT_NE(AddPage(sheet, &state), nullptr);
  EXPECT_EQ(ComPropSheet::Callback(sheet.Handle(), CPSFUNC_GET_PAGECOUNT, 0, 0), 1);
  // OK sends PSN_APPLY, the page reports CPSUI_OK through the callback, and the lambda records one
  // pair before Show answers 1.
  EXPECT_EQ(sheet.Show(parent_, u"Corvus Printing Preferences", [](HWND s) { testing::PressOk(s); }), 1);
  EXPECT_EQ(state.heard, (std::vector<std::string>{"apply"}));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].first, state.handle);
  EXPECT_EQ(results[0].second, CPSUI_OK);
}

TEST_F(ComPropSheetTest, ASheetLeftOpenIsCancelled) {
  int calls = 0;
  ComPropSheet sheet([&](HANDLE, LRESULT) { return LONG_PTR(++calls); });
  PageState state;
  AddPage(sheet, &state);
  // With no driver the sheet still has a current page, so Show sends IDCANCEL. The page hears
  // PSN_RESET, which reports no result, so calls stays 0.
  EXPECT_EQ(sheet.Show(parent_, u"Corvus", nullptr), 0);
  EXPECT_EQ(state.heard, (std::vector<std::string>{"reset"}));
  EXPECT_EQ(calls, 0);
}

TEST_F(ComPropSheetTest, RefusesWhatItDoesNotKnow) {
  ComPropSheet sheet(nullptr);
  ComPropSheet other(nullptr);
  PageState state;
  HANDLE page = AddPage(other, &state);
  ASSERT_NE(page, nullptr);
  // The first row's handle is real memory but not a registered sheet, so it is rejected by address
  // without being read. In the last row Call sets no error itself; the code comes from
  // CreatePropertySheetPageW.
  const struct {
    const char* name;
    HANDLE sheet;
    UINT function;
    LPARAM first;
    DWORD error;
  } rows[] = {
      {"a handle that is no sheet", reinterpret_cast<HANDLE>(&state), CPSFUNC_GET_PAGECOUNT, 0, ERROR_INVALID_HANDLE},
      {"a result for another sheet's page", sheet.Handle(), CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(page),
       ERROR_INVALID_HANDLE},
      {"a function this sheet does not serve", sheet.Handle(), CPSFUNC_ADD_PFNPROPSHEETUIW, 0, ERROR_NOT_SUPPORTED},
      {"a page block too short", sheet.Handle(), CPSFUNC_ADD_PROPSHEETPAGEW, 0, ERROR_INVALID_PARAMETER},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared so that an error left by the previous row cannot satisfy this one.
    SetLastError(0);
    EXPECT_EQ(ComPropSheet::Callback(row.sheet, row.function, row.first, CPSUI_OK), 0);
    EXPECT_EQ(GetLastError(), row.error);
  }
}

}  // namespace
}  // namespace velwin::coredriver
