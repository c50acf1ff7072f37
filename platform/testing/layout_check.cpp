// The layout check: geometry from the window layer, text extents measured
// as the controls draw them (velwin's DrawTextW at the control's font).
#include "velwin/testing/layout_check.h"

#include <algorithm>
#include <string_view>

#include "velwin/controls.h"
#include "velwin/gdi.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"
#include "velwin/utf.h"
#include "velwin/window.h"
#include "velwin/window_pos.h"

namespace velwin::testing {
namespace {

std::u16string ClassOf(HWND h) {
  WCHAR name[64] = {};
  GetClassNameW(h, name, 64);
  return name;
}

std::u16string TextOf(HWND h) {
  const int length = GetWindowTextLengthW(h);
  // The extra unit is room for the terminator; the resize then cuts the string to what was really
  // copied, which also drops that terminator.
  std::u16string text(size_t(std::max(length, 0)) + 1, u'\0');
  text.resize(size_t(GetWindowTextW(h, text.data(), length + 1)));
  return text;
}

DWORD StyleOf(HWND h) { return DWORD(GetWindowLongPtrW(h, GWL_STYLE)); }

// "control 1003 \"Copies\"", or the class for a control without an id.
std::string Name(HWND h) {
  const std::u16string text = TextOf(h);
  std::string name = "control " + std::to_string(GetDlgCtrlID(h)) + " (" + ToUtf8(ClassOf(h)) + ")";
  if (!text.empty()) name += " \"" + ToUtf8(text.substr(0, 40)) + "\"";
  return name;
}

std::string Box(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// The window's rectangle in its parent's client coordinates.
RECT InParent(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  // A RECT is passed as two POINTs, so both corners move from screen to parent coordinates in one
  // call.
  MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool IsGroupBox(HWND h) { return ClassOf(h) == u"Button" && (StyleOf(h) & BS_TYPEMASK) == BS_GROUPBOX; }
bool IsTab(HWND h) { return ClassOf(h) == u"SysTabControl32"; }

// The size the text needs inside the room the control gives it, or false
// for a control whose text is not checked (pictures, owner-drawn, cut
// short with an ellipsis by design).
bool TextRoom(HWND h, SIZE* room, UINT* format) {
  RECT client{};
  GetClientRect(h, &client);
  const DWORD style = StyleOf(h);
  const std::u16string cls = ClassOf(h);
  if (cls == u"Static") {
    const DWORD type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
      return false;
    // Text the control itself shortens with an ellipsis can't overflow, so it is not measured.
    if (style & SS_ELLIPSISMASK) return false;
    *format = DT_EXPANDTABS | ((type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) ? DT_SINGLELINE : DT_WORDBREAK) |
              ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    *room = {client.right, client.bottom};
    return true;
  }
  if (cls != u"Button" || (style & (BS_ICON | BS_BITMAP))) return false;
  const DWORD type = style & BS_TYPEMASK;
  const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  switch (type) {
    // The edge is taken off on both sides: a 50 x 20 button leaves 46 x 16 for its text, a default
    // one 44 x 14.
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: {
      // Inside the raised edge (and the default button's frame).
      const int edge = type == BS_DEFPUSHBUTTON ? 3 : 2;
      *room = {client.right - 2 * edge, client.bottom - 2 * edge};
      *format = lines;
      return true;
    }
    // The title gets the full client height but 16 pixels less width, so in practice a long title
    // is caught by its width.
    case BS_GROUPBOX:
      *room = {client.right - 16, client.bottom};
      *format = DT_SINGLELINE;
      return true;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      // The check mark's box and a gap of 4 pixels come off the width; the text keeps the whole
      // height.
      const int box = GetSystemMetrics(SM_CXMENUCHECK) - 2;
      *room = {client.right - box - 4, client.bottom};
      *format = lines;
      return true;
    }
    default: return false;
  }
}

// Measures the text with the format TextRoom picked and compares the result with the room. Wrapped
// text mostly shows up as too high, single-line text as too wide. Controls without text, or of a
// kind TextRoom declines, give no finding.
void CheckText(HWND h, std::vector<LayoutFinding>* out) {
  SIZE room{};
  UINT format = 0;
  const std::u16string text = TextOf(h);
  if (text.empty() || !TextRoom(h, &room, &format)) return;
  HDC dc = GetDC(h);
  HGDIOBJ old = nullptr;
  // Without the control's own font the extents would be those of the DC's default font. A control
  // that reports no font is measured with that default.
  if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0))) old = SelectObject(dc, font);
  // The room can be zero or negative in a tiny control, for example 4 - 2 * 3 = -2 for a default
  // button 4 pixels wide. The measuring width is held at 1 at least, while the comparison below
  // still uses the real room.
  RECT need{0, 0, std::max<LONG>(room.cx, 1), 0};
  DrawTextW(dc, text.c_str(), int(text.size()), &need, format | DT_CALCRECT);
  // The font belongs to the control, so it is taken out of the DC before the DC is released.
  if (old) SelectObject(dc, old);
  ReleaseDC(h, dc);
  const LONG width = need.right - need.left, height = need.bottom - need.top;
  if (width <= room.cx && height <= room.cy) return;
  out->push_back({LayoutFinding::Kind::kTextDoesNotFit, h, nullptr,
                  "the text of " + Name(h) + " does not fit: it needs " + std::to_string(width) + "x" +
                      std::to_string(height) + " pixels, the control gives it " + std::to_string(room.cx) + "x" +
                      std::to_string(room.cy)});
}

