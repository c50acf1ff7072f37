// The property sheet and the wizard as a user drives them: which page
// hears what, in which order, and what each answer does to the sheet.
#include "velwin/prsht.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controls/controls_test_util.h"
#include "dialog/dialog_test_util.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/ui_driver.h"

namespace velwin::testing {
namespace {

// Drives real property sheets and wizards through clicks, keys and messages, and compares what
// their pages were told with the exact list expected. Each page carries a pointer to a PageScript
// in its lParam; the shared dialog procedure and page callback use it to write a line to one log
// and to pick the scripted answer. The log is a function-local static because those callbacks are
// plain functions that cannot reach the fixture. The fixture builds pages and headers, opens the
// sheet, and takes the log between steps, so each comparison covers only what happened since the
// last take. Scripts, templates and page arrays are held by pointer, so they have to outlive the
// sheet that uses them.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// What one page answers to each notification (0 unless set).
struct PageScript {
  std::string name;
  // Keyed by PSN_ code. The value goes back through DWLP_MSGRESULT, so it can be a flag such as
  // TRUE, -1 to stay or skip, or a template address cast to LRESULT.
  std::map<UINT, LRESULT> answers;
  // Makes PageCallback answer PSPCB_CREATE with 0, which stops the page's window from being made.
  bool refuse_create = false;
};

// A code outside the list becomes "code" plus its number, so an unexpected notification shows up
// as a readable mismatch in the compared log instead of being lost.
std::string CodeName(UINT code) {
  switch (code) {
    case PSN_SETACTIVE: return "setactive";
    case PSN_KILLACTIVE: return "killactive";
    case PSN_APPLY: return "apply";
    case PSN_RESET: return "reset";
    case PSN_QUERYCANCEL: return "querycancel";
    case PSN_WIZBACK: return "wizback";
    case PSN_WIZNEXT: return "wiznext";
    case PSN_WIZFINISH: return "wizfinish";
    case PSN_HELP: return "help";
    default: return "code" + std::to_string(code);
  }
}

// One procedure serves every page; which page is speaking is known only from the script pointer
// kept in DWLP_USER. Notifications are logged before the answer is looked up, so refused steps
// appear in the log too.
INT_PTR CALLBACK PageProc(HWND page, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // For a property page the lParam of WM_INITDIALOG is the PROPSHEETPAGEW itself, and that
    // structure's own lParam holds the script put there by Page().
    auto* script = reinterpret_cast<PageScript*>(reinterpret_cast<const PROPSHEETPAGEW*>(lp)->lParam);
    SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<LONG_PTR>(script));
    Log().push_back(script->name + " init");
    return TRUE;
  }
  auto* script = reinterpret_cast<PageScript*>(GetWindowLongPtrW(page, DWLP_USER));
  // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find DWLP_USER still empty, so
  // the null test has to come before any use of the script.
  if (!script || msg != WM_NOTIFY) return FALSE;
  const auto* n = reinterpret_cast<const PSHNOTIFY*>(lp);
  std::string line = script->name + " " + CodeName(n->hdr.code);
  // Only these two carry an lParam worth comparing: "A apply 1" is an apply from OK, "A apply 0"
  // one from the Apply button.
  if (n->hdr.code == PSN_APPLY || n->hdr.code == PSN_RESET) line += " " + std::to_string(n->lParam);
  Log().push_back(line);
  // The notification has to come from the sheet, which is the page's parent window.
  EXPECT_EQ(n->hdr.hwndFrom, GetParent(page));
  const auto it = script->answers.find(n->hdr.code);
  // An answer of 0 is treated like no answer, so a test can withdraw an earlier refusal by setting
  // the entry to 0.
  if (it == script->answers.end() || it->second == 0) return FALSE;
  // A dialog procedure's return value only says whether the message was handled. The real answer
  // travels in DWLP_MSGRESULT, and TRUE tells the dialog manager to use it.
  SetWindowLongPtrW(page, DWLP_MSGRESULT, it->second);
  return TRUE;
}

// Follows the page handle's life rather than the window's: a page that was never shown logs a
// release without a create. The return value counts only for PSPCB_CREATE, where 0 refuses the
// page.
UINT CALLBACK PageCallback(HWND, UINT msg, PROPSHEETPAGEW* page) {
  auto* script = reinterpret_cast<PageScript*>(page->lParam);
  if (msg == PSPCB_CREATE) {
    // Logged before the refusal is decided, so a refused page leaves "B create" with no "B init"
    // after it.
    Log().push_back(script->name + " create");
    return script->refuse_create ? 0 : 1;
  }
  if (msg == PSPCB_RELEASE) Log().push_back(script->name + " release");
  return 0;
}

