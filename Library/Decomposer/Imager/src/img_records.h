#pragma once
// The records the imager job packs from the RQ_* arguments and hands, via
// the command processor, to the page and the shape and brush constructors.
#include <cstdint>

#include "Imager/img_protocol.h"

struct IMG_HatchRecord {
  float x, y;
  int32_t foregroundColorSpace;  // 1 grey, 0 RGB
  int32_t backgroundColorSpace;
  uint8_t foreground[3];
  uint8_t background[3];
  int32_t transparent;
  int32_t polarity;
  int32_t style;  // 0..6
  uint16_t identifier;
};

struct IMG_MaskRecord {
  float x, y;
  uint16_t width, height;
  int32_t dataSize;
  uint8_t ownsData;
  int32_t foregroundColorSpace;
  int32_t backgroundColorSpace;
  uint8_t foreground[3];
  uint8_t background[3];
  int32_t transparent;
  int32_t polarity;
  uint16_t identifier;
};

struct IMG_RasterRecord {
  float x, y;
  uint16_t width, height;
  int32_t dataSize;
  uint8_t ownsData;
  int32_t colorSpace;  // 1 grey, 0 RGB
  int32_t order;
  int32_t depth;
  uint16_t identifier;
};

struct IMG_ImageMaskRecord {
  float x, y, a, b, c, d, tx, ty;
  uint16_t width, height;
  int32_t dataSize;
  int32_t invertedPolarity;
  uint8_t centreSnap;     // 1
  uint8_t markPreserving; // 0
  uint8_t ownsData;       // 0
  uint8_t smoothingEnableA, smoothingEnableB;
  int32_t smoothingValueA, smoothingValueB;
};

struct IMG_ImageRecord {
  float x, y, a, b, c, d, tx, ty;
  uint16_t width, rowSize, height;
  int32_t colorSpace;  // 0 three channels, 1 grey, 2 palette, 3 level table
  uint8_t order;
  uint8_t depth;
  int32_t imageSize;
  uint8_t mask;
  int32_t maskSize;
  int32_t paletteEntries;
  int32_t paletteByteSize;
  uint8_t ownsData, ownsPalette, centreSnap;  // 0, 0, 1
  uint8_t averagingEnable, enlargementEnable, markPreservingEnable;
  int32_t averagingBound, enlargementValue;
  float scaleX, scaleY;
};

struct IMG_EllipseArgs {
  float x, y, rx, ry, startAngle, endAngle;
  int32_t kind;  // 0 arc, 1 chord, 2 pie
};

struct IMG_CircleArgs {
  float x, y, r, startAngle, endAngle;
  int32_t kind;  // 0 arc, 2 pie
};

struct IMG_RoundRectArgs {
  float x1, y1, x2, y2, rx, ry;
  int32_t flag;
};

struct IMG_LogFontRecord {
  int32_t values[5];
  uint8_t flags[8];
  uint8_t faceNameSize;
  char faceName[67];
  int32_t codeType;
  uint8_t fontFlags;
  uint8_t answer;  // the character set the font manager settled on
};

struct IMG_CodeFontRecord {
  float x, y;
  uint8_t codeType;
  uint16_t alignment;
  uint8_t backgroundTransparency;
  uint8_t background[3];
  int16_t pitchMode;
  uint16_t pitchLength;
  const float* pitchData;
  uint16_t codeSize;
  const void* code;
  uint16_t flags;  // placement in bits 4 and 5
};

struct IMG_CodeFontValues {
  uint16_t options;
  float rectangle[4];
};

struct IMG_DataFontRecord {
  float x, y;
  const void* data;
};
