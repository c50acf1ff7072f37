// Operations on run lines shared by the stages: copying, expanding runs
// into pixels, splitting into planes and converting the pixel layout.
#include <bit>
#include <cstdint>
#include <cstdio>

#include "es_internal.h"

namespace {

// Run lines describe a row as runs of pixels, each either one colour held in the run itself or
// data pixels lying in the line's buffer. The functions work in place on such a line: copy it,
// paint its colour runs into the buffer, change the pixel layout, or spread it over planes.
// ES_PlaneFormat_Map works out the byte map that ES_RunLine_ConvertPixels applies through
// MapPixel. The two band functions at the end work on whole interleaved rows without runs.
bool IsData(const ES_Run& r) { return (r.flags & ES_RUN_DATA) != 0; }
int32_t Length(const ES_Run& r) { return int32_t(r.end) - int32_t(r.start) + 1; }

}  // namespace

// The target's run table and data buffer must already be large enough, as nothing is allocated or
// checked here. An overlapping run only prints a note and is still copied.
int32_t ES_RunLine_Copy(const ES_RunLine* source, ES_RunLine* target, int32_t bytesPerPixel) {
  target->count = source->count;
  target->hasData = source->hasData;
  for (int32_t i = 0; i < source->count; ++i) {
    const ES_Run& r = source->runs[i];
    if (i > 0 && r.start != 0 && r.start <= source->runs[i - 1].end) std::fputs("err\n", stdout);
    target->runs[i] = r;
    // The copied run must not point into the source's buffer, so its pointer is rebuilt from the
    // start: at 3 bytes per pixel a run starting at pixel 10 points to byte 30. This relies on the
    // source's pixels lying at the same offset.
    if (IsData(r)) target->runs[i].value.pixels = target->data + bytesPerPixel * r.start;
  }
  if (source->hasData && source->count > 0) {
    // The last run's end stands for the extent of the line, so runs must be in ascending order. An
    // end of 99 at 3 bytes per pixel copies 300 bytes, gaps and colour runs included.
    const int32_t last = source->runs[source->count - 1].end;
    if (last >= 0) std::memcpy(target->data, source->data, size_t(bytesPerPixel) * size_t(last + 1));
  }
  return 0;
}

namespace {

// n pixels of K bytes of one colour. A grey colour (every byte alike) is
// one memset; three-byte pixels go four at a time as a 12-byte pattern.
template <int32_t K>
void FillPixels(uint8_t* out, const uint8_t* color, int32_t n) {
  bool grey = true;
  // With K of 1 this loop has no pass, so one-byte pixels always take the memset.
  for (int32_t k = 1; k < K; ++k) grey = grey && color[k] == color[0];
  if (grey) {
    std::memset(out, color[0], size_t(K) * size_t(n));
    return;
  }
  int32_t x = 0;
  if constexpr (K == 3) {
    uint8_t pattern[12];
    for (int32_t k = 0; k < 4; ++k) std::memcpy(pattern + 3 * k, color, 3);
    for (; x + 4 <= n; x += 4) std::memcpy(out + 3 * size_t(x), pattern, 12);
  }
  for (; x < n; ++x) std::memcpy(out + size_t(K) * size_t(x), color, K);
}

// n pixels of three bytes of one colour with few branches: runs on a line
// of text are short and of every length, and a loop per run mispredicts.
// The colour's 24-byte pattern (eight pixels) is stored over the run in
// whole blocks, the last one ending at the run's end (overlapping the one
// before it), shorter runs by two overlapping halves or single pixels.
// Only a long grey run is one memset.
void FillPixels3(uint8_t* out, const uint8_t* color, int32_t n) {
  if (n >= 64 && color[0] == color[1] && color[0] == color[2]) {
    std::memset(out, color[0], 3 * size_t(n));
    return;
  }
  // Pixels 0-2, 2-5 and 5-7 as their bytes fall in memory.
  static_assert(std::endian::native == std::endian::little);
  const uint64_t p = uint64_t(color[0]) | uint64_t(color[1]) << 8 | uint64_t(color[2]) << 16;
  // Each word continues the colour where the one before stopped. The first holds bytes 0 1 2 0 1 2
  // 0 1 of the colour, the second goes on with 2 0 1 2 0 1 2 0, and the third with 1 2 0 1 2 0 1
  // 2.
  const uint64_t pattern[3] = {p | p << 24 | p << 48, p >> 16 | p << 8 | p << 32 | p << 56, p >> 8 | p << 16 | p << 40};
  if (n >= 8) {
    // The strict comparison leaves the final block to the store below. For n = 20 the loop writes
    // at pixels 0 and 8, and the last block covers 12 to 19; for n = 8 the loop does nothing.
    for (int32_t x = 0; x + 8 < n; x += 8) std::memcpy(out + 3 * size_t(x), pattern, 24);
    std::memcpy(out + 3 * size_t(n - 8), pattern, 24);
  } else if (n >= 4) {
    std::memcpy(out, pattern, 12);
    // For n = 5 the two stores cover pixels 0 to 3 and 1 to 4, never reaching past the run.
    std::memcpy(out + 3 * size_t(n - 4), pattern, 12);
  } else {
    std::memcpy(out, pattern, 3);
    // The three stores hit pixels 0, n / 2 and n - 1: 0, 0, 0 for one pixel, 0, 1, 1 for two and
    // 0, 1, 2 for three. n must be at least 1, or the last one would land before the run;
    // ExpandRuns sees to that.
    std::memcpy(out + 3 * size_t(n / 2), pattern, 3);
    std::memcpy(out + 3 * size_t(n - 1), pattern, 3);
  }
}

template <int32_t K>
void ExpandRuns(ES_RunLine* line) {
  uint8_t* out = line->data;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    const int32_t n = Length(r);
    if (n <= 0) continue;
    if (!IsData(r)) {
      if constexpr (K == 3) FillPixels3(out, r.value.color, n);
      else FillPixels<K>(out, r.value.color, n);
    }
    // The position comes from the summed lengths, not from r.start, so the runs must cover the
    // line from pixel 0 without gaps. Data runs are stepped over because their pixels already lie
    // there.
    out += size_t(K) * size_t(n);
  }
}

}  // namespace

