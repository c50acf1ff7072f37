/*
 * Sends engine bitmaps to the printer as PCL XL images, either reduced to one bit or with their
 * colours. The destination is normalized and the sizes checked first, then the rows are extracted,
 * already mirrored. Sources of up to 8 bits keep their indexes and have only the palette
 * converted; deeper ones become 24-bit rows whose pixels are converted, or wait in the image
 * queue. The result is 1 for sent, queued or nothing to draw and 0 for a failure.
 */
#include "pclxl/image/bitmaps/bitmap_output.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "module/colour/color_conversion.h"
#include "pclxl/colour/xl_colour_object.h"
#include "pclxl/context/xl_devdata.h"
#include "module/drawing/drawing_colours.h"
#include "module/drawing/images/image_queue.h"
#include "module/job/job_flow.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/image/bitmaps/bitmap_rows.h"
#include "pclxl/image/bitmaps/downsample.h"
#include "pclxl/image/bitmaps/image_blocks.h"
#include "pclxl/image/direct/image_jpeg.h"
#include "pclxl/image/bitmaps/image_turn.h"
#include "pclxl/state/state_operators.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLargestImageSide = 0xFFFF;

// Whether an image is worth and able to go out: -1 nothing to draw (done
// before any size is divided or any byte written), 0 sizes the image
// operators cannot carry, 1 go on.
int CheckImageSizes(const NormalizedDestination& place, SIZEL size) {
  if (place.width == 0 || place.height == 0 || size.cx <= 0 || size.cy <= 0) return -1;
  const bool fits = static_cast<uint32_t>(size.cx) <= kLargestImageSide &&
                    static_cast<uint32_t>(size.cy) <= kLargestImageSide && place.width <= kLargestImageSide &&
                    place.height <= kLargestImageSide;
  return fits ? 1 : 0;
}

}  // namespace

