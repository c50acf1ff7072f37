/*
 * Keeps glyph images inside one block of memory supplied by the caller, which holds the cache
 * structure, the hash buckets, the descriptors and a small heap for the values, in that order. A
 * lookup turns the face name into an index, packs the key into bytes and searches a bucket; an
 * insert does the same, then takes a descriptor and heap space and copies the image in. Lookup has
 * to come before Insert for a new face, because Lookup is what adds the face to the table. Images
 * handed back point into the heap and hold until their entry is evicted or the arena goes away.
 */
#include "Imager/Font/glyphs/glyph_cache.h"

#include <cstring>
#include <new>

namespace {

constexpr int32_t kBuckets = 109;
constexpr int32_t kEvictBatch = 100;
// The largest value in bytes, header included; bigger glyphs are not stored.
constexpr uint32_t kLargestValue = 15360;
constexpr uint32_t kUnit = 16;
// 8 bytes of offsets and 12 of counts make 20, padded to 24 for two 8-byte pointers: 40. The
// bitmap header is 8 + 8 + 8 = 24. Both sums need 64-bit pointers.
constexpr uint32_t kRunHeader = 40;
constexpr uint32_t kBitmapHeader = 24;
// Form byte, the key's six words and its three trailing bytes.
constexpr int32_t kStoredKey = 1 + 24 + 3;

}  // namespace

// The free-store block header and the glyph descriptor, which the cache's
// members point at.
struct IMG_GlyphCacheBlock {
  IMG_GlyphCacheBlock* next;
  uint32_t units;  // including this header
  uint32_t unused;
};
// Block arithmetic counts in headers, so block + units lands on the following block only while the
// header is exactly one unit long.
static_assert(sizeof(IMG_GlyphCacheBlock) == kUnit);

// One stored glyph. While in use, bucketNext chains its hash bucket; after eviction the same field
// chains the free descriptors. The older and newer links give the order of storing, and lookups do
// not change it.
struct IMG_GlyphCacheDescriptor {
  IMG_GlyphCacheDescriptor* bucketNext;
  IMG_GlyphCacheDescriptor* older;
  IMG_GlyphCacheDescriptor* newer;
  uint8_t* value;
  uint32_t valueSize;
  uint32_t hash;
  uint8_t key[kStoredKey];
  uint8_t keyLength;
};

namespace {

// The value headers: the image's fields, then empty pointer slots.
struct RunHeader {
  float yOffset, xOffset;
  uint16_t rows, width, format, paddedRows, runCount, unused;
  void* slots[2];
};
struct BitmapHeader {
  float yOffset, xOffset;
  uint16_t rows, width, bytesPerRow, unused;
  void* slot;
};
static_assert(sizeof(RunHeader) == kRunHeader && sizeof(BitmapHeader) == kBitmapHeader);

}  // namespace

// Lives at the start of the arena. The sentinel closes the circular free list and has 0 units, so
// no request can be met from it. The rover has to point at a member of that list, because Allocate
// stops when it comes round to it.
struct IMG_GlyphCache {
  IMG_MemoryContext* memory;
  IMG_GlyphCacheBlock* rover;
  IMG_GlyphCacheBlock sentinel;
  IMG_GlyphCacheDescriptor** buckets;
  IMG_GlyphCacheDescriptor* descriptors;
  IMG_GlyphCacheDescriptor* freeList;
  IMG_GlyphCacheDescriptor* newest;
  IMG_GlyphCacheDescriptor* oldest;
  int32_t capacity;
  int32_t handedOut;
  int32_t bucketCount;
  int32_t unitsInUse;
  int32_t count;
  uint8_t (*faces)[IMG_GLYPHCACHE_FACE_BYTES];
  int32_t faceCount;
};