int32_t ES_RunLine_Expand(ES_RunLine* line, int32_t kind) {
  switch (kind) {
    case 1: ExpandRuns<1>(line); return 0;
    case 3: ExpandRuns<3>(line); return 0;
    case 4: ExpandRuns<4>(line); return 0;
    default: return 1;
  }
}

// Writes four-byte pixels with a value chosen by each run's tag in the extra byte: byte 0 for
// extraPosition 1, otherwise byte 3. Pixels are placed by r.start, and data pixels must already
// lie in line->data, where only their extra byte changes.
int32_t ES_RunLine_ExpandWithTag(ES_RunLine* line, const ES_PlaneFormat* format, const int32_t values[4]) {
  if ((format->colorMode != 2 && format->colorMode != 3) || format->extraPosition == 0) return -1;
  const bool first = format->extraPosition == 1;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    const uint8_t v = uint8_t(values[r.flags & ES_RUN_TAG_MASK]);
    for (int32_t x = r.start; x <= r.end; ++x) {
      uint8_t* p = line->data + 4 * x;
      if (IsData(r)) {
        p[first ? 0 : 3] = v;
      } else if (first) {
        p[0] = v;
        p[1] = r.value.color[1];
        p[2] = r.value.color[2];
        p[3] = r.value.color[3];
      } else {
        p[0] = r.value.color[0];
        p[1] = r.value.color[1];
        p[2] = r.value.color[2];
        p[3] = v;
      }
    }
  }
  return 0;
}

// Data is read through the run's own pointer, whose first pixel belongs to column r.start. Columns
// no run covers keep what the planes held.
int32_t ES_RunLine_ToPlanes(const ES_RunLine* line, ES_BandBuffer* buffer, int32_t kind) {
  if (kind != 1 && kind != 3 && kind != 4) return 1;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    for (int32_t k = 0; k < kind; ++k) {
      uint8_t* plane = buffer->rows[k];
      if (IsData(r)) {
        const uint8_t* src = r.value.pixels;
        for (int32_t x = r.start; x <= r.end; ++x, src += kind) plane[x] = src[k];
      } else if (r.end >= r.start) {
        // The test above keeps an empty run out, whose negative length would turn into a huge
        // size_t.
        std::memset(plane + r.start, r.value.color[k], size_t(Length(r)));
      }
    }
  }
  return 0;
}

