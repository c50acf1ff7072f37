// The JPEG route: libjpeg through the core's compressor and the image
// scratch file, then one ReadImage block holding the whole image.
#include "pclxl/image/direct/image_jpeg.h"

#include <new>
#include <vector>

#include "module/colour/compression/image_compression.h"
#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/image/bitmaps/image_blocks.h"
#include "pclxl/output/stream_writers.h"
#include "pclxl/state/state_operators.h"

namespace {

// Smaller RGB images do not pay for the JPEG tables.
constexpr uint64_t kSmallestJpegRgb = 1024;

// Only the RGB kind has a size floor: 18 x 18 pixels make 972 raw bytes and are declined, 19 x 18
// make 1026 and pass. Grey of either kind passes at any nonzero size, and kImageIndexed falls to
// the default and is declined.
bool JpegEligible(const ImageHeader& header, uint64_t rawBytes) {
  switch (header.kind) {
    case kImageRgb: return header.bitsPerPixel == 24 && rawBytes >= kSmallestJpegRgb;
    case kImageGray: return header.bitsPerPixel == 8;
    case kImageIndexedGray: return header.bitsPerPixel == 8 && header.palette != nullptr;
    default: return false;
  }
}

}  // namespace

uint8_t XlCompressionModeForSetting(int32_t setting, bool noCompression) {
  if (noCompression || setting == 0) return kXlJobCompressionNone;
  return setting == 2 ? kXlJobCompressionJpeg : kXlJobCompressionLossless;
}

uint8_t XlJobCompressionMode(const XlDevData* dev) {
  if (dev == nullptr || dev->imageScratchFile == nullptr) return kXlJobCompressionNone;
  return static_cast<const ImageScratchFile*>(dev->imageScratchFile)->method;
}

int WriteImageJpeg(XlDevData* dev, ImageHeader* header, ImageBlockState* state, const BYTE* pixels) {
  if (dev == nullptr || header == nullptr || state == nullptr || pixels == nullptr) return kJpegFailed;
  auto* scratch = static_cast<ImageScratchFile*>(dev->imageScratchFile);
  const uint32_t width = header->sourceWidth, rows = header->sourceHeight;
  // Rows round up to whole bytes. The arithmetic is 64-bit because 65535 x 65535 RGB pixels need
  // 196605 bytes a row and about 12.9 billion in all, which a 32-bit product would wrap before the
  // UINT32_MAX test could see it.
  const uint64_t rowBytes = (uint64_t{width} * header->bitsPerPixel + 7) / 8;
  const uint64_t rawBytes = rowBytes * rows;
  // Sizes the image operators cannot carry are refused before any output.
  if (header->destWidth < 0 || header->destWidth > 0xFFFF || header->destHeight < 0 || header->destHeight > 0xFFFF)
    return kJpegFailed;
  if (scratch == nullptr || rawBytes == 0 || rawBytes > UINT32_MAX || !JpegEligible(*header, rawBytes))
    return kJpegDeclined;

  std::vector<BYTE> work;
  try {
    // The coder works on this copy, so the caller's rows are still intact to be sent another way
    // after a decline. Running out of memory declines too, since nothing has been written yet.
    work.assign(pixels, pixels + rawBytes);
  } catch (const std::bad_alloc&) {
    return kJpegDeclined;
  }
  uint8_t format = header->kind == kImageRgb ? kFormatRgb : kFormatGray;
  if (header->kind == kImageIndexedGray) {
    // Entries past the palette read as black rather than past its end.
    for (BYTE& v : work) v = v < header->paletteEntries ? header->palette[v] : BYTE{0};
    state->paletteFlag = 0;
  }
  // Goes in as the raw length and comes back as the coded one, which ReadImage announces below.
  // The range check above keeps the cast from truncating.
  uint32_t size = static_cast<uint32_t>(rawBytes);
  uint8_t method = kCompressNone;
  ImageCompressionRequest request;
  request.hasImage = 1;
  request.bitsPerPixel = header->kind == kImageRgb ? 24 : 8;
  request.width = header->sourceWidth;
  request.height = header->sourceHeight;
  request.method = &method;
  request.requestedMethod = kCompressJpeg;
  request.colourFormat = &format;
  request.dataSize = &size;
  request.scratch = scratch;
  const int status = CompressImageJpeg(&request, work.data());
  // The fatal bit is tested first; otherwise such a status would count as a mere decline and the
  // caller would carry on with the job.
  if (status & 0x1000) return kJpegFailed;
  if (status != kCompressed) return kJpegDeclined;
  header->codecStatus = kCodecJpeg;

  const BYTE space = header->kind == kImageRgb ? kXlRGB : kXlGray;
  // The order is the stream's own, and the first failing write stops the chain. ReadImage covers
  // rows 0 to the last in one block and announces `size` bytes, so exactly that many must follow
  // it.
  if (XlSetCursorAt(dev, POINTL{state->x, state->y}) < 0 || XlSetColorSpace(dev, space) < 0 ||
      SendBeginImage(dev, kXlDirectPixel, kXl8Bit, width, rows, static_cast<uint32_t>(header->destWidth),
                     static_cast<uint32_t>(header->destHeight)) < 0 ||
      SendReadImage(dev, 0, rows, kXlJpegCompression, kXlJpegPadMultiple, size) < 0 ||
      PutStreamBlock(XlOutputState(dev), size, work.data()) < 0)
    return kJpegFailed;
  return kJpegSent;
}
