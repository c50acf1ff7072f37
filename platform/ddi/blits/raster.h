#pragma once
// The engine's own drawing on bitmaps: pixels per format, the raster
// operations on byte spans, and the rectangle blit the Eng* fallbacks share.
//
// A blit works row by row on packed bytes: the source (translated to the
// target's colours), the pattern and the mask are packed into row buffers
// at the target's bit positions, and one span function per ROP3 code combines
// them with the target bytes. Because every ROP is bitwise, one span function
// serves every depth. The function and the fast paths are chosen once per call.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ddi/engine.h"

namespace velwin::ddi {

// ---- Pixels ----

// The start of scan line y (0 at the top as displayed).
inline BYTE* ScanLine(const SURFOBJ* so, LONG y) {
  return static_cast<BYTE*>(so->pvScan0) + static_cast<ptrdiff_t>(y) * so->lDelta;
}
// True when the engine can reach the surface's bits.
VELWIN_EXPORT bool HasBits(const SURFOBJ* so);

// n pixels from x of one scan line, as pixel values.
using FetchRowFn = void (*)(const BYTE* row, LONG x, LONG n, ULONG* out);
VELWIN_EXPORT FetchRowFn FetchRowFor(ULONG format);
// n pixel values into zeroed bytes, the first at bit offset (bits of the
// first pixel inside buf[0]; 0 for 8 bits and more).
using PackRowFn = void (*)(BYTE* buf, unsigned bit_offset, const ULONG* in, LONG n);
VELWIN_EXPORT PackRowFn PackRowFor(ULONG format);

VELWIN_EXPORT ULONG GetPixel(const SURFOBJ* so, LONG x, LONG y);
VELWIN_EXPORT void PutPixel(const SURFOBJ* so, LONG x, LONG y, ULONG value);

// The colours of a surface's pixels: its device's palette, or else the
// standard one of its format (black and white, the 16 and 256 colour
// tables, 5-5-5 bit fields, blue-green-red).
VELWIN_EXPORT Palette SurfacePalette(const SURFOBJ* so);

// ---- Raster operations ----

// d[i] = rop3(d[i], s[i], p[i]) for n bytes.
using RopSpanFn = void (*)(BYTE* d, const BYTE* s, const BYTE* p, size_t n);
VELWIN_EXPORT RopSpanFn RopSpanFor(BYTE rop3);

constexpr bool Rop3UsesSource(BYTE r) { return (((r >> 2) ^ r) & 0x33) != 0; }
constexpr bool Rop3UsesPattern(BYTE r) { return (((r >> 4) ^ r) & 0x0F) != 0; }
constexpr bool Rop3UsesDest(BYTE r) { return (((r >> 1) ^ r) & 0x55) != 0; }
// A ROP4's foreground code applies where the mask is 1, the background code where it is 0.
constexpr BYTE ForegroundRop3(ROP4 r) { return static_cast<BYTE>(r & 0xFF); }
constexpr BYTE BackgroundRop3(ROP4 r) { return static_cast<BYTE>((r >> 8) & 0xFF); }
constexpr bool Rop4UsesMask(ROP4 r) { return ForegroundRop3(r) != BackgroundRop3(r); }
constexpr bool Rop4UsesSource(ROP4 r) { return Rop3UsesSource(ForegroundRop3(r)) || Rop3UsesSource(BackgroundRop3(r)); }
constexpr bool Rop4UsesPattern(ROP4 r) {
  return Rop3UsesPattern(ForegroundRop3(r)) || Rop3UsesPattern(BackgroundRop3(r));
}

// ---- Blits ----

// A brush in the target's colours: one colour, or a pattern of cx x cy
// pixels (rows top-down) repeated from the brush origin.
struct DevicePattern {
  bool solid = true;
  ULONG color = 0;
  LONG cx = 0, cy = 0;
  std::vector<ULONG> pixels;
};

struct BltJob {
  const SURFOBJ* target = nullptr;
  RECTL rect{};                       // target pixels, inside the target
  const SURFOBJ* source = nullptr;    // with bits; its pixel at source_at meets rect's top left
  POINTL source_at{};
  XLATEOBJ* xlate = nullptr;          // source colours to the target's; null is identity
  const SURFOBJ* mask = nullptr;      // 1 bit per pixel
  POINTL mask_at{};
  const DevicePattern* pattern = nullptr;
  POINTL brush_origin{};              // in the target's pixels
  ROP4 rop4 = 0xCCCC;
};

enum class BltPath { kChoose, kGeneric };

// Draws one rectangle. The caller has checked the operands: surfaces with
// bits, the rectangle inside the target and the source and mask rectangles
// inside theirs, a pattern when the ROP uses one.
VELWIN_EXPORT void BltRect(const BltJob& job, BltPath path = BltPath::kChoose);

// The colour of source pixel value v in the target (XO_TABLE, identity or the palettes).
VELWIN_EXPORT ULONG TranslateColor(XLATEOBJ* pxlo, ULONG v);

}  // namespace velwin::ddi
