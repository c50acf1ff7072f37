// The 2-bit tag filter and the matrix and vector helpers that
// img_protocol.h declares, until the imager's own implementations
// (src/img_tag_filter.cpp, src/img_matrix.cpp) are merged into this tree;
// then this file goes.
#include <cmath>
#include <new>
#include <utility>

#include "img_shape_env.h"

namespace {
// Absolute limit, not scaled to the matrix or vector: Orientation and Normalize take a smaller
// magnitude as zero.
constexpr float kZero = IMG_EPSILON;

// Gives back the block without running a destructor, so the filter must not come to own anything
// that needs one.
int32_t TagDestroy(IMG_TagFilter* f) {
  IMG_Free(f->context, f);
  return 0;
}
int32_t TagClassify(IMG_TagFilter*, const IMG_ObjectDescriptor* d, int32_t* tag) {
  *tag = d->kind;
  return 0;
}
}  // namespace

// Returns null without a context, a page interface or memory. The filter starts disabled, and
// Begin and End then leave the page alone until a caller clears that field.
IMG_TagFilter* IMG_TagFilter2Bit_Create(IMG_Context* context, IMG_PageInterface* pageInterface) {
  if (!context || !pageInterface) return nullptr;
  void* block = IMG_Alloc(context, sizeof(IMG_TagFilter));
  if (!block) return nullptr;
  auto* f = new (block) IMG_TagFilter{};
  f->context = context;
  f->pageInterface = pageInterface;
  f->destroy = TagDestroy;
  f->classify = TagClassify;
  f->disabled = 1;
  return f;
}

// Begins nest: only the one that finds beginCount at 0 classifies the object and sets the paint,
// and later ones just count. A failure returns before the count is raised, so the next Begin tries
// again.
int32_t IMG_TagFilter_Begin(IMG_TagFilter* f, IMG_PageInterface* pi, const IMG_ObjectDescriptor* d) {
  if (f->beginCount < f->endCount) return -1;
  if (f->disabled) return 0;
  if (f->beginCount == 0) {
    int32_t tag = 0;
    if (f->classify(f, d, &tag) != 0) return -1;
    if (pi->setPaint(pi, tag) != 0) return -1;
  }
  ++f->beginCount;
  return 0;
}

int32_t IMG_TagFilter_End(IMG_TagFilter* f, IMG_PageInterface* pi) {
  if (f->beginCount < f->endCount) return -1;
  if (f->disabled) return 0;
  // Raised before the test, so the End that evens the counts closes the object: after two Begins,
  // the first End sees 1 against 2 and the second sees 2 against 2.
  ++f->endCount;
  if (f->endCount == f->beginCount && pi->endObject(pi) != 0) return -1;
  return 0;
}

int32_t IMG_Matrix_TransformPoints(const IMG_Matrix* m, int32_t count, const IMG_Point* src, IMG_Point* dst) {
  for (int32_t i = 0; i < count; ++i) {
    // Both coordinates are read before either is written, so src and dst may be the same array, as
    // TransformBox and TransformPenVector pass them.
    const double x = src[i].x, y = src[i].y;
    dst[i].x = static_cast<float>(m->a * x + m->c * y + m->tx);
    dst[i].y = static_cast<float>(m->b * x + m->d * y + m->ty);
  }
  return 0;
}

int32_t IMG_Matrix_TransformVectors(const IMG_Matrix* m, int32_t count, const IMG_Point* src, IMG_Point* dst) {
  for (int32_t i = 0; i < count; ++i) {
    const double x = src[i].x, y = src[i].y;
    dst[i].x = static_cast<float>(m->a * x + m->c * y);
    dst[i].y = static_cast<float>(m->b * x + m->d * y);
  }
  return 0;
}

// Names the axis-parallel position a matrix gives, or -1 when it slants. Codes 9, 18 and 27 are
// the quarter turns, and those from 100 up have a negative determinant, so they mirror.
IMG_Orientation IMG_Matrix_Orientation(const IMG_Matrix* m) {
  if (std::fabs(m->b) < kZero && std::fabs(m->c) < kZero) {
    if (m->a > 0 && m->d > 0) return 0;
    if (m->a < 0 && m->d < 0) return 18;
    if (m->a > 0 && m->d < 0) return 100;
    if (m->a < 0 && m->d > 0) return 118;
    return 0;
  }
  // Here b or c is not near zero, so a diagonal term that is not near zero either means a slant.
  if (std::fabs(m->a) >= kZero || std::fabs(m->d) >= kZero) return -1;
  if (m->b > 0 && m->c < 0) return 9;
  if (m->b < 0 && m->c > 0) return 27;
  if (m->b > 0 && m->c > 0) return 109;
  if (m->b < 0 && m->c < 0) return 127;
  return 0;
}

// Expects p1 to hold the smaller x and y, and swaps whichever coordinate the matrix reverses so
// that tl does again. With b = 1, c = -1, the box (1,2)-(3,5) maps to (-2,1) and (-5,3), and
// swapping x gives (-5,1)-(-2,3). On -1 the corners are transformed but not ordered.
int32_t IMG_Matrix_TransformBox(const IMG_Matrix* m, const IMG_Point* p1, const IMG_Point* p2, IMG_Point* tl,
                                IMG_Point* br) {
  IMG_Point a = *p1, b = *p2;
  IMG_Matrix_TransformPoints(m, 1, &a, &a);
  IMG_Matrix_TransformPoints(m, 1, &b, &b);
  const IMG_Orientation o = IMG_Matrix_Orientation(m);
  *tl = a;
  *br = b;
  if (o < 0) return -1;
  if (o == 9 || o == 118 || o == 18 || o == 127) std::swap(tl->x, br->x);
  if (o == 27 || o == 100 || o == 18 || o == 127) std::swap(tl->y, br->y);
  return 0;
}

