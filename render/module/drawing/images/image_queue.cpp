// Images held back for the colour library, sent later in drawing order.
#include "module/drawing/images/image_queue.h"

#include <new>

#include "module/drawing/images/image_compression_offer.h"
#include "module/drawing/images/image_output.h"
#include "module/graphics/paths/clip_conversion.h"

// Builds and drains a doubly linked list of images that hangs off the DEVDATA. QueueImage copies
// the clip, header and palette, takes over the movable pixel block and appends the entry, so a
// later change to the caller's clip or palette does not reach it. OutputQueuedImages works from
// the front, replays each entry through the composer and removes it only when every step
// succeeded. Between calls count is non-zero exactly while first is set; the draining loops rely
// on this, because RemoveQueuedImage removes nothing once count is zero.
ImageQueue* ImageQueueOf(DEVDATA* devdata) {
  return devdata != nullptr ? static_cast<ImageQueue*>(devdata->imageQueue) : nullptr;
}

int CreateImageQueue(DEVDATA* devdata) {
  if (devdata->imageQueue != nullptr) return 0;
  devdata->imageQueue = new (std::nothrow) ImageQueue;
  return devdata->imageQueue != nullptr ? 0 : -1;
}

void FreeImageQueue(DEVDATA* devdata) {
  ImageQueue* queue = ImageQueueOf(devdata);
  if (queue == nullptr) return;
  // ImageQueue holds its entries by raw pointer, so deleting it first would leak them and their
  // pixel blocks.
  DiscardQueuedImages(queue);
  delete queue;
  devdata->imageQueue = nullptr;
}

int CopyClipForQueue(const RECTL&, CLIPOBJ* clip, QueuedClip* copy) {
  *copy = QueuedClip{};
  // No clip object draws unclipped; that is kept as it is.
  if (clip == nullptr) return 0;
  switch (clip->iDComplexity) {
    case DC_TRIVIAL:
    case DC_RECT:
      copy->present = true;
      copy->object = *clip;
      return 0;
    case DC_COMPLEX: {
      // The outline, kept as a path copy; the engine's path goes in every
      // case.
      PATHOBJ* outline = CLIPOBJ_ppoGetPath(clip);
      if (outline == nullptr) return -1;
      uint32_t records = 0;
      // Measuring first gives the block size and record count that the copy needs; a size of 0
      // counts as an outline that cannot be kept.
      const uint32_t size = MeasurePathObject(outline, &records);
      bool kept = false;
      if (size > 0) {
        try {
          copy->pathBlock.resize(size);
          kept = CopyPathObject(outline, copy->pathBlock.data(), size, records, &copy->path);
        } catch (const std::bad_alloc&) {
          kept = false;
        }
      }
      EngDeletePath(outline);
      if (!kept) {
        *copy = QueuedClip{};
        return -1;
      }
      copy->present = true;
      copy->object = *clip;
      return 0;
    }
    default:
      return -1;
  }
}

int QueueImage(ImageQueue* queue, CLIPOBJ* clip, const RECTL& destination, const ComposerImageHeader* header,
               uint8_t** pixels, HGLOBAL* pixelBlock) {
  if (queue == nullptr || header == nullptr || pixels == nullptr || pixelBlock == nullptr || *pixelBlock == nullptr)
    return kQueueImageFailed;
  QueuedClip clipCopy;
  if (CopyClipForQueue(destination, clip, &clipCopy) != 0) return kQueueImageFailed;
  auto* entry = new (std::nothrow) QueuedImage;
  if (entry == nullptr) return kQueueImageNoMemory;
  try {
    entry->destination = destination;
    // Moving the vector hands over its buffer, so the pointers in path stay valid inside the
    // entry.
    entry->clip = std::move(clipCopy);
    entry->header = *header;
    if (header->palette != nullptr && header->paletteLength > 0)
      entry->palette.assign(header->palette, header->palette + header->paletteLength);
  } catch (const std::bad_alloc&) {
    delete entry;
    return kQueueImageNoMemory;
  }
  // The copied header still holds the caller's palette pointer, which may be gone by the time the
  // image is sent.
  entry->header.palette = entry->palette.empty() ? nullptr : entry->palette.data();
  // Linking waits until nothing can fail any more, so an error leaves both the queue and the
  // caller's block as they were.
  entry->previous = queue->last;
  if (queue->last != nullptr) queue->last->next = entry;
  queue->last = entry;
  if (queue->first == nullptr) queue->first = entry;
  ++queue->count;
  // The queue owns the block from here, unlocked until it is sent.
  GlobalUnlock(*pixelBlock);
  // The handle is kept rather than the address, because an unlocked movable block may move;
  // LockQueuedImage fetches the address again.
  entry->pixels = *pixelBlock;
  *pixels = nullptr;
  *pixelBlock = nullptr;
  return kQueueImageQueued;
}

int OutputQueuedImages(DEVDATA* devdata) {
  ImageQueue* queue = ImageQueueOf(devdata);
  PageComposer* composer = devdata->output.composer.get();
  if (queue == nullptr) return 1;
  while (queue->first != nullptr) {
    QueuedImage* entry = queue->first;
    uint8_t* pixels = nullptr;
    HGLOBAL handle = nullptr;
    if (LockQueuedImage(entry, &pixels, &handle) != 0) return 0;
    if (composer == nullptr || ComposerSetRopMode(composer, kRopThreeOperand, 0xCC) != 0) return 0;
    CLIPOBJ* clip = entry->clip.present ? &entry->clip.object : nullptr;
    const PathCopy* path = entry->clip.path.records != nullptr ? &entry->clip.path : nullptr;
    // Set for each entry, with null for an image queued without a clip, so that it does not
    // inherit the previous entry's clip.
    if (!SetClipFromClipObject(devdata, clip, &entry->destination, path)) return 0;
    entry->header.palette = entry->palette.empty() ? nullptr : entry->palette.data();
    if (OfferImageCompression(devdata, &entry->header, pixels) != 0) return 0;
    if (ComposerDrawImage(composer, entry->header) != 0) return 0;
    if (ComposerImageData(composer, pixels, entry->header.dataLength) != 0) return 0;
    // Removal also unlocks and frees the block, so the success path needs no UnlockQueuedImage.
    if (RemoveQueuedImage(queue, entry, 1) != 0) return 0;
  }
  return 1;
}

void DiscardQueuedImages(ImageQueue* queue) {
  if (queue == nullptr) return;
  while (queue->first != nullptr)
    if (RemoveQueuedImage(queue, queue->first, 1) != 0) break;
  queue->count = 0;
}
