// The pen's painting variants: outline (pieces collected into one outline
// for raster operations other than a plain copy), transformed (a matrix
// that does not keep circles round: widths measured per segment, pieces
// painted at once) and uniform (one device width, pieces painted at once).
#include <algorithm>
#include <cmath>

#include "Imager/Path/shapes/ellipse_shapes.h"
#include "Imager/Path/stroke/stroker.h"
#include "pen_shapes.h"

namespace {

// Outline and Transformed share the geometry that depends on direction and differ in where the
// pieces go, the collector or the page. Uniform uses the one device width throughout and takes its
// points through the pen's offset.
enum class Variant { Outline, Transformed, Uniform };

bool Same(const IMG_Point& a, const IMG_Point& b) { return a.x == b.x && a.y == b.y; }
// Tested on each axis separately and strictly, so this is a square around b and not a distance.
bool Within(const IMG_Point& a, const IMG_Point& b, float tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

// A device direction back in user space.
IMG_Point UserDirection(const IMG_Stroker* pen, IMG_Point d) {
  // Only the four linear terms are used: d is a difference of points, and a translation would
  // falsify it.
  const IMG_MatrixD& m = pen->inverse;
  return {static_cast<float>(d.x * m.m00 + d.y * m.m10), static_cast<float>(d.x * m.m01 + d.y * m.m11)};
}

// The device normal of half the pen's width across the device direction d:
// the user-space normal mapped by the matrix, or one of the device width.
IMG_Point HalfNormal(const IMG_Stroker* pen, Variant v, IMG_Point d) {
  const IMG_Point origin{0, 0};
  IMG_Point n;
  if (v == Variant::Uniform) {
    IMG_Geometry_UnitNormal(&origin, &d, &n);
    IMG_Vector_Scale(&n, pen->width / 2);
    return n;
  }
  // Under an uneven matrix the width depends on the direction. With x scaled by 4, y by 1 and a
  // line width of 2, a horizontal line gets a half normal of length 1 and a vertical one of length
  // 4. The result need not be perpendicular to d in device space, so it cannot be replaced by a
  // device normal.
  const IMG_Point u = UserDirection(pen, d);
  IMG_Geometry_UnitNormal(&origin, &u, &n);
  IMG_Vector_Scale(&n, pen->gc->lineWidth / 2);
  IMG_Matrix_TransformVectors(&pen->gc->ctm, 1, &n, &n);
  return n;
}

// Half the pen's width along the device direction d, in device space.
IMG_Point HalfAlong(const IMG_Stroker* pen, Variant v, IMG_Point d) {
  if (v == Variant::Uniform) {
    IMG_Vector_Normalize(&d);
    IMG_Vector_Scale(&d, pen->width / 2);
    return d;
  }
  IMG_Point u = UserDirection(pen, d);
  IMG_Vector_Normalize(&u);
  IMG_Vector_Scale(&u, pen->gc->lineWidth / 2);
  IMG_Matrix_TransformVectors(&pen->gc->ctm, 1, &u, &u);
  return u;
}

// Outside Uniform the answer holds for the direction from s to e only, so the callers' limits of
// 1.5 and 2 are tested anew for each segment.
float DeviceWidth(const IMG_Stroker* pen, Variant v, const IMG_Point& s, const IMG_Point& e) {
  if (v == Variant::Uniform) return pen->width;
  const IMG_Point u = UserDirection(pen, {e.x - s.x, e.y - s.y});
  return IMG_Matrix_TransformPenVector(&pen->gc->ctm, &u, pen->gc->lineWidth);
}

// The pen's offset is added here for Uniform only. Callers pass points that have not been moved,
// otherwise the offset would count twice.
IMG_Point Moved(const IMG_Stroker* pen, Variant v, const IMG_Point& p) {
  if (v != Variant::Uniform) return p;
  IMG_Point out;
  IMG_Stroker_Offset(pen, &p, &out);
  return out;
}

// Reuses the pen's single polygon shape, which takes at most four points, so each call overwrites
// the piece before it. The points must be in order round the figure.
int32_t Polygon(IMG_Stroker* pen, Variant v, const IMG_Point* points, int32_t count, bool widen = true) {
  auto* shape = reinterpret_cast<IMG_PolygonShape*>(pen->polygonShape);
  shape->count = count;
  for (int32_t i = 0; i < count; ++i) shape->points[i] = Moved(pen, v, points[i]);
  if (v == Variant::Outline) {
    // Every piece turns the way the circles do, so that overlapping pieces
    // add up under the winding rule instead of cancelling.
    double area = 0;
    // The sum is twice the signed area. For (0,0), (0,2), (2,2), (2,0) it is -8, so that square is
    // reversed.
    for (int32_t i = 0; i < count; ++i) {
      const IMG_Point& a = shape->points[i];
      const IMG_Point& b = shape->points[(i + 1) % count];
      area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (area < 0) std::reverse(shape->points, shape->points + count);
  }
  if (v == Variant::Outline) return pen->polygonShape->appendOutline(pen->polygonShape, pen->collector, pen->gc, 0);
  // The shape is shared, so its widen setting is restored after painting. Joins pass false and are
  // painted without the extra margin.
  const int32_t keep = shape->widen;
  if (!widen) shape->widen = 0;
  const int32_t result = pen->polygonShape->fillDevice(pen->polygonShape, pen->pageInterface, pen->gc);
  shape->widen = keep;
  return result;
}

// The three variants want the circle in different spaces: device space for Outline and Uniform,
// user space for Transformed, whose fill applies the matrix itself.
int32_t Disc(IMG_Stroker* pen, Variant v, const IMG_Point& at) {
  auto* circle = reinterpret_cast<IMG_CircleShape*>(pen->tipCircle);
  switch (v) {
    case Variant::Outline:
      circle->centre = at;
      circle->radius = pen->width / 2;
      return IMG_ArcShape_Build(circle, pen->collector, pen->gc, 0);
    case Variant::Transformed: {
      // Filled through the matrix from user space, so that it is an ellipse.
      IMG_Point user;
      IMG_Matrix_TransformPointsD(&pen->inverse, 1, &at, &user);
      circle->centre = user;
      circle->radius = pen->gc->lineWidth / 2;
      return pen->tipCircle->fill(pen->tipCircle, pen->pageInterface, pen->tagFilter, pen->gc);
    }
    case Variant::Uniform:
      circle->centre = Moved(pen, v, at);
      circle->radius = pen->width / 2;
      return pen->tipCircle->fillDevice(pen->tipCircle, pen->pageInterface, pen->gc);
  }
  return -1;
}

// Applies the pen's offset itself in every variant, so it must be given unmoved points.
int32_t Hairline(IMG_Stroker* pen, const IMG_Point& s, const IMG_Point& e) {
  IMG_Point a, b;
  IMG_Stroker_Offset(pen, &s, &a);
  IMG_Stroker_Offset(pen, &e, &b);
  IMG_Rectangle line{a.x, a.y, b.x, b.y};
  return pen->pageInterface->rectangle(pen->pageInterface, &line) == 0 ? 0 : -1;
}

int32_t Segment(IMG_Stroker* pen, Variant v, const IMG_Point* s, const IMG_Point* e) {
  // Comes before the test for equal ends: a thin segment of no length still reaches the page as a
  // hairline, while a thick one paints nothing and is left to the caps.
  if (DeviceWidth(pen, v, *s, *e) < 1.5f) return Hairline(pen, *s, *e);
  if (Same(*s, *e)) return 0;
  if (v == Variant::Uniform) {
    auto* line = reinterpret_cast<IMG_ThickLineShape*>(pen->segmentShape);
    line->width = pen->width;
    line->start = Moved(pen, v, *s);
    line->end = Moved(pen, v, *e);
    return pen->segmentShape->fillDevice(pen->segmentShape, pen->pageInterface, pen->gc);
  }
  const IMG_Point n = HalfNormal(pen, v, {e->x - s->x, e->y - s->y});
  // Goes round the figure: both corners at s, then both at e starting on the same side. Swapping
  // the last two would make the sides cross.
  const IMG_Point quad[4] = {{s->x + n.x, s->y + n.y}, {s->x - n.x, s->y - n.y}, {e->x - n.x, e->y - n.y},
                             {e->x + n.x, e->y + n.y}};
  return Polygon(pen, v, quad, 4);
}

// Fills the wedge on the outer side of the turn at V between the segments p-V and V-n. Neighbours
// equal to V give no direction, and at device widths up to 2 the wedge is too small to matter;
// both cases succeed without painting.
int32_t Joint(IMG_Stroker* pen, Variant v, const IMG_Point* p, const IMG_Point* at, const IMG_Point* n) {
  const IMG_Point V = *at;
  if (Same(*p, V) || Same(V, *n)) return 0;
  const float width = DeviceWidth(pen, v, *p, V);
  if (width <= 2) return 0;
  const IMG_Point d1{V.x - p->x, V.y - p->y}, d2{n->x - V.x, n->y - V.y};
  IMG_Point n1 = HalfNormal(pen, v, d1), n2 = HalfNormal(pen, v, d2);
  // Both normals on the outer side of the turn.
  if (IMG_Vector_Dot(&d2, &n1) > 0) IMG_Vector_Scale(&n1, -1);
  // For d1 = (1,0), d2 = (0,1) and half width h, n1 becomes (0,-h), away from where the path goes
  // next, and n2 becomes (h,0), onward along the first segment.
  if (IMG_Vector_Dot(&d1, &n2) < 0) IMG_Vector_Scale(&n2, -1);
  const IMG_Point c1{V.x + n1.x, V.y + n1.y}, c2{V.x + n2.x, V.y + n2.y};
  if (Within(c1, c2, 0.1f) && Within(c1, V, 0.1f)) return 0;
  const IMG_Point triangle[3] = {c1, V, c2};
  switch (pen->gc->lineJoin) {
    case 0: {
      // The outer edges are extended until they meet. In the right-angled example the tip lies at
      // (h,-h) from V, without which there is no join to paint.
      const IMG_Point c1b{c1.x + d1.x, c1.y + d1.y}, c2b{c2.x + d2.x, c2.y + d2.y};
      IMG_Point tip;
      if (IMG_Vector_Intersect(&c1, &c1b, &c2, &c2b, &tip) != 0) return 0;
      if (Within(c1, c2, 1e-4f)) return 0;
      IMG_Point reach{tip.x - V.x, tip.y - V.y};
      // Twice the reach is the full length of the mitre. At a right angle it is about 1.41 times
      // the width, so a limit of 1 falls back to the bevel triangle and a limit of 2 keeps the
      // point.
      if (2 * IMG_Vector_Length(&reach) > pen->gc->miterLimit * width) return Polygon(pen, v, triangle, 3, false);
      const IMG_Point mitre[4] = {tip, c1, V, c2};
      return Polygon(pen, v, mitre, 4, false);
    }
    case 1: {
      // The disc is painted only where the gap between the outer corners is at least 5 device
      // units (25 is its square). At a right angle a half width of 4 gives 32 and a disc, and 3
      // gives 18 and the triangle. If the corners coincide, the half width stands in for the gap.
      IMG_Point gap{c1.x - c2.x, c1.y - c2.y};
      if (Within(c1, c2, 0.1f)) gap = {c1.x - V.x, c1.y - V.y};
      if (gap.x * gap.x + gap.y * gap.y >= 25) return Disc(pen, v, V);
      return Polygon(pen, v, triangle, 3, false);
    }
    case 2:
      return Polygon(pen, v, triangle, 3, false);
    default:
      return 0;
  }
}

int32_t Tip(IMG_Stroker* pen, Variant v, const IMG_Point* from, const IMG_Point* at) {
  IMG_Point A = *from;
  const IMG_Point B = *at;
  // A line of no length has no direction, so it is treated as coming from the left, which gives
  // its cap a definite orientation.
  if (Same(A, B)) A.x -= 10;
  if (DeviceWidth(pen, v, A, B) <= 2) return 0;
  switch (pen->gc->lineCap) {
    case 1:
      return Disc(pen, v, B);
    case 2: {
      const IMG_Point d{B.x - A.x, B.y - A.y};
      if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) return 0;
      const IMG_Point h = HalfAlong(pen, v, d);
      // The cap reaches half a pen width past the end. Only the part from B outwards is painted,
      // as the segment itself covers the rest.
      const IMG_Point beyond{B.x + h.x, B.y + h.y};
      if (v == Variant::Uniform) {
        auto* line = reinterpret_cast<IMG_ThickLineShape*>(pen->segmentShape);
        line->width = pen->width;
        line->start = Moved(pen, v, B);
        line->end = Moved(pen, v, beyond);
        return pen->segmentShape->fillDevice(pen->segmentShape, pen->pageInterface, pen->gc);
      }
      const IMG_Point n = HalfNormal(pen, v, d);
      const IMG_Point quad[4] = {{B.x + n.x, B.y + n.y}, {beyond.x + n.x, beyond.y + n.y},
                                 {beyond.x - n.x, beyond.y - n.y}, {B.x - n.x, B.y - n.y}};
      return Polygon(pen, v, quad, 4);
    }
    default:
      return 0;
  }
}

// Turns a user-space length into a device length in place. Uniform can map a horizontal vector
// whatever the segment's direction: with a = 3, b = 4 and a length of 2 that is (6,8), so 10.
int32_t LengthAcross(IMG_Stroker* pen, Variant v, const IMG_Point* s, const IMG_Point* e, float* length) {
  const IMG_Point u = UserDirection(pen, {e->x - s->x, e->y - s->y});
  if (v == Variant::Uniform) {
    const IMG_Point x{pen->gc->ctm.a * *length, pen->gc->ctm.b * *length};
    *length = IMG_Vector_Length(&x);
    return 0;
  }
  *length = IMG_Matrix_TransformPenVector(&pen->gc->ctm, &u, *length);
  return 0;
}

// The pen holds plain function pointers with no room for a variant, so the variant is bound at
// compile time, one set of functions for each.
template <Variant V>
int32_t JoinOp(IMG_Stroker* pen, const IMG_Point* p, const IMG_Point* at, const IMG_Point* n) {
  return Joint(pen, V, p, at, n);
}
template <Variant V>
int32_t CapOp(IMG_Stroker* pen, const IMG_Point* a, const IMG_Point* b) {
  return Tip(pen, V, a, b);
}
template <Variant V>
int32_t SegmentOp(IMG_Stroker* pen, const IMG_Point* s, const IMG_Point* e) {
  return Segment(pen, V, s, e);
}
template <Variant V>
int32_t LengthOp(IMG_Stroker* pen, const IMG_Point* s, const IMG_Point* e, float* length) {
  return LengthAcross(pen, V, s, e, length);
}

template <Variant V>
IMG_Stroker* Init(IMG_Context* context, IMG_PageInterface* pi, IMG_GraphicsContext* gc) {
  IMG_Stroker* pen = IMG_Stroker_InitBase(context, pi, gc);
  if (!pen) return nullptr;
  pen->joint = JoinOp<V>;
  pen->tip = CapOp<V>;
  pen->segment = SegmentOp<V>;
  pen->dashLength = LengthOp<V>;
  // Only Outline gathers its pieces. If the collector cannot be created, the pen built so far is
  // destroyed and the caller gets null, as when the base fails.
  if (V == Variant::Outline) {
    pen->collector = IMG_Path_Create(context, gc);
    if (!pen->collector) {
      IMG_Stroker_Destroy(pen);
      return nullptr;
    }
  }
  return pen;
}

}  // namespace

IMG_Stroker* IMG_PenPainter_InitOutline(IMG_Context* c, IMG_PageInterface* pi, IMG_GraphicsContext* gc) {
  return Init<Variant::Outline>(c, pi, gc);
}
IMG_Stroker* IMG_PenPainter_InitTransformed(IMG_Context* c, IMG_PageInterface* pi, IMG_GraphicsContext* gc) {
  return Init<Variant::Transformed>(c, pi, gc);
}
// Only for matrices that keep circles round, since one width is then used for every direction.
IMG_Stroker* IMG_PenPainter_InitUniform(IMG_Context* c, IMG_PageInterface* pi, IMG_GraphicsContext* gc) {
  return Init<Variant::Uniform>(c, pi, gc);
}
