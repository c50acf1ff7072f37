#pragma once
// Raster smoothing of strongly magnified 8-bit images (grey, or RGB with
// interleaved samples): an analysis of the block noise the source carries,
// an optional block-noise filter at the source size, and an edge-directed
// doubling of width and height. The imager runs them in this order:
// Analyze -> (result 0) Prefilter -> Upscale with the analysis result; any
// failure makes it draw the image without smoothing.
#include <cstdint>

#include "img_scaler.h"

struct IMG_MemoryContext;

// Images of at most this many source pixels take the doubling's mode 2.
inline constexpr int64_t IMG_SMOOTHING_SMALL_PIXELS = 19200;

struct IMG_RasterSmoothing {
  IMG_MemoryContext* memory;  // every buffer comes from this heap
  int32_t components;         // 1 grey, 3 RGB
  uint16_t width;
  uint16_t height;
  uint8_t* rows;              // the source; the block-noise filter works in place
  int32_t rowStride;
  uint8_t planar;             // RGB rows hold their three planes one after another
  uint8_t* output;            // 2 x height rows of 2 x width x components bytes
  // Chosen by the analysis and the filter.
  uint8_t mode;               // 0, 1, 2: thresholds of the doubling
  uint8_t filterVariant;      // 0 normal, 1 strong
  float noiseStrength;
  int32_t activityThreshold;
  uint8_t averaging;
  // The filter's window of four rows and two accumulator rows (int32 a
  // sample, width x components entries each).
  int32_t* window[4];
  int32_t* accumulator[2];
  // The doubling's buffers.
  uint8_t* packed;            // interleaved copy of planar rows
  uint8_t* sharpened;         // sharpened copy of the source
  int32_t* outputRows[4];     // 2 x width x components entries each
  uint8_t* counts[2];         // contributions per source pixel, current and next row
  int32_t edgeThreshold;
  int32_t sharpening;
  IMG_ScalerImage scaler;
};

// Fills the record for a source of width x height pixels; the buffers are
// allocated separately. -1 for a component count other than 1 and 3, an
// empty image or a doubled row that the scaler's 16-bit strides cannot hold.
int32_t IMG_RasterSmoothing_Init(IMG_RasterSmoothing* job, IMG_MemoryContext* memory, int32_t components,
                                 int32_t width, int32_t height, uint8_t* rows, int32_t rowStride, uint8_t* output);

// 0: filter first (strong noise); 1: upscale, mild noise; 2: upscale only.
// -1 for bad arguments.
int32_t IMG_RasterSmoothing_Analyze(const uint8_t* source, int32_t rowStride, int32_t width, int32_t height,
                                    double thresholdLow, double thresholdHigh, double thresholdStrong,
                                    uint8_t* mode, uint8_t* filterVariant, float* noiseStrength,
                                    int32_t components);
int32_t IMG_RasterSmoothing_Prefilter(IMG_RasterSmoothing* job);
int32_t IMG_RasterSmoothing_Upscale(IMG_RasterSmoothing* job, int32_t analysis);

// On any allocation failure what was taken is given back and -1 returned.
int32_t IMG_RasterSmoothing_AllocPrefilter(IMG_RasterSmoothing* job);
void IMG_RasterSmoothing_FreePrefilter(IMG_RasterSmoothing* job);
int32_t IMG_RasterSmoothing_Alloc(IMG_RasterSmoothing* job);
void IMG_RasterSmoothing_Free(IMG_RasterSmoothing* job);

// Helpers of the doubling.
int32_t IMG_RasterSmoothing_Deinterleave(IMG_RasterSmoothing* job);
// Distinct byte values (grey) or the largest count of distinct values of
// one component (RGB).
int32_t IMG_RasterSmoothing_CountLevels(const uint8_t* rows, int32_t rowStride, int32_t width, int32_t height,
                                        int32_t components);
// The block kernel: the 4 x 4 output entries of a 2 x 2 block (out, row by
// row, each 50 times its value) from the base values of the block's 4 x 4
// neighbourhood (around, row by row, the block at its centre), weighted by
// the block code (class | sector; sectors 9 to 15 and codes from 128 copy
// the block's pixels).
void IMG_RasterSmoothing_InterpolateBlock(int32_t code, const int32_t* around, int32_t* out);
// (f x 1024 + s x (up + down + left + right - 4 f)) >> 10, clamped; the
// first and last rows and the first and last pixel of each row copied.
void IMG_RasterSmoothing_Sharpen(uint8_t* destination, const uint8_t* source, int32_t rowStride, int32_t width,
                                 int32_t height, int32_t components, int32_t strength);
