// The up-down control: two arrow buttons that step a position within a
// range, shown in a buddy window's text when asked (UDS_SETBUDDYINT).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "commctrl/commctrl_internal.h"
#include "velwin/sysparams.h"

namespace velwin::commctrl {
namespace {

using controls::StyleOf;

struct UpDown {
  int lower = 100;  // the documented default range runs from 100 down to 0
  int upper = 0;
  int pos = 0;
  HWND buddy = nullptr;
  int pressed = 0;  // +1 the up (right) button, -1 the down (left) one
  int base = 10;    // the buddy's digits: decimal (signed) or hexadecimal (unsigned)
};

UpDown* UpDownOf(HWND h) { return controls::StateOf<UpDown>(h); }

// The buddy's arrow keys reach the up-down through a subclass kept in two
// properties: the up-down, and the procedure that was there before.
constexpr const char16_t* kBuddyOwnerProp = u"VelUpDownOwner";
constexpr const char16_t* kBuddyPreviousProp = u"VelUpDownPrevious";

void Step(HWND h, UpDown& u, int direction);

LRESULT CALLBACK BuddyProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropW(h, kBuddyPreviousProp));
  HWND owner = static_cast<HWND>(GetPropW(h, kBuddyOwnerProp));
  if (owner && IsWindow(owner) && (msg == WM_KEYDOWN || msg == WM_KEYUP)) {
    const bool horizontal = StyleOf(owner) & UDS_HORZ;
    const int direction = wp == (horizontal ? VK_RIGHT : VK_UP) ? 1 : wp == (horizontal ? VK_LEFT : VK_DOWN) ? -1 : 0;
    if (direction && msg == WM_KEYDOWN) {
      Step(owner, *UpDownOf(owner), direction);
      return 0;
    }
    if (direction) {
      SendMessageW(GetParent(owner), horizontal ? WM_HSCROLL : WM_VSCROLL,
                   MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(owner));
      return 0;
    }
  }
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropW(h, kBuddyOwnerProp);
    RemovePropW(h, kBuddyPreviousProp);
  }
  return previous ? CallWindowProcW(previous, h, msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
}

void Unhook(HWND buddy) {
  if (!buddy || !IsWindow(buddy) || !GetPropW(buddy, kBuddyPreviousProp)) return;
  RemovePropW(buddy, kBuddyOwnerProp);
  // Only when no later subclass sits on top of ours; otherwise ours stays in
  // the chain and passes everything on.
  if (GetWindowLongPtrW(buddy, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&BuddyProc)) {
    SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(buddy, kBuddyPreviousProp)));
    RemovePropW(buddy, kBuddyPreviousProp);
  }
}

std::u16string Format(int value, bool thousands) {
  const std::string digits = std::to_string(value < 0 ? -int64_t(value) : int64_t(value));
  std::u16string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (thousands && i && (digits.size() - i) % 3 == 0) out += u',';
    out += char16_t(digits[i]);
  }
  return value < 0 ? u"-" + out : out;
}

std::u16string FormatHex(int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, uint32_t(value), 16).ptr;
  std::u16string out = u"0x";
  for (const char* c = digits; c != end; ++c) out += char16_t(std::toupper(static_cast<unsigned char>(*c)));
  return out;
}

void ShowInBuddy(HWND h, const UpDown& u) {
  if (!u.buddy || !(StyleOf(h) & UDS_SETBUDDYINT)) return;
  const std::u16string text = u.base == 16 ? FormatHex(u.pos) : Format(u.pos, !(StyleOf(h) & UDS_NOTHOUSANDS));
  SetWindowTextW(u.buddy, text.c_str());
}

int Low(const UpDown& u) { return std::min(u.lower, u.upper); }
int High(const UpDown& u) { return std::max(u.lower, u.upper); }

// The position, first read back from the buddy's text (which the user may
// have typed over); *error when that text is no number in the range.
int ReadPos(HWND h, UpDown& u, bool* error) {
  *error = false;
  if (!u.buddy || !(StyleOf(h) & UDS_SETBUDDYINT)) return u.pos;
  std::string text;
  for (char16_t c : controls::TextOf(u.buddy)) {
    if (c == u',') continue;
    if (c > 0x7F) {
      *error = true;
      return u.pos;
    }
    text += char(c);
  }
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  std::from_chars_result read{};
  if (u.base == 16) {
    // Hexadecimal digits are unsigned, with or without their "0x".
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) first += 2;
    uint32_t bits = 0;
    read = std::from_chars(first, last, bits, 16);
    value = int(bits);
  } else {
    read = std::from_chars(first, last, value);
  }
  const auto [end, ec] = read;
  if (ec != std::errc() || end != last || first == last || value < Low(u) || value > High(u)) {
    *error = true;
    return u.pos;
  }
  u.pos = value;
  return value;
}

int SetPos(HWND h, UpDown& u, int pos) {
  const int previous = u.pos;
  u.pos = std::clamp(pos, Low(u), High(u));
  ShowInBuddy(h, u);
  return previous;
}

