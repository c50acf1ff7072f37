// Window properties, class data and handing messages on.
#include <cstring>

#include "velwin/last_error.h"
#include "velwin/utf.h"
#include "window/window_state.h"

namespace velwin::window {
namespace {

// MAKEINTATOM stores a 16-bit number in the pointer itself, so a value with no bits above the low
// 16 must not be dereferenced. Null passes this test as well, so the property calls turn null away
// before they build a key.
bool IsAtomName(LPCWSTR name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0; }

// Makes the key used in Window::props: atom 7 becomes "#7", and a string is folded so that
// spellings differing only in case share one entry. SetPropW, GetPropW and RemovePropW must all go
// through here, or a stored handle would not be found again.
std::u16string PropKey(LPCWSTR name) {
  if (IsAtomName(name)) {
    const auto atom = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name));
    std::u16string key = u"#";
    for (char c : std::to_string(atom)) key += char16_t(c);
    return key;
  }
  return FoldCase(WideView(name));
}

// A non-negative index is a byte offset into the class's extra bytes, a negative one names a
// field. On false *value is left as it was.
bool ReadClassLocked(const WindowClass& c, int index, size_t width, ULONG_PTR* value) {
  if (index >= 0) {
    // Checks the end of the read, not its start: with 8 extra bytes and a width of 8, offset 0
    // fits but offset 1 ends at 9 and is refused.
    if (static_cast<size_t>(index) + width > c.extra.size()) return false;
    ULONG_PTR v = 0;
    std::memcpy(&v, c.extra.data() + index, width);
    *value = v;
    return true;
  }
  switch (index) {
    case GCLP_MENUNAME:
      *value = c.has_menu_name ? reinterpret_cast<ULONG_PTR>(c.menu_name.c_str()) : reinterpret_cast<ULONG_PTR>(c.menu_id);
      return true;
    case GCLP_HBRBACKGROUND: *value = reinterpret_cast<ULONG_PTR>(c.background); return true;
    case GCLP_HCURSOR: *value = reinterpret_cast<ULONG_PTR>(c.cursor); return true;
    case GCLP_HICON: *value = reinterpret_cast<ULONG_PTR>(c.icon); return true;
    case GCLP_HICONSM: *value = reinterpret_cast<ULONG_PTR>(c.icon_small); return true;
    case GCLP_HMODULE: *value = reinterpret_cast<ULONG_PTR>(c.instance); return true;
    case GCL_CBWNDEXTRA: *value = ULONG_PTR(c.window_extra); return true;
    case GCL_CBCLSEXTRA: *value = ULONG_PTR(c.class_extra); return true;
    case GCLP_WNDPROC: *value = reinterpret_cast<ULONG_PTR>(c.proc); return true;
    case GCL_STYLE: *value = c.style; return true;
    case GCW_ATOM: *value = c.atom; return true;
    default: return false;
  }
}

// Zero is both the failure answer and a possible value, so a caller has to clear the last error
// beforehand to tell them apart.
ULONG_PTR GetClassData(HWND hWnd, int index, size_t width) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, ULONG_PTR{0});
  ULONG_PTR value = 0;
  if (!ReadClassLocked(*w->cls, index, width, &value)) return Fail(ERROR_INVALID_INDEX, ULONG_PTR{0});
  return width == sizeof(DWORD) ? ULONG_PTR(DWORD(value)) : value;
}

// The first read supplies the return value and also checks the index, so the memcpy below needs no
// bounds test of its own. The write goes to the WindowClass that other windows of the class share.
ULONG_PTR SetClassData(HWND hWnd, int index, LONG_PTR value, size_t width) {
  auto& state = GetState();
  std::lock_guard lock(state.lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, ULONG_PTR{0});
  if (hWnd == state.desktop) return Fail(ERROR_ACCESS_DENIED, ULONG_PTR{0});
  WindowClass& c = *w->cls;
  ULONG_PTR old = 0;
  if (!ReadClassLocked(c, index, width, &old)) return Fail(ERROR_INVALID_INDEX, ULONG_PTR{0});
  if (index >= 0) {
    std::memcpy(c.extra.data() + index, &value, width);
    return old;
  }
  // An index that can be read but has no case here, such as GCW_ATOM, ends in default and leaves
  // the class unchanged.
  switch (index) {
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c.icon_small = reinterpret_cast<HICON>(value); break;
    case GCLP_HMODULE: c.instance = reinterpret_cast<HINSTANCE>(value); break;
    case GCLP_WNDPROC:
      if (!value) return Fail(ERROR_INVALID_PARAMETER, ULONG_PTR{0});
      c.proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    default: return Fail(ERROR_INVALID_INDEX, ULONG_PTR{0});
  }
  return old;
}

// Fields holding a pointer or handle; the 32-bit calls refuse them, as a DWORD would cut a 64-bit
// value.
bool PointerOnly(int index) {
  return index == GCLP_MENUNAME || index == GCLP_HBRBACKGROUND || index == GCLP_HCURSOR || index == GCLP_HICON ||
         index == GCLP_HICONSM || index == GCLP_HMODULE || index == GCLP_WNDPROC;
}

}  // namespace
}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

// Takes no lock, since the procedure may call functions here that lock the same non-recursive
// mutex.
LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetPropW(HWND hWnd, LPCWSTR lpString, HANDLE hData) {
  if (!lpString) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  // Adds the entry or replaces it. A null handle is stored too, and GetPropW then answers as if
  // the name were absent.
  w->props[PropKey(lpString)] = hData;
  return TRUE;
}

HANDLE WINAPI GetPropW(HWND hWnd, LPCWSTR lpString) {
  if (!lpString) return nullptr;
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, HANDLE{nullptr});
  auto it = w->props.find(PropKey(lpString));
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE WINAPI RemovePropW(HWND hWnd, LPCWSTR lpString) {
  if (!lpString) return nullptr;
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, HANDLE{nullptr});
  auto it = w->props.find(PropKey(lpString));
  if (it == w->props.end()) return nullptr;
  HANDLE h = it->second;
  w->props.erase(it);
  return h;
}

ULONG_PTR WINAPI GetClassLongPtrW(HWND hWnd, int nIndex) { return GetClassData(hWnd, nIndex, sizeof(ULONG_PTR)); }
ULONG_PTR WINAPI SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  return SetClassData(hWnd, nIndex, dwNewLong, sizeof(ULONG_PTR));
}
DWORD WINAPI GetClassLongW(HWND hWnd, int nIndex) {
  if (PointerOnly(nIndex)) return Fail(ERROR_INVALID_INDEX, DWORD{0});
  return static_cast<DWORD>(GetClassData(hWnd, nIndex, sizeof(DWORD)));
}
DWORD WINAPI SetClassLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  if (PointerOnly(nIndex)) return Fail(ERROR_INVALID_INDEX, DWORD{0});
  return static_cast<DWORD>(SetClassData(hWnd, nIndex, dwNewLong, sizeof(DWORD)));
}
