// EDIT: text entry with a caret, selection by keys and mouse, the
// clipboard, limit, one-level undo, read-only, password and number styles,
// and multi-line fields that wrap and scroll. EN_UPDATE comes before the new
// text is shown and EN_CHANGE after, for typing, replacing, pasting,
// undoing and WM_SETTEXT.
#include <algorithm>
#include <cstring>

#include "controls/edit_state.h"
#include "scrollbar/scroll_internal.h"
#include "velwin/clipboard.h"
#include "velwin/commctrl.h"
#include "velwin/focus.h"
#include "velwin/memory.h"
#include "velwin/scroll.h"
#include "velwin/sysparams.h"

namespace velwin::controls {
namespace {

constexpr size_t kMaxLimit = 0x7FFFFFFE;

bool IsLineBreak(const std::u16string& t, size_t at) { return t.compare(at, 2, u"\r\n") == 0; }

// The new text is laid out (invalidated, the bars set), announced
// (EN_UPDATE), shown, then reported (EN_CHANGE).
void Shown(HWND h, const Edit& e) {
  InvalidateRect(h, nullptr, TRUE);
  UpdateBars(h, e);
  Notify(h, EN_UPDATE);
  UpdateWindow(h);
  Notify(h, EN_CHANGE);
}

void Moved(HWND h, Edit& e) {
  ScrollToCaret(h, e);
  InvalidateRect(h, nullptr, TRUE);
  UpdateBars(h, e);
}

// Shown from another line or column: drawn again, the bars follow.
void Scrolled(HWND h, const Edit& e) {
  InvalidateRect(h, nullptr, TRUE);
  UpdateBars(h, e);
}

// Replaces the selection with the text; fires EN_UPDATE, redraws, fires
// EN_CHANGE. Keeps the old state for undo when asked.
void Replace(HWND h, Edit& e, std::u16string_view with, bool keep_undo) {
  if (keep_undo) {
    e.undo_text = e.text;
    e.undo_anchor = e.anchor;
    e.undo_caret = e.caret;
    e.can_undo = true;
  }
  const size_t start = e.Start();
  e.text.replace(start, e.End() - start, with);
  e.anchor = e.caret = start + with.size();
  e.modified = true;
  ScrollToCaret(h, e);
  Shown(h, e);
}

// What may be inserted of a typed, pasted or replaced text: the limit
// (EN_MAXTEXT when it cuts) and, without scrolling, the room: a single line
// without ES_AUTOHSCROLL takes what fits its width, a multi-line field
// without ES_AUTOVSCROLL (or a vertical bar) the lines that fit its height.
std::u16string Fit(HWND h, Edit& e, std::u16string_view with) {
  const size_t room = e.limit - std::min(e.limit, e.text.size() - (e.End() - e.Start()));
  std::u16string take(with.substr(0, std::min(room, with.size())));
  const DWORD style = StyleOf(h);
  const bool multi = style & ES_MULTILINE;
  const bool width_bound = !multi && !(style & ES_AUTOHSCROLL);
  const bool height_bound = multi && !(style & (ES_AUTOVSCROLL | WS_VSCROLL));
  if (width_bound || height_bound) {
    RECT r = FormatRect(h, e);
    Edit after = e;
    while (!take.empty()) {
      after.text = e.text;
      after.text.replace(e.Start(), e.End() - e.Start(), take);
      if (width_bound && TextWidth(h, e.font, ShownText(h, after)) <= r.right - r.left) break;
      if (height_bound && Lines(h, after).size() <= VisibleLines(h, e)) break;
      take.pop_back();
    }
  }
  // A line break goes in whole or not at all.
  if (!take.empty() && take.size() < with.size() && take.back() == u'\r' && with[take.size()] == u'\n') take.pop_back();
  if (take.size() < with.size()) Notify(h, EN_MAXTEXT);
  return take;
}

// A password field gives nothing away: WM_COPY and WM_CUT do nothing there.
bool Copy(HWND h, const Edit& e) {
  if (e.password || e.Start() == e.End()) return false;
  const std::u16string part = e.text.substr(e.Start(), e.End() - e.Start());
  if (!OpenClipboard(h)) return false;
  bool done = false;
  if (EmptyClipboard()) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (part.size() + 1) * sizeof(WCHAR));
    if (auto* p = block ? static_cast<WCHAR*>(GlobalLock(block)) : nullptr) {
      std::memcpy(p, part.c_str(), (part.size() + 1) * sizeof(WCHAR));
      GlobalUnlock(block);
      done = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    }
    if (block && !done) GlobalFree(block);
  }
  CloseClipboard();
  return done;
}

