// Lines, scanline runs, rectangle sets, Bezier curves and rounded
// rectangles.
#include <cmath>
#include <cstdio>
#include <new>

#include "Imager/Path/curves.h"
#include "Imager/Path/img_path.h"
#include "Imager/Path/fill/outline_fill.h"
#include "shapes.h"
#include "Imager/Path/stroke/stroker.h"

namespace {

// Owns its points: destroy frees them through the shape's context, so they must come from that
// context's allocator.
struct LineShape {
  IMG_GeometricShape base;
  uint16_t count;
  IMG_Point* points;
};

// Horizontal runs, each one unit tall: run i starts at starts[i] and is widths[i] wide. Both
// arrays are owned and freed with the shape.
struct ScanlineSet {
  IMG_GeometricShape base;
  uint16_t count;
  IMG_Point* starts;
  uint16_t* widths;
};

// A grid of cells in blocks stacked from y downwards. Block b has lines[b] rows of columns[b]
// cells, each heights[b] tall. The x and widths arrays hold one entry per cell in painting order,
// so they need the sum of lines[b] * columns[b] entries.
struct RectangleSet {
  IMG_GeometricShape base;
  uint16_t count;
  uint16_t blocks;
  float y;
  uint16_t* lines;
  uint16_t* columns;
  float* heights;
  float* x;
  float* widths;
  uint8_t owns;
};

// With a start it is a figure of its own that can be filled and stroked. Without one it can only
// continue another path.
struct BezierShape {
  IMG_GeometricShape base;
  uint16_t count;  // points: three per curve
  IMG_Point start;
  int32_t hasStart;
  IMG_Point* points;
};

struct RoundRectangle {
  IMG_GeometricShape base;
  IMG_Point p0, p1;
  float rx, ry;
};

// Valid only because base is the first member of each shape struct here; keep it first.
template <typename T>
T* As(IMG_GeometricShape* s) {
  return reinterpret_cast<T*>(s);
}

// Exact comparison without tolerance, so points count as one only when both coordinates are equal.
bool Same(const IMG_Point& a, const IMG_Point& b) { return a.x == b.x && a.y == b.y; }

// These stand in the function table for operations a shape does not offer, so a caller gets -1
// instead of calling a null pointer.
int32_t Unsupported(IMG_GeometricShape*, IMG_PageInterface*, IMG_TagFilter*, IMG_GraphicsContext*) { return -1; }
int32_t NoDevice(IMG_GeometricShape*, IMG_PageInterface*, IMG_GraphicsContext*) { return -1; }
int32_t NoOutline(IMG_GeometricShape*, IMG_Path*, IMG_GraphicsContext*, int32_t) { return -1; }

// Gives a zeroed shape, or null when allocation fails. The destroy functions free the memory
// without running a destructor, so T must not hold members that need one.
template <typename T>
T* Make(IMG_Context* c) {
  void* block = IMG_Alloc(c, sizeof(T));
  return block ? new (block) T{} : nullptr;
}

// Runs body between the begin and end of the tag filter. A failing body returns -1 at once and the
// end is not called, so a body may simply return on error after freeing what it allocated.
template <typename Body>
int32_t Bracket(IMG_TagFilter* f, IMG_PageInterface* pi, int32_t kind, int32_t stroke, IMG_GraphicsContext* gc,
                const void* shape, Body body) {
  IMG_ObjectDescriptor d{kind, stroke, nullptr, shape, gc};
  if (IMG_TagFilter_Begin(f, pi, &d) != 0) return -1;
  if (body() != 0) return -1;
  return IMG_TagFilter_End(f, pi);
}

// ----- line shape

int32_t LineDestroy(IMG_GeometricShape* s) {
  IMG_Free(s->context, As<LineShape>(s)->points);
  IMG_Free(s->context, s);
  return 0;
}

// The points as one figure, closed when there are more than three and the
// last equals the first.
IMG_Path* LinePath(LineShape* l, IMG_GraphicsContext* gc, int32_t transform) {
  // Needs at least one point, which both callers check first. The caller destroys the returned
  // path.
  IMG_Path* path = IMG_Path_Create(l->base.context, gc);
  if (!path) return nullptr;
  int32_t r = IMG_Path_MoveTo(path, &l->points[0], 1, transform);
  if (r == 0 && l->count > 1) r = IMG_Path_LineTo(path, &l->points[1], l->count - 1, transform);
  if (r == 0) {
    // Points A, B, A return to the start but stay open, because closing needs more than three; a
    // triangle given as A, B, C, A is closed.
    r = (l->count > 3 && Same(l->points[l->count - 1], l->points[0])) ? IMG_Path_Close(path)
                                                                      : IMG_Path_EndFigure(path);
  }
  if (r != 0 && path->state == IMG_PATH_POINT) r = 0;  // a single point has no figure to end
  if (r != 0) {
    IMG_Path_Destroy(path);
    return nullptr;
  }
  return path;
}

int32_t LineFill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  auto* l = As<LineShape>(s);
  return Bracket(f, pi, IMG_OBJECT_VECTOR, 0, gc, s, [&] {
    if (l->count < 1) return -1;
    // The points go in without the matrix here, whereas the stroke below builds its path with it.
    // The flag has to match the fill or stroke function called next.
    IMG_Path* path = LinePath(l, gc, 0);
    if (!path) return -1;
    const int32_t r = IMG_Path_Fill(path, s->context, pi, f, gc);
    IMG_Path_Destroy(path);
    return r;
  });
}

