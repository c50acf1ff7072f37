/*
 * Turns a glyph path into runs or a packed bitmap on a grid whose origin is the floor of the
 * path's smallest coordinates. Rasterize measures the points, lists them by contour, flattens each
 * contour to a closed polyline and hands its edges to an Engine, which files crossings and marks
 * by row. With a pen, a second pass strokes the same polylines; it comes second because it needs
 * the area summed over all contours. Spans may read the rows only once the edges are in, and the
 * caller gives the finished block back through Release.
 */
#include "Imager/Font/glyphs/glyph_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Imager/Font/heap_array.h"

using velgfx::font::HeapArray;

namespace {

// Columns are stored as int16_t and clamped to -1 through width, so the width itself must still
// fit.
constexpr int32_t kMaxGrid = 32767;
constexpr int kMaxSplit = 16;  // flattening depth: curves of any size stay bounded

struct Point {
  double x, y;
};

struct ListPoint {
  float x, y;
  uint8_t on;
  int32_t contour;
};

// One record of a scanline: a crossing (multiplicity 1) or a dropout mark.
struct Record {
  // Index of the row's next record, -1 at the end; unlike a pointer it stays right when the array
  // moves.
  int32_t next;
  int16_t column;
  int8_t winding;
  int8_t dropout;
  // Marks carry 0 here, so the sum over a column counts crossings alone.
  uint8_t multiplicity;
};

int32_t RoundHalfUp(double v) { return int32_t(std::floor(v + 0.5)); }

// Collects edges in any order as one linked list of records per row, then sweeps each row from
// left to right. Init must succeed before the first Edge, since Add links through heads_, and
// failed() must be checked before Spans, because a row that lost a record no longer balances.
class Engine {
 public:
  Engine(IMG_MemoryContext* memory, int32_t width, int32_t height)
      : width_(width), height_(height), records_(memory), heads_(memory), row_(memory) {}

  bool Init() {
    if (!heads_.Resize(height_)) return false;
    for (int32_t i = 0; i < height_; ++i) heads_[i] = -1;
    return records_.Reserve(int64_t(height_) * 15 + (height_ < 140 ? 150 : 0));
  }
  bool failed() const { return failed_; }

  // One edge, grid-relative, with its dropout marks.
  void Edge(Point a, Point b) {
    // A level edge crosses no row centre, so it adds no winding and only the dropout rule sees it.
    if (a.y == b.y) {
      Mark(RoundHalfUp(a.y), a.x, b.x);
      return;
    }
    const int winding = b.y > a.y ? 1 : -1;
    if (b.y < a.y) std::swap(a, b);
    // Rows whose centre lies in (a.y, b.y], so a vertex on a centre is not counted twice by the
    // edges above and below it. From 0.3 to 2.6 these are rows 0 to 2.
    const int32_t first = RoundHalfUp(a.y), last = RoundHalfUp(b.y) - 1;
    // The edge fits between two centres, as from 5.3 to 5.4 (first 5, last 4), and leaves only a
    // mark on row 5.
    if (first > last) {
      Mark(first, a.x, b.x);
      return;
    }
    if (RoundHalfUp(a.x) == RoundHalfUp(b.x)) {
      for (int32_t i = std::max(first, 0); i <= std::min(last, height_ - 1); ++i) Add(i, RoundHalfUp(a.x), winding, 0, 1);
      return;
    }
    const double slope = (b.x - a.x) / (b.y - a.y);
    const bool flat = std::fabs(slope) > 1;
    double previous = a.x;
    for (int32_t i = first; i <= last; ++i) {
      const double x = (i + 0.5 - a.y) * slope + a.x;
      if (i >= 0 && i < height_) Add(i, RoundHalfUp(x), winding, 0, 1);
      // Each mark covers the stretch since the previous centre. Beyond a slope of 1 the edge moves
      // more than a column per row, so each row needs its own; a steeper edge is marked only at
      // its two ends.
      if (i == first || flat) Mark(i, previous, x);
      previous = x;
      if (failed_) return;
    }
    Mark(last + 1, previous, b.x);
  }

