// Matrix and vector arithmetic of the imager: floats kept, products formed
// in double precision.
#include <cmath>
#include <utility>

#include "Imager/img_protocol.h"

namespace {

// An absolute limit, not scaled to the size of the input. A uniform scale of 0.01 has a
// determinant of about 1e-4 and already counts as singular in IMG_Matrix_Invert.
constexpr double kTolerance = 1e-4;

bool Tiny(float v) { return std::fabs(v) < IMG_EPSILON; }

// Points are row vectors: a and c feed x, b and d feed y. The coordinates come in by value, so the
// outputs may overwrite their source, and each sum is rounded to float only once.
void Apply(const IMG_Matrix* m, float x, float y, float* outX, float* outY) {
  const double nx = double(m->a) * x + double(m->c) * y + m->tx;
  const double ny = double(m->b) * x + double(m->d) * y + m->ty;
  *outX = float(nx);
  *outY = float(ny);
}

}  // namespace

int32_t IMG_Matrix_TransformPoints(const IMG_Matrix* matrix, int32_t count, const IMG_Point* source,
                                   IMG_Point* destination) {
  for (int32_t i = 0; i < count; ++i) {
    const IMG_Point p = source[i];  // source and destination may be one array
    Apply(matrix, p.x, p.y, &destination[i].x, &destination[i].y);
  }
  return 0;
}

int32_t IMG_Matrix_TransformXY(const IMG_Matrix* matrix, int32_t count, const float* sourceX, const float* sourceY,
                               float* destinationX, float* destinationY) {
  for (int32_t i = 0; i < count; ++i) {
    // Both coordinates are read before either is written, so the destination arrays may be the
    // source arrays.
    const float x = sourceX[i];
    const float y = sourceY[i];
    Apply(matrix, x, y, &destinationX[i], &destinationY[i]);
  }
  return 0;
}

// Leaves out tx and ty, because a direction or an extent does not change when the origin moves.
int32_t IMG_Matrix_TransformVectors(const IMG_Matrix* matrix, int32_t count, const IMG_Point* source,
                                    IMG_Point* destination) {
  for (int32_t i = 0; i < count; ++i) {
    // The copy matters when working in place, as IMG_Matrix_TransformPenVector does: y still needs
    // the old x after the new one is stored.
    const IMG_Point p = source[i];
    destination[i].x = float(double(matrix->a) * p.x + double(matrix->c) * p.y);
    destination[i].y = float(double(matrix->b) * p.x + double(matrix->d) * p.y);
  }
  return 0;
}

// Sorts the matrix by the signs of its entries. The codes from 100 up are those with a negative
// determinant, which means mirrored; -1 means the axes do not land on axes.
IMG_Orientation IMG_Matrix_Orientation(const IMG_Matrix* m) {
  if (Tiny(m->b) && Tiny(m->c)) {
    if (m->a > 0 && m->d > 0) return 0;
    if (m->a < 0 && m->d < 0) return 18;
    if (m->a > 0 && m->d < 0) return 100;
    if (m->a < 0 && m->d > 0) return 118;
    // Reached when a or d is zero, an all-zero matrix included; such a matrix counts as upright.
    return 0;
  }
  if (!Tiny(m->a) || !Tiny(m->d)) return -1;
  if (m->b > 0 && m->c < 0) return 9;
  if (m->b < 0 && m->c > 0) return 27;
  if (m->b > 0 && m->c > 0) return 109;
  if (m->b < 0 && m->c < 0) return 127;
  return 0;
}

