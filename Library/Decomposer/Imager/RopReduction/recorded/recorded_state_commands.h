#pragma once
// The command types that set drawing state rather than draw: fill rule,
// draw mode, stroke attributes, line style, matrix, solid colours, hatch,
// mask and raster patterns, InitClip and SetRectangleClip.
#include <cstdint>

#include "recorded_command.h"

// SetFillRule, SetDrawMode (0 fill, 1 stroke, 2 both), SetCapStyle,
// SetJoinStyle.
struct IMG_Command_Value {
  IMG_Command base;
  int32_t value;
};

// SetMiterLimit, SetStrokeWidth.
struct IMG_Command_FloatValue {
  IMG_Command base;
  float value;
};

// Styles 0 and 1 keep value 0, count 0 and no dashes.
struct IMG_Command_SetLineStyle {
  IMG_Command base;
  int32_t style;
  float value;
  uint16_t dashCount;
  float* dashes;  // adopted, dashCount entries
};

struct IMG_Command_SetMatrix {
  IMG_Command base;
  IMG_Matrix matrix;
};

// Form 1: one byte counts; any other form: all three.
struct IMG_ColorValue {
  int32_t form;
  uint8_t bytes[3];
};

// Target 0 fill slot, 1 stroke slot, 2 both.
struct IMG_Command_SetSolidColor {
  IMG_Command base;
  int32_t target;
  IMG_ColorValue color;
};

// The identifier field of every pattern block is cleared by replay and,
// with the hand-over flag, takes no part in equality.
struct IMG_Command_SetHatchPattern {
  IMG_Command base;
  int32_t target;
  IMG_HatchRecord block;
};

struct IMG_Command_SetMaskPattern {
  IMG_Command base;
  int32_t target;
  IMG_MaskRecord block;
  uint8_t* data;  // block.dataSize bytes
};

struct IMG_Command_SetRasterPattern {
  IMG_Command base;
  int32_t target;
  IMG_RasterRecord block;
  uint8_t* data;  // block.dataSize bytes
};

struct IMG_Command_SetRectangleClip {
  IMG_Command base;
  int32_t clipMode;  // 1 intersect, 2 replace
  IMG_Point corner1;
  IMG_Point corner2;
};

IMG_Command* IMG_Command_SetFillRule_Create(IMG_Context* job, int32_t rule);
IMG_Command* IMG_Command_SetDrawMode_Create(IMG_Context* job, int32_t mode);
IMG_Command* IMG_Command_SetCapStyle_Create(IMG_Context* job, int32_t cap);
IMG_Command* IMG_Command_SetJoinStyle_Create(IMG_Context* job, int32_t join);
IMG_Command* IMG_Command_SetMiterLimit_Create(IMG_Context* job, float limit);
IMG_Command* IMG_Command_SetStrokeWidth_Create(IMG_Context* job, float width);
// The dashes are adopted (for styles 0 and 1 they are freed at once).
IMG_Command* IMG_Command_SetLineStyle_Create(IMG_Context* job, int32_t style, float value, int32_t count,
                                             float* dashes);
IMG_Command* IMG_Command_SetMatrix_Create(IMG_Context* job, const IMG_Matrix* matrix);
IMG_Command* IMG_Command_SetSolidColor_Create(IMG_Context* job, int32_t target, int32_t form, const uint8_t* color);
IMG_Command* IMG_Command_SetHatchPattern_Create(IMG_Context* job, int32_t target, const IMG_HatchRecord* block);
// Sets up a hatch command in a record the caller provides: the base first,
// then the type's callbacks; -1 when the base fails.
int32_t IMG_Command_SetHatchPattern_Init(IMG_Command_SetHatchPattern* record, IMG_Context* job, int32_t target,
                                         const IMG_HatchRecord* block);
// The data is adopted when block->ownsData is set, else copied.
IMG_Command* IMG_Command_SetMaskPattern_Create(IMG_Context* job, int32_t target, const IMG_MaskRecord* block,
                                               const uint8_t* data);
IMG_Command* IMG_Command_SetRasterPattern_Create(IMG_Context* job, int32_t target, const IMG_RasterRecord* block,
                                                 const uint8_t* data);
IMG_Command* IMG_Command_InitClip_Create(IMG_Context* job);
IMG_Command* IMG_Command_SetRectangleClip_Create(IMG_Context* job, int32_t clipMode, const IMG_Point* corner1,
                                                 const IMG_Point* corner2);

// A SetSolidColor of black: form 1 with byte 0xFF, or another form with
// three 0 bytes. False for every other command.
bool IMG_Command_IsBlackColor(const IMG_Command* command);
