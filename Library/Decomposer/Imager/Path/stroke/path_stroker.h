#pragma once
// The walk that strokes a path segment buffer with a pen: a segment per
// pair of points, a joint between consecutive segments, tips at the ends of
// open figures; the dashed walk cuts the segments into dashes and gaps.
#include <cstdint>

#include "stroker.h"

struct IMG_PathStroker {
  IMG_Context* context;
  IMG_PageInterface* pageInterface;
  IMG_GraphicsContext* gc;
  IMG_Path* path;
  IMG_Stroker* pen;
  int32_t (*joint)(IMG_PathStroker*, const IMG_Point* previous, const IMG_Point* joint, const IMG_Point* next);
  int32_t (*tip)(IMG_PathStroker*, const IMG_Point* from, const IMG_Point* tip);
  int32_t (*segment)(IMG_PathStroker*, const IMG_Point* start, const IMG_Point* end);
  int32_t (*figureStart)(IMG_PathStroker*, int32_t kind);
  int32_t lineType;
  int32_t deviceDashes;  // 1: each dash length is converted by the pen
  int32_t dashCount;
  float* dashes;
  float remaining;
  float fraction;
  int32_t index;
  int32_t counter;  // odd while in a gap
  float dashOffset;
  int32_t offsetApplied;
};

IMG_PathStroker* IMG_PathStroker_CreateSolid(IMG_Context* context, IMG_PageInterface* pi, IMG_GraphicsContext* gc,
                                             IMG_Path* path, IMG_Stroker* pen);
IMG_PathStroker* IMG_PathStroker_CreateDashed(IMG_Context* context, IMG_PageInterface* pi, IMG_GraphicsContext* gc,
                                              IMG_Path* path, IMG_Stroker* pen);
int32_t IMG_PathStroker_Run(IMG_PathStroker* walk, IMG_PathBuffer* buffer);
void IMG_PathStroker_Destroy(IMG_PathStroker* walk);