// Matrix entries become 16.16 fixed point, cut towards zero: 1.0 is 65536 and 0.5 is 32768.
// Entries that differ by less than 1/65536 can share a key, and magnitudes must stay below 32768
// to fit in 32 bits.
IMG_GlyphKey IMG_GlyphKey_ForData(uint32_t id, double m0, double m1, double m2, double m3, int32_t embolden) {
  IMG_GlyphKey key{};
  key.id = id;
  key.angle = int32_t(m2 * 65536);
  key.weight = embolden;
  key.width = int32_t(m0 * 65536);
  key.height = int32_t(m1 * 65536);
  const int32_t fifth = int32_t(m3 * 65536);
  std::memcpy(&key.italic, &fifth, 4);  // the fifth word covers the four style bytes
  return key;
}

namespace {

// The face's index: its entry in the table, appended when allow is set.
// -1 when it is not there and cannot be (table full, name too long).
int32_t FaceIndex(IMG_GlyphCache* c, const IMG_GlyphKey* key, bool append) {
  // Data glyphs have no face name; 0 is a filler that ends up in their key.
  if (key->id != 0) return 0;
  const uint8_t size = key->faceNameSize;
  if (size > IMG_GLYPHCACHE_FACE_BYTES || (size && !key->faceName)) return -1;
  for (int32_t i = 0; i < c->faceCount; ++i) {
    // Comparing size bytes alone would let "Arial" match "Arial Black", so the byte after the name
    // must be 0. A name of the full 64 bytes leaves no room for that byte and is matched by its
    // bytes alone.
    if (std::memcmp(c->faces[i], key->faceName, size) == 0 && (size == IMG_GLYPHCACHE_FACE_BYTES || c->faces[i][size] == 0))
      return i;
  }
  if (!append || c->faceCount >= IMG_GLYPHCACHE_FACES) return -1;
  std::memset(c->faces[c->faceCount], 0, IMG_GLYPHCACHE_FACE_BYTES);
  if (size) std::memcpy(c->faces[c->faceCount], key->faceName, size);
  ++c->faceCount;
  return -2;  // appended: not found
}

// Packs the key as form at 0, id at 1, four words from 5, style bytes from 21, code at 25 and 26,
// and face at 27, which takes one byte since there are at most 256 faces. The hash leaves out form
// and size, so both forms and the different sizes of a character share a bucket: face 2 with code
// 65 hashes to 131137, bucket 10. The full key tells them apart.
int32_t StoredKey(const IMG_GlyphKey* key, int32_t face, uint8_t form, uint8_t* out, uint32_t* hash) {
  out[0] = form;
  const int32_t words[5] = {key->angle, key->weight, key->width, key->height, 0};
  std::memcpy(out + 1, &key->id, 4);
  std::memcpy(out + 5, words, 16);
  out[21] = key->italic;
  out[22] = key->fontFlags;
  out[23] = key->pitchAndFamily;
  out[24] = key->charset;
  out[25] = key->codeHigh;
  out[26] = key->codeLow;
  out[27] = uint8_t(face);
  *hash = key->id != 0 ? key->id : (uint32_t(face) << 16) | (uint32_t(key->codeHigh) * 256 + key->codeLow);
  return kStoredKey;
}

IMG_GlyphCacheDescriptor* Find(IMG_GlyphCache* c, uint32_t hash, const uint8_t* key, int32_t length) {
  for (IMG_GlyphCacheDescriptor* d = c->buckets[hash % kBuckets]; d; d = d->bucketNext) {
    if (d->hash == hash && d->keyLength == length && std::memcmp(d->key, key, size_t(length)) == 0) return d;
  }
  return nullptr;
}

// First fit round the free list from the rover; a larger block gives up its
// tail.
IMG_GlyphCacheBlock* Allocate(IMG_GlyphCache* c, uint32_t units) {
  IMG_GlyphCacheBlock* previous = c->rover;
  for (IMG_GlyphCacheBlock* b = previous->next;; previous = b, b = b->next) {
    if (b->units >= units) {
      if (b->units == units) {
        // An exact fit leaves the list.
        previous->next = b->next;
      } else {
        // The front part stays linked and only shrinks: a block of 100 units asked for 10 keeps
        // 90, and the caller gets the 10 units that start 90 further on. No link has to change.
        b->units -= units;
        b += b->units;
        b->units = units;
      }
      // The rover must not stay on a block that has just left the list; the block before it is
      // still a member.
      c->rover = previous;
      c->unitsInUse += int32_t(units);
      return b;
    }
    if (b == c->rover) return nullptr;  // round once
  }
}

// Back into the free list in address order, merged with its neighbours.
void Release(IMG_GlyphCache* c, IMG_GlyphCacheBlock* block) {
  c->unitsInUse -= int32_t(block->units);
  // The sentinel lies below the heap, so the list runs in address order
  // from it.
  IMG_GlyphCacheBlock* p = &c->sentinel;
  while (p->next != &c->sentinel && p->next < block) p = p->next;
  // Merge with the block above when they touch: 5 units at position 10 end at 15, where the next
  // free block starts. This comes first, so that the merge below passes on the combined size and
  // link.
  if (p->next != &c->sentinel && block + block->units == p->next) {
    block->units += p->next->units;
    block->next = p->next->next;
  } else {
    block->next = p->next;
  }
  // The sentinel is no part of the heap, so it is linked to but not merged with.
  if (p != &c->sentinel && p + p->units == block) {
    p->units += block->units;
    p->next = block->next;
  } else {
    p->next = block;
  }
  // The old rover may have been the upper neighbour just swallowed by the merge; p is certain to
  // be in the list.
  c->rover = p;
}

// Takes a glyph out of its bucket and the age chain, then returns its heap block and its
// descriptor. Images that point into this value are invalid from here on.
void Evict(IMG_GlyphCache* c, IMG_GlyphCacheDescriptor* d) {
  IMG_GlyphCacheDescriptor** link = &c->buckets[d->hash % kBuckets];
  while (*link != d) link = &(*link)->bucketNext;
  *link = d->bucketNext;
  if (d->older) d->older->newer = d->newer; else c->oldest = d->newer;
  if (d->newer) d->newer->older = d->older; else c->newest = d->older;
  // The block header sits one unit before the value.
  Release(c, reinterpret_cast<IMG_GlyphCacheBlock*>(d->value) - 1);
  d->bucketNext = c->freeList;
  c->freeList = d;
  --c->count;
}

// The value's storage, or null when the glyph is not stored.
uint8_t* Store(IMG_GlyphCache* c, uint32_t hash, const uint8_t* key, int32_t length, uint32_t size) {
  if (size > kLargestValue || Find(c, hash, key, length)) return nullptr;
  IMG_GlyphCacheDescriptor* d = c->freeList;
  if (d) {
    c->freeList = d->bucketNext;
  } else if (c->handedOut < c->capacity) {
    d = &c->descriptors[c->handedOut++];
  } else {
    return nullptr;
  }
  // Rounds up to units and adds one for the header: 41 bytes need 3 + 1 = 4 units, the largest
  // value 960 + 1 = 961.
  const uint32_t units = (size + kUnit - 1) / kUnit + 1;
  IMG_GlyphCacheBlock* block = Allocate(c, units);
  // A batch is dropped only once more than 100 descriptors have been handed out; with fewer, a
  // full heap refuses the new glyph and keeps what it has. There is one batch and one retry, and
  // the retry can still fail if the freed blocks are too small.
  if (!block && c->handedOut > kEvictBatch) {
    for (int32_t i = 0; i < kEvictBatch && c->oldest; ++i) Evict(c, c->oldest);
    block = Allocate(c, units);
  }
  if (!block) {
    // The descriptor goes back, or a failed store would lose it for good.
    d->bucketNext = c->freeList;
    c->freeList = d;
    return nullptr;
  }
  d->hash = hash;
  std::memcpy(d->key, key, size_t(length));
  d->keyLength = uint8_t(length);
  d->value = reinterpret_cast<uint8_t*>(block + 1);
  d->valueSize = size;
  IMG_GlyphCacheDescriptor*& bucket = c->buckets[hash % kBuckets];
  d->bucketNext = bucket;
  bucket = d;
  d->newer = nullptr;
  d->older = c->newest;
  if (c->newest) c->newest->newer = d; else c->oldest = d;
  c->newest = d;
  ++c->count;
  return d->value;
}

void View(uint8_t form, uint8_t* value, IMG_GlyphImage* image) {
  *image = IMG_GlyphImage{};
  // The row counts follow the header and the runs follow the counts. An even number of padded rows
  // keeps the runs on a 4-byte boundary: 40 + 2 x 6 = 52.
  if (form == 0) {
    RunHeader h;
    std::memcpy(&h, value, sizeof h);
    *image = IMG_GlyphImage{h.yOffset, h.xOffset, h.rows, h.width, uint8_t(h.format), 0, h.paddedRows, h.runCount,
                            reinterpret_cast<uint16_t*>(value + kRunHeader),
                            reinterpret_cast<uint16_t*>(value + kRunHeader + 2u * h.paddedRows), nullptr, 0};
  } else {
    BitmapHeader h;
    std::memcpy(&h, value, sizeof h);
    *image = IMG_GlyphImage{h.yOffset, h.xOffset, h.rows, h.width, 1, h.bytesPerRow, 0, 0, nullptr, nullptr,
                            value + kBitmapHeader, 1};
  }
}

}  // namespace