// Builds an in-memory dialog template with a label, an edit (id 100) and a check box (id 101). The
// tests find the controls by those ids, and the two sizes used in SetUp make pages of different
// extent.
std::vector<BYTE> PageTemplate(short cx, short cy) {
  DialogLayout t;
  t.style = WS_CHILD | WS_CAPTION | WS_DISABLED | DS_SETFONT | DS_3DLOOK;
  t.cx = cx;
  t.cy = cy;
  // Becomes the tab's text when the page is made without PSP_USETITLE.
  t.title = u"Template title";
  ItemLayout label;
  label.style = WS_VISIBLE | SS_LEFT;
  label.x = 7, label.y = 9, label.cx = 50, label.cy = 8;
  label.title = u"&Name:";
  // Predefined window class atoms stand in for class names here: 0x0082 is the static control,
  // 0x0081 the edit and 0x0080 the button.
  label.atom = 0x0082;
  ItemLayout edit;
  edit.style = WS_VISIBLE | WS_TABSTOP | WS_BORDER;
  edit.x = 60, edit.y = 7, edit.cx = 100, edit.cy = 12;
  edit.id = 100;
  edit.atom = 0x0081;
  ItemLayout check;
  check.style = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  check.x = 7, check.y = 26, check.cx = 100, check.cy = 10;
  check.id = 101;
  check.title = u"&Print on both sides";
  check.atom = 0x0080;
  // Item order is tab order. The label has no WS_TABSTOP, so the edit is the first stop and the
  // check box the second, which the focus test depends on.
  t.items = {label, edit, check};
  return WriteTemplate(t);
}

// Keeps everything a sheet points at as members, so that it is still alive when TearDown destroys
// a sheet the test left open.
class PropertySheetTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The log is static and outlives each test, so lines left by the previous one have to be
    // dropped first.
    Log().clear();
    templates_.push_back(PageTemplate(180, 90));
    templates_.push_back(PageTemplate(200, 110));
  }
  void TearDown() override {
    // A modeless sheet's window survives OK and Cancel until its owner destroys it, so it may
    // still be here. It goes before the base class cleans up, and IsWindow covers tests that
    // destroyed it themselves.
    if (sheet_ && IsWindow(sheet_)) DestroyWindow(sheet_);
    ControlTest::TearDown();
  }

  // The page keeps raw pointers to the script, the title and the template bytes. Adding to
  // templates_ later does not disturb earlier pages: the inner vectors are moved and their byte
  // buffers stay where they are.
  PROPSHEETPAGEW Page(PageScript* script, const char16_t* title, size_t which = 0) {
    PROPSHEETPAGEW p{};
    p.dwSize = sizeof p;
    p.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE | PSP_USECALLBACK;
    p.hInstance = instance();
    p.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(templates_[which].data());
    p.pszTitle = title;
    p.pfnDlgProc = PageProc;
    p.lParam = reinterpret_cast<LPARAM>(script);
    p.pfnCallback = PageCallback;
    return p;
  }

  // The header points straight into the given vector, so the vector must not grow or go away
  // before PropertySheetW has been called. Later edits to its elements are seen through the same
  // header.
  PROPSHEETHEADERW Header(std::vector<PROPSHEETPAGEW>& pages, DWORD flags) {
    PROPSHEETHEADERW h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_PROPSHEETPAGE | flags;
    h.hwndParent = parent_;
    h.hInstance = instance();
    h.pszCaption = u"Corvus Printing Preferences";
    h.nPages = UINT(pages.size());
    h.ppsp = pages.data();
    return h;
  }

  // A modeless sheet over pages A, B and C.
  HWND OpenSheet(DWORD flags = 0) {
    // B takes the larger template (200 by 110 units), the others the first one (180 by 90).
    pages_ = {Page(&a_, u"Layout"), Page(&b_, u"Paper/Quality", 1), Page(&c_, u"Finishing")};
    PROPSHEETHEADERW h = Header(pages_, PSH_MODELESS | flags);
    // With PSH_MODELESS the return value is the sheet's window handle rather than a result code.
    sheet_ = reinterpret_cast<HWND>(PropertySheetW(&h));
    EXPECT_NE(sheet_, nullptr) << GetLastError();
    Pump();
    return sheet_;
  }
  // Returns null once a modeless sheet has been closed by OK, Cancel or Finish, although its
  // window still exists. The tests use that as the sign that the sheet is done.
  HWND CurrentPage() { return reinterpret_cast<HWND>(SendMessageW(sheet_, PSM_GETCURRENTPAGEHWND, 0, 0)); }
  int CurrentTab() {
    HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet_, PSM_GETTABCONTROL, 0, 0));
    return int(SendMessageW(tab, TCM_GETCURSEL, 0, 0));
  }
  // Empties the log as it returns it, so the next comparison starts from nothing.
  std::vector<std::string> Take() { return std::exchange(Log(), {}); }

  PageScript a_{"A", {}}, b_{"B", {}}, c_{"C", {}};
  std::vector<std::vector<BYTE>> templates_;
  std::vector<PROPSHEETPAGEW> pages_;
  HWND sheet_ = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(PropertySheetTest, PagesAreMadeOnFirstViewAndActivatedOnEachView) {
  OpenSheet();
  EXPECT_EQ(Take(), (Lines{"A create", "A init", "A setactive"}));
  ASSERT_TRUE(ChooseTab(sheet_, 2));
  // The old page is asked to leave before the new one is made, so a refusal costs no page
  // creation.
  EXPECT_EQ(Take(), (Lines{"A killactive", "C create", "C init", "C setactive"}));
  EXPECT_EQ(CurrentTab(), 2);
  ASSERT_TRUE(ChooseTab(sheet_, 0));
  EXPECT_EQ(Take(), (Lines{"C killactive", "A setactive"})) << "a page is made once";
  EXPECT_EQ(SendMessageW(sheet_, PSM_INDEXTOHWND, 1, 0), 0) << "B was never shown";
  EXPECT_TRUE(IsWindowVisible(CurrentPage()));
  EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(SendMessageW(sheet_, PSM_INDEXTOHWND, 2, 0))));
  // B never had a window, yet its release is expected below along with the others, in page order.
  DestroyWindow(sheet_);
  EXPECT_EQ(Take(), (Lines{"A release", "B release", "C release"})) << "the sheet owns every page handle";
}

