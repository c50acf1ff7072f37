/*
 * Draws ellipses and circles, whole or as arcs, chords and pies, through the function table of a
 * geometric shape. Both are reduced to one outline record, which is turned into path pieces that
 * are filled, stroked or added to a caller's path. When filled, a shape with a radius of 1e-4 or
 * less becomes a dot or a line instead. A full circle is filled through the shape's own buffer,
 * and cachedDisc tells whether that buffer holds the reusable half-disc. Fill and stroke work
 * inside a tag filter bracket; device fills use neither filter nor matrix.
 */
#include "ellipse_shapes.h"

#include <cmath>
#include <initializer_list>
#include <new>

#include "Imager/Path/curves.h"
#include "Imager/Path/fill/outline_fill.h"

namespace {

// Both angles must lie in -360..360 and differ by at most 360, so -400 to 90 is refused. NaN fails
// the comparisons and is refused too.
bool AnglesValid(float start, float end) {
  return start >= -360 && start <= 360 && end >= -360 && end <= 360 && std::fabs(end - start) <= 360;
}

// The pieces of an arc between two angles in degrees, as the outlines use
// them: negative angles turned positive, a full turn kept whole.
void Pieces(double rx, double ry, float start, float end, IMG_BezierRecord* records, int32_t* count) {
  double e = end;
  if (e < 0) e += 360;
  // Keeps a full turn from collapsing to nothing: for -360 to 0, e is 0 and e - start is 360, so e
  // becomes 360 while s becomes 0. Likewise -90 to 270 becomes 270 to 630.
  if (start < 0 && e - start > 359.9999) e += 360;
  double s = start;
  if (s < 0) s += 360;
  // The direction comes from the angles as given, since the adjusted ones may have changed order:
  // -90 to 0 is passed on as 270 to 0, still with direction 1.
  IMG_Ellipse_Generate(rx, ry, s * IMG_DEGREES, e * IMG_DEGREES, records, count, start < end ? 1 : 0);
}

// Common form of both shapes; a circle fills in its radius twice. Angles are in degrees, and t or
// transform in the functions below says whether the path applies the matrix.
struct Outline {
  IMG_Point centre;
  double rx, ry;
  float start, end;
  int32_t kind;
};

// Adds the outline to a path and returns 0 or -1. The figure is left unclosed, so a caller that
// needs it closed does that itself, as FillOutline does.
int32_t AppendOutline(const Outline& o, IMG_Path* path, int32_t t) {
  if (!AnglesValid(o.start, o.end)) return -1;
  const IMG_Point c = o.centre;
  const float rx = static_cast<float>(o.rx), ry = static_cast<float>(o.ry);
  // A flat outline becomes a line across the radius that is left, whatever the angles and kind.
  // With both radii tiny, a and b stay at the centre and the line has no length.
  if (o.rx <= 1e-4 || o.ry <= 1e-4) {
    IMG_Point a = c, b = c;
    if (o.rx > 1e-4) {
      a = {c.x - rx, c.y};
      b = {c.x + rx, c.y};
    } else if (o.ry > 1e-4) {
      a = {c.x, c.y - ry};
      b = {c.x, c.y + ry};
    }
    if (IMG_Path_MoveOrLineTo(path, &a, t) != 0) return -1;
    return IMG_Path_LineTo(path, &b, 1, t);
  }
  IMG_BezierRecord pieces[IMG_ARC_MAX_PIECES];
  int32_t count = 0;
  Pieces(o.rx, o.ry, o.start, o.end, pieces, &count);
  IMG_Point first;
  if (count > 0) {
    // The pieces are generated around the origin, so they are moved to the centre before any point
    // is used.
    for (int32_t i = 0; i < count; ++i) IMG_Bezier_Translate(&c, &pieces[i], &pieces[i]);
    first = pieces[0].start;
    if (IMG_Path_MoveOrLineTo(path, &first, t) != 0) return -1;
    for (int32_t i = 0; i < count; ++i) {
      const IMG_Point triple[3] = {pieces[i].c1, pieces[i].c2, pieces[i].end};
      if (IMG_Path_CurveTo(path, triple, 3, t) != 0) return -1;
    }
  } else {
    // Without pieces the arc is the single point at the start angle: centre (50, 50), radii 10 and
    // 20 and 90 degrees give (50, 70).
    const double a = o.start * IMG_DEGREES;
    first = {static_cast<float>(c.x + o.rx * std::cos(a)), static_cast<float>(c.y + o.ry * std::sin(a))};
    if (IMG_Path_MoveOrLineTo(path, &first, t) != 0) return -1;
    // A chord of a single point would only draw a line back to itself, so it ends here. A pie goes
    // on to the centre and back.
    if (o.kind == IMG_CHORD) return 0;
  }
  // Order matters: a pie visits the centre first, then shares the line back to the first point
  // with the chord. An arc gets neither line.
  if (o.kind == IMG_PIE && IMG_Path_LineTo(path, &c, 1, t) != 0) return -1;
  if (o.kind != IMG_ARC && IMG_Path_LineTo(path, &first, 1, t) != 0) return -1;
  return 0;
}

// Fills an outline built into a new path (with the matrix or without).
int32_t FillOutline(IMG_Context* ctx, const Outline& o, IMG_PageInterface* pi, IMG_GraphicsContext* gc,
                    int32_t transform) {
  IMG_Path* path = IMG_Path_Create(ctx, gc);
  if (!path) return -1;
  int32_t r = AppendOutline(o, path, transform);
  // The appender leaves the figure open, so it is closed here before rendering. The path is
  // destroyed on success and failure alike.
  if (r == 0) r = IMG_Path_Close(path);
  if (r == 0) r = IMG_Shape_RenderOutline(0, path->buffer, ctx, pi, gc);
  IMG_Path_Destroy(path);
  return r;
}

// Strokes inside a tag filter bracket whose descriptor carries no shape. The outline is always
// built with the matrix, and the bracket is ended only after the stroke succeeds.
int32_t StrokeOutline(IMG_Context* ctx, const Outline& o, IMG_PageInterface* pi, IMG_TagFilter* f,
                      IMG_GraphicsContext* gc) {
  IMG_ObjectDescriptor d{IMG_OBJECT_VECTOR, 1, nullptr, nullptr, gc};
  if (IMG_TagFilter_Begin(f, pi, &d) != 0) return -1;
  IMG_Path* path = IMG_Path_Create(ctx, gc);
  if (!path) return -1;
  int32_t r = AppendOutline(o, path, 1);
  if (r == 0) r = IMG_Path_Stroke(path, ctx, pi, f, gc);
  IMG_Path_Destroy(path);
  if (r != 0) return -1;
  return IMG_TagFilter_End(f, pi);
}

// Paints one unit of width on one row: (50.7, 20.9) gives row 20 from 50.7 to 51.7. The test on y
// comes first because a NaN or huge value has no defined conversion to an integer.
int32_t DotSpan(IMG_PageInterface* pi, IMG_Point p) {
  if (!std::isfinite(p.y) || std::fabs(p.y) > (1 << 24)) return -1;
  IMG_Span s{static_cast<int32_t>(std::trunc(p.y)), p.x, p.x + 1};
  return pi->span(pi, &s) == 0 ? 0 : -1;
}

// ----- ellipse

Outline OfEllipse(const IMG_EllipseShape* e) { return {e->centre, e->rx, e->ry, e->start, e->end, e->kind}; }

int32_t EllipseDestroy(IMG_GeometricShape* s) {
  IMG_Free(s->context, s);
  return 0;
}

// Paints an ellipse with a tiny radius as a dot, or as a rectangle without thickness along the
// other radius. A null matrix means the centre and radii are already device values.
int32_t EllipseDegenerate(IMG_EllipseShape* e, IMG_PageInterface* pi, const IMG_Matrix* m) {
  IMG_Point a = e->centre, b = e->centre;
  if (e->rx > 1e-4f) {
    a.x -= e->rx;
    b.x += e->rx;
  } else if (e->ry > 1e-4f) {
    a.y -= e->ry;
    b.y += e->ry;
  }
  if (m) {
    IMG_Matrix_TransformPoints(m, 1, &a, &a);
    IMG_Matrix_TransformPoints(m, 1, &b, &b);
  }
  if (e->rx <= 1e-4f && e->ry <= 1e-4f) return DotSpan(pi, a);
  IMG_Rectangle line{a.x, a.y, b.x, b.y};
  return pi->rectangle(pi, &line) == 0 ? 0 : -1;
}

int32_t EllipseFill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  auto* e = reinterpret_cast<IMG_EllipseShape*>(s);
  IMG_ObjectDescriptor d{IMG_OBJECT_VECTOR, 0, nullptr, s, gc};
  if (IMG_TagFilter_Begin(f, pi, &d) != 0) return -1;
  // The flat case is taken before any outline is built, so its angles are not checked here, unlike
  // in a stroke, where AppendOutline checks them first.
  const int32_t r = (e->rx <= 1e-4f || e->ry <= 1e-4f) ? EllipseDegenerate(e, pi, &gc->ctm)
                                                       : FillOutline(s->context, OfEllipse(e), pi, gc, 1);
  if (r != 0) return -1;
  return IMG_TagFilter_End(f, pi);
}

