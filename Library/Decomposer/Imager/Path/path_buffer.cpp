/*
 * Stores path entries in a chain of fixed-size chunks and reads them back in writing order. Whole
 * runs are split over chunks as needed, while the Begin and AddPoint calls grow a single open
 * entry point by point; any other write ends that entry. Writing and reading have separate chunk
 * pointers, so a reader rewinds first to start from the beginning. A long figure may come back as
 * a figure entry followed by several line entries, and readers must join them.
 */
#include "path_buffer.h"

#include <cstring>
#include <new>

namespace {

// Must match the size of the data array in IMG_PathChunk, since the room checks rely on it.
constexpr int32_t kCapacity = 4096;
constexpr int32_t kHeader = static_cast<int32_t>(sizeof(IMG_PathEntry));
constexpr int32_t kPoint = static_cast<int32_t>(sizeof(IMG_Point));

IMG_PathChunk* NewChunk(IMG_Context* context) {
  void* block = IMG_Alloc(context, sizeof(IMG_PathChunk));
  if (!block) return nullptr;
  auto* chunk = new (block) IMG_PathChunk{};
  chunk->capacity = kCapacity;
  // These pointers lead into the chunk itself, so a chunk must not be copied or moved in memory.
  chunk->start = chunk->data;
  chunk->write = chunk->data;
  chunk->context = context;
  return chunk;
}

// The chunk after the write chunk, allocated when the chain ends there.
IMG_PathChunk* Advance(IMG_PathBuffer* b) {
  // A chunk left over from earlier use is taken as it is; it is empty because IMG_PathBuffer_Reset
  // clears the whole chain.
  IMG_PathChunk* next = b->writeChunk->next;
  if (!next) {
    next = NewChunk(b->context);
    if (!next) return nullptr;
    b->writeChunk->next = next;
  }
  b->writeChunk = next;
  return next;
}

// Writes one entry into the write chunk, which must have room for it; a
// chunk left exactly full hands over to the next one at once.
int32_t Put(IMG_PathBuffer* b, uint16_t kind, const IMG_Point* points, int32_t count, IMG_PathEntry** entry) {
  IMG_PathChunk* c = b->writeChunk;
  const int32_t size = kHeader + count * kPoint;
  // Guards only against an entry larger than a whole chunk; the room left in this chunk is for the
  // caller to check.
  if (size > kCapacity) return -1;
  auto* header = reinterpret_cast<IMG_PathEntry*>(c->write);
  header->kind = kind;
  header->count = static_cast<uint16_t>(count);
  if (count) std::memcpy(c->write + kHeader, points, static_cast<size_t>(count) * kPoint);
  c->write += size;
  c->used += size;
  if (entry) *entry = header;
  if (c->used == c->capacity) {
    // The caller gets null, so that BeginOpen leaves no open entry and the next point starts a
    // line entry in the new chunk.
    if (entry) *entry = nullptr;  // cannot grow in place
    if (!Advance(b)) return -1;
  }
  return 0;
}

int32_t PutEmpty(IMG_PathBuffer* b, uint16_t kind, IMG_PathEntry** entry) {
  if (b->writeChunk->capacity - b->writeChunk->used < kHeader && !Advance(b)) return -1;
  return Put(b, kind, nullptr, 0, entry);
}

int32_t PutRun(IMG_PathBuffer* b, uint16_t kind, const IMG_Point* points, int32_t count) {
  b->open = nullptr;
  if (count <= 0) return count == 0 ? PutEmpty(b, kind, nullptr) : -1;
  while (count > 0) {
    IMG_PathChunk* c = b->writeChunk;
    // With 8-byte points an empty chunk takes (4096 - 4) / 8 = 511 points. A run of 600 then
    // becomes entries of 511, 1 and 88 points: the last 4 bytes of the first chunk hold no point,
    // so the next chunk starts with one point and the loop fits the rest after it.
    const int32_t room = c->capacity - c->used - kHeader;
    const int32_t fits = room > 0 ? room / kPoint : 0;
    int32_t n;
    if (fits >= count) {
      n = count;
    } else if (fits > 0) {
      n = fits;
    } else {
      if (!Advance(b)) return -1;
      n = 1;
    }
    if (Put(b, kind, points, n, nullptr) != 0) return -1;
    points += n;
    count -= n;
    // Only the first piece may start a figure; a second figure entry would break the outline in
    // two.
    kind = IMG_PATH_LINES;
  }
  return 0;
}

}  // namespace

IMG_PathBuffer* IMG_PathBuffer_Create(IMG_Context* context) {
  if (!context) return nullptr;
  void* block = IMG_Alloc(context, sizeof(IMG_PathBuffer));
  if (!block) return nullptr;
  auto* b = new (block) IMG_PathBuffer{};
  b->context = context;
  b->first = NewChunk(context);
  if (!b->first) {
    IMG_Free(context, b);
    return nullptr;
  }
  b->writeChunk = b->readChunk = b->first;
  return b;
}

