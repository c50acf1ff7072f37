#pragma once
// Constructors of the geometric shapes of the drawing commands and of the
// solid brush. Each shape is drawn once through the page interface and then
// destroyed by the page.
#include <cstdint>

#include "Imager/Path/img_shape_env.h"

struct IMG_RectangleShape {
  IMG_GeometricShape base;
  IMG_Point corner1, corner2;
  uint8_t exact;
};

struct IMG_SolidBrush {
  IMG_Brush base;
  int32_t colorSpace;  // 0 RGB, 1 grey
  uint8_t color[3];
};

IMG_GeometricShape* IMG_RectangleShape_Create(IMG_Context* context, const IMG_Point* corner1,
                                              const IMG_Point* corner2, uint8_t exact);
IMG_Brush* IMG_SolidBrush_Create(IMG_Context* context, int32_t colorSpace, uint8_t red, uint8_t green,
                                 uint8_t blue);

// Line shapes and their kin; the shapes that own arrays take them over.
IMG_GeometricShape* IMG_LineShape_Create(IMG_Context* context, uint16_t count, IMG_Point* points);
IMG_GeometricShape* IMG_ScanlineSet_Create(IMG_Context* context, uint16_t count, IMG_Point* starts,
                                           uint16_t* widths);
IMG_GeometricShape* IMG_RectangleSet_Create(IMG_Context* context, uint16_t count, uint16_t blocks, float y,
                                            uint16_t* lines, uint16_t* columns, float* heights, float* x,
                                            float* widths, uint8_t ownsArrays);
IMG_GeometricShape* IMG_BezierShape_Create(IMG_Context* context, uint16_t curves, const IMG_Point* start,
                                           IMG_Point* points);
IMG_GeometricShape* IMG_RoundRectangleShape_Create(IMG_Context* context, const IMG_Point* corner1,
                                                   const IMG_Point* corner2, float rx, float ry);

// The thin-rectangle test that the rectangle's fill passes to the tag
// filter: 1 thin, 0 not.
int32_t IMG_RectangleShape_IsThin(const void* shape, const IMG_GraphicsContext* gc);
