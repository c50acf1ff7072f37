// Alpha and colour-key blits as raster operations.
#include "pclxl/drawing/blits/xl_alpha_blend.h"

#include <array>
#include <cstring>
#include <new>

#include "pclxl/context/xl_devdata.h"
#include "module/drawing/blits/transparent_blt.h"
#include "pclxl/drawing/paint/xl_brush.h"
#include "module/drawing/blits/source_rows.h"
#include "pclxl/drawing/blits/xl_surface_pixels.h"
#include "module/settings/setting_access.h"
#include "pclxl/state/state_operators.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "module/settings/setting_numbers.h"

namespace {

// Draws constant-alpha, per-pixel-alpha and colour-key blits with plain raster operations. A
// constant alpha sets up a ROP and, between the extremes, a one-bit screen brush, and the source
// is then drawn in one blit. Per-pixel alpha and colour keys work on a copy of the source and a
// one-bit mask, which MaskedBlit lays down in two or three passes depending on whether the source
// has a value for white. When a step fails or the input does not fit, the two entry points hand
// the untouched source to the engine. A method switched off in the job settings returns FALSE
// without calling it.
constexpr uint32_t kOwnAlphaBlend = 1;
constexpr uint32_t kOwnTransparentBlt = 2;
constexpr ULONG kHalftone = 4;

// One byte serves as all eight rows, so the set bits give the share of source pixels: 0x11 has 2
// of 8, 0x55 has 4 and 0x77 has 6. Alpha 100 falls in entry 100 / 32 = 3, which is 0x55 at 300.
struct Screen {
  uint8_t row;
  uint16_t resolution;  // 0: the pattern resolution stays
};
// By alpha / 32.
constexpr std::array<Screen, 8> kScreens = {{{0x00, 0},
                                             {0x11, 600},
                                             {0x11, 600},
                                             {0x55, 300},
                                             {0x55, 300},
                                             {0x77, 600},
                                             {0x77, 600},
                                             {0xFF, 0}}};

// The setting is a set of bits, so 3 turns on both methods and 2 only the colour-key one.
bool Enabled(XlDevData* dev, uint32_t which) {
  return (static_cast<uint32_t>(dev->jobSettings.transparencyMethod) & which) != 0;
}

// Clears the mask bit of every pixel `transparent` picks; with a white
// value the copy's pixel becomes white there.
template <typename Pick>
void MarkPixels(const SURFOBJ* source, SurfaceCopy* copy, SURFOBJ* mask, bool white, ULONG whiteValue, Pick transparent) {
  // Pixels are tested in the source, not in the copy that is being changed. Mask bits are only
  // cleared here, so the mask has to come in with all its bits set.
  for (LONG y = 0; y < source->sizlBitmap.cy; ++y) {
    for (LONG x = 0; x < source->sizlBitmap.cx; ++x) {
      if (!transparent(ReadSurfacePixel(source, x, y))) continue;
      WriteSurfacePixel(mask, x, y, 0);
      if (white) WriteSurfacePixel(&copy->surface, x, y, whiteValue);
    }
  }
}

}  // namespace

// Returns 1 or 0, while the setters it calls report success as 0. It leaves the pattern resolution
// changed, and the caller has to put it back.
int SetAlphaScreenBrush(XlDevData* dev, uint8_t target, uint8_t alpha) {
  const Screen& screen = kScreens[alpha / 32];
  // A value as wide as any setting type, low bytes first.
  const uint32_t resolution = screen.resolution;
  // This comes before the brush because the resolution decides the drawn size: 8 pixels at 300 dpi
  // cover 16 at 600. The all-clear and all-set rows carry 0 since they look alike at any
  // resolution.
  if (resolution != 0 && SetSettingValue(SettingId::kPatternResolution, dev, &resolution) != 0) return 0;
  // Replaces the 0xCA that SetupConstantAlpha set just before.
  if (XlSetRop(dev, 0xA0) < 0) return 0;
  std::array<uint8_t, 32> rows{};
  // Rows are padded to 4 bytes, so 8 of them take 32 and the 8 pixels of each lie in its first
  // byte.
  for (size_t y = 0; y < 8; ++y) rows[y * 4] = screen.row;
  return SetMonoPatternBrush(dev, target, kXlBackgroundOpaque, kXlPatternBlack, kXlPatternWhite, nullptr, 8, 8, rows.data(), false);
}

