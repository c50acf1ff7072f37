// Brush realisation: solid colours, two-colour patterns (hatches, one-bit
// bitmaps, stamp screens) and the raster operation of a brush.
#include "pclxl/drawing/paint/xl_brush.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "module/colour/color_conversion.h"
#include "pclxl/colour/xl_colour_object.h"
#include "pclxl/context/xl_devdata.h"
#include "module/drawing/paths/brush.h"
#include "module/drawing/drawing_colours.h"
#include "pclxl/drawing/paint/xl_stamp.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/image/bitmaps/image_blocks.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_numbers.h"
#include "pclxl/state/state_operators.h"

namespace {

constexpr uint16_t kPatternAtDeviceResolution = 386;
constexpr uint16_t kDefaultPatternResolution = 200;
constexpr int kColourFormatRgb = 4;
constexpr BYTE kDepth1Bit = 0;
constexpr uint32_t kScreenSide = 8;
// Rows 4 bytes apart.
constexpr std::array<uint8_t, 32> kStampScreen = {0xBB, 0, 0, 0, 0xBB, 0, 0, 0, 0xEE, 0, 0, 0, 0xEE, 0, 0, 0,
                                                  0xBB, 0, 0, 0, 0xBB, 0, 0, 0, 0xEE, 0, 0, 0, 0xEE, 0, 0, 0};
constexpr uint8_t kLeaveDestination = 0xAA;

// Two-operand codes of ROP3s that have one; 13 (copy the pen) for others.
int Rop2Code(uint8_t rop3) {
  constexpr std::array<uint8_t, 16> kRop3OfCode = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                                                   0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};
  // Code 16 sits at index 0, hence the remainder: 0xAA gives 11, 0xF0 gives 13 and 0xFF gives 16.
  for (int code = 1; code <= 16; ++code) {
    if (kRop3OfCode[code % 16] == rop3) return code;
  }
  return 13;
}

// The pen takes only the operations it can paint with; others copy it.
uint8_t PenRop(uint8_t rop3) {
  // The four kept operations are AND with the destination (0xA0), leave it alone (0xAA), copy
  // (0xF0) and OR (0xFA).
  return rop3 == 0xA0 || rop3 == 0xAA || rop3 == 0xF0 || rop3 == 0xFA ? rop3 : 0xF0;
}

bool SameColour(const uint8_t a[3], const uint8_t b[3]) { return std::memcmp(a, b, 3) == 0; }

// An index beyond the table gives black, because entry starts at 0. The low byte is blue:
// 0x00112233 becomes 33, 22, 11 in hex.
void EntryColour(const RealizedBrush* brush, uint32_t index, uint8_t bgr[3]) {
  uint32_t entry = 0;
  if (index < brush->colourCount)
    std::memcpy(&entry, reinterpret_cast<const uint8_t*>(brush) + brush->colourTableOffset + size_t{index} * 4, 4);
  bgr[0] = static_cast<uint8_t>(entry);
  bgr[1] = static_cast<uint8_t>(entry >> 8);
  bgr[2] = static_cast<uint8_t>(entry >> 16);
}

// Whether every pattern bit equals the first (each row's width bits).
bool UniformBits(const uint8_t* bits, uint32_t width, uint32_t height, bool* first) {
  const size_t stride = (size_t{width} + 31) / 32 * 4;
  *first = (bits[0] & 0x80) != 0;
  // The first bit decides what the whole bytes must be, so the rows can be compared a byte at a
  // time.
  const uint8_t all = *first ? 0xFF : 0x00;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = bits + y * stride;
    for (uint32_t x = 0; x < width / 8; ++x) {
      if (row[x] != all) return false;
    }
    if (width % 8 != 0) {
      // Only the top bits of the last byte belong to the pattern: a width of 12 gives the mask
      // 0xF0, and the padding behind it is ignored.
      const uint8_t mask = static_cast<uint8_t>(0xFF << (8 - width % 8));
      if ((row[width / 8] & mask) != (all & mask)) return false;
    }
  }
  return true;
}

// Wraps to the low 16 bits, read as signed, so that negative origins survive: -1 stays -1.
int16_t OriginPart(LONG v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }

int SetPattern(XlDevData* dev, uint8_t target, const XlRasterPattern& pattern) {
  return (target == kXlTargetPen ? XlSetPenPattern(dev, pattern) : XlSetBrushPattern(dev, pattern)) == 0 ? 1 : 0;
}

int SetNull(XlDevData* dev, uint8_t target) {
  return (target == kXlTargetPen ? XlSetPenNull(dev) : XlSetBrushNull(dev)) == 0 ? 1 : 0;
}

}  // namespace

