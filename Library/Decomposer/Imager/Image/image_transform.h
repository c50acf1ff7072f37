#pragma once
// Turns a pixel source (any right-angle orientation, 1, 4 or 8 bits or
// three channels, larger than it prints) into a block in device order, by
// nearest pixel or by reducing windows, into memory or a temporary file.
#include <cstdint>
#include <cstdio>

#include "Imager/img_protocol.h"

struct IMG_ImageTransform {
  IMG_Context* services;  // memory and file services
  const IMG_Matrix* matrix;  // only a, b, c, d are read
  uint32_t colourKind;    // 0 three channels, 1 grey, 2 palette colours, 3 level table
  uint8_t depth;          // kinds 1 to 3: 1, 4 or 8
  uint16_t width;
  uint16_t stride;
  uint16_t height;
  uint32_t interleaved;   // kind 0: channels in consecutive bytes, else planes of width bytes
  uint32_t polarity;
  uint64_t data;          // address of the first row, or its offset in sourceFile
  FILE* sourceFile;
  int32_t keepIndex;      // 8-bit sources: one byte per pixel, else three-byte colour
  uint8_t outputDepth;    // 1-bit sources without smoothing: 8 or 1
  uint32_t orientation;
  uint16_t outWidth;
  uint16_t outRowBytes;
  uint16_t outHeight;
  uint32_t fourBytes;     // three-byte colour output in four bytes (the fourth not written)
  uint8_t* outBuffer;
  FILE* outFile;
  uint8_t* rowBuffer;
  uint8_t paletteColour;
  uint32_t smoothing;     // 0 nearest, 1 mark-preserving (1-bit), else averaging
  uint16_t maxWindow;     // 0: no bound
  const uint8_t* palette; // three bytes an entry, one for kind 3
};

struct IMG_ImageStep {
  uint64_t start;  // address or file offset of the start pixel's byte
  int8_t startBit;
  float colStepX, colStepY, rowStepX, rowStepY;
  int16_t colSignX, colSignY, rowSignX, rowSignY;
  uint16_t lastColWindow, lastRowWindow;
  int32_t transposed;
  uint16_t windowW, windowH;
};

int32_t IMG_ImageTransform_Run(IMG_ImageTransform* request);
int32_t IMG_ImageTransform_RunFromFile(IMG_ImageTransform* request);
int32_t IMG_ImageTransform_Setup(IMG_ImageTransform* request, IMG_ImageStep* step);

// Mode 0 keeps the bytes, 1 sets all three to 255 - the first, any other to 0.
int32_t IMG_Color_ApplyMonoMode(int32_t mode, uint8_t* rgb);
// Width and height between p and q, each end rounded half away from zero.
int32_t IMG_Geometry_RoundedExtent(const IMG_Point* p, const IMG_Point* q, uint16_t* width, uint16_t* height);
