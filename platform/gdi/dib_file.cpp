// Bitmap files into DIB sections, and DIB rows out as 24-bit pictures.
#include "gdi/dib_file.h"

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

// Little-endian, put together byte by byte, so the offset needs no alignment. The caller makes
// sure that 4 bytes exist there: ReadDib checks for 40 bytes before it reads the fields.
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

bool Refuse() { return Fail(ERROR_INVALID_DATA, false); }

}  // namespace

namespace {

// The DIB from its info header on; the pixels at bits_at from there, or
// right after the colour table when bits_at is 0.
bool ReadDib(std::span<const uint8_t> dib, uint64_t bits_at, Dib* out) {
  if (dib.size() < 40) return Refuse();
  const uint32_t headerSize = U32(dib, 0);
  // BITMAPINFOHEADER and its longer versions (52, 56: with masks; 108: V4; 124: V5).
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
    return Refuse();
  if (dib.size() < headerSize) return Refuse();
  BITMAPINFOHEADER h{};
  // Only the 40-byte part is kept. Extra fields of longer headers are dropped, though tableAt
  // still skips their full length.
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = int32_t(U32(dib, 4));
  h.biHeight = int32_t(U32(dib, 8));
  h.biPlanes = U16(dib, 12);
  h.biBitCount = U16(dib, 14);
  h.biCompression = U32(dib, 16);
  h.biXPelsPerMeter = int32_t(U32(dib, 24));
  h.biYPelsPerMeter = int32_t(U32(dib, 28));
  h.biClrUsed = U32(dib, 32);
  h.biClrImportant = 0;
  const uint16_t bits = h.biBitCount;
  // A stored height of 0xFFFFFFFE has become -2 and is refused like other top-down pictures. The
  // side bound also has to keep imageSize within the 32 bits of biSizeImage: 32768 x 32768 at 24
  // bits is 3221225472 bytes, which fits.
  if (h.biWidth < 1 || h.biWidth > kMaxFileBitmapSide || h.biHeight < 1 || h.biHeight > kMaxFileBitmapSide ||
      h.biPlanes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24) || h.biCompression != BI_RGB)
    return Refuse();
  // Colour tables: at most the 2^bits entries the pixels can name.
  uint64_t colors = 0;
  if (bits <= 8) {
    const uint32_t most = 1u << bits;
    // A count of 0 stands for the full table, 16 entries at 4 bits; a count above that is refused,
    // not cut.
    if (h.biClrUsed > most) return Refuse();
    colors = h.biClrUsed ? h.biClrUsed : most;
  }
  const uint64_t tableAt = headerSize;
  const uint64_t tableEnd = tableAt + colors * 4;
  // ReadPackedDib passes 0; ReadBitmapFile passes at least 40.
  if (bits_at == 0) bits_at = tableEnd;
  const uint64_t stride = (uint64_t(h.biWidth) * bits + 31) / 32 * 4;
  const uint64_t imageSize = stride * uint64_t(h.biHeight);
  // The order matters: dib.size() - bits_at is unsigned and would wrap had bits_at not been
  // checked first. A 2 x 2 file of 24 bits has 56 bytes here with pixels at 40, and the 16 left
  // are just enough.
  if (tableEnd > dib.size() || bits_at < tableEnd || bits_at > dib.size() || dib.size() - bits_at < imageSize)
    return Refuse();
  h.biClrUsed = uint32_t(colors);
  h.biSizeImage = uint32_t(imageSize);
  // Nothing is stored in *out until the checks have passed, so a refused picture leaves it as it
  // was.
  out->header = h;
  out->palette.resize(size_t(colors));
  for (size_t i = 0; i < colors; ++i) {
    const uint8_t* q = dib.data() + tableAt + 4 * i;
    out->palette[i] = RGBQUAD{q[0], q[1], q[2], 0};
  }
  out->stride = uint32_t(stride);
  // A copy, so the input may go afterwards; bytes past the image are ignored.
  out->bits.assign(dib.begin() + ptrdiff_t(bits_at), dib.begin() + ptrdiff_t(bits_at + imageSize));
  return true;
}

}  // namespace