// Moves the transformed point to the box's corner with the smallest x and y. width and height are
// extents on the device, so they are not exchanged for quarter turns. With a = d = -1 and tx = ty
// = 100, point (10, 20) and size 30 by 40 give (90, 80), then (60, 40). On -1, device is left
// untouched.
int32_t IMG_Matrix_TransformOrigin(const IMG_Matrix* matrix, const IMG_Point* point, uint16_t width, uint16_t height,
                                   IMG_Point* device) {
  const IMG_Orientation code = IMG_Matrix_Orientation(matrix);
  IMG_Point p;
  Apply(matrix, point->x, point->y, &p.x, &p.y);
  switch (code) {
    case 0:
    case 109:
      break;
    case 9:
    case 118:
      p.x -= width;
      break;
    case 18:
    case 127:
      p.x -= width;
      p.y -= height;
      break;
    case 27:
    case 100:
      p.y -= height;
      break;
    default:
      return -1;
  }
  *device = p;
  return 0;
}

// Puts the corners back in order after a turn or mirror, provided corner1 held the smaller
// coordinates. For b = 1, c = -1, the corners (0, 0) and (10, 20) become (0, 0) and (-20, 10), and
// swapping x gives (-20, 0) and (0, 10).
int32_t IMG_Matrix_TransformBox(const IMG_Matrix* matrix, const IMG_Point* corner1, const IMG_Point* corner2,
                                IMG_Point* topLeft, IMG_Point* bottomRight) {
  IMG_Point p1;
  IMG_Point p2;
  Apply(matrix, corner1->x, corner1->y, &p1.x, &p1.y);
  Apply(matrix, corner2->x, corner2->y, &p2.x, &p2.y);
  const IMG_Orientation code = IMG_Matrix_Orientation(matrix);
  int32_t result = 0;
  switch (code) {
    case 0:
    case 109:
      break;
    case 9:
    case 118:
      std::swap(p1.x, p2.x);
      break;
    case 18:
    case 127:
      std::swap(p1, p2);
      break;
    case 27:
    case 100:
      std::swap(p1.y, p2.y);
      break;
    default:
      // Unlike IMG_Matrix_TransformOrigin, the outputs are still written here, with the corners
      // transformed but not ordered.
      result = -1;
  }
  *topLeft = p1;
  *bottomRight = p2;
  return result;
}

// Turns the unit direction by a quarter, scales it to the pen width, transforms it and measures
// the result. Direction (1, 0), pen 2 and a matrix with a = 1, d = 3 give (0, 2), then (0, 6), so
// 6.
float IMG_Matrix_TransformPenVector(const IMG_Matrix* matrix, const IMG_Point* direction, float penWidth) {
  IMG_Vector v = *direction;
  // A zero direction has no normal, so the diagonal stands in for it.
  if (v.x == 0 && v.y == 0) v = {1, 1};
  IMG_Vector_Normalize(&v);
  IMG_Vector n{float(-double(v.y) * penWidth), float(double(v.x) * penWidth)};
  IMG_Matrix_TransformVectors(matrix, 1, &n, &n);
  return IMG_Vector_Length(&n);
}

// Applies m first and l second. l has no translation of its own, but it still transforms that of
// m.
void IMG_Matrix_Multiply(const IMG_Matrix* m, const IMG_LinearMatrix* l, IMG_Matrix* result) {
  const IMG_Matrix in = *m;  // result may be m
  result->a = float(double(in.a) * l->a + double(in.b) * l->c);
  result->b = float(double(in.a) * l->b + double(in.b) * l->d);
  result->c = float(double(in.c) * l->a + double(in.d) * l->c);
  result->d = float(double(in.c) * l->b + double(in.d) * l->d);
  result->tx = float(double(in.tx) * l->a + double(in.ty) * l->c);
  result->ty = float(double(in.tx) * l->b + double(in.ty) * l->d);
}

// Returns 1 when circles do not stay circles, so 0 is the good case. a = d = 2 gives 0; a = 1, d =
// 2 gives 1.
int32_t IMG_Matrix_IsNotSimilarity(const IMG_Matrix* m) {
  // Dividing by this length makes the tolerance independent of the overall scale.
  const double norm = std::sqrt(double(m->a) * m->a + double(m->b) * m->b);
  if (norm == 0) return 1;  // the first column vanishes: circles collapse
  const double a = m->a / norm;
  const double b = m->b / norm;
  const double c = m->c / norm;
  const double d = m->d / norm;
  const bool round = std::fabs((c * c + a * a) - (d * d + b * b)) <= kTolerance && std::fabs(d * c + b * a) <= kTolerance;
  return round ? 0 : 1;
}

