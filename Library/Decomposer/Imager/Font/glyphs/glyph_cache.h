#pragma once
// The job's glyph cache: finished glyph images in one fixed arena, keyed by
// font, size, angle, style and code (or by a data glyph's id and matrix),
// dropped oldest first in batches of 100 when the arena is full. It also
// turns face names into one-byte indices.
#include <cstdint>

#include "Imager/Font/glyphs/img_glyph.h"
#include "Imager/src/memory/img_memory.h"

struct IMG_GlyphCache;

inline constexpr uint32_t IMG_GLYPHCACHE_ARENA = 819200;
inline constexpr uint32_t IMG_GLYPHCACHE_MIN_ARENA = 512000;
inline constexpr int32_t IMG_GLYPHCACHE_FACES = 256;
inline constexpr int32_t IMG_GLYPHCACHE_FACE_BYTES = 64;

// Null for a missing or too small arena, or when the face table cannot be
// allocated. The arena stays the caller's.
IMG_GlyphCache* IMG_GlyphCache_Create(IMG_MemoryContext* memory, void* arena, uint32_t arenaSize);
void IMG_GlyphCache_Destroy(IMG_GlyphCache* cache);
// 0 (image->form 0 or 1 when found, -1 when not), 1 for a null argument.
int32_t IMG_GlyphCache_Lookup(IMG_GlyphCache* cache, const IMG_GlyphKey* key, IMG_GlyphImage* image);
// Stores the image (a bitmap as runs when that is smaller); view->form is
// -1 when nothing was stored, else the stored form with pointers into the
// cache. 1 for a null argument or a failed conversion.
int32_t IMG_GlyphCache_Insert(IMG_GlyphCache* cache, const IMG_GlyphKey* key, const IMG_GlyphImage* image,
                              IMG_GlyphImage* view);

// Bitmap to runs (form 0, one block from the imager heap holding the row
// counts and the runs: free image->rowCounts with IMG_Memory_Free). Answers
// 0 with runs, 1 when the runs would not be smaller than the bitmap or the
// block cannot be allocated (image untouched).
int32_t IMG_GlyphRuns_FromBitmap(IMG_MemoryContext* memory, const IMG_GlyphImage* bitmap, IMG_GlyphImage* runs);

// For tests: entries stored, descriptors ever handed out.
int32_t IMG_GlyphCache_Count(const IMG_GlyphCache* cache);
int32_t IMG_GlyphCache_HandedOut(const IMG_GlyphCache* cache);