IMG_GlyphCache* IMG_GlyphCache_Create(IMG_MemoryContext* memory, void* arena, uint32_t arenaSize) {
  if (!memory || !arena || arenaSize < IMG_GLYPHCACHE_MIN_ARENA) return nullptr;
  uint8_t* base = static_cast<uint8_t*>(arena);
  // Built in place, so the arena must be aligned for this structure and must outlive the cache.
  auto* c = new (base) IMG_GlyphCache{};
  c->memory = memory;
  c->bucketCount = kBuckets;
  c->buckets = reinterpret_cast<IMG_GlyphCacheDescriptor**>(base + sizeof(IMG_GlyphCache));
  std::memset(c->buckets, 0, kBuckets * sizeof(IMG_GlyphCacheDescriptor*));
  // Descriptors grow with the arena: 819,200 bytes give 1,396 and 512,000 give 872.
  c->capacity = int32_t(uint64_t(arenaSize) * 15 / 8800);
  c->descriptors = reinterpret_cast<IMG_GlyphCacheDescriptor*>(c->buckets + kBuckets);
  uintptr_t heap = reinterpret_cast<uintptr_t>(c->descriptors + c->capacity);
  // Values hold floats and 16-bit arrays that are read through pointers, so the heap starts on a
  // 16-byte boundary.
  heap = (heap + kUnit - 1) / kUnit * kUnit;
  const uintptr_t end = reinterpret_cast<uintptr_t>(base) + arenaSize;
  if (heap + 2 * kUnit > end) return nullptr;
  IMG_GlyphCacheBlock* first = reinterpret_cast<IMG_GlyphCacheBlock*>(heap);
  // The heap begins as one free block, one unit shorter than the space that remains.
  first->units = uint32_t((end - heap) / kUnit) - 1;
  first->next = &c->sentinel;
  c->sentinel = IMG_GlyphCacheBlock{first, 0, 0};
  c->rover = &c->sentinel;
  c->faces = static_cast<uint8_t(*)[IMG_GLYPHCACHE_FACE_BYTES]>(
      IMG_Memory_Alloc(memory, IMG_GLYPHCACHE_FACES * IMG_GLYPHCACHE_FACE_BYTES));
  if (!c->faces) return nullptr;
  return c;
}

