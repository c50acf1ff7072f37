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

struct DEVDATA;
struct DistinctColorCounter;
struct RotationBuffer;

// Automatic colour: tests an image or colour about to be drawn while the
// page's colour is not known yet (colour format 4 with 24 bits, or 11 with
// 1, 4 or 8 bits and a 3-byte palette), marks the page as colour when it
// finds colour, and counts distinct colours while the counter is active.
// Writes a result (4 when not tested); 0, or -1 (no result slot, missing
// input, an untestable format when a test was due, or a counting failure).
int CheckImageForColor(int* result, DistinctColorCounter* counter, DEVDATA* devdata, const uint8_t* pixels,
                       uint32_t width, uint32_t height, const uint8_t* palette, uint32_t paletteEntries,
                       uint32_t colourFormat, uint32_t bits);
// Rows of (width x bits + 7) / 8 bytes, most significant bits first; each
// pixel indexes the palette. 1, 2 (kind 1), 3 (kind 2), or 4.
int ClassifyIndexedPixels(const uint8_t* pixels, uint32_t width, uint32_t height, const uint8_t* palette,
                          uint32_t entries, uint32_t bits, int kind);
// 0, or -1 (no counter or an unknown mode).
int AddDistinctColor(DistinctColorCounter* counter, int32_t colour);
// 0, or -1 (inactive counter, missing input, another depth: 1, 4, 8, 24).
int CountImageColors(DistinctColorCounter* counter, const uint8_t* pixels, uint32_t width, uint32_t height,
                     uint32_t bits, const uint8_t* palette);
// A quarter turn clockwise (rows downwards) of 8-, 16-, 24- or 32-bit
// pixels into the scratch buffer, which grows as needed: 0 and the rotated
// rows (height pixels each, packed, width rows), or 1 on failure.
int RotateImageBuffer(RotationBuffer* scratch, uint32_t width, uint32_t height, uint32_t stride, uint32_t bits,
                      const uint8_t* pixels, uint8_t** rotated);
