// A GDI brush as the library's pen or fill: solid colour, hatch, 1-bit
// mask pattern in one colour, or 24-bit colour raster pattern.
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "module/context/devdata.h"
#include "module/drawing/paths/brush.h"
#include "module/colour/color_conversion.h"
#include "module/drawing/device_colour.h"
#include "module/drawing/drawing_colours.h"
#include "module/drawing/drawing_composer.h"
#include "module/drawing/raster_codes.h"
#include "module/graphics/page_composer.h"
#include "module/job/flow_seams.h"

namespace {

constexpr uint32_t kSolidKind = 6;
constexpr uint16_t kBackgroundKeepsDestination = 11;  // two-operand code of 0xAA
// GDI background modes, as the pattern colour state takes them.
constexpr uint8_t kBackgroundTransparent = 1;
constexpr uint8_t kBackgroundOpaque = 2;
constexpr uint8_t kHatchPolarity = 1;
constexpr int kColourFormatRgb = 4;

// HS_HORIZONTAL..HS_DIAGCROSS as library hatch styles; 1 for anything else.
uint8_t HatchStyle(uint32_t hatch) { return hatch < 6 ? static_cast<uint8_t>(hatch + 2) : 1; }

bool FitsShort(uint32_t v) { return v <= static_cast<uint32_t>(std::numeric_limits<int16_t>::max()); }

const uint8_t* PatternBytes(const RealizedBrush* brush) { return reinterpret_cast<const uint8_t*>(brush + 1); }

ULONG ColourEntry(const RealizedBrush* brush, uint32_t index) {
  if (index >= brush->colourCount) return 0;
  ULONG entry;
  std::memcpy(&entry, reinterpret_cast<const uint8_t*>(brush) + brush->colourTableOffset + size_t{index} * 4, 4);
  return entry;
}

POINTL Origin(const POINTL* origin) { return origin != nullptr ? *origin : POINTL{0, 0}; }

// Drawing colours (packed blue, green, red) as the page takes them: 1 the
// output is colour (blue, green, red), 2 grey (one byte a pixel), 0 failure.
int TranslateBrushColours(DEVDATA* devdata, const uint8_t* bgr, uint32_t width, uint32_t height, uint8_t* out) {
  if (devdata == nullptr || bgr == nullptr || out == nullptr) return 0;
  if (width > 0xFFFF || height > 0xFFFF) return 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  if (CheckImageForColor(devdata, bgr, w, h, nullptr, 0, kColourFormatRgb, 24) != 0) return 0;
  const int r = TranslateColors(ColorObjectsOf(devdata), 0, devdata, bgr, out, width, height, kTranslateGraphics, 0);
  return r == 1 || r == 2 ? r : 0;
}

// One device colour (0x00RRGGBB) translated: its colour space, and its bytes
// as the composer takes them (red, green, blue; grey in the first).
uint8_t TranslateOne(DEVDATA* devdata, ULONG deviceColour, uint8_t colour[3]) {
  const uint8_t bgr[3] = {static_cast<uint8_t>(deviceColour), static_cast<uint8_t>(deviceColour >> 8),
                          static_cast<uint8_t>(deviceColour >> 16)};
  if (CheckImageForColor(devdata, bgr, 1, 1, nullptr, 0, kColourFormatRgb, 24) != 0) return 0;
  const int r = TranslateDrawingColour(devdata, deviceColour, colour);
  if (r == 1) return kComposerSpaceRgb;
  if (r == 2) return kComposerSpaceGrey;
  return 0;
}

BOOL SetHatchBackground(DEVDATA* devdata, ULONG entry, uint8_t target, const ROP4* rop4) {
  uint8_t colour[3];
  if (rop4 != nullptr && (MapRop3ToRop2Codes(*rop4) >> 8) == kBackgroundKeepsDestination) {
    DeviceColourToRgb(entry, colour);
    const int r = ComposerSetPatternBackground(ComposerOf(devdata), target, kComposerSpaceRgb, kBackgroundTransparent, colour);
    return r == 0 ? TRUE : FALSE;
  }
  const uint8_t space = TranslateOne(devdata, entry, colour);
  if (space == 0) return FALSE;
  const int r = ComposerSetPatternBackground(ComposerOf(devdata), target, space, kBackgroundOpaque, colour);
  return r == 0 ? TRUE : FALSE;
}

BOOL SetMonoPatternBrush(DEVDATA* devdata, uint8_t target, uint8_t space, const uint8_t colour[3],
                         const POINTL& origin, const RealizedBrush* brush) {
  if (!FitsShort(brush->width) || !FitsShort(brush->height)) return FALSE;
  const size_t rowBytes = (size_t{brush->width} + 7) / 8;
  const size_t stride = (size_t{brush->width} + 31) / 32 * 4;
  std::vector<uint8_t> rows;
  try {
    rows.resize(rowBytes * brush->height);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  for (uint32_t y = 0; y < brush->height; ++y)
    std::memcpy(rows.data() + y * rowBytes, PatternBytes(brush) + y * stride, rowBytes);
  return ComposerSetMaskPattern(ComposerOf(devdata), origin.x, origin.y, target, space, colour,
                                static_cast<uint16_t>(brush->width), static_cast<uint16_t>(brush->height),
                                rows.data()) == 0
             ? TRUE
             : FALSE;
}

uint32_t FormatBits(uint32_t format) {
  switch (format) {
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_24BPP: return 24;
    default: return 0;
  }
}

// The pattern as packed blue, green, red rows, first row first. Without
// `out` only the length is given.
bool ExpandPatternToRgb(const RealizedBrush* brush, uint64_t* length, uint8_t* out) {
  const uint32_t bits = FormatBits(brush->format);
  if (bits == 0) return false;
  const uint64_t stride = (uint64_t{brush->width} * bits + 31) / 32 * 4;
  *length = (24 / bits) * stride * brush->height;
  if (out == nullptr) return true;
  const uint8_t* rows = PatternBytes(brush);
  for (uint32_t y = 0; y < brush->height; ++y) {
    const uint8_t* row = rows + y * stride;
    for (uint32_t x = 0; x < brush->width; ++x, out += 3) {
      if (bits == 24) {
        std::memcpy(out, row + size_t{x} * 3, 3);
        continue;
      }
      const uint32_t index = bits == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
      const ULONG entry = ColourEntry(brush, index);
      out[0] = static_cast<uint8_t>(entry);
      out[1] = static_cast<uint8_t>(entry >> 8);
      out[2] = static_cast<uint8_t>(entry >> 16);
    }
  }
  return true;
}

BOOL SetColourPatternBrush(DEVDATA* devdata, const RealizedBrush* brush, uint8_t target, const POINTL& origin) {
  uint64_t length = 0;
  if (!ExpandPatternToRgb(brush, &length, nullptr)) return FALSE;
  if (!FitsShort(brush->width) || !FitsShort(brush->height)) return FALSE;
  std::vector<uint8_t> bgr, translated;
  try {
    bgr.resize(static_cast<size_t>(length));
    translated.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  ExpandPatternToRgb(brush, &length, bgr.data());
  const uint64_t pixels = uint64_t{brush->width} * brush->height;
  const int r = TranslateBrushColours(devdata, bgr.data(), brush->width, brush->height, translated.data());
  if (r != 1 && r != 2) return FALSE;
  // Colour patterns go to the library as pixels, blue first (its solid
  // colours alone are red first).
  // The library takes the size as a 32-bit value: never cut it short.
  const uint64_t size = r == 2 ? pixels : pixels * 3;
  if (size > 0x7FFFFFFFu) return FALSE;
  return ComposerSetRasterPattern(ComposerOf(devdata), origin.x, origin.y, target, r == 2 ? kComposerSpaceGrey : kComposerSpaceRgb,
                                  static_cast<uint16_t>(brush->width), static_cast<uint16_t>(brush->height),
                                  static_cast<uint32_t>(size), translated.data()) == 0
             ? TRUE
             : FALSE;
}

}  // namespace

BOOL SelectBrush(DEVDATA* devdata, uint8_t target, const POINTL* origin, BRUSHOBJ* brush, const ROP4* rop4) {
  if (devdata == nullptr || brush == nullptr || devdata->output.composer == nullptr) return FALSE;
  PageComposer* composer = ComposerOf(devdata);
  const RealizedBrush* realized = nullptr;
  // The engine realises pattern brushes with index HS_DDI_MAX (6) too: a
  // realised brush is a hatch below 6 and a pattern from 6 on, never the
  // solid colour its iSolidColor (0xFFFFFFFF) does not have.
  uint32_t kind = kSolidKind;
  if (brush->iSolidColor == 0xFFFFFFFFu) {
    realized = static_cast<const RealizedBrush*>(BRUSHOBJ_pvGetRbrush(brush));
    if (realized == nullptr) return FALSE;
    kind = realized->hatch;
  }
  if (rop4 != nullptr && ComposerSetRopMode(composer, kRopTwoOperand, MapRop3ToRop2Codes(*rop4) & 0xFF) != 0)
    return FALSE;
  const POINTL at = Origin(origin);
  uint8_t colour[3];
  if (kind < kSolidKind) {
    if (!SetHatchBackground(devdata, ColourEntry(realized, 0), target, rop4)) return FALSE;
    const uint8_t space = TranslateOne(devdata, ColourEntry(realized, 1), colour);
    if (space == 0) return FALSE;
    ComposerSetHatchPattern(composer, at.x, at.y, target, space,
                            static_cast<uint8_t>(kHatchPolarity << 4 | HatchStyle(kind)), colour);
    return TRUE;
  }
  if (realized == nullptr) {
    const uint8_t space = TranslateOne(devdata, brush->iSolidColor, colour);
    if (space == 0) return FALSE;
    ComposerSetSolidColor(composer, target, space, colour);
    return TRUE;
  }
  if (realized->format == BMF_1BPP) {
    if (!SetHatchBackground(devdata, ColourEntry(realized, 1), target, rop4)) return FALSE;
    const uint8_t space = TranslateOne(devdata, ColourEntry(realized, 0), colour);
    if (space == 0) return FALSE;
    return SetMonoPatternBrush(devdata, target, space, colour, at, realized);
  }
  return SetColourPatternBrush(devdata, realized, target, at);
}
