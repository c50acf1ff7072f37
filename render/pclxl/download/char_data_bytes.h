#pragma once
// The bytes of one downloaded character: a TrueType glyph (format 1, class
// 0 without metrics, class 1 with its horizontal metrics) or a glyph
// bitmap (format 0, class 0). Numbers are big-endian.
#include <cstdint>
#include <span>
#include <vector>

#include "pclxl/download/truetype_tables.h"
#include "velwin/winddi.h"

// Bytes in front of the glyph data of each TrueType class.
inline constexpr size_t kTrueTypeClass0Prefix = 6;
inline constexpr size_t kTrueTypeClass1Prefix = 10;

// Whether a glyph of this many bytes fits the 16-bit size of its class
// (class 1 carries the metrics).
constexpr bool TrueTypeCharFits(size_t glyphBytes, bool classOne) {
  return (classOne ? kTrueTypeClass1Prefix : kTrueTypeClass0Prefix) + glyphBytes - 2 <= 0xFFFF;
}

// False when the size would not fit, or (class 1) the glyph has no metrics.
bool BuildTrueTypeChar(const TrueTypeTableList& list, uint16_t glyph, std::span<const BYTE> data,
                       bool classOne, std::vector<BYTE>* out);

// False when the bitmap's sides or origin do not fit 16 bits.
bool BuildBitmapChar(const GLYPHBITS& bits, std::vector<BYTE>* out);