  // The spans of every row, to the sink (row, first column, last column).
  template <typename Sink>
  bool Spans(bool dropoutControl, Sink&& sink) {
    HeapArray<Record>& all = records_;
    for (int32_t row = 0; row < height_; ++row) {
      row_.Clear();
      for (int32_t r = heads_[row]; r >= 0; r = all[r].next) {
        if (!row_.Push(all[r], 32)) return false;
      }
      // Records were linked newest first. Ties may fall in any order, since the loop sums a whole
      // column before it decides.
      std::sort(row_.data(), row_.data() + row_.size(),
                [](const Record& x, const Record& y) { return x.column < y.column; });
      int winding = 0, dropout = 0;
      int32_t open = -1;
      for (int32_t i = 0; i < row_.size();) {
        const int32_t column = row_[i].column;
        int w = 0, d = 0, m = 0;
        for (; i < row_.size() && row_[i].column == column; ++i) {
          w += row_[i].winding;
          d += row_[i].dropout;
          m += row_[i].multiplicity;
        }
        const bool before = open >= 0;
        winding += w;
        dropout += d;
        // Two overlapping marks, such as the top and bottom of a bar thinner than a row, fill the
        // columns they share; a single mark draws nothing.
        const bool after = winding != 0 || (dropoutControl && dropout > 1);
        if (!before && after) {
          open = std::clamp(column, 0, width_ - 1);
        } else if (before && !after) {
          // The closing column lies outside: crossings at 3 and 7 give columns 3 to 6.
          if (column - 1 >= open) sink(row, open, std::min(column - 1, width_ - 1));
          open = -1;
        } else if (!before && !after && dropoutControl && m >= 2) {
          // Crossings cancelled within one column, as for a stem from x 3.1 to 3.3, where both
          // sides round to 3. One pixel keeps the stem, and the clamp brings columns -1 and width
          // back onto the grid.
          const int32_t at = column >= width_ ? width_ - 1 : std::max(column, 0);
          sink(row, at, at);
        }
      }
      if (open >= 0) sink(row, open, width_ - 1);
    }
    return true;
  }

 private:
  // Puts the record at the head of its row's list. Columns beyond the grid collapse to -1 or
  // width, so their winding still counts. After a failed Push further records are ignored, and the
  // caller learns of it from failed().
  void Add(int32_t row, int32_t column, int winding, int dropout, int multiplicity) {
    if (failed_ || row < 0 || row >= height_) return;
    const Record record{heads_[row], int16_t(std::clamp(column, -1, width_)), int8_t(winding), int8_t(dropout),
                        uint8_t(multiplicity)};
    if (!records_.Push(record, int64_t(height_) * 7)) {
      failed_ = true;
      return;
    }
    heads_[row] = records_.size() - 1;
  }
  // A horizontal stretch that the edge covers on one row.
  void Mark(int32_t row, double x0, double x1) {
    if (row < 0 || row >= height_) return;
    const int32_t left = RoundHalfUp(std::min(x0, x1)), right = RoundHalfUp(std::max(x0, x1));
    // The pair opens and closes one stretch; when both ends round to the same column they cancel
    // in Spans.
    Add(row, left, 0, 1, 0);
    Add(row, right, 0, -1, 0);
  }

