#pragma once
// The page's queue of held-back images: while the colour library asks for
// it, images are kept here in drawing order instead of being sent, and go
// out before the next drawing that is not an image, at page end or when the
// colour library says so.
#include <cstdint>
#include <vector>

#include "module/colour/color_conversion.h"
#include "module/context/devdata.h"
#include "module/graphics/paths/clip_state.h"
#include "module/graphics/page_composer.h"
#include "velwin/memory.h"
#include "velwin/winddi.h"

// The clip an image was drawn with, kept until the image is sent.
struct QueuedClip {
  bool present = false;  // false: drawn without a clip object
  CLIPOBJ object{};      // identifier, bounds, complexity, options
  // DC_COMPLEX: the clip outline flattened into `pathBlock`, which `path`
  // points into.
  std::vector<uint8_t> pathBlock;
  PathCopy path;
};

struct QueuedImage {
  QueuedImage* next = nullptr;
  RECTL destination{};  // as GDI passed it
  QueuedClip clip;
  ComposerImageHeader header{};  // its palette points into `palette` while queued
  std::vector<uint8_t> palette;
  HGLOBAL pixels = nullptr;       // movable block of the converted rows
  uint8_t* lockedPixels = nullptr;  // while locked
  QueuedImage* previous = nullptr;
};

struct ImageQueue {
  HeldImageRun run;  // the colour library's run of held images
  int32_t count = 0;
  QueuedImage* first = nullptr;
  QueuedImage* last = nullptr;
};

inline constexpr int kQueueImageQueued = 0;
inline constexpr int kQueueImageFailed = -1;
inline constexpr int kQueueImageNoMemory = -2;

// The device context's queue, or null outside a document.
ImageQueue* ImageQueueOf(DEVDATA* devdata);
// Made at document start and freed, with every entry, at job release.
int CreateImageQueue(DEVDATA* devdata);
void FreeImageQueue(DEVDATA* devdata);

// Queues an image. 0: queued, `*pixels` and `*pixelBlock` are set to none
// (the queue owns the block); -1: not queued (the caller keeps them);
// -2: no memory for the entry. A null clip object is queued as no clip.
int QueueImage(ImageQueue* queue, CLIPOBJ* clip, const RECTL& destination, const ComposerImageHeader* header,
               uint8_t** pixels, HGLOBAL* pixelBlock);
// 0, or -1 for a clip that cannot be kept.
int CopyClipForQueue(const RECTL& destination, CLIPOBJ* clip, QueuedClip* copy);
// Sends every queued image in order: 1 when the queue was emptied, 0 when
// an image failed (the failed one and the rest stay queued).
int OutputQueuedImages(DEVDATA* devdata);
// Removes and frees every entry.
void DiscardQueuedImages(ImageQueue* queue);

// Entry operations. Only the first or the last entry can be removed (-1
// for any other; 0 for an empty queue); freePixels 1 also frees the pixel
// block.
int RemoveQueuedImage(ImageQueue* queue, QueuedImage* entry, int freePixels);
// Locks the pixel block (once) and gives pointer and handle; -1 without an
// entry or a block (both outputs null).
int LockQueuedImage(QueuedImage* entry, uint8_t** pointer, HGLOBAL* handle);
// -1 when the pair differs from what the entry holds; else unlocks and
// keeps the handle.
int UnlockQueuedImage(QueuedImage* entry, uint8_t* pointer, HGLOBAL handle);
