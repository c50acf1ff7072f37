#pragma once
// Hatch, mask-pattern and raster-pattern brushes: a pattern cell realised
// for the brush matrix into device pixels and handed to the page interface,
// which tiles it.
#include "Imager/img_protocol.h"
#include "Imager/src/img_records.h"

IMG_Brush* IMG_HatchBrush_Create(IMG_Context* context, const IMG_HatchRecord* record);
IMG_Brush* IMG_MaskBrush_Create(IMG_Context* context, const IMG_MaskRecord* record, const uint8_t* data);
IMG_Brush* IMG_RasterBrush_Create(IMG_Context* context, const IMG_RasterRecord* record, const uint8_t* data);

// What a brush holds, for its tests.
struct IMG_PatternBrush {
  IMG_Brush base;
  IMG_Point origin;
  int32_t foregroundColorSpace, backgroundColorSpace;
  uint8_t foreground[3], background[3];
  int32_t transparent;
  int32_t style;  // hatch
  uint16_t identifier;
  uint16_t width, rowBytes, height;
  int32_t polarity;
  int32_t colorSpace, order, depth;  // raster
  int32_t dataSize;
  uint8_t* data;
  uint8_t ownsData;
};