// Transforms a vector of length width at right angles to the direction and measures it. With a =
// 2, d = 1 and width 3, a horizontal direction gives 3 and a vertical one 6.
float IMG_Matrix_TransformPenVector(const IMG_Matrix* m, const IMG_Point* direction, float width) {
  IMG_Point d = *direction;
  if (d.x == 0 && d.y == 0) d = {1, 1};
  IMG_Vector_Normalize(&d);
  IMG_Point n{-d.y * width, d.x * width};
  IMG_Matrix_TransformVectors(m, 1, &n, &n);
  return IMG_Vector_Length(&n);
}

// Returns 0 for a similarity, mirrored or not: (a, c) and (b, d) must be equally long and
// perpendicular. Dividing by s first makes the tolerance independent of scale.
int32_t IMG_Matrix_IsNotSimilarity(const IMG_Matrix* m) {
  const double s = std::sqrt(static_cast<double>(m->a) * m->a + static_cast<double>(m->b) * m->b);
  if (s == 0) return 1;
  const double a = m->a / s, b = m->b / s, c = m->c / s, d = m->d / s;
  return (std::fabs((c * c + a * a) - (d * d + b * b)) <= 1e-4 && std::fabs(d * c + b * a) <= 1e-4) ? 0 : 1;
}

int32_t IMG_Matrix_Invert(const IMG_Matrix* m, IMG_MatrixD* r) {
  const double a = m->a, b = m->b, c = m->c, d = m->d, tx = m->tx, ty = m->ty;
  const double det = a * d - b * c;
  // The limit is absolute: a uniform scale of 0.005 has a determinant of 0.000025 and is refused,
  // with r left as it was.
  if (std::fabs(det) <= 1e-4) return -1;
  const double k = 1 / det;
  *r = {d * k, -b * k, 0, -c * k, a * k, 0, (ty * c - tx * d) * k, -(ty * a - b * tx) * k, (a * d - b * c) * k};
  return 0;
}

// Uses only the first two columns and never divides by a third coordinate, so it suits affine
// matrices such as Invert makes.
int32_t IMG_Matrix_TransformPointsD(const IMG_MatrixD* m, int32_t count, const IMG_Point* src, IMG_Point* dst) {
  for (int32_t i = 0; i < count; ++i) {
    const double x = src[i].x, y = src[i].y;
    dst[i].x = static_cast<float>(x * m->m00 + y * m->m10 + m->m20);
    dst[i].y = static_cast<float>(x * m->m01 + y * m->m11 + m->m21);
  }
  return 0;
}

void IMG_Vector_Sub(IMG_Point* a, const IMG_Point* b) {
  a->x -= b->x;
  a->y -= b->y;
}
void IMG_Vector_Add(IMG_Point* a, const IMG_Point* b) {
  a->x += b->x;
  a->y += b->y;
}
float IMG_Vector_Length(const IMG_Point* v) {
  // Squared as doubles, since the square of a large float such as 1e30 would overflow a float.
  const double s = static_cast<double>(v->x) * v->x + static_cast<double>(v->y) * v->y;
  return s == 0 ? 0.0f : static_cast<float>(std::sqrt(s));
}
void IMG_Vector_Scale(IMG_Point* v, float f) {
  v->x *= f;
  v->y *= f;
}
float IMG_Vector_Dot(const IMG_Point* a, const IMG_Point* b) {
  return static_cast<float>(static_cast<double>(a->x) * b->x + static_cast<double>(a->y) * b->y);
}
void IMG_Vector_Normalize(IMG_Point* v) {
  // Such a short vector is left as it is, so callers can't count on unit length afterwards.
  if (std::fabs(v->x) < kZero && std::fabs(v->y) < kZero) return;
  const float l = IMG_Vector_Length(v);
  if (l == 0) return;
  v->x /= l;
  v->y /= l;
}
// Meets the endless lines through a, b and c, d, as t is not held to 0 to 1. For (0,0)-(4,4) and
// (0,4)-(4,0), den is 32 and t is 16 / 32, giving (2,2). Nearly parallel lines give -1 and (0,0).
int32_t IMG_Vector_Intersect(const IMG_Point* a, const IMG_Point* b, const IMG_Point* c, const IMG_Point* d,
                             IMG_Point* out) {
  const double den = (static_cast<double>(b->x) - a->x) * (static_cast<double>(c->y) - d->y) -
                     (static_cast<double>(b->y) - a->y) * (static_cast<double>(c->x) - d->x);
  if (std::fabs(den) <= 1e-4) {
    *out = {0, 0};
    return -1;
  }
  const double t = ((static_cast<double>(c->x) - a->x) * (static_cast<double>(c->y) - d->y) -
                    (static_cast<double>(c->y) - a->y) * (static_cast<double>(c->x) - d->x)) /
                   den;
  out->x = static_cast<float>(a->x + (static_cast<double>(b->x) - a->x) * t);
  out->y = static_cast<float>(a->y + (static_cast<double>(b->y) - a->y) * t);
  return 0;
}