  int32_t width_, height_;
  HeapArray<Record> records_;
  HeapArray<int32_t> heads_;
  HeapArray<Record> row_;
  bool failed_ = false;
};

// Flattening to a polyline (the start point already in it).
bool Quadratic(HeapArray<Point>& out, Point p0, Point p1, Point p2, int depth) {
  // The curve's midpoint, where it also splits. For (0,0), (4,4), (8,0) it is (4,2), two units
  // from the control, so the curve is halved; both halves then pass the test and append (2,1.5),
  // (4,2), (6,1.5) and (8,0).
  const Point q{(p0.x + 2 * p1.x + p2.x) / 4, (p0.y + 2 * p1.y + p2.y) / 4};
  const double dx = p1.x - q.x, dy = p1.y - q.y;
  // p0 is not pushed because it is already the polyline's last point.
  if (dx * dx + dy * dy < 1 || depth >= kMaxSplit) return out.Push(q, 64) && out.Push(p2, 64);
  const Point a{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, b{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
  return Quadratic(out, p0, a, q, depth + 1) && Quadratic(out, q, b, p2, depth + 1);
}

bool Cubic(HeapArray<Point>& out, Point p0, Point p1, Point p2, Point p3, int depth) {
  const Point a{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2},
      c{(p2.x + p3.x) / 2, (p2.y + p3.y) / 2};
  const Point ab{(a.x + m.x) / 2, (a.y + m.y) / 2}, bc{(m.x + c.x) / 2, (m.y + c.y) / 2};
  const Point q{(ab.x + bc.x) / 2, (ab.y + bc.y) / 2};
  const double dx = m.x - q.x, dy = m.y - q.y;
  if (dx * dx + dy * dy < 1 || depth >= kMaxSplit) return out.Push(q, 64) && out.Push(p3, 64);
  return Cubic(out, p0, a, ab, q, depth + 1) && Cubic(out, q, bc, c, p3, depth + 1);
}

// One contour read TrueType-style into a closed polyline (first point
// repeated at the end).
bool Flatten(const ListPoint* p, int32_t n, double ox, double oy, HeapArray<Point>& out) {
  out.Clear();
  if (n <= 0) return true;
  auto at = [&](int32_t i) { return Point{p[i].x - ox, p[i].y - oy}; };
  auto mid = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  int32_t startIndex = 0;
  Point start;
  int32_t begin;  // first point walked after the start
  if (p[0].on) {
    start = at(0);
    begin = 1;
  } else if (p[n - 1].on) {
    start = at(n - 1);
    begin = 0;
    --n;  // the last point is the start
    startIndex = -1;
  } else {
    // With both ends off the curve, the implied point halfway between them starts the contour and
    // every listed point is walked.
    start = mid(at(0), at(n - 1));
    begin = 0;
  }
  (void)startIndex;
  if (!out.Push(start, 64)) return false;
  Point current = start;
  bool pending = false;
  Point control{};
  for (int32_t i = begin; i < n; ++i) {
    const Point q = at(i);
    if (p[i].on) {
      if (pending ? !Quadratic(out, current, control, q, 0) : !out.Push(q, 64)) return false;
      pending = false;
      current = q;
    } else if (pending) {
      // Two off-curve points in a row imply a curve point halfway: controls (0,4) and (8,4) end
      // the first curve at (4,4), and the second control stays pending.
      const Point m = mid(control, q);
      if (!Quadratic(out, current, control, m, 0)) return false;
      current = m;
      control = q;
    } else {
      control = q;
      pending = true;
    }
  }
  // Closes the contour through the last control or with a straight line, so that the first point
  // is repeated as SignedArea and Polygon need.
  if (pending ? !Quadratic(out, current, control, start, 0) : !out.Push(start, 64)) return false;
  return true;
}

// Shoelace sum, whose sign tells the direction. The closed square (0,0), (10,0), (10,10), (0,10)
// gives 100, and walked the other way -100.
double SignedArea(const Point* p, int32_t n) {
  double area = 0;
  for (int32_t i = 0; i + 1 < n; ++i) area += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
  return area / 2;
}

// A closed polygon into the engine, turned to the given orientation.
void Polygon(Engine& engine, const Point* p, int32_t n, double orientation) {
  // A piece turned against the fill would cancel its winding and cut holes where they overlap.
  const bool reverse = SignedArea(p, n) * orientation < 0;
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (reverse) engine.Edge(p[n - 1 - i], p[n - 2 - i]);
    else engine.Edge(p[i], p[i + 1]);
  }
}

// The pen's strokes along a closed polyline: each segment's quadrilateral
// and an ellipse at each vertex, all turned like the outline's outer
// contours so that the nonzero rule unites them with the fill.
void Stroke(Engine& engine, const Point* p, int32_t n, double hx, double hy, double orientation) {
  if (hx <= 0 && hy <= 0) return;
  const double step = 1.0 / std::max(std::max(hx, hy), 1.0);
  // About one side per unit of arc at the larger half-width: 4 gives ceil(25.13) = 26. The limit
  // of 64 matches ellipse[65], which also holds the closing point.
  const int sides = std::clamp(int(std::ceil(2 * M_PI / step)), 8, 64);
  Point ellipse[65];
  for (int32_t i = 0; i < n; ++i) {
    // Shifting the pen's centre by half its size makes the stroke grow only towards greater x and
    // y, which is why Rasterize adds the whole pen to the grid.
    const Point a{p[i].x + hx, p[i].y + hy};
    for (int k = 0; k <= sides; ++k) {
      const double t = 2 * M_PI * k / sides;
      ellipse[k] = Point{a.x + hx * std::cos(t), a.y + hy * std::sin(t)};
    }
    Polygon(engine, ellipse, sides + 1, orientation);
    if (i + 1 >= n) break;
    const Point b{p[i + 1].x + hx, p[i + 1].y + hy};
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // A repeated point has no direction to divide by, and its ellipse is already drawn.
    if (length == 0) continue;
    const double nx = -dy / length * hx, ny = dx / length * hy;
    const Point quad[5] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny},
                           {a.x + nx, a.y + ny}};
    Polygon(engine, quad, 5, orientation);
  }
}

}  // namespace

