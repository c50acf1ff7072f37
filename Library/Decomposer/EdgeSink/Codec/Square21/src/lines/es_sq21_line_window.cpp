// The line window: a ring of group + 2 lines, so that a finished group
// still has the line above it and the line below it at hand.
#include "EdgeSink/Codec/Square21/src/lines/es_sq21_line_window.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "EdgeSink/Codec/Square21/src/runs/es_sq21_reduce.h"

int32_t ES_LineWindow_BytesPerPixel(int32_t kind) {
  switch (kind) {
    case 0: return 1;
    case 3:
    case 256:
    case 257: return 4;
    default: return 0;
  }
}

int64_t ES_LineWindow_Prepare(ES_LineWindow* w, int32_t width, int32_t lines, int32_t group, int32_t kind,
                              int32_t method) {
  if (!w || group < 1 || group > 16 || width < 0 || lines < 0) return -1;
  const int64_t lineBytes = int64_t(width) * ES_LineWindow_BytesPerPixel(kind);
  const int64_t ring = lineBytes * (group + 2);
  // The ring is indexed with int32 offsets.
  if (lineBytes > std::numeric_limits<int32_t>::max() || ring > std::numeric_limits<int32_t>::max()) return -1;
  w->width = width;
  w->lines = lines;
  w->group = group;
  w->kind = kind;
  w->method = method;
  w->lineBytes = int32_t(lineBytes);
  w->received = 0;
  return ring;
}

ES_LineWindow* ES_LineWindow_Create(int32_t reserved, int32_t count, int32_t width, int32_t lines, int32_t group,
                                    int32_t kind, int32_t method) {
  if (reserved != 0 || count < 3) return nullptr;
  auto* w = static_cast<ES_LineWindow*>(std::calloc(1, sizeof(ES_LineWindow)));
  if (!w) return nullptr;
  const int64_t ring = ES_LineWindow_Prepare(w, width, lines, group, kind, method);
  if (ring < 0) {
    std::free(w);
    return nullptr;
  }
  w->ring = static_cast<uint8_t*>(std::calloc(size_t(ring > 0 ? ring : 1), 1));
  if (!w->ring) {
    std::free(w);
    return nullptr;
  }
  return w;
}

void ES_LineWindow_SetLineCallback(ES_LineWindow* w, ES_LineWindowCallback callback, void* userData) {
  if (!w) return;
  w->lineCallback = callback;
  w->userData = userData;
}

namespace {

uint8_t* Slot(ES_LineWindow* w, int32_t line) { return w->ring + int64_t(line % (w->group + 2)) * w->lineBytes; }

// Reduces the group that ends before line r and hands its lines over.
void FinishGroup(ES_LineWindow* w, int32_t r) {
  const int32_t n = ((r - 1) % w->group) + 1;
  const int32_t first = r - n;
  const bool closing = r == w->lines;
  uint8_t* list[18];
  // Above the first group and below the last, the page is mirrored.
  const int32_t above = r > w->group ? first - 1 : (w->lines > 1 ? first + 1 : first);
  const int32_t below = !closing ? r : (w->lines > 1 ? r - 2 : r - 1);
  list[0] = Slot(w, above);
  for (int32_t i = 0; i < n; ++i) list[1 + i] = Slot(w, first + i);
  list[n + 1] = Slot(w, below);
  ES_Reduce_ProcessGroup(w->width, w->group, n, list, w->kind, w->method);
  if (!w->lineCallback) return;
  for (int32_t i = 0; i < n; ++i) w->lineCallback(list[1 + i], w->userData);
}

}  // namespace

void ES_LineWindow_PutLine(ES_LineWindow* w, const uint8_t* line) {
  if (!w || !w->ring) return;
  const int32_t r = w->received;
  if (r > w->lines) return;
  if (r < w->lines && line) std::memcpy(Slot(w, r), line, size_t(w->lineBytes));
  if (r > 0 && (r % w->group == 0 || r == w->lines)) FinishGroup(w, r);
  w->received = r + 1;
  // The page's last line closes the last group at once.
  if (w->received == w->lines) ES_LineWindow_PutLine(w, nullptr);
}

void ES_LineWindow_Destroy(ES_LineWindow* w) {
  if (!w) return;
  std::free(w->ring);
  std::free(w);
}
