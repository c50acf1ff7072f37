// Brushes: construction, the driver's realisation through DrvRealizeBrush,
// and their pixels in a target's colours for the engine's own drawing.
#include <cstring>
#include <new>

#include "ddi/brush.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace velwin::ddi {
namespace {

// Largest realisation a driver may ask for.
constexpr ULONG kMaxRbrushBytes = 64u << 20;

// The rows are indexed by HS_* value, so their order must follow those constants. Each byte is one
// row of the cell: 0xEF is 11101111, which clears bit 4 and puts the line in column 3; the 0x00 at
// index 3 of HS_HORIZONTAL draws the whole fourth row.
constexpr BYTE kHatchCells[HS_DDI_MAX][8] = {
    {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},  // HS_HORIZONTAL
    {0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF},  // HS_VERTICAL
    {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE},  // HS_FDIAGONAL
    {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},  // HS_BDIAGONAL
    {0xEF, 0xEF, 0xEF, 0x00, 0xEF, 0xEF, 0xEF, 0xEF},  // HS_CROSS
    {0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E},  // HS_DIAGCROSS
};

// Makes owner a bitmap of from's size and format and copies it row by row. The formats are equal,
// so the bytes need no conversion, and going through ScanLine on both sides lets the two bitmaps
// lay out their rows differently.
bool CopyBits(OwnedSurface& owner, const SURFOBJ* from) {
  if (!MakeBitmap(owner, from->sizlBitmap, from->iBitmapFormat)) return false;
  // Bytes that hold pixels, rounded up: 5 pixels at 1 bit give (5 + 7) / 8 = 1 byte, 5 at 8 bits
  // give 5. Any padding after them is not copied.
  const size_t row = (static_cast<size_t>(from->sizlBitmap.cx) * FormatBits(from->iBitmapFormat) + 7) / 8;
  for (LONG y = 0; y < from->sizlBitmap.cy; ++y) std::memcpy(ScanLine(owner.so, y), ScanLine(from, y), row);
  return true;
}

// Starts every brush as "not solid": iSolidColor 0xFFFFFFFF sends ResolveBrush to the pattern, and
// CreateSolidBrush overwrites it. The target is kept as a bare pointer and read again at
// realisation, so the surface must still exist then.
std::unique_ptr<BrushObject> NewBrush(const SURFOBJ* target, BrushObject::Kind kind) {
  auto b = std::make_unique<BrushObject>();
  b->kind = kind;
  b->target = target;
  b->obj.iSolidColor = 0xFFFFFFFFu;
  return b;
}

// The surface handed to DrvRealizeBrush: the hatch cell or pattern, or for a
// solid brush an 8 x 8 cell of its colour in the target's format.
const SURFOBJ* PatternForRealize(BrushObject& b) {
  // A solid brush gets its cell on the first call and keeps it in pattern, so later calls return
  // here. A hatch or pattern brush without a bitmap yields null.
  if (b.pattern.so || b.kind != BrushObject::Kind::kSolid) return b.pattern.so;
  if (!MakeBitmap(b.pattern, SIZEL{8, 8}, b.target->iBitmapFormat)) return nullptr;
  // The cell's pixels are already device colours, so the target's own palette describes them and
  // the translation to the target changes nothing.
  b.pattern_palette = SurfacePalette(b.target);
  for (LONG y = 0; y < 8; ++y)
    for (LONG x = 0; x < 8; ++x) PutPixel(b.pattern.so, x, y, b.obj.iSolidColor);
  return b.pattern.so;
}

}  // namespace

BrushObject::BrushObject() = default;
BrushObject::~BrushObject() = default;

BrushObject* BrushFromObj(BRUSHOBJ* pbo) { return LiveRecord::Find<BrushObject>(pbo, kBrushMagic); }

// The bound also turns HS_DDI_MAX, the "no hatch" value, into null, which CreateHatchBrush reports
// as an invalid parameter.
const BYTE* HatchCell(ULONG hatch) { return hatch < HS_DDI_MAX ? kHatchCells[hatch] : nullptr; }

// The two colours serve different readers: device_color is what gets drawn, rgb is what
// BRUSHOBJ_ulGetBrushColor answers.
std::unique_ptr<BrushObject> CreateSolidBrush(const SURFOBJ* target, ULONG device_color, COLORREF rgb) {
  auto b = NewBrush(target, BrushObject::Kind::kSolid);
  b->obj.iSolidColor = device_color;
  b->color = rgb & 0xFFFFFF;
  return b;
}

std::unique_ptr<BrushObject> CreateHatchBrush(const SURFOBJ* target, ULONG hatch, COLORREF color,
                                              COLORREF background) {
  const BYTE* cell = HatchCell(hatch);
  if (!cell) return Fail(ERROR_INVALID_PARAMETER, std::unique_ptr<BrushObject>{});
  auto b = NewBrush(target, BrushObject::Kind::kHatch);
  b->hatch = hatch;
  b->color = color & 0xFFFFFF;
  b->background = background & 0xFFFFFF;
  b->pattern_palette.mode = PAL_INDEXED;
  // The order matters: a 0 bit of the cell selects entry 0, the line colour, and a 1 bit entry 1,
  // the background.
  b->pattern_palette.colors = {b->color, b->background};
  if (!MakeBitmap(b->pattern, SIZEL{8, 8}, BMF_1BPP)) return nullptr;
  // Eight pixels at 1 bit fill exactly one byte, so one store writes the whole row.
  for (LONG y = 0; y < 8; ++y) *ScanLine(b->pattern.so, y) = cell[y];
  return b;
}