// Strokes straight with the pen, without building a path. It works on a device copy, so the
// shape's own points stay as they were and can be drawn again under another matrix.
int32_t PenLine(LineShape* l, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  IMG_Point* dev = static_cast<IMG_Point*>(IMG_Alloc(l->base.context, l->count * sizeof(IMG_Point)));
  if (!dev) return -1;
  IMG_Matrix_TransformPoints(&gc->ctm, l->count, l->points, dev);
  if (gc->adjustStroke) {
    for (uint16_t i = 0; i < l->count; ++i) dev[i] = {IMG_SnapCoordinate(dev[i].x), IMG_SnapCoordinate(dev[i].y)};
  }
  // One null check covers both bad coordinates and a failed pen; either way the copy is freed
  // before leaving.
  IMG_Stroker* pen = IMG_Geometry_Sane(dev, l->count) ? IMG_Stroker_Create(l->base.context, pi, f, gc) : nullptr;
  if (!pen) {
    IMG_Free(l->base.context, dev);
    return -1;
  }
  const int32_t n = l->count;
  int32_t r = 0;
  // Two points are handled apart so that equal ones still paint their tips as a dot; the loop
  // below would skip them. The second argument of tip is the end being capped.
  if (n == 2) {
    r = pen->tip(pen, &dev[1], &dev[0]);
    if (r == 0) r = pen->segment(pen, &dev[0], &dev[1]);
    if (r == 0) r = pen->tip(pen, &dev[0], &dev[1]);
  } else if (n > 2) {
    // Indices of distinct points: cur is the latest, prev the one before it, second the first that
    // differs from dev[0]. For A, A, B, C the repeat is skipped, A-B and B-C are painted, and the
    // joint at B comes with the second segment.
    int32_t cur = 0, prev = -1, second = -1;
    for (int32_t i = 1; i < n && r == 0; ++i) {
      if (Same(dev[i], dev[cur])) continue;
      r = pen->segment(pen, &dev[cur], &dev[i]);
      if (r == 0 && prev >= 0) r = pen->joint(pen, &dev[prev], &dev[cur], &dev[i]);
      if (second < 0) second = i;
      prev = cur;
      cur = i;
    }
    // When all points are equal, prev is still -1 and nothing is painted.
    if (r == 0 && prev >= 0) {
      if (Same(dev[n - 1], dev[0])) {
        // A closed line gets a joint at its first point instead of two tips. For A, B, A prev and
        // second are the same point, so neither joint nor tips are painted.
        if (!Same(dev[prev], dev[0]) && !Same(dev[prev], dev[second])) r = pen->joint(pen, &dev[prev], &dev[0], &dev[second]);
      } else {
        r = pen->tip(pen, &dev[prev], &dev[cur]);
        // The first end is capped from second, not from dev[1], which may repeat dev[0] and so
        // give no direction.
        if (r == 0) r = pen->tip(pen, &dev[second], &dev[0]);
      }
    }
  }
  IMG_Stroker_Destroy(pen);
  IMG_Free(l->base.context, dev);
  return r;
}

int32_t LineStroke(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  auto* l = As<LineShape>(s);
  return Bracket(f, pi, IMG_OBJECT_VECTOR, 1, gc, s, [&] {
    if (l->count < 1) return -1;
    // The direct pen is used only for these line types with a plain copy; other strokes go through
    // a path.
    if (gc->lineType <= 1 && IMG_IsPlainCopy(gc)) return PenLine(l, pi, f, gc);
    IMG_Path* path = LinePath(l, gc, 1);
    if (!path) return -1;
    const int32_t r = IMG_Path_Stroke(path, s->context, pi, f, gc);
    IMG_Path_Destroy(path);
    return r;
  });
}