int32_t IMG_Matrix_Invert(const IMG_Matrix* m, IMG_MatrixD* inverse) {
  const double a = m->a, b = m->b, c = m->c, d = m->d, tx = m->tx, ty = m->ty;
  const double det = a * d - b * c;
  // Refuses before anything is written, so inverse keeps its old content on -1.
  if (std::fabs(det) <= kTolerance) return -1;
  const double r = 1.0 / det;
  inverse->m00 = d * r;
  inverse->m01 = -b * r;
  inverse->m02 = 0;
  inverse->m10 = -c * r;
  inverse->m11 = a * r;
  inverse->m12 = 0;
  // Undoes the translation in the inverted scale: a = d = 2 and tx = 10 give m00 = 0.5 and m20 =
  // -5, which takes 12 back to 1.
  inverse->m20 = (ty * c - tx * d) * r;
  inverse->m21 = -(ty * a - b * tx) * r;
  inverse->m22 = (a * d - b * c) * r;
  return 0;
}

// Reads only the first two columns, so the matrix must be affine, as IMG_Matrix_Invert makes it.
int32_t IMG_Matrix_TransformPointsD(const IMG_MatrixD* m, int32_t count, const IMG_Point* source,
                                    IMG_Point* destination) {
  for (int32_t i = 0; i < count; ++i) {
    const double x = source[i].x;
    const double y = source[i].y;
    destination[i].x = float(x * m->m00 + y * m->m10 + m->m20);
    destination[i].y = float(x * m->m01 + y * m->m11 + m->m21);
  }
  return 0;
}

void IMG_Vector_Sub(IMG_Vector* v, const IMG_Vector* w) {
  v->x -= w->x;
  v->y -= w->y;
}

void IMG_Vector_Add(IMG_Vector* v, const IMG_Vector* w) {
  v->x += w->x;
  v->y += w->y;
}

float IMG_Vector_Length(const IMG_Vector* v) {
  const double s = double(v->x) * v->x + double(v->y) * v->y;
  return s == 0 ? 0.0f : float(std::sqrt(s));
}

void IMG_Vector_Scale(IMG_Vector* v, float factor) {
  v->x = float(double(v->x) * factor);
  v->y = float(double(v->y) * factor);
}

float IMG_Vector_Dot(const IMG_Vector* v, const IMG_Vector* w) {
  return float(double(v->x) * w->x + double(v->y) * w->y);
}

void IMG_Vector_Normalize(IMG_Vector* v) {
  // Leaves a vector near zero as it is, which avoids a division by zero; the result then does not
  // have length 1.
  if (Tiny(v->x) && Tiny(v->y)) return;
  const double length = std::sqrt(double(v->x) * v->x + double(v->y) * v->y);
  v->x = float(v->x / length);
  v->y = float(v->y / length);
}

// Intersects the endless lines through a, b and c, d, so the point may lie outside both segments.
// For (0, 0), (2, 0) and (5, -1), (5, 1), den is -4 and t is 2.5, giving (5, 0).
int32_t IMG_Vector_Intersect(const IMG_Point* a, const IMG_Point* b, const IMG_Point* c, const IMG_Point* d,
                             IMG_Point* point) {
  // Zero when the lines are parallel or when either pair of points coincides.
  const double den = (double(b->x) - a->x) * (double(c->y) - d->y) - (double(b->y) - a->y) * (double(c->x) - d->x);
  if (std::fabs(den) <= kTolerance) {
    *point = {0, 0};
    return -1;
  }
  const double t = ((double(c->x) - a->x) * (double(c->y) - d->y) - (double(c->y) - a->y) * (double(c->x) - d->x)) / den;
  point->x = float(a->x + (double(b->x) - a->x) * t);
  point->y = float(a->y + (double(b->y) - a->y) * t);
  return 0;
}
