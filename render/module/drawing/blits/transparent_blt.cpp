// TransparentBlt and AlphaBlend through an opaque mask, or by the engine.
#include "module/drawing/blits/transparent_blt.h"

#include <new>

#include "module/drawing/blits/bit_block.h"
#include "module/drawing/blits/source_rows.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

// Each ROP4 holds one ROP3 in its low byte and one in its high byte. The bytes are equal here, so
// the result does not depend on a mask bit.
constexpr uint32_t kRopSourceXorDest = 0x6666;
constexpr uint32_t kRopDestAndNotSource = 0x2222;
// 0xCA takes the source where the pattern bit is 1 and keeps the destination where it is 0.
constexpr uint32_t kRopSelectByPattern = 0xCACA;
constexpr ULONG kHalftone = 4;
constexpr uint32_t kOwnAlphaBlend = 1;
constexpr uint32_t kOwnTransparentBlt = 2;

// lDelta is negative for bottom-up surfaces, so row y may lie below pvScan0 in memory. The signed
// pointer-width cast keeps that direction and stops large offsets from overflowing 32 bits.
const uint8_t* SourceRow(const SURFOBJ* source, LONG y) {
  return static_cast<const uint8_t*>(source->pvScan0) + static_cast<ptrdiff_t>(y) * source->lDelta;
}

// The stored value of pixel x, before any translation. The leftmost pixel sits in the high bits:
// byte 0xA3 at 4 bits gives 0xA for x = 0 and 3 for x = 1. Wider pixels are read low byte first.
uint32_t RawPixel(const uint8_t* row, LONG x, int bits) {
  switch (bits) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1u;
    case 4: return (x % 2 == 0) ? (row[x / 2] >> 4) : (row[x / 2] & 0xFu);
    case 8: return row[x];
    case 16: return static_cast<uint32_t>(row[2 * x] | row[2 * x + 1] << 8);
    case 24: return static_cast<uint32_t>(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
    default:
      // The bytes are widened to unsigned before shifting, because a byte promoted to int and
      // shifted by 24 could reach the sign bit.
      return static_cast<uint32_t>(row[4 * x]) | static_cast<uint32_t>(row[4 * x + 1]) << 8 |
             static_cast<uint32_t>(row[4 * x + 2]) << 16 | static_cast<uint32_t>(row[4 * x + 3]) << 24;
  }
}

// Bits are only cleared here, so the mask must start with all bits set and have the source's size.
// Pixel x = 10 clears 0x80 >> 2 = 0x20 in out[1]. The bit depth must be a real one: 0 would be
// read as 32 bits.
template <typename Transparent>
void ClearMaskBits(const SURFOBJ* source, OpaqueMask* mask, Transparent transparent) {
  const int bits = BitsPerPixelFromFormat(source->iBitmapFormat);
  const size_t stride = static_cast<size_t>(mask->surface.lDelta);
  for (LONG y = 0; y < source->sizlBitmap.cy; ++y) {
    const uint8_t* row = SourceRow(source, y);
    uint8_t* out = mask->bits.data() + static_cast<size_t>(y) * stride;
    for (LONG x = 0; x < source->sizlBitmap.cx; ++x)
      if (transparent(RawPixel(row, x, bits))) out[x / 8] = static_cast<uint8_t>(out[x / 8] & ~(0x80u >> (x % 8)));
  }
}

// A null destination or one without valid device data gives 0. Neither method bit is then set, and
// both public blits return FALSE before drawing.
uint32_t TransparencyMethod(SURFOBJ* dest) {
  DEVDATA* devdata = dest != nullptr ? ValidateDevData(dest->dhpdev) : nullptr;
  return devdata != nullptr ? static_cast<uint32_t>(devdata->jobSettings.transparencyMethod) : 0;
}

}  // namespace

