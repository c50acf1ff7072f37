// EDIT: text entry with selection, limit, one-level undo, read-only,
// password and number styles. EN_UPDATE comes before the new text is
// shown and EN_CHANGE after, for typing, replacing, undoing and WM_SETTEXT.
#include <algorithm>

#include "controls/controls_internal.h"
#include "velwin/sysparams.h"

namespace velwin::controls {
namespace {

constexpr size_t kDefaultLimit = 30000;
constexpr size_t kMaxLimit = 0x7FFFFFFE;
constexpr int kMargin = 1;

struct Edit {
  std::u16string text;
  size_t anchor = 0, caret = 0;  // the selection runs between them
  size_t limit = kDefaultLimit;
  HFONT font = nullptr;
  WCHAR password = u'*';
  bool modified = false;
  bool can_undo = false;
  std::u16string undo_text;
  size_t undo_anchor = 0, undo_caret = 0;

  size_t Start() const { return std::min(anchor, caret); }
  size_t End() const { return std::max(anchor, caret); }
};

// The text as shown: the password character in place of each character.
std::u16string Shown(HWND h, const Edit& e) {
  if ((StyleOf(h) & ES_PASSWORD) && e.password) return std::u16string(e.text.size(), e.password);
  return e.text;
}

// The new text is laid out (invalidated), announced (EN_UPDATE), shown,
// then reported (EN_CHANGE).
void Shown(HWND h) {
  InvalidateRect(h, nullptr, TRUE);
  Notify(h, EN_UPDATE);
  UpdateWindow(h);
  Notify(h, EN_CHANGE);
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
  Shown(h);
}

// What may be inserted of a typed or replaced text: the limit (EN_MAXTEXT
// when it cuts) and, for a single line without ES_AUTOHSCROLL, the width.
std::u16string Fit(HWND h, Edit& e, std::u16string_view with) {
  const size_t room = e.limit - std::min(e.limit, e.text.size() - (e.End() - e.Start()));
  std::u16string take(with.substr(0, std::min(room, with.size())));
  const DWORD style = StyleOf(h);
  if (!(style & (ES_AUTOHSCROLL | ES_MULTILINE))) {
    RECT r;
    GetClientRect(h, &r);
    while (!take.empty()) {
      std::u16string after = e.text;
      after.replace(e.Start(), e.End() - e.Start(), take);
      if (TextWidth(h, e.font, after) <= r.right - 2 * kMargin) break;
      take.pop_back();
    }
  }
  if (take.size() < with.size()) Notify(h, EN_MAXTEXT);
  return take;
}

void Type(HWND h, Edit& e, WCHAR c) {
  const DWORD style = StyleOf(h);
  if (style & ES_READONLY) return;
  if (c == 8) {  // Backspace
    if (e.Start() == e.End()) {
      if (e.caret == 0) return;
      e.anchor = e.caret - 1;
    }
    Replace(h, e, u"", true);
    return;
  }
  if (c == 1) {  // Ctrl+A
    e.anchor = 0;
    e.caret = e.text.size();
    InvalidateRect(h, nullptr, TRUE);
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

void Key(HWND h, Edit& e, WPARAM vk) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  size_t to = e.caret;
  switch (vk) {
    case VK_LEFT: to = e.caret > 0 ? e.caret - 1 : 0; break;
    case VK_RIGHT: to = std::min(e.text.size(), e.caret + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = e.text.size(); break;
    case VK_DELETE:
      if (StyleOf(h) & ES_READONLY) return;
      if (e.Start() == e.End()) {
        if (e.caret >= e.text.size()) return;
        e.anchor = e.caret + 1;
      }
      Replace(h, e, u"", true);
      return;
    default:
      return;
  }
  e.caret = to;
  if (!shift) e.anchor = to;
  InvalidateRect(h, nullptr, TRUE);
}

void SetSelection(HWND h, Edit& e, LONG_PTR start, LONG_PTR end) {
  const size_t n = e.text.size();
  if (start == -1) {
    e.anchor = e.caret;  // no selection
  } else {
    e.anchor = size_t(std::clamp<LONG_PTR>(start, 0, LONG_PTR(n)));
    e.caret = end < 0 ? n : size_t(std::min<LONG_PTR>(end, LONG_PTR(n)));
  }
  InvalidateRect(h, nullptr, TRUE);
}

// The character position under a client x.
size_t PositionAt(HWND h, const Edit& e, int x) {
  const std::u16string shown = Shown(h, e);
  for (size_t i = 0; i < shown.size(); ++i) {
    const int left = TextWidth(h, e.font, std::u16string_view(shown).substr(0, i));
    const int right = TextWidth(h, e.font, std::u16string_view(shown).substr(0, i + 1));
    if (x - kMargin < (left + right) / 2) return i;
  }
  return shown.size();
}

void Paint(HWND h, Edit& e) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  const DWORD style = StyleOf(h);
  const bool passive = (style & ES_READONLY) || !IsWindowEnabled(h);
  HBRUSH background = ControlColour(h, passive ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, dc);
  RECT r;
  GetClientRect(h, &r);
  if (background) FillRect(dc, &r, background);
  if (e.font) SelectObject(dc, e.font);
  SetBkMode(dc, TRANSPARENT);
  if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const std::u16string shown = Shown(h, e);
  const int width = TextWidth(h, e.font, shown);
  int x = kMargin;
  if (!(style & ES_MULTILINE)) {
    if ((style & 3) == ES_CENTER) x = (r.right - width) / 2;
    if ((style & 3) == ES_RIGHT) x = r.right - kMargin - width;
  }
  TextOutW(dc, x, kMargin, shown.c_str(), int(shown.size()));
  // The selection, shown while focused (always with ES_NOHIDESEL).
  if (e.Start() != e.End() && (GetFocus() == h || (style & ES_NOHIDESEL))) {
    const int left = x + TextWidth(h, e.font, std::u16string_view(shown).substr(0, e.Start()));
    const std::u16string_view part = std::u16string_view(shown).substr(e.Start(), e.End() - e.Start());
    const RECT sel{left, kMargin, left + TextWidth(h, e.font, part), kMargin + FontHeight(e.font)};
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOutW(dc, left, kMargin, part.data(), int(part.size()));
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

}  // namespace

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Edit* e = StateOf<Edit>(h);
  if (!e && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE: {
      Edit* made = Attach<Edit>(h);
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      if (cs && cs->lpszName && cs->lpszName[0] != 0xFFFF) made->text = cs->lpszName;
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
      // Setting the text selects nothing, forgets the undo and notifies.
      // The limit is the user's: a program's text is kept whole.
      e->text = lp ? reinterpret_cast<LPCWSTR>(lp) : u"";
      e->anchor = e->caret = 0;
      e->can_undo = false;
      e->modified = false;
      Shown(h);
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
    case WM_SETFONT:
      e->font = reinterpret_cast<HFONT>(wp);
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
    case WM_LBUTTONDOWN:
      SetFocus(h);
      e->anchor = e->caret = PositionAt(h, *e, GET_X_LPARAM(lp));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDBLCLK:
      SetSelection(h, *e, 0, -1);
      return 0;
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
      Shown(h);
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
    case EM_GETLINECOUNT: {
      size_t lines = 1;
      if (StyleOf(h) & ES_MULTILINE)
        for (size_t i = 0; i + 1 < e->text.size(); ++i)
          if (e->text[i] == u'\r' && e->text[i + 1] == u'\n') ++lines;
      return LRESULT(lines);
    }
    case EM_SETREADONLY: {
      const DWORD style = StyleOf(h);
      SetWindowLongW(h, GWL_STYLE, LONG(wp ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      e->password = WCHAR(wp);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR:
      return (StyleOf(h) & ES_PASSWORD) ? e->password : 0;
    case WM_CLEAR:
      if (!(StyleOf(h) & ES_READONLY) && e->Start() != e->End()) Replace(h, *e, u"", true);
      return 0;
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace velwin::controls
