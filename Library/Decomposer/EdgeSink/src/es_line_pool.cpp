// The line pool: every run line and band buffer of a sink, made once and
// handed out from free lists.
#include "es_internal.h"

namespace {

// Adds the remainder of w by a: 100 with 8 gives 104, and 101 gives 106. A width up to a becomes
// a, so a width of 0 still yields at least one pixel.
int32_t AlignWidth(int32_t w, int32_t a) { return w <= a ? a : w + (a > 0 ? w % a : 0); }

// Never less than m, which the caller keeps at 1 or more, so there is at least one entry in front
// of pixel 0 even when no margin is asked for.
int32_t LeadingMargin(int32_t before, int32_t m) { return before <= m ? m : before + (m > 0 ? before % m : 0); }

// Follows the lists of all lines and buffers, not the free lists, so those still handed out are
// freed too. Each next pointer is read before its owner goes.
void FreeAll(ES_LinePool* pool) {
  ES_Heap* heap = pool->heap;
  for (ES_RunLine* line = pool->allLines; line;) {
    ES_RunLine* next = line->nextAll;
    SIF_Memory_Free(heap, line->runsBase);
    SIF_Memory_Free(heap, line->dataBase);
    SIF_Memory_Free(heap, line);
    line = next;
  }
  for (ES_BandBuffer* buffer = pool->allBuffers; buffer;) {
    ES_BandBuffer* next = buffer->nextAll;
    SIF_Memory_Free(heap, buffer->dataBase);
    SIF_Memory_Free(heap, buffer);
    buffer = next;
  }
  SIF_Memory_Free(heap, pool);
}

}  // namespace

// Sizes every line alike as leading margin, main width and trailing margin: width 100 with margins
// 32 and 3 and alignments of 1 gives a capacity of 135 pixels. The caller gets the first
// reference. If an allocation fails, everything made so far is freed and the answer is null.
ES_LinePool* ES_LinePool_Create(ES_Heap* heap, int32_t width, int32_t height, int32_t bytesPerPixel,
                                const ES_Descriptor* d) {
  if (!d || width < 0 || bytesPerPixel < 1 || bytesPerPixel > 4 || d->runLines < 0 || d->bandBuffers < 0)
    return nullptr;
  const int32_t m = d->marginAlign > 0 ? d->marginAlign : 1;
  const int32_t a = d->widthAlign > 0 ? d->widthAlign : 1;
  const int64_t mainWidth = AlignWidth(width, a);
  const int64_t leading = LeadingMargin(d->before < 0 ? 0 : d->before, m);
  const int64_t after = d->after < 0 ? 0 : d->after;
  const int64_t trailing = after + ((after + mainWidth) % m);
  const int64_t capacity = leading + mainWidth + trailing;
  // Run lines and data areas are addressed with 16-bit x and 32-bit sizes.
  if (capacity * 16 > INT32_MAX / 2) return nullptr;

  auto* pool = ES_New<ES_LinePool>(heap);
  if (!pool) return nullptr;
  pool->heap = heap;
  pool->width = width;
  pool->height = height;
  pool->bytesPerPixel = bytesPerPixel;
  pool->mainWidth = int32_t(mainWidth);
  pool->leadingMargin = int32_t(leading);
  pool->trailingMargin = int32_t(trailing);
  pool->capacity = int32_t(capacity);
  pool->references = 1;
  const uint32_t runBytes = uint32_t(capacity * sizeof(ES_Run));
  const uint32_t dataBytes = uint32_t(capacity * bytesPerPixel);
  for (int32_t i = 0; i < d->runLines; ++i) {
    auto* line = ES_New<ES_RunLine>(heap);
    if (!line) {
      FreeAll(pool);
      return nullptr;
    }
    // Linked before its arrays are allocated, so that FreeAll finds a half-made line. It joins the
    // free list only once complete.
    line->nextAll = pool->allLines;
    pool->allLines = line;
    line->runsBase = ES_New<ES_Run>(heap, runBytes);
    line->dataBase = ES_New<uint8_t>(heap, dataBytes);
    if (!line->runsBase || !line->dataBase) {
      FreeAll(pool);
      return nullptr;
    }
    line->nextFree = pool->freeLines;
    pool->freeLines = line;
    ++pool->lineCount;
    ++pool->freeLineCount;
  }
  for (int32_t i = 0; i < d->bandBuffers; ++i) {
    auto* buffer = ES_New<ES_BandBuffer>(heap);
    if (!buffer) {
      FreeAll(pool);
      return nullptr;
    }
    buffer->nextAll = pool->allBuffers;
    pool->allBuffers = buffer;
    buffer->dataBase = ES_New<uint8_t>(heap, dataBytes);
    if (!buffer->dataBase) {
      FreeAll(pool);
      return nullptr;
    }
    buffer->nextFree = pool->freeBuffers;
    pool->freeBuffers = buffer;
    ++pool->bufferCount;
    ++pool->freeBufferCount;
  }
  return pool;
}

