/*
 * Curves are turned into line points by repeated halving, and arcs, circles and ellipses are built
 * as Bezier records that can be fed to that flattening. Arcs are cut at the quarter turns, and an
 * ellipse is an arc of its smaller radius stretched along one axis. Several functions treat a
 * record as four points in a row, so its layout matters. Failures return -1, and points already
 * put in a buffer stay there.
 */
#include "curves.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Beyond this magnitude device coordinates have lost their fraction and a
// flattened curve would need far more pieces than a page can show.
constexpr float kMaxCoordinate = 1 << 22;
// Enough halvings for any sane curve at a tolerance of one device unit; it
// also ends the recursion for input that slipped past the checks.
constexpr int32_t kMaxDepth = 18;

IMG_Point Mid(const IMG_Point& a, const IMG_Point& b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// Halves at t = 0.5: (S, M, m01, m012) and (M, E, m123, m23).
void Halve(const IMG_BezierRecord& r, IMG_BezierRecord& left, IMG_BezierRecord& right) {
  const IMG_Point m01 = Mid(r.start, r.c1), m12 = Mid(r.c1, r.c2), m23 = Mid(r.c2, r.end);
  const IMG_Point m012 = Mid(m01, m12), m123 = Mid(m12, m23);
  const IMG_Point m = Mid(m012, m123);
  // left must not be r itself, because r.end is still read for right after left is written.
  left = {r.start, m, m01, m012};
  right = {m, r.end, m123, m23};
}

// Compares the curve's midpoint with the chord's and halves again while they lie further apart
// than the tolerance. It adds the midpoint and the end but never the start, which must already be
// in the buffer. At most 2^18 leaves of two points come from one call at depth 0.
int32_t Flatten(const IMG_BezierRecord& half, float tolerance, IMG_PathBuffer* b, int32_t depth) {
  IMG_BezierRecord q1, q2;
  Halve(half, q1, q2);
  IMG_Point gap = Mid(half.start, half.end);
  IMG_Vector_Sub(&gap, &q1.end);
  if (IMG_Vector_Length(&gap) <= tolerance || depth >= kMaxDepth) {
    if (IMG_PathBuffer_AddPoint(b, &q1.end) != 0) return -1;
    return IMG_PathBuffer_AddPoint(b, &half.end);
  }
  if (Flatten(q1, tolerance, b, depth + 1) != 0) return -1;
  return Flatten(q2, tolerance, b, depth + 1);
}

void Reverse(IMG_BezierRecord& r) {
  // Both pairs are swapped: the curve keeps its shape and only runs the other way.
  std::swap(r.start, r.end);
  std::swap(r.c1, r.c2);
}

// One Bezier piece of the circle of radius r from angle a to b.
IMG_BezierRecord ArcPiece(double r, double a, double b) {
  const double theta = b - a;
  // Handle length for the sweep: a quarter turn at radius 100 gives about 55.23. A decreasing arc
  // has a negative theta and so a negative h, which turns the handles round. Equal angles would
  // divide zero by zero, so callers must not pass them.
  const double h = 1.3333333333333333 * r * (1 - std::cos(theta / 2)) / std::sin(theta / 2);
  const double sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
  IMG_BezierRecord p;
  p.start = {static_cast<float>(r * ca), static_cast<float>(r * sa)};
  p.end = {static_cast<float>(r * cb), static_cast<float>(r * sb)};
  p.c1 = {static_cast<float>(r * ca - h * sa), static_cast<float>(r * sa + h * ca)};
  p.c2 = {static_cast<float>(r * cb + h * sb), static_cast<float>(r * sb - h * cb)};
  return p;
}

double EllipseAngle(double theta, double rx, double ry) {
  const double q = theta / IMG_QUARTER_TURN;
  // On the axes both angles agree, and near the vertical one the tangent grows without bound, so
  // theta is kept.
  if (std::fabs(q - std::round(q)) * IMG_QUARTER_TURN < 1e-4) return theta;
  // Turns the angle of a radial line into the ellipse parameter. With rx 2 and ry 1, 45 degrees
  // becomes atan(2), about 63.43. atan only answers between -90 and 90 degrees, so the two
  // additions restore the half turn: 135 gives -63.43 + 180 = 116.57, and 225 gives 243.43.
  double t = std::atan(std::tan(theta) * rx / ry);
  if (t < 0) t += IMG_PI;
  if (theta >= IMG_PI) t += IMG_PI;
  return t;
}

double EllipseEndAngle(double theta, double rx, double ry) {
  // An end past the full turn is converted within the first turn and moved back, so it stays
  // beyond the start: 405 degrees becomes 63.43 + 360 for the same radii.
  if (theta > IMG_TWO_PI) return EllipseAngle(theta - IMG_TWO_PI, rx, ry) + IMG_TWO_PI;
  return EllipseAngle(theta, rx, ry);
}

}  // namespace