int SetupConstantAlpha(XlDevData* dev, const BLENDFUNCTION& blend, uint32_t* rop4) {
  // An unsupported blend is refused before the device is looked at, with the last error and *rop4
  // left as they were.
  if (blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0 || blend.AlphaFormat >= 2) return 0;
  if (dev == nullptr || !IsValidXlDevData(dev) || rop4 == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const uint8_t alpha = blend.SourceConstantAlpha;
  if (alpha == 255) {
    *rop4 = 0xCCCC;
    return XlSetRop(dev, 0xCC) == 0 ? 1 : 0;
  }
  if (alpha == 0) {
    *rop4 = 0xAAAA;
    return XlSetRop(dev, 0xAA) == 0 ? 1 : 0;
  }
  // ROP 0xCA takes the source where the pattern bit is 1 and keeps the destination where it is 0.
  // *rop4 is not written on this path, so the caller must have preset it to 0xCACA.
  if (XlSetRop(dev, 0xCA) < 0) return 0;
  const uint32_t saved = GetSettingUShort(dev, SettingId::kPatternResolution);
  // The chain stops at the first failure, but the restore below is a statement of its own and runs
  // in either case.
  const bool set = XlSetPaintTxMode(dev, kXlTxTransparent) == 0 && XlSetSourceTxMode(dev, kXlTxTransparent) == 0 &&
                   SetAlphaScreenBrush(dev, kXlTargetBrush, alpha) != 0;
  // The setting is the job's: it comes back whatever happened.
  const bool restored = SetSettingValue(SettingId::kPatternResolution, dev, &saved) == 0;
  return set && restored ? 1 : 0;
}

std::unique_ptr<SurfaceCopy> CopySurfaceBits(const SURFOBJ* source) {
  const int bits = source != nullptr ? BitsPerPixelFromFormat(source->iBitmapFormat) : 0;
  // A null source has already given 0 bits, so the test of `bits` must stay first to guard the
  // reads after it.
  if (bits == 0 || source->pvScan0 == nullptr || source->sizlBitmap.cx <= 0 || source->sizlBitmap.cy <= 0)
    return nullptr;
  // Rows are rounded up to 4 bytes: three pixels of 24 bits make 72 bits, a stride of 12 of which
  // 9 bytes are pixels.
  const size_t stride = (size_t(source->sizlBitmap.cx) * bits + 31) / 32 * 4;
  try {
    auto copy = std::make_unique<SurfaceCopy>();
    copy->bits.resize(stride * size_t(source->sizlBitmap.cy));
    const size_t rowBytes = (size_t(source->sizlBitmap.cx) * bits + 7) / 8;
    // Steps by the source's own lDelta, which is negative for a bottom-up surface. The 64-bit
    // product keeps large offsets from overflowing.
    for (LONG y = 0; y < source->sizlBitmap.cy; ++y)
      std::memcpy(copy->bits.data() + size_t(y) * stride,
                  static_cast<const uint8_t*>(source->pvScan0) + int64_t{y} * source->lDelta, rowBytes);
    copy->surface = *source;
    copy->surface.iType = STYPE_BITMAP;
    copy->surface.dhsurf = nullptr;
    copy->surface.hsurf = nullptr;
    copy->surface.lDelta = static_cast<LONG>(stride);
    // The surface points into `bits`, so the vector must not be resized later, and a copied
    // SurfaceCopy would still point at the pixels of the first.
    copy->surface.pvBits = copy->surface.pvScan0 = copy->bits.data();
    copy->surface.cjBits = static_cast<ULONG>(copy->bits.size());
    copy->surface.fjBitmap = BMF_TOPDOWN;
    return copy;
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes a null result, which sends the callers to the engine.
    return nullptr;
  }
}

// Leaves *white alone when it returns false. Without a colour table the source is read directly
// and must not be null.
bool FindWhiteSourceColor(const SURFOBJ* source, XLATEOBJ* translation, ULONG* white) {
  if (translation != nullptr && (translation->flXlate & XO_TABLE) && translation->pulXlate != nullptr) {
    // The top byte of an entry is ignored and the first white one wins: {0x000000, 0xFFFFFF} gives
    // index 1.
    for (ULONG i = 0; i < translation->cEntries; ++i) {
      if ((translation->pulXlate[i] & 0xFFFFFF) == 0xFFFFFF) {
        *white = i;
        return true;
      }
    }
    return false;
  }
  const int bits = BitsPerPixelFromFormat(source->iBitmapFormat);
  // An indexed pixel says nothing about its colour without a table, so no candidate is tried.
  if (bits < 16) return false;
  const ULONG candidate = bits == 16 ? 0xFFFF : 0xFFFFFF;
  if (translation == nullptr || (translation->flXlate & XO_TRIVIAL)) {
    *white = candidate;
    return true;
  }
  // Other translations may change the colours, so the candidate counts only if it still comes out
  // white.
  if ((XLATEOBJ_iXlate(translation, candidate) & 0xFFFFFF) != 0xFFFFFF) return false;
  *white = candidate;
  return true;
}

int BuildAlphaMask(const SURFOBJ* source, XLATEOBJ* translation, SurfaceCopy* copy, SURFOBJ* mask, bool* white) {
  if (source == nullptr || source->iBitmapFormat != BMF_32BPP || copy == nullptr || mask == nullptr) return 0;
  ULONG whiteValue = 0;
  *white = FindWhiteSourceColor(source, translation, &whiteValue);
  // Alpha in the top byte: below 128 the pixel read as a signed value is
  // not negative.
  MarkPixels(source, copy, mask, *white, whiteValue, [](ULONG p) { return static_cast<int32_t>(p) >= 0; });
  return 1;
}

int BuildColorKeyMask(const SURFOBJ* source, XLATEOBJ* translation, ULONG key, SurfaceCopy* copy, SURFOBJ* mask,
                      bool* white) {
  if (source == nullptr || BitsPerPixelFromFormat(source->iBitmapFormat) == 0 || copy == nullptr || mask == nullptr)
    return 0;
  ULONG whiteValue = 0;
  *white = FindWhiteSourceColor(source, translation, &whiteValue);
  // The key is compared with the raw pixel value before translation, so for an indexed source it
  // is an index.
  MarkPixels(source, copy, mask, *white, whiteValue, [key](ULONG p) { return p == key; });
  return 1;
}

BOOL MaskedBlit(XlDevData* dev, SURFOBJ* dest, SurfaceCopy* copy, SURFOBJ* mask, CLIPOBJ* clip,
                XLATEOBJ* translation, XLATEOBJ* maskTranslation, RECTL* destRect, RECTL* sourceRect, bool white,
                XlImageWriter writer) {
  POINTL point{sourceRect->left, sourceRect->top};
  auto pass = [&](SURFOBJ* source, XLATEOBJ* xlate, uint32_t rop4) {
    // The passes get fresh copies of the source rectangle and point, so a change made during one
    // cannot shift the next.
    RECTL s = *sourceRect;
    POINTL p = point;
    return PerformPreparedBitBlt(dev, dest, source, nullptr, clip, xlate, destRect, &s, &p, nullptr, nullptr,
                                 nullptr, rop4, kXlBltMaskPass, nullptr, 0, writer) != FALSE;
  };
  // Take destination 0x0F and copy 0x33. An opaque pixel becomes 0xFF through the mask, then 0xFF
  // AND 0x33 = 0x33. A transparent one stays 0x0F, and ANDing the copy's white keeps it.
  if (white) return pass(mask, maskTranslation, 0xEEEE) && pass(&copy->surface, translation, 0x8888) ? TRUE : FALSE;
  // All three run: a destination left half-inverted is worse than a failure.
  const bool first = pass(&copy->surface, translation, 0x6666);
  // With the same values the first XOR gives 0x3C. ROP 0x22 clears that under an opaque mask bit,
  // so the last XOR leaves 0x33; where the mask is 0, 0x3C XOR 0x33 brings back 0x0F.
  const bool second = pass(mask, maskTranslation, 0x2222);
  const bool third = pass(&copy->surface, translation, 0x6666);
  return first && second && third ? TRUE : FALSE;
}

BOOL AlphaBlendPrepared(XlDevData* dev, SURFOBJ* dest, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                        RECTL* destRect, RECTL* sourceRect, BLENDOBJ* blend, XlImageWriter writer) {
  if (dev == nullptr || !Enabled(dev, kOwnAlphaBlend)) return FALSE;
  if (sourceRect == nullptr || blend == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto engine = [&] { return EngAlphaBlend(dest, source, clip, translation, destRect, sourceRect, blend); };
  const BLENDFUNCTION& f = blend->BlendFunction;
  if (f.AlphaFormat == AC_SRC_ALPHA) {
    if (source == nullptr || source->iBitmapFormat != BMF_32BPP) return engine();
    auto copy = CopySurfaceBits(source);
    auto mask = CreateOpaqueMaskSurface(source);
    auto maskTranslation = CreateMaskTranslation();
    bool white = false;
    // The null tests must precede the calls that dereference these objects.
    if (copy == nullptr || mask == nullptr || maskTranslation == nullptr ||
        !BuildAlphaMask(source, translation, copy.get(), &mask->surface, &white) ||
        !MaskedBlit(dev, dest, copy.get(), &mask->surface, clip, translation, &maskTranslation->object, destRect,
                    sourceRect, white, writer))
      return engine();
    return TRUE;
  }
  // Preset because SetupConstantAlpha writes it only for alphas 0 and 255.
  uint32_t rop4 = 0xCACA;
  if (!SetupConstantAlpha(dev, f, &rop4)) return engine();
  POINTL point{sourceRect->left, sourceRect->top};
  if (!PerformPreparedBitBlt(dev, dest, source, nullptr, clip, translation, destRect, sourceRect, &point, nullptr,
                             nullptr, nullptr, rop4, kXlBltStretchBltRop, nullptr, kHalftone, writer))
    return engine();
  return TRUE;
}

BOOL TransparentBltPrepared(XlDevData* dev, SURFOBJ* dest, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                            RECTL* destRect, RECTL* sourceRect, ULONG key, XlImageWriter writer) {
  if (dev == nullptr || !Enabled(dev, kOwnTransparentBlt)) return FALSE;
  if (sourceRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto engine = [&] { return EngTransparentBlt(dest, source, clip, translation, destRect, sourceRect, key, 0); };
  auto copy = CopySurfaceBits(source);
  // A null source has no copy either, so it ends at the engine call below.
  auto mask = source != nullptr ? CreateOpaqueMaskSurface(source) : nullptr;
  auto maskTranslation = CreateMaskTranslation();
  bool white = false;
  if (copy == nullptr || mask == nullptr || maskTranslation == nullptr ||
      !BuildColorKeyMask(source, translation, key, copy.get(), &mask->surface, &white) ||
      !MaskedBlit(dev, dest, copy.get(), &mask->surface, clip, translation, &maskTranslation->object, destRect,
                  sourceRect, white, writer))
    return engine();
  return TRUE;
}
