#pragma once
// The image scaler of the raster smoothing: enlarges an image of 1 to 4
// bytes a pixel, line by line through two line buffers, by linear
// interpolation or by nearest choice. Integers only; exact doubling has its
// own loops and the line blend uses SSE2 when the processor has it.
//
// The fixed-point positions are 32-bit wide, which a reduction by four or
// more would overflow; the scaler only enlarges and refuses a smaller target.
#include <cstddef>
#include <cstdint>

// The fields of the smoothing object that the two object operations use.
struct IMG_ScalerImage {
  uint16_t bytesPerPixel;  // 1 to 4
  uint16_t width;          // current width and height
  uint16_t height;
  uint16_t sourceStride;   // bytes from one source row to the next
  uint16_t lineStride;     // bytes of a destination row after scaling
  const uint8_t* source;
  uint8_t* destination;    // rows of bytesPerPixel x new width bytes
  uint8_t* lines[2];       // each at least bytesPerPixel x new width bytes
};

// Scales the object's source (current width, height, source stride) to the
// new size into its destination by linear interpolation, then makes the new
// size current and sets the line stride. -1 for a smaller target, a zero
// size or a pixel size outside 1 to 4; else 0.
int32_t IMG_Scaler_ScaleLine(IMG_ScalerImage* image, int32_t newWidth, int32_t newHeight);
// The same by nearest choice.
int32_t IMG_Scaler_ScaleImageNearest(IMG_ScalerImage* image, int32_t newWidth, int32_t newHeight);

// The scaling itself: destination rows of destinationStride bytes.
int32_t IMG_Scaler_Scale(uint8_t* destination, int32_t width, int32_t height, int32_t destinationStride,
                         const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, int32_t sourceStride,
                         int32_t bytesPerPixel, uint8_t* line0, uint8_t* line1, bool interpolate);

// One line of sourceWidth pixels into width (>= sourceWidth) pixels.
void IMG_Scaler_ResampleLine(uint8_t* destination, int32_t width, const uint8_t* source, int32_t sourceWidth,
                             int32_t bytesPerPixel, bool interpolate);

// out = a + ((t x (b - a) + 128) >> 8) for every byte, t from 0 to 256.
void IMG_Scaler_BlendLines(uint8_t* out, const uint8_t* a, const uint8_t* b, int32_t t, size_t count);
// The same without SSE2: the reference the vector path must equal.
void IMG_Scaler_BlendLinesPlain(uint8_t* out, const uint8_t* a, const uint8_t* b, int32_t t, size_t count);

// Sets the process-wide SSE2 flag when the processor reports SSE2 (CPUID
// leaf 1, bit 26 of EDX); the flag never goes back to 0.
void IMG_Scaler_ProbeSse2();
bool IMG_Scaler_HasSse2();

// The direction of (u, v) as a fraction of a half turn: 0x8000 is 180
// degrees, 0x4000 a right angle; (0, -1) is 0, (1, 0) 0x4000, (0, 1)
// 0x8000. Directions are taken modulo a half turn; (0, 0) gives 0x2000.
uint16_t IMG_Geometry_VectorAngle(int32_t u, int32_t v);
