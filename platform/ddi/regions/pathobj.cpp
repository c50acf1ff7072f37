// Paths: the engine-side builder, enumeration records and the PATHOBJ calls.
#include "ddi/regions/pathobj.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>
#include <unordered_map>

#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace velwin::ddi {
namespace {

// Paths handed to drivers to free with EngDeletePath, keyed by their PATHOBJ.
struct DriverPaths {
  std::mutex mutex;
  // The key is the address of obj inside the object that the entry owns. The object stays put on
  // the heap when the map rehashes, so the key remains valid.
  std::unordered_map<PATHOBJ*, std::unique_ptr<PathObject>> paths;
};

DriverPaths& OwnedPaths() {
  static DriverPaths owned;
  return owned;
}

// The low four bits are the fraction of a FIX: 168 & 15 is 8, half a pixel, while -16 & 15 is 0
// and counts as whole.
bool IsInteger(POINTFIX p) { return (p.x & 15) == 0 && (p.y & 15) == 0; }

FIX RoundFix(double v) { return static_cast<FIX>(std::lround(v)); }

// Cubic Bezier from p0 through c1, c2 to p3 as line points (p0 excluded),
// with uniform steps enough to stay within the tolerance: a cubic's distance
// from its chords is at most 3/4 of its largest second difference over n^2.
void FlattenBezier(POINTFIX p0, POINTFIX c1, POINTFIX c2, POINTFIX p3, double tolerance,
                   std::vector<POINTFIX>& out) {
  // Takes the larger of the two second differences on each axis, then combines the axes. For
  // (0,0), (0,1600), (1600,1600), (1600,0) both ddx and ddy are 1600 and dd is about 2263.
  const double ddx = std::max(std::abs(static_cast<double>(p0.x) - 2.0 * c1.x + c2.x), std::abs(static_cast<double>(c1.x) - 2.0 * c2.x + p3.x));
  const double ddy = std::max(std::abs(static_cast<double>(p0.y) - 2.0 * c1.y + c2.y), std::abs(static_cast<double>(c1.y) - 2.0 * c2.y + p3.y));
  const double dd = std::hypot(ddx, ddy);
  constexpr double kMaxSteps = 4096;
  // With dd 2263 and tolerance 1.6 the root is about 32.6, so 33 steps. The floor on the tolerance
  // prevents division by zero, the lower clamp gives a straight curve one step, and the upper
  // clamp bounds the output for huge curves.
  const double steps = std::clamp(std::ceil(std::sqrt(0.75 * dd / std::max(tolerance, 1e-3))), 1.0, kMaxSteps);
  const int n = static_cast<int>(steps);
  for (int i = 1; i < n; ++i) {
    const double t = static_cast<double>(i) / n, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back({RoundFix(a * p0.x + b * c1.x + c * c2.x + d * p3.x),
                   RoundFix(a * p0.y + b * c1.y + c * c2.y + d * p3.y)});
  }
  // The end point is stored as given, not evaluated and rounded, so the next curve starts exactly
  // there.
  out.push_back(p3);
}

}  // namespace

// An empty path already carries PO_ALL_INTEGERS, because no point contradicts it.
PathObject::PathObject(size_t max_points) : max_points_(max_points) { UpdateFlags(); }

PathObject::~PathObject() = default;

bool PathObject::Reserve(size_t more) {
  // The subtraction comes after checking more against the maximum, so neither side can wrap, as
  // points_.size() + more could.
  if (more > max_points_ || points_.size() > max_points_ - more) return Fail(ERROR_NOT_ENOUGH_MEMORY, false);
  // Grow geometrically (an exact reserve per call would copy the path each time).
  auto grow = [](auto& v, size_t need) {
    if (need > v.capacity()) v.reserve(std::max(need, 2 * v.capacity()));
  };
  try {
    // Space for one more run and sub-path is taken along with the points. The callers append only
    // after this succeeds, so running out of memory leaves the path as it was.
    grow(points_, points_.size() + more);
    grow(runs_, runs_.size() + 1);
    grow(subpaths_, subpaths_.size() + 1);
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY, false);
  }
  return true;
}