// Whether the result is grey or RGB is known only after the call, so the callers here size out for
// three bytes a pixel. A conversion result other than 1 or 2 is reported as failure.
int ConvertBrushColors(XlDevData* dev, const uint8_t* bgr, uint32_t width, uint32_t height, uint8_t* out,
                       bool textColours) {
  if (dev == nullptr || bgr == nullptr || out == nullptr || width > 0xFFFF || height > 0xFFFF) return 0;
  // The page's colour check runs before the conversion, and a nonzero result ends the call with
  // out untouched.
  if (CheckImageForColor(dev, bgr, static_cast<int>(width), static_cast<int>(height), nullptr, 0, kColourFormatRgb,
                         24) != 0)
    return 0;
  const int r = ConvertColors(dev, bgr, out, width, height, textColours ? kTranslateText : kTranslateGraphics);
  return r == 1 || r == 2 ? r : 0;
}

int SetSolidColorPenBrush(XlDevData* dev, const uint8_t bgr[3], uint8_t target, bool textColours) {
  uint8_t out[3];
  // A single colour is converted as a 1 x 1 image, so it takes the same path as pattern colours.
  const int kind = ConvertBrushColors(dev, bgr, 1, 1, out, textColours);
  if (kind == 0) return 0;
  const bool pen = target == kXlTargetPen || target == kXlTargetBoth;
  const bool brush = target == kXlTargetBrush || target == kXlTargetBoth;
  if (kind == 2) {
    // The colour space goes out ahead of the colour, once for each target, since the grey or RGB
    // value is given in that space.
    if (pen && (XlSetColorSpace(dev, kXlGray) < 0 || XlSetPenGray(dev, out[0]) < 0)) return 0;
    if (brush && (XlSetColorSpace(dev, kXlGray) < 0 || XlSetBrushGray(dev, out[0]) < 0)) return 0;
    return 1;
  }
  // The converted bytes are blue first, while the operator takes red, green, blue, so they are
  // passed in reverse.
  if (pen && (XlSetColorSpace(dev, kXlRGB) < 0 || XlSetPenRgb(dev, out[2], out[1], out[0]) < 0)) return 0;
  if (brush && (XlSetColorSpace(dev, kXlRGB) < 0 || XlSetBrushRgb(dev, out[2], out[1], out[0]) < 0)) return 0;
  return 1;
}

// With a pattern resolution of 200 the result is 1200 / 200 = 6, or 1200 / 400 = 3 when fullSize
// is false. At device resolution on a 600 dpi job it is 1200 / 600 = 2. A resolution setting of
// zero or less is taken as 600.
double PatternScaleFactor(XlDevData* dev, bool fullSize) {
  int32_t resolution = ReadSettingNumber(dev, SettingId::kResolutionX, 600);
  if (resolution <= 0) resolution = 600;
  double divisor = resolution;
  if (GetSettingUShort(dev, kPatternAtDeviceResolution) != 1) {
    uint16_t patternResolution = GetSettingUShort(dev, SettingId::kPatternResolution);
    // No pattern resolution: the job's default, as the page set-up takes it.
    if (patternResolution == 0) patternResolution = kDefaultPatternResolution;
    divisor = fullSize ? patternResolution : patternResolution * 2.0;
  }
  return 1200.0 / divisor;
}

uint16_t PatternDestinationSize(XlDevData* dev, uint32_t size, bool fullSize) {
  int32_t resolution = ReadSettingNumber(dev, SettingId::kResolutionX, 600);
  if (resolution <= 0) resolution = 600;
  // At 600 dpi and a pattern resolution of 200, 16 pixels become 16 * 600 * 6 / 1200 = 48 device
  // pixels, or 24 for a hatch cell. At device resolution the size comes out unchanged. The clamp
  // keeps tiny patterns at one pixel and large ones within 16 bits.
  const double scaled = std::round(static_cast<double>(size) * resolution * PatternScaleFactor(dev, fullSize) / 1200.0);
  return static_cast<uint16_t>(std::clamp(scaled, 1.0, 65535.0));
}