// The clipboard's text up to its end mark; a single line takes its first
// line only.
void Paste(HWND h, Edit& e) {
  if (StyleOf(h) & ES_READONLY) return;
  std::u16string text;
  if (!OpenClipboard(h)) return;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const WCHAR*>(GlobalLock(block))) {
      const size_t most = GlobalSize(block) / sizeof(WCHAR);
      text.assign(p, std::find(p, p + most, WCHAR(0)));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  const DWORD style = StyleOf(h);
  if (!(style & ES_MULTILINE)) text = text.substr(0, text.find_first_of(u"\r\n"));
  for (auto& c : text) {
    if ((style & ES_UPPERCASE) && c >= u'a' && c <= u'z') c = WCHAR(c - 32);
    if ((style & ES_LOWERCASE) && c >= u'A' && c <= u'Z') c = WCHAR(c + 32);
  }
  if (text.empty()) return;
  const std::u16string fit = Fit(h, e, text);
  if (!fit.empty()) Replace(h, e, fit, true);
}

void Type(HWND h, Edit& e, WCHAR c) {
  const DWORD style = StyleOf(h);
  switch (c) {
    case 1:  // Ctrl+A
      e.anchor = 0;
      e.caret = e.text.size();
      Moved(h, e);
      return;
    case 3: SendMessageW(h, WM_COPY, 0, 0); return;     // Ctrl+C
    case 0x16: SendMessageW(h, WM_PASTE, 0, 0); return;  // Ctrl+V
    case 0x18: SendMessageW(h, WM_CUT, 0, 0); return;    // Ctrl+X
    default: break;
  }
  if (style & ES_READONLY) return;
  if (c == 8) {  // Backspace
    if (e.Start() == e.End()) {
      if (e.caret == 0) return;
      e.anchor = e.caret >= 2 && IsLineBreak(e.text, e.caret - 2) ? e.caret - 2 : e.caret - 1;
    }
    Replace(h, e, u"", true);
    return;
  }
  if (c == u'\r' && (style & ES_MULTILINE)) {
    const std::u16string fit = Fit(h, e, u"\r\n");
    if (fit.size() == 2) Replace(h, e, fit, true);
    return;
  }
  if (c < u' ') return;
  if ((style & ES_NUMBER) && (c < u'0' || c > u'9')) return;  // refused, as Windows refuses it
  if (style & ES_UPPERCASE) c = (c >= u'a' && c <= u'z') ? WCHAR(c - 32) : c;
  if (style & ES_LOWERCASE) c = (c >= u'A' && c <= u'Z') ? WCHAR(c + 32) : c;
  const std::u16string fit = Fit(h, e, std::u16string(1, c));
  if (!fit.empty()) Replace(h, e, fit, true);
}

// Where the caret goes on another line: the character nearest its column.
size_t OnLine(HWND h, const Edit& e, size_t line) {
  const POINT now = PointOf(h, e, e.caret);
  const RECT r = FormatRect(h, e);
  const LONG y = r.top + (LONG(line) - LONG(e.top_line)) * LineHeight(e) + LineHeight(e) / 2;
  return PositionAt(h, e, {now.x, y});
}

// The end of a line as the caret reaches it: before a wrapped line's last
// character (its end is the next line's start).
size_t LineEnd(const std::vector<EditLine>& lines, size_t i) {
  const EditLine& line = lines[i];
  const bool wrapped = i + 1 < lines.size() && lines[i + 1].start == line.end;
  return wrapped && line.end > line.start ? line.end - 1 : line.end;
}