bool PathObject::MoveTo(POINTFIX pt, bool reset_style) {
  // A sub-path that is still only its start point is no figure: the new start replaces it.
  if (open_ && runs_.back().count == 0) {
    points_.back() = pt;
    if (!IsInteger(pt)) non_integer_ = true;
    subpaths_.back().reset_style = reset_style;
    UpdateFlags();
    return true;
  }
  if (!Reserve(1)) return false;
  // The index is read before the start point is pushed, and the run's first after it. That gives
  // run.first == first + 1, which Enum uses to recognise the start of a sub-path. The run stays
  // empty until something is drawn.
  subpaths_.push_back({points_.size(), false, reset_style});
  points_.push_back(pt);
  runs_.push_back({points_.size(), 0, false, subpaths_.size() - 1});
  if (!IsInteger(pt)) non_integer_ = true;
  open_ = true;
  UpdateFlags();
  return true;
}

bool PathObject::AddRun(const POINTFIX* pts, size_t count, bool bezier) {
  if (!open_ || (count && !pts)) return Fail(ERROR_INVALID_PARAMETER, false);
  // A zero count changes nothing, yet still needs an open sub-path.
  if (count == 0) return true;
  if (!Reserve(count)) return false;
  Run& last = runs_.back();
  // The empty run left by MoveTo takes the kind of the first drawing call. Later calls of the same
  // kind extend the last run, and a change of kind starts a new one, so a run never mixes lines
  // and curves.
  if (last.count == 0) {
    last.bezier = bezier;
  } else if (last.bezier != bezier) {
    runs_.push_back({points_.size(), 0, bezier, subpaths_.size() - 1});
  }
  points_.insert(points_.end(), pts, pts + count);
  runs_.back().count += count;
  for (size_t i = 0; i < count && !non_integer_; ++i) non_integer_ = !IsInteger(pts[i]);
  if (bezier) beziers_ = true;
  // A line adds one point and a Bezier three, so six Bezier points add 2 to the count.
  curves_ += static_cast<ULONG>(bezier ? count / 3 : count);
  UpdateFlags();
  return true;
}

bool PathObject::LineTo(const POINTFIX* pts, size_t count) { return AddRun(pts, count, false); }

bool PathObject::BezierTo(const POINTFIX* pts, size_t count) {
  if (count % 3 != 0) return Fail(ERROR_INVALID_PARAMETER, false);
  return AddRun(pts, count, true);
}

bool PathObject::CloseFigure() {
  if (!open_) return Fail(ERROR_INVALID_PARAMETER, false);
  // No point is added for the closing side; Enum reports it through PD_CLOSEFIGURE. Clearing open_
  // makes further drawing fail until the next MoveTo.
  subpaths_.back().closed = true;
  open_ = false;
  return true;
}

void PathObject::UpdateFlags() {
  FLONG fl = 0;
  if (beziers_) fl |= PO_BEZIERS;
  if (ellipse_) fl |= PO_ELLIPSE;
  if (!non_integer_) fl |= PO_ALL_INTEGERS;
  obj.fl = fl;
  obj.cCurves = curves_;
}

