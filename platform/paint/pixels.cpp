// Reading and writing the pixels of window and memory contexts.
#include "paint/pixels.h"

#include "gdi/dib/dib_decode.h"

#include "velwin/last_error.h"

namespace velwin::paint {
namespace {

// Packs a table entry into the 0x00RRGGBB form that Read returns and Write takes: red 0x12, green
// 0x34 and blue 0x56 give 0x123456.
uint32_t Rgb(const RGBQUAD& q) { return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue; }

// Sums the squared differences of the three channels. Write only compares the results, so no
// square root is needed. 0x102030 against 0x112233 gives 1 + 4 + 9 = 14.
int Distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int c = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    d += c * c;
  }
  return d;
}

}  // namespace

bool Pixels::Read(int x, int y, uint32_t* px) const {
  if (window) return canvas.Read(x, y, px);
  // The row lookup and the byte offsets below rely on this bounds check.
  if (x < 0 || y < 0 || x >= dib->header.biWidth || y >= dib->Rows()) return false;
  const uint8_t* row = dib->Row(y);
  switch (dib->header.biBitCount) {
    case 1:
    case 4:
    case 8: {
      const unsigned bits = dib->header.biBitCount, per_byte = 8 / bits;
      // The leftmost pixel of a byte sits in its highest bits. At 4 bits, x = 3 falls in byte 1
      // with shift 0, the low half; at 1 bit, x = 10 falls in byte 1 with shift 5.
      const unsigned shift = 8 - bits - (unsigned(x) % per_byte) * bits;
      const unsigned index = (row[size_t(x) / per_byte] >> shift) & ((1u << bits) - 1);
      // An index past the table reads black, as GDI shows it.
      *px = index < dib->palette.size() ? Rgb(dib->palette[index]) : 0;
      return true;
    }
    case 16: {
      const uint32_t v = uint32_t(row[2 * x] | row[2 * x + 1] << 8);
      const uint32_t* m = dib->masks;
      *px = uint32_t(gdi::MaskChannel(v, m[0])) << 16 | uint32_t(gdi::MaskChannel(v, m[1])) << 8 |
            gdi::MaskChannel(v, m[2]);
      return true;
    }
    case 24:
      *px = (uint32_t(row[3 * x + 2]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x];
      return true;
    case 32:
      // A nonzero first mask means the channels lie where the masks say. Otherwise the bytes are
      // blue, green, red and one that is ignored.
      if (const uint32_t* m = dib->masks; m[0]) {
        const uint8_t* q = row + 4 * size_t(x);
        const uint32_t v = uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
        *px = uint32_t(gdi::MaskChannel(v, m[0])) << 16 | uint32_t(gdi::MaskChannel(v, m[1])) << 8 |
              gdi::MaskChannel(v, m[2]);
        return true;
      }
      *px = (uint32_t(row[4 * x + 2]) << 16) | (uint32_t(row[4 * x + 1]) << 8) | row[4 * x];
      return true;
    default:
      return false;
  }
}

bool Pixels::Average(int x0, int y0, int x1, int y1, uint32_t* px) const {
  uint64_t sum[3] = {0, 0, 0}, count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint32_t v = 0;
      // Points outside the bitmap are left out of the count too, so a block hanging over an edge
      // is not darkened by it.
      if (!Read(x, y, &v)) continue;
      for (int c = 0; c < 3; ++c) sum[c] += (v >> (8 * c)) & 0xFF;
      ++count;
    }
  if (count == 0) return false;
  *px = 0;
  // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives (5 + 1) / 2
  // = 3.
  for (int c = 0; c < 3; ++c) *px |= uint32_t((sum[c] + count / 2) / count) << (8 * c);
  return true;
}

void Pixels::Write(int x, int y, uint32_t px) {
  if (window) {
    RECT r;
    // The index below comes from r, the rectangle Place hands back, and not from x and y.
    if (canvas.Place(RECT{x, y, x + 1, y + 1}, &r))
      canvas.surface->pixels[size_t(r.top) * size_t(canvas.surface->width) + size_t(r.left)] = px;
    return;
  }
  if (x < 0 || y < 0 || x >= dib->header.biWidth || y >= dib->Rows()) return;
  uint8_t* row = dib->Row(y);
  const int bits = dib->header.biBitCount;
  if (bits == 16 || (bits == 32 && dib->masks[0])) {
    const uint32_t* m = dib->masks;
    const uint32_t v = gdi::MaskValue(uint8_t(px >> 16), m[0]) | gdi::MaskValue(uint8_t(px >> 8), m[1]) |
                       gdi::MaskValue(uint8_t(px), m[2]);
    uint8_t* p = row + size_t(x) * size_t(bits / 8);
    for (int k = 0; k < bits / 8; ++k) p[k] = uint8_t(v >> (8 * k));
    return;
  }
  if (bits == 24 || bits == 32) {
    uint8_t* p = row + size_t(x) * size_t(bits / 8);
    p[0] = uint8_t(px);
    p[1] = uint8_t(px >> 8);
    p[2] = uint8_t(px >> 16);
    return;
  }
  unsigned best = 0;
  // The strict comparison keeps the lowest index among equally near colours. An empty table leaves
  // index 0.
  for (unsigned i = 1; i < dib->palette.size(); ++i)
    if (Distance(Rgb(dib->palette[i]), px) < Distance(Rgb(dib->palette[best]), px)) best = i;
  const unsigned per_byte = 8 / unsigned(bits), shift = 8 - unsigned(bits) - (unsigned(x) % per_byte) * unsigned(bits);
  uint8_t& b = row[size_t(x) / per_byte];
  // Clears only this pixel's bits before setting them, so its neighbours in the byte survive. At 4
  // bits, x = 0 and best = 3 turn 0xAB into 0x3B.
  b = uint8_t((b & ~(((1u << bits) - 1) << shift)) | (best << shift));
}

// The caller holds the GDI lock and passes a fresh Pixels: the memory path sets dib but does not
// reset window.
bool PixelsOfLocked(gdi::State& state, HDC hdc, Pixels* out) {
  gdi::Dc* dc = gdi::FindDc(state, hdc);
  if (!dc) return Fail(ERROR_INVALID_HANDLE, false);
  out->dc = dc;
  if (IsWindowDcLocked(*dc)) {
    out->window = true;
    return CanvasOfLocked(state, hdc, &out->canvas);
  }
  gdi::Object* bitmap = dc->kind == gdi::Dc::kMemory ? gdi::FindObject(state, dc->bitmap) : nullptr;
  if (!bitmap || bitmap->kind != gdi::Object::kBitmap) return Fail(ERROR_NOT_SUPPORTED, false);
  const int bits = bitmap->dib.header.biBitCount;
  // Read and Write handle just these depths, and a depth of 0 would make Write divide by zero.
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return Fail(ERROR_NOT_SUPPORTED, false);
  out->dib = &bitmap->dib;
  return true;
}

}  // namespace velwin::paint
