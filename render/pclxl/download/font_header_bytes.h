#pragma once
// The bytes of a downloaded font's header: the bitmap header with its
// resolution segment, and the TrueType header whose "GT" segment carries
// an offset table and the font's global tables. Numbers are big-endian.
#include <cstdint>
#include <vector>

#include "pclxl/download/truetype_tables.h"
#include "velwin/win_types.h"

inline constexpr uint16_t kBitmapSymbolSet = 309;
inline constexpr uint16_t kTrueTypeSymbolSet = 590;

std::vector<BYTE> BuildBitmapFontHeader(uint16_t symbolSet, uint16_t characters, uint16_t resolutionX,
                                        uint16_t resolutionY);

// With metrics the header carries "hhea" and "hmtx" and the glyphs go out
// as class 0; without, the glyphs carry their own metrics (class 1). Empty
// when the segment would not fit its 32-bit size.
std::vector<BYTE> BuildTrueTypeFontHeader(const TrueTypeTableList& list, uint16_t symbolSet, uint16_t characters,
                                          bool withMetrics);