RECTFX PathObject::Bounds() const {
  if (points_.empty()) return RECTFX{0, 0, 0, 0};
  RECTFX r{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  for (const POINTFIX& p : points_) {
    r.xLeft = std::min(r.xLeft, p.x);
    r.yTop = std::min(r.yTop, p.y);
    r.xRight = std::max(r.xRight, p.x);
    r.yBottom = std::max(r.yBottom, p.y);
  }
  return r;
}

std::vector<std::vector<POINTFIX>> PathObject::Flatten(double tolerance) const {
  std::vector<std::vector<POINTFIX>> polys(subpaths_.size());
  // The start points go in first because a run does not contain the point it continues from; the
  // curve code takes poly.back() as its p0.
  for (size_t s = 0; s < subpaths_.size(); ++s) polys[s].push_back(points_[subpaths_[s].first]);
  for (const Run& r : runs_) {
    auto& poly = polys[r.subpath];
    if (!r.bezier) {
      poly.insert(poly.end(), points_.begin() + static_cast<ptrdiff_t>(r.first),
                  points_.begin() + static_cast<ptrdiff_t>(r.first + r.count));
      continue;
    }
    // poly.back() is passed by value, so it survives the growth of the same vector inside the
    // call.
    for (size_t i = r.first; i + 3 <= r.first + r.count; i += 3)
      FlattenBezier(poly.back(), points_[i], points_[i + 1], points_[i + 2], tolerance, poly);
  }
  return polys;
}

void PathObject::set_record_points(ULONG n) { record_points_ = std::max(n, kMinPathRecordPoints); }

void PathObject::EnumStart() {
  enum_run_ = 0;
  enum_offset_ = 0;
}

bool PathObject::Enum(PATHDATA* pd) {
  // Past the end the record is cleared, so a caller that reads it sees no points instead of old
  // ones.
  if (enum_run_ >= runs_.size()) {
    *pd = PATHDATA{0, 0, nullptr};
    return false;
  }
  const Run& run = runs_[enum_run_];
  const SubPath& sp = subpaths_[run.subpath];
  // True only for the first record of a sub-path; a later run, after a change from lines to
  // curves, starts further along.
  const bool begin = enum_offset_ == 0 && run.first == sp.first + 1;
  const bool last_run = enum_run_ + 1 == runs_.size() || runs_[enum_run_ + 1].subpath != run.subpath;

  // The start point uses one place, and curves are never split. At five points per record a curve
  // run gets 1 + 3 points first, then 3 each time, since 5 rounds down to 3.
  size_t room = record_points_ - (begin ? 1 : 0);
  if (run.bezier) room -= room % 3;
  const size_t n = std::min(run.count - enum_offset_, room);

  FLONG flags = 0;
  if (begin) flags |= PD_BEGINSUBPATH | (sp.reset_style ? PD_RESETSTYLE : 0);
  if (run.bezier) flags |= PD_BEZIERS;
  // The end flags wait for the last slice of the sub-path's last run. A trailing MoveTo has an
  // empty run and satisfies this at once, giving one record of a single point.
  if (last_run && enum_offset_ + n == run.count) flags |= PD_ENDSUBPATH | (sp.closed ? PD_CLOSEFIGURE : 0);

  pd->flags = flags;
  pd->count = static_cast<ULONG>(n + (begin ? 1 : 0));
  // The start point sits directly before its run, so the slice may simply begin one earlier. The
  // pointer leads into points_ and stops being usable once building reallocates it or the path is
  // freed.
  pd->pptfx = const_cast<POINTFIX*>(begin ? &points_[sp.first] : &points_[run.first + enum_offset_]);

  enum_offset_ += n;
  // Moving on at once, even from an empty run, lets the return value say whether another record
  // exists; the last record with data therefore answers false.
  if (enum_offset_ == run.count) {
    ++enum_run_;
    enum_offset_ = 0;
  }
  return enum_run_ < runs_.size();
}

PathObject* PathFromObj(PATHOBJ* ppo) {
  return LiveRecord::Find<PathObject>(ppo, kPathMagic);
}

PathObject* CreateDriverPath(std::unique_ptr<PathObject> path) {
  if (!path) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<PathObject*>(nullptr));
  // Taken before the move below, which leaves path empty.
  PathObject* raw = path.get();
  DriverPaths& owned = OwnedPaths();
  try {
    std::lock_guard lock(owned.mutex);
    owned.paths.emplace(&raw->obj, std::move(path));
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<PathObject*>(nullptr));
  }
  return raw;
}

}  // namespace velwin::ddi

using namespace velwin::ddi;

VOID APIENTRY PATHOBJ_vEnumStart(PATHOBJ* ppo) {
  PathObject* p = PathFromObj(ppo);
  if (!p) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  p->EnumStart();
}

BOOL APIENTRY PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd) {
  PathObject* p = PathFromObj(ppo);
  if (!p || !ppd) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  return p->Enum(ppd) ? TRUE : FALSE;
}

VOID APIENTRY PATHOBJ_vGetBounds(PATHOBJ* ppo, PRECTFX prectfx) {
  const PathObject* p = PathFromObj(ppo);
  if (!p || !prectfx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return;
  }
  *prectfx = p->Bounds();
}

// Only paths the engine gave a driver to free are deleted; any other pointer
// (a path the engine still owns, one already freed) is refused.
VOID APIENTRY EngDeletePath(PATHOBJ* ppo) {
  // Declared outside the block so that the path is destroyed after the lock is released.
  std::unique_ptr<PathObject> doomed;
  {
    DriverPaths& owned = OwnedPaths();
    std::lock_guard lock(owned.mutex);
    // The pointer serves only as a key and is not dereferenced, so one whose entry is gone can be
    // looked up and refused.
    auto it = owned.paths.find(ppo);
    if (it == owned.paths.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return;
    }
    doomed = std::move(it->second);
    owned.paths.erase(it);
  }
}