int SetMonoPatternBrush(XlDevData* dev, uint8_t target, int background, const uint8_t zeroBits[3],
                        const uint8_t oneBits[3], const POINTL* origin, uint32_t width, uint32_t height,
                        const uint8_t* bits, bool hatch) {
  if (dev == nullptr || bits == nullptr || width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF) return 0;
  // Each target is set by a call of its own, the pen first; the brush is skipped if the pen fails.
  if (target == kXlTargetBoth) {
    return SetMonoPatternBrush(dev, kXlTargetPen, background, zeroBits, oneBits, origin, width, height, bits, hatch) &&
                   SetMonoPatternBrush(dev, kXlTargetBrush, background, zeroBits, oneBits, origin, width, height,
                                       bits, hatch)
               ? 1
               : 0;
  }
  const bool opaque = background == kXlBackgroundOpaque;
  // Two equal colours make the bits irrelevant, but only when opaque: with a transparent
  // background the one bits are not painted at all.
  if (opaque && SameColour(zeroBits, oneBits))
    return SetXlTxModes(dev, kXlTxOpaque) ? SetSolidColorPenBrush(dev, zeroBits, target, false) : 0;
  bool first = false;
  // A pattern without any change of bit needs no raster. These paths set the opaque mode
  // themselves, because the mode for a real pattern is chosen only after them.
  if (UniformBits(bits, width, height, &first)) {
    if (!SetXlTxModes(dev, kXlTxOpaque)) return 0;
    if (opaque || !first) return SetSolidColorPenBrush(dev, first ? oneBits : zeroBits, target, false);
    // Transparent one bits only: nothing shows.
    return SetNull(dev, target);
  }
  if (!SetXlTxModes(dev, opaque ? kXlTxOpaque : kXlTxTransparent)) return 0;
  uint8_t entries[6];
  uint8_t converted[6];
  int kind;
  if (opaque) {
    std::memcpy(entries, zeroBits, 3);
    std::memcpy(entries + 3, oneBits, 3);
    kind = ConvertBrushColors(dev, entries, 2, 1, converted, false);
    if (kind == 0) return 0;
  } else {
    // Only the colour of the zero bits is converted here. The second entry is written as pure
    // white afterwards, so the conversion can't tint it and it stays the transparent one.
    kind = ConvertBrushColors(dev, zeroBits, 1, 1, converted, false);
    if (kind == 0) return 0;
    // White is the transparent colour: a line colour that became white
    // stays just visible.
    if (kind == 2) {
      if (converted[0] == 255) converted[0] = 254;
      converted[1] = 255;
    } else {
      if (SameColour(converted, kXlPatternWhite)) std::memset(converted, 254, 3);
      std::memset(converted + 3, 255, 3);
    }
  }
  uint8_t palette[6];
  if (kind == 2) {
    palette[0] = converted[0];
    palette[1] = converted[1];
  } else {
    // Turns both triples from blue first to red first; grey entries are single bytes and need no
    // swap.
    for (int i = 0; i < 2; ++i) {
      palette[i * 3] = converted[i * 3 + 2];
      palette[i * 3 + 1] = converted[i * 3 + 1];
      palette[i * 3 + 2] = converted[i * 3];
    }
  }
  XlRasterPattern p;
  p.colorSpace = kind == 2 ? kXlGray : kXlRGB;
  p.paletteDepth = kXl8Bit;
  // Two grey bytes, or two RGB triples.
  p.paletteSize = kind == 2 ? 2 : 6;
  p.palette = palette;
  p.colorMapping = kXlIndexedPixel;
  p.colorDepth = kDepth1Bit;
  p.sourceWidth = static_cast<uint16_t>(width);
  p.sourceHeight = static_cast<uint16_t>(height);
  // Hatch cells pass false for fullSize and so come out at half the size of a bitmap pattern,
  // except at device resolution.
  p.destWidth = PatternDestinationSize(dev, width, !hatch);
  p.destHeight = PatternDestinationSize(dev, height, !hatch);
  p.padding = 4;
  // Rows take whole 32-bit words: a 16 x 16 cell is 64 bytes, and a width of 33 takes 8 bytes a
  // row.
  p.dataSize = height * 4 * ((width + 31) / 32);
  p.data = bits;
  if (origin != nullptr) {
    p.originX = OriginPart(origin->x);
    p.originY = OriginPart(origin->y);
  }
  return SetPattern(dev, target, p);
}

// In the screen a quarter of the bits are 0, and those are the dots. Pass 0 ANDs black into them,
// while white leaves the other pixels alone. Pass 1 ORs the colour into the cleared dots, while
// black leaves the rest alone. The passes must run in this order, or the colour would be cleared
// again.
int SetStampScreen(XlDevData* dev, uint8_t target, const uint8_t bgr[3], int pass) {
  const bool first = pass == 0;
  if (XlSetRop(dev, first ? 0xA0 : 0xFA) < 0) return 0;
  return SetMonoPatternBrush(dev, target, kXlBackgroundOpaque, first ? kXlPatternBlack : bgr, first ? kXlPatternWhite : kXlPatternBlack,
                             nullptr, kScreenSide, kScreenSide, kStampScreen.data(), false);
}

