/*
 * Reads and writes single pixels of a surface in memory, with the bitmap format deciding how x
 * maps to bits or bytes. Both functions find the row through the same helper and then index into
 * it. Values are raw, so a palette index or packed colour passes through unconverted; x and y must
 * lie inside the surface.
 */
#include "pclxl/drawing/blits/xl_surface_pixels.h"

#include <cstdint>
#include <cstring>

namespace {

// lDelta is signed, so rows may run upwards in memory. Widening y first keeps the product from
// overflowing 32 bits.
uint8_t* Row(const SURFOBJ* s, LONG y) {
  return static_cast<uint8_t*>(s->pvScan0) + static_cast<int64_t>(y) * s->lDelta;
}

}  // namespace

ULONG ReadSurfacePixel(const SURFOBJ* s, LONG x, LONG y) {
  const uint8_t* row = Row(s, y);
  switch (s->iBitmapFormat) {
    // The leftmost pixel is the top bit: x = 10 reads byte 1 shifted right by 5.
    case BMF_1BPP: return (row[x / 8] >> (7 - x % 8)) & 1;
    case BMF_4BPP: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    case BMF_8BPP: return row[x];
    case BMF_16BPP: return static_cast<ULONG>(row[x * 2] | row[x * 2 + 1] << 8);
    case BMF_24BPP: return static_cast<ULONG>(row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16);
    default: {
      uint32_t v;
      std::memcpy(&v, row + size_t(x) * 4, 4);
      return v;
    }
  }
}

void WriteSurfacePixel(SURFOBJ* s, LONG x, LONG y, ULONG value) {
  uint8_t* row = Row(s, y);
  switch (s->iBitmapFormat) {
    case BMF_1BPP: {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      row[x / 8] = static_cast<uint8_t>((value & 1) ? row[x / 8] | bit : row[x / 8] & ~bit);
      return;
    }
    case BMF_4BPP:
      // The neighbour's nibble is kept: writing 5 at an odd x over 0xA3 gives 0xA5.
      row[x / 2] = static_cast<uint8_t>(x % 2 == 0 ? (row[x / 2] & 0x0F) | (value & 0x0F) << 4
                                                   : (row[x / 2] & 0xF0) | (value & 0x0F));
      return;
    case BMF_8BPP: row[x] = static_cast<uint8_t>(value); return;
    case BMF_16BPP:
      row[x * 2] = static_cast<uint8_t>(value);
      row[x * 2 + 1] = static_cast<uint8_t>(value >> 8);
      return;
    case BMF_24BPP:
      for (int i = 0; i < 3; ++i) row[x * 3 + i] = static_cast<uint8_t>(value >> (8 * i));
      return;
    default: {
      const uint32_t v = value;
      std::memcpy(row + size_t(x) * 4, &v, 4);
    }
  }
}
