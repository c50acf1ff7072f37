// What GetObjectW tells of a GDI object.
#include <cstring>

#include "gdi/gdi_state.h"
#include "velwin/last_error.h"

// Fonts (the LOGFONTW they were made from) and bitmaps (their BITMAP); a
// null buffer asks for the size. Other kinds answer 0 with ERROR_NOT_SUPPORTED.
int WINAPI GetObjectW(HANDLE h, int c, LPVOID pv) {
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  const velwin::gdi::Object* object = velwin::gdi::FindObject(state, static_cast<HGDIOBJ>(h));
  if (!object) return velwin::Fail(ERROR_INVALID_HANDLE, 0);
  BITMAP bitmap{};
  const void* what = &object->logfont;
  int size = int(sizeof(LOGFONTW));
  if (object->kind == velwin::gdi::Object::kBitmap) {
    const BITMAPINFOHEADER& h = object->dib.header;
    bitmap = BITMAP{0, h.biWidth, object->dib.Rows(), LONG(object->dib.stride), 1, h.biBitCount, nullptr};
    what = &bitmap;
    size = int(sizeof(BITMAP));
  } else if (object->kind != velwin::gdi::Object::kFont) {
    return velwin::Fail(ERROR_NOT_SUPPORTED, 0);
  }
  if (!pv) return size;
  if (c <= 0) return velwin::Fail(ERROR_INVALID_PARAMETER, 0);
  const int n = c < size ? c : size;
  std::memcpy(pv, what, size_t(n));
  return n;
}
