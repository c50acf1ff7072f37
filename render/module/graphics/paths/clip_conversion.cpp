// Clip objects to library clips, with the last clip remembered so that the
// same rectangle or path is not sent again for every piece of a drawing.
#include "module/graphics/paths/clip_conversion.h"

#include <algorithm>
#include <cstring>

#include "module/context/devdata.h"
#include "module/graphics/page_composer.h"
#include "module/graphics/paths/path_conversion.h"
#include "velwin/memory.h"

namespace {

constexpr uint32_t kRecordBytes = sizeof(PATHDATA);
constexpr uint32_t kPointBytes = sizeof(POINTFIX);

// Shared edges count as inside, so a rectangle is inside itself.
bool Inside(const RECTL& inner, const RECTL& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool SameRect(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECTL Normalised(RECTL r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

PageComposer* ComposerOf(DEVDATA* devdata) { return devdata->output.composer.get(); }

// The remembered kind changes only once the library has accepted the removal. The cached path
// stays, which is why its users check the kind as well.
bool RemoveClip(DEVDATA* devdata) {
  if (ComposerInitClip(ComposerOf(devdata)) != 0) return false;
  devdata->clip.kind = kClipNone;
  return true;
}

// A pending reset is not kClipNone, so it also sends the removal.
bool RemoveClipIfSet(DEVDATA* devdata) { return devdata->clip.kind == kClipNone || RemoveClip(devdata); }

// Null means no heap or no memory; callers treat both alike.
void* HeapBlock(DEVDATA* devdata, uint32_t size) {
  return devdata->heap != nullptr ? HeapAlloc(devdata->heap, HEAP_ZERO_MEMORY, size) : nullptr;
}

void FreeCache(DEVDATA* devdata) { FreePathCopy(devdata, &devdata->clip.cached); }

// The path of a rectangle-free clip: the queued copy, or the clip object's
// outline, which the engine wants back through EngDeletePath.
class ClipPath {
 public:
  explicit ClipPath(CLIPOBJ* clip) : path_(clip != nullptr ? CLIPOBJ_ppoGetPath(clip) : nullptr) {}
  ~ClipPath() {
    if (path_ != nullptr) EngDeletePath(path_);
  }
  // Two owners of one outline would delete it twice.
  ClipPath(const ClipPath&) = delete;
  ClipPath& operator=(const ClipPath&) = delete;
  PATHOBJ* get() const { return path_; }

 private:
  PATHOBJ* path_;
};

BOOL SetRectangleClip(DEVDATA* devdata, const RECTL& clipBounds, const RECTL* bounds) {
  ClipState& state = devdata->clip;
  // Ordered edges are needed by the comparisons below: a clip with left 50 and right 0 would
  // contain nothing.
  const RECTL r = Normalised(clipBounds);
  // An object at 30,30,40,40 under the clip 0,0,50,50 loses nothing, so whatever clip is set gets
  // removed instead of replaced.
  if (bounds != nullptr && Inside(*bounds, r)) return RemoveClipIfSet(devdata) ? TRUE : FALSE;
  if (state.kind == kClipRectangle) {
    if (SameRect(r, state.rectangle)) return TRUE;
    // A smaller rectangle narrows the one set; anything else starts afresh.
    if (!Inside(r, state.rectangle)) RemoveClip(devdata);
  } else if (state.kind == kClipPath) {
    if (!RemoveClip(devdata)) return FALSE;
  }
  if (ComposerSetRectangleClip(ComposerOf(devdata), r.left, r.top, r.right, r.bottom) != 0) return FALSE;
  state.kind = kClipRectangle;
  state.rectangle = r;
  return TRUE;
}

// Exactly one source is used: the queued copy if there is one, otherwise the outline of `clip`. An
// empty queued copy fails here, before the library gets any command.
BOOL SetPathClip(DEVDATA* devdata, CLIPOBJ* clip, const PathCopy* queued) {
  if (queued != nullptr && (queued->records == nullptr || queued->count == 0)) return FALSE;
  ClipPath outline(queued != nullptr ? nullptr : clip);
  if (queued == nullptr && outline.get() == nullptr) return FALSE;
  // Must run before the old clip is removed: removal sets the kind to kClipNone, and the cache
  // could then never report that the same path is still set.
  const int cached = CacheClipPath(devdata, outline.get(), queued);
  if (cached == 1) return TRUE;
  if (cached != 2 && cached != 3) return FALSE;
  if (!RemoveClipIfSet(devdata)) return FALSE;
  PageComposer* composer = ComposerOf(devdata);
  const ClipState& state = devdata->clip;
  BOOL sent;
  // With 2 the path is sent from the cache. With 3 there is no cached copy, so it comes straight
  // from its source; the clip still works, but the next call cannot recognise it and sends it
  // again.
  if (cached == 2) sent = SendPathObject(composer, nullptr, state.cached.records, state.cached.count);
  else if (queued != nullptr) sent = SendPathObject(composer, nullptr, queued->records, queued->count);
  else sent = SendPathObject(composer, outline.get(), nullptr, 0);
  // The path has to be complete before it is made the clip, and the draw mode goes in between. The
  // kind is recorded only after all three steps succeed.
  if (!sent || ComposerSetDrawMode(composer, 2) != 0 || ComposerClipPath(composer) != 0) return FALSE;
  devdata->clip.kind = kClipPath;
  return TRUE;
}

BOOL SetClip(DEVDATA* devdata, CLIPOBJ* clip, const RECTL* bounds, const PathCopy* queued) {
  // Comes before every shortcut below, since those rely on the remembered clip matching the
  // library's.
  if (devdata->clip.kind == kClipResetPending && !RemoveClip(devdata)) return FALSE;
  if (clip == nullptr) return RemoveClipIfSet(devdata) ? TRUE : FALSE;
  // `bounds` matters only to a rectangle clip and `queued` only to a complex one.
  switch (clip->iDComplexity) {
    case DC_TRIVIAL:
      if (devdata->clip.kind != kClipNone) RemoveClip(devdata);
      return TRUE;
    case DC_RECT:
      return SetRectangleClip(devdata, clip->rclBounds, bounds);
    case DC_COMPLEX:
      return SetPathClip(devdata, clip, queued);
    default:
      return FALSE;
  }
}

}  // namespace

BOOL SetClipFromClipObject(DEVDATA* devdata, CLIPOBJ* clip, const RECTL* bounds, const PathCopy* queued) {
  // Without a composer nothing was sent, so the remembered state is left as it is.
  if (devdata == nullptr || devdata->output.composer == nullptr) return FALSE;
  const BOOL result = SetClip(devdata, clip, bounds, queued);
  // After a failure the library may hold another clip than the one
  // remembered: the next call starts from no clip.
  if (!result) devdata->clip.kind = kClipResetPending;
  return result;
}

bool CanClipRectangleDirectly(PATHOBJ* path, CLIPOBJ* clip, const RECTL* bounds) {
  if (clip == nullptr || clip->iDComplexity != DC_RECT || bounds == nullptr) return false;
  if (Inside(*bounds, clip->rclBounds)) return false;
  if (path == nullptr) return true;
  PATHDATA record{};
  PATHOBJ_vEnumStart(path);
  const bool more = PATHOBJ_bEnum(path, &record) != FALSE;
  // An empty path fails too, because its record does not have four points.
  return !more && IsAxisAlignedRectangle(record);
}

uint32_t MeasurePathObject(PATHOBJ* path, uint32_t* count) {
  if (count != nullptr) *count = 0;
  if (path == nullptr) return 0;
  // 64-bit sums let the total be tested against the 32-bit limit before it is narrowed.
  uint64_t records = 0, points = 0;
  PATHDATA record{};
  PATHOBJ_vEnumStart(path);
  bool more = true;
  while (more) {
    more = PATHOBJ_bEnum(path, &record) != FALSE;
    if (record.count == 0) continue;
    ++records;
    points += record.count;
  }
  // Counts 16 bytes for a record and 8 for a point: two records of four points each give (2 * 2 +
  // 8) * 8 = 96 bytes.
  const uint64_t size = (records * 2 + points) * 8;
  if (size > 0xFFFFFFFFu || records == 0) return 0;
  if (count != nullptr) *count = static_cast<uint32_t>(records);
  return static_cast<uint32_t>(size);
}

// Lays out one block: the record array first, then the points of all records packed in order, with
// each record pointing into that area. `copy` is written only on success, and the block stays the
// caller's to free on failure.
bool CopyPathObject(PATHOBJ* path, void* block, uint32_t size, uint32_t count, PathCopy* copy) {
  if (path == nullptr || block == nullptr || copy == nullptr) return false;
  const uint64_t recordArea = uint64_t{count} * kRecordBytes;
  if (recordArea > size) return false;
  auto* records = static_cast<PATHDATA*>(block);
  auto* points = reinterpret_cast<POINTFIX*>(static_cast<uint8_t*>(block) + recordArea);
  // For 96 bytes and two records, the records take 32 and leave room for 8 points.
  const uint64_t pointRoom = (size - recordArea) / kPointBytes;
  uint64_t used = 0;
  uint32_t index = 0;
  PATHDATA record{};
  PATHOBJ_vEnumStart(path);
  bool more = true;
  while (more) {
    more = PATHOBJ_bEnum(path, &record) != FALSE;
    if (record.count == 0) continue;
    // Checked before writing, so a path that has grown since it was measured cannot run past the
    // block.
    if (index == count || used + record.count > pointRoom) return false;
    std::memcpy(points + used, record.pptfx, size_t{record.count} * kPointBytes);
    records[index] = PATHDATA{record.flags, record.count, points + used};
    used += record.count;
    ++index;
  }
  // A path that has shrunk fails as well. The fill must be exact because comparison reads the
  // whole point area.
  if (index != count || used != pointRoom) return false;
  *copy = PathCopy{records, size, count};
  return true;
}

bool ComparePathCopies(const PathCopy& a, const PathCopy& b) {
  if (a.size != b.size || a.count != b.count) return false;
  if (a.count == 0) return true;
  if (a.records == nullptr || b.records == nullptr) return false;
  // Records are compared field by field because their pointers differ between blocks even for
  // equal paths. The points hold no pointers and are compared as bytes.
  for (uint32_t i = 0; i < a.count; ++i) {
    if (a.records[i].flags != b.records[i].flags || a.records[i].count != b.records[i].count) return false;
  }
  const size_t recordArea = size_t{a.count} * kRecordBytes;
  return std::memcmp(reinterpret_cast<const uint8_t*>(a.records) + recordArea,
                     reinterpret_cast<const uint8_t*>(b.records) + recordArea, a.size - recordArea) == 0;
}

// `block` must not overlap the source, which is left unchanged.
void RelocatePathCopy(const PathCopy& from, void* block, PathCopy* to) {
  std::memcpy(block, from.records, from.size);
  auto* records = static_cast<PATHDATA*>(block);
  const auto* fromBase = reinterpret_cast<const uint8_t*>(from.records);
  auto* toBase = static_cast<uint8_t*>(block);
  for (uint32_t i = 0; i < from.count; ++i) {
    // The copied pointer still refers to the old block. Its distance from the old base, say 32
    // bytes, is applied to the new base.
    const auto offset = reinterpret_cast<const uint8_t*>(records[i].pptfx) - fromBase;
    records[i].pptfx = reinterpret_cast<POINTFIX*>(toBase + offset);
  }
  *to = PathCopy{records, from.size, from.count};
}

int CacheClipPath(DEVDATA* devdata, PATHOBJ* path, const PathCopy* copy) {
  ClipState& state = devdata->clip;
  PathCopy& cached = state.cached;
  if (copy != nullptr) {
    // The kind is tested too, because the cache outlives its clip: after a rectangle has replaced
    // the path, equal points do not mean the path is still set.
    if (state.kind == kClipPath && ComparePathCopies(*copy, cached)) return 1;
    FreeCache(devdata);
    void* block = HeapBlock(devdata, copy->size);
    if (block == nullptr) return 3;
    RelocatePathCopy(*copy, block, &cached);
    return 2;
  }
  uint32_t count = 0;
  const uint32_t size = MeasurePathObject(path, &count);
  if (size == 0) return 0;
  // Only a path of equal size and record count can be the same one, so only then is a temporary
  // copy made to compare points.
  if (state.kind == kClipPath && size == cached.size && count == cached.count) {
    PathCopy fresh;
    void* temporary = HeapBlock(devdata, size);
    if (temporary == nullptr) {
      // The old copy goes because the new path is about to become the clip; keeping it would let a
      // later call mistake the old path for the one set.
      FreeCache(devdata);
      return 3;
    }
    if (!CopyPathObject(path, temporary, size, count, &fresh)) {
      HeapFree(devdata->heap, 0, temporary);
      return 0;
    }
    const bool same = ComparePathCopies(fresh, cached);
    // The sizes are equal, so the cache's own block is overwritten and no second allocation is
    // needed.
    if (!same) RelocatePathCopy(fresh, cached.records, &cached);
    HeapFree(devdata->heap, 0, temporary);
    return same ? 1 : 2;
  }
  // The old copy is released before the new block is requested, so the two never occupy the heap
  // together.
  FreeCache(devdata);
  void* block = HeapBlock(devdata, size);
  if (block == nullptr) return 3;
  if (!CopyPathObject(path, block, size, count, &cached)) {
    HeapFree(devdata->heap, 0, block);
    cached = PathCopy{};
    return 0;
  }
  return 2;
}

bool DuplicatePathObject(DEVDATA* devdata, PATHOBJ* path, PathCopy* copy) {
  if (devdata == nullptr || copy == nullptr) return false;
  *copy = PathCopy{};
  uint32_t count = 0;
  const uint32_t size = MeasurePathObject(path, &count);
  if (size == 0) return false;
  void* block = HeapBlock(devdata, size);
  if (block == nullptr) return false;
  if (!CopyPathObject(path, block, size, count, copy)) {
    HeapFree(devdata->heap, 0, block);
    *copy = PathCopy{};
    return false;
  }
  return true;
}

// Clearing the record makes a second call harmless. The device context must be the one whose heap
// the copy came from.
void FreePathCopy(DEVDATA* devdata, PathCopy* copy) {
  if (copy == nullptr) return;
  if (copy->records != nullptr && devdata != nullptr && devdata->heap != nullptr)
    HeapFree(devdata->heap, 0, copy->records);
  *copy = PathCopy{};
}

// Sends nothing itself: the pending kind makes the next clip call remove the library's clip first,
// and no remembered rectangle or path can match until then.
void ResetClipState(DEVDATA* devdata) {
  if (devdata == nullptr) return;
  devdata->clip.kind = kClipResetPending;
  devdata->clip.rectangle = RECTL{};
  FreeCache(devdata);
}