// Pairs are compared by control id in either order. The walk passes the same list to each level,
// so a named pair is allowed wherever siblings with those ids occur.
bool Allowed(HWND a, HWND b, const LayoutAllowances& allowed) {
  const int ia = GetDlgCtrlID(a), ib = GetDlgCtrlID(b);
  return std::any_of(allowed.overlapping.begin(), allowed.overlapping.end(), [&](const auto& pair) {
    return (pair.first == ia && pair.second == ib) || (pair.first == ib && pair.second == ia);
  });
}

// Walks the visible children depth first. Each child is compared only with the siblings already in
// shown, so a pair is reported once, with the earlier sibling as window and the later one as
// other.
void CheckChildren(HWND parent, const LayoutAllowances& allowed, std::vector<LayoutFinding>* out) {
  RECT client{};
  GetClientRect(parent, &client);
  std::vector<std::pair<HWND, RECT>> shown;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // Skipping here also leaves out everything below a hidden child, since the recursion is at the
    // end of the loop body.
    if (!IsWindowVisible(child)) continue;
    const RECT r = InParent(child);
    // A control without area can't stick out visibly, so it is not reported. Right and bottom are
    // exclusive: in a client area 200 wide, right = 200 still fits and 201 does not.
    if (r.right > r.left && r.bottom > r.top &&
        (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom))
      out->push_back({LayoutFinding::Kind::kOutsideParent, child, nullptr,
                      Name(child) + " at " + Box(r) + " reaches outside its parent's client area " + Box(client)});
    CheckText(child, out);
    for (const auto& [sibling, other] : shown) {
      RECT both{};
      // Rectangles that merely share an edge have no common area and pass.
      if (!IntersectRect(&both, &r, &other)) continue;
      // Group boxes and tab controls are meant to lie around or under their siblings, so an
      // overlap with one is normal.
      if (IsGroupBox(child) || IsGroupBox(sibling) || IsTab(child) || IsTab(sibling)) continue;
      if (Allowed(child, sibling, allowed)) continue;
      out->push_back({LayoutFinding::Kind::kOverlap, sibling, child,
                      Name(sibling) + " at " + Box(other) + " and " + Name(child) + " at " + Box(r) + " overlap"});
    }
    // Added after the comparison, or the child would be found to overlap itself.
    shown.emplace_back(child, r);
    CheckChildren(child, allowed, out);
  }
}

}  // namespace

// The screen test looks at the root window, while the walk starts at the window passed in, so a
// page inside a larger dialog can be checked by itself. The text of that window is not measured. A
// handle that is no window gives an empty list, the same result as a sound layout.
std::vector<LayoutFinding> CheckLayout(HWND window, const LayoutAllowances& allowed) {
  std::vector<LayoutFinding> out;
  if (!IsWindow(window)) return out;
  HWND top = GetAncestor(window, GA_ROOT);
  RECT r{};
  GetWindowRect(top, &r);
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (r.left < screen.left || r.top < screen.top || r.right > screen.right || r.bottom > screen.bottom)
    out.push_back({LayoutFinding::Kind::kOffScreen, top, nullptr,
                   "the window \"" + ToUtf8(TextOf(top)) + "\" at " + Box(r) + " is not wholly on the screen " +
                       Box(screen)});
  CheckChildren(window, allowed, &out);
  return out;
}

}  // namespace velwin::testing