std::unique_ptr<BrushObject> CreatePatternBrush(const SURFOBJ* target, const SURFOBJ* bitmap, const Palette& colors,
                                                const SURFOBJ* mask) {
  if (!HasBits(bitmap) || !SurfaceFromObj(bitmap)) return Fail(ERROR_INVALID_PARAMETER, std::unique_ptr<BrushObject>{});
  if (mask && (!HasBits(mask) || mask->iBitmapFormat != BMF_1BPP || mask->sizlBitmap.cx != bitmap->sizlBitmap.cx ||
               mask->sizlBitmap.cy != bitmap->sizlBitmap.cy))
    return Fail(ERROR_INVALID_PARAMETER, std::unique_ptr<BrushObject>{});
  auto b = NewBrush(target, BrushObject::Kind::kPattern);
  b->pattern_palette = colors;
  if (!CopyBits(b->pattern, bitmap)) return nullptr;
  if (mask && !CopyBits(b->mask, mask)) return nullptr;
  return b;
}

bool ResolveBrush(BRUSHOBJ* pbo, const SURFOBJ* target, DevicePattern* out) {
  if (!pbo) return Fail(ERROR_INVALID_PARAMETER, false);
  BrushObject* b = BrushFromObj(pbo);
  // Tested before b, so that a foreign BRUSHOBJ with a solid colour is accepted although it has no
  // record.
  if (pbo->iSolidColor != 0xFFFFFFFFu) {
    out->solid = true;
    out->color = pbo->iSolidColor;
    return true;
  }
  if (!b || !b->pattern.so) return Fail(ERROR_INVALID_PARAMETER, false);
  const SURFOBJ* pat = b->pattern.so;
  auto xlate = CreateXlate(b->pattern_palette, SurfacePalette(target));
  out->solid = false;
  out->cx = pat->sizlBitmap.cx;
  out->cy = pat->sizlBitmap.cy;
  out->pixels.resize(static_cast<size_t>(out->cx) * static_cast<size_t>(out->cy));
  const FetchRowFn fetch = FetchRowFor(pat->iBitmapFormat);
  for (LONG y = 0; y < out->cy; ++y) {
    ULONG* row = out->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out->cx);
    // The row first receives the pattern's raw pixel values and is then translated in place, so
    // index 1 with red as the second palette entry ends as the target's value for red.
    fetch(ScanLine(pat, y), 0, out->cx, row);
    for (LONG x = 0; x < out->cx; ++x) row[x] = XLATEOBJ_iXlate(&xlate->obj, row[x]);
  }
  return true;
}

}  // namespace velwin::ddi

using namespace velwin::ddi;

PVOID APIENTRY BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj) {
  BrushObject* b = BrushFromObj(pbo);
  if (!b || cj == 0) return Fail(ERROR_INVALID_PARAMETER, PVOID{});
  if (cj > kMaxRbrushBytes) return Fail(ERROR_NOT_ENOUGH_MEMORY, PVOID{});
  // Allocated aside first, so that running out of memory leaves an earlier realisation untouched.
  // The bytes start as zero.
  std::vector<BYTE> memory;
  try {
    memory.assign(cj, 0);
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY, PVOID{});
  }
  // Replaces any earlier buffer, so a pointer from a previous call is dead from here on.
  b->rbrush = std::move(memory);
  b->rbrush_size = cj;
  return b->rbrush.data();
}

// Realises on first use: the driver is called with the brush, calls back into
// BRUSHOBJ_pvAllocRbrush for its memory, and the buffer found in the record afterwards becomes
// pvRbrush. Failures leave pvRbrush null, so the next call tries again.
PVOID APIENTRY BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo) {
  BrushObject* b = BrushFromObj(pbo);
  if (!b) return Fail(ERROR_INVALID_PARAMETER, PVOID{});
  if (pbo->pvRbrush) return pbo->pvRbrush;
  if (!b->target) return nullptr;
  const auto realize = HookedFunctionAs<PFN_DrvRealizeBrush>(b->target, INDEX_DrvRealizeBrush);
  if (!realize) return nullptr;
  const SURFOBJ* pattern = PatternForRealize(*b);
  if (!pattern) return nullptr;
  auto xlate = CreateXlate(b->pattern_palette, SurfacePalette(b->target));
  // Emptied before the call, so that a non-empty buffer afterwards proves the driver allocated
  // during this very call.
  b->rbrush = {};
  const BOOL ok = realize(pbo, const_cast<SURFOBJ*>(b->target), const_cast<SURFOBJ*>(pattern), b->mask.so,
                          &xlate->obj, b->hatch);
  // Only memory the engine handed out counts as the realisation.
  if (!ok || b->rbrush.empty()) {
    b->rbrush = {};
    // Drops whatever the driver may have stored there itself; otherwise the next call would return
    // it as a finished realisation.
    pbo->pvRbrush = nullptr;
    return nullptr;
  }
  pbo->pvRbrush = b->rbrush.data();
  return pbo->pvRbrush;
}

// Stored colours are masked to 24 bits, so 0xFFFFFFFF cannot be mistaken for one, white being
// 0xFFFFFF. It answers both a hatch or pattern brush and an unknown BRUSHOBJ; only the latter sets
// the last error.
ULONG APIENTRY BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo) {
  BrushObject* b = BrushFromObj(pbo);
  if (!b) return Fail(ERROR_INVALID_PARAMETER, 0xFFFFFFFFu);
  return b->kind == BrushObject::Kind::kSolid ? b->color : 0xFFFFFFFFu;
}
