// DrvRealizeBrush: the brush's pattern rows (top-down) and colour table
// copied into the realisation the engine keeps for the brush.
#include <algorithm>
#include <cstring>

#include "module/context/devdata.h"
#include "module/drawing/paths/brush.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

// Bits a pixel of the pattern formats 1..6 (BMF_1BPP..BMF_32BPP).
uint32_t PatternBits(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP:
    case BMF_24BPP:
    case BMF_32BPP: return 24;  // stored converted to 24 bits
    default: return 0;
  }
}

// Bits a pixel as the pattern surface holds them.
uint32_t SurfaceBits(ULONG format) {
  switch (format) {
    case BMF_16BPP: return 16;
    case BMF_32BPP: return 32;
    default: return PatternBits(format);
  }
}

// Rows are padded to whole 32-bit words: 10 pixels of 1 bit give (10 + 31) / 32 * 4 = 4 bytes, 3
// pixels of 24 bits give (72 + 31) / 32 * 4 = 12.
uint64_t StoredStride(uint32_t width, uint32_t bits) { return (uint64_t{width} * bits + 31) / 32 * 4; }

// lDelta is negative for bottom-up surfaces; it is widened before the negation because the most
// negative 32-bit value has no positive counterpart.
uint64_t SurfaceStride(const SURFOBJ* surface) {
  return static_cast<uint64_t>(surface->lDelta < 0 ? -int64_t{surface->lDelta} : int64_t{surface->lDelta});
}

// pvScan0 is the top row and lDelta the signed step to the next, so counting y upwards reads
// top-down for either row order.
const uint8_t* Row(const SURFOBJ* surface, uint32_t y) {
  return static_cast<const uint8_t*>(surface->pvScan0) + static_cast<int64_t>(y) * surface->lDelta;
}

// 16- and 32-bit pixels go through the translation (the device colour, low
// byte first); 24-bit pixels are device colours already.
void ConvertRow(const SURFOBJ* pattern, XLATEOBJ* translation, const uint8_t* in, uint8_t* out, uint32_t width) {
  for (uint32_t x = 0; x < width; ++x, out += 3) {
    if (pattern->iBitmapFormat == BMF_24BPP) {
      std::memcpy(out, in + size_t{x} * 3, 3);
      continue;
    }
    ULONG pixel;
    if (pattern->iBitmapFormat == BMF_16BPP) {
      uint16_t v;
      std::memcpy(&v, in + size_t{x} * 2, 2);
      pixel = v;
    } else {
      uint32_t v;
      std::memcpy(&v, in + size_t{x} * 4, 4);
      pixel = v;
    }
    const ULONG colour = XLATEOBJ_iXlate(translation, pixel);
    out[0] = static_cast<uint8_t>(colour);
    out[1] = static_cast<uint8_t>(colour >> 8);
    out[2] = static_cast<uint8_t>(colour >> 16);
  }
}

}  // namespace

// Works out the whole size first, then fills one engine block laid out as RealizedBrush, pattern
// rows, colour table. An 8 x 8 pattern of 1 bit with two colours takes 40 + 8 * 4 + 2 * 4 = 80
// bytes, with the table at offset 72.
BOOL PerformRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ*, XLATEOBJ* translation,
                         ULONG hatch) {
  if (brush == nullptr || target == nullptr || pattern == nullptr || translation == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (ValidateDevData(target->dhpdev) == nullptr) return FALSE;
  // A hatch index below HS_DDI_MAX stores no rows: width, height and format stay 0 and the table
  // follows the header directly.
  const bool hasPattern = hatch >= HS_DDI_MAX;
  const uint32_t width = hasPattern ? static_cast<uint32_t>(pattern->sizlBitmap.cx) : 0;
  const uint32_t height = hasPattern ? static_cast<uint32_t>(pattern->sizlBitmap.cy) : 0;
  uint32_t bits = 0;
  uint64_t patternBytes = 0;
  if (hasPattern) {
    bits = PatternBits(pattern->iBitmapFormat);
    if (bits == 0 || pattern->sizlBitmap.cx <= 0 || pattern->sizlBitmap.cy <= 0 || pattern->pvScan0 == nullptr)
      return FALSE;
    // Every row read must lie inside the surface's own rows.
    if (SurfaceStride(pattern) < (uint64_t{width} * SurfaceBits(pattern->iBitmapFormat) + 7) / 8) return FALSE;
    patternBytes = StoredStride(width, bits) * height;
  }
  // Hatches need the table too, as SelectBrush takes entry 0 for their background and entry 1 for
  // the hatch colour.
  const uint32_t colours = (translation->flXlate & XO_TABLE) && translation->pulXlate != nullptr
                               ? translation->cEntries
                               : 0;
  const uint64_t length = sizeof(RealizedBrush) + patternBytes + uint64_t{colours} * 4;
  // The sum is built in 64 bits so that this limit sees the true size; within it the casts to
  // ULONG and to the 32-bit table offset lose nothing.
  if (length > 0x7FFFFFFFu) return FALSE;
  auto* block = static_cast<uint8_t*>(BRUSHOBJ_pvAllocRbrush(brush, static_cast<ULONG>(length)));
  if (block == nullptr) return FALSE;
  RealizedBrush header{};
  header.colourCount = colours;
  header.colourTableOffset = static_cast<uint32_t>(sizeof(RealizedBrush) + patternBytes);
  header.hatch = hatch;
  if (colours > 0) std::memcpy(block + header.colourTableOffset, translation->pulXlate, size_t{colours} * 4);
  if (hasPattern) {
    header.width = width;
    header.height = height;
    // The rows are written top-down whatever the surface's order, so the flag is forced on.
    header.flags = pattern->fjBitmap | BMF_TOPDOWN;
    const size_t stride = static_cast<size_t>(StoredStride(width, bits));
    uint8_t* out = block + sizeof(RealizedBrush);
    if (bits < 24) {
      header.format = pattern->iBitmapFormat;
      // A surface may use shorter rows than the stored ones: 8 pixels of 1 bit in 2-byte rows are
      // copied as 2 bytes into a 4-byte row, as reading 4 would run past the source row.
      const size_t rowBytes = static_cast<size_t>(std::min<uint64_t>(stride, SurfaceStride(pattern)));
      for (uint32_t y = 0; y < height; ++y) std::memcpy(out + y * stride, Row(pattern, y), rowBytes);
    } else {
      // ConvertRow writes three bytes a pixel for 16-, 24- and 32-bit sources alike, so one format
      // describes them all.
      header.format = BMF_24BPP;
      for (uint32_t y = 0; y < height; ++y) ConvertRow(pattern, translation, Row(pattern, y), out + y * stride, width);
    }
  }
  std::memcpy(block, &header, sizeof header);
  brush->pvRbrush = block;
  return TRUE;
}
