// The queue of held-back images under any order of operations: images
// with their clips queued, entries locked, unlocked and removed from
// either end or the middle, the queue sent and thrown away. After each
// step the links and the count must agree.
//
// Input: one operation a byte, its arguments in the bytes after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../drawing_device.h"
#include "module/drawing/images/image_queue.h"
#include "module/job/job_flow.h"

namespace {

// Reads past the end give zero, so an operation cut short by the end of the input still runs, with
// zeros for its missing arguments.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Walks the list forward and checks each back link against the entry just left. An empty queue
// passes only when last is null and count is zero.
void CheckLinks(const ImageQueue* queue) {
  int32_t forward = 0;
  const QueuedImage* previous = nullptr;
  for (const QueuedImage* e = queue->first; e != nullptr; e = e->next) {
    // The count is raised before the comparison, so a list that loops back on itself aborts at
    // entry count + 1 instead of walking forever.
    if (e->previous != previous || ++forward > queue->count) std::abort();
    previous = e;
  }
  if (previous != queue->last || forward != queue->count) std::abort();
}

void QueueOne(DEVDATA* devdata, Reader& in) {
  ComposerImageHeader header;
  header.width = static_cast<uint16_t>(in.Byte() % 16 + 1);
  header.height = static_cast<uint16_t>(in.Byte() % 16 + 1);
  header.imageKind = 2;
  header.colourFormat = 11;
  header.bitsPerComponent = 8;
  header.dataLength = static_cast<uint32_t>(header.width) * header.height;
  // Zero to three palette entries of three bytes each; with none, the header gets a null pointer
  // and zero lengths.
  std::vector<uint8_t> palette(static_cast<size_t>(in.Byte() % 4) * 3, 0x7F);
  header.palette = palette.empty() ? nullptr : palette.data();
  header.paletteLength = static_cast<uint16_t>(palette.size());
  header.paletteCount = static_cast<uint16_t>(palette.size() / 3);
  CLIPOBJ clip{};
  clip.iDComplexity = static_cast<BYTE>(in.Byte() % 4);
  clip.rclBounds = {0, 0, in.Byte(), in.Byte()};
  const bool withClip = in.Byte() & 1;
  const RECTL dest{0, 0, in.Byte(), in.Byte()};
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, header.dataLength);
  auto* pixels = static_cast<uint8_t*>(GlobalLock(block));
  // Unless the image was queued, the block still belongs to this function, which unlocks and frees
  // it; a queued block is left alone.
  if (QueueImage(ImageQueueOf(devdata), withClip ? &clip : nullptr, dest, &header, &pixels, &block) !=
      kQueueImageQueued) {
    GlobalUnlock(block);
    GlobalFree(block);
  }
}

// Reaches only the first four entries and gives null when the queue is shorter: with two entries,
// which = 7 asks for index 3 and walks off the end.
QueuedImage* Pick(ImageQueue* queue, uint8_t which) {
  QueuedImage* e = queue->first;
  for (uint8_t i = 0; e != nullptr && i < which % 4; ++i) e = e->next;
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDrawingDevice device;
  DEVDATA* devdata = device.devdata();
  ImageQueue* queue = ImageQueueOf(devdata);
  Reader in(data, size);
  for (int steps = 0; in.More() && steps < 256; ++steps) {
    switch (in.Byte() % 6) {
      case 0: QueueOne(devdata, in); break;
      case 1: RemoveQueuedImage(queue, Pick(queue, in.Byte()), 1); break;
      case 2: {
        uint8_t* pointer = nullptr;
        HGLOBAL handle = nullptr;
        QueuedImage* entry = Pick(queue, in.Byte());
        // The deciding byte is read only after a successful lock (result 0). An even byte leaves
        // the entry locked, so later removals, flushes and discards also meet locked entries.
        if (LockQueuedImage(entry, &pointer, &handle) == 0 && (in.Byte() & 1))
          UnlockQueuedImage(entry, pointer, handle);
        break;
      }
      case 3: FlushImageQueue(devdata, in.Byte() & 1); break;
      case 4: OutputQueuedImages(devdata); break;
      default: DiscardQueuedImages(queue); break;
    }
    CheckLinks(queue);
  }
  return 0;
}
