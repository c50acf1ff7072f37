#pragma once
// Ellipse and circle shapes (arc, chord, pie). The circle also serves the
// pen: its round tips and joints are discs painted from a half-disc outline
// flattened once and kept in the shape.
#include <cstdint>

#include "Imager/Path/img_path.h"

enum : int32_t { IMG_ARC = 0, IMG_CHORD = 1, IMG_PIE = 2 };

struct IMG_EllipseShape {
  IMG_GeometricShape base;
  IMG_Point centre;
  float rx, ry;
  float start, end;  // degrees
  int32_t kind;
};

struct IMG_CircleShape {
  IMG_GeometricShape base;
  IMG_Point centre;
  float radius;
  float start, end;
  int32_t kind;
  IMG_PathBuffer* buffer;
  int32_t cachedDisc;
};

IMG_GeometricShape* IMG_EllipseShape_Create(IMG_Context* context, float rx, float ry, const IMG_Point* centre,
                                            float start, float end, int32_t kind);
IMG_GeometricShape* IMG_CircleShape_Create(IMG_Context* context, float radius, const IMG_Point* centre, float start,
                                           float end, int32_t kind);
int32_t IMG_ArcShape_Build(IMG_CircleShape* circle, IMG_Path* path, IMG_GraphicsContext* gc, int32_t transform);
