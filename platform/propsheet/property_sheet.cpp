// The property sheet and the wizard: a dialog of their own whose pages are
// child dialogs, made when first shown and told of every change of page,
// apply and cancel.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "propsheet/propsheet_internal.h"
#include "velwin/last_error.h"
#include "velwin/paint.h"
#include "velwin/resource.h"
#include "velwin/sysparams.h"

namespace velwin::propsheet {
namespace {

struct Sheet {
  PROPSHEETHEADERW header{};
  std::vector<HPROPSHEETPAGE> pages;
  std::vector<HWND> windows;  // null until the page is first shown
  std::vector<bool> changed;
  std::vector<dialog::Template> templates;
  int start = 0;
  int current = -1;
  bool wizard = false;
  bool modal = true;
  bool ended = false;
  INT_PTR result = 0;
  int restart = 0;  // ID_PSRESTARTWINDOWS / ID_PSREBOOTSYSTEM asked by a page
  HWND hwnd = nullptr;
  HWND tab = nullptr;
  RECT page_area{};  // in the sheet's client area
  int line_y = -1;   // a wizard's line above its buttons
};

Sheet* Of(HWND sheet) { return reinterpret_cast<Sheet*>(GetWindowLongPtrW(sheet, DWLP_USER)); }

LRESULT Answer(HWND sheet, LRESULT result) {
  SetWindowLongPtrW(sheet, DWLP_MSGRESULT, result);
  return TRUE;
}

LRESULT Notify(Sheet& s, int index, UINT code, LPARAM lp = 0) {
  HWND page = s.windows[size_t(index)];
  if (!page) return 0;
  PSHNOTIFY n{};
  n.hdr.hwndFrom = s.hwnd;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lParam = lp;
  return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

int IndexOfWindow(const Sheet& s, HWND page) {
  for (size_t i = 0; i < s.windows.size(); ++i)
    if (s.windows[i] && s.windows[i] == page) return int(i);
  return -1;
}

HWND Item(const Sheet& s, int id) { return GetDlgItem(s.hwnd, id); }

// The page's window, made on first use: PSPCB_CREATE may refuse it.
bool Make(Sheet& s, int index) {
  if (s.windows[size_t(index)]) return true;
  HPROPSHEETPAGE page = s.pages[size_t(index)];
  PROPSHEETPAGEW* block = page->Page();
  if ((block->dwFlags & PSP_USECALLBACK) && block->pfnCallback && !block->pfnCallback(nullptr, PSPCB_CREATE, block))
    return false;
  dialog::Template t = s.templates[size_t(index)];
  t.style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | WS_DISABLED | DS_MODALFRAME |
               DS_CENTER | DS_ABSALIGN | DS_SYSMODAL);
  t.style |= WS_CHILD | DS_CONTROL;
  t.ex_style |= WS_EX_CONTROLPARENT;
  HWND w = dialog::CreateFromTemplate(block->hInstance, t, s.hwnd, block->pfnDlgProc, reinterpret_cast<LPARAM>(block));
  if (!w) return false;
  s.windows[size_t(index)] = w;
  const RECT& a = s.page_area;
  // Above the tab control (which clips itself to its siblings above it):
  // clicks reach the page's controls, and Tab moves through them first.
  SetWindowPos(w, HWND_TOP, a.left, a.top, a.right - a.left, a.bottom - a.top, SWP_NOACTIVATE);
  return true;
}

void UpdateHelp(Sheet& s) {
  HWND help = Item(s, IDHELP);
  if (!help || s.current < 0) return;
  EnableWindow(help, (s.pages[size_t(s.current)]->Page()->dwFlags & PSP_HASHELP) != 0);
}

// Shows a page and tells it so (PSN_SETACTIVE). For a wizard an answer of
// -1 passes on to the next page in the direction of travel, another
// nonzero answer names the template of the page to show instead.
int TemplateIndex(const Sheet& s, LRESULT id);
bool Show(Sheet& s, int index, int direction = 1) {
  const int count = int(s.pages.size());
  for (int guard = 0; guard <= count && index >= 0 && index < count; ++guard) {
    if (!Make(s, index)) {
      if (!s.wizard) return false;
      index += direction;
      continue;
    }
    const LRESULT answer = Notify(s, index, PSN_SETACTIVE);
    if (s.wizard && answer == -1) {
      index += direction;
      continue;
    }
    if (s.wizard && answer != 0) {
      const int named = TemplateIndex(s, answer);
      if (named >= 0 && named != index) {
        index = named;
        continue;
      }
    }
    const int previous = s.current;
    s.current = index;
    HWND shown = s.windows[size_t(index)];
    ShowWindow(shown, SW_SHOW);
    if (previous >= 0 && previous != index && s.windows[size_t(previous)]) {
      HWND old = s.windows[size_t(previous)];
      HWND focus = GetFocus();
      const bool focus_in_old = focus && (focus == old || IsChild(old, focus));
      ShowWindow(old, SW_HIDE);
      if (focus_in_old) {
        HWND first = GetNextDlgTabItem(shown, nullptr, FALSE);
        SetFocus(first ? first : shown);
      }
    }
    if (s.tab) SendMessageW(s.tab, TCM_SETCURSEL, WPARAM(index), 0);
    // A wizard's frame shows the title of the page in front.
    if (s.wizard) {
      const std::u16string title = PageTitle(s.pages[size_t(index)], s.templates[size_t(index)]);
      if (!title.empty()) SetWindowTextW(s.hwnd, title.c_str());
    }
    UpdateHelp(s);
    return true;
  }
  return false;
}

// The page a wizard step answer names: its resource id or name, or for a
// page made from a template in memory, that template's address.
int TemplateIndex(const Sheet& s, LRESULT id) {
  for (size_t i = 0; i < s.pages.size(); ++i) {
    const PROPSHEETPAGEW* p = s.pages[i]->Page();
    const void* named = (p->dwFlags & PSP_DLGINDIRECT) ? static_cast<const void*>(p->pResource)
                                                       : static_cast<const void*>(p->pszTemplate);
    if (named && LRESULT(reinterpret_cast<ULONG_PTR>(named)) == id) return int(i);
  }
  return -1;
}

// The current page may refuse to be left.
bool Leave(Sheet& s) { return s.current < 0 || Notify(s, s.current, PSN_KILLACTIVE) == 0; }

void End(Sheet& s, INT_PTR result) {
  s.ended = true;
  s.result = result;
  if (s.modal) EndDialog(s.hwnd, result);
}

void SetApply(Sheet& s) {
  if (HWND apply = Item(s, IDC_APPLYNOW))
    EnableWindow(apply, std::find(s.changed.begin(), s.changed.end(), true) != s.changed.end());
}

// PSN_APPLY to every page made, in order; a refusal stops the round and
// shows the page it names.
bool ApplyAll(Sheet& s, LPARAM closing) {
  for (size_t i = 0; i < s.pages.size(); ++i) {
    if (!s.windows[i]) continue;
    const LRESULT answer = Notify(s, int(i), PSN_APPLY, closing);
    if (answer == PSNRET_INVALID) {
      Show(s, int(i));
      return false;
    }
    if (answer == PSNRET_INVALID_NOCHANGEPAGE) {
      Show(s, s.current);
      return false;
    }
  }
  std::fill(s.changed.begin(), s.changed.end(), false);
  SetApply(s);
  return true;
}

void OnOk(Sheet& s) {
  if (!Leave(s) || !ApplyAll(s, TRUE)) return;
  End(s, s.restart ? s.restart : 1);
}

bool OnApply(Sheet& s) {
  if (!Leave(s)) return false;
  if (!ApplyAll(s, FALSE)) return false;
  if (s.current >= 0) Notify(s, s.current, PSN_SETACTIVE);
  return true;
}

void OnCancel(Sheet& s, bool close_box) {
  if (s.current >= 0 && Notify(s, s.current, PSN_QUERYCANCEL)) return;
  for (size_t i = 0; i < s.pages.size(); ++i)
    if (s.windows[i]) Notify(s, int(i), PSN_RESET, close_box ? TRUE : FALSE);
  End(s, 0);
}

void OnWizardStep(Sheet& s, bool forward) {
  if (s.current < 0) return;
  const LRESULT answer = Notify(s, s.current, forward ? PSN_WIZNEXT : PSN_WIZBACK);
  if (answer == -1) return;
  const int target = answer == 0 ? s.current + (forward ? 1 : -1) : TemplateIndex(s, answer);
  if (target < 0 || target >= int(s.pages.size())) return;
  if (!Leave(s)) return;
  if (!Show(s, target, forward ? 1 : -1)) Show(s, s.current);
}

void OnFinish(Sheet& s) {
  if (s.current >= 0 && Notify(s, s.current, PSN_WIZFINISH)) return;
  End(s, s.restart ? s.restart : 1);
}

void SetWizardButtons(Sheet& s, DWORD flags) {
  HWND back = Item(s, IDC_BACK), next = Item(s, IDC_NEXT), finish = Item(s, IDC_FINISH);
  if (!next || !finish) return;
  EnableWindow(back, (flags & PSWIZB_BACK) != 0);
  const bool finishing = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  const bool own_finish = (s.header.dwFlags & PSH_WIZARDHASFINISH) != 0;
  ShowWindow(next, finishing && !own_finish ? SW_HIDE : SW_SHOW);
  EnableWindow(next, (flags & PSWIZB_NEXT) != 0);
  ShowWindow(finish, finishing || own_finish ? SW_SHOW : SW_HIDE);
  EnableWindow(finish, (flags & PSWIZB_FINISH) != 0);
  SendMessageW(s.hwnd, DM_SETDEFID, (flags & PSWIZB_FINISH) ? IDC_FINISH : IDC_NEXT, 0);
}

HWND MakeButton(Sheet& s, int id, const char16_t* text, RECT r, bool visible) {
  const DWORD style = WS_CHILD | WS_TABSTOP | (visible ? WS_VISIBLE : 0u) |
                      DWORD(id == IDOK || id == IDC_NEXT ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  HWND b = CreateWindowExW(0, u"Button", text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, s.hwnd,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), s.header.hInstance, nullptr);
  if (b) SendMessageW(b, WM_SETFONT, SendMessageW(s.hwnd, WM_GETFONT, 0, 0), FALSE);
  return b;
}

RECT Dlu(HWND sheet, int x, int y, int cx, int cy) {
  RECT r{x, y, x + cx, y + cy};
  MapDialogRect(sheet, &r);
  return r;
}

void InsertTabs(Sheet& s) {
  for (size_t i = 0; i < s.pages.size(); ++i) {
    std::u16string title = PageTitle(s.pages[i], s.templates[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    SendMessageW(s.tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
}

// Places the tabs (or the wizard's line), the pages' area and the buttons
// from the largest page, and sizes the sheet around them.
bool Layout(Sheet& s) {
  short page_cx = 0, page_cy = 0;
  for (const dialog::Template& t : s.templates) {
    page_cx = std::max(page_cx, t.cx);
    page_cy = std::max(page_cy, t.cy);
  }
  const RECT page = Dlu(s.hwnd, 0, 0, page_cx, page_cy);
  const RECT margin = Dlu(s.hwnd, 0, 0, 7, 7);
  const RECT button = Dlu(s.hwnd, 0, 0, 50, 14);
  const RECT gap = Dlu(s.hwnd, 0, 0, 4, 4);
  const int bw = button.right, bh = button.bottom, mx = margin.right, my = margin.bottom;
  const bool help = (s.header.dwFlags & PSH_HASHELP) != 0;
  int client_w = 0, client_h = 0;
  std::vector<std::pair<int, const char16_t*>> buttons;
  int buttons_y = 0;
  if (s.wizard) {
    s.page_area = RECT{0, 0, page.right, page.bottom};
    s.line_y = page.bottom + my / 2;
    buttons_y = s.line_y + my;
    client_w = std::max<int>(page.right, 4 * bw + 3 * gap.right + 2 * mx);
    client_h = buttons_y + bh + my;
  } else {
    RECT display{mx, my, mx + page.right, my + page.bottom};
    // Tabs that do not fit wrap into more rows, which push the pages down.
    s.tab = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TCS_MULTILINE,
                            0, 0, 10, 10, s.hwnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(IDC_TABCONTROL)),
                            s.header.hInstance, nullptr);
    if (!s.tab) return false;
    SendMessageW(s.tab, WM_SETFONT, SendMessageW(s.hwnd, WM_GETFONT, 0, 0), FALSE);
    RECT outer = display;
    SendMessageW(s.tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&outer));
    // The rows follow from the titles at the control's width.
    SetWindowPos(s.tab, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InsertTabs(s);
    outer = display;
    SendMessageW(s.tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&outer));
    OffsetRect(&display, mx - outer.left, my - outer.top);
    OffsetRect(&outer, mx - outer.left, my - outer.top);
    SetWindowPos(s.tab, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    s.page_area = display;
    buttons_y = outer.bottom + gap.bottom + gap.bottom / 2;
    const int count = 2 + ((s.header.dwFlags & PSH_NOAPPLYNOW) ? 0 : 1) + (help ? 1 : 0);
    client_w = std::max<int>(outer.right + mx, count * bw + (count - 1) * gap.right + 2 * mx);
    client_h = buttons_y + bh + my;
  }
  // The buttons stand at the right, left to right.
  std::vector<std::pair<int, const char16_t*>> row;
  if (s.wizard) {
    row = {{IDC_BACK, u"< &Back"}, {IDC_NEXT, u"&Next >"}, {IDCANCEL, u"Cancel"}};
  } else {
    row = {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    if (!(s.header.dwFlags & PSH_NOAPPLYNOW)) row.push_back({IDC_APPLYNOW, u"&Apply"});
  }
  if (help) row.push_back({IDHELP, u"&Help"});
  int x = client_w - mx - int(row.size()) * bw - int(row.size() - 1) * gap.right;
  for (size_t i = 0; i < row.size(); ++i) {
    // Back and Next touch, as a pair.
    if (s.wizard && row[i].first == IDC_NEXT) x -= gap.right;
    const RECT r{x, buttons_y, x + bw, buttons_y + bh};
    if (!MakeButton(s, row[i].first, row[i].second, r, true)) return false;
    if (s.wizard && row[i].first == IDC_NEXT && !MakeButton(s, IDC_FINISH, u"Finish", r, false)) return false;
    x += bw + gap.right;
  }
  // The tabs lie under everything else, last in the order Tab moves through.
  if (s.tab) SetWindowPos(s.tab, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (HWND apply = Item(s, IDC_APPLYNOW)) EnableWindow(apply, FALSE);
  if (HWND help_button = Item(s, IDHELP)) EnableWindow(help_button, FALSE);
  RECT frame{0, 0, client_w, client_h};
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(s.hwnd, GWL_STYLE)), FALSE,
                     DWORD(GetWindowLongW(s.hwnd, GWL_EXSTYLE)));
  // Sized to its pages, and kept whole on the screen (a sheet placed at
  // the screen's corner has its frame above and left of it).
  RECT now{};
  GetWindowRect(s.hwnd, &now);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  const int left = std::max(0, std::min<int>(now.left, GetSystemMetrics(SM_CXSCREEN) - w));
  const int top = std::max(0, std::min<int>(now.top, GetSystemMetrics(SM_CYSCREEN) - h));
  const bool child = (GetWindowLongW(s.hwnd, GWL_STYLE) & WS_CHILD) != 0;
  SetWindowPos(s.hwnd, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE | (child ? SWP_NOMOVE : 0u));
  return true;
}

bool Initialise(Sheet& s) {
  if (!Layout(s)) return false;
  if (s.wizard) SetWizardButtons(s, PSWIZB_BACK | PSWIZB_NEXT);
  if ((s.header.dwFlags & PSH_USECALLBACK) && s.header.pfnCallback) s.header.pfnCallback(s.hwnd, PSCB_INITIALIZED, 0);
  bool shown = false;
  for (int i = s.start; !shown && i < int(s.pages.size()); ++i) shown = Show(s, i);
  for (int i = 0; !shown && i < s.start; ++i) shown = Show(s, i);
  // The first control of the page takes the focus when the sheet is
  // activated, as the dialog manager gives a dialog's focus back.
  // The sheet is not shown yet, so the page's controls are looked at by
  // their own styles.
  HWND first = nullptr;
  if (s.current >= 0)
    for (HWND c = GetWindow(s.windows[size_t(s.current)], GW_CHILD); c && !first; c = GetWindow(c, GW_HWNDNEXT)) {
      const DWORD style = DWORD(GetWindowLongW(c, GWL_STYLE));
      if ((style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE)) first = c;
    }
  if (!first) first = s.tab;
  if (first) dialog::ChangeDialogState(s.hwnd, [&](dialog::DialogState& d) { d.saved_focus = first; });
  return true;
}

void PaintLine(Sheet& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(s.hwnd, &ps);
  if (s.line_y >= 0) {
    RECT client;
    GetClientRect(s.hwnd, &client);
    RECT line{0, s.line_y, client.right, s.line_y + 2};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
  }
  EndPaint(s.hwnd, &ps);
}

LRESULT PressButton(Sheet& s, WPARAM which) {
  static const int kIds[] = {IDC_BACK, IDC_NEXT, IDC_FINISH, IDOK, IDC_APPLYNOW, IDCANCEL, IDHELP};
  if (which >= std::size(kIds)) return FALSE;
  HWND b = Item(s, kIds[which]);
  if (!b || !IsWindowEnabled(b)) return FALSE;
  PostMessageW(s.hwnd, WM_COMMAND, MAKEWPARAM(kIds[which], BN_CLICKED), reinterpret_cast<LPARAM>(b));
  return TRUE;
}

INT_PTR Command(Sheet& s, WORD id) {
  if (s.ended) return TRUE;
  switch (id) {
    case IDOK: OnOk(s); break;
    case IDCANCEL: OnCancel(s, false); break;
    case IDC_APPLYNOW: OnApply(s); break;
    case IDC_BACK: OnWizardStep(s, false); break;
    case IDC_NEXT: OnWizardStep(s, true); break;
    case IDC_FINISH: OnFinish(s); break;
    case IDHELP:
      if (s.current >= 0) Notify(s, s.current, PSN_HELP);
      break;
    default: return FALSE;
  }
  return TRUE;
}

void Release(Sheet* s) {
  for (HPROPSHEETPAGE page : s->pages) ReleasePage(page);
  delete s;
}

INT_PTR CALLBACK SheetProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* s = reinterpret_cast<Sheet*>(lp);
    SetWindowLongPtrW(h, DWLP_USER, lp);
    s->hwnd = h;
    if (!Initialise(*s)) End(*s, -1);
    return FALSE;  // the focus is set
  }
  Sheet* s = Of(h);
  if (!s) return FALSE;
  switch (msg) {
    case WM_COMMAND:
      return HIWORD(wp) == BN_CLICKED ? Command(*s, LOWORD(wp)) : FALSE;
    case WM_CLOSE:
      if (!s->ended) OnCancel(*s, true);
      return TRUE;
    case WM_PAINT:
      if (!s->wizard) return FALSE;
      PaintLine(*s);
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lp);
      if (!header || header->hwndFrom != s->tab) return FALSE;
      if (header->code == TCN_SELCHANGING) return Answer(h, Leave(*s) ? FALSE : TRUE);
      if (header->code == TCN_SELCHANGE) {
        const int chosen = int(SendMessageW(s->tab, TCM_GETCURSEL, 0, 0));
        // A page that cannot be made leaves the previous one showing.
        if (!Show(*s, chosen)) SendMessageW(s->tab, TCM_SETCURSEL, WPARAM(s->current), 0);
        return TRUE;
      }
      return FALSE;
    }
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
      const int index = IndexOfWindow(*s, reinterpret_cast<HWND>(wp));
      if (index < 0) return Answer(h, FALSE);
      s->changed[size_t(index)] = msg == PSM_CHANGED;
      SetApply(*s);
      return Answer(h, TRUE);
    }
    case PSM_SETCURSEL: {
      int index = int(wp);
      if (lp) {
        const auto it = std::find(s->pages.begin(), s->pages.end(), reinterpret_cast<HPROPSHEETPAGE>(lp));
        index = it == s->pages.end() ? -1 : int(it - s->pages.begin());
      }
      if (index < 0 || index >= int(s->pages.size())) return Answer(h, FALSE);
      if (index == s->current) return Answer(h, TRUE);
      return Answer(h, Leave(*s) && Show(*s, index) ? TRUE : FALSE);
    }
    case PSM_APPLY:
      return Answer(h, OnApply(*s) ? TRUE : FALSE);
    case PSM_PRESSBUTTON:
      return Answer(h, PressButton(*s, wp));
    case PSM_SETWIZBUTTONS:
      SetWizardButtons(*s, DWORD(lp));
      return Answer(h, TRUE);
    case PSM_CANCELTOCLOSE:
      if (HWND cancel = Item(*s, IDCANCEL)) EnableWindow(cancel, FALSE);
      if (HWND ok = Item(*s, IDOK)) SetWindowTextW(ok, u"Close");
      return Answer(h, TRUE);
    case PSM_RESTARTWINDOWS:
      s->restart |= ID_PSRESTARTWINDOWS;
      return Answer(h, TRUE);
    case PSM_REBOOTSYSTEM:
      s->restart |= ID_PSREBOOTSYSTEM;
      return Answer(h, TRUE);
    case PSM_QUERYSIBLINGS:
      for (HWND page : s->windows)
        if (page)
          if (const LRESULT r = SendMessageW(page, PSM_QUERYSIBLINGS, wp, lp)) return Answer(h, r);
      return Answer(h, 0);
    case PSM_GETTABCONTROL:
      return Answer(h, reinterpret_cast<LRESULT>(s->tab));
    case PSM_ISDIALOGMESSAGE:
      return Answer(h, lp ? IsDialogMessageW(h, reinterpret_cast<LPMSG>(lp)) : FALSE);
    case PSM_GETCURRENTPAGEHWND:
      return Answer(h, s->ended || s->current < 0 ? 0 : reinterpret_cast<LRESULT>(s->windows[size_t(s->current)]));
    case PSM_HWNDTOINDEX:
      return Answer(h, IndexOfWindow(*s, reinterpret_cast<HWND>(wp)));
    case PSM_INDEXTOHWND:
      return Answer(h, wp < s->windows.size() ? reinterpret_cast<LRESULT>(s->windows[wp]) : 0);
    case PSM_INDEXTOPAGE:
      return Answer(h, wp < s->pages.size() ? reinterpret_cast<LRESULT>(s->pages[wp]) : 0);
    case PSM_GETRESULT:
      return Answer(h, s->ended ? s->result : -1);
    case PSM_SETTITLEW: {
      std::u16string title = StringOrResource(s->header.hInstance, reinterpret_cast<LPCWSTR>(lp));
      if (wp & PSH_PROPTITLE) title += u" Properties";
      SetWindowTextW(h, title.c_str());
      return Answer(h, TRUE);
    }
    case WM_NCDESTROY:
      SetWindowLongPtrW(h, DWLP_USER, 0);
      Release(s);
      return FALSE;
    default:
      return FALSE;
  }
}