// ----- scanline set

int32_t ScanDestroy(IMG_GeometricShape* s) {
  IMG_Free(s->context, As<ScanlineSet>(s)->starts);
  IMG_Free(s->context, As<ScanlineSet>(s)->widths);
  IMG_Free(s->context, s);
  return 0;
}

int32_t ScanFill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  auto* set = As<ScanlineSet>(s);
  return Bracket(f, pi, IMG_OBJECT_VECTOR, 0, gc, s, [&] {
    // When the matrix keeps runs parallel to the axes they can be painted as boxes; otherwise each
    // run becomes a four-sided figure.
    const bool rightAngle = IMG_Matrix_Orientation(&gc->ctm) >= 0;
    for (uint16_t i = 0; i < set->count; ++i) {
      const IMG_Point a = set->starts[i];
      const IMG_Point b{a.x + set->widths[i], a.y + 1};
      if (rightAngle) {
        IMG_Point p0, p1;
        IMG_Matrix_TransformBox(&gc->ctm, &a, &b, &p0, &p1);
        // Checked before the rows are converted to integers, which has no defined result for
        // values out of range.
        if (!IMG_Geometry_Sane(&p0, 1) || !IMG_Geometry_Sane(&p1, 1)) return -1;
        // Rows are rounded and the last one is inclusive, hence the - 1. A run at (10, 20) of
        // width 5 under the identity matrix gives rows 20 to 20 and x from 10 to 15.
        IMG_Box box{static_cast<int32_t>(std::trunc(p0.y + 0.5f)),
                          static_cast<int32_t>(std::trunc(p1.y + 0.5f)) - 1, p0.x, p1.x};
        if (pi->box(pi, &box, 1, 1) != 0) return -1;
        continue;
      }
      IMG_Path* path = IMG_Path_Create(s->context, gc);
      if (!path) return -1;
      const IMG_Point run[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
      int32_t r = IMG_Path_MoveTo(path, run, 4, 1);
      if (r == 0) r = IMG_Path_Close(path);
      if (r == 0) r = IMG_Shape_RenderOutline(0, path->buffer, s->context, pi, gc);
      IMG_Path_Destroy(path);
      if (r != 0) return -1;
    }
    return 0;
  });
}

int32_t ScanStroke(IMG_GeometricShape*, IMG_PageInterface*, IMG_TagFilter*, IMG_GraphicsContext*) {
  std::printf("ERROR! ScanlineSet_stroke");
  return -1;
}

// ----- rectangle set

int32_t SetDestroy(IMG_GeometricShape* s) {
  auto* set = As<RectangleSet>(s);
  // Without owns the five arrays belong to the caller and must outlive the shape.
  if (set->owns) {
    IMG_Free(s->context, set->lines);
    IMG_Free(s->context, set->columns);
    IMG_Free(s->context, set->heights);
    IMG_Free(s->context, set->x);
    IMG_Free(s->context, set->widths);
  }
  IMG_Free(s->context, s);
  return 0;
}

int32_t SetFill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  auto* set = As<RectangleSet>(s);
  return Bracket(f, pi, IMG_OBJECT_RECTANGLE_SET, 0, gc, s, [&] {
    float y = set->y;
    // Counts cells across all blocks and is never reset, because x and widths are single lists for
    // the whole set.
    int32_t k = 0;
    for (uint16_t b = 0; b < set->blocks; ++b) {
      for (uint16_t line = 0; line < set->lines[b]; ++line) {
        for (uint16_t col = 0; col < set->columns[b]; ++col, ++k) {
          const IMG_Point c1{set->x[k], y}, c2{set->x[k] + set->widths[k], y + set->heights[b]};
          // Each cell is painted by a short-lived rectangle shape, which is destroyed before its
          // result is checked so that a failure does not leak it.
          IMG_GeometricShape* r = IMG_RectangleShape_Create(s->context, &c1, &c2, 1);
          if (!r) return -1;
          const int32_t result = r->fill(r, pi, f, gc);
          r->destroy(r);
          if (result != 0) return -1;
        }
        y += set->heights[b];
      }
    }
    return 0;
  });
}

// ----- Bezier shape

int32_t BezierDestroy(IMG_GeometricShape* s) {
  IMG_Free(s->context, As<BezierShape>(s)->points);
  IMG_Free(s->context, s);
  return 0;
}