// Titles that do not fit one row wrap into more; the chosen tab's row lies
// on the pages, which stand below every row, and a click on a tab of a
// back row brings that row forward.
TEST_F(PropertySheetTest, TabsThatDoNotFitWrapAndTheChosenRowComesForward) {
  // Sized once and never grown, because each page keeps a pointer to its element.
  std::vector<PageScript> scripts(9, PageScript{"P", {}});
  const char16_t* titles[] = {u"Basic", u"Paper/Output", u"Tray/Output", u"Layout", u"Watermark/Form",
                              u"Special Pages", u"Graphics", u"Perfect Binding", u"Advanced"};
  for (size_t i = 0; i < scripts.size(); ++i) pages_.push_back(Page(&scripts[i], titles[i]));
  PROPSHEETHEADERW h = Header(pages_, PSH_MODELESS);
  sheet_ = reinterpret_cast<HWND>(PropertySheetW(&h));
  ASSERT_NE(sheet_, nullptr);
  Pump();
  HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet_, PSM_GETTABCONTROL, 0, 0));
  const int rows = int(SendMessageW(tab, TCM_GETROWCOUNT, 0, 0));
  ASSERT_GE(rows, 2);
  // Asks the control anew on every call, since the rectangles change when rows trade places.
  auto rect = [&](int i) {
    RECT r{};
    EXPECT_TRUE(SendMessageW(tab, TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)));
    return r;
  };
  RECT client{};
  GetClientRect(tab, &client);
  const int last = int(pages_.size()) - 1;
  // Tab 0 is selected at the start, so the bottom of its row marks where the front row meets the
  // page.
  const int front = rect(0).bottom;
  EXPECT_LT(rect(last).bottom, front) << "the last tab is on a back row";
  // Each row is stretched to the control's width, and nothing overlaps.
  int widest = 0;
  for (int i = 0; i <= last; ++i) widest = std::max<int>(widest, rect(i).right);
  EXPECT_GE(widest, client.right - 4);
  // The page lies below the tabs.
  RECT page{};
  GetWindowRect(CurrentPage(), &page);
  // The page's top is in screen coordinates and the tab rectangles are in the tab control's, so it
  // is converted before the two are compared. Only y matters.
  POINT top{0, page.top};
  ScreenToClient(tab, &top);
  EXPECT_GE(top.y, front);
  // Choosing the last tab brings its row onto the page; the page stays put.
  RECT at = rect(last);
  // Sent straight to the tab control at the middle of the tab, in client coordinates, so the
  // control's own hit testing has to find the tab on the back row.
  SendMessageW(tab, WM_LBUTTONDOWN, 0, MAKELPARAM((at.left + at.right) / 2, (at.top + at.bottom) / 2));
  Pump();
  EXPECT_EQ(CurrentTab(), last);
  // The rows have changed places: the last tab's bottom now equals the old front edge, and tab 0
  // lies above it.
  EXPECT_EQ(rect(last).bottom, front);
  EXPECT_LT(rect(0).bottom, front);
  RECT now{};
  GetWindowRect(CurrentPage(), &now);
  EXPECT_EQ(now.top, page.top);
  DestroyWindow(sheet_);  // before the pages' scripts go
}

// One row: what the pages answer, what the user does, what the pages hear,
// and whether the sheet is still open afterwards.
struct Case {
  const char* name;
  // Answers for pages A and C; B has none, and since no step visits it, it never appears in the
  // heard lines.
  std::map<UINT, LRESULT> a, c;
  std::vector<std::string> steps;  // "tab N", "ok", "cancel", "apply", "changed"
  Lines heard;
  // Compared with whether CurrentPage() is non-null, not with whether the window exists.
  bool open;
  int current_tab;
};

