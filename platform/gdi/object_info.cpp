// What GetObjectW tells of a GDI object.
#include <cstring>

#include "gdi/gdi_state.h"
#include "velwin/last_error.h"

// Fonts only: the LOGFONTW they were made from (a null buffer asks for the
// size). Other kinds answer 0 with ERROR_NOT_SUPPORTED.
int WINAPI GetObjectW(HANDLE h, int c, LPVOID pv) {
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  const velwin::gdi::Object* object = velwin::gdi::FindObject(state, static_cast<HGDIOBJ>(h));
  if (!object) return velwin::Fail(ERROR_INVALID_HANDLE, 0);
  if (object->kind != velwin::gdi::Object::kFont) return velwin::Fail(ERROR_NOT_SUPPORTED, 0);
  if (!pv) return int(sizeof(LOGFONTW));
  if (c <= 0) return velwin::Fail(ERROR_INVALID_PARAMETER, 0);
  const int n = c < int(sizeof(LOGFONTW)) ? c : int(sizeof(LOGFONTW));
  std::memcpy(pv, &object->logfont, size_t(n));
  return n;
}
