#pragma once
// Paths handed to drivers (PATHOBJ) and the engine-side builder behind them.
//
// A path is a list of sub-paths; each starts at a point and continues with
// runs of lines or of cubic Beziers (three points per curve), points in FIX
// 28.4. All points sit in one array so that every enumeration record is a
// contiguous slice of it: the record that begins a sub-path starts at the
// sub-path's start point. Records hold at most record_points() points (a
// Bezier record a multiple of three after the start point), so long
// sub-paths span several records.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ddi/live_record.h"
#include "velwin/export.h"
#include "velwin/winddi.h"

namespace velwin::ddi {

inline constexpr ULONG kPathMagic = 0x50415448u;  // "PATH"

// Points a path may hold unless its creator sets another bound; beyond it
// the builder refuses with ERROR_NOT_ENOUGH_MEMORY.
inline constexpr size_t kMaxPathPoints = size_t{1} << 22;
// Points per enumeration record unless set otherwise (at least 4: a start
// point and one Bezier).
inline constexpr ULONG kPathRecordPoints = 64;
inline constexpr ULONG kMinPathRecordPoints = 4;

class VELWIN_EXPORT PathObject {
 public:
  PATHOBJ obj{};  // first member: a driver's PATHOBJ* leads here
  LiveRecord live{this, kPathMagic};

  explicit PathObject(size_t max_points = kMaxPathPoints);
  ~PathObject();
  PathObject(const PathObject&) = delete;
  PathObject& operator=(const PathObject&) = delete;

  // ---- Building (false with the last error set on failure) ----
  // Starts a sub-path; a sub-path still open ends there, unclosed. The style
  // state restarts with this sub-path unless reset_style is false.
  bool MoveTo(POINTFIX pt, bool reset_style = true);
  // Lines from the current point; needs a sub-path begun by MoveTo.
  bool LineTo(const POINTFIX* pts, size_t count);
  bool LineTo(POINTFIX pt) { return LineTo(&pt, 1); }
  // Cubic Beziers: count is a multiple of three (two control points and an end point each).
  bool BezierTo(const POINTFIX* pts, size_t count);
  // Closes the current sub-path back to its start point; the next drawing needs a MoveTo.
  bool CloseFigure();
  // Marks the path as an ellipse (PO_ELLIPSE), as GDI does for the paths of Ellipse.
  void MarkEllipse() { ellipse_ = true; UpdateFlags(); }

  // ---- Reading ----
  size_t PointCount() const { return points_.size(); }
  size_t SubPathCount() const { return subpaths_.size(); }
  bool Empty() const { return points_.empty(); }
  // Bounds of every point (control points included); all zero for an empty path.
  RECTFX Bounds() const;
  // The path with its curves replaced by lines, within tolerance (in FIX
  // units): each sub-path as a polygon, start point first.
  std::vector<std::vector<POINTFIX>> Flatten(double tolerance) const;

  // ---- Enumeration (PATHOBJ_vEnumStart / PATHOBJ_bEnum) ----
  ULONG record_points() const { return record_points_; }
  // Clamped to kMinPathRecordPoints at least.
  void set_record_points(ULONG n);
  void EnumStart();
  // Fills the next record; true while more records follow.
  bool Enum(PATHDATA* pd);

 private:
  struct SubPath {
    size_t first = 0;  // index of the start point
    bool closed = false;
    bool reset_style = true;
  };
  struct Run {
    size_t first = 0;  // first point after the one it continues from
    size_t count = 0;
    bool bezier = false;
    size_t subpath = 0;
  };

  bool Reserve(size_t more);
  bool AddRun(const POINTFIX* pts, size_t count, bool bezier);
  void UpdateFlags();

  std::vector<POINTFIX> points_;
  std::vector<SubPath> subpaths_;
  std::vector<Run> runs_;
  size_t max_points_;
  bool open_ = false;       // a sub-path takes more points
  bool ellipse_ = false;
  bool beziers_ = false;
  bool non_integer_ = false;
  ULONG curves_ = 0;
  ULONG record_points_ = kPathRecordPoints;
  // Enumeration cursor: the run and the offset inside it (a sub-path's
  // first record also carries the start point).
  size_t enum_run_ = 0;
  size_t enum_offset_ = 0;
};

// The record behind a driver's PATHOBJ, or null when it is not one of ours.
VELWIN_EXPORT PathObject* PathFromObj(PATHOBJ* ppo);
// A path the engine hands to a driver to free with EngDeletePath; it stays
// alive until then. Null with ERROR_NOT_ENOUGH_MEMORY.
VELWIN_EXPORT PathObject* CreateDriverPath(std::unique_ptr<PathObject> path);

}  // namespace velwin::ddi
