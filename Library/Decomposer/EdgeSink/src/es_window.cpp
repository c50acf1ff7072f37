// The memory window of a byte buffer: its own block, or a larger area the
// caller lends for a page.
#include "es_buffer.h"

// Keeps a cursor over a block of bytes, either the window's own or one lent by the caller. Init,
// Open and Close all end in Reset, which picks the block and puts the cursor back; Write, Read and
// TakeRest then move it towards the end.
void ES_Window_Init(ES_Window* w, int32_t size, ES_Heap* heap, int32_t mode) {
  *w = ES_Window{};
  if (size > 0) {
    w->own = static_cast<uint8_t*>(SIF_Memory_Alloc(heap, uint32_t(size)));
    // After a failed allocation the size stays 0, which leaves an empty window.
    if (w->own) w->ownSize = size;
  }
  w->mode = mode;
  ES_Window_Reset(w);
}

void ES_Window_Reset(ES_Window* w) {
  // A lent area must be strictly larger: 4096 bytes against 4096 of its own keeps the own block.
  const bool external = w->external && w->externalSize > w->ownSize;
  w->start = external ? w->external : w->own;
  w->end = w->start ? w->start + (external ? w->externalSize : w->ownSize) : nullptr;
  // Outside write mode the cursor starts at the end, so there is nothing to read yet.
  w->current = w->mode == ES_WINDOW_WRITE ? w->start : w->end;
}

void ES_Window_Open(ES_Window* w, void* area, int32_t size, int32_t mode) {
  w->external = area ? static_cast<uint8_t*>(area) : nullptr;
  w->externalSize = area && size > 0 ? size : 0;
  w->mode = mode;
  ES_Window_Reset(w);
}

void ES_Window_Close(ES_Window* w) {
  w->external = nullptr;
  w->externalSize = 0;
  ES_Window_Reset(w);
}

int32_t ES_Window_Write(ES_Window* w, const void* bytes, int32_t n) {
  const int32_t room = int32_t(w->end - w->current);
  // With 10 bytes of room, a request for 16 writes 10 and returns 10.
  if (n > room) n = room;
  if (n <= 0) return 0;
  std::memcpy(w->current, bytes, size_t(n));
  w->current += n;
  return n;
}

int32_t ES_Window_Read(ES_Window* w, void* bytes, int32_t n) {
  const int32_t available = int32_t(w->end - w->current);
  if (n > available) n = available;
  if (n <= 0) return 0;
  std::memcpy(bytes, w->current, size_t(n));
  w->current += n;
  return n;
}

// No size is passed, so bytes must have room for the whole rest.
int32_t ES_Window_TakeRest(ES_Window* w, void* bytes) {
  const int32_t n = int32_t(w->end - w->current);
  if (n <= 0) return 0;
  std::memcpy(bytes, w->current, size_t(n));
  w->current = w->end;
  return n;
}

void ES_Window_Free(ES_Window* w, ES_Heap* heap) {
  // A lent area stays with its lender.
  SIF_Memory_Free(heap, w->own);
  *w = ES_Window{};
}
