#pragma once
// Glyph bitmaps, image masks and images on their way to the page: masks and
// images are reduced to at most the device size in device order; the page
// manager enlarges what is smaller.
#include "Imager/img_protocol.h"
#include "Imager/src/img_records.h"

IMG_BitmapShape* IMG_MaskShape_Create(IMG_Context* context, const IMG_ImageMaskRecord* record, const uint8_t* data);
IMG_BitmapShape* IMG_ImageShape_Make(IMG_Context* context, const IMG_ImageRecord* record, const uint8_t* maskData,
                                     const uint8_t* palette, const uint8_t* imageData, const char* dataFileName);
IMG_BitmapShape* IMG_GlyphShape_Create(IMG_Context* context, const IMG_Point* position, const void* glyphRecord);

// The placement that mask and image set-up computes, for the tests.
struct IMG_ImagePlacement {
  IMG_Point position;
  IMG_Matrix matrix;  // source pixels to device pixels, no translation
  int32_t x, y;       // device position
  uint16_t deviceWidth, deviceHeight;
  IMG_Orientation orientation;
  uint8_t offsetX, offsetY;  // page-offset flags
};
// factors: the record's a, b, c, d.
int32_t IMG_ImagePlacement_Setup(IMG_ImagePlacement* p, const float factors[4], IMG_Point position, uint16_t width,
                                 uint16_t height, uint8_t centreSnap, const IMG_Matrix* ctm);
