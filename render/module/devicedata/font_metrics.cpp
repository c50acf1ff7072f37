#include "module/devicedata/font_metrics.h"

namespace {

// A read that would pass the block's end gives 0 and clears the ok flag;
// it never reads a byte beyond the block.
uint16_t Read16(FontMetricsReader* reader, uint32_t offset) {
  const uint64_t at = uint64_t{reader->base} + offset;
  if (reader->size != 0 && at + 2 > reader->size) {
    reader->ok = false;
    return 0;
  }
  return static_cast<uint16_t>(reader->block[at] | reader->block[at + 1] << 8);
}

uint32_t Read32(FontMetricsReader* reader, uint32_t offset) {
  return Read16(reader, offset) | static_cast<uint32_t>(Read16(reader, offset + 2)) << 16;
}

uint8_t Read8(FontMetricsReader* reader, uint32_t offset) {
  const uint64_t at = uint64_t{reader->base} + offset;
  if (reader->size != 0 && at + 1 > reader->size) {
    reader->ok = false;
    return 0;
  }
  return reader->block[at];
}

}  // namespace

int InitFontMetricsReader(const uint8_t* block, FontMetricsReader* reader, uint32_t size) {
  if (block == nullptr || reader == nullptr) return -1;
  *reader = {};
  reader->block = block;
  reader->size = size;
  reader->firstDirect = Read8(reader, 29);
  reader->lastDirect = Read8(reader, 30);
  reader->directTable = Read16(reader, 57);
  reader->extended = Read16(reader, 77);
  if (reader->extended != 0) {
    const uint32_t e = reader->extended;
    const uint32_t r = Read16(reader, e + 6);
    reader->rangeCount = Read16(reader, r);
    reader->ranges = r + 2;
    const uint32_t s = Read16(reader, e + 10);
    reader->segmentCount = Read16(reader, s + 4);
    reader->segments = s + 6;
    const uint32_t p = Read16(reader, e + 14);
    reader->pairCount = Read16(reader, p);
    reader->pairs = p + 2;
  }
  reader->ok = true;
  return 0;
}

uint16_t GetGlyphWidth(FontMetricsReader* reader, uint16_t code) {
  if (reader == nullptr || reader->block == nullptr) return kNoGlyphWidth;
  reader->base = 0;
  reader->ok = true;
  if (code >= reader->firstDirect && code <= reader->lastDirect) {
    if (reader->directTable == 0) return kNoGlyphWidth;
    const uint16_t width = Read16(reader, reader->directTable + (code - reader->firstDirect) * 2u);
    return reader->ok ? width : kNoGlyphWidth;
  }
  if (reader->extended == 0) return kNoGlyphWidth;
  // Pairs, sorted by code.
  uint32_t low = 0, high = reader->pairCount;
  while (low < high) {
    const uint32_t mid = (low + high) / 2;
    const uint16_t at = Read16(reader, reader->pairs + mid * 4);
    if (!reader->ok) break;
    if (at == code) {
      const uint16_t width = Read16(reader, reader->pairs + mid * 4 + 2);
      if (reader->ok && width < 0x8000) return width;
      break;
    }
    if (at < code)
      low = mid + 1;
    else
      high = mid;
  }
  reader->ok = true;
  for (uint32_t i = 0; i < reader->rangeCount; ++i) {
    const uint32_t entry = reader->ranges + i * 6;
    const uint16_t first = Read16(reader, entry), last = Read16(reader, entry + 2);
    if (!reader->ok) break;
    if (first <= code && code <= last) {
      const uint16_t width = Read16(reader, entry + 4);
      if (reader->ok && width < 0x8000) return width;
      break;
    }
  }
  reader->ok = true;
  for (uint32_t i = 0; i < reader->segmentCount; ++i) {
    const uint32_t entry = reader->segments + i * 8;
    const uint16_t first = Read16(reader, entry), last = Read16(reader, entry + 2);
    if (!reader->ok) break;
    if (first <= code && code <= last) {
      const uint32_t table = Read32(reader, entry + 4);
      const uint16_t width = Read16(reader, static_cast<uint32_t>(table + (code - first) * 2u));
      if (reader->ok && width < 0x8000) return width;
      break;
    }
  }
  return kNoGlyphWidth;
}
