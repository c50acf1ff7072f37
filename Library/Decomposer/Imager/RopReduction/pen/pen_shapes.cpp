/*
 * Paints thick lines and polygons of up to four points as page rows, or adds them to a path as
 * closed figures. Each shape begins with a table of functions, and these cast the base pointer
 * back to the whole shape, so the base must stay its first member. Slanted lines wider than 1 and
 * polygons end in one scan, which sorts the edges, walks down between two of them and emits each
 * band as a span or trapezoid. Upright and level lines go out as boxes, thin slanted ones as the
 * page's own line. Having nothing to paint counts as success, 0; failures return -1.
 */
#include "pen_shapes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Imager/Path/img_path.h"

namespace {

// A row number from a coordinate, kept within reach of the page so that
// nothing loops over rows no page has.
int32_t Row(double v, int32_t pageHeight) {
  const double limit = std::max(pageHeight, 0) + 2.0;
  // The clamp must come before the cast, because converting a double outside the range of int32_t
  // is undefined. On a page of 100 rows, 5000 becomes 102.
  return static_cast<int32_t>(std::floor(std::clamp(v, -2.0, limit)));
}

// Needs yTop below yBottom in value, strictly, as slope divides by the difference. The scan leaves
// out level edges for that reason.
struct Edge {
  double xTop, yTop, xBottom, yBottom;
  double slope() const { return (xBottom - xTop) / (yBottom - yTop); }
  double at(double y) const { return xTop + (y - yTop) * slope(); }
};

int32_t EmitBand(IMG_PageInterface* pi, const Edge& a, const Edge& b, double top, double bottom, float widen) {
  const int32_t height = pi->pageHeight;
  // A row belongs to the band that holds its centre. From 2.3 to 5.7 these are rows 2 to 5. Where
  // two bands meet at 2.5, the upper one ends with row 2 and the lower begins with row 3, so no
  // row is painted twice.
  int32_t first = Row(top + 0.5, height);
  int32_t last = Row(bottom - 0.5, height);
  first = std::max(first, 0);
  if (height > 0) last = std::min(last, height - 1);
  if (first > last) return 0;
  // Taken after the first row is limited to the page, so a band that begins above it starts with
  // the right x.
  const double centre = first + 0.5;
  // The sides are told apart at half height, because two edges often meet at the top or bottom of
  // a band and would compare equal there.
  const double mid = (top + bottom) / 2;
  const bool aLeft = a.at(mid) <= b.at(mid);
  const Edge& l = aLeft ? a : b;
  const Edge& r = aLeft ? b : a;
  const float xl = static_cast<float>(l.at(centre)) - widen;
  const float xr = static_cast<float>(r.at(centre)) + widen;
  if (first == last) {
    IMG_Span span{first, xl, xr};
    return pi->span(pi, &span) == 0 ? 0 : -1;
  }
  IMG_Trapezoid t{first, last, xl, xr, static_cast<float>(l.slope()), static_cast<float>(r.slope())};
  return pi->trapezoid(pi, &t) == 0 ? 0 : -1;
}

// Fills table slots a shape has no painting for, so calling them is harmless and reports success.
int32_t NoStroke(IMG_GeometricShape*, IMG_PageInterface*, IMG_TagFilter*, IMG_GraphicsContext*) { return 0; }

int32_t AddFigure(IMG_Path* path, const IMG_Point* points, int32_t count) {
  if (!path || count < 2) return -1;
  if (IMG_Path_MoveTo(path, points, count, 0) != 0) return -1;
  return IMG_Path_Close(path);
}

int32_t PolygonDestroy(IMG_GeometricShape* s) {
  IMG_Free(s->context, s);
  return 0;
}
int32_t PolygonTransformAndFill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter*,
                                IMG_GraphicsContext* gc) {
  auto* p = reinterpret_cast<IMG_PolygonShape*>(s);
  IMG_Point device[4];
  IMG_Matrix_TransformPoints(&gc->ctm, p->count, p->points, device);
  return IMG_Polygon_Scan(pi, device, p->count, p->widen ? 0.05f : 0.0f);
}
int32_t PolygonOutline(IMG_GeometricShape* s, IMG_Path* path, IMG_GraphicsContext*, int32_t) {
  auto* p = reinterpret_cast<IMG_PolygonShape*>(s);
  return AddFigure(path, p->points, p->count);
}