// Runs a table of short scripts, each on a fresh sheet. For example, "tab 2", "tab 0", "ok" with C
// answering PSNRET_INVALID gives A killactive, A apply 1, C apply 1, C setactive and ends on tab
// 2: both made pages are asked, then the one that objected is shown.
TEST_F(PropertySheetTest, NotificationOrderOfLeavingApplyingAndCancelling) {
  const Lines to_c = {"A killactive", "C create", "C init", "C setactive"};
  const Lines to_c_and_back = {"A killactive", "C create", "C init", "C setactive", "C killactive", "A setactive"};
  // Takes the first list by value, so appending to it leaves the shared prefixes unchanged for the
  // other rows.
  auto then = [](Lines first, const Lines& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
  };
  const Case cases[] = {
      {"OK: kill-active on the current page, then apply to every made page in order", {}, {}, {"tab 2", "ok"},
       then(to_c, {"C killactive", "A apply 1", "C apply 1"}), false, 2},
      {"a refused kill-active keeps the tab", {{PSN_KILLACTIVE, TRUE}}, {}, {"tab 1"}, {"A killactive"}, true, 0},
      {"a refused kill-active keeps the sheet open on OK", {{PSN_KILLACTIVE, TRUE}}, {}, {"ok"}, {"A killactive"},
       true, 0},
      {"PSNRET_INVALID keeps the sheet open and shows that page", {}, {{PSN_APPLY, PSNRET_INVALID}},
       {"tab 2", "tab 0", "ok"}, then(to_c_and_back, {"A killactive", "A apply 1", "C apply 1", "C setactive"}), true,
       2},
      {"PSNRET_INVALID_NOCHANGEPAGE stays on the current page", {}, {{PSN_APPLY, PSNRET_INVALID_NOCHANGEPAGE}},
       {"tab 2", "tab 0", "ok"}, then(to_c_and_back, {"A killactive", "A apply 1", "C apply 1", "A setactive"}), true,
       0},
      {"Cancel: query-cancel on the current page, then reset to every made page", {}, {}, {"tab 2", "cancel"},
       then(to_c, {"C querycancel", "A reset 0", "C reset 0"}), false, 2},
      {"a refused query-cancel keeps the sheet open", {}, {{PSN_QUERYCANCEL, TRUE}}, {"tab 2", "cancel"},
       then(to_c, {"C querycancel"}), true, 2},
      {"Apply: kill-active, apply with lParam 0, active again", {}, {}, {"changed", "apply"},
       {"A killactive", "A apply 0", "A setactive"}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigning whole maps also clears the answers of the previous row.
    a_.answers = c.a;
    c_.answers = c.c;
    OpenSheet();
    // Drops the lines of opening (A create, A init, A setactive) so the rows list only what their
    // steps cause.
    Take();
    for (const std::string& step : c.steps) {
      if (step.rfind("tab ", 0) == 0) {
        // The result is not checked because a refused tab change is one of the cases. The page
        // number follows the four characters of "tab ", so "tab 2" gives 2.
        ChooseTab(sheet_, std::stoi(step.substr(4)));
      } else if (step == "ok") {
        PressOk(sheet_);
      } else if (step == "cancel") {
        PressCancel(sheet_);
      } else if (step == "apply") {
        EXPECT_TRUE(PressButton(sheet_, IDC_APPLYNOW));
      } else if (step == "changed") {
        // Apply starts out disabled, so a row has to mark the page changed before it can press it.
        SendMessageW(sheet_, PSM_CHANGED, reinterpret_cast<WPARAM>(CurrentPage()), 0);
      }
    }
    EXPECT_EQ(Take(), c.heard);
    EXPECT_EQ(CurrentPage() != nullptr, c.open);
    // Works after OK or Cancel as well, because the closed sheet's window and its tab control
    // remain until the DestroyWindow below.
    EXPECT_EQ(CurrentTab(), c.current_tab);
    DestroyWindow(sheet_);
    sheet_ = nullptr;
    // Destroying the sheet logs the releases; they are dropped so that they do not count against
    // the next row.
    Take();
  }
}

TEST_F(PropertySheetTest, ChangedEnablesApplyUntilApplied) {
  OpenSheet();
  HWND apply = GetDlgItem(sheet_, IDC_APPLYNOW);
  ASSERT_NE(apply, nullptr);
  EXPECT_FALSE(IsWindowEnabled(apply));
  EXPECT_FALSE(PressButton(sheet_, IDC_APPLYNOW)) << "a disabled Apply cannot be pressed";
  SendMessageW(sheet_, PSM_CHANGED, reinterpret_cast<WPARAM>(CurrentPage()), 0);
  EXPECT_TRUE(IsWindowEnabled(apply));
  // PSM_CHANGED and PSM_UNCHANGED name the page in wParam. With the only changed page withdrawn,
  // the button goes grey again without an apply.
  SendMessageW(sheet_, PSM_UNCHANGED, reinterpret_cast<WPARAM>(CurrentPage()), 0);
  EXPECT_FALSE(IsWindowEnabled(apply)) << "no page is changed any more";
  SendMessageW(sheet_, PSM_CHANGED, reinterpret_cast<WPARAM>(CurrentPage()), 0);
  ASSERT_TRUE(PressButton(sheet_, IDC_APPLYNOW));
  EXPECT_FALSE(IsWindowEnabled(apply));
  EXPECT_NE(CurrentPage(), nullptr) << "Apply leaves the sheet open";
}

// Covers the whole keyboard path: starting focus, Tab and Shift+Tab across the border between page
// and sheet, a page mnemonic, and Enter.
TEST_F(PropertySheetTest, FocusStartsInThePageAndKeysReachTheSheet) {
  OpenSheet();
  HWND page = CurrentPage();
  EXPECT_EQ(GetFocus(), GetDlgItem(page, 100)) << "the page's first tab stop";
  // Tab goes through the page's controls as if they were the sheet's.
  const HWND order[] = {GetDlgItem(page, 101), GetDlgItem(sheet_, IDOK), GetDlgItem(sheet_, IDCANCEL),
                        GetDlgItem(sheet_, IDC_TABCONTROL), GetDlgItem(page, 100)};
  for (HWND want : order) {
    testing::Key(VK_TAB);
    EXPECT_EQ(GetFocus(), want);
  }
  testing::Key(VK_TAB, kShift);
  EXPECT_EQ(GetFocus(), GetDlgItem(sheet_, IDC_TABCONTROL));
  AltLetter(u'p');  // the page's "&Print on both sides"
  EXPECT_EQ(IsDlgButtonChecked(page, 101), UINT(BST_CHECKED));
  const std::string dump = paint::DumpState(sheet_);
  EXPECT_NE(dump.find("SysTabControl32 id=12320 \"\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("selection=0 items=[Layout|Paper/Quality|Finishing]"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"&Print on both sides\" style="), std::string::npos) << dump;
  EXPECT_NE(dump.find("checked=1"), std::string::npos) << dump;
  // Puts focus back inside the page, so that Enter has to travel from a page control to the
  // sheet's OK button.
  SetFocus(GetDlgItem(page, 100));
  Take();
  testing::Key(VK_RETURN);  // Enter in a page presses the sheet's default button
  EXPECT_EQ(Take(), (Lines{"A killactive", "A apply 1"}));
  EXPECT_EQ(CurrentPage(), nullptr);
}

TEST_F(PropertySheetTest, ClicksReachTheShownPagesControlsOverTheTabs) {
  OpenSheet();
  ASSERT_TRUE(ChooseTab(sheet_, 1));
  HWND page = CurrentPage();
  HWND check = GetDlgItem(page, 101);
  POINT centre{0, 0};
  {
    RECT r;
    GetWindowRect(check, &r);
    // Screen coordinates, as WindowFromPoint expects; the check box's centre also lies within the
    // area the tab control covers.
    centre = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  EXPECT_EQ(WindowFromPoint(centre), check) << "the page lies above the tab control";
  // A real click goes to whichever window is on top at that point, so it would land on the tab
  // control if the page were below it.
  ASSERT_TRUE(testing::Click(check));
  EXPECT_EQ(IsDlgButtonChecked(page, 101), UINT(BST_CHECKED));
  EXPECT_EQ(GetFocus(), check);
  ASSERT_TRUE(testing::Click(GetDlgItem(page, 100)));
  EXPECT_EQ(GetFocus(), GetDlgItem(page, 100));
  // The tabs themselves still take clicks.
  ASSERT_TRUE(ChooseTab(sheet_, 2));
  EXPECT_EQ(CurrentTab(), 2);
  EXPECT_NE(CurrentPage(), page);
}

TEST_F(PropertySheetTest, NoApplyNowHasNoApplyButton) {
  OpenSheet(PSH_NOAPPLYNOW);
  EXPECT_EQ(GetDlgItem(sheet_, IDC_APPLYNOW), nullptr);
  EXPECT_NE(GetDlgItem(sheet_, IDOK), nullptr);
  EXPECT_NE(GetDlgItem(sheet_, IDCANCEL), nullptr);
}

TEST_F(PropertySheetTest, RefusedCreationLeavesThePreviousPageShowing) {
  // Set before opening, yet the sheet still opens: B is not made until its tab is chosen.
  b_.refuse_create = true;
  OpenSheet();
  Take();
  ChooseTab(sheet_, 1);
  // A has already agreed to leave when B refuses. The sheet stays on A, and A hears no second
  // setactive.
  EXPECT_EQ(Take(), (Lines{"A killactive", "B create"}));
  EXPECT_EQ(CurrentTab(), 0);
  EXPECT_EQ(SendMessageW(sheet_, PSM_INDEXTOHWND, 0, 0), reinterpret_cast<LRESULT>(CurrentPage()));
}

TEST_F(PropertySheetTest, StartPageByIndexOrTitleAndTabTitles) {
  pages_ = {Page(&a_, u"Layout"), Page(&b_, u"Paper/Quality"), Page(&c_, u"Finishing")};
  // Only the third page loses its own title, so its tab has to fall back to the template's
  // caption.
  pages_[2].dwFlags &= ~PSP_USETITLE;
  PROPSHEETHEADERW h = Header(pages_, PSH_MODELESS | PSH_USEPSTARTPAGE);
  h.pStartPage = u"Paper/Quality";
  sheet_ = reinterpret_cast<HWND>(PropertySheetW(&h));
  ASSERT_NE(sheet_, nullptr);
  // Opening on B makes B alone; A is neither made nor told anything.
  EXPECT_EQ(Take(), (Lines{"B create", "B init", "B setactive"}));
  HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet_, PSM_GETTABCONTROL, 0, 0));
  WCHAR text[64] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = 64;
  ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(std::u16string(text), u"Template title") << "without PSP_USETITLE the template's caption";
  WCHAR caption[64] = {};
  GetWindowTextW(sheet_, caption, 64);
  EXPECT_EQ(std::u16string(caption), u"Corvus Printing Preferences");
  DestroyWindow(sheet_);
  // Cleared because the next sheet reuses the member.
  sheet_ = nullptr;

  // The same header is used again with fresh flags. Without PSH_USEPSTARTPAGE the start page is
  // read as an index, and PSH_PROPTITLE turns "Corvus" into "Corvus Properties".
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_PROPTITLE;
  h.nStartPage = 7;  // past the end: the first page
  h.pszCaption = u"Corvus";
  sheet_ = reinterpret_cast<HWND>(PropertySheetW(&h));
  ASSERT_NE(sheet_, nullptr);
  EXPECT_EQ(CurrentTab(), 0);
  GetWindowTextW(sheet_, caption, 64);
  EXPECT_EQ(std::u16string(caption), u"Corvus Properties");
}

