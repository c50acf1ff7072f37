// GetWindowLongPtrW and its kin: the window's fields and its extra bytes.
#include <cstring>

#include "velwin/last_error.h"
#include "window/window_state.h"

namespace velwin::window {
namespace {

// These slots hold full pointers or handles, which 32 bits could cut short, so the 32-bit
// functions refuse them.
bool IsPointerOnly(int index) {
  return index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT;
}

// The value at an index, read with width bytes for the extra bytes.
bool ReadLocked(const Window& w, int index, size_t width, LONG_PTR* value) {
  if (index >= 0) {
    // Computed as size_t, so a large index does not overflow. With 20 extra bytes and a width of
    // 8, index 12 ends exactly at 20 and is allowed, while 13 is not.
    if (static_cast<size_t>(index) + width > w.extra.size()) return false;
    if (width == sizeof(LONG)) {
      LONG v;
      // Copied bytewise because the index need not be a multiple of the width.
      std::memcpy(&v, w.extra.data() + index, sizeof v);
      *value = v;
    } else {
      std::memcpy(value, w.extra.data() + index, sizeof *value);
    }
    return true;
  }
  switch (index) {
    case GWLP_WNDPROC:
      *value = reinterpret_cast<LONG_PTR>(w.proc);
      return true;
    case GWLP_HINSTANCE:
      *value = reinterpret_cast<LONG_PTR>(w.instance);
      return true;
    case GWLP_ID:
      *value = w.id;
      return true;
    case GWLP_USERDATA:
      *value = w.user_data;
      return true;
    case GWL_STYLE:
      *value = static_cast<LONG_PTR>(w.style);
      return true;
    case GWL_EXSTYLE:
      *value = static_cast<LONG_PTR>(w.ex_style);
      return true;
    // GWLP_HWNDPARENT also ends here and is reported as an invalid index.
    default:
      return false;
  }
}

// A stored 0 and a failure both return 0; only the failure sets the last error.
LONG_PTR Get(HWND hWnd, int index, size_t width) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, LONG_PTR{0});
  LONG_PTR value = 0;
  if (!ReadLocked(*w, index, width, &value)) return Fail(ERROR_INVALID_INDEX, LONG_PTR{0});
  return value;
}

// The style change with its two notifications; the procedure may change
// the new style while it is being asked.
LONG_PTR SetStyle(HWND hWnd, int index, DWORD wanted) {
  STYLESTRUCT change{};
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, LONG_PTR{0});
    change.styleOld = index == GWL_STYLE ? w->style : w->ex_style;
  }
  // The procedure gets the address of change and can edit styleNew, so the value stored further
  // down may differ from wanted.
  change.styleNew = wanted;
  SendMessageW(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  {
    std::lock_guard lock(GetState().lock);
    // Looked up again, since the procedure may have destroyed the window while the lock was free.
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, LONG_PTR{0});
    (index == GWL_STYLE ? w->style : w->ex_style) = change.styleNew;
  }
  // Carries the style as stored, with the procedure's edits included.
  SendMessageW(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  return static_cast<LONG_PTR>(change.styleOld);
}

// Writes the extra bytes and plain fields under the lock and returns the old value. The styles are
// left to SetStyle, which has to run without the lock because it sends messages.
LONG_PTR Set(HWND hWnd, int index, LONG_PTR value, size_t width) {
  {
    auto& state = GetState();
    std::lock_guard lock(state.lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, LONG_PTR{0});
    if (hWnd == state.desktop) return Fail(ERROR_ACCESS_DENIED, LONG_PTR{0});
    LONG_PTR old = 0;
    // Fetches the old value and validates the index at once: whatever gets past this line is
    // within the extra bytes or one of the six known negative slots.
    if (!ReadLocked(*w, index, width, &old)) return Fail(ERROR_INVALID_INDEX, LONG_PTR{0});
    if (index >= 0) {
      if (width == sizeof(LONG)) {
        const LONG v = static_cast<LONG>(value);
        std::memcpy(w->extra.data() + index, &v, sizeof v);
      } else {
        std::memcpy(w->extra.data() + index, &value, sizeof value);
      }
      return old;
    }
    switch (index) {
      case GWLP_WNDPROC:
        // SendMessageW takes a null procedure for a missing window, so none may be stored.
        if (!value) return Fail(ERROR_INVALID_PARAMETER, LONG_PTR{0});
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
      case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
      case GWLP_ID:
        w->id = value;
        return old;
      case GWLP_USERDATA:
        w->user_data = value;
        return old;
      // Only the two style indexes can arrive here, as ReadLocked turned the other unknown ones
      // away.
      default:
        break;  // the styles, below
    }
  }
  return SetStyle(hWnd, index, static_cast<DWORD>(value));
}

}  // namespace
}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) { return Get(hWnd, nIndex, sizeof(LONG_PTR)); }

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return Set(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
  // The window is tested first, so a dead handle is reported as such even with an index that is
  // refused anyway.
  if (IsPointerOnly(nIndex)) return IsWindow(hWnd) ? Fail(ERROR_INVALID_INDEX, LONG{0}) : Fail(ERROR_INVALID_WINDOW_HANDLE, LONG{0});
  // A wider field loses its upper half here: 0x123456789ABC reads as 0x56789ABC.
  return static_cast<LONG>(Get(hWnd, nIndex, sizeof(LONG)));
}

LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  if (IsPointerOnly(nIndex)) return IsWindow(hWnd) ? Fail(ERROR_INVALID_INDEX, LONG{0}) : Fail(ERROR_INVALID_WINDOW_HANDLE, LONG{0});
  // A negative number is sign-extended on its way in, so -1 fills all 64 bits of a wide field.
  return static_cast<LONG>(Set(hWnd, nIndex, dwNewLong, sizeof(LONG)));
}
