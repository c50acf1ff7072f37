// SetDIBits: a picture of any form the loader takes, row by row onto a
// bitmap of its own form.
#include <algorithm>
#include <mutex>

#include "gdi/dib/dib_decode.h"
#include "paint/pixels.h"
#include "velwin/image.h"
#include "velwin/last_error.h"

using velwin::Fail;

int WINAPI SetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
                     UINT ColorUse) {
  // The context only matters for DIB_PAL_COLORS, which is not taken.
  if (ColorUse != DIB_RGB_COLORS || !lpbmi || !lpBits) return Fail(ERROR_INVALID_PARAMETER, 0);
  const BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  const bool coded = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
  const int64_t height = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
  if (coded ? start != 0 : (cLines == 0 || start >= height)) return Fail(ERROR_INVALID_PARAMETER, 0);
  const uint32_t lines = coded ? uint32_t(height) : uint32_t(std::min<int64_t>(cLines, height - start));
  velwin::gdi::Dib rows;
  if (!velwin::gdi::DecodeCallerDib(lpbmi, lpBits, &rows, coded ? 0 : lines)) return Fail(ERROR_INVALID_PARAMETER, 0);
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  velwin::gdi::Object* object = velwin::gdi::FindObject(state, hbm);
  if (!object || object->kind != velwin::gdi::Object::kBitmap) return Fail(ERROR_INVALID_HANDLE, 0);
  velwin::paint::Pixels target;
  target.dib = &object->dib;
  velwin::paint::Pixels source;
  source.dib = &rows;
  for (uint32_t k = 0; k < lines; ++k) {
    // Row k of the part given, from the top of the part, and where it lies
    // from the top of the whole picture.
    const int64_t fromTop = h.biHeight < 0 ? int64_t(start) + k : height - 1 - (int64_t(start) + (lines - 1 - k));
    const int y = int(fromTop);
    for (int x = 0; x < rows.header.biWidth; ++x) {
      uint32_t px = 0;
      if (source.Read(x, int(k), &px)) target.Write(x, y, px);
    }
  }
  return int(lines);
}
