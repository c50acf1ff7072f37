#pragma once
// The pen: paints one segment, one joint or one tip of a stroke in the
// graphics state's width, join and cap. Plain-copy strokes paint at once;
// any other raster operation collects the pieces into one outline that is
// filled with the winding rule afterwards, so no pixel is combined twice.
#include <cstdint>

#include "Imager/Path/img_path.h"

struct IMG_Stroker {
  IMG_Context* context;
  IMG_PageInterface* pageInterface;
  IMG_GraphicsContext* gc;
  IMG_Path* collector;
  float width;
  IMG_MatrixD inverse;
  IMG_Point offset;
  IMG_GeometricShape* segmentShape;
  IMG_GeometricShape* polygonShape;
  IMG_GeometricShape* tipCircle;
  IMG_TagFilter* tagFilter;
  int32_t (*joint)(IMG_Stroker*, const IMG_Point* previous, const IMG_Point* joint, const IMG_Point* next);
  int32_t (*tip)(IMG_Stroker*, const IMG_Point* from, const IMG_Point* tip);
  int32_t (*segment)(IMG_Stroker*, const IMG_Point* start, const IMG_Point* end);
  int32_t (*dashLength)(IMG_Stroker*, const IMG_Point* start, const IMG_Point* end, float* length);
};

IMG_Stroker* IMG_Stroker_Create(IMG_Context* context, IMG_PageInterface* pi, IMG_TagFilter* filter,
                                IMG_GraphicsContext* gc);
IMG_Stroker* IMG_Stroker_InitBase(IMG_Context* context, IMG_PageInterface* pi, IMG_GraphicsContext* gc);
int32_t IMG_Stroker_Destroy(IMG_Stroker* pen);
void IMG_Stroker_Offset(const IMG_Stroker* pen, const IMG_Point* point, IMG_Point* out);
// Fills what the collecting pen gathered, with the winding rule; 0 when
// there is nothing collected.
int32_t IMG_Stroker_FillCollected(IMG_Stroker* pen, IMG_Context* context, IMG_PageInterface* pi,
                                  IMG_GraphicsContext* gc);

double IMG_Geometry_Angle(double x, double y);
void IMG_Geometry_UnitNormal(const IMG_Point* p, const IMG_Point* q, IMG_Point* out);

// The painting variants, installed by the pen painter.
IMG_Stroker* IMG_PenPainter_InitOutline(IMG_Context* context, IMG_PageInterface* pi, IMG_GraphicsContext* gc);
IMG_Stroker* IMG_PenPainter_InitTransformed(IMG_Context* context, IMG_PageInterface* pi, IMG_GraphicsContext* gc);
IMG_Stroker* IMG_PenPainter_InitUniform(IMG_Context* context, IMG_PageInterface* pi, IMG_GraphicsContext* gc);
