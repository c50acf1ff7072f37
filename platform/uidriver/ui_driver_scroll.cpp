// The UI driver's verbs for lists and trees: a drag, the wheel and a walk
// down a tree by its items' texts.
#include <cstring>
#include <string>

#include "velwin/commctrl.h"
#include "velwin/scroll.h"
#include "velwin/testing/ui_driver.h"
#include "tree_items.h"

namespace velwin::testing {
namespace {

using tree_items::Next;

// The first of the items from `first` on (siblings) whose text starts with `start`.
HTREEITEM Sibling(HWND tree, HTREEITEM first, std::u16string_view start) {
  for (HTREEITEM h = first; h; h = Next(tree, h, TVGN_NEXT)) {
    if (std::u16string_view(tree_items::Text(tree, h)).substr(0, start.size()) == start) return h;
  }
  return nullptr;
}

bool ClickLabel(HWND tree, HTREEITEM h) {
  RECT r{};
  // The message takes the item in the rectangle's first bytes.
  const auto put_item = [&r, h] { std::memcpy(&r, &h, sizeof h); };
  put_item();
  if (!SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(h)) ||
      !SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)))
    return false;
  // The middle of what shows of the label, which a sideways scroll may cut;
  // one scrolled out of sight is brought back as a user drags the thumb.
  RECT client;
  GetClientRect(tree, &client);
  if (r.right <= 0 || r.left >= client.right) {
    const int to = GetScrollPos(tree, SB_HORZ) + int(r.left);
    SendMessageW(tree, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, to < 0 ? 0 : to), 0);
    put_item();
    if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) return false;
  }
  const LONG left = r.left < 0 ? 0 : r.left, right = r.right > client.right ? client.right : r.right;
  if (left >= right) return false;
  return ClickAt(tree, POINT{(left + right) / 2, (r.top + r.bottom) / 2});
}

}  // namespace

bool Drag(HWND hwnd, POINT from, POINT to) {
  if (!IsWindow(hwnd) || !IsWindowVisible(hwnd)) return false;
  ClientToScreen(hwnd, &from);
  ClientToScreen(hwnd, &to);
  input::MouseMove(from);
  input::MouseButton(from, input::Button::kLeft, true);
  // On its way in a few steps, as a hand moves, all queued before the
  // queue is worked: a drag's tracking reads them in its own loop.
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i)
    input::MouseMove(POINT{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps});
  input::MouseButton(to, input::Button::kLeft, false);
  PumpUntilIdle();
  if (input::ManualClockInUse()) input::AdvanceClock(GetDoubleClickTime() + 1);
  return true;
}

bool Wheel(HWND hwnd, int notches) {
  if (!IsWindow(hwnd) || !IsWindowVisible(hwnd)) return false;
  // The wheel goes to the focus: the control takes it first unless it or
  // a child of its own (a combo box's edit) has it.
  HWND focus = GetFocus();
  if (focus != hwnd && !IsChild(hwnd, focus)) {
    SetFocus(hwnd);
    PumpUntilIdle();
  }
  RECT r{};
  GetWindowRect(hwnd, &r);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  input::MouseMove(centre);
  for (int i = 0; i < (notches < 0 ? -notches : notches); ++i)
    input::MouseWheel(centre, notches < 0 ? -WHEEL_DELTA : WHEEL_DELTA);
  PumpUntilIdle();
  return true;
}

bool ClickTreePath(HWND tree, std::u16string_view path) {
  WCHAR cls[32] = {};
  GetClassNameW(tree, cls, 32);
  if (std::u16string_view(cls) != WC_TREEVIEWW || path.empty()) return false;
  HTREEITEM level = Next(tree, nullptr, TVGN_ROOT);
  for (size_t from = 0;;) {
    const size_t cut = path.find(u'/', from);
    const std::u16string_view name = path.substr(from, cut == std::u16string_view::npos ? path.npos : cut - from);
    HTREEITEM item = Sibling(tree, level, name);
    if (!item || !ClickLabel(tree, item)) return false;
    if (cut == std::u16string_view::npos) return true;
    // Opened as a user opens it: chosen, then the right arrow.
    const UINT state = UINT(SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED));
    if (!(state & TVIS_EXPANDED)) Key(VK_RIGHT);
    level = Next(tree, item, TVGN_CHILD);
    from = cut + 1;
  }
}

}  // namespace velwin::testing
