#pragma once
// The drawing, image and path command types. Each create answers a command
// with one reference, or null (with a report); on failure the caller keeps
// whatever it offered. "Adopted" arrays must come from the imager heap: the
// command frees them when it is destroyed or hands them over at replay.
#include <cstdint>

#include "recorded_command.h"

struct IMG_Command_DrawLine {
  IMG_Command base;
  uint16_t count;
  IMG_Point* points;  // adopted
};

struct IMG_Command_DrawScanline {
  IMG_Command base;
  uint16_t count;
  IMG_Point* spans;  // adopted, count entries
  int16_t* widths;   // adopted, count entries
};

struct IMG_Command_DrawRectangle {
  IMG_Command base;
  IMG_Point corner1;
  IMG_Point corner2;
  uint8_t flag;
};

// lines, columns and heights hold blocks entries, x and widths count entries.
struct IMG_Command_DrawRectangleSet {
  IMG_Command base;
  uint16_t count;
  uint16_t blocks;
  float value;
  int32_t* lines;
  int32_t* columns;
  float* heights;
  float* x;
  float* widths;
  uint8_t reserved8;  // 0; neither compared nor replayed
  int32_t reserved[4];
};

// filled 1: kind 16, replayed as the drawing; 0: kind 64, the path form.
struct IMG_Command_Circle {
  IMG_Command base;
  IMG_Point centre;
  float radius;
  float startAngle;
  float endAngle;
  int32_t arcKind;
  uint8_t filled;
};

struct IMG_Command_Ellipse {
  IMG_Command base;
  IMG_Point centre;
  float rx;
  float ry;
  float startAngle;
  float endAngle;
  int32_t arcKind;
  uint8_t filled;
};

struct IMG_Command_RoundRectangle {
  IMG_Command base;
  IMG_Point corner1;
  IMG_Point corner2;
  float rx;
  float ry;
  uint8_t filled;
};

struct IMG_Command_Bezier {
  IMG_Command base;
  IMG_Point start;     // 0, 0 when the caller gave none
  IMG_Point* points;   // adopted, count segments of three points
  uint16_t count;      // never 0
  uint8_t filled;      // 0 or 1
};

// The block is a copy with both release flags set; recorded images carry no
// mask data and no data file.
struct IMG_Command_DrawImage {
  IMG_Command base;
  IMG_ImageRecord block;
  uint8_t* maskData;   // block.maskSize bytes
  uint8_t* palette;    // block.paletteByteSize bytes
  uint8_t* imageData;  // block.imageSize bytes
};

struct IMG_Command_DrawImageMask {
  IMG_Command base;
  IMG_ImageMaskRecord block;  // data release flag set
  uint8_t* data;              // block.dataSize bytes
};

struct IMG_Command_MovePoint {
  IMG_Command base;
  IMG_Point point;
};

// The rectangle runs from the current point to the corner.
struct IMG_Command_AddRectanglePath {
  IMG_Command base;
  IMG_Point corner;
};

struct IMG_Command_AddLinePath {
  IMG_Command base;
  uint16_t count;
  IMG_Point* points;  // adopted
};

// The clip mode (1 intersect, 2 replace, ...) takes no part in equality.
struct IMG_Command_ClipPath {
  IMG_Command base;
  int32_t clipMode;
};

IMG_Command* IMG_Command_DrawLine_Create(IMG_Context* job, int32_t count, IMG_Point* points);
IMG_Command* IMG_Command_DrawScanline_Create(IMG_Context* job, int32_t count, IMG_Point* spans, int16_t* widths);
IMG_Command* IMG_Command_DrawRectangle_Create(IMG_Context* job, const IMG_Point* corner1, const IMG_Point* corner2,
                                              uint8_t flag);
// The arrays are adopted when set->owner is set, else copied.
IMG_Command* IMG_Command_DrawRectangleSet_Create(IMG_Context* job, const IMG_RectangleSetArgs* set);
IMG_Command* IMG_Command_Circle_Create(IMG_Context* job, const IMG_CircleArgs* circle, uint8_t filled);
IMG_Command* IMG_Command_Ellipse_Create(IMG_Context* job, const IMG_EllipseArgs* ellipse, uint8_t filled);
IMG_Command* IMG_Command_RoundRectangle_Create(IMG_Context* job, const IMG_RoundRectArgs* roundRect,
                                               uint8_t filled);
// start may be null. count 0 or filled other than 0 and 1: null.
IMG_Command* IMG_Command_Bezier_Create(IMG_Context* job, const IMG_Point* start, IMG_Point* points, int32_t count,
                                       uint8_t filled);
// The three buffers are adopted when handOver is set, else copied.
IMG_Command* IMG_Command_DrawImage_Create(IMG_Context* job, const IMG_ImageRecord* block, const uint8_t* maskData,
                                          const uint8_t* palette, const uint8_t* imageData, uint8_t handOver);
IMG_Command* IMG_Command_DrawImageMask_Create(IMG_Context* job, const IMG_ImageMaskRecord* block,
                                              const uint8_t* data, uint8_t handOver);
IMG_Command* IMG_Command_InitPath_Create(IMG_Context* job);
IMG_Command* IMG_Command_MovePoint_Create(IMG_Context* job, const IMG_Point* point);
IMG_Command* IMG_Command_AddRectanglePath_Create(IMG_Context* job, const IMG_Point* corner);
IMG_Command* IMG_Command_AddLinePath_Create(IMG_Context* job, IMG_Point* points, int32_t count);
IMG_Command* IMG_Command_ClosePath_Create(IMG_Context* job);
IMG_Command* IMG_Command_DrawPath_Create(IMG_Context* job);
IMG_Command* IMG_Command_ClipPath_Create(IMG_Context* job, int32_t clipMode);

// The display-list estimate of a DrawImage: 168 + palette bytes + the mask
// and image bytes scaled by the inverse scale of the matrix (at least 1 each
// way); saturates at INT32_MAX, never negative.
int32_t IMG_Command_DrawImage_EstimateSize(const IMG_ImageRecord* block);
