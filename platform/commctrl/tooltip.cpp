// Tooltips: a small popup that shows a tool's text when the mouse rests
// on the tool.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "commctrl/commctrl_internal.h"
#include "commctrl/message_table.h"
#include "velwin/resource.h"
#include "velwin/sysparams.h"

namespace velwin::commctrl {
namespace {

using controls::StyleOf;

struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  bool callback = false;
  std::u16string text;
  LPARAM param = 0;

  HWND Window() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : hwnd; }
};

struct ToolTip {
  std::vector<Tool> tools;
  int max_width = -1;
  bool active = true;
  UINT initial = GetDoubleClickTime();
  UINT autopop = GetDoubleClickTime() * 10;
  UINT reshow = GetDoubleClickTime() / 5;
  int waiting = -1;  // the tool under the mouse, until the initial delay has passed
  int shown = -1;
  HFONT font = nullptr;
};

enum Timer : UINT_PTR { kShowTimer = 1, kPopTimer = 2, kWatchTimer = 3 };
constexpr UINT kWatchPeriod = 100;  // how often a shown tip checks that the mouse is still on its tool
constexpr int kCursorHeight = 20;   // the tip goes below the cursor
constexpr int kPadding = 3;

ToolTip* ToolTipOf(HWND h) { return controls::StateOf<ToolTip>(h); }

bool ValidSize(UINT size) { return size >= TTTOOLINFOW_V1_SIZE && size <= TTTOOLINFOW_V3_SIZE; }

const TTTOOLINFOW* Info(LPARAM lp) {
  const auto* ti = reinterpret_cast<const TTTOOLINFOW*>(lp);
  return ti && ValidSize(ti->cbSize) ? ti : nullptr;
}

int Find(const ToolTip& t, const TTTOOLINFOW& ti) {
  for (size_t i = 0; i < t.tools.size(); ++i) {
    if (t.tools[i].hwnd == ti.hwnd && t.tools[i].id == ti.uId) return int(i);
  }
  return -1;
}

// Text as TOOLINFOW and NMTTDISPINFOW give it: a string, a string resource
// of hinst (an integer pointer), or the callback marker.
void TakeText(Tool& tool, LPCWSTR text, HINSTANCE hinst) {
  tool.callback = text == LPSTR_TEXTCALLBACKW;
  tool.text.clear();
  if (tool.callback || !text) return;
  if (IS_INTRESOURCE(text)) {
    WCHAR buffer[512];
    const int n = LoadStringW(hinst, UINT(reinterpret_cast<ULONG_PTR>(text)), buffer, 512);
    tool.text.assign(buffer, size_t(std::max(0, n)));
    return;
  }
  tool.text = text;
}

// The mouse messages of subclassed tools reach their tooltip through two
// properties of the tool's window.
constexpr const char16_t* kToolTipOwnerProp = u"VelToolTipOwner";
constexpr const char16_t* kToolTipPreviousProp = u"VelToolTipPrevious";

void Relay(HWND tip, const MSG& msg);

LRESULT CALLBACK ToolWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropW(h, kToolTipPreviousProp));
  HWND tip = static_cast<HWND>(GetPropW(h, kToolTipOwnerProp));
  if (tip && IsWindow(tip) && ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST))) {
    MSG m{h, msg, wp, lp, 0, {}};
    GetCursorPos(&m.pt);
    Relay(tip, m);
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropW(h, kToolTipOwnerProp);
    RemovePropW(h, kToolTipPreviousProp);
  }
  return previous ? CallWindowProcW(previous, h, msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
}

void Hook(HWND tip, HWND window) {
  if (!window || !IsWindow(window)) return;
  if (!GetPropW(window, kToolTipPreviousProp)) {
    SetPropW(window, kToolTipPreviousProp, reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolWindowProc));
  }
  SetPropW(window, kToolTipOwnerProp, tip);
}

void Unhook(HWND tip, HWND window) {
  if (!window || !IsWindow(window) || GetPropW(window, kToolTipOwnerProp) != tip) return;
  RemovePropW(window, kToolTipOwnerProp);
  // A later subclass on top keeps ours in its chain, passing everything on.
  if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ToolWindowProc)) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(window, kToolTipPreviousProp)));
    RemovePropW(window, kToolTipPreviousProp);
  }
}