std::unique_ptr<OpaqueMask> CreateOpaqueMaskSurface(const SURFOBJ* source) {
  if (source == nullptr || source->sizlBitmap.cx <= 0 || source->sizlBitmap.cy <= 0) return nullptr;
  auto mask = std::unique_ptr<OpaqueMask>(new (std::nothrow) OpaqueMask);
  if (mask == nullptr) return nullptr;
  // Rows are rounded up to whole bytes, so 10 pixels take (10 + 7) / 8 = 2 bytes. Readers must
  // step by lDelta and not assume 4-byte row alignment.
  const size_t stride = (static_cast<size_t>(source->sizlBitmap.cx) + 7) / 8;
  try {
    mask->bits.assign(stride * static_cast<size_t>(source->sizlBitmap.cy), 0xFF);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // The copy comes first so that the mask inherits the size and the remaining fields. The lines
  // below then replace what describes the source's own pixels.
  mask->surface = *source;
  mask->surface.iBitmapFormat = BMF_1BPP;
  mask->surface.iType = STYPE_BITMAP;
  mask->surface.fjBitmap = BMF_TOPDOWN;
  mask->surface.lDelta = static_cast<LONG>(stride);
  mask->surface.cjBits = static_cast<ULONG>(mask->bits.size());
  // The surface points into the vector's buffer. Resizing bits, or copying the struct, would leave
  // these pointers on the wrong storage.
  mask->surface.pvBits = mask->surface.pvScan0 = mask->bits.data();
  return mask;
}

std::unique_ptr<MaskTranslation> CreateMaskTranslation() {
  auto translation = std::unique_ptr<MaskTranslation>(new (std::nothrow) MaskTranslation);
  if (translation == nullptr) return nullptr;
  translation->object.cEntries = 2;
  // The object points at the table beside it, so it must stay at this heap address. A copy would
  // still refer to the first one's table.
  translation->object.pulXlate = translation->table;
  return translation;
}

// The comparison uses the untranslated pixel, so for an indexed source transparentColour is
// matched against the palette index.
void MarkTransparentColourPixels(const SURFOBJ* source, ULONG transparentColour, OpaqueMask* mask) {
  ClearMaskBits(source, mask, [&](uint32_t raw) { return raw == transparentColour; });
}

// This is a hard cut with no blending: alpha 0x7F clears the bit and 0x80 leaves it set. Only
// 32-bit pixels fill the top byte, so shallower sources would come out fully transparent.
void MarkAlphaTransparentPixels(const SURFOBJ* source, OpaqueMask* mask) {
  ClearMaskBits(source, mask, [](uint32_t raw) { return (raw >> 24) < 0x80; });
}

// With destination 0x0F and source 0x33 the first pass gives 0x3C. Under an opaque mask (0xFF) the
// second gives 0 and the third 0x33, the source. Under a transparent mask (0) the value stays 0x3C
// and the third pass restores 0x0F. sourceRect must not be null.
BOOL BlitThroughTransparencyMask(SURFOBJ* dest, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                                 XLATEOBJ* sourceTranslation, XLATEOBJ* maskTranslation, RECTL* destRect,
                                 RECTL* sourceRect) {
  // One start point serves both surfaces because the mask has the source's pixel grid.
  POINTL point{sourceRect->left, sourceRect->top};
  auto pass = [&](SURFOBJ* from, XLATEOBJ* translation, uint32_t rop4) {
    return PerformBitBlt(dest, from, nullptr, clip, translation, destRect, sourceRect, &point, nullptr, nullptr,
                         nullptr, rop4, kBltMaskPass, nullptr, 0);
  };
  // The results are kept apart instead of chained with &&, since stopping after the first pass
  // would leave transparent pixels XORed with the source.
  const BOOL first = pass(source, sourceTranslation, kRopSourceXorDest);
  const BOOL second = pass(mask, maskTranslation, kRopDestAndNotSource);
  const BOOL third = pass(source, sourceTranslation, kRopSourceXorDest);
  return first && second && third;
}

BOOL PerformTransparentBlt(SURFOBJ* dest, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* destRect,
                           RECTL* sourceRect, ULONG transparentColour, ULONG reserved) {
  // FALSE here means that nothing was drawn and the engine was not called.
  if ((TransparencyMethod(dest) & kOwnTransparentBlt) == 0) return FALSE;
  auto engine = [&] {
    return EngTransparentBlt(dest, source, clip, translation, destRect, sourceRect, transparentColour, reserved);
  };
  if (sourceRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return engine();
  }
  // RawPixel cannot read formats without a plain bit depth, so those go to the engine.
  if (source == nullptr || BitsPerPixelFromFormat(source->iBitmapFormat) == 0) return engine();
  std::unique_ptr<OpaqueMask> mask = CreateOpaqueMaskSurface(source);
  std::unique_ptr<MaskTranslation> maskTranslation = CreateMaskTranslation();
  // Both helpers exist before the first pass, so a failed allocation reaches the engine with the
  // destination untouched.
  if (mask == nullptr || maskTranslation == nullptr) return engine();
  MarkTransparentColourPixels(source, transparentColour, mask.get());
  if (!BlitThroughTransparencyMask(dest, source, &mask->surface, clip, translation, &maskTranslation->object,
                                   destRect, sourceRect))
    return engine();
  return TRUE;
}

BOOL PerformAlphaBlend(SURFOBJ* dest, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* destRect,
                       RECTL* sourceRect, BLENDOBJ* blend) {
  if ((TransparencyMethod(dest) & kOwnAlphaBlend) == 0) return FALSE;
  if (sourceRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto engine = [&] { return EngAlphaBlend(dest, source, clip, translation, destRect, sourceRect, blend); };
  if (blend != nullptr && blend->BlendFunction.AlphaFormat == AC_SRC_ALPHA) {
    // The alpha test needs the fourth byte of a pixel, so other depths are left to the engine.
    if (source == nullptr || BitsPerPixelFromFormat(source->iBitmapFormat) != 32) return engine();
    std::unique_ptr<OpaqueMask> mask = CreateOpaqueMaskSurface(source);
    std::unique_ptr<MaskTranslation> maskTranslation = CreateMaskTranslation();
    if (mask == nullptr || maskTranslation == nullptr) return engine();
    MarkAlphaTransparentPixels(source, mask.get());
    if (!BlitThroughTransparencyMask(dest, source, &mask->surface, clip, translation, &maskTranslation->object,
                                     destRect, sourceRect))
      return engine();
    return TRUE;
  }
  POINTL point{sourceRect->left, sourceRect->top};
  PerformBitBlt(dest, source, nullptr, clip, translation, destRect, sourceRect, &point, nullptr, nullptr, nullptr,
                kRopSelectByPattern, kBltStretchBltRop, nullptr, kHalftone);
  return engine();
}