void Key(HWND h, Edit& e, WPARAM vk) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool multi = IsMultiLine(h);
  const std::vector<EditLine> lines = Lines(h, e);
  const size_t line = LineOf(lines, e.caret);
  const size_t n = e.text.size();
  size_t to = e.caret;
  switch (vk) {
    case VK_LEFT:
      if (e.caret > 0) to = e.caret >= 2 && IsLineBreak(e.text, e.caret - 2) ? e.caret - 2 : e.caret - 1;
      break;
    case VK_RIGHT: to = std::min(n, e.caret + (IsLineBreak(e.text, e.caret) ? 2 : 1)); break;
    case VK_HOME: to = multi && !ctrl ? lines[line].start : 0; break;
    case VK_END: to = multi && !ctrl ? LineEnd(lines, line) : n; break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!multi) return;
      const size_t step = (vk == VK_PRIOR || vk == VK_NEXT) ? VisibleLines(h, e) : 1;
      const bool down = vk == VK_DOWN || vk == VK_NEXT;
      const size_t target = down ? std::min(lines.size() - 1, line + step) : line - std::min(line, step);
      if (target == line) return;
      if (step > 1) ScrollToLine(h, e, LONG_PTR(e.top_line) + (down ? 1 : -1) * LONG_PTR(step));
      to = OnLine(h, e, target);
      break;
    }
    case VK_DELETE:
      if (StyleOf(h) & ES_READONLY) return;
      if (e.Start() == e.End()) {
        if (e.caret >= n) return;
        e.anchor = e.caret + (IsLineBreak(e.text, e.caret) ? 2 : 1);
      }
      Replace(h, e, u"", true);
      return;
    default:
      return;
  }
  e.caret = to;
  if (!shift) e.anchor = to;
  Moved(h, e);
}

void SetSelection(HWND h, Edit& e, LONG_PTR start, LONG_PTR end) {
  const size_t n = e.text.size();
  if (start == -1) {
    e.anchor = e.caret;  // no selection
  } else {
    e.anchor = size_t(std::clamp<LONG_PTR>(start, 0, LONG_PTR(n)));
    e.caret = end < 0 ? n : size_t(std::min<LONG_PTR>(end, LONG_PTR(n)));
  }
  Moved(h, e);
}

void Scroll(HWND h, Edit& e, WORD code, WORD thumb) {
  if (code == SB_ENDSCROLL) return;
  const size_t count = Lines(h, e).size(), page = VisibleLines(h, e);
  const int last = int(count > page ? count - page : 0);
  ScrollToLine(h, e, scroll::Scrolled(code, int(e.top_line), 1, int(page), thumb, last));
  Scrolled(h, e);
}

void Paint(HWND h, Edit& e) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  const DWORD style = StyleOf(h);
  const bool passive = (style & ES_READONLY) || !IsWindowEnabled(h);
  HBRUSH background = ControlColour(h, passive ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc);
  RECT client;
  GetClientRect(h, &client);
  if (background) FillRect(dc, &client, background);
  if (e.font) SelectObject(dc, e.font);
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const bool multi = style & ES_MULTILINE;
  const RECT fr = FormatRect(h, e);
  // Text outside the formatting rectangle is clipped (a single line only
  // at its sides, so that a short field still shows whole characters).
  IntersectClipRect(dc, fr.left, multi ? fr.top : client.top, fr.right, multi ? fr.bottom : client.bottom);
  const std::u16string shown = ShownText(h, e);
  const std::vector<EditLine> lines = Lines(h, e);
  const int lh = LineHeight(e);
  const size_t first = multi ? std::min(e.top_line, lines.size() - 1) : 0;
  const size_t last = std::min(lines.size(), first + VisibleLines(h, e) + 1);
  const bool focused = GetFocus() == h;
  const bool show_selection = e.Start() != e.End() && (focused || (style & ES_NOHIDESEL));
  for (size_t i = first; i < last; ++i) {
    const EditLine& line = lines[i];
    const int x = LineLeft(h, e, shown, line) - e.x_scroll;
    const int y = fr.top + int(i - first) * lh;
    TextOutW(dc, x, y, shown.c_str() + line.start, int(line.end - line.start));
    // The selection, shown while focused (always with ES_NOHIDESEL).
    const size_t s = std::max(e.Start(), line.start), t = std::min(e.End(), line.end);
    if (!show_selection || s >= t) continue;
    const std::u16string_view view(shown);
    const int left = x + TextWidth(h, e.font, view.substr(line.start, s - line.start));
    const std::u16string_view part = view.substr(s, t - s);
    const RECT sel{left, y, left + TextWidth(h, e.font, part), y + lh};
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF text_colour = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOutW(dc, left, y, part.data(), int(part.size()));
    SetTextColor(dc, text_colour);
  }
  // The caret, where the next character goes, while there is no selection.
  if (focused && e.Start() == e.End()) {
    const POINT at = PointOf(h, e, e.caret);
    const RECT bar{at.x, at.y, at.x + 1, at.y + lh};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  EndPaint(h, &ps);
}