// Needs a start point and at least one curve; the callers check the first and creation ensures the
// second. The figure is closed only if the last point equals the start exactly.
IMG_Path* BezierPath(BezierShape* b, IMG_GraphicsContext* gc, int32_t transform) {
  IMG_Path* path = IMG_Path_Create(b->base.context, gc);
  if (!path) return nullptr;
  int32_t r = IMG_Path_MoveTo(path, &b->start, 1, transform);
  if (r == 0) r = IMG_Path_CurveTo(path, b->points, b->count, transform);
  if (r == 0) r = Same(b->points[b->count - 1], b->start) ? IMG_Path_Close(path) : IMG_Path_EndFigure(path);
  if (r != 0) {
    IMG_Path_Destroy(path);
    return nullptr;
  }
  return path;
}

int32_t BezierFill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  auto* b = As<BezierShape>(s);
  if (!b->hasStart) return -1;
  return Bracket(f, pi, IMG_OBJECT_VECTOR, 0, gc, s, [&] {
    IMG_Path* path = BezierPath(b, gc, 0);
    if (!path) return -1;
    const int32_t r = IMG_Path_Fill(path, s->context, pi, f, gc);
    IMG_Path_Destroy(path);
    return r;
  });
}

int32_t BezierStroke(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  auto* b = As<BezierShape>(s);
  if (!b->hasStart) return -1;
  return Bracket(f, pi, IMG_OBJECT_VECTOR, 1, gc, s, [&] {
    IMG_Path* path = BezierPath(b, gc, 1);
    if (!path) return -1;
    const int32_t r = IMG_Path_Stroke(path, s->context, pi, f, gc);
    IMG_Path_Destroy(path);
    return r;
  });
}

int32_t BezierAppend(IMG_GeometricShape* s, IMG_Path* path, IMG_GraphicsContext* gc, int32_t transform) {
  auto* b = As<BezierShape>(s);
  // The curves continue from the path's current point, so a shape that has its own start is
  // refused.
  if (b->hasStart || !path || !gc) return -1;
  return IMG_Path_CurveTo(path, b->points, b->count, transform);
}

// ----- rounded rectangle

int32_t RoundDestroy(IMG_GeometricShape* s) {
  IMG_Free(s->context, s);
  return 0;
}

// Goes round from the left end of the top side and returns to that point without closing the
// figure. With append set, the first point is added by IMG_Path_MoveOrLineTo instead of a plain
// move.
int32_t RoundOutline(RoundRectangle* r, IMG_Path* path, int32_t t, bool append) {
  const float x0 = r->p0.x, y0 = r->p0.y, x1 = r->p1.x, y1 = r->p1.y, rx = r->rx, ry = r->ry;
  // Written as negations so that NaN radii are refused along with zero and negative ones.
  if (!(rx > 0) || !(ry > 0)) return -1;
  const float m = std::fmin(rx, ry);
  // Corners start as quarter circles of the smaller radius and are stretched along the other axis:
  // for rx 10 and ry 6, radius 6 is scaled by 10/6 in x.
  const IMG_Matrix stretch = rx < ry ? IMG_Matrix{1, 0, 0, ry / rx, 0, 0} : IMG_Matrix{rx / ry, 0, 0, 1, 0, 0};
  const IMG_Point begin{x0 + rx, y0};
  if ((append ? IMG_Path_MoveOrLineTo(path, &begin, t) : IMG_Path_MoveTo(path, &begin, 1, t)) != 0) return -1;
  struct Corner {
    int32_t quadrant;
    IMG_Point centre, lineTo;
  };
  // Each corner has its centre and the end of the side that follows. For (4, 4) to (60, 40) with
  // radii 10 and 6, the first is centred at (50, 10) and its side runs down to (60, 34). The last
  // corner ends at the starting point, so its lineTo is never used.
  const Corner corners[4] = {{3, {x1 - rx, y0 + ry}, {x1, y1 - ry}},
                             {0, {x1 - rx, y1 - ry}, {x0 + rx, y1}},
                             {1, {x0 + rx, y1 - ry}, {x0, y0 + ry}},
                             {2, {x0 + rx, y0 + ry}, {0, 0}}};
  const IMG_Point first{x1 - rx, y0};
  if (IMG_Path_LineTo(path, &first, 1, t) != 0) return -1;
  for (int32_t i = 0; i < 4; ++i) {
    IMG_BezierRecord q;
    IMG_Bezier_QuarterCircle(m, &q, corners[i].quadrant);
    IMG_Bezier_TransformLinear(&stretch, &q, &q);
    IMG_Bezier_Translate(&corners[i].centre, &q, &q);
    const IMG_Point triple[3] = {q.c1, q.c2, q.end};
    if (IMG_Path_CurveTo(path, triple, 3, t) != 0) return -1;
    if (i < 3 && IMG_Path_LineTo(path, &corners[i].lineTo, 1, t) != 0) return -1;
  }
  return 0;
}