int32_t EllipseFillDevice(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_GraphicsContext* gc) {
  auto* e = reinterpret_cast<IMG_EllipseShape*>(s);
  if (e->rx <= 1e-4f || e->ry <= 1e-4f) return EllipseDegenerate(e, pi, nullptr);
  return FillOutline(s->context, OfEllipse(e), pi, gc, 0);
}

int32_t EllipseStroke(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  return StrokeOutline(s->context, OfEllipse(reinterpret_cast<IMG_EllipseShape*>(s)), pi, f, gc);
}

int32_t EllipseAppend(IMG_GeometricShape* s, IMG_Path* path, IMG_GraphicsContext*, int32_t transform) {
  if (!path) return -1;
  return AppendOutline(OfEllipse(reinterpret_cast<IMG_EllipseShape*>(s)), path, transform);
}

// ----- circle

Outline OfCircle(const IMG_CircleShape* c) { return {c->centre, c->radius, c->radius, c->start, c->end, c->kind}; }

int32_t CircleDestroy(IMG_GeometricShape* s) {
  auto* c = reinterpret_cast<IMG_CircleShape*>(s);
  // The buffer goes first, because its pointer is stored in the block freed next.
  IMG_PathBuffer_Destroy(c->buffer);
  IMG_Free(s->context, s);
  return 0;
}

