// Source bitmaps of the bit-block calls drawn as images or image masks.
#include "module/drawing/images/image_output.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "module/colour/color_conversion.h"
#include "module/colour/compression/image_compression.h"
#include "module/drawing/paths/brush.h"
#include "module/drawing/drawing_colours.h"
#include "module/drawing/drawing_composer.h"
#include "module/drawing/images/image_compression_offer.h"
#include "module/drawing/raster_codes.h"
#include "module/graphics/paths/clip_conversion.h"
#include "module/drawing/images/image_queue.h"
#include "module/drawing/blits/source_rows.h"
#include "module/graphics/page_composer.h"
#include "module/job/job_flow.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

constexpr uint8_t kNoCompression = 1;
// The header's sizes are 16-bit signed on the library's side.
constexpr int kMaxImageSide = 32767;

using Matrix = std::array<float, 6>;

BOOL Fail(ULONG error) {
  SetLastError(error);
  return FALSE;
}

struct SourceArea {
  POINTL point;
  int width, height;
};

// Negative origins move to 0 with the size reduced; the size then ends at
// the surface's edge.
SourceArea ClampSource(SURFOBJ* source, POINTL point, SIZEL size) {
  SourceArea area{point, static_cast<int>(size.cx), static_cast<int>(size.cy)};
  if (area.point.x < 0) {
    area.width += area.point.x;
    area.point.x = 0;
  }
  if (area.point.y < 0) {
    area.height += area.point.y;
    area.point.y = 0;
  }
  area.width = std::min<LONG>(area.width, source->sizlBitmap.cx - area.point.x);
  area.height = std::min<LONG>(area.height, source->sizlBitmap.cy - area.point.y);
  return area;
}

// Bytes of an entry: the low three bytes of the translation's table entry,
// low byte first (blue, green, red for the device's palette).
std::vector<uint8_t> PaletteOf(XLATEOBJ* translation, int bits, bool* blackAndWhite) {
  std::vector<uint8_t> palette;
  if (translation == nullptr || translation->pulXlate == nullptr) return palette;
  const ULONG entries = std::min<ULONG>(translation->cEntries, 1u << bits);
  for (ULONG i = 0; i < entries; ++i) {
    const ULONG v = translation->pulXlate[i] & 0xFFFFFF;
    if (v != 0 && v != 0xFFFFFF) *blackAndWhite = false;
    palette.insert(palette.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16)});
  }
  return palette;
}

// Where a tile of the source lands: the destination's origin, moved by
// the tile's offset in the source at the destination's scale.
struct TileOrigin {
  float x, y;
};

BOOL DrawMonochromeSource(DEVDATA* devdata, SURFOBJ* source, const SourceArea& area, TileOrigin origin,
                          XLATEOBJ* translation, const Matrix& matrix, uint32_t ropCode) {
  ComposerMaskHeader header;
  header.x = origin.x;
  header.y = origin.y;
  header.width = static_cast<uint16_t>(area.width);
  header.height = static_cast<uint16_t>(area.height);
  const bool oneBit = BitsPerPixelFromFormat(source->iBitmapFormat) == 1;
  const bool entryZeroSet = translation != nullptr && translation->pulXlate != nullptr && translation->cEntries > 0 &&
                            (translation->pulXlate[0] & 0xFFFFFF) != 0;
  header.polarity = static_cast<uint8_t>((oneBit && entryZeroSet) ? ropCode != 0xB8 : ropCode == 0xB8);
  header.matrix = matrix;
  RowBlock rows;
  if (!ExtractSourceRows(source, area.width, area.height, area.point, translation, RowMode::kMask, &rows))
    return Fail(ERROR_NOT_ENOUGH_MEMORY);
  header.dataLength = static_cast<uint32_t>(rows.size());
  PageComposer* composer = devdata->output.composer.get();
  return ComposerDrawImageMask(composer, header) == 0 &&
         ComposerImageData(composer, rows.data(), header.dataLength) == 0;
}