namespace {

// Target byte j of a pixel from the source pixel s.
inline void MapPixel(const uint8_t* s, uint8_t* t, int32_t bytes, const int32_t map[4]) {
  // The detour through out allows s and t to be the same pixel. With map {2, 1, 0} the bytes 10,
  // 20, 30 become 30, 20, 10; written directly, the first byte would be lost before it was read.
  uint8_t out[4];
  for (int32_t j = 0; j < bytes; ++j) out[j] = map[j] < 0 ? 0 : s[map[j]];
  std::memcpy(t, out, size_t(bytes));
}

}  // namespace

// Changes data pixels and run colours together, so the line stays consistent. Only the one-byte
// target looks at invert, and it does not use map. Unsupported pairs return 1 with the line
// untouched.
int32_t ES_RunLine_ConvertPixels(ES_RunLine* line, int32_t sourceBytes, int32_t targetKind, const int32_t map[4],
                                 int32_t invert) {
  if (targetKind == 1) {
    if (sourceBytes != 1) return 1;
    if (!invert) return 0;
    for (int32_t i = 0; i < line->count; ++i) {
      ES_Run& r = line->runs[i];
      if (IsData(r)) {
        uint8_t* p = r.value.pixels;
        for (int32_t x = 0; x < Length(r); ++x) p[x] = uint8_t(255 - p[x]);
      } else {
        r.value.color[0] = uint8_t(255 - r.value.color[0]);
      }
    }
    return 0;
  }
  if (targetKind == 3) {
    if (sourceBytes < 3 || map[0] < 0 || map[1] < 0 || map[2] < 0) return 1;
    const int32_t m0 = map[0], m1 = map[1], m2 = map[2];
    for (int32_t i = 0; i < line->count; ++i) {
      ES_Run& r = line->runs[i];
      if (IsData(r)) {
        uint8_t* t = line->data + 3 * r.start;
        const uint8_t* s = line->data + size_t(sourceBytes) * r.start;
        // Left to right is right for narrowing: from four bytes, pixel 10 moves from bytes 40-43
        // to 30-32, behind every pixel still to be read.
        for (int32_t x = 0; x < Length(r); ++x) MapPixel(s + size_t(sourceBytes) * x, t + 3 * x, 3, map);
        r.value.pixels = t;
      } else {
        // MapPixel's three bytes, the map checked above.
        const uint8_t c[4] = {r.value.color[m0], r.value.color[m1], r.value.color[m2], 0};
        std::memcpy(r.value.color, c, 4);
      }
    }
    return 0;
  }
  if (targetKind == 4 && sourceBytes == 4) {
    for (int32_t i = 0; i < line->count; ++i) {
      ES_Run& r = line->runs[i];
      if (IsData(r)) {
        uint8_t* p = line->data + 4 * r.start;
        for (int32_t x = 0; x < Length(r); ++x) MapPixel(p + 4 * x, p + 4 * x, 4, map);
        r.value.pixels = p;
      } else {
        MapPixel(r.value.color, r.value.color, 4, map);
      }
    }
    return 0;
  }
  if (targetKind == 4 && (sourceBytes == 1 || sourceBytes == 3)) {
    // Widening: right to left, so that no source pixel is overwritten
    // before it is read.
    for (int32_t i = line->count - 1; i >= 0; --i) {
      ES_Run& r = line->runs[i];
      if (IsData(r)) {
        // From three bytes, pixel 1 grows into bytes 4-7, which reach into pixel 2 at 6-8; pixel 2
        // must therefore have moved already.
        for (int32_t x = r.end; x >= r.start; --x) {
          uint8_t s[4] = {};
          std::memcpy(s, line->data + size_t(sourceBytes) * x, size_t(sourceBytes));
          MapPixel(s, line->data + 4 * x, 4, map);
        }
        r.value.pixels = line->data + 4 * r.start;
      } else {
        MapPixel(r.value.color, r.value.color, 4, map);
      }
    }
    return 0;
  }
  return 1;
}