// Each bad input must fail with its own error and leave no page behind. The log is not read until
// the missing template case, so the single "A release" there also shows that the earlier refusals
// released nothing.
TEST_F(PropertySheetTest, BadBlocksAreRefused) {
  PROPSHEETPAGEW short_page = Page(&a_, u"A");
  short_page.dwSize = PROPSHEETPAGEW_V1_SIZE - 4;
  SetLastError(0);
  EXPECT_EQ(CreatePropertySheetPageW(&short_page), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CreatePropertySheetPageW(nullptr), nullptr);

  std::vector<PROPSHEETPAGEW> pages{Page(&a_, u"A")};
  PROPSHEETHEADERW h = Header(pages, PSH_MODELESS);
  const struct {
    const char* name;
    DWORD size;
    UINT count;
  } headers[] = {{"size below the first layout", PROPSHEETHEADERW_V1_SIZE - 8, 1},
                 {"size above the last layout", sizeof(PROPSHEETHEADERW) + 8, 1},
                 {"more pages than a sheet takes", sizeof(PROPSHEETHEADERW), MAXPROPPAGES + 1}};
  for (const auto& bad : headers) {
    SCOPED_TRACE(bad.name);
    // Each row changes only the size and the count. The array still holds one page, so the
    // MAXPROPPAGES + 1 row has to be refused before its entries are read.
    PROPSHEETHEADERW copy = h;
    copy.dwSize = bad.size;
    copy.nPages = bad.count;
    SetLastError(0);
    EXPECT_EQ(PropertySheetW(&copy), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(PropertySheetW(nullptr), -1);

  // A page whose template no module holds fails the sheet before it shows.
  pages[0].dwFlags &= ~PSP_DLGINDIRECT;
  pages[0].pszTemplate = MAKEINTRESOURCEW(999);
  SetLastError(0);
  EXPECT_EQ(PropertySheetW(&h), -1);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(Take(), (Lines{"A release"})) << "the page made for the sheet is given back";
  std::vector<BYTE> garbage(8, 0xFF);

  // Handles must be pages.
  HPROPSHEETPAGE handles[1] = {reinterpret_cast<HPROPSHEETPAGE>(&garbage)};
  PROPSHEETHEADERW by_handle = h;
  // Leaving out PSH_PROPSHEETPAGE makes the header's pages an array of handles, taken from phpage.
  by_handle.dwFlags = PSH_MODELESS;
  by_handle.phpage = handles;
  EXPECT_EQ(PropertySheetW(&by_handle), -1);
  EXPECT_FALSE(DestroyPropertySheetPage(handles[0]));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

// PSP_USEREFPARENT ties the counter to the handle, not to a window: it goes from 0 to 1 on
// creation and back to 0 on destruction, although no sheet ever shows the page.
TEST_F(PropertySheetTest, PageHandlesCountTheirParentAndAreReleasedOnce) {
  UINT references = 0;
  PROPSHEETPAGEW p = Page(&a_, u"A");
  p.dwFlags |= PSP_USEREFPARENT;
  p.pcRefParent = &references;
  HPROPSHEETPAGE page = CreatePropertySheetPageW(&p);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(references, 1u);
  EXPECT_TRUE(DestroyPropertySheetPage(page));
  EXPECT_EQ(references, 0u);
  EXPECT_EQ(Take(), (Lines{"A release"}));
  EXPECT_FALSE(DestroyPropertySheetPage(page)) << "a handle goes once";
}

// PropertySheetW does not return until a modal sheet closes, so the buttons are pressed from a
// hook that runs inside its message loop.
TEST_F(PropertySheetTest, ModalSheetAnswersOkAndCancel) {
  const struct {
    const char* name;
    bool ok;
    bool restart;
    INT_PTR result;
  } rows[] = {{"OK", true, false, 1}, {"Cancel", false, false, 0}, {"OK after a restart request", true, true, 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    pages_ = {Page(&a_, u"Layout"), Page(&b_, u"Paper/Quality", 1)};
    PROPSHEETHEADERW h = Header(pages_, 0);
    int calls = 0;
    dialog::SetModalIdleHook([&](HWND dlg) {
      // The hook can run more than once for a sheet; only the first call acts, so the button is
      // pressed a single time.
      if (calls++) return;
      EXPECT_FALSE(IsWindowEnabled(parent_)) << "a modal sheet disables its owner";
      // The request does not close the sheet. It changes what OK returns, from 1 to 2.
      if (row.restart) SendMessageW(dlg, PSM_RESTARTWINDOWS, 0, 0);
      row.ok ? PressOk(dlg) : PressCancel(dlg);
    });
    EXPECT_EQ(PropertySheetW(&h), row.result);
    // The hook captures this row's locals by reference, so it has to be removed before they go out
    // of scope.
    dialog::SetModalIdleHook(nullptr);
    EXPECT_TRUE(IsWindowEnabled(parent_));
    Take();
  }
}

TEST_F(PropertySheetTest, WizardStepsSkipsAndFinishes) {
  b_.answers[PSN_SETACTIVE] = -1;  // B passes itself over both ways
  pages_ = {Page(&a_, u"A"), Page(&b_, u"B"), Page(&c_, u"C")};
  PROPSHEETHEADERW h = Header(pages_, PSH_MODELESS | PSH_WIZARD);
  sheet_ = reinterpret_cast<HWND>(PropertySheetW(&h));
  ASSERT_NE(sheet_, nullptr);
  EXPECT_EQ(GetDlgItem(sheet_, IDC_TABCONTROL), nullptr) << "a wizard has no tabs";
  EXPECT_EQ(Take(), (Lines{"A create", "A init", "A setactive"}));
  ASSERT_TRUE(PressButton(sheet_, IDC_NEXT));
  // Next asks A twice, first wiznext and then killactive. B is made and offered activation,
  // answers -1 and is passed over without a killactive, since it never became the active page.
  EXPECT_EQ(Take(), (Lines{"A wiznext", "A killactive", "B create", "B init", "B setactive", "C create", "C init",
                           "C setactive"}));
  ASSERT_TRUE(PressButton(sheet_, IDC_BACK));
  // Going back offers B activation again but does not make it again.
  EXPECT_EQ(Take(), (Lines{"C wizback", "C killactive", "B setactive", "A setactive"}));
  c_.answers[PSN_WIZNEXT] = -1;
  // Returns to C by way of B, now with C set to refuse the next step.
  ASSERT_TRUE(PressButton(sheet_, IDC_NEXT));
  Take();
  ASSERT_TRUE(PressButton(sheet_, IDC_NEXT));
  EXPECT_EQ(Take(), (Lines{"C wiznext"})) << "-1 stays";
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet_, IDC_FINISH)));
  // The lParam is the full set of buttons wanted. Asking for Finish puts it in place of Next,
  // which is hidden.
  SendMessageW(sheet_, PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_FINISH);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet_, IDC_NEXT)));
  c_.answers[PSN_WIZFINISH] = TRUE;
  ASSERT_TRUE(PressButton(sheet_, IDC_FINISH));
  EXPECT_EQ(Take(), (Lines{"C wizfinish"}));
  EXPECT_NE(CurrentPage(), nullptr) << "a nonzero answer keeps the wizard open";
  // Withdraws the refusal: PageProc treats 0 as no answer, so Finish may now close the wizard.
  c_.answers[PSN_WIZFINISH] = 0;
  ASSERT_TRUE(PressButton(sheet_, IDC_FINISH));
  EXPECT_EQ(CurrentPage(), nullptr);
  // The window outlives the finish, so the result can still be asked for; 1 stands for a completed
  // wizard.
  EXPECT_EQ(SendMessageW(sheet_, PSM_GETRESULT, 0, 0), 1);
}