BOOL DrawSourceImage(DEVDATA* devdata, CLIPOBJ* clip, SURFOBJ* source, SURFOBJ* mask, const SourceArea& area,
                     POINTL maskPoint, TileOrigin origin, const RECTL& dest, XLATEOBJ* translation, const Matrix& matrix) {
  PageComposer* composer = devdata->output.composer.get();
  ComposerImageHeader header;
  header.x = origin.x;
  header.y = origin.y;
  header.matrix = matrix;
  header.width = static_cast<uint16_t>(area.width);
  header.height = static_cast<uint16_t>(area.height);
  const size_t width = static_cast<size_t>(area.width), height = static_cast<size_t>(area.height);
  if (mask != nullptr) {
    header.maskKind = 2;
    header.maskFormat = 0;
    header.maskLength = static_cast<uint32_t>((width + 7) / 8 * height);
  }
  header.imageKind = 2;
  const int sourceBits = BitsPerPixelFromFormat(source->iBitmapFormat);
  const int bits = sourceBits > 8 ? 24 : sourceBits;
  const bool indexed = bits <= 8;
  header.colourFormat = indexed ? kFormatIndexed : kFormatRgb;
  header.bitsPerComponent = static_cast<uint8_t>(indexed ? bits : 8);
  header.compression = kNoCompression;
  header.imageFlag = 1;
  header.dataLength = static_cast<uint32_t>((static_cast<size_t>(bits) * width + 7) / 8 * height);
  RowBlock rows;
  if (!ExtractSourceRows(source, area.width, area.height, area.point, translation, RowMode::kColour, &rows))
    return Fail(ERROR_NOT_ENOUGH_MEMORY);

  const GraphicsStateCache& cache = composer->cache;
  bool blackAndWhite = !(cache.ropKind == kRopThreeOperand && cache.ropValue == 0xCC);
  std::vector<uint8_t> palette;
  if (indexed) {
    palette = PaletteOf(translation, bits, &blackAndWhite);
    if (palette.empty()) return Fail(ERROR_INVALID_PARAMETER);
    header.paletteBits = 8;
    header.paletteCount = static_cast<uint16_t>(palette.size() / 3);
    header.paletteLength = static_cast<uint16_t>(palette.size());
    header.palette = palette.data();
  }
  if (CheckImageForColor(devdata, rows.data(), area.width, area.height, indexed ? palette.data() : nullptr,
                         header.paletteCount, header.colourFormat, bits) != 0)
    return FALSE;

  // A masked image is never held back: the queue keeps the pixel rows only.
  if (ImagesHeldBack(devdata) && mask == nullptr) {
    uint8_t* pixels = rows.data();
    HGLOBAL block = rows.handle();
    const int queued = QueueImage(ImageQueueOf(devdata), clip, dest, &header, &pixels, &block);
    if (queued == kQueueImageQueued) {
      rows.Release();
      return TRUE;
    }
    if (queued != kQueueImageNoMemory || FlushImageQueue(devdata, false) != 0) return FALSE;
    if (!SetClipFromClipObject(devdata, clip, &dest, nullptr)) return FALSE;
  }

  std::vector<uint8_t> converted(indexed ? palette.size() : rows.size());
  const int result = ConvertImageColors(devdata, ColorObjectsOf(devdata), rows.data(), converted.data(),
                                        static_cast<uint32_t>(area.width), static_cast<uint32_t>(area.height),
                                        palette.data(), converted.data(), header.paletteCount, header.colourFormat,
                                        static_cast<uint32_t>(bits), blackAndWhite ? 1 : 0);
  uint8_t* pixels = rows.data();
  if (result == 2) {
    if (indexed) {
      header.colourFormat = kFormatIndexedGray;
      header.paletteLength = header.paletteCount;
      header.palette = converted.data();
    } else {
      header.colourFormat = kFormatGray;
      header.dataLength /= 3;
      pixels = converted.data();
    }
  } else if (result == 1) {
    if (indexed) {
      header.palette = converted.data();
    } else {
      pixels = converted.data();
    }
  } else {
    return FALSE;
  }

  if (OfferImageCompression(devdata, &header, pixels) != 0) return FALSE;
  if (ComposerDrawImage(composer, header) != 0) return FALSE;
  if (mask != nullptr) {
    RowBlock maskRows;
    if (!ExtractMaskRows(mask, area.width, area.height, maskPoint, &maskRows)) return FALSE;
    if (ComposerImageData(composer, maskRows.data(), header.maskLength) != 0) return FALSE;
  }
  return ComposerImageData(composer, pixels, header.dataLength) == 0;
}

}  // namespace