// Only the low 16 bits count. The size picks a factor t with strict bounds, so 6.5 still gives 1.
// Code 8 at 16 points has t = 4; 4 * 4 is not below 4, so the result is 4 * (4 / 3) = 4 in integer
// division.
int32_t IMG_GlyphRaster_EmboldenAmount(int32_t embolden, float emSize) {
  const int32_t code = embolden & 0xFFFF;
  if (code < 5) return 0;
  const double s = emSize;
  const int32_t t = s > 29 ? 7 + int32_t((s - 29) / 6) : s > 25 ? 6 : s > 21 ? 5 : s > 15 ? 4 : s > 6.5 ? 2 : 1;
  return (code - 4) * t < 4 ? 1 : t * ((code - 4) / 3);
}

IMG_GlyphRaster* IMG_GlyphRaster_Create(IMG_MemoryContext* memory, int32_t resolutionX, int32_t resolutionY) {
  if (!memory || resolutionX <= 0 || resolutionY <= 0) return nullptr;
  auto* raster = static_cast<IMG_GlyphRaster*>(IMG_Memory_Alloc(memory, sizeof(IMG_GlyphRaster)));
  if (!raster) return nullptr;
  *raster = IMG_GlyphRaster{memory, 1, resolutionX, resolutionY, 0};
  return raster;
}

// Frees the raster alone. Images still held must go through Release first, which takes the memory
// context from the raster.
void IMG_GlyphRaster_Destroy(IMG_GlyphRaster* raster) {
  if (raster) IMG_Memory_Free(raster->memory, raster);
}

// Clearing the result after the free means a second Release finds no block.
void IMG_GlyphRaster_Release(IMG_GlyphRaster* raster, IMG_GlyphRasterResult* result) {
  if (!raster || !result) return;
  if (result->ownership == 2 && result->block) IMG_Memory_Free(raster->memory, result->block);
  *result = IMG_GlyphRasterResult{};
}

