#pragma once
// The pen's two primitive shapes: a convex polygon of up to four points and
// a thick line. Their slots: destroy; fill (transform by the matrix, then
// fill); fillDevice (fill device points); stroke (does nothing); and
// appendOutline (the shape as one closed figure).
#include <cstdint>

#include "Imager/Path/img_shape_env.h"

struct IMG_PolygonShape {
  IMG_GeometricShape base;
  int32_t count;
  IMG_Point points[4];
  int32_t widen;
};

struct IMG_ThickLineShape {
  IMG_GeometricShape base;
  float width;
  IMG_Point start, end;
  int32_t widen;
};

IMG_GeometricShape* IMG_PolygonShape_Create(IMG_Context* context, int32_t count, const IMG_Point* points);
IMG_GeometricShape* IMG_ThickLineShape_Create(IMG_Context* context, float width, const IMG_Point* start,
                                              const IMG_Point* end);
void IMG_PenShape_SetWiden(IMG_GeometricShape* shape, int32_t widen);

int32_t IMG_PolygonShape_Fill(IMG_GeometricShape* shape, IMG_PageInterface* pi, IMG_GraphicsContext* gc);
int32_t IMG_ThickLineShape_Fill(IMG_GeometricShape* shape, IMG_PageInterface* pi, IMG_GraphicsContext* gc);
void IMG_ThickLineShape_Corners(const IMG_ThickLineShape* line, IMG_Point corners[4]);

// Fills a convex polygon by the pixel-centre sampling rules, rows clamped to
// the page; fewer than two edges that are not horizontal paint nothing.
int32_t IMG_Polygon_Scan(IMG_PageInterface* pi, const IMG_Point* points, int32_t count, float widen);