// The edit of a combo box hands it the keys that move its list.
HWND ComboParent(HWND h) {
  HWND parent = GetParent(h);
  WCHAR cls[16] = {};
  if (parent) GetClassNameW(parent, cls, 16);
  return std::u16string_view(cls) == u"ComboBox" ? parent : nullptr;
}

bool ComboKey(WPARAM vk) {
  return vk == VK_UP || vk == VK_DOWN || vk == VK_F4 || vk == VK_RETURN || vk == VK_ESCAPE;
}

POINT PointOfLParam(LPARAM lp) { return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

}  // namespace

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Edit* e = StateOf<Edit>(h);
  if (!e && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE: {
      Edit* made = Attach<Edit>(h);
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      if (cs && cs->lpszName && cs->lpszName[0] != 0xFFFF) made->text = cs->lpszName;
      // Only a single line masks its text.
      if (cs && (cs->style & ES_PASSWORD) && !(cs->style & ES_MULTILINE)) made->password = u'*';
      made->anchor = made->caret = 0;
      return TRUE;
    }
    case WM_NCDESTROY:
      Detach<Edit>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_GETDLGCODE: {
      UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      const auto* m = reinterpret_cast<const MSG*>(lp);
      if ((StyleOf(h) & ES_MULTILINE) && (StyleOf(h) & ES_WANTRETURN) && m && m->message == WM_KEYDOWN &&
          m->wParam == VK_RETURN)
        code |= DLGC_WANTMESSAGE;
      if (HWND combo = ComboParent(h)) code |= UINT(SendMessageW(combo, WM_GETDLGCODE, wp, lp)) & DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETTEXT: {
      // Setting the text selects nothing, forgets the undo, shows the
      // start and notifies. The limit is the user's: a program's text is
      // kept whole.
      e->text = lp ? reinterpret_cast<LPCWSTR>(lp) : u"";
      e->anchor = e->caret = 0;
      e->x_scroll = 0;
      e->top_line = 0;
      e->can_undo = false;
      e->modified = false;
      Shown(h, *e);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lp);
      if (!buffer || wp == 0) return 0;
      const size_t n = std::min(e->text.size(), size_t(wp) - 1);
      e->text.copy(buffer, n);
      buffer[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH:
      return LRESULT(e->text.size());
    case WM_CREATE:
      UpdateBars(h, *e);
      return 0;
    case WM_SIZE:
      // Fewer or more lines fit: the first one stays within the text.
      ScrollToLine(h, *e, LONG_PTR(e->top_line));
      UpdateBars(h, *e);
      return 0;
    case WM_SETFONT:
      e->font = reinterpret_cast<HFONT>(wp);
      UpdateBars(h, *e);
      if (lp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(e->font);
    case WM_PAINT:
      Paint(h, *e);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
      InvalidateRect(h, nullptr, TRUE);
      Notify(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, TRUE);
      Notify(h, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_CHAR:
      Type(h, *e, WCHAR(wp));
      return 0;
    case WM_KEYDOWN:
      if (HWND combo = ComboParent(h); combo && ComboKey(wp)) return SendMessageW(combo, msg, wp, lp);
      Key(h, *e, wp);
      return 0;
    case WM_SYSKEYDOWN:
      if (HWND combo = ComboParent(h); combo && (wp == VK_DOWN || wp == VK_UP)) return SendMessageW(combo, msg, wp, lp);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      // Shift+click extends the selection; pressing starts a drag that
      // moves the caret and keeps the anchor.
      e->caret = PositionAt(h, *e, PointOfLParam(lp));
      if (!(wp & MK_SHIFT)) e->anchor = e->caret;
      e->selecting = true;
      SetCapture(h);
      Moved(h, *e);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (!e->selecting || !(wp & MK_LBUTTON)) return DefWindowProcW(h, msg, wp, lp);
      if (const size_t at = PositionAt(h, *e, PointOfLParam(lp)); at != e->caret) {
        e->caret = at;
        Moved(h, *e);
      }
      return 0;
    case WM_LBUTTONUP:
      if (!e->selecting) return DefWindowProcW(h, msg, wp, lp);
      e->selecting = false;
      ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      e->selecting = false;
      return 0;
    case WM_LBUTTONDBLCLK:
      SetSelection(h, *e, 0, -1);
      return 0;
    case WM_VSCROLL:
      // From the field's WS_VSCROLL bar or its owner: the first line shown
      // is the field's own.
      if (IsMultiLine(h)) Scroll(h, *e, LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_HSCROLL:
      if (LOWORD(wp) == SB_ENDSCROLL) return 0;
      ScrollSideways(h, *e, LOWORD(wp), HIWORD(wp));
      Scrolled(h, *e);
      return 0;
    case WM_MOUSEWHEEL: {
      if (!IsMultiLine(h)) return DefWindowProcW(h, msg, wp, lp);
      if (const int lines = scroll::WheelLines(wp, &e->wheel)) {
        ScrollToLine(h, *e, LONG_PTR(e->top_line) + lines);
        Scrolled(h, *e);
      }
      return 0;
    }
    case EM_GETSEL: {
      const DWORD start = DWORD(e->Start()), end = DWORD(e->End());
      if (wp) *reinterpret_cast<DWORD*>(wp) = start;
      if (lp) *reinterpret_cast<DWORD*>(lp) = end;
      return MAKELPARAM(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL:
      SetSelection(h, *e, LONG_PTR(int(wp)), LONG_PTR(int(lp)));
      return 0;
    case EM_REPLACESEL: {
      const std::u16string fit = Fit(h, *e, lp ? reinterpret_cast<LPCWSTR>(lp) : u"");
      Replace(h, *e, fit, wp != 0);
      return 0;
    }
    case WM_COPY:
      Copy(h, *e);
      return 0;
    case WM_CUT:
      if (!e->password && !(StyleOf(h) & ES_READONLY) && Copy(h, *e)) Replace(h, *e, u"", true);
      return 0;
    case WM_PASTE:
      Paste(h, *e);
      return 0;
    case EM_LIMITTEXT:
      e->limit = wp ? std::min<size_t>(wp, kMaxLimit) : kMaxLimit;
      return 0;
    case EM_GETLIMITTEXT:
      return LRESULT(e->limit);
    case EM_CANUNDO:
      return e->can_undo;
    case EM_UNDO:
    case WM_UNDO: {
      if (!e->can_undo) return FALSE;
      // Undoing is itself undone by the next undo.
      std::swap(e->text, e->undo_text);
      std::swap(e->anchor, e->undo_anchor);
      std::swap(e->caret, e->undo_caret);
      e->modified = true;
      ScrollToCaret(h, *e);
      Shown(h, *e);
      return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
      e->can_undo = false;
      return 0;
    case EM_GETMODIFY:
      return e->modified;
    case EM_SETMODIFY:
      e->modified = wp != 0;
      return 0;
    case EM_GETLINECOUNT:
      return LRESULT(Lines(h, *e).size());
    case EM_GETFIRSTVISIBLELINE: {
      if (IsMultiLine(h)) return LRESULT(e->top_line);
      // A single line: the first character not scrolled off.
      const std::u16string shown = ShownText(h, *e);
      size_t i = 0;
      while (i < shown.size() && TextWidth(h, e->font, std::u16string_view(shown).substr(0, i)) < e->x_scroll) ++i;
      return LRESULT(i);
    }
    case EM_LINESCROLL: {
      if (!IsMultiLine(h)) return FALSE;
      ScrollToLine(h, *e, LONG_PTR(e->top_line) + LONG_PTR(lp));
      if (!Wraps(h) && wp) e->x_scroll = std::max(0, e->x_scroll + int(wp) * std::max(1, TextWidth(h, e->font, u"x")));
      Scrolled(h, *e);
      return TRUE;
    }
    case EM_GETRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = FormatRect(h, *e);
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      // Only a multi-line field takes a formatting rectangle; null gives
      // back the default one.
      if (!IsMultiLine(h)) return 0;
      e->has_rect = lp != 0;
      if (lp) e->rect = *reinterpret_cast<const RECT*>(lp);
      ScrollToLine(h, *e, LONG_PTR(e->top_line));
      UpdateBars(h, *e);
      if (msg == EM_SETRECT) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(h);
      SetWindowLongW(h, GWL_STYLE, LONG(wp ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      // Any field made without ES_PASSWORD is masked too; 0 shows the text
      // and takes ES_PASSWORD away. A multi-line field has no mask.
      if (IsMultiLine(h)) return 0;
      e->password = WCHAR(wp);
      if (!wp) SetWindowLongW(h, GWL_STYLE, LONG(StyleOf(h) & ~ES_PASSWORD));
      Moved(h, *e);
      return 0;
    case EM_GETPASSWORDCHAR:
      return e->password;
    case WM_CLEAR:
      if (!(StyleOf(h) & ES_READONLY) && e->Start() != e->End()) Replace(h, *e, u"", true);
      return 0;
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace velwin::controls
