#pragma once
// Character widths from a device font's metrics block: a direct range of
// codes with a width table, then pair, range and segment tables.
#include <cstdint>

struct FontMetricsReader {
  const uint8_t* block = nullptr;
  uint32_t size = 0;  // 0: unbounded
  uint32_t base = 0;
  bool ok = true;
  uint8_t firstDirect = 0, lastDirect = 0;
  uint16_t directTable = 0;
  uint16_t extended = 0;
  uint32_t ranges = 0, rangeCount = 0;
  uint32_t segments = 0, segmentCount = 0;
  uint32_t pairs = 0, pairCount = 0;
};

inline constexpr uint16_t kNoGlyphWidth = 0xFFFF;

// 0, or -1 for a null block or reader.
int InitFontMetricsReader(const uint8_t* block, FontMetricsReader* reader, uint32_t size);
uint16_t GetGlyphWidth(FontMetricsReader* reader, uint16_t code);