// map[i] becomes the source byte that supplies target byte i, and a negative entry means none,
// which MapPixel writes as 0. Formats of different colour modes cannot be mapped and give -1.
int32_t ES_PlaneFormat_Map(const ES_PlaneFormat* source, const ES_PlaneFormat* target, int32_t map[4]) {
  if (source->colorMode != target->colorMode) return -1;
  if (source->colorMode == 0 || source->colorMode == 1) {
    map[0] = 0;
    map[1] = map[2] = map[3] = -1;
    return 0;
  }
  // Lists which component sits at each byte of a pixel. The extra byte is -1 and an absent fourth
  // byte -3, so an extra byte in the target finds no partner in a source without one.
  auto row = [](const ES_PlaneFormat* f, int32_t ids[4]) {
    static constexpr int32_t kThree[3][2][4] = {
        {{0, 1, 2, -3}, {2, 1, 0, -3}},
        {{-1, 0, 1, 2}, {-1, 2, 1, 0}},
        {{0, 1, 2, -1}, {2, 1, 0, -1}},
    };
    static constexpr int32_t kFour[3][4] = {{0, 1, 2, 3}, {2, 1, 0, 3}, {3, 2, 1, 0}};
    const int32_t order = f->order >= 0 && f->order <= 2 ? f->order : 0;
    if (f->colorMode == 2 || f->colorMode == 3) {
      const int32_t pos = f->extraPosition >= 0 && f->extraPosition <= 2 ? f->extraPosition : 0;
      std::memcpy(ids, kThree[pos][order > 1 ? 1 : order], sizeof(int32_t) * 4);
    } else {
      std::memcpy(ids, kFour[order], sizeof(int32_t) * 4);
    }
  };
  int32_t s[4], t[4];
  row(source, s);
  row(target, t);
  const int32_t n = target->bytesPerPixel < 4 ? (target->bytesPerPixel > 0 ? target->bytesPerPixel : 0) : 4;
  for (int32_t i = 0; i < 4; ++i) map[i] = -2;
  for (int32_t i = 0; i < n; ++i) {
    // Example: a source with its extra byte first, {-1, 0, 1, 2}, and a three-byte target in
    // reversed order, {2, 1, 0}, give the map {3, 2, 1, -3}.
    for (int32_t j = 0; j < 4; ++j)
      if (s[j] == t[i]) {
        map[i] = j;
        break;
      }
  }
  if (target->bytesPerPixel == 3) map[3] = -3;
  return 0;
}

int32_t ES_BandBuffer_Split(const ES_BandBuffer* buffer, uint8_t* planes[4], int32_t width, int32_t components) {
  if (components != 1 && components != 3 && components != 4) return 1;
  const uint8_t* row = buffer->rows[0];
  if (components == 1) {
    std::memcpy(planes[0], row, size_t(width));
    return 0;
  }
  for (int32_t x = 0; x < width; ++x)
    for (int32_t k = 0; k < components; ++k) planes[k][x] = row[components * x + k];
  return 0;
}

int32_t ES_BandBuffer_Interleave(uint8_t* const planes[4], ES_BandBuffer* buffer, int32_t bits, int32_t width,
                                 int32_t components) {
  if (components != 1 && components != 3 && components != 4) return 1;
  uint8_t* row = buffer->rows[0];
  if (bits == 8) {
    if (components == 1) {
      std::memcpy(row, planes[0], size_t(width));
      return 0;
    }
    for (int32_t x = 0; x < width; ++x)
      for (int32_t k = 0; k < components; ++k) row[components * x + k] = planes[k][x];
    return 0;
  }
  if (bits == 1) {
    // One-bit rows are handled in whole bytes: a width of 10 becomes 16, so each plane must hold 2
    // bytes and three components fill 6 bytes of the row.
    const int32_t w = (width + 7) / 8 * 8;
    if (components == 1) {
      std::memcpy(row, planes[0], size_t(w / 8));
      return 0;
    }
    // The loop only sets bits, so the row has to start at zero.
    std::memset(row, 0, size_t(w) * components / 8);
    for (int32_t p = 0; p < w; ++p)
      for (int32_t k = 0; k < components; ++k) {
        const int bit = (planes[k][p >> 3] >> (7 - (p & 7))) & 1;
        // Bits run from the highest down. For p = 9, k = 1 and three components, bit 6 of plane
        // byte 1 goes to n = 28, which is mask 0x08 of row byte 3.
        const int32_t n = p * components + k;
        if (bit) row[n >> 3] |= uint8_t(0x80 >> (n & 7));
      }
  }
  return 0;
}
