// Registration of the common controls and what they share.
#include <mutex>

#include "commctrl/commctrl_internal.h"
#include "velwin/cursor.h"
#include "velwin/last_error.h"

using namespace velwin;

namespace velwin::commctrl {

// The message is sent, not posted, so header may live on the caller's stack. Where NMHDR heads a
// larger structure, such as NMDATETIMECHANGE, the parent casts the same pointer back to it, so
// header must be that structure's first member.
LRESULT NotifyParent(HWND control, UINT code, NMHDR* header) {
  header->hwndFrom = control;
  header->idFrom = UINT_PTR(GetDlgCtrlID(control));
  header->code = code;
  return SendMessageW(GetParent(control), WM_NOTIFY, WPARAM(header->idFrom), reinterpret_cast<LPARAM>(header));
}

void DrawArrow(HDC dc, const RECT& r, Arrow direction, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  const bool vertical = direction == Arrow::kUp || direction == Arrow::kDown;
  // along runs in the pointing direction and across at right angles to it, so one loop serves all
  // four arrows. An up arrow in a box 16 wide and 10 high gets min(5, 7) = 5 rows, the widest 9
  // pixels.
  const int along = vertical ? r.bottom - r.top : r.right - r.left;
  const int across = vertical ? r.right - r.left : r.bottom - r.top;
  // Rows of 1, 3, 5, ... pixels, as tall as fits both ways.
  const int rows = std::max(1, std::min(along / 2, (across + 1) / 2 - 1));
  const int mid_across = (vertical ? r.left + r.right : r.top + r.bottom) / 2;
  const int start = (vertical ? r.top + r.bottom : r.left + r.right) / 2 - rows / 2;
  const bool tip_first = direction == Arrow::kUp || direction == Arrow::kLeft;
  for (int i = 0; i < rows; ++i) {
    const int half = tip_first ? i : rows - 1 - i;
    const int at = start + i;
    if (vertical) {
      // LineTo leaves out its end point; the + 1 makes the row 2 * half + 1 pixels long.
      MoveToEx(dc, mid_across - half, at, nullptr);
      LineTo(dc, mid_across + half + 1, at);
    } else {
      MoveToEx(dc, at, mid_across - half, nullptr);
      LineTo(dc, at, mid_across + half + 1);
    }
  }
  // A pen must be out of the DC before it is deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace velwin::commctrl

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct Class {
    DWORD flags;
    const char16_t* name;
    WNDPROC proc;
    UINT style;
  };
  static const Class kClasses[] = {
      // The date and time picker's arrows are an up-down child.
      {ICC_UPDOWN_CLASS | ICC_DATE_CLASSES, UPDOWN_CLASSW, commctrl::UpDownProc, 0},
      {ICC_DATE_CLASSES, DATETIMEPICK_CLASSW, commctrl::DateTimePickerProc, 0},
      {ICC_LISTVIEW_CLASSES, WC_LISTVIEWW, commctrl::ListViewProc, CS_DBLCLKS},
      {ICC_TREEVIEW_CLASSES, WC_TREEVIEWW, commctrl::TreeViewProc, CS_DBLCLKS},
      {ICC_BAR_CLASSES, TRACKBAR_CLASSW, commctrl::TrackbarProc, 0},
      {ICC_TAB_CLASSES, WC_TABCONTROLW, commctrl::TabControlProc, CS_DBLCLKS},
      {ICC_BAR_CLASSES | ICC_TAB_CLASSES, TOOLTIPS_CLASSW, commctrl::ToolTipProc, CS_DBLCLKS | CS_SAVEBITS},
  };
  static std::mutex lock;
  // Holds lookup and registration together, so that two threads cannot both find a class missing
  // and both register it.
  std::lock_guard guard(lock);
  for (const Class& c : kClasses) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // Classes that already exist are skipped, so repeated calls succeed.
    if (!(picce->dwICC & c.flags) || GetClassInfoExW(nullptr, c.name, &existing)) continue;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = c.style | CS_GLOBALCLASS;
    wc.lpfnWndProc = c.proc;
    wc.cbWndExtra = controls::kStateBytes;
    wc.lpszClassName = c.name;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    if (!RegisterClassExW(&wc)) return FALSE;
  }
  return TRUE;
}