// The tool a mouse message over a window (client point) is on, or -1.
int ToolAt(const ToolTip& t, HWND window, POINT client) {
  for (size_t i = 0; i < t.tools.size(); ++i) {
    const Tool& tool = t.tools[i];
    if (tool.flags & TTF_IDISHWND) {
      if (tool.Window() == window) return int(i);
    } else if (tool.hwnd == window && PtInRect(&tool.rect, client)) {
      return int(i);
    }
  }
  return -1;
}

// The tool under the cursor now, or -1.
int ToolUnderCursor(const ToolTip& t) {
  POINT screen;
  GetCursorPos(&screen);
  HWND window = WindowFromPoint(screen);
  if (!window) return -1;
  POINT client = screen;
  ScreenToClient(window, &client);
  return ToolAt(t, window, client);
}

LRESULT NotifyTool(HWND tip, const Tool& tool, UINT code, NMHDR* header) {
  header->hwndFrom = tip;
  header->idFrom = tool.id;
  header->code = code;
  return SendMessageW(tool.hwnd, WM_NOTIFY, WPARAM(tool.id), reinterpret_cast<LPARAM>(header));
}

void Pop(HWND tip, ToolTip& t) {
  KillTimer(tip, kShowTimer);
  KillTimer(tip, kPopTimer);
  KillTimer(tip, kWatchTimer);
  t.waiting = -1;
  if (t.shown < 0) return;
  const Tool tool = t.tools[size_t(t.shown)];
  t.shown = -1;
  ShowWindow(tip, SW_HIDE);
  NMHDR header{};
  NotifyTool(tip, tool, TTN_POP, &header);
}

// The text to show: the tool's, or what its window answers.
std::u16string TextOf(HWND tip, Tool& tool) {
  if (!tool.callback) return tool.text;
  NMTTDISPINFOW di{};
  di.uFlags = int(tool.flags);
  di.lParam = tool.param;
  NotifyTool(tip, tool, TTN_GETDISPINFOW, &di.hdr);
  Tool answered;
  if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACKW) {
    TakeText(answered, di.lpszText, di.hinst);
  } else {
    di.szText[79] = 0;
    answered.text = di.szText;
  }
  if (di.uFlags & TTF_DI_SETITEM) {
    tool.text = answered.text;
    tool.callback = false;
  }
  return answered.text;
}

UINT TextFormat(HWND tip, const ToolTip& t) {
  return ((StyleOf(tip) & TTS_NOPREFIX) ? DT_NOPREFIX : 0u) | (t.max_width >= 0 ? DT_WORDBREAK : DT_SINGLELINE);
}