int RealizeBrush(XlDevData* dev, uint8_t target, const POINTL* origin, BRUSHOBJ* brush, const uint16_t* rop) {
  if (dev == nullptr) return 0;
  const bool secondPass = (target & 0x80) != 0;
  // Undoes the second-pass marking: 256 - 255 = 1 is the pen and 256 - 254 = 2 the brush.
  if (secondPass) target = static_cast<uint8_t>(256 - target);
  if (target != kXlTargetPen && target != kXlTargetBrush && target != kXlTargetBoth) return 0;
  const bool pen = target == kXlTargetPen;
  // Without a brush only the raster operation and the opaque modes are set; the current pen and
  // brush colours stay as they are.
  if (brush == nullptr) {
    if (rop != nullptr) {
      const uint8_t rop3 = static_cast<uint8_t>(*rop);
      if (XlSetRop(dev, pen ? PenRop(rop3) : rop3) < 0) return 0;
    }
    return SetXlTxModes(dev, kXlTxOpaque) ? 1 : 0;
  }
  const RealizedBrush* realized = nullptr;
  // This value marks a brush that isn't a solid colour, so its realised form is fetched. Below, a
  // null realized therefore means a solid colour.
  if (brush->iSolidColor == 0xFFFFFFFFu) {
    realized = static_cast<const RealizedBrush*>(BRUSHOBJ_pvGetRbrush(brush));
    if (realized == nullptr) return 0;
  }
  int background = kXlBackgroundOpaque;
  uint8_t foreground = 0xF0;
  if (rop != nullptr) {
    foreground = static_cast<uint8_t>(*rop);
    // Only the foreground operation is narrowed for the pen; the background test below still reads
    // the high byte as it was passed.
    if (pen) foreground = PenRop(foreground);
    if (XlSetRop(dev, foreground) < 0) return 0;
    // Only a high byte of 0xAA makes the background transparent, as the other values get a
    // different code. So 0xAAF0 copies the foreground and leaves the background, and 0xF0F0 paints
    // both.
    if (Rop2Code(static_cast<uint8_t>(*rop >> 8)) == Rop2Code(kLeaveDestination))
      background = kXlBackgroundTransparent;
  }
  uint8_t zero[3], one[3];
  // Hatches are tested first, since they take their bits from HatchCell and not from the memory
  // behind the brush. Other realised brushes go on to the bitmap paths below.
  if (realized != nullptr && realized->hatch < HS_DDI_MAX) {
    // The engine's hatch colours: entry 0 the lines (the cells' 0 bits),
    // entry 1 the background.
    EntryColour(realized, 0, zero);
    EntryColour(realized, 1, one);
    return SetMonoPatternBrush(dev, target, background, zero, one, origin, 16, 16, HatchCell(realized->hatch), true);
  }
  if (realized == nullptr) {
    const ULONG c = brush->iSolidColor;
    const uint8_t bgr[3] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)};
    if (WantsSecondStampPass(dev)) {
      // The first pass sends only black and white, so the stamp's own colour is checked here,
      // before either pass.
      if (CheckImageForColor(dev, bgr, 1, 1, nullptr, 0, kColourFormatRgb, 24) != 0) return 0;
      if (!SetXlTxModes(dev, kXlTxTransparent)) return 0;
      // SetStampScreen sets its own raster operation, which replaces the one set from rop above.
      return SetStampScreen(dev, target, bgr, secondPass ? 1 : 0);
    }
    return SetXlTxModes(dev, kXlTxOpaque) ? SetSolidColorPenBrush(dev, bgr, target, false) : 0;
  }
  // Patterns of more than one bit keep their own colours and have no transparent background, so
  // background isn't passed on.
  if (realized->format != BMF_1BPP) {
    if (rop != nullptr && XlSetRop(dev, foreground) < 0) return 0;
    return SetBitmapPatternBrush(dev, target, origin, realized);
  }
  EntryColour(realized, 0, zero);
  EntryColour(realized, 1, one);
  // The pattern's bits lie directly behind the structure, and an empty pattern is turned down by
  // the size check in SetMonoPatternBrush.
  return SetMonoPatternBrush(dev, target, background, zero, one, origin, realized->width, realized->height,
                             reinterpret_cast<const uint8_t*>(realized + 1), false);
}

// Stops at the first failure, so the paint mode may already have been sent when this returns
// false.
bool SetXlTxModes(XlDevData* dev, uint8_t mode) {
  return XlSetPaintTxMode(dev, mode) == 0 && XlSetSourceTxMode(dev, mode) == 0;
}