// A wizard's frame carries the title of the page in front, not the
// header's caption.
TEST_F(PropertySheetTest, WizardFrameShowsThePagesTitle) {
  pages_ = {Page(&a_, u"Method"), Page(&b_, u"Select Printer", 1)};
  PROPSHEETHEADERW h = Header(pages_, PSH_MODELESS | PSH_WIZARD);
  sheet_ = reinterpret_cast<HWND>(PropertySheetW(&h));
  ASSERT_NE(sheet_, nullptr);
  auto caption = [&] {
    WCHAR text[64] = {};
    GetWindowTextW(sheet_, text, 64);
    return std::u16string(text);
  };
  EXPECT_EQ(caption(), u"Method");
  ASSERT_TRUE(PressButton(sheet_, IDC_NEXT));
  EXPECT_EQ(caption(), u"Select Printer");
  ASSERT_TRUE(PressButton(sheet_, IDC_BACK));
  EXPECT_EQ(caption(), u"Method");
}

// A step answer that is the template of a page made from memory jumps to
// that page, both ways.
TEST_F(PropertySheetTest, WizardStepToAnIndirectPagesTemplate) {
  // The same bytes as templates_[0] but at another address, so reaching C rather than A shows that
  // the page is found by address and not by content.
  templates_.push_back(PageTemplate(180, 90));
  pages_ = {Page(&a_, u"A", 0), Page(&b_, u"B", 1), Page(&c_, u"C", 2)};
  // Jumps from A over B. B is absent from the lines heard, so it is neither made nor offered
  // activation.
  a_.answers[PSN_WIZNEXT] = reinterpret_cast<LRESULT>(templates_[2].data());
  c_.answers[PSN_WIZBACK] = reinterpret_cast<LRESULT>(templates_[0].data());
  PROPSHEETHEADERW h = Header(pages_, PSH_MODELESS | PSH_WIZARD);
  sheet_ = reinterpret_cast<HWND>(PropertySheetW(&h));
  ASSERT_NE(sheet_, nullptr);
  Take();
  ASSERT_TRUE(PressButton(sheet_, IDC_NEXT));
  EXPECT_EQ(Take(), (Lines{"A wiznext", "A killactive", "C create", "C init", "C setactive"}));
  ASSERT_TRUE(PressButton(sheet_, IDC_BACK));
  EXPECT_EQ(Take(), (Lines{"C wizback", "C killactive", "A setactive"}));
  // An address that is no page's template stays.
  a_.answers[PSN_WIZNEXT] = reinterpret_cast<LRESULT>(templates_[2].data() + 1);
  ASSERT_TRUE(PressButton(sheet_, IDC_NEXT));
  EXPECT_EQ(Take(), (Lines{"A wiznext"}));
}

