// Bitmap files into DIB sections, and DIB rows out as 24-bit pictures.
#include "gdi/dib/dib_file.h"

#include "gdi/dib/dib_decode.h"
#include "paint/pixels.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "velwin/image.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"

namespace velwin::gdi {

namespace {

uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

bool Refuse() { return Fail(ERROR_INVALID_DATA, false); }

}  // namespace

namespace {

// The DIB from its info header on; the pixels at bits_at from there, or
// right after the colour table when bits_at is 0.
bool ReadDib(std::span<const uint8_t> dib, uint64_t bits_at, Dib* out) {
  DibLayout layout;
  if (!ReadDibLayout(dib, &layout)) return Refuse();
  if (bits_at == 0) bits_at = layout.infoSize;
  if (bits_at < layout.infoSize || bits_at > dib.size()) return Refuse();
  Dib picture;
  if (!DecodeDibPixels(layout, dib, dib.subspan(size_t(bits_at)), &picture)) return Refuse();
  *out = std::move(picture);
  return true;
}

}  // namespace

bool ReadBitmapFile(std::span<const uint8_t> file, Dib* out) {
  constexpr size_t kFileHeader = 14;
  if (file.size() < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M') return Refuse();
  const uint64_t offBits = U32(file, 10);
  // The pixels must lie after the file header and the colour table.
  if (offBits < kFileHeader + 40) return Refuse();
  return ReadDib(file.subspan(kFileHeader), offBits - kFileHeader, out);
}

bool ReadPackedDib(std::span<const uint8_t> dib, Dib* out) { return ReadDib(dib, 0, out); }

}  // namespace velwin::gdi

using velwin::Fail;

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, void* lpvBits, BITMAPINFO* lpbmi, UINT usage) {
  auto& state = velwin::gdi::Gdi();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!velwin::gdi::FindDc(state, hdc)) return Fail(ERROR_INVALID_HANDLE, 0);
  velwin::gdi::Object* object = velwin::gdi::FindObject(state, hbm);
  if (!object || object->kind != velwin::gdi::Object::kBitmap) return Fail(ERROR_INVALID_HANDLE, 0);
  if (!lpbmi || usage != DIB_RGB_COLORS) return Fail(ERROR_INVALID_PARAMETER, 0);
  const velwin::gdi::Dib& dib = object->dib;
  BITMAPINFOHEADER& want = lpbmi->bmiHeader;
  const int32_t rows = dib.Rows();
  if (want.biSize < sizeof(BITMAPINFOHEADER) || want.biBitCount != 24 || want.biCompression != BI_RGB ||
      want.biWidth != dib.header.biWidth || (want.biHeight != rows && want.biHeight != -rows))
    return Fail(ERROR_INVALID_PARAMETER, 0);
  const uint32_t stride = (uint32_t(want.biWidth) * 24 + 31) / 32 * 4;
  want.biSizeImage = stride * uint32_t(rows);
  if (!lpvBits) return rows;
  if (start >= uint32_t(rows)) return 0;
  const uint32_t lines = std::min<uint32_t>(cLines, uint32_t(rows) - start);
  velwin::paint::Pixels source;
  source.dib = const_cast<velwin::gdi::Dib*>(&dib);
  auto* out = static_cast<uint8_t*>(lpvBits);
  for (uint32_t i = 0; i < lines; ++i) {
    // Bottom-up numbering: line 0 is the picture's last row; a negative
    // height asks for the rows top first.
    const int32_t y = want.biHeight < 0 ? int32_t(start + i) : rows - 1 - int32_t(start + i);
    uint8_t* dst = out + size_t(i) * stride;
    for (int32_t x = 0; x < want.biWidth; ++x) {
      uint32_t px = 0;
      source.Read(x, y, &px);
      uint8_t* p = dst + 3 * size_t(x);
      p[0] = uint8_t(px);
      p[1] = uint8_t(px >> 8);
      p[2] = uint8_t(px >> 16);
    }
    std::memset(dst + 3 * size_t(want.biWidth), 0, stride - 3 * size_t(want.biWidth));
  }
  return int(lines);
}