// The face table is the one allocation outside the arena; the rest goes when the caller frees the
// arena.
void IMG_GlyphCache_Destroy(IMG_GlyphCache* cache) {
  if (!cache) return;
  if (cache->faces) IMG_Memory_Free(cache->memory, cache->faces);
  cache->faces = nullptr;
}

int32_t IMG_GlyphCache_Lookup(IMG_GlyphCache* cache, const IMG_GlyphKey* key, IMG_GlyphImage* image) {
  if (!cache || !key || !image) return 1;
  image->form = -1;
  // A miss on a new face has a lasting effect: the name is now in the table, which lets the Insert
  // that follows store the glyph.
  const int32_t face = FaceIndex(cache, key, true);
  if (face < 0) return 0;  // a face never seen (now added), or one the table cannot hold
  // Runs are tried before the bitmap, so they win when both are stored under one key.
  for (uint8_t form = 0; form <= 1; ++form) {
    uint8_t stored[kStoredKey];
    uint32_t hash;
    const int32_t length = StoredKey(key, face, form, stored, &hash);
    if (IMG_GlyphCacheDescriptor* d = Find(cache, hash, stored, length)) {
      View(form, d->value, image);
      return 0;
    }
  }
  return 0;
}

int32_t IMG_GlyphCache_Insert(IMG_GlyphCache* cache, const IMG_GlyphKey* key, const IMG_GlyphImage* image,
                              IMG_GlyphImage* view) {
  if (!cache || !key || !image || !view) return 1;
  view->form = -1;
  IMG_GlyphImage runs{};
  const IMG_GlyphImage* source = image;
  bool converted = false;
  uint8_t form = 0;
  uint32_t size;
  // A bitmap is offered to the run converter first. If that declines, because runs would not be
  // smaller or memory is short, the bitmap is stored as it is.
  if (image->form == 1) {
    if (IMG_GlyphRuns_FromBitmap(cache->memory, image, &runs) == 0) {
      source = &runs;
      converted = true;
    } else {
      form = 1;
    }
  } else if (image->form != 0) {
    return 1;
  }
  // Five rows padded to 6 with five runs take 40 + 12 + 20 = 72 bytes.
  size = form == 0 ? kRunHeader + 2u * source->paddedRows + 4u * source->runCount
                   : kBitmapHeader + uint32_t(source->bytesPerRow) * source->rows;
  // Does not add the face, so a face that was not looked up before gives -1 and nothing is stored.
  // The answer is still 0, with view->form at -1.
  const int32_t face = FaceIndex(cache, key, false);
  uint8_t* value = nullptr;
  if (face >= 0) {
    uint8_t stored[kStoredKey];
    uint32_t hash;
    const int32_t length = StoredKey(key, face, form, stored, &hash);
    value = Store(cache, hash, stored, length, size);
  }
  if (value) {
    if (form == 0) {
      const RunHeader h{source->yOffset, source->xOffset, source->rows, source->width, source->format,
                        source->paddedRows, source->runCount, 0, {nullptr, nullptr}};
      std::memcpy(value, &h, sizeof h);
      if (source->paddedRows) std::memcpy(value + kRunHeader, source->rowCounts, 2u * source->paddedRows);
      if (source->runCount)
        std::memcpy(value + kRunHeader + 2u * source->paddedRows, source->runs, 4u * source->runCount);
    } else {
      const BitmapHeader h{source->yOffset, source->xOffset, source->rows, source->width, source->bytesPerRow, 0,
                           nullptr};
      std::memcpy(value, &h, sizeof h);
      if (size > kBitmapHeader) std::memcpy(value + kBitmapHeader, source->bits, size - kBitmapHeader);
    }
    View(form, value, view);
  }
  // The converted counts and runs share one block, so this frees both. It has to wait until they
  // are copied, and also runs when nothing was stored.
  if (converted) IMG_Memory_Free(cache->memory, runs.rowCounts);
  return 0;
}

int32_t IMG_GlyphCache_Count(const IMG_GlyphCache* cache) { return cache ? cache->count : 0; }
// A high-water mark: descriptors reused after an eviction do not raise it, and evictions do not
// lower it.
int32_t IMG_GlyphCache_HandedOut(const IMG_GlyphCache* cache) { return cache ? cache->handedOut : 0; }
