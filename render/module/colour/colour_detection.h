#pragma once
// Whether pixels are colour or grey, for automatic colour and for the grey
// steps of the colour conversion. Pixels are three bytes, rows packed.
#include <cstdint>

inline constexpr int kFoundColor = 1;
inline constexpr int kAllExactGray = 2;
inline constexpr int kAllNearGray = 3;
inline constexpr int kNotTested = 4;

inline constexpr int kGrayExact = 1;
inline constexpr int kGrayNear = 2;

// 1 near grey (within a tolerance about the mean), 0 not.
int IsNearGray(const uint8_t* pixel);
// kind 1: 1 or 2; kind 2: 1 or 3; 4 for another kind.
int ClassifyRgbPixels(const uint8_t* pixels, uint32_t width, uint32_t height, int kind);