int32_t LineDestroy(IMG_GeometricShape* s) {
  IMG_Free(s->context, s);
  return 0;
}
int32_t LineOutline(IMG_GeometricShape* s, IMG_Path* path, IMG_GraphicsContext*, int32_t) {
  auto* l = reinterpret_cast<IMG_ThickLineShape*>(s);
  // Reads start and end as an array of two points, so end must directly follow start in the
  // struct.
  if (l->width <= 1) return AddFigure(path, &l->start, 2);
  IMG_Point c[4];
  IMG_ThickLineShape_Corners(l, c);
  // The corners come in pairs, two for each end. This order goes round the figure, while 0, 1, 2,
  // 3 would cross itself.
  const IMG_Point figure[4] = {c[0], c[2], c[3], c[1]};
  return AddFigure(path, figure, 4);
}

// One row of a box between lo and hi when the rows between round to none.
void Rows(double lo, double hi, int32_t height, int32_t* first, int32_t* last) {
  *first = Row(lo + 0.5, height);
  *last = Row(hi - 0.5, height);
  // A box thinner than a row can miss every row centre: 2.6 to 3.2 gives first 3 and last 2. It
  // then gets one row, here 2, instead of vanishing.
  if (*last < *first) {
    const int32_t row = (*last - hi) > (*first - lo) ? Row(hi, height) : Row(lo, height);
    *first = *last = row;
  }
}

}  // namespace

int32_t IMG_Polygon_Scan(IMG_PageInterface* pi, const IMG_Point* points, int32_t count, float widen) {
  if (count < 2 || count > 4) return -1;
  Edge edges[4];
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i) {
    const IMG_Point a = points[i], b = points[(i + 1) % count];
    // Runs for every point before anything is emitted, so a refused polygon leaves no partial
    // output.
    if (!std::isfinite(a.x) || !std::isfinite(a.y)) return -1;
    // A level edge bounds no rows, and the edges beside it already carry its ends.
    if (a.y == b.y) continue;
    edges[n++] = a.y < b.y ? Edge{a.x, a.y, b.x, b.y} : Edge{b.x, b.y, a.x, a.y};
  }
  if (n < 2) return 0;
  // At most four edges: sorted in place by insertion.
  const auto before = [](const Edge& a, const Edge& b) {
    if (a.yTop != b.yTop) return a.yTop < b.yTop;
    if (a.xTop != b.xTop) return a.xTop < b.xTop;
    return a.xBottom < b.xBottom;
  };
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = i; j > 0 && before(edges[j], edges[j - 1]); --j) std::swap(edges[j], edges[j - 1]);
  // Walk down a left and a right edge, taking the next edge of the sorted
  // list whenever one of them ends.
  Edge a = edges[0], b = edges[1];
  // For (0,0), (4,4), (0,8) the long left edge pairs with the upper right one down to 4, then with
  // the lower right one down to 8.
  int32_t next = 2;
  double y = std::min(a.yTop, b.yTop);
  while (true) {
    const double bottom = std::min(a.yBottom, b.yBottom);
    if (bottom > y && EmitBand(pi, a, b, y, bottom, widen) != 0) return -1;
    y = bottom;
    const bool aEnds = a.yBottom <= y, bEnds = b.yBottom <= y;
    if (aEnds && bEnds) {
      // When both sides end together, two more edges are needed to go on; fewer means the figure
      // is finished.
      if (next + 1 >= n) break;
      a = edges[next++];
      b = edges[next++];
    } else if (aEnds) {
      if (next >= n) break;
      a = edges[next++];
    } else if (bEnds) {
      if (next >= n) break;
      b = edges[next++];
    }
    // Moves on to where both edges have begun, and never back up.
    y = std::max(y, std::max(a.yTop, b.yTop));
  }
  return 0;
}

// points may be null for a shape whose corners are set later, as the pens do with theirs before
// each fill.
IMG_GeometricShape* IMG_PolygonShape_Create(IMG_Context* context, int32_t count, const IMG_Point* points) {
  if (!context || count < 0 || count > 4) return nullptr;
  void* block = IMG_Alloc(context, sizeof(IMG_PolygonShape));
  if (!block) return nullptr;
  auto* p = new (block) IMG_PolygonShape{};
  // Initialised by position, so the order must match the table: the second entry fills through the
  // matrix, the third takes device points as they are.
  p->base = {PolygonDestroy, PolygonTransformAndFill, IMG_PolygonShape_Fill, NoStroke, PolygonOutline, context};
  p->count = count;
  for (int32_t i = 0; points && i < count; ++i) p->points[i] = points[i];
  return &p->base;
}