int32_t RoundFill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  IMG_Path* path = IMG_Path_Create(s->context, gc);
  if (!path) return -1;
  int32_t r = RoundOutline(As<RoundRectangle>(s), path, 1, false);
  // The outline was built with the matrix, so the fill that does not transform is used; the other
  // one would not match.
  if (r == 0) r = IMG_Path_Fill_NOTRANSFORM(path, s->context, pi, f, gc);
  IMG_Path_Destroy(path);
  return r;
}

int32_t RoundStroke(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  IMG_Path* path = IMG_Path_Create(s->context, gc);
  if (!path) return -1;
  int32_t r = RoundOutline(As<RoundRectangle>(s), path, 1, false);
  if (r == 0) r = IMG_Path_Stroke(path, s->context, pi, f, gc);
  IMG_Path_Destroy(path);
  return r;
}

int32_t RoundAppend(IMG_GeometricShape* s, IMG_Path* path, IMG_GraphicsContext*, int32_t transform) {
  if (!path) return -1;
  return RoundOutline(As<RoundRectangle>(s), path, transform, true);
}

}  // namespace

// Takes over the points only on success; after a null return they still belong to the caller. A
// count of zero is accepted here but makes fill and stroke return -1.
IMG_GeometricShape* IMG_LineShape_Create(IMG_Context* c, uint16_t count, IMG_Point* points) {
  if (!c || !points) return nullptr;
  auto* l = Make<LineShape>(c);
  if (!l) return nullptr;
  l->base = {LineDestroy, LineFill, NoDevice, LineStroke, NoOutline, c};
  l->count = count;
  l->points = points;
  return &l->base;
}

// Both arrays pass to the shape on success and must come from the allocator of this context.
IMG_GeometricShape* IMG_ScanlineSet_Create(IMG_Context* c, uint16_t count, IMG_Point* starts, uint16_t* widths) {
  if (!c || !starts || !widths) return nullptr;
  auto* s = Make<ScanlineSet>(c);
  if (!s) return nullptr;
  s->base = {ScanDestroy, ScanFill, NoDevice, ScanStroke, NoOutline, c};
  s->count = count;
  s->starts = starts;
  s->widths = widths;
  return &s->base;
}

IMG_GeometricShape* IMG_RectangleSet_Create(IMG_Context* c, uint16_t count, uint16_t blocks, float y,
                                            uint16_t* lines, uint16_t* columns, float* heights, float* x,
                                            float* widths, uint8_t owns) {
  if (!c || !lines || !columns || !heights || !x || !widths) return nullptr;
  auto* s = Make<RectangleSet>(c);
  if (!s) return nullptr;
  // The base is set first because the next statement assigns the whole struct and copies the base
  // from it.
  s->base = {SetDestroy, SetFill, NoDevice, Unsupported, NoOutline, c};
  *s = {s->base, count, blocks, y, lines, columns, heights, x, widths, owns};
  return &s->base;
}

IMG_GeometricShape* IMG_BezierShape_Create(IMG_Context* c, uint16_t curves, const IMG_Point* start,
                                           IMG_Point* points) {
  // Zero curves are refused because BezierPath reads the last point at count - 1.
  if (!c || !points || curves == 0) return nullptr;
  auto* b = Make<BezierShape>(c);
  if (!b) return nullptr;
  b->base = {BezierDestroy, BezierFill, NoDevice, BezierStroke, BezierAppend, c};
  b->count = static_cast<uint16_t>(3 * curves);
  b->hasStart = start != nullptr;
  if (start) b->start = *start;
  b->points = points;
  return &b->base;
}

// Copies both corners. The radii are not checked until an outline is built, where one that is not
// positive gives -1.
IMG_GeometricShape* IMG_RoundRectangleShape_Create(IMG_Context* c, const IMG_Point* p0, const IMG_Point* p1,
                                                   float rx, float ry) {
  if (!c || !p0 || !p1) return nullptr;
  auto* r = Make<RoundRectangle>(c);
  if (!r) return nullptr;
  r->base = {RoundDestroy, RoundFill, NoDevice, RoundStroke, RoundAppend, c};
  r->p0 = *p0;
  r->p1 = *p1;
  r->rx = rx;
  r->ry = ry;
  return &r->base;
}