// Only exactly 0 to 360 counts. A turn from -360 to 0 covers the same disc but is built as a
// general outline.
bool FullTurn(const IMG_CircleShape* c) { return c->start == 0 && c->end == 360; }

// Paints the cached left half-disc at the centre as trapezoids and spans.
int32_t DiscFill(IMG_CircleShape* c, IMG_PageInterface* pi) {
  // The cached points are relative to the origin and the centre is added here, so one cached disc
  // serves every position of the same radius.
  const double cx = c->centre.x, cy = c->centre.y;
  if (!std::isfinite(cx) || !std::isfinite(cy) || std::fabs(cx) > (1 << 24) || std::fabs(cy) > (1 << 24)) return -1;
  IMG_PathBuffer_Rewind(c->buffer);
  const IMG_Point* points = nullptr;
  bool have = false;
  IMG_Point prev{};
  while (const IMG_PathEntry* e = IMG_PathBuffer_Next(c->buffer, &points)) {
    for (int32_t i = 0; i < e->count; ++i) {
      const IMG_Point p = points[i];
      // The last point is kept across entries, so the upper and lower curves join into one chain.
      // Horizontal steps cover no row and would divide by zero below.
      if (have && p.y != prev.y) {
        const double y0 = cy + prev.y, y1 = cy + p.y;
        // Takes the rows whose middle lies after y0 and up to y1: 10.2 to 13.4 gives rows 10 to
        // 12. A middle exactly on a shared point belongs to the edge ending there, so neighbouring
        // edges never paint a row twice.
        const int32_t f = static_cast<int32_t>(std::floor(y0 + 0.5));
        const int32_t l = static_cast<int32_t>(std::floor(y1 - 0.5));
        const double sl = ((cx + p.x) - (cx + prev.x)) / (y1 - y0);
        const double sr = ((cx - p.x) - (cx - prev.x)) / (y1 - y0);
        // Edges are taken at the middle of the first row, the right one by negating x. With centre
        // (20, 20), an edge from (-3, -4) to (-4, -3) has f = l = 16 and paints 16.5 to 23.5.
        const float left = static_cast<float>((cx + prev.x) + sl * (f + 0.5 - y0));
        const float right = static_cast<float>((cx - prev.x) + sr * (f + 0.5 - y0));
        int32_t r = 0;
        if (f < l) {
          IMG_Trapezoid t{f, l, left, right, static_cast<float>(sl), static_cast<float>(sr)};
          r = pi->trapezoid(pi, &t);
        } else if (f == l) {
          // A single row needs no slopes and goes out as a span. When f > l the edge crosses no
          // row middle and nothing is painted.
          IMG_Span s{f, left, right};
          r = pi->span(pi, &s);
        }
        if (r != 0) return r;
      }
      prev = p;
      have = true;
    }
  }
  return 0;
}

