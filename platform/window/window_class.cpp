// Window classes: registration per instance, lookup by name or atom.
#include <algorithm>
#include <cstring>

#include "controls/controls_internal.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/utf.h"
#include "window/window_state.h"

namespace velwin::window {
namespace {

// Counted in UTF-16 units without the terminating zero.
constexpr size_t kMaxClassName = 256;

// An atom travels in the low 16 bits of the pointer, so 0xC001 counts as one and a real string
// address does not. Null passes as atom 0, so callers test for it separately.
bool IsAtom(LPCWSTR name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0; }

// The atom a class name or atom stands for; 0 when no class ever had it.
ATOM AtomOfLocked(LPCWSTR name) {
  // Returned without checking that a class has it; the search through the classes settles that.
  if (IsAtom(name)) return static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
  auto& atoms = GetState().atoms;
  // Names are stored folded, so "Button" and "BUTTON" find the same atom.
  auto it = atoms.find(FoldCase(WideView(name)));
  return it == atoms.end() ? 0 : it->second;
}

// Finds a class only under the exact instance that registered it, global or not.
std::shared_ptr<WindowClass> OwnClassLocked(ATOM atom, HINSTANCE instance) {
  for (auto& c : GetState().classes)
    if (c->atom == atom && c->instance == instance) return c;
  return nullptr;
}

}  // namespace

HINSTANCE EffectiveInstance(HINSTANCE instance) { return instance ? instance : GetModuleHandleW(nullptr); }

// Tries the instance's own class first and a global one of any instance second, so a program can
// override a global class by registering the same name. Expects an instance that has been through
// EffectiveInstance.
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  const ATOM atom = AtomOfLocked(name);
  if (!atom) return nullptr;
  if (auto own = OwnClassLocked(atom, instance)) return own;
  for (auto& c : GetState().classes)
    if (c->atom == atom && c->Global()) return c;
  return nullptr;
}

}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx) {
  if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXW) || !lpwcx->lpfnWndProc || !lpwcx->lpszClassName ||
      IsAtom(lpwcx->lpszClassName) || lpwcx->cbClsExtra < 0 || lpwcx->cbWndExtra < 0)
    return Fail(ERROR_INVALID_PARAMETER, ATOM{0});
  const std::u16string_view name = WideView(lpwcx->lpszClassName);
  if (name.empty() || name.size() > kMaxClassName) return Fail(ERROR_INVALID_PARAMETER, ATOM{0});

  auto c = std::make_shared<WindowClass>();
  c->name = std::u16string(name);
  c->style = lpwcx->style;
  c->proc = lpwcx->lpfnWndProc;
  c->class_extra = lpwcx->cbClsExtra;
  c->window_extra = lpwcx->cbWndExtra;
  c->extra.assign(static_cast<size_t>(lpwcx->cbClsExtra), 0);
  c->instance = EffectiveInstance(lpwcx->hInstance);
  c->icon = lpwcx->hIcon;
  c->icon_small = lpwcx->hIconSm;
  c->cursor = lpwcx->hCursor;
  c->background = lpwcx->hbrBackground;
  // A string is copied because the caller may change or free it. A resource number, or null, is
  // kept as the pointer value itself.
  if (lpwcx->lpszMenuName && !IsAtom(lpwcx->lpszMenuName)) {
    c->menu_name = WideView(lpwcx->lpszMenuName);
    c->has_menu_name = true;
  } else {
    c->menu_id = lpwcx->lpszMenuName;
  }

  auto& state = GetState();
  std::lock_guard lock(state.lock);
  const std::u16string folded = FoldCase(name);
  ATOM atom = AtomOfLocked(lpwcx->lpszClassName);
  // The name may have an atom from an earlier registration, so a known atom alone is no conflict.
  // It is one when the same instance has the class, or when both the old and the new class are
  // global.
  if (atom) {
    for (auto& other : state.classes) {
      if (other->atom == atom && (other->instance == c->instance || (other->Global() && c->Global())))
        return Fail(ERROR_CLASS_ALREADY_EXISTS, ATOM{0});
    }
  } else {
    if (state.next_atom == 0) return Fail(ERROR_NOT_ENOUGH_MEMORY, ATOM{0});  // all atoms used
    atom = state.next_atom++;
    // Unregistering leaves this entry in place, which is how a name gets the same atom again.
    state.atoms.emplace(folded, atom);
  }
  c->atom = atom;
  state.classes.push_back(std::move(c));
  return atom;
}

// Looks only at the instance's own classes, so a global class can be used by others but is removed
// by the instance that registered it.
BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance) {
  if (!lpClassName) return Fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  const HINSTANCE instance = EffectiveInstance(hInstance);
  auto& state = GetState();
  std::lock_guard lock(state.lock);
  const ATOM atom = AtomOfLocked(lpClassName);
  auto c = atom ? OwnClassLocked(atom, instance) : nullptr;
  if (!c) return Fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  if (c->windows > 0) return Fail(ERROR_CLASS_HAS_WINDOWS, FALSE);
  std::erase(state.classes, c);
  return TRUE;
}

BOOL WINAPI GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx) {
  if (!lpwcx) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  controls::RegisterSystemClasses();
  const HINSTANCE instance = EffectiveInstance(hInstance);
  auto& state = GetState();
  std::lock_guard lock(state.lock);
  auto c = FindClassLocked(lpszClass, instance);
  if (!c) return Fail(ERROR_CLASS_DOES_NOT_EXIST, FALSE);
  lpwcx->style = c->style;
  lpwcx->lpfnWndProc = c->proc;
  lpwcx->cbClsExtra = c->class_extra;
  lpwcx->cbWndExtra = c->window_extra;
  lpwcx->hInstance = c->instance;
  lpwcx->hIcon = c->icon;
  lpwcx->hIconSm = c->icon_small;
  lpwcx->hCursor = c->cursor;
  lpwcx->hbrBackground = c->background;
  // The class keeps its copy of the menu name while it is registered.
  lpwcx->lpszMenuName = c->has_menu_name ? c->menu_name.c_str() : c->menu_id;
  // Hands back the caller's pointer, so a class asked for by atom reports that atom here and not
  // its name.
  lpwcx->lpszClassName = lpszClass;
  // The atom is not 0, so it also serves as TRUE.
  return c->atom;
}

int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  auto& state = GetState();
  std::lock_guard lock(state.lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
  // Must come before the subtraction below, where a count of 0 would wrap to a huge size.
  if (!lpClassName || nMaxCount <= 0) return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
  // One unit is kept for the terminating zero: the six units of "#32769" in a buffer of 5 give n =
  // 4.
  const size_t n = std::min(w->cls->name.size(), static_cast<size_t>(nMaxCount) - 1);
  w->cls->name.copy(lpClassName, n);
  lpClassName[n] = 0;
  return static_cast<int>(n);
}
