/*
 * Builds the pen state that stroking needs, picks a painting variant from the raster operation and
 * the matrix, and releases the pen again. InitBase leaves the paint callbacks null, so a pen
 * straight from it cannot paint yet. A collecting pen needs FillCollected after its last piece, or
 * the gathered outline stays unpainted.
 */
#include "stroker.h"

#include <cmath>
#include <initializer_list>
#include <new>

#include "Imager/Path/shapes/ellipse_shapes.h"
#include "Imager/Path/fill/outline_fill.h"
#include "Imager/RopReduction/pen/pen_shapes.h"

// Moves atan2's negative half up by a full turn: (0, -1) gives -pi/2 and returns about 4.712.
double IMG_Geometry_Angle(double x, double y) {
  const double a = std::atan2(y, x);
  return a < 0 ? a + 6.2831853071796 : a;
}

// The side the normal falls on depends on the slope: (3, 4) gives (-0.8, 0.6), while (3, -4) gives
// (-0.8, -0.6).
void IMG_Geometry_UnitNormal(const IMG_Point* p, const IMG_Point* q, IMG_Point* out) {
  const IMG_Point d{q->x - p->x, q->y - p->y};
  const bool same = (d.x >= 0 && d.y >= 0) || (d.x <= 0 && d.y <= 0);
  *out = same ? IMG_Point{-d.y, d.x} : IMG_Point{d.y, -d.x};
  constexpr float kZero = 1.1920928955078125e-7f;
  // Coincident points have no direction, so the near-zero vector is returned without being
  // normalised.
  if (std::fabs(out->x) < kZero && std::fabs(out->y) < kZero) return;
  IMG_Vector_Normalize(out);
}

IMG_Stroker* IMG_Stroker_InitBase(IMG_Context* context, IMG_PageInterface* pi, IMG_GraphicsContext* gc) {
  if (!context || !pi || !gc) return nullptr;
  void* block = IMG_Alloc(context, sizeof(IMG_Stroker));
  if (!block) return nullptr;
  auto* pen = new (block) IMG_Stroker{};
  pen->context = context;
  pen->pageInterface = pi;
  pen->gc = gc;
  const IMG_Point diagonal{10, 10};
  pen->width = IMG_Matrix_TransformPenVector(&gc->ctm, &diagonal, gc->lineWidth);
  if (pen->width < 2 && gc->graphicModeLine) pen->width = 2;
  if (IMG_Matrix_Invert(&gc->ctm, &pen->inverse) != 0) pen->inverse = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const IMG_Point at{10, 10};
  pen->segmentShape = IMG_ThickLineShape_Create(context, pen->width, &at, &at);
  pen->polygonShape = IMG_PolygonShape_Create(context, 4, nullptr);
  pen->tipCircle = IMG_CircleShape_Create(context, pen->width / 2, &at, 0, 360, 2);
  // The block was value-initialised, so a shape not created is null and Destroy can release a
  // partial set.
  if (!pen->segmentShape || !pen->polygonShape || !pen->tipCircle) {
    IMG_Stroker_Destroy(pen);
    return nullptr;
  }
  IMG_PenShape_SetWiden(pen->segmentShape, 1);
  IMG_PenShape_SetWiden(pen->polygonShape, 1);
  return pen;
}

IMG_Stroker* IMG_Stroker_Create(IMG_Context* context, IMG_PageInterface* pi, IMG_TagFilter* filter,
                                IMG_GraphicsContext* gc) {
  if (!gc) return nullptr;
  IMG_Stroker* pen;
  // The raster operation is tested before the matrix: anything but plain copy takes the outline
  // pen under either kind of matrix.
  if (!IMG_IsPlainCopy(gc))
    pen = IMG_PenPainter_InitOutline(context, pi, gc);
  else if (IMG_Matrix_IsNotSimilarity(&gc->ctm))
    pen = IMG_PenPainter_InitTransformed(context, pi, gc);
  else
    pen = IMG_PenPainter_InitUniform(context, pi, gc);
  if (pen) pen->tagFilter = filter;
  return pen;
}

int32_t IMG_Stroker_Destroy(IMG_Stroker* pen) {
  if (!pen) return 0;
  for (IMG_GeometricShape* s : {pen->segmentShape, pen->polygonShape, pen->tipCircle}) {
    if (s) s->destroy(s);
  }
  IMG_Path_Destroy(pen->collector);
  pen->collector = nullptr;
  IMG_Free(pen->context, pen);
  return 0;
}

void IMG_Stroker_Offset(const IMG_Stroker* pen, const IMG_Point* point, IMG_Point* out) {
  *out = {point->x + pen->offset.x, point->y + pen->offset.y};
}

int32_t IMG_Stroker_FillCollected(IMG_Stroker* pen, IMG_Context* context, IMG_PageInterface* pi,
                                  IMG_GraphicsContext* gc) {
  if (IMG_IsPlainCopy(gc) || !pen->collector || pen->collector->state == IMG_PATH_NEW) return 0;
  const int32_t rule = gc->fillRule;
  // Overlapping pieces must count as inside, so the rule is forced for this one fill and the
  // caller's is put back, on failure too.
  gc->fillRule = 1;
  const int32_t result = IMG_Shape_RenderOutline(0, pen->collector->buffer, context, pi, gc);
  gc->fillRule = rule;
  return result;
}
