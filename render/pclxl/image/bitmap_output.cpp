/*
 * Sends a bitmap to the printer as a one-bit indexed PCL XL image. The destination is first split
 * into a top left position, unsigned sizes and mirror flags, and the mirroring is done while the
 * rows are extracted. Extraction comes before any write; palette, cursor, BeginImage, rows and
 * EndImage then follow in that order. The result is 1 for sent or nothing to draw and 0 for a
 * failure.
 */
#include "image/bitmap_output.h"

#include <cstdlib>

#include "context/xl_devdata.h"
#include "encoder/xl_tags.h"
#include "geometry/path_operators.h"
#include "image/bitmap_rows.h"
#include "image/image_blocks.h"
#include "image/image_jpeg.h"
#include "state/state_operators.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLargestImageSide = 0xFFFF;

}  // namespace

// {30, 30, 20, 32} gives position 20, 30, size 10 x 2 and kMirrorX. Subtracting in 64 bits keeps
// corners that lie far apart from overflowing.
NormalizedDestination NormalizeDestination(const RECTL& d) {
  NormalizedDestination n;
  n.position = {std::min(d.left, d.right), std::min(d.top, d.bottom)};
  n.width = static_cast<uint32_t>(std::llabs(int64_t{d.right} - d.left));
  n.height = static_cast<uint32_t>(std::llabs(int64_t{d.bottom} - d.top));
  n.mirror = (d.right < d.left ? kMirrorX : 0) | (d.bottom < d.top ? kMirrorY : 0);
  return n;
}

int SendMonochromeImage(XlDevData* dev, SURFOBJ* source, SIZEL outputSize, POINTL origin, const RECTL& destination,
                        XLATEOBJ* translation) {
  if (dev == nullptr || source == nullptr) return 0;
  const NormalizedDestination place = NormalizeDestination(destination);
  // Nothing to draw: done before any size is divided or any byte written.
  if (place.width == 0 || place.height == 0 || outputSize.cx <= 0 || outputSize.cy <= 0) return 1;
  const auto width = static_cast<uint32_t>(outputSize.cx), height = static_cast<uint32_t>(outputSize.cy);
  if (width > kLargestImageSide || height > kLargestImageSide || place.width > kLargestImageSide ||
      place.height > kLargestImageSide)
    return 0;

  BYTE palette[6] = {0, 0, 0, 255, 255, 255};
  if (BitsPerPixelFromFormat(source->iBitmapFormat) == 1 && translation != nullptr &&
      translation->pulXlate != nullptr && translation->cEntries >= 2) {
    for (int i = 0; i < 2; ++i) {
      // Only an entry with all 24 colour bits set counts as white; 0xFFFFFE becomes black.
      const BYTE v = (translation->pulXlate[i] & kWhite) == kWhite ? 255 : 0;
      palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = v;
    }
  }
  RowBlock rows;
  if (!ExtractImageRows(source, outputSize, origin, translation, true, place.mirror, &rows)) return 0;
  if (XlSetColorSpacePalette(dev, kXlRGB, kXl8Bit, sizeof palette, palette) < 0) return 0;
  if (XlSetCursorAt(dev, place.position) < 0) return 0;
  if (SendBeginImage(dev, kXlIndexedPixel, kXl1Bit, width, height, place.width, place.height) < 0) return 0;
  ImageBlockState state;
  // Rows are run-length coded only in the lossless mode; in other modes they go out uncompressed.
  state.method = XlJobCompressionMode(dev) == kXlJobCompressionLossless ? kImageMethodRunLength : kImageMethodNone;
  if (WriteImageRows(dev, static_cast<uint32_t>(rows.rowBytes()), height, &state, rows.data()) != 1) return 0;
  return SendEndImage(dev) < 0 ? 0 : 1;
}
