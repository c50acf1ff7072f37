#pragma once
// Colour conversion of pixels and lines through the prepared colour object.
//
// What is built: RGB kept (colour modes 0 and 1, or global flag 4), grey
// (modes 4 and 5) and simple separation (type flag 0x1000), neutral-colour
// handling (0x0002, 0x0004), each without output curves (type flag 0x0800).
// The adjustments (0x0001: matching, levels, profiles), the colour tables
// and the tone and output curves need the resource library's tables and are
// not built yet: CST_Prepare answers -1 for an object that asks for them,
// so that nothing is converted wrongly.
#include <cstdint>

#include "../rq_types.h"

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
