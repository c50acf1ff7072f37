#pragma once
// A reader of the delta run stream, written from the stream's description
// (chunks, skip / run / literal records), not from the encoder: it turns a
// page's chunks back into rows of 3-byte colours.
#include <cstdint>
#include <string>
#include <vector>

namespace es_testing {

struct DeltaRunPage {
  std::vector<std::string> rows;  // width * 3 bytes each
  std::string error;              // empty when the stream was well formed
  size_t used = 0;                // bytes of the stream read
};

// Reads chunks from `at` until `height` rows are known or a byte that is
// not a chunk's 0x50 follows.
inline DeltaRunPage DecodeDeltaRun(const std::string& s, size_t at, int width, int height) {
  DeltaRunPage page;
  const std::string white(size_t(width) * 3, '\xFF');
  std::string above = white;
  auto byte = [&](size_t i) { return uint8_t(s[i]); };
  auto be32 = [&](size_t i) {
    return uint32_t(byte(i)) << 24 | uint32_t(byte(i + 1)) << 16 | uint32_t(byte(i + 2)) << 8 | byte(i + 3);
  };
  size_t p = at;
  while (int(page.rows.size()) < height) {
    if (p + 7 > s.size() || byte(p) != 0x50 || byte(p + 2) != 0) break;
    const int kind = byte(p + 1);
    const uint32_t size = be32(p + 3);
    p += 7;
    if (kind == 2) {
      if (p + 5 > s.size() || byte(p) != 0x80) return page.error = "white count", page;
      const uint32_t whites = be32(p + 1);
      p += 5;
      for (uint32_t i = 0; i < whites; ++i) page.rows.push_back(white);
      above = white;
      if (size == 0) continue;
    } else if (kind != 1) {
      return page.error = "chunk kind", page;
    }
    const size_t end = p + size;
    if (end > s.size()) return page.error = "chunk size", page;
    std::string row = above;
    size_t x = 0;
    auto put = [&](size_t i) {
      if (x >= size_t(width)) return false;
      row[3 * x] = s[i];
      row[3 * x + 1] = s[i + 1];
      row[3 * x + 2] = s[i + 2];
      ++x;
      return true;
    };
    while (p < end) {
      const uint8_t b = byte(p);
      if (b & 0x80) {  // short run
        x += (b >> 3) & 15;
        const int n = b & 7;
        for (int i = 0; i < n; ++i)
          if (!put(p + 1)) return page.error = "run past the line", page;
        p += 4;
        continue;
      }
      if (p + 4 > end) return page.error = "record cut", page;
      const uint32_t w = be32(p);
      const uint32_t skip = (w >> 14) & 0x3FFF, n = w & 0x3FFF;
      p += 4;
      x += skip;
      if ((w >> 30) == 1) {  // long run
        if (n == 0) continue;
        if (byte(p) != 0) return page.error = "long run filler", page;
        for (uint32_t i = 0; i < n; ++i)
          if (!put(p + 1)) return page.error = "run past the line", page;
        p += 4;
      } else if ((w >> 30) == 0) {  // literal block
        for (uint32_t i = 0; i < n; ++i, p += 3)
          if (!put(p)) return page.error = "literal past the line", page;
        p += n % 4;
      } else {
        return page.error = "record kind", page;
      }
    }
    if (p != end) return page.error = "record past the chunk", page;
    if (x > size_t(width)) return page.error = "skip past the line", page;
    page.rows.push_back(row);
    above = row;
  }
  page.used = p - at;
  return page;
}

}  // namespace es_testing