// The sheet's own frame: the pages' font and no controls yet (they are
// placed once the pages' size is known in that font).
dialog::Template Frame(const Sheet& s) {
  dialog::Template t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK | WS_CLIPCHILDREN;
  if (!s.wizard && !(s.header.dwFlags & PSH_NOCONTEXTHELP)) t.style |= DS_CONTEXTHELP;
  t.ex_style = WS_EX_CONTROLPARENT;
  t.cx = 100;
  t.cy = 100;
  t.point_size = 8;
  t.face = u"MS Shell Dlg";
  for (const dialog::Template& page : s.templates)
    if (page.style & DS_SETFONT) {
      t.point_size = page.point_size;
      t.face = page.face;
      t.weight = page.weight;
      t.italic = page.italic;
      t.charset = page.charset;
      t.extended = page.extended;
      break;
    }
  t.title = StringOrResource(s.header.hInstance, s.header.pszCaption);
  if (s.header.dwFlags & PSH_PROPTITLE) t.title += u" Properties";
  return t;
}

// The page handles the header gives (made here for PSH_PROPSHEETPAGE);
// false when one of them is not a page.
bool TakePages(const PROPSHEETHEADERW& header, Sheet* s) {
  if (header.nPages && !header.ppsp) return false;
  if (header.dwFlags & PSH_PROPSHEETPAGE) {
    const auto* at = reinterpret_cast<const BYTE*>(header.ppsp);
    for (UINT i = 0; i < header.nPages; ++i) {
      const auto* block = reinterpret_cast<LPCPROPSHEETPAGEW>(at);
      HPROPSHEETPAGE page = CreatePropertySheetPageW(block);
      if (!page) return false;
      s->pages.push_back(page);
      at += block->dwSize;  // each block may be longer than the layout
    }
    return true;
  }
  for (UINT i = 0; i < header.nPages; ++i)
    if (!IsLivePage(header.phpage[i])) return false;
  s->pages.assign(header.phpage, header.phpage + header.nPages);
  return true;
}