void Show(HWND tip, ToolTip& t, int index) {
  Tool& tool = t.tools[size_t(index)];
  const std::u16string text = TextOf(tip, tool);
  if (text.empty()) return;
  SetWindowTextW(tip, text.c_str());
  HDC dc = GetDC(tip);
  HGDIOBJ old = SelectObject(dc, t.font ? static_cast<HGDIOBJ>(t.font) : GetStockObject(DEFAULT_GUI_FONT));
  RECT size{0, 0, t.max_width >= 0 ? t.max_width : 10000, 0};
  DrawTextW(dc, text.c_str(), int(text.size()), &size, TextFormat(tip, t) | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(tip, dc);
  t.shown = index;
  NMHDR header{};
  if (!NotifyTool(tip, tool, TTN_SHOW, &header)) {
    POINT at;
    GetCursorPos(&at);
    SetWindowPos(tip, HWND_TOPMOST, at.x, at.y + kCursorHeight, size.right + 2 * kPadding + 2,
                 size.bottom + 2 * kPadding + 2, SWP_NOACTIVATE);
  }
  ShowWindow(tip, SW_SHOWNOACTIVATE);
  InvalidateRect(tip, nullptr, TRUE);
  SetTimer(tip, kPopTimer, t.autopop, nullptr);
  SetTimer(tip, kWatchTimer, kWatchPeriod, nullptr);
}

bool MayShow(HWND tip, const ToolTip& t, const Tool& tool) {
  if (!t.active) return false;
  if (StyleOf(tip) & TTS_ALWAYSTIP) return true;
  return GetAncestor(tool.Window(), GA_ROOT) == GetActiveWindow();
}

void Relay(HWND tip, const MSG& msg) {
  ToolTip* t = ToolTipOf(tip);
  if (!t) return;
  if (msg.message != WM_MOUSEMOVE) {
    Pop(tip, *t);  // a click puts the tip away
    return;
  }
  const POINT client{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  const int at = ToolAt(*t, msg.hwnd, client);
  if (at == t->shown && at >= 0) return;
  if (at == t->waiting && at >= 0) return;
  const bool was_shown = t->shown >= 0;
  Pop(tip, *t);
  if (at < 0 || !MayShow(tip, *t, t->tools[size_t(at)])) return;
  t->waiting = at;
  // Moving from one tip to the next shows it sooner.
  SetTimer(tip, kShowTimer, was_shown ? t->reshow : t->initial, nullptr);
  SetTimer(tip, kWatchTimer, kWatchPeriod, nullptr);
}

void Paint(HWND tip, const ToolTip& t) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(tip, &ps);
  RECT r;
  GetClientRect(tip, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  SelectObject(dc, t.font ? static_cast<HGDIOBJ>(t.font) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  const std::u16string text = controls::TextOf(tip);
  RECT inside = r;
  InflateRect(&inside, -(kPadding + 1), -(kPadding + 1));
  DrawTextW(dc, text.c_str(), int(text.size()), &inside, TextFormat(tip, t));
  EndPaint(tip, &ps);
}

LRESULT AddTool(HWND tip, ToolTip& t, const TTTOOLINFOW* ti) {
  if (!ti) return FALSE;
  Tool tool;
  tool.flags = ti->uFlags;
  tool.hwnd = ti->hwnd;
  tool.id = ti->uId;
  tool.rect = ti->rect;
  tool.hinst = ti->hinst;
  if (ti->cbSize >= TTTOOLINFOW_V2_SIZE) tool.param = ti->lParam;
  TakeText(tool, ti->lpszText, ti->hinst);
  if (tool.flags & TTF_SUBCLASS) Hook(tip, tool.Window());
  t.tools.push_back(std::move(tool));
  return TRUE;
}

void FillInfo(const Tool& tool, TTTOOLINFOW* ti, size_t text_capacity) {
  ti->uFlags = tool.flags;
  ti->hwnd = tool.hwnd;
  ti->uId = tool.id;
  ti->rect = tool.rect;
  ti->hinst = tool.hinst;
  if (ti->cbSize >= TTTOOLINFOW_V2_SIZE) ti->lParam = tool.param;
  if (tool.callback) {
    ti->lpszText = LPSTR_TEXTCALLBACKW;
  } else if (ti->lpszText && text_capacity) {
    const size_t n = std::min(tool.text.size(), text_capacity - 1);
    tool.text.copy(ti->lpszText, n);
    ti->lpszText[n] = 0;
  }
}

// Without a size the caller's buffer is taken to be the 80 characters the
// old interface promised.
constexpr size_t kDefaultTextCapacity = 80;

LRESULT OnDestroy(HWND h, ToolTip& t, WPARAM, LPARAM) {
  for (const Tool& tool : t.tools)
    if (tool.flags & TTF_SUBCLASS) Unhook(h, tool.Window());
  return 0;
}

LRESULT OnNcDestroy(HWND h, ToolTip&, WPARAM wp, LPARAM lp) {
  controls::Detach<ToolTip>(h);
  return DefWindowProcW(h, WM_NCDESTROY, wp, lp);
}

// The mouse belongs to what is below the tip.
LRESULT OnNcHitTest(HWND, ToolTip&, WPARAM, LPARAM) { return HTTRANSPARENT; }

LRESULT OnMouseActivate(HWND, ToolTip&, WPARAM, LPARAM) { return MA_NOACTIVATE; }

LRESULT OnPaint(HWND h, ToolTip& t, WPARAM, LPARAM) {
  Paint(h, t);
  return 0;
}

LRESULT OnEraseBackground(HWND, ToolTip&, WPARAM, LPARAM) { return 1; }

LRESULT OnSetFont(HWND, ToolTip& t, WPARAM wp, LPARAM) {
  t.font = reinterpret_cast<HFONT>(wp);
  return 0;
}

LRESULT OnGetFont(HWND, ToolTip& t, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(t.font); }

LRESULT OnTimer(HWND h, ToolTip& t, WPARAM wp, LPARAM) {
  if (wp == kShowTimer) {
    KillTimer(h, kShowTimer);
    const int waiting = std::exchange(t.waiting, -1);
    if (waiting >= 0 && waiting < int(t.tools.size()) && ToolUnderCursor(t) == waiting) Show(h, t, waiting);
    if (t.shown < 0) KillTimer(h, kWatchTimer);
  } else if (wp == kPopTimer) {
    Pop(h, t);
  } else if (wp == kWatchTimer) {
    const int under = ToolUnderCursor(t);
    if (under < 0 || (under != t.shown && under != t.waiting)) Pop(h, t);
  }
  return 0;
}

LRESULT OnActivate(HWND h, ToolTip& t, WPARAM wp, LPARAM) {
  t.active = wp != 0;
  if (!t.active) Pop(h, t);
  return 0;
}

LRESULT OnSetDelayTime(HWND, ToolTip& t, WPARAM wp, LPARAM lp) {
  const int ms = short(LOWORD(lp));
  const UINT base = ms < 0 ? GetDoubleClickTime() : UINT(ms);
  switch (wp) {
    case TTDT_AUTOMATIC: t.initial = base; t.autopop = base * 10; t.reshow = base / 5; break;
    case TTDT_INITIAL: t.initial = base; break;
    case TTDT_AUTOPOP: t.autopop = ms < 0 ? base * 10 : base; break;
    case TTDT_RESHOW: t.reshow = ms < 0 ? base / 5 : base; break;
    default: break;
  }
  return 0;
}

LRESULT OnGetDelayTime(HWND, ToolTip& t, WPARAM wp, LPARAM) {
  return wp == TTDT_AUTOPOP ? t.autopop : wp == TTDT_RESHOW ? t.reshow : t.initial;
}

LRESULT OnRelayEvent(HWND h, ToolTip&, WPARAM, LPARAM lp) {
  if (const MSG* m = reinterpret_cast<const MSG*>(lp); m && m->message >= WM_MOUSEFIRST && m->message <= WM_MOUSELAST)
    Relay(h, *m);
  return 0;
}

LRESULT OnGetToolCount(HWND, ToolTip& t, WPARAM, LPARAM) { return LRESULT(t.tools.size()); }

LRESULT OnSetMaxTipWidth(HWND, ToolTip& t, WPARAM, LPARAM lp) { return std::exchange(t.max_width, int(lp)); }

LRESULT OnGetMaxTipWidth(HWND, ToolTip& t, WPARAM, LPARAM) { return t.max_width; }

LRESULT OnPop(HWND h, ToolTip& t, WPARAM, LPARAM) {
  Pop(h, t);
  return 0;
}

LRESULT OnUpdate(HWND h, ToolTip& t, WPARAM, LPARAM) {
  if (t.shown >= 0) {
    const int shown = t.shown;
    Pop(h, t);
    Show(h, t, shown);
  }
  return 0;
}

LRESULT OnAddTool(HWND h, ToolTip& t, WPARAM, LPARAM lp) { return AddTool(h, t, Info(lp)); }

LRESULT OnDeleteTool(HWND h, ToolTip& t, WPARAM, LPARAM lp) {
  const TTTOOLINFOW* ti = Info(lp);
  const int i = ti ? Find(t, *ti) : -1;
  if (i < 0) return 0;
  if (t.shown == i || t.waiting == i) Pop(h, t);
  if (t.shown > i) --t.shown;
  if (t.waiting > i) --t.waiting;
  const Tool gone = t.tools[size_t(i)];
  t.tools.erase(t.tools.begin() + i);
  const bool still_used = std::any_of(t.tools.begin(), t.tools.end(), [&](const Tool& o) {
    return (o.flags & TTF_SUBCLASS) && o.Window() == gone.Window();
  });
  if ((gone.flags & TTF_SUBCLASS) && !still_used) Unhook(h, gone.Window());
  return 0;
}

LRESULT OnNewToolRect(HWND, ToolTip& t, WPARAM, LPARAM lp) {
  const TTTOOLINFOW* ti = Info(lp);
  const int i = ti ? Find(t, *ti) : -1;
  if (i >= 0) t.tools[size_t(i)].rect = ti->rect;
  return 0;
}

LRESULT OnUpdateTipText(HWND h, ToolTip& t, WPARAM, LPARAM lp) {
  const TTTOOLINFOW* ti = Info(lp);
  const int i = ti ? Find(t, *ti) : -1;
  if (i < 0) return 0;
  TakeText(t.tools[size_t(i)], ti->lpszText, ti->hinst);
  if (t.shown == i) SendMessageW(h, TTM_UPDATE, 0, 0);
  return 0;
}

LRESULT OnGetToolInfo(HWND, ToolTip& t, WPARAM, LPARAM lp) {
  auto* ti = reinterpret_cast<TTTOOLINFOW*>(lp);
  const int i = ti && ValidSize(ti->cbSize) ? Find(t, *ti) : -1;
  if (i < 0) return FALSE;
  FillInfo(t.tools[size_t(i)], ti, kDefaultTextCapacity);
  return TRUE;
}

// wParam: the buffer's size in characters. A callback tool has no text of
// its own.
LRESULT OnGetText(HWND, ToolTip& t, WPARAM wp, LPARAM lp) {
  auto* ti = reinterpret_cast<TTTOOLINFOW*>(lp);
  const int i = ti && ValidSize(ti->cbSize) ? Find(t, *ti) : -1;
  if (i < 0 || !ti->lpszText) return 0;
  const size_t capacity = wp ? size_t(wp) : kDefaultTextCapacity;
  const std::u16string& text = t.tools[size_t(i)].text;
  const size_t n = std::min(text.size(), capacity - 1);
  text.copy(ti->lpszText, n);
  ti->lpszText[n] = 0;
  return 0;
}

LRESULT OnGetCurrentTool(HWND, ToolTip& t, WPARAM, LPARAM lp) {
  if (t.shown < 0) return FALSE;
  if (auto* ti = reinterpret_cast<TTTOOLINFOW*>(lp); ti && ValidSize(ti->cbSize))
    FillInfo(t.tools[size_t(t.shown)], ti, kDefaultTextCapacity);
  return TRUE;
}

constexpr MessageHandler<ToolTip> kToolTipMessages[] = {
    {WM_DESTROY, OnDestroy},
    {WM_NCDESTROY, OnNcDestroy},
    {WM_NCHITTEST, OnNcHitTest},
    {WM_MOUSEACTIVATE, OnMouseActivate},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SETFONT, OnSetFont},
    {WM_GETFONT, OnGetFont},
    {WM_TIMER, OnTimer},
    {TTM_ACTIVATE, OnActivate},
    {TTM_SETDELAYTIME, OnSetDelayTime},
    {TTM_GETDELAYTIME, OnGetDelayTime},
    {TTM_RELAYEVENT, OnRelayEvent},
    {TTM_GETTOOLCOUNT, OnGetToolCount},
    {TTM_SETMAXTIPWIDTH, OnSetMaxTipWidth},
    {TTM_GETMAXTIPWIDTH, OnGetMaxTipWidth},
    {TTM_POP, OnPop},
    {TTM_UPDATE, OnUpdate},
    {TTM_ADDTOOLW, OnAddTool},
    {TTM_DELTOOLW, OnDeleteTool},
    {TTM_NEWTOOLRECTW, OnNewToolRect},
    {TTM_UPDATETIPTEXTW, OnUpdateTipText},
    {TTM_GETTOOLINFOW, OnGetToolInfo},
    {TTM_GETTEXTW, OnGetText},
    {TTM_GETCURRENTTOOLW, OnGetCurrentTool},
};

}  // namespace

LRESULT CALLBACK ToolTipProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    controls::Attach<ToolTip>(h);
    return DefWindowProcW(h, msg, wp, lp);
  }
  ToolTip* t = ToolTipOf(h);
  const auto handle = HandlerOf(kToolTipMessages, msg);
  if (!t || !handle) return DefWindowProcW(h, msg, wp, lp);
  return handle(h, *t, wp, lp);
}

}  // namespace velwin::commctrl