bool ReadBitmapFile(std::span<const uint8_t> file, Dib* out) {
  constexpr size_t kFileHeader = 14;
  if (file.size() < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M') return Refuse();
  const uint64_t offBits = U32(file, 10);
  // The pixels must lie after the file header and the colour table.
  if (offBits < kFileHeader + 40) return Refuse();
  // The stored offset counts from the start of the file, ReadDib's from the info header: 54
  // becomes 40. The check above keeps the difference from wrapping or reaching 0, which ReadDib
  // takes as not given.
  return ReadDib(file.subspan(kFileHeader), offBits - kFileHeader, out);
}

bool ReadPackedDib(std::span<const uint8_t> dib, Dib* out) { return ReadDib(dib, 0, out); }

}  // namespace velwin::gdi

using velwin::Fail;

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, void* lpvBits, BITMAPINFO* lpbmi, UINT usage) {
  auto& state = velwin::gdi::Gdi();
  // Held to the end, since dib refers to an object in the shared state.
  std::lock_guard<std::mutex> guard(state.lock);
  if (!velwin::gdi::FindDc(state, hdc)) return Fail(ERROR_INVALID_HANDLE, 0);
  velwin::gdi::Object* object = velwin::gdi::FindObject(state, hbm);
  if (!object || object->kind != velwin::gdi::Object::kBitmap) return Fail(ERROR_INVALID_HANDLE, 0);
  if (!lpbmi || usage != DIB_RGB_COLORS) return Fail(ERROR_INVALID_PARAMETER, 0);
  const velwin::gdi::Dib& dib = object->dib;
  BITMAPINFOHEADER& want = lpbmi->bmiHeader;
  const int32_t rows = dib.Rows();
  if (want.biSize < sizeof(BITMAPINFOHEADER) || want.biBitCount != 24 || want.biCompression != BI_RGB ||
      want.biWidth != dib.header.biWidth || want.biHeight != rows)
    return Fail(ERROR_INVALID_PARAMETER, 0);
  const uint32_t stride = (uint32_t(want.biWidth) * 24 + 31) / 32 * 4;
  // Set before the null check, so that a first call without a buffer tells how many bytes the
  // whole picture needs.
  want.biSizeImage = stride * uint32_t(rows);
  if (!lpvBits) return rows;
  if (start >= uint32_t(rows)) return 0;
  // start is below rows here, so the difference cannot wrap. Of 2 rows, start 1 and cLines 5 give
  // 1.
  const uint32_t lines = std::min<uint32_t>(cLines, uint32_t(rows) - start);
  const uint16_t bits = dib.header.biBitCount;
  auto* out = static_cast<uint8_t*>(lpvBits);
  for (uint32_t i = 0; i < lines; ++i) {
    // Bottom-up numbering: line 0 is the picture's last row.
    const uint8_t* src = const_cast<velwin::gdi::Dib&>(dib).Row(rows - 1 - int32_t(start + i));
    uint8_t* dst = out + size_t(i) * stride;
    for (int32_t x = 0; x < want.biWidth; ++x) {
      uint8_t* p = dst + 3 * size_t(x);
      if (bits == 24 || bits == 32) {
        const uint8_t* s = src + size_t(x) * (bits / 8);
        std::memcpy(p, s, 3);
        continue;
      }
      // The leftmost pixel lies in the highest bits: at 4 bits, byte 0x12 gives index 1 with shift
      // 4, then index 2 with shift 0.
      const unsigned perByte = 8 / bits, shift = 8 - bits - (unsigned(x) % perByte) * bits;
      const unsigned index = (src[size_t(x) / perByte] >> shift) & ((1u << bits) - 1);
      // An index past the table reads black, as GDI shows it.
      const RGBQUAD q = index < dib.palette.size() ? dib.palette[index] : RGBQUAD{0, 0, 0, 0};
      p[0] = q.rgbBlue;
      p[1] = q.rgbGreen;
      p[2] = q.rgbRed;
    }
    // Zeroes the padding so that no old bytes of the buffer stay between rows; at width 2 these
    // are bytes 6 and 7.
    std::memset(dst + 3 * size_t(want.biWidth), 0, stride - 3 * size_t(want.biWidth));
  }
  return int(lines);
}