// The corners may come in either order: {20, 32, 30, 30} gives position 20, 30, size 10 x 2 and
// kMirrorY. The differences are taken in 64 bits, and even the largest, 4,294,967,295, fits the
// unsigned sizes.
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
  // Nothing to draw (-1) is a success for the caller and becomes 1; sizes that cannot be carried
  // stay 0.
  if (const int sizes = CheckImageSizes(place, outputSize); sizes <= 0) return sizes < 0 ? 1 : 0;
  const auto width = static_cast<uint32_t>(outputSize.cx), height = static_cast<uint32_t>(outputSize.cy);

  BYTE palette[6] = {0, 0, 0, 255, 255, 255};
  // Deeper sources, and one-bit sources without a table of two entries, keep index 0 as black and
  // index 1 as white.
  if (BitsPerPixelFromFormat(source->iBitmapFormat) == 1 && translation != nullptr &&
      translation->pulXlate != nullptr && translation->cEntries >= 2) {
    for (int i = 0; i < 2; ++i) {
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
  state.method = XlJobCompressionMode(dev) == kXlJobCompressionLossless ? kImageMethodRunLength : kImageMethodNone;
  if (WriteImageRows(dev, static_cast<uint32_t>(rows.rowBytes()), height, &state, rows.data()) != 1) return 0;
  return SendEndImage(dev) < 0 ? 0 : 1;
}

int SendBitmapImage(XlDevData* dev, SURFOBJ* source, SIZEL sourceSize, POINTL origin, const RECTL& destination,
                    XLATEOBJ* translation, bool jpegEligible, DownsampleRecord* downsample, CLIPOBJ* clip) {
  if (dev == nullptr) return 0;
  if (source == nullptr) return 1;
  // Sources of 8 bits or less are never reduced here: their pixels are palette indexes, which
  // cannot be blended as colours can.
  const bool reduced = downsample != nullptr && downsample->active && downsample->resampler &&
                       BitsPerPixelFromFormat(source->iBitmapFormat) > 8;
  const SIZEL outputSize = reduced ? SIZEL{downsample->outputWidth, downsample->outputHeight} : sourceSize;
  if (sourceSize.cx <= 0 || sourceSize.cy <= 0) return 1;
  const NormalizedDestination place = NormalizeDestination(destination);
  // The 65,535 limit is checked on the size sent, not on the source: a source 70,000 wide that is
  // reduced to 5,000 passes.
  if (const int sizes = CheckImageSizes(place, outputSize); sizes <= 0) return sizes < 0 ? 1 : 0;
  const auto width = static_cast<uint32_t>(outputSize.cx), height = static_cast<uint32_t>(outputSize.cy);
  const int sourceBits = BitsPerPixelFromFormat(source->iBitmapFormat);
  if (sourceBits == 0) return 0;
  const bool indexed = sourceBits <= 8;
  const int bits = indexed ? sourceBits : 24;

  // Indexed: one red, green, blue triple a translation entry.
  std::vector<BYTE> palette;
  bool blackAndWhite = true;
  if (indexed) {
    if (translation == nullptr || translation->pulXlate == nullptr || translation->cEntries == 0) return 0;
    // Takes no more entries than the depth can index: 16 for a 4-bit image, even when the table
    // has 256.
    const uint32_t entries = std::min<uint32_t>(translation->cEntries, 1u << sourceBits);
    for (uint32_t i = 0; i < entries; ++i) {
      const ULONG c = translation->pulXlate[i] & kWhite;
      palette.push_back(static_cast<BYTE>(c >> 16));
      palette.push_back(static_cast<BYTE>(c >> 8));
      palette.push_back(static_cast<BYTE>(c));
      blackAndWhite = blackAndWhite && (c == 0 || c == kWhite);
    }
  }
  RowBlock rows;
  // The size passed is that of the source; with a downsample record the rows come out in
  // outputSize, which the calls below count on.
  if (!ExtractImageRows(source, sourceSize, origin, translation, false, place.mirror, &rows, reduced ? downsample : nullptr))
    return 0;
  const auto rowBytes = static_cast<uint32_t>(rows.rowBytes());
  if (indexed) {
    if (CheckImageForColor(dev, rows.data(), outputSize.cx, outputSize.cy, palette.data(),
                           static_cast<int>(palette.size() / 3), kImageIndexed, bits) != 0)
      return 0;
  } else {
    if (CheckImageForColor(dev, rows.data(), outputSize.cx, outputSize.cy, nullptr, 0, kImageRgb, 24) != 0) return 0;
    // While the colour library holds images back, the rows wait in the
    // page's queue and go out, converted, when it is flushed.
    if (ImagesHeldBack(dev)) {
      // This comes before the conversion and before red and blue are swapped, so the pixels are
      // queued unconverted and blue first.
      ComposerImageHeader held;
      held.width = static_cast<uint16_t>(width);
      held.height = static_cast<uint16_t>(height);
      held.imageKind = 2;
      held.colourFormat = kImageRgb;
      held.bitsPerComponent = 8;
      held.dataLength = static_cast<uint32_t>(rows.size());
      uint8_t* heldPixels = rows.data();
      HGLOBAL block = rows.handle();
      const int queued = QueueImage(ImageQueueOf(dev), clip, destination, &held, &heldPixels, &block);
      if (queued == kQueueImageQueued) {
        // The queue entry now owns the block, so rows has to give it up. On the other outcomes
        // rows keeps it.
        rows.Release();
        return 1;
      }
      // Without memory for the entry the queue goes out; this image is not
      // sent, as its clip was left for the queue.
      if (queued == kQueueImageNoMemory) FlushImageQueue(dev, false);
      return 0;
    }
  }
  // The job's image steps; without a colour object the colours go as drawn.
  const bool greyPalette = indexed && blackAndWhite && !jpegEligible;
  // The conversion takes blue first, as the pixels are.
  if (indexed) SwapRedBlue(palette.data(), static_cast<uint32_t>(palette.size() / 3), 1);
  std::vector<BYTE> convertedPalette(palette.size());
  // For an indexed image this stays empty, as the conversion changes the palette and the indexes
  // go out as they are.
  std::vector<BYTE> converted(indexed ? 0 : rows.size());
  const int outcome = ConvertXlImageColors(dev, rows.data(), converted.data(), width, height, palette.data(),
                                           convertedPalette.data(), static_cast<uint32_t>(palette.size() / 3),
                                           indexed, static_cast<uint32_t>(bits), greyPalette);
  BYTE* pixels = rows.data();
  uint32_t pixelRowBytes = rowBytes;
  bool grey = greyPalette;
  // 1 means converted to colour and 2 converted to grey, with one byte where there were three, so
  // palette or pixels shrink to a third. -1 is accepted only when there are no colour objects, and
  // the colours then stay as they were; any other result fails the image.
  if (outcome == 1 || outcome == 2) {
    grey = outcome == 2;
    if (indexed) {
      palette.swap(convertedPalette);
      if (grey) palette.resize(palette.size() / 3);
    } else {
      converted.resize(grey ? converted.size() / 3 : converted.size());
      pixels = converted.data();
      if (grey) pixelRowBytes = width;
    }
  } else if (outcome != -1 || ColorObjectsOf(dev) != nullptr) {
    return 0;
  }
  // Undoes the swap made for the conversion, since the stream takes red first. A grey palette has
  // no such order to restore.
  if (indexed && !grey) SwapRedBlue(palette.data(), static_cast<uint32_t>(palette.size() / 3), 1);
  if (outcome == -1 && greyPalette) {
    // Only black and white entries: indexed grey, one byte an entry.
    std::vector<BYTE> one;
    // Red, green and blue are equal in these entries, so the first of each three is enough: 0, 0,
    // 0, 255, 255, 255 becomes 0, 255.
    for (size_t i = 0; i < palette.size(); i += 3) one.push_back(palette[i]);
    palette.swap(one);
  }
  // The rows are blue, green, red; the stream and the JPEG coder take red
  // first.
  if (!indexed && !grey) SwapRedBlue(pixels, width, height);

  ImageLayout layout{pixels, pixelRowBytes, width, height, place.position, place.width, place.height};
  const uint32_t pixelBits = indexed ? static_cast<uint32_t>(bits) : grey ? 8 : 24;
  // The call may change the layout, so from here on sizes, position and pixels are read from
  // layout and not from width, height, place or pixels. A result of 1 means that the page was
  // turned and has to be turned back.
  const int turned = TurnLargeImage(dev, pixelBits, &layout);
  if (turned < 0) return 0;
  ImageHeader header;
  header.kind = indexed ? kImageIndexed : kImageRgb;
  header.bitsPerPixel = static_cast<uint8_t>(bits);
  header.sourceWidth = static_cast<uint16_t>(layout.width);
  header.sourceHeight = static_cast<uint16_t>(layout.height);
  header.destWidth = static_cast<int32_t>(layout.destWidth);
  header.destHeight = static_cast<int32_t>(layout.destHeight);
  BYTE space = grey ? kXlGray : kXlRGB;
  if (grey) header.kind = indexed ? kImageIndexedGray : kImageGray;
  if (grey && !indexed) header.bitsPerPixel = 8;
  header.palette = palette.data();
  // A grey entry takes one byte and a colour entry three, so 768 palette bytes are 256 colours.
  header.paletteEntries = static_cast<uint32_t>(space == kXlGray ? palette.size() : palette.size() / 3);
  // The depth is that of one component, which is why 24-bit pixels go out as kXl8Bit.
  const BYTE depth = bits == 1 ? kXl1Bit : bits == 4 ? kXl4Bit : kXl8Bit;
  const uint8_t mode = XlJobCompressionMode(dev);
  // EndImage, and the page turned back after a turned image.
  const auto endImage = [&] { return SendEndImage(dev) < 0 || (turned == 1 && EndTurnedImage(dev) < 0) ? 0 : 1; };

  ImageBlockState state;
  state.x = layout.position.x;
  state.y = layout.position.y;
  state.paletteFlag = indexed ? 1 : 0;
  state.colorSpace = space;
  state.colorDepth = depth;
  if (mode == kXlJobCompressionJpeg && jpegEligible) {
    const int jpeg = WriteImageJpeg(dev, &header, &state, layout.pixels);
    if (jpeg == kJpegFailed) return 0;
    // Once the JPEG is sent only the end of the image is left. A result that is neither failed nor
    // sent falls through to the plain rows, so the cursor, colour space and BeginImage below must
    // stay after this branch.
    if (jpeg == kJpegSent) return endImage();
  }
  if (XlSetCursorAt(dev, layout.position) < 0) return 0;
  const int spaceSet = indexed ? XlSetColorSpacePalette(dev, space, kXl8Bit, static_cast<uint32_t>(palette.size()),
                                                        palette.data())
                               : XlSetColorSpace(dev, space);
  if (spaceSet < 0) return 0;
  if (SendBeginImage(dev, indexed ? kXlIndexedPixel : kXlDirectPixel, depth, layout.width, layout.height,
                     layout.destWidth, layout.destHeight) < 0)
    return 0;
  // In the lossless mode grey images, indexed or not, are run-length coded, and colour ones,
  // palettes included, use delta rows.
  if (mode == kXlJobCompressionLossless) state.method = space == kXlGray ? kImageMethodRunLength : kImageMethodDeltaRow;
  if (WriteImageRows(dev, layout.rowBytes, layout.height, &state, layout.pixels) != 1) return 0;
  return endImage();
}