// The controls of the common-controls library are there for every page,
// as on the system, without the page registering them itself: a page with
// spin buttons is made, and so is its spin item.
TEST_F(PropertySheetTest, PagesMayHoldEveryCommonControl) {
  DialogLayout t;
  t.style = WS_CHILD | WS_DISABLED | DS_SETFONT;
  t.cx = 180;
  t.cy = 90;
  ItemLayout count;
  count.style = WS_VISIBLE | WS_TABSTOP | ES_NUMBER;
  count.x = 7;
  count.y = 7;
  count.cx = 50;
  count.cy = 12;
  count.id = 100;
  count.atom = 0x0081;
  ItemLayout spin;
  spin.style = WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT;
  // Starts where the edit ends: 7 + 50 = 57.
  spin.x = 57;
  spin.y = 7;
  spin.cx = 10;
  spin.cy = 12;
  spin.id = 101;
  // Named by class rather than by atom, so the item can be made only if that class is already
  // registered when the page is created.
  spin.cls = UPDOWN_CLASSW;
  t.items = {count, spin};
  templates_.push_back(WriteTemplate(t));
  // Index 2 is the template just added, after the two from SetUp.
  pages_ = {Page(&a_, u"Copies", 2)};
  PROPSHEETHEADERW h = Header(pages_, PSH_MODELESS);
  sheet_ = reinterpret_cast<HWND>(PropertySheetW(&h));
  ASSERT_NE(sheet_, nullptr) << GetLastError();
  Pump();
  HWND page = CurrentPage();
  ASSERT_NE(page, nullptr);
  EXPECT_NE(GetDlgItem(page, 101), nullptr);
}

TEST_F(PropertySheetTest, Picture) {
  OpenSheet();
  // Shows B, the page on the larger template, so the picture has a selected tab that is not the
  // first.
  ChooseTab(sheet_, 1);
  // Filled by the comparison and printed when the picture does not match.
  std::string why;
  // Text may move by a pixel where the font's hinting differs.
  EXPECT_TRUE(SnapshotMatches(sheet_, std::filesystem::path(VEL_PROPSHEET_REFERENCES) / "propsheet.png", 200, 255, &why))
      << why;
}

}  // namespace
}  // namespace velwin::testing
