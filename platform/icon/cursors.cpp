// Cursors: the standard ones by number, and the one shown. There is no
// screen, so a cursor is what SetCursor chose; it is not drawn.
#include <mutex>

#include "icon/cursor_table.h"
#include "icon/icon_table.h"
#include "velwin/last_error.h"

namespace velwin::icon {
namespace {

// Hands out standard cursors by number and keeps which cursor is current. A standard cursor is an
// icon record without a picture, made on first request and then found again by its key among the
// shared handles. LoadCursorW checks its arguments and goes through StandardCursor, while
// SetCursor and GetCursor use the locked helper directly. The GDI lock guards both the handle
// tables and the current cursor.
struct Named {
  int id;
  const char* name;
};
constexpr Named kCursors[] = {{32512, "arrow"},    {32513, "ibeam"},   {32514, "wait"},        {32515, "cross"},
                              {32516, "uparrow"},  {32642, "sizenwse"}, {32643, "sizenesw"},   {32644, "sizewe"},
                              {32645, "sizens"},   {32646, "sizeall"}, {32648, "no"},          {32649, "hand"},
                              {32650, "appstarting"}, {32651, "help"}};

// The caller holds the GDI lock, so finding and adding are one step and a number never gets two
// handles. The key for 32512 is "cursor#32512".
HCURSOR StandardCursorLocked(gdi::State& state, int id) {
  const std::string key = "cursor#" + std::to_string(id);
  if (HANDLE h = FindSharedLocked(state, key)) return static_cast<HCURSOR>(h);
  gdi::IconData data;
  data.cursor = true;
  data.shared = true;
  data.standard = id;
  HCURSOR h = AddIconLocked(state, std::move(data));
  AddSharedLocked(state, key, h);
  return h;
}

// The cursor shown (null until the first SetCursor: the arrow).
HCURSOR g_current = nullptr;
// Tells SetCursor(nullptr), a chosen null, from no choice yet, which reads as the arrow.
bool g_chosen = false;

}  // namespace

HCURSOR StandardCursor(int id) {
  bool known = false;
  for (const Named& c : kCursors) known |= c.id == id;
  // Checked before the tables are touched, so unknown numbers add no handle.
  if (!known) return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, static_cast<HCURSOR>(nullptr));
  auto& state = gdi::Gdi();
  std::lock_guard guard(state.lock);
  return StandardCursorLocked(state, id);
}

}  // namespace velwin::icon

namespace velwin::cursor {
// Null, unknown handles and plain icons each get their own word; "cursor" is left for a cursor
// whose number is not in the table.
std::string CursorName(HCURSOR cursor) {
  if (!cursor) return "none";
  auto& state = gdi::Gdi();
  std::lock_guard guard(state.lock);
  const gdi::IconData* data = icon::FindIconLocked(state, cursor);
  if (!data) return "invalid";
  if (!data->cursor) return "icon";
  for (const icon::Named& c : icon::kCursors)
    if (c.id == data->standard) return c.name;
  return "cursor";
}
}  // namespace velwin::cursor

using namespace velwin;

HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
  if (!lpCursorName) return Fail(ERROR_INVALID_PARAMETER, static_cast<HCURSOR>(nullptr));
  // Cursor resources of modules are not read.
  if (hInstance || !IS_INTRESOURCE(lpCursorName)) return Fail(ERROR_NOT_SUPPORTED, static_cast<HCURSOR>(nullptr));
  // IS_INTRESOURCE has held, so the value fits 16 bits and the conversion to int loses nothing.
  return icon::StandardCursor(int(reinterpret_cast<uintptr_t>(lpCursorName)));
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
  auto& state = gdi::Gdi();
  std::lock_guard guard(state.lock);
  // Read before the change. A handle that is not found fails with this value and leaves the
  // current cursor as it was; null is accepted without a lookup.
  HCURSOR previous = icon::g_chosen ? icon::g_current : icon::StandardCursorLocked(state, 32512);
  if (hCursor && !icon::FindIconLocked(state, hCursor)) return Fail(ERROR_INVALID_CURSOR_HANDLE, previous);
  icon::g_current = hCursor;
  icon::g_chosen = true;
  return previous;
}

HCURSOR WINAPI GetCursor() {
  auto& state = gdi::Gdi();
  std::lock_guard guard(state.lock);
  return icon::g_chosen ? icon::g_current : icon::StandardCursorLocked(state, 32512);
}

BOOL WINAPI DestroyCursor(HCURSOR hCursor) {
  auto& state = gdi::Gdi();
  std::lock_guard guard(state.lock);
  gdi::IconData* data = icon::FindIconLocked(state, hCursor);
  // An icon's handle is refused here like an unknown one.
  if (!data || !data->cursor) return Fail(ERROR_INVALID_CURSOR_HANDLE, FALSE);
  // The standard cursors are shared: they stay.
  return TRUE;
}
