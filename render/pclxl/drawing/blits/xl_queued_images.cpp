/*
 * Empties the page's image queue from the front, turning each stored bitmap into PCL XL operators.
 * An entry is locked to reach its pixels, gets its raster operation and clip, is placed and
 * possibly turned, and goes out as JPEG or as rows before it is removed. A failure while sending
 * unlocks the entry and stops the loop with that entry still at the front.
 */
#include "pclxl/drawing/blits/xl_queued_images.h"

#include "pclxl/context/xl_devdata.h"
#include "module/drawing/images/image_queue.h"
#include "pclxl/drawing/paths/xl_clip.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/image/bitmaps/bitmap_output.h"
#include "pclxl/image/bitmaps/bitmap_rows.h"
#include "pclxl/image/bitmaps/image_blocks.h"
#include "pclxl/image/direct/image_jpeg.h"
#include "pclxl/image/bitmaps/image_turn.h"
#include "pclxl/state/state_operators.h"

namespace {

constexpr uint8_t kSourceCopy = 0xCC;

int SendQueuedImage(XlDevData* dev, QueuedImage* entry, uint8_t* pixels) {
  const ComposerImageHeader& held = entry->header;
  // An empty image counts as sent, so the caller removes it and goes on. The check also keeps the
  // division by held.height below from dividing by zero.
  if (held.height == 0 || held.width == 0) return 1;
  if (XlSetRop(dev, kSourceCopy) < 0) return 0;
  CLIPOBJ* clip = entry->clip.present ? &entry->clip.object : nullptr;
  const PathCopy* path = entry->clip.path.records != nullptr ? &entry->clip.path : nullptr;
  if (!ApplyClip(dev, clip, &entry->destination, path)) return 0;
  const NormalizedDestination place = NormalizeDestination(entry->destination);
  SwapRedBlue(pixels, held.width, held.height);  // red first in the stream
  ImageLayout layout{pixels, held.dataLength / held.height, held.width, held.height, place.position, place.width,
                     place.height};
  // The call gets the layout by pointer and can change it, so the code below takes position and
  // size from layout and no longer from held. A result of 1 means EndTurnedImage has to follow the
  // end of the image.
  const int turned = TurnLargeImage(dev, 24, &layout);
  if (turned < 0) return 0;
  const auto endImage = [&] { return SendEndImage(dev) < 0 || (turned == 1 && EndTurnedImage(dev) < 0) ? 0 : 1; };
  ImageBlockState state;
  state.x = layout.position.x;
  state.y = layout.position.y;
  state.colorSpace = kXlRGB;
  state.colorDepth = kXl8Bit;
  if (XlJobCompressionMode(dev) == kXlJobCompressionJpeg) {
    ImageHeader header;
    header.kind = kImageRgb;
    header.bitsPerPixel = 24;
    header.sourceWidth = static_cast<uint16_t>(layout.width);
    header.sourceHeight = static_cast<uint16_t>(layout.height);
    header.destWidth = static_cast<int32_t>(layout.destWidth);
    header.destHeight = static_cast<int32_t>(layout.destHeight);
    const int jpeg = WriteImageJpeg(dev, &header, &state, layout.pixels);
    if (jpeg == kJpegFailed) return 0;
    // A result that is neither failed nor sent falls through, and the image goes out through
    // WriteImageRows instead.
    if (jpeg == kJpegSent) return endImage();
  }
  if (XlSetCursorAt(dev, layout.position) < 0) return 0;
  if (XlSetColorSpace(dev, kXlRGB) < 0) return 0;
  if (SendBeginImage(dev, kXlDirectPixel, kXl8Bit, layout.width, layout.height, layout.destWidth,
                     layout.destHeight) < 0)
    return 0;
  if (WriteImageRows(dev, layout.rowBytes, layout.height, &state, layout.pixels) != 1) return 0;
  return endImage();
}

}  // namespace

int XlOutputQueuedImages(DEVDATA* devdata) {
  auto* dev = static_cast<XlDevData*>(devdata);
  ImageQueue* queue = ImageQueueOf(devdata);
  if (queue == nullptr) return 1;
  // The front is read afresh on each turn, so the loop advances only because RemoveQueuedImage
  // takes the entry off.
  while (queue->first != nullptr) {
    QueuedImage* entry = queue->first;
    uint8_t* pixels = nullptr;
    HGLOBAL handle = nullptr;
    if (LockQueuedImage(entry, &pixels, &handle) != 0) return 0;
    if (SendQueuedImage(dev, entry, pixels) != 1) {
      UnlockQueuedImage(entry, pixels, handle);
      return 0;
    }
    if (RemoveQueuedImage(queue, entry, 1) != 0) return 0;
  }
  return 1;
}