int StartPage(const Sheet& s) {
  const int count = int(s.pages.size());
  if (s.header.dwFlags & PSH_USEPSTARTPAGE) {
    const std::u16string wanted = StringOrResource(s.header.hInstance, s.header.pStartPage);
    for (int i = 0; i < count; ++i)
      if (PageTitle(s.pages[size_t(i)], s.templates[size_t(i)]) == wanted) return i;
    return 0;
  }
  return s.header.nStartPage < UINT(count) ? int(s.header.nStartPage) : 0;
}

}  // namespace
}  // namespace velwin::propsheet

using namespace velwin;
using namespace velwin::propsheet;

INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW lppsph) {
  if (!lppsph || lppsph->dwSize < PROPSHEETHEADERW_V1_SIZE || lppsph->dwSize > PROPSHEETHEADERW_V2_SIZE ||
      lppsph->nPages > MAXPROPPAGES)
    return Fail(ERROR_INVALID_PARAMETER, INT_PTR{-1});
  // The system's library registers all its controls when it is loaded, so
  // a page's template may hold any of them (spin buttons, say).
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
  if (!InitCommonControlsEx(&icc)) return -1;
  auto sheet = std::make_unique<Sheet>();
  std::memcpy(&sheet->header, lppsph, lppsph->dwSize);
  sheet->wizard = (lppsph->dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0;
  sheet->modal = !(lppsph->dwFlags & PSH_MODELESS);
  auto give_back = [&](DWORD error) {
    // Handles the caller made stay the caller's when the sheet never ran.
    if (lppsph->dwFlags & PSH_PROPSHEETPAGE)
      for (HPROPSHEETPAGE page : sheet->pages) ReleasePage(page);
    return Fail(error, INT_PTR{-1});
  };
  if (!TakePages(*lppsph, sheet.get())) return give_back(ERROR_INVALID_PARAMETER);
  for (HPROPSHEETPAGE page : sheet->pages) {
    dialog::Template t;
    if (!PageTemplate(page, &t)) return give_back(GetLastError());
    sheet->templates.push_back(std::move(t));
  }
  sheet->windows.assign(sheet->pages.size(), nullptr);
  sheet->changed.assign(sheet->pages.size(), false);
  sheet->start = StartPage(*sheet);
  const dialog::Template frame = Frame(*sheet);
  const bool modal = sheet->modal;
  HWND owner = lppsph->hwndParent;
  Sheet* s = sheet.release();  // the sheet window owns it from here
  HWND h = dialog::CreateFromTemplate(lppsph->hInstance, frame, owner, SheetProc, reinterpret_cast<LPARAM>(s));
  if (!h) {
    Release(s);
    return -1;
  }
  if (s->ended) {  // the sheet could not lay itself out
    DestroyWindow(h);
    return -1;
  }
  if (!modal) {
    ShowWindow(h, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(h);
  }
  return dialog::RunModalLoop(h, owner);
}