int32_t IMG_PolygonShape_Fill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_GraphicsContext*) {
  auto* p = reinterpret_cast<IMG_PolygonShape*>(s);
  return IMG_Polygon_Scan(pi, p->points, p->count, p->widen ? 0.05f : 0.0f);
}

IMG_GeometricShape* IMG_ThickLineShape_Create(IMG_Context* context, float width, const IMG_Point* start,
                                              const IMG_Point* end) {
  if (!context || !start || !end) return nullptr;
  void* block = IMG_Alloc(context, sizeof(IMG_ThickLineShape));
  if (!block) return nullptr;
  auto* l = new (block) IMG_ThickLineShape{};
  // The fill through the matrix is a stub here: a thick line is painted only by its device fill.
  l->base = {LineDestroy, NoStroke, IMG_ThickLineShape_Fill, NoStroke, LineOutline, context};
  l->width = width;
  l->start = *start;
  l->end = *end;
  return &l->base;
}

// Tells the shapes apart by their device fill. Whatever is not a polygon is taken for a thick
// line, so no other kind may be passed.
void IMG_PenShape_SetWiden(IMG_GeometricShape* s, int32_t widen) {
  if (s->fillDevice == IMG_PolygonShape_Fill)
    reinterpret_cast<IMG_PolygonShape*>(s)->widen = widen;
  else
    reinterpret_cast<IMG_ThickLineShape*>(s)->widen = widen;
}

void IMG_ThickLineShape_Corners(const IMG_ThickLineShape* l, IMG_Point c[4]) {
  IMG_Point s = l->start, e = l->end;
  if (e.y < s.y) std::swap(s, e);
  const IMG_Point d{e.x - s.x, e.y - s.y};
  // Chosen so that its y is never positive, which makes c[0] the upper corner of its pair. From
  // (0,0) to (3,4) with width 10 the normal is (4,-3), and the corners are (4,-3), (-4,3), (7,1)
  // and (-1,7).
  IMG_Point n = d.x >= 0 ? IMG_Point{d.y, -d.x} : IMG_Point{-d.y, d.x};
  if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) {
    n = {0, 0};
  } else {
    IMG_Vector_Normalize(&n);
    IMG_Vector_Scale(&n, l->width / 2);
  }
  c[0] = {s.x + n.x, s.y + n.y};
  c[1] = {s.x - n.x, s.y - n.y};
  c[2] = {e.x + n.x, e.y + n.y};
  c[3] = {e.x - n.x, e.y - n.y};
  // Snaps the ends of nearly level lines to exact uprights; the test below does the same for y on
  // nearly upright lines, whose end edges the scan can then skip as level.
  if (std::fabs(c[0].x - c[1].x) < 1e-4f) {
    for (int i = 0; i < 4; ++i) c[i].x = i < 2 ? s.x : e.x;
  }
  if (std::fabs(c[0].y - c[1].y) < 1e-4f) {
    for (int i = 0; i < 4; ++i) c[i].y = i < 2 ? s.y : e.y;
  }
}

int32_t IMG_ThickLineShape_Fill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_GraphicsContext*) {
  auto* l = reinterpret_cast<IMG_ThickLineShape*>(s);
  const IMG_Point a = l->start, b = l->end;
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return -1;
  const double half = l->width / 2.0;
  const int32_t height = pi->pageHeight;
  IMG_Box box{};
  // Upright and level lines are handled before the thin ones, so even a very thin one becomes a
  // box with at least one row.
  if (std::fabs(a.x - b.x) <= 1e-4f) {
    Rows(std::min(a.y, b.y), std::max(a.y, b.y), height, &box.y0, &box.y1);
    box.x0 = static_cast<float>(a.x - half);
    box.x1 = static_cast<float>(a.x + half);
    return pi->box(pi, &box, 1, 1) == 0 ? 0 : -1;
  }
  if (std::fabs(a.y - b.y) <= 1e-4f) {
    Rows(a.y - half, a.y + half, height, &box.y0, &box.y1);
    box.x0 = std::min(a.x, b.x);
    box.x1 = std::max(a.x, b.x);
    return pi->box(pi, &box, 1, 1) == 0 ? 0 : -1;
  }
  if (l->width <= 1) {
    IMG_Rectangle line{a.x, a.y, b.x, b.y};
    return pi->rectangle(pi, &line) == 0 ? 0 : -1;
  }
  IMG_Point c[4];
  IMG_ThickLineShape_Corners(l, c);
  const IMG_Point quad[4] = {c[0], c[2], c[3], c[1]};
  return IMG_Polygon_Scan(pi, quad, 4, l->widen ? 0.05f : 0.0f);
}
