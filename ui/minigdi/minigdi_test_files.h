/*
 * Builds bitmap files byte by byte from a layout, flips such files top-down, and offers an
 * in-memory picture to draw into and read back. A test fills in a BmpLayout, and WriteBmp saves
 * what BmpBytes makes of it; TurnTopDown can then rewrite that file in place. Picture works apart
 * from the files: GDI draws through its device context into pixel memory that At and WritePng read
 * directly.
 */
#pragma once
// Bitmap files and pictures for the mini-GDI's tests.
#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "velwin/gdi.h"

namespace Qvpf::testing_files {

// The defaults describe a valid 2 x 2 black 24-bit file; a test overrides just the fields it is
// about. A negative height gives a top-down file.
struct BmpLayout {
  int32_t width = 2, height = 2;
  uint16_t bits = 24;
  uint32_t colors = 0;       // colour count field
  uint32_t headerSize = 40;
  int32_t ppm = 0;           // pixels per metre, both directions
  uint32_t compression = 0;
  // The byte at (row in file order, byte in row).
  std::function<uint8_t(int, int)> pixel = [](int, int) { return uint8_t(0); };
};

inline std::vector<uint8_t> BmpBytes(const BmpLayout& s) {
  // Only depths up to 8 bits get a colour table: colors entries, or the full 2^bits when that is
  // 0, so 256 for 8 bits.
  const uint32_t table = s.bits <= 8 ? (s.colors ? s.colors : 1u << s.bits) : 0;
  // Rows are padded to 4 bytes: width 2 at 24 bits is 48 bits, (48 + 31) / 32 * 4 = 8 bytes.
  const uint32_t stride = (uint32_t(s.width) * s.bits + 31) / 32 * 4;
  // headerSize moves the colour table and the pixels, while the fields below keep the offsets of a
  // 40-byte header.
  const uint32_t off = 14 + s.headerSize + 4 * table;
  const int32_t rows = s.height < 0 ? -s.height : s.height;
  std::vector<uint8_t> f(off + stride * uint32_t(rows), 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
  f[0] = 'B', f[1] = 'M';
  put32(2, uint32_t(f.size()));
  put32(10, off);
  put32(14, s.headerSize);
  put32(18, uint32_t(s.width));
  put32(22, uint32_t(s.height));
  put16(26, 1);
  put16(28, s.bits);
  put32(30, s.compression);
  put32(38, uint32_t(s.ppm));
  put32(42, uint32_t(s.ppm));
  put32(46, s.colors);
  for (uint32_t i = 0; i < table; ++i) {  // a ramp of greys with a blue tint
    // The max keeps a one-entry table from dividing by zero. Two entries get 0 and 255.
    const uint8_t v = uint8_t(i * 255 / std::max<uint32_t>(1, table - 1));
    f[14 + s.headerSize + 4 * i] = 255;
    f[14 + s.headerSize + 4 * i + 1] = v;
    f[14 + s.headerSize + 4 * i + 2] = v;
  }
  // The pixel function is also asked for the padding bytes at the end of a row.
  for (int32_t r = 0; r < rows; ++r)
    for (uint32_t b = 0; b < stride; ++b) f[off + uint32_t(r) * stride + b] = s.pixel(r, int(b));
  return f;
}

inline void WriteBmp(const std::filesystem::path& path, const BmpLayout& s) {
  const std::vector<uint8_t> bytes = BmpBytes(s);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A memory device context with a white 24-bit top-down picture selected.
struct Picture {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint8_t* bits = nullptr;
  int w, h;
  Picture(int width, int height) : w(width), h(height) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the picture top-down, so row 0 in memory is the top row that At
    // expects.
    info.bmiHeader = BITMAPINFOHEADER{40, w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint8_t*>(p);
    std::memset(bits, 0xFF, Stride() * size_t(h));
    old = SelectObject(dc, bitmap);
  }
  ~Picture() {
    // The bitmap must leave the device context before it can be deleted; bits is invalid from then
    // on.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  size_t Stride() const { return (size_t(w) * 3 + 3) / 4 * 4; }
  COLORREF At(int x, int y) const {
    const uint8_t* p = bits + size_t(y) * Stride() + 3 * size_t(x);
    // The memory holds blue, green, red, while RGB takes red first.
    return RGB(p[2], p[1], p[0]);
  }
  bool WritePng(const std::filesystem::path& path) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const COLORREF c = At(x, y);
        // A COLORREF has red in its low byte, cairo's RGB24 has blue there: 0x0000FF becomes
        // 0xFF0000.
        reinterpret_cast<uint32_t*>(data + y * stride)[x] =
            uint32_t(c & 0xFF) << 16 | uint32_t((c >> 8) & 0xFF) << 8 | ((c >> 16) & 0xFF);
      }
    // Cairo must be told that the pixels were changed behind its back.
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
  }
};

// Turns an uncompressed bottom-up bitmap file top-down in place: the height
// negated and the rows reversed. False when the file is not of that kind.
inline bool TurnTopDown(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), {});
  // The same path is reopened for writing below, so the reader is closed first.
  in.close();
  if (f.size() < 54 || f[0] != 'B' || f[1] != 'M') return false;
  uint32_t off, compression;
  int32_t width, height;
  uint16_t bits;
  std::memcpy(&off, &f[10], 4);
  std::memcpy(&width, &f[18], 4);
  std::memcpy(&height, &f[22], 4);
  std::memcpy(&bits, &f[28], 2);
  std::memcpy(&compression, &f[30], 4);
  const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
  // A height below 1 means empty or already top-down. The size check keeps the row copies inside
  // the file's bytes.
  if (compression != 0 || height < 1 || off + stride * size_t(height) > f.size()) return false;
  // The rows are read from a copy, since reversing in place would overwrite rows still needed:
  // with height 3, row 0 takes old row 2 and row 2 takes old row 0.
  std::vector<uint8_t> rows(f.begin() + off, f.begin() + off + stride * size_t(height));
  for (int32_t r = 0; r < height; ++r)
    std::memcpy(&f[off + size_t(r) * stride], &rows[size_t(height - 1 - r) * stride], stride);
  height = -height;
  std::memcpy(&f[22], &height, 4);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(f.data()), std::streamsize(f.size()));
  return bool(out);
}

}  // namespace Qvpf::testing_files