ES_LinePool* ES_LinePool_AddRef(ES_LinePool* pool) {
  ++pool->references;
  return pool;
}

// The answer is a flag and not the count: 1 while references remain, 0 once the pool is gone.
// Lines and buffers still held become invalid with the last release.
int32_t ES_LinePool_Release(ES_LinePool* pool) {
  if (!pool) return 0;
  if (--pool->references > 0) return 1;
  FreeAll(pool);
  return 0;
}

// Null when all lines are out; the pool never grows. Pointers, count and hasData are reset, but
// the old runs and pixels stay in memory.
ES_RunLine* ES_LinePool_GetRunLine(ES_LinePool* pool) {
  ES_RunLine* line = pool->freeLines;
  if (!line) return nullptr;
  pool->freeLines = line->nextFree;
  line->nextFree = nullptr;
  --pool->freeLineCount;
  line->runs = line->runsBase + pool->leadingMargin;
  line->data = line->dataBase + pool->bytesPerPixel * pool->leadingMargin;
  line->count = 0;
  line->hasData = 0;
  return line;
}

// A line must go back once, to its own pool. Nothing checks this, and a second put in a row would
// link the line to itself.
void ES_LinePool_PutRunLine(ES_LinePool* pool, ES_RunLine* line) {
  if (!line) return;
  line->nextFree = pool->freeLines;
  pool->freeLines = line;
  ++pool->freeLineCount;
}

// The kind is checked before a buffer is taken, so a refused call costs none.
ES_BandBuffer* ES_LinePool_GetBandBuffer(ES_LinePool* pool, int32_t kind) {
  if (kind != ES_BAND_INTERLEAVED && kind != ES_BAND_PLANAR) return nullptr;
  ES_BandBuffer* buffer = pool->freeBuffers;
  if (!buffer) return nullptr;
  pool->freeBuffers = buffer->nextFree;
  buffer->nextFree = nullptr;
  --pool->freeBufferCount;
  buffer->kind = kind;
  const int32_t p = pool->bytesPerPixel;
  for (auto& row : buffer->rows) row = nullptr;
  if (kind == ES_BAND_INTERLEAVED) {
    buffer->rows[0] = buffer->dataBase + p * pool->leadingMargin;
  } else {
    buffer->rows[0] = buffer->dataBase + pool->leadingMargin;
    // Planes lie one capacity apart, which fills the block exactly: with a margin of 32 and
    // capacity 135, they start at 32, 167, 302 and 437. Rows beyond the pixel size stay null.
    for (int32_t k = 1; k < p; ++k) buffer->rows[k] = buffer->rows[k - 1] + pool->capacity;
  }
  return buffer;
}

void ES_LinePool_PutBandBuffer(ES_LinePool* pool, ES_BandBuffer* buffer) {
  if (!buffer) return;
  buffer->nextFree = pool->freeBuffers;
  pool->freeBuffers = buffer;
  ++pool->freeBufferCount;
}