bool IMG_Geometry_Sane(const IMG_Point* points, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    // Written as a negated <= because a NaN fails every comparison; a plain > would let it
    // through.
    if (!(std::fabs(points[i].x) <= kMaxCoordinate) || !(std::fabs(points[i].y) <= kMaxCoordinate)) return false;
  }
  return true;
}

int32_t IMG_Bezier_Split(const IMG_BezierRecord* r, float tolerance, IMG_PathBuffer* b, int32_t flags) {
  // The four points are read as an array from start on. The negated test also refuses a NaN
  // tolerance.
  if (!IMG_Geometry_Sane(&r->start, 4) || !(tolerance > 0)) return -1;
  IMG_BezierRecord left, right;
  // The first halving is unconditional. An S-shaped curve such as (0,0), (10,30), (20,-30), (30,0)
  // has its midpoint exactly on the chord's and would otherwise pass as a straight line.
  Halve(*r, left, right);
  // A continuation adds no start point, so the figure's last point must already be the record's
  // start.
  const int32_t start = (flags & 1) ? IMG_PathBuffer_BeginContinuation(b, nullptr)
                                    : IMG_PathBuffer_BeginFigure(b, &r->start);
  if (start != 0) return -1;
  if (Flatten(left, tolerance, b, 0) != 0 || Flatten(right, tolerance, b, 0) != 0) return -1;
  switch ((flags >> 1) & 3) {
    case 0:
      return IMG_PathBuffer_AddEnd(b);
    case 1:
      return IMG_PathBuffer_AddClose(b);
    default:
      return 0;
  }
}

int32_t IMG_Bezier_AddCurves(IMG_PathBuffer* b, const IMG_BezierRecord* records, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    // Flags 5 are bit 0 plus the value 2 in bits 1-2: continue the figure and write no end entry.
    // The caller begins the figure at the first record's start and ends it.
    if (IMG_Bezier_Split(&records[i], 1.0f, b, 5) != 0) return -1;
  }
  return 0;
}

void IMG_Bezier_Translate(const IMG_Point* o, const IMG_BezierRecord* r, IMG_BezierRecord* out) {
  *out = *r;
  for (IMG_Point* p : {&out->start, &out->end, &out->c1, &out->c2}) IMG_Vector_Add(p, o);
}

void IMG_Bezier_TransformLinear(const IMG_Matrix* m, const IMG_BezierRecord* r, IMG_BezierRecord* out) {
  IMG_Matrix_TransformVectors(m, 4, &r->start, &out->start);
}

int32_t IMG_Bezier_Mirror(const IMG_BezierRecord* r, IMG_BezierRecord* out, int32_t angle) {
  // Working on a copy lets out be r, and leaves out untouched when the angle is refused.
  IMG_BezierRecord m = *r;
  for (IMG_Point* p : {&m.start, &m.end, &m.c1, &m.c2}) {
    const IMG_Point v = *p;
    switch (angle) {
      case 45:
        *p = {v.y, v.x};
        break;
      case 90:
        *p = {-v.x, v.y};
        break;
      case 135:
        *p = {-v.y, -v.x};
        break;
      case 180:
        *p = {v.x, -v.y};
        break;
      default:
        return -1;
    }
  }
  *out = m;
  return 0;
}