// One step towards the upper end (direction +1, the up or right button) or
// the lower end; the parent sees UDN_DELTAPOS first and a nonzero answer
// cancels the step.
void Step(HWND h, UpDown& u, int direction) {
  bool error = false;
  const int from = ReadPos(h, u, &error);
  NMUPDOWN nm{};
  nm.iPos = from;
  nm.iDelta = u.upper >= u.lower ? direction : -direction;
  if (NotifyParent(h, UDN_DELTAPOS, &nm.hdr)) return;
  int to = from + nm.iDelta;
  if (to < Low(u) || to > High(u)) {
    if (!(StyleOf(h) & UDS_WRAP)) return;
    to = to < Low(u) ? High(u) : Low(u);
  }
  u.pos = to;
  ShowInBuddy(h, u);
  SendMessageW(GetParent(h), (StyleOf(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(to)),
               reinterpret_cast<LPARAM>(h));
}

// The up (or right) button's half of the client area, and the other one.
RECT Half(HWND h, int direction) {
  RECT r;
  GetClientRect(h, &r);
  if (StyleOf(h) & UDS_HORZ) {
    const int mid = r.right / 2;
    return direction > 0 ? RECT{mid, 0, r.right, r.bottom} : RECT{0, 0, mid, r.bottom};
  }
  const int mid = r.bottom / 2;
  return direction > 0 ? RECT{0, 0, r.right, mid} : RECT{0, mid, r.right, r.bottom};
}

HWND SetBuddy(HWND h, UpDown& u, HWND buddy) {
  HWND old = u.buddy;
  Unhook(old);
  u.buddy = buddy;
  if (!buddy) return old;
  const DWORD style = StyleOf(h);
  if (style & UDS_ARROWKEYS) {
    if (!GetPropW(buddy, kBuddyPreviousProp)) {
      SetPropW(buddy, kBuddyPreviousProp, reinterpret_cast<HANDLE>(GetWindowLongPtrW(buddy, GWLP_WNDPROC)));
      SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
    }
    SetPropW(buddy, kBuddyOwnerProp, h);
  }
  if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
    // Beside the buddy, as tall as it, the buddy narrowed by our width.
    RECT b;
    GetWindowRect(buddy, &b);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&b), 2);
    RECT own;
    GetWindowRect(h, &own);
    const int width = own.right - own.left;
    const int buddy_width = std::max(0, int(b.right - b.left) - width);
    const int x = (style & UDS_ALIGNRIGHT) ? b.left + buddy_width : b.left;
    SetWindowPos(buddy, nullptr, (style & UDS_ALIGNRIGHT) ? b.left : b.left + width, b.top, buddy_width,
                 b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(h, nullptr, x, b.top, width, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return old;
}

void Paint(HWND h, const UpDown& u) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  const bool horizontal = StyleOf(h) & UDS_HORZ;
  const COLORREF arrow = GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  for (int direction : {1, -1}) {
    RECT r = Half(h, direction);
    DrawEdge(dc, &r, u.pressed == direction ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    if (u.pressed == direction) OffsetRect(&r, 1, 1);
    const Arrow a = horizontal ? (direction > 0 ? Arrow::kRight : Arrow::kLeft) : (direction > 0 ? Arrow::kUp : Arrow::kDown);
    DrawArrow(dc, r, a, arrow);
  }
  EndPaint(h, &ps);
}

}  // namespace

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  UpDown* u = UpDownOf(h);
  if (!u && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE:
      controls::Attach<UpDown>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_CREATE:
      if (StyleOf(h) & UDS_AUTOBUDDY) SetBuddy(h, *u, GetWindow(h, GW_HWNDPREV));
      return 0;
    case WM_DESTROY:
      Unhook(u->buddy);
      return 0;
    case WM_NCDESTROY:
      controls::Detach<UpDown>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_PAINT:
      Paint(h, *u);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      const RECT up = Half(h, 1);
      u->pressed = PtInRect(&up, pt) ? 1 : -1;
      // The user goes on typing where the number is.
      if (u->buddy && GetFocus() != u->buddy) SetFocus(u->buddy);
      SetCapture(h);
      InvalidateRect(h, nullptr, TRUE);
      Step(h, *u, u->pressed);
      return 0;
    }
    case WM_LBUTTONUP:
      if (GetCapture() == h) {
        ReleaseCapture();  // WM_CAPTURECHANGED releases the button
        SendMessageW(GetParent(h), (StyleOf(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(h));
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (u->pressed) {
        u->pressed = 0;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    case UDM_SETRANGE:
      u->upper = short(LOWORD(lp));
      u->lower = short(HIWORD(lp));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(WORD(u->upper), WORD(u->lower));
    case UDM_SETRANGE32:
      u->lower = int(wp);
      u->upper = int(lp);
      return 0;
    case UDM_GETRANGE32:
      if (wp) *reinterpret_cast<int*>(wp) = u->lower;
      if (lp) *reinterpret_cast<int*>(lp) = u->upper;
      return 0;
    case UDM_SETPOS:
      return SetPos(h, *u, short(LOWORD(lp)));
    case UDM_SETPOS32:
      return SetPos(h, *u, int(lp));
    case UDM_GETPOS: {
      bool error = false;
      const int pos = ReadPos(h, *u, &error);
      return MAKELONG(WORD(pos), error ? 1 : 0);
    }
    case UDM_GETPOS32: {
      bool error = false;
      const int pos = ReadPos(h, *u, &error);
      if (lp) *reinterpret_cast<BOOL*>(lp) = error ? TRUE : FALSE;
      return pos;
    }
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(SetBuddy(h, *u, reinterpret_cast<HWND>(wp)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(u->buddy);
    case UDM_SETBASE: {
      if (wp != 10 && wp != 16) return 0;
      const int previous = u->base;
      u->base = int(wp);
      ShowInBuddy(h, *u);
      return previous;
    }
    case UDM_GETBASE:
      return u->base;
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace velwin::commctrl