// Flattens the left half of the circle from top to bottom, the order of rising y that DiscFill
// needs. The flag is set only after both curves succeed, so a failure leaves the disc to be
// rebuilt next time. Code that changes the radius must clear the flag.
int32_t CacheDisc(IMG_CircleShape* c) {
  IMG_PathBuffer_Reset(c->buffer);
  c->cachedDisc = 0;
  IMG_BezierRecord q, upper, lower;
  if (IMG_Bezier_QuarterCircle(c->radius, &q, 2) != 0) return -1;
  IMG_Bezier_Mirror(&q, &upper, 45);  // (0, -r) to (-r, 0)
  IMG_Bezier_Mirror(&upper, &lower, 180);
  IMG_Bezier_Mirror(&lower, &lower, 135);  // (-r, 0) to (0, r)
  if (IMG_Bezier_Split(&upper, 1.0f, c->buffer, 0) != 0) return -1;
  if (IMG_Bezier_Split(&lower, 1.0f, c->buffer, 1) != 0) return -1;
  c->cachedDisc = 1;
  return 0;
}

int32_t FullCircleFill(IMG_CircleShape* c, IMG_PageInterface* pi, IMG_GraphicsContext* gc) {
  // This outline overwrites the buffer shared with the cached half-disc, so the flag is dropped
  // first and the next device fill flattens again.
  IMG_PathBuffer_Reset(c->buffer);
  c->cachedDisc = 0;
  IMG_BezierRecord q[4];
  IMG_Circle_Generate(c->radius, q, 1);
  IMG_Point centre;
  IMG_Matrix_TransformPoints(&gc->ctm, 1, &c->centre, &centre);
  static constexpr int32_t kFlags[4] = {4, 5, 5, 3};
  for (int32_t i = 0; i < 4; ++i) {
    // The curves take only the linear part of the matrix; its offset already sits in the
    // transformed centre and would otherwise count twice.
    IMG_Bezier_TransformLinear(&gc->ctm, &q[i], &q[i]);
    IMG_Bezier_Translate(&centre, &q[i], &q[i]);
    if (IMG_Bezier_Split(&q[i], 1.0f, c->buffer, kFlags[i]) != 0) return -1;
  }
  return IMG_Shape_RenderOutline(0, c->buffer, c->base.context, pi, gc);
}

int32_t CircleFill(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  auto* c = reinterpret_cast<IMG_CircleShape*>(s);
  IMG_ObjectDescriptor d{IMG_OBJECT_VECTOR, 0, nullptr, s, gc};
  if (IMG_TagFilter_Begin(f, pi, &d) != 0) return -1;
  int32_t r;
  if (c->radius <= 1e-4f) {
    c->cachedDisc = 0;
    IMG_Point p;
    IMG_Matrix_TransformPoints(&gc->ctm, 1, &c->centre, &p);
    r = DotSpan(pi, p);
  } else if (FullTurn(c)) {
    r = FullCircleFill(c, pi, gc);
  } else {
    r = FillOutline(s->context, OfCircle(c), pi, gc, 1);
  }
  if (r != 0) return -1;
  return IMG_TagFilter_End(f, pi);
}

int32_t CircleFillDevice(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_GraphicsContext* gc) {
  auto* c = reinterpret_cast<IMG_CircleShape*>(s);
  if (c->radius <= 1e-4f) return DotSpan(pi, c->centre);
  if (FullTurn(c)) {
    // The half-disc is built on the first full device fill and reused until another route clears
    // the flag.
    if (!c->cachedDisc && CacheDisc(c) != 0) return -1;
    return DiscFill(c, pi);
  }
  return FillOutline(s->context, OfCircle(c), pi, gc, 0);
}