BOOL BlitImage(DEVDATA* devdata, CLIPOBJ* clip, SURFOBJ* source, SURFOBJ* mask, SIZEL sourceSize, POINTL sourcePoint,
               POINTL maskPoint, const RECTL& dest, const RECTL& fill, XLATEOBJ* translation, BRUSHOBJ* brush,
               POINTL* brushOrigin, uint8_t ropKind, uint32_t ropCode) {
  PageComposer* composer = devdata->output.composer.get();
  if (composer == nullptr) return FALSE;
  if (source == nullptr) return Fail(ERROR_INVALID_PARAMETER);
  const int bits = BitsPerPixelFromFormat(source->iBitmapFormat);
  if (bits == 0 || (translation == nullptr && bits != 24)) return Fail(ERROR_INVALID_PARAMETER);
  const SourceArea area = ClampSource(source, sourcePoint, sourceSize);
  if (area.width <= 0 || area.height <= 0) return TRUE;  // nothing of the source lies on the surface
  // The matrix divides by the destination's sides.
  if (dest.right == dest.left || dest.bottom == dest.top) return Fail(ERROR_INVALID_PARAMETER);
  maskPoint.x = std::max<LONG>(maskPoint.x, 0);
  maskPoint.y = std::max<LONG>(maskPoint.y, 0);
  if (mask != nullptr && (maskPoint.x + area.width > mask->sizlBitmap.cx ||
                          maskPoint.y + area.height > mask->sizlBitmap.cy))
    return Fail(ERROR_INVALID_PARAMETER);

  const bool monochrome = ropKind == kRopThreeOperand &&
                          IsMonochromeSource(source, area.point, translation, brush, ropCode, area.width, area.height);
  // While images are held back only unmasked colour images are queued (the
  // queue keeps no mask rows); any other goes out now, so the held ones go
  // first, and under its own clip rather than whatever clip is current.
  const bool queued = ImagesHeldBack(devdata) && mask == nullptr && !monochrome;
  if (ImagesHeldBack(devdata) && !queued && FlushImageQueue(devdata, true) != 0) return FALSE;
  if (ComposerSetRopMode(composer, monochrome ? kRopTwoOperand : ropKind,
                         monochrome ? kRop2CopyPen : static_cast<int32_t>(ropCode)) != 0)
    return FALSE;
  if (brush != nullptr) {
    if (monochrome) {
      const ULONG solid = brush->iSolidColor;
      const uint8_t pixel[3] = {static_cast<uint8_t>(solid), static_cast<uint8_t>(solid >> 8),
                                static_cast<uint8_t>(solid >> 16)};
      if (CheckImageForColor(devdata, pixel, 1, 1, nullptr, 0, kFormatRgb, 24) != 0) return FALSE;
      uint8_t colour[3];
      const int translated = TranslateDrawingColour(devdata, solid, colour);
      if (translated < 0) return FALSE;
      if (ComposerSetSolidColor(composer, kComposerFill, translated == 2 ? kComposerSpaceGrey : kComposerSpaceRgb, colour) != 0)
        return FALSE;
    } else if (!SelectBrush(devdata, kBrushFill, brushOrigin, brush, nullptr)) {
      return FALSE;
    }
  }
  if (!queued && !SetClipFromClipObject(devdata, clip, &fill, nullptr)) return FALSE;

  const Matrix matrix = {static_cast<float>(area.width) / static_cast<float>(dest.right - dest.left), 0.0f, 0.0f,
                         static_cast<float>(area.height) / static_cast<float>(dest.bottom - dest.top), 0.0f, 0.0f};
  // The header's sizes are 16-bit: a larger source goes out in tiles of
  // at most 32,767 pixels a side, each placed where its part of the
  // destination begins.
  const float stepX = static_cast<float>(dest.right - dest.left) / static_cast<float>(area.width);
  const float stepY = static_cast<float>(dest.bottom - dest.top) / static_cast<float>(area.height);
  for (int top = 0; top < area.height; top += kMaxImageSide) {
    for (int left = 0; left < area.width; left += kMaxImageSide) {
      const SourceArea tile{{area.point.x + left, area.point.y + top},
                             std::min(kMaxImageSide, area.width - left),
                             std::min(kMaxImageSide, area.height - top)};
      const TileOrigin origin{static_cast<float>(dest.left) + stepX * static_cast<float>(left),
                          static_cast<float>(dest.top) + stepY * static_cast<float>(top)};
      const POINTL tileMask{maskPoint.x + left, maskPoint.y + top};
      const BOOL drawn =
          monochrome ? DrawMonochromeSource(devdata, source, tile, origin, translation, matrix, ropCode)
                     : DrawSourceImage(devdata, clip, source, mask, tile, tileMask, origin, dest, translation,
                                       matrix);
      if (!drawn) return FALSE;
    }
  }
  return TRUE;
}
