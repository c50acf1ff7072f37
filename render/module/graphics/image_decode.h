#pragma once
// Escape images arrive as JPEG or PNG files, while the graphics library
// draws only uncompressed rows: the composer decodes them into 24-bit
// rows before the library or the page store sees them.
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr uint8_t kImageDataJpeg = 4;
inline constexpr uint8_t kImageDataPng = 8;
// What the decoded rows are: colour format 4 (RGB), compression 1 (none).
inline constexpr uint8_t kDecodedColourFormat = 4;
inline constexpr uint8_t kDecodedCompression = 1;

// The library's sizes are 16-bit signed; the bytes bound what one image may
// take from memory however small its file is.
inline constexpr uint32_t kDecodedSideLimit = 32767;
inline constexpr uint64_t kDecodedByteLimit = uint64_t{128} << 20;

// True for the compressions that must be decoded before drawing.
inline bool IsCompressedImageData(uint8_t compression) {
  return compression == kImageDataJpeg || compression == kImageDataPng;
}

// Decodes a whole JPEG (compression 4) or PNG (8) file into rows of B, G, R
// bytes (the library's order for colour format 4, a DIB's), top row first,
// without padding. False, with `pixels` emptied, for
// a damaged file, another compression, a size other than width x height
// or one past the limits (checked before the rows are allocated).
bool DecodeImageData(uint8_t compression, const uint8_t* data, size_t size, uint32_t width, uint32_t height,
                     std::vector<uint8_t>* pixels);
