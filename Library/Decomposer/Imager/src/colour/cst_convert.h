#pragma once
// Colour conversion of pixels and lines through the prepared colour object:
// matching, levels and profiles on RGB, then RGB kept, grey, or four-colour
// separation through the colour table or simply, and the output curves.
#include <cstdint>

#include "Imager/rq_types.h"

// Pixels: input bytes 0, 1, 2 are blue, green, red; separated output bytes
// 0..3 are black, yellow, magenta, cyan.
struct CST_Line {
  uint16_t unused;
  int16_t step;    // bytes from one pixel to the next in every channel
  uint32_t count;  // pixels
  uint8_t* const* channels;  // three for an input line, four for an output line
};

int32_t CST_Prepare(RQ_ColorParam* object);
int32_t CST_ReleaseProfiles(RQ_ColorParam* object);
int32_t CST_Finish();
// pixel: four bytes, the input colour in bytes 0..2, replaced by the result.
int32_t CST_ConvertPixel(RQ_ColorParam* object, uint8_t* pixel, int32_t type);
int32_t CST_ConvertLine(RQ_ColorParam* object, const CST_Line* input, const CST_Line* output, int32_t type);
