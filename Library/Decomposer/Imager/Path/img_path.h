#pragma once
// The imager path: the page's current path and the outline of shapes that
// are filled or stroked as paths. Figures are kept flattened in a path
// segment buffer, in device coordinates when the points were transformed.
#include <cstdint>

#include "path_buffer.h"

enum : int32_t { IMG_PATH_OPEN = 0, IMG_PATH_NEW = 1, IMG_PATH_POINT = 2 };

struct IMG_Path {
  IMG_Context* context;
  IMG_GraphicsContext* graphicsContext;
  IMG_PathBuffer* buffer;
  int32_t state;  // IMG_PATH_NEW, IMG_PATH_POINT or IMG_PATH_OPEN
  IMG_Point current;
  IMG_Point currentGiven;
  IMG_Point figureStart;
  IMG_Point figureStartGiven;
};

IMG_Path* IMG_Path_Create(IMG_Context* context, IMG_GraphicsContext* gc);
int32_t IMG_Path_Destroy(IMG_Path* path);
int32_t IMG_Path_MoveTo(IMG_Path* path, const IMG_Point* points, int32_t count, int32_t transform);
int32_t IMG_Path_LineTo(IMG_Path* path, const IMG_Point* points, int32_t count, int32_t transform);
int32_t IMG_Path_CurveTo(IMG_Path* path, const IMG_Point* points, int32_t count, int32_t transform);
int32_t IMG_Path_Close(IMG_Path* path);
int32_t IMG_Path_EndFigure(IMG_Path* path);
int32_t IMG_Path_GetCurrentPoint(IMG_Path* path, IMG_Point* point, int32_t device);
int32_t IMG_Path_Reset(IMG_Path* path);
int32_t IMG_Path_Fill(IMG_Path* path, IMG_Context* context, IMG_PageInterface* pi, IMG_TagFilter* filter,
                      IMG_GraphicsContext* gc);
int32_t IMG_Path_Fill_NOTRANSFORM(IMG_Path* path, IMG_Context* context, IMG_PageInterface* pi,
                                  IMG_TagFilter* filter, IMG_GraphicsContext* gc);
int32_t IMG_Path_Stroke(IMG_Path* path, IMG_Context* context, IMG_PageInterface* pi, IMG_TagFilter* filter,
                        IMG_GraphicsContext* gc);

// Move or line to: a line when the path has a current point, else a move.
int32_t IMG_Path_MoveOrLineTo(IMG_Path* path, const IMG_Point* point, int32_t transform);

// trunc(v + 0.25) + 0.25: the adjust-stroke snap.
float IMG_SnapCoordinate(float v);
