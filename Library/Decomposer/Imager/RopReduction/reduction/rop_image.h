#pragma once
// Pixel questions about the images of recorded DrawImage commands and about
// raster patterns: black and white only? which bits mark the white pixels?
// how do two images of one size relate? Pixels fall in three classes whose
// values are bits, so that sets of classes or into masks.
#include <cstdint>

#include "Imager/RopReduction/recorded/recorded_command.h"

inline constexpr uint32_t IMG_PIXEL_BLACK = 1;
inline constexpr uint32_t IMG_PIXEL_WHITE = 2;
inline constexpr uint32_t IMG_PIXEL_OTHER = 4;

// Colour spaces: 0 RGB (light: 0 black), 1 one component (ink: 0 white),
// 2 indexed with RGB entries, 3 indexed with one-byte (ink) entries.
// Rows start on byte boundaries: W' = width rounded up so that W' * depth
// is a multiple of 8; an RGB row holds 3 W' samples, other rows W'.
struct IMG_RopImage {
  IMG_Context* job;
  int32_t colorSpace;
  int32_t interleaved;  // 0 only for RGB: each row holds its three planes
  uint8_t depth;        // 1, 4 or 8
  uint16_t width;
  uint16_t height;
  const uint8_t* data;
  uint8_t paletteDepth;  // 8 for colour spaces 2 and 3, else 0
  uint16_t paletteEntries;
  uint16_t paletteBytes;
  const uint8_t* palette;
  int32_t dataSize;  // bytes at data: images shorter than their rows are refused
};

// Rows padded to whole bytes, most significant bit first.
struct IMG_RopMask {
  int32_t size;
  uint8_t* data;      // from the imager heap
  uint8_t inverted;   // 0: a set bit marks white; 1: a clear bit does
};

// Bytes of the pixel rows the descriptor's geometry needs (-1 when the
// geometry is impossible).
int64_t IMG_RopImage_RowBytes(const IMG_RopImage* image);
int64_t IMG_RopImage_NeededBytes(const IMG_RopImage* image);

// Fills the descriptor from a DrawImage command (palette for spaces 2, 3).
// -1 (descriptor cleared) when the command is not a valid DrawImage.
int32_t IMG_CommandImage_Describe(IMG_Context* job, IMG_Command* command, IMG_RopImage* image);
int32_t IMG_RopData_IsBlackWhite(const IMG_RopImage* image, uint8_t* blackWhite);
int32_t IMG_RopData_MakeMask(const IMG_RopImage* image, IMG_RopMask* mask);
void IMG_RopMask_Free(IMG_Context* job, IMG_RopMask* mask);
// masks[0]: classes of other where reference is white; masks[1]: where it
// is black.
int32_t IMG_RopData_RelateImages(const IMG_RopImage* reference, const IMG_RopImage* other, uint8_t* usable,
                                 uint32_t masks[2]);
