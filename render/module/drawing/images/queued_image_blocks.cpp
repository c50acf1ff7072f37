// Taking an entry out of the image queue and locking its pixel block.
#include "module/drawing/images/image_queue.h"

// Unlinks entries from either end of the queue and manages the lock on each entry's pixel block.
// While lockedPixels is non-null the entry holds a single GlobalLock, so repeated locking reuses
// the address and one unlock ends it.
int RemoveQueuedImage(ImageQueue* queue, QueuedImage* entry, int freePixels) {
  if (queue == nullptr) return -1;
  if (queue->count == 0 || queue->first == nullptr) return 0;
  if (entry == nullptr || (entry != queue->first && entry != queue->last)) return -1;
  // A sole entry is both ends, so this case comes first; the branches below need a neighbour.
  if (queue->first == queue->last) {
    queue->first = queue->last = nullptr;
  } else if (entry == queue->first) {
    queue->first = entry->next;
    queue->first->previous = nullptr;
  } else {
    queue->last = entry->previous;
    queue->last->next = nullptr;
  }
  // With another freePixels value the handle is lost with the entry unless the caller took it
  // beforehand.
  if (freePixels == 1 && entry->pixels != nullptr) {
    if (entry->lockedPixels != nullptr) GlobalUnlock(entry->pixels);
    GlobalFree(entry->pixels);
  }
  delete entry;
  --queue->count;
  return 0;
}

int LockQueuedImage(QueuedImage* entry, uint8_t** pointer, HGLOBAL* handle) {
  *pointer = nullptr;
  *handle = nullptr;
  if (entry == nullptr || entry->pixels == nullptr) return -1;
  if (entry->lockedPixels == nullptr) {
    entry->lockedPixels = static_cast<uint8_t*>(GlobalLock(entry->pixels));
    if (entry->lockedPixels == nullptr) return -1;
  }
  *pointer = entry->lockedPixels;
  *handle = entry->pixels;
  return 0;
}

int UnlockQueuedImage(QueuedImage* entry, uint8_t* pointer, HGLOBAL handle) {
  if (entry == nullptr || entry->lockedPixels != pointer || entry->pixels != handle) return -1;
  if (handle != nullptr) GlobalUnlock(handle);
  entry->lockedPixels = nullptr;
  return 0;
}