int32_t CircleStroke(IMG_GeometricShape* s, IMG_PageInterface* pi, IMG_TagFilter* f, IMG_GraphicsContext* gc) {
  return StrokeOutline(s->context, OfCircle(reinterpret_cast<IMG_CircleShape*>(s)), pi, f, gc);
}

int32_t CircleAppend(IMG_GeometricShape* s, IMG_Path* path, IMG_GraphicsContext*, int32_t transform) {
  auto* c = reinterpret_cast<IMG_CircleShape*>(s);
  if (!path) return -1;
  if (c->radius <= 1e-4f) c->cachedDisc = 0;
  return AppendOutline(OfCircle(c), path, transform);
}

}  // namespace

// Copies the centre and checks neither radii nor angles; bad angles show up later as -1 when an
// outline is built. The context must outlive the shape, since destroy frees through it.
IMG_GeometricShape* IMG_EllipseShape_Create(IMG_Context* context, float rx, float ry, const IMG_Point* centre,
                                            float start, float end, int32_t kind) {
  if (!context || !centre) return nullptr;
  void* block = IMG_Alloc(context, sizeof(IMG_EllipseShape));
  if (!block) return nullptr;
  auto* e = new (block) IMG_EllipseShape{};
  e->base = {EllipseDestroy, EllipseFill, EllipseFillDevice, EllipseStroke, EllipseAppend, context};
  e->centre = *centre;
  e->rx = rx;
  e->ry = ry;
  e->start = start;
  e->end = end;
  e->kind = kind;
  return &e->base;
}

IMG_GeometricShape* IMG_CircleShape_Create(IMG_Context* context, float radius, const IMG_Point* centre, float start,
                                           float end, int32_t kind) {
  if (!context || !centre) return nullptr;
  void* block = IMG_Alloc(context, sizeof(IMG_CircleShape));
  if (!block) return nullptr;
  auto* c = new (block) IMG_CircleShape{};
  c->base = {CircleDestroy, CircleFill, CircleFillDevice, CircleStroke, CircleAppend, context};
  c->centre = *centre;
  c->radius = radius;
  c->start = start;
  c->end = end;
  c->kind = kind;
  c->buffer = IMG_PathBuffer_Create(context);
  // Without a buffer the shape is unusable, so the block is given back. The flag starts at zero,
  // so nothing counts as cached yet.
  if (!c->buffer) {
    IMG_Free(context, c);
    return nullptr;
  }
  return &c->base;
}

// Adds the arc as a new figure of its own. Unlike AppendOutline, a tiny radius succeeds and adds
// nothing.
int32_t IMG_ArcShape_Build(IMG_CircleShape* c, IMG_Path* path, IMG_GraphicsContext*, int32_t t) {
  if (!c || !path || !AnglesValid(c->start, c->end)) return -1;
  if (c->radius <= 1e-4f) {
    c->cachedDisc = 0;
    return 0;
  }
  IMG_BezierRecord pieces[IMG_ARC_MAX_PIECES];
  int32_t count = 0;
  Pieces(c->radius, c->radius, c->start, c->end, pieces, &count);
  if (count > 0) {
    for (int32_t i = 0; i < count; ++i) IMG_Bezier_Translate(&c->centre, &pieces[i], &pieces[i]);
    if (IMG_Path_MoveTo(path, &pieces[0].start, 1, t) != 0) return -1;
    for (int32_t i = 0; i < count; ++i) {
      const IMG_Point triple[3] = {pieces[i].c1, pieces[i].c2, pieces[i].end};
      if (IMG_Path_CurveTo(path, triple, 3, t) != 0) return -1;
    }
    // With pieces present the figure is closed straight from end to start for each kind; kind
    // matters only for the single point below.
    return IMG_Path_Close(path);
  }
  const double a = c->start * IMG_DEGREES;
  const IMG_Point p{static_cast<float>(c->centre.x + c->radius * std::cos(a)),
                    static_cast<float>(c->centre.y + c->radius * std::sin(a))};
  if (IMG_Path_MoveTo(path, &p, 1, t) != 0) return -1;
  if (c->kind != IMG_PIE) return 0;
  if (IMG_Path_LineTo(path, &c->centre, 1, t) != 0) return -1;
  return IMG_Path_LineTo(path, &p, 1, t);
}
