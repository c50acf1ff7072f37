#pragma once
// The clip object of a drawing call turned into library clip commands: the
// clip is set only when it differs from what the library holds.
#include <cstdint>

#include "module/graphics/paths/clip_state.h"
#include "velwin/winddi.h"

struct DEVDATA;

// Sets the library clip for one drawing call. `bounds` (pixels) are the
// drawn object's, or null; `queued` is the clip a queued image kept, or null.
BOOL SetClipFromClipObject(DEVDATA* devdata, CLIPOBJ* clip, const RECTL* bounds, const PathCopy* queued);

// The clip is one rectangle that really cuts the object (bounds not inside
// it), and the object is no path or one axis-aligned rectangle.
bool CanClipRectangleDirectly(PATHOBJ* path, CLIPOBJ* clip, const RECTL* bounds);

// Takes `path` (or the copy `copy`) as the path clip: 1 it is the path clip
// set now, 2 the cache holds it now, 3 no memory to keep it, 0 nothing to
// clip with.
int CacheClipPath(DEVDATA* devdata, PATHOBJ* path, const PathCopy* copy);

// Size in bytes of the path's copy (0 for an empty path) and its records.
uint32_t MeasurePathObject(PATHOBJ* path, uint32_t* count);
// Copies the path into `block` of `size` bytes measured for `count` records.
// false when the path does not fit what was measured.
bool CopyPathObject(PATHOBJ* path, void* block, uint32_t size, uint32_t count, PathCopy* copy);
// Same flags, point counts and points.
bool ComparePathCopies(const PathCopy& a, const PathCopy& b);
// Copies `from` into `block` (of from.size bytes), pointers moved along.
void RelocatePathCopy(const PathCopy& from, void* block, PathCopy* to);
// A copy on the device context's private heap (clip of a queued image);
// false without memory. FreePathCopy releases it and clears the record.
bool DuplicatePathObject(DEVDATA* devdata, PATHOBJ* path, PathCopy* copy);
void FreePathCopy(DEVDATA* devdata, PathCopy* copy);

// Forgets the library clip at a page start (the next call sets it anew).
void ResetClipState(DEVDATA* devdata);