void IMG_PathBuffer_Destroy(IMG_PathBuffer* b) {
  if (!b) return;
  for (IMG_PathChunk* c = b->first; c;) {
    // Read before the free, as the link lives in the freed block.
    IMG_PathChunk* next = c->next;
    IMG_Free(b->context, c);
    c = next;
  }
  IMG_Free(b->context, b);
}

void IMG_PathBuffer_Reset(IMG_PathBuffer* b) {
  // Chunks beyond the write chunk are cleared too, because Advance reuses them without looking.
  for (IMG_PathChunk* c = b->first; c; c = c->next) {
    c->used = 0;
    c->readPosition = 0;
    c->write = c->start;
  }
  b->writeChunk = b->readChunk = b->first;
  b->open = nullptr;
}

int32_t IMG_PathBuffer_AddPoints(IMG_PathBuffer* b, const IMG_Point* points, int32_t count) {
  if (count < 1) return -1;
  return PutRun(b, IMG_PATH_FIGURE, points, count);
}

int32_t IMG_PathBuffer_AddLinePoints(IMG_PathBuffer* b, const IMG_Point* points, int32_t count) {
  // Unlike IMG_PathBuffer_AddPoints, a count of 0 is accepted here and writes a line entry without
  // points.
  return PutRun(b, IMG_PATH_LINES, points, count);
}

int32_t IMG_PathBuffer_AddEnd(IMG_PathBuffer* b) {
  b->open = nullptr;
  return PutEmpty(b, IMG_PATH_END, nullptr);
}

int32_t IMG_PathBuffer_AddClose(IMG_PathBuffer* b) {
  b->open = nullptr;
  return PutEmpty(b, IMG_PATH_CLOSE, nullptr);
}

namespace {
int32_t BeginOpen(IMG_PathBuffer* b, uint16_t kind, const IMG_Point* point) {
  b->open = nullptr;
  const int32_t size = kHeader + (point ? kPoint : 0);
  if (b->writeChunk->capacity - b->writeChunk->used < size && !Advance(b)) return -1;
  // Remembered before Put, which may move the write chunk on when this one is exactly full.
  IMG_PathChunk* chunk = b->writeChunk;
  IMG_PathEntry* entry = nullptr;
  if (Put(b, kind, point, point ? 1 : 0, &entry) != 0) return -1;
  b->open = entry;
  b->openChunk = chunk;
  return 0;
}
}  // namespace

// The point may be null: the entry then starts with count 0 and IMG_PathBuffer_AddPoint fills it.
int32_t IMG_PathBuffer_BeginFigure(IMG_PathBuffer* b, const IMG_Point* point) {
  return BeginOpen(b, IMG_PATH_FIGURE, point);
}

int32_t IMG_PathBuffer_BeginContinuation(IMG_PathBuffer* b, const IMG_Point* point) {
  return BeginOpen(b, IMG_PATH_LINES, point);
}

int32_t IMG_PathBuffer_AddPoint(IMG_PathBuffer* b, const IMG_Point* point) {
  IMG_PathChunk* c = b->openChunk;
  // The entry can grow in place only while it is the last thing in the write chunk, has room for
  // one more 8-byte point, and its 16-bit count can still rise. Otherwise the point opens a line
  // entry that continues the figure.
  if (b->open && c == b->writeChunk && c->capacity - c->used > 7 && b->open->count < 0xFFFF) {
    std::memcpy(c->write, point, kPoint);
    c->write += kPoint;
    c->used += kPoint;
    ++b->open->count;
    if (c->used == c->capacity) {
      // Keeps the rule that the write chunk is left with room: the entry is dropped as open and
      // writing moves on.
      b->open = nullptr;
      if (!Advance(b)) return -1;
    }
    return 0;
  }
  return BeginOpen(b, IMG_PATH_LINES, point);
}

void IMG_PathBuffer_Rewind(IMG_PathBuffer* b) {
  for (IMG_PathChunk* c = b->first; c; c = c->next) c->readPosition = 0;
  b->readChunk = b->first;
}

const IMG_PathEntry* IMG_PathBuffer_Next(IMG_PathBuffer* b, const IMG_Point** points) {
  while (b->readChunk && b->readChunk->readPosition >= b->readChunk->used) {
    // The write chunk marks the end of the data; chunks after it are only kept for reuse.
    if (b->readChunk == b->writeChunk) return nullptr;
    b->readChunk = b->readChunk->next;
    if (b->readChunk) b->readChunk->readPosition = 0;
  }
  if (!b->readChunk) return nullptr;
  IMG_PathChunk* c = b->readChunk;
  auto* entry = reinterpret_cast<const IMG_PathEntry*>(c->start + c->readPosition);
  *points = reinterpret_cast<const IMG_Point*>(c->start + c->readPosition + kHeader);
  // The step uses the count at this moment, so an entry should be complete before it is read. The
  // returned pointers lead into the chunk and hold only until the buffer is reset and refilled, or
  // destroyed.
  c->readPosition += kHeader + entry->count * kPoint;
  return entry;
}