int32_t IMG_Bezier_QuarterCircle(float r, IMG_BezierRecord* out, int32_t quadrant) {
  const float kr = static_cast<float>(0.5522847498309199 * static_cast<double>(r));
  IMG_BezierRecord q{{r, 0}, {0, r}, {r, kr}, {kr, r}};
  switch (quadrant) {
    case 0:
      break;
    case 1:
      for (IMG_Point* p : {&q.start, &q.end, &q.c1, &q.c2}) p->x = -p->x;
      // Mirroring one axis makes the piece run backwards, from (-r, 0) to (0, r). Reversing it
      // restores increasing angles, so quadrant 1 starts where quadrant 0 ends. Quadrant 2 negates
      // both axes, which is a rotation and needs no reversal.
      Reverse(q);
      break;
    case 2:
      for (IMG_Point* p : {&q.start, &q.end, &q.c1, &q.c2}) *p = {-p->x, -p->y};
      break;
    case 3:
      for (IMG_Point* p : {&q.start, &q.end, &q.c1, &q.c2}) p->y = -p->y;
      Reverse(q);
      break;
    default:
      return -1;
  }
  *out = q;
  return 0;
}

void IMG_Arc_Generate(double radius, double start, double end, IMG_BezierRecord* records, int32_t* count,
                      int32_t increasing) {
  *count = 0;
  // Equal angles mean no arc, not a full circle; a full turn needs angles that differ.
  if (start == end) return;
  double cur = start;
  if (increasing) {
    // 300 to 30 degrees becomes 300 to 390 and is cut at 360.
    if (end <= start) end += IMG_TWO_PI;
    // The first cut is the quarter turn strictly after the start, so a start of 90 degrees goes on
    // to 180. The count limit leaves one slot for the last piece.
    for (double m = (std::floor(cur / IMG_QUARTER_TURN) + 1) * IMG_QUARTER_TURN;
         m < end && *count < IMG_ARC_MAX_PIECES - 1; m += IMG_QUARTER_TURN) {
      if (m > cur) records[(*count)++] = ArcPiece(radius, cur, m);
      cur = m;
    }
  } else {
    if (end >= start) end -= IMG_TWO_PI;
    for (double m = (std::ceil(cur / IMG_QUARTER_TURN) - 1) * IMG_QUARTER_TURN;
         m > end && *count < IMG_ARC_MAX_PIECES - 1; m -= IMG_QUARTER_TURN) {
      if (m < cur) records[(*count)++] = ArcPiece(radius, cur, m);
      cur = m;
    }
  }
  // The rest up to the end, which is the whole arc when no quarter turn lies inside it.
  if (cur != end) records[(*count)++] = ArcPiece(radius, cur, end);
}

void IMG_Ellipse_Generate(double rx, double ry, double start, double end, IMG_BezierRecord* records,
                          int32_t* count, int32_t increasing) {
  if (rx == ry) {
    IMG_Arc_Generate(rx, start, end, records, count, increasing);
    return;
  }
  if (rx > 1e-4 && ry > 1e-4 && start != end) {
    start = EllipseAngle(start, rx, ry);
    end = EllipseEndAngle(end, rx, ry);
  }
  // Takes the smaller radius, so the factor is never below 1. For rx 2, ry 1 and a start of 45
  // degrees, the unit circle point (0.447, 0.894) is stretched to (0.894, 0.894), back on the 45
  // degree line.
  IMG_Arc_Generate(std::min(rx, ry), start, end, records, count, increasing);
  const bool stretchY = rx < ry;
  const float factor = static_cast<float>(stretchY ? ry / rx : rx / ry);
  for (int32_t i = 0; i < *count; ++i) {
    for (IMG_Point* p : {&records[i].start, &records[i].end, &records[i].c1, &records[i].c2}) {
      if (stretchY)
        p->y *= factor;
      else
        p->x *= factor;
    }
  }
}

void IMG_Circle_Generate(float radius, IMG_BezierRecord* records, int32_t direction) {
  for (int32_t q = 0; q < 4; ++q) IMG_Bezier_QuarterCircle(radius, &records[q], q);
  if (direction == 1) return;
  // The other way round: from (r, 0) down through (0, -r).
  IMG_BezierRecord reversed[4];
  for (int32_t q = 0; q < 4; ++q) {
    // Order and direction must both turn: quadrant 3 reversed runs from (r, 0) to (0, -r), where
    // quadrant 2 reversed takes over.
    reversed[q] = records[3 - q];
    Reverse(reversed[q]);
  }
  for (int32_t q = 0; q < 4; ++q) records[q] = reversed[q];
}
