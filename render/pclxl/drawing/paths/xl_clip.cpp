// Clip objects to PCL XL clips, with the last clip remembered so that the
// pieces of one drawing do not send it again.
#include "pclxl/drawing/paths/xl_clip.h"

#include <algorithm>

#include "pclxl/context/xl_devdata.h"
#include "module/drawing/normalised_rect.h"
#include "pclxl/entry/drawing_hooks.h"
#include "module/entry/escapes/stamp_mode.h"
#include "pclxl/geometry/path_operators.h"
#include "module/graphics/paths/clip_conversion.h"
#include "module/graphics/paths/rectangle_path.h"
#include "pclxl/state/state_operators.h"

namespace {

// Shared edges count as inside, so a rectangle equal to the outer one passes too.
bool Inside(const RECTL& inner, const RECTL& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Same(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The remembered kind changes only after the operator was written; on failure the caller marks the
// state as unknown.
bool ToPage(XlDevData* dev) {
  if (XlSetClipToPage(dev) < 0) return false;
  dev->clip.kind = kClipNone;
  return true;
}

bool ToPageIfSet(XlDevData* dev) { return dev->clip.kind == kClipNone || ToPage(dev); }

// The outline of a complex clip from the engine, handed back through
// EngDeletePath whatever happens.
class EnginePath {
 public:
  // A null clip gives a null path and no engine call, which is how PathClip skips the engine when
  // it has a stored copy.
  explicit EnginePath(CLIPOBJ* clip) : path_(clip != nullptr ? CLIPOBJ_ppoGetPath(clip) : nullptr) {}
  ~EnginePath() {
    if (path_ != nullptr) EngDeletePath(path_);
  }
  // A copy would hand the same path to EngDeletePath twice.
  EnginePath(const EnginePath&) = delete;
  EnginePath& operator=(const EnginePath&) = delete;
  PATHOBJ* get() const { return path_; }

 private:
  PATHOBJ* path_;
};

// After {10, 10, 400, 400}, the clip {20, 20, 200, 200} is sent directly because it only narrows.
// A following {0, 0, 300, 300} reaches outside, and intersecting would lose its outer part, so the
// page is restored first.
bool RectangleClip(XlDevData* dev, const RECTL& clipBounds, const RECTL* bounds) {
  ClipState& state = dev->clip;
  const RECTL r = NormalisedRect(clipBounds);
  // The object lies wholly inside: no clip is needed.
  if (bounds != nullptr && Inside(*bounds, r)) return ToPageIfSet(dev);
  if (state.kind == kClipRectangle && Same(r, state.rectangle)) return true;
  // SetClipRectangle intersects: a rectangle inside the one set narrows it,
  // anything else starts from the page.
  const bool narrows = state.kind == kClipRectangle && Inside(r, state.rectangle);
  if (!narrows && !ToPageIfSet(dev)) return false;
  if (XlSetClipRectangle(dev, POINTL{r.left, r.top}, POINTL{r.right, r.bottom}) < 0) return false;
  // The rectangle is recorded only after the stream has it, since later calls skip or narrow on
  // the strength of this record.
  state.kind = kClipRectangle;
  state.rectangle = r;
  return true;
}

// The outline comes from `stored` if given, else from the engine. A stored copy without records
// fails rather than falling back to the clip object.
bool PathClip(XlDevData* dev, CLIPOBJ* clip, const PathCopy* stored) {
  if (stored != nullptr && (stored->records == nullptr || stored->count == 0)) return false;
  EnginePath outline(stored != nullptr ? nullptr : clip);
  if (stored == nullptr && outline.get() == nullptr) return false;
  // The result selects the next step: 1 means this path is already the clip, 2 that its records
  // are now in dev->clip.cached, 3 that it must be sent from its source. Any other value is a
  // failure.
  const int remembered = CacheClipPath(dev, outline.get(), stored);
  if (remembered == 1) return true;
  if (remembered != 2 && remembered != 3) return false;
  if (!ToPageIfSet(dev)) return false;
  BOOL sent;
  if (remembered == 2) sent = XlSendPath(dev, nullptr, dev->clip.cached.records, dev->clip.cached.count);
  else if (stored != nullptr) sent = XlSendPath(dev, nullptr, stored->records, stored->count);
  else sent = XlSendPath(dev, outline.get(), nullptr, 0);
  if (!sent || XlSetClipModeEvenOdd(dev) < 0 || XlSetClipReplace(dev) < 0) return false;
  dev->clip.kind = kClipPath;
  return true;
}

bool SetClip(XlDevData* dev, CLIPOBJ* clip, const RECTL* bounds, const PathCopy* stored) {
  // A pending reset is settled before the cases below look at the state. The kind is then
  // kClipNone, so a trivial clip adds nothing and a rectangle adds only its own operator.
  if (dev->clip.kind == kClipResetPending && !ToPage(dev)) return false;
  if (clip == nullptr) return ToPageIfSet(dev);
  switch (clip->iDComplexity) {
    case DC_TRIVIAL: return ToPageIfSet(dev);
    case DC_RECT: return RectangleClip(dev, clip->rclBounds, bounds);
    case DC_COMPLEX: return PathClip(dev, clip, stored);
    default: return false;
  }
}

}  // namespace

int ApplyClip(XlDevData* dev, CLIPOBJ* clip, const RECTL* bounds, const PathCopy* stored) {
  if (dev == nullptr) return 0;
  if (SetClip(dev, clip, bounds, stored)) return 1;
  // The stream may now hold another clip than the one remembered.
  dev->clip.kind = kClipResetPending;
  return 0;
}

int ClipToPageForCut(XlDevData* dev) {
  if (dev == nullptr) return 0;
  if (ToPageIfSet(dev)) return 1;
  // As in ApplyClip, a failure leaves a pending reset, so the next clip starts again from the
  // page.
  dev->clip.kind = kClipResetPending;
  return 0;
}

int ApplyPathClip(XlDevData* dev, PATHOBJ* path, CLIPOBJ* clip, int kind) {
  if (dev == nullptr || path == nullptr) return 0;
  const RECTL bounds = PathPixelBounds(path);
  // Returns success without touching the stream or the remembered clip, so whatever clip is set
  // stays in force.
  if (ClipExemptForStampOrHeader(dev)) return 1;
  const bool stampDrawing = IsStampOrHeaderDrawing(dev);
  if (!stampDrawing && kind == kXlPaintFill && CanClipRectangleDirectly(path, clip, &bounds))
    return ClipToPageForCut(dev);
  // Null bounds for a stamp or header switch off the shortcut in RectangleClip, so the clip is set
  // even when the path lies wholly inside it.
  return ApplyClip(dev, clip, stampDrawing ? nullptr : &bounds, nullptr);
}

// Writes nothing itself: it only drops what is remembered, and the next clip call brings the
// stream back in step.
void MarkPathClipUnknown(XlDevData* dev) {
  if (dev != nullptr) ResetClipState(dev);
}