// The result is cleared on entry without freeing, so one that still holds a block must be released
// before reuse. Null arguments return at once and leave lastError alone; later failures record
// their code there.
int32_t IMG_GlyphRaster_Rasterize(IMG_GlyphRaster* raster, IMG_GlyphRasterResult* result, int32_t flags,
                                  const IMG_GlyphPath* path, int32_t embolden, float emSize, int32_t penWidth,
                                  bool penGiven) {
  if (!raster || !result || !path) return IMG_RASTER_FAILED;
  *result = IMG_GlyphRasterResult{};
  auto fail = [&](int32_t code) {
    raster->lastError = code;
    return code;
  };
  // Flag defaults.
  const int32_t defaults[6][2] = {{0x3, 2}, {0xC, 4}, {0x30, 0x10}, {0xC0, 0x40}, {0xF00, 0x100}, {0x7000, 0x3000}};
  // A group of bits gets its default only when wholly empty: flags of 0 become 0x3156, which
  // equals IMG_RASTER_RUNS.
  for (const auto& [mask, value] : defaults)
    if ((flags & mask) == 0) flags |= value;
  const int32_t code = embolden & 0xFFFF;
  if (code > 4) flags |= 0xC0;
  result->flags = flags;
  result->ownership = 2;
  int32_t used = 0;
  if (path->codeCount && path->codes)
    for (int i = 0; i < path->codeCount; ++i) used += IMG_GlyphPath_PointsOf(IMG_GlyphPath_Code(*path, i));
  // A path whose codes use no points succeeds with an image of no size and no block.
  if (path->codeCount == 0 || used == 0) {
    result->image.format = 1;
    result->image.form = (flags & 0x7000) == 0x1000 ? 1 : 0;
    raster->lastError = 0;
    return 0;
  }
  if (!IMG_GlyphPath_IsConsistent(*path)) return fail(IMG_RASTER_FAILED);

  // Bounding box over every point the codes use.
  double minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  // Control points count too; a curve stays within the hull of its points, so the box cannot be
  // too small.
  for (int32_t i = 0; i < used; ++i) {
    const IMG_GlyphPoint& p = path->points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e6f || std::fabs(p.y) > 1e6f)
      return fail(IMG_RASTER_FAILED);
    minX = std::min<double>(minX, p.x);
    maxX = std::max<double>(maxX, p.x);
    minY = std::min<double>(minY, p.y);
    maxY = std::max<double>(maxY, p.y);
  }

  // Point list.
  HeapArray<ListPoint> list(raster->memory);
  // The switch below adds at most three entries per code, so its Push calls stay within this
  // reserve and their results are not checked.
  if (!list.Reserve(int64_t(path->codeCount) * 3)) return fail(IMG_RASTER_NO_POINTS);
  int32_t contour = 0, next = 0;
  for (int i = 0; i < path->codeCount; ++i) {
    const uint8_t c = IMG_GlyphPath_Code(*path, i);
    const IMG_GlyphPoint* p = path->points + next;
    next += IMG_GlyphPath_PointsOf(c);
    switch (c) {
      case IMG_GLYPH_MOVE: list.Push({p[0].x, p[0].y, 1, contour}, 0); break;
      case IMG_GLYPH_LINE:
        if (list.size() == 0 || list[list.size() - 1].x != p[0].x || list[list.size() - 1].y != p[0].y)
          list.Push({p[0].x, p[0].y, 1, contour}, 0);
        break;
      case IMG_GLYPH_QUADRATIC:
        list.Push({p[0].x, p[0].y, 0, contour}, 0);
        list.Push({p[1].x, p[1].y, 1, contour}, 0);
        break;
      case IMG_GLYPH_CUBIC:
        list.Push({p[0].x, p[0].y, 0, contour}, 0);
        list.Push({p[1].x, p[1].y, 0, contour}, 0);
        list.Push({p[2].x, p[2].y, 1, contour}, 0);
        break;
      // Contours are told apart by the CLOSE codes passed so far; MOVE does not start a new
      // number.
      case IMG_GLYPH_CLOSE: ++contour; break;
      default: break;
    }
  }

  // Emboldening amount (1/600 inch) and the pen in pixels.
  int32_t amount = 0;
  // Code 0 means no pen even when penGiven is set. Codes 1 to 4 take it only from penWidth; from 5
  // up the amount is derived when none is given.
  if (code != 0) {
    if (penGiven) {
      amount = penWidth;
      flags |= 0xC0;
    } else if (code >= 5) {
      amount = IMG_GlyphRaster_EmboldenAmount(code, emSize);
    }
  }
  result->flags = flags;
  const bool bold = amount > 0 && (flags & 0xC0) == 0xC0;
  // Whole pixels, rounded down: an amount of 8 at 600 dpi is 8, but 1 at 300 dpi is 0.
  const int32_t penX = bold ? int32_t(int64_t(amount) * raster->resolutionX / 600) : 0;
  const int32_t penY = bold ? int32_t(int64_t(amount) * raster->resolutionY / 600) : 0;

  const double ox = std::floor(minX), oy = std::floor(minY);
  // Points from 2 to 12 give ceil(14) - 2 = 12 columns; the margin takes edges and marks that
  // round up past the last point.
  const double widthD = std::ceil(maxX + 2) - ox + penX, heightD = std::ceil(maxY + 2) - oy + penY;
  if (!(widthD >= 1 && widthD <= kMaxGrid && heightD >= 1 && heightD <= kMaxGrid) || penX < 0 || penY < 0)
    return fail(IMG_RASTER_FAILED);
  const int32_t width = int32_t(widthD), height = int32_t(heightD);

  Engine engine(raster->memory, width, height);
  if (!engine.Init()) return fail(IMG_RASTER_FAILED);
  HeapArray<Point> line(raster->memory);
  // The outer contours' orientation decides how the pen's pieces turn.
  double orientation = 0;
  // The second pass flattens again because line holds one contour at a time. By then orientation
  // covers all contours, with the outer ones outweighing their holes.
  for (int pass = 0; pass < (bold ? 2 : 1); ++pass) {
    for (int32_t s = 0; s < list.size();) {
      int32_t e = s;
      while (e < list.size() && list[e].contour == list[s].contour) ++e;
      if (!Flatten(list.data() + s, e - s, ox, oy, line)) return fail(IMG_RASTER_FAILED);
      if (pass == 0) {
        for (int32_t i = 0; i + 1 < line.size(); ++i) engine.Edge(line[i], line[i + 1]);
        orientation += SignedArea(line.data(), line.size());
      } else {
        Stroke(engine, line.data(), line.size(), penX / 2.0, penY / 2.0, orientation >= 0 ? 1 : -1);
      }
      if (engine.failed()) return fail(IMG_RASTER_FAILED);
      s = e;
    }
  }

  // Spans, then the output in the requested form.
  HeapArray<uint16_t> spans(raster->memory);
  HeapArray<uint16_t> counts(raster->memory);
  // Padding to an even number of rows lets the runs start at a multiple of four bytes in the
  // block. The sink only increments, so the counts must start at zero.
  if (!counts.Resize(height + (height & 1))) return fail(IMG_RASTER_FAILED);
  bool ok = true;
  // The sink cannot stop the sweep, so a failed Push is remembered in ok and later ones are
  // skipped.
  if (!engine.Spans(!bold && (flags & 3) == 2, [&](int32_t row, int32_t a, int32_t b) {
        ok = ok && spans.Push(uint16_t(a), 256) && spans.Push(uint16_t(b), 256);
        ++counts[row];
      }) ||
      !ok) {
    return fail(IMG_RASTER_FAILED);
  }
  const int32_t runCount = spans.size() / 2;
  IMG_GlyphImage& image = result->image;
  image.yOffset = float(oy);
  image.xOffset = float(ox);
  image.rows = uint16_t(height);
  image.width = uint16_t(width);
  image.format = 1;
  if ((flags & 0x7000) == 0x1000) {
    const uint32_t stride = (uint32_t(width) + 7) / 8;
    const uint32_t size = stride * uint32_t(height);
    auto* bits = static_cast<uint8_t*>(IMG_Memory_Alloc(raster->memory, size ? size : 1));
    if (!bits) return fail(IMG_RASTER_NO_OUTPUT);
    std::memset(bits, 0, size);
    int32_t at = 0;
    for (int32_t row = 0; row < height; ++row) {
      for (int32_t k = 0; k < counts[row]; ++k, at += 2) {
        // Both ends are inclusive and the leftmost pixel is the high bit: x = 9 sets 0x40 in byte
        // 1.
        for (int32_t x = spans[at]; x <= spans[at + 1]; ++x) bits[row * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
      }
    }
    image.bytesPerRow = uint16_t(stride);
    image.bits = bits;
    image.form = 1;
    result->block = bits;
    result->imageSize = int32_t(size);
  } else {
    if (runCount > 0xFFFF) return fail(IMG_RASTER_FAILED);
    const uint32_t padded = uint32_t(height + (height & 1));
    // Row counts first, then two columns per run: 12 rows and 10 runs take 24 + 40 = 64 bytes.
    const uint32_t size = 2 * padded + 4 * uint32_t(runCount);
    auto* block = static_cast<uint16_t*>(IMG_Memory_Alloc(raster->memory, size ? size : 2));
    if (!block) return fail(IMG_RASTER_NO_OUTPUT);
    std::memcpy(block, counts.data(), 2 * padded);
    if (runCount) std::memcpy(block + padded, spans.data(), 4 * size_t(runCount));
    image.paddedRows = uint16_t(padded);
    image.runCount = uint16_t(runCount);
    image.rowCounts = block;
    image.runs = block + padded;
    image.form = 0;
    result->block = block;
    result->imageSize = int32_t(size);
  }
  // The exact box of the points, without pen or margin, while the image's offsets are rounded down
  // to whole pixels.
  result->xOffset = minX;
  result->yOffset = minY;
  result->xMax = maxX;
  result->yMax = maxY;
  raster->lastError = 0;
  return 0;
}
