// Block reduction: block means over blocks of c columns and the group's n
// lines, by method (0 tagged or plain average, 1 isolated-pixel merge, 2
// plain average) and pixel kind (0 grey; 3 four bytes; 256, 257 an
// attribute byte and three colour bytes). No allocation: a block holds at
// most 16 x 16 pixels.
#include "EdgeSink/Codec/Square21/src/runs/es_sq21_reduce.h"

#include <cstring>

namespace {

constexpr int32_t kMaxCell = 16;

// The bytes of a pixel that the kind compares and averages.
struct ReduceLayout {
  int32_t bytes;  // bytes a pixel
  int32_t first;  // first value byte
  int32_t count;  // value bytes
};

bool LayoutOf(int32_t kind, ReduceLayout* l) {
  switch (kind) {
    case 0: *l = ReduceLayout{1, 0, 1}; return true;
    case 3: *l = ReduceLayout{4, 0, 4}; return true;
    case 256:
    case 257: *l = ReduceLayout{4, 1, 3}; return true;
    default: return false;
  }
}

// Nearest integer, halves up.
inline uint8_t Mean(uint32_t sum, uint32_t k) { return uint8_t((sum + k / 2) / k); }

// Sets every listed pixel's value bytes to their mean over the list.
void MergeTo(uint8_t* const* pixels, int32_t k, const ReduceLayout& l) {
  if (k < 2) return;
  for (int32_t b = l.first; b < l.first + l.count; ++b) {
    uint32_t sum = 0;
    for (int32_t i = 0; i < k; ++i) sum += pixels[i][b];
    const uint8_t m = Mean(sum, uint32_t(k));
    for (int32_t i = 0; i < k; ++i) pixels[i][b] = m;
  }
}

bool Tagged(const uint8_t* p, int32_t kind) { return kind == 256 ? (p[0] & 3) == 1 : p[0] == 0xFF; }

// Methods 0 and 2 over one block of w columns from x0. tagged: only the
// tagged pixels take part (method 0 on kinds 256, 257); otherwise all do.
void AverageBlock(uint8_t* const* group, int32_t n, int32_t x0, int32_t w, const ReduceLayout& l, int32_t kind,
                  bool tagged) {
  if (!tagged) {
    // Every pixel takes part: the block's bytes are summed in place.
    const int32_t k = n * w;
    if (k < 2) return;
    const int32_t bytes = l.bytes;
    for (int32_t b = l.first; b < l.first + l.count; ++b) {
      uint32_t sum = 0;
      for (int32_t y = 0; y < n; ++y) {
        const uint8_t* p = group[y] + x0 * bytes + b;
        for (int32_t x = 0; x < w; ++x) sum += p[x * bytes];
      }
      const uint8_t m = k == 4 ? uint8_t((sum + 2) >> 2) : Mean(sum, uint32_t(k));
      for (int32_t y = 0; y < n; ++y) {
        uint8_t* p = group[y] + x0 * bytes + b;
        for (int32_t x = 0; x < w; ++x) p[x * bytes] = m;
      }
    }
    return;
  }
  uint8_t* pixels[kMaxCell * kMaxCell];
  int32_t k = 0;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = x0; x < x0 + w; ++x) {
      uint8_t* p = group[y] + x * l.bytes;
      if (!tagged || Tagged(p, kind)) pixels[k++] = p;
    }
  MergeTo(pixels, k, l);
}

// Methods 0 and 2 on grey pixels, every pixel taking part: the block means
// along the whole group, two lines by two columns written out.
void AverageGrey(uint8_t* const* group, int32_t n, int32_t width, int32_t c) {
  int32_t x0 = 0;
  if (n == 2 && c == 2) {
    uint8_t* a = group[0];
    uint8_t* b = group[1];
    for (; x0 + 2 <= width; x0 += 2) {
      const uint8_t m = uint8_t((uint32_t(a[x0]) + a[x0 + 1] + b[x0] + b[x0 + 1] + 2) >> 2);
      a[x0] = a[x0 + 1] = b[x0] = b[x0 + 1] = m;
    }
  }
  for (; x0 < width; x0 += c) {
    const int32_t w = x0 + c <= width ? c : width - x0;
    const int32_t k = n * w;
    if (k < 2) continue;
    uint32_t sum = 0;
    for (int32_t y = 0; y < n; ++y)
      for (int32_t x = x0; x < x0 + w; ++x) sum += group[y][x];
    const uint8_t m = Mean(sum, uint32_t(k));
    for (int32_t y = 0; y < n; ++y)
      for (int32_t x = x0; x < x0 + w; ++x) group[y][x] = m;
  }
}

// A block with a ring of neighbours: rows -1 to n, columns -1 to w.
struct View {
  uint8_t* rows[kMaxCell + 2];  // column 0 of each row, from row -1
  int32_t bytes;
  uint8_t* At(int32_t y, int32_t x) const { return rows[y + 1] + x * bytes; }
};

bool Same(const uint8_t* a, const uint8_t* b, const ReduceLayout& l) {
  return std::memcmp(a + l.first, b + l.first, size_t(l.count)) == 0;
}

void MergeIsolated(const View& v, int32_t n, int32_t w, const ReduceLayout& l) {
  uint8_t* pixels[kMaxCell * kMaxCell];
  int32_t k = 0;
  // All isolated pixels are found before any of them changes.
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = v.At(y, x);
      bool isolated = true;
      for (int32_t dy = -1; dy <= 1 && isolated; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) {
          if ((dy || dx) && Same(p, v.At(y + dy, x + dx), l)) {
            isolated = false;
            break;
          }
        }
      if (isolated) pixels[k++] = v.At(y, x);
    }
  MergeTo(pixels, k, l);
}

// A first or last block, merged alone: its columns with the rows above and
// below copied aside, the column left of it mirrored from its second
// column and the column right of it from its next-to-last one. A block of
// one column stands for its own neighbours.
void MergeAlone(uint8_t* const* lines, int32_t n, int32_t x0, int32_t w, const ReduceLayout& l) {
  uint8_t aside[kMaxCell + 2][(kMaxCell + 2) * 4];
  View v{};
  v.bytes = l.bytes;
  const int32_t left = w > 1 ? 1 : 0;
  const int32_t right = w > 1 ? w - 2 : 0;
  const size_t px = size_t(l.bytes);
  for (int32_t y = -1; y <= n; ++y) {
    uint8_t* row = aside[y + 1];
    const uint8_t* source = lines[y + 1] + x0 * l.bytes;
    std::memcpy(row + px, source, px * size_t(w));
    std::memcpy(row, source + left * l.bytes, px);
    std::memcpy(row + px * size_t(w + 1), source + right * l.bytes, px);
    v.rows[y + 1] = row + px;
  }
  MergeIsolated(v, n, w, l);
  for (int32_t y = 0; y < n; ++y) std::memcpy(lines[y + 1] + x0 * l.bytes, v.At(y, 0), px * size_t(w));
}

void MergeGroup(uint8_t* const* lines, int32_t width, int32_t c, int32_t n, const ReduceLayout& l) {
  if (width <= 0) return;
  const int32_t lastStart = width <= c ? 0 : ((width - 1) / c) * c;
  if (width > c) MergeAlone(lines, n, 0, c, l);
  for (int32_t x0 = c; x0 < lastStart; x0 += c) {
    // A middle block reads its neighbours in place: the block left of it
    // already merged.
    View v{};
    v.bytes = l.bytes;
    for (int32_t y = -1; y <= n; ++y) v.rows[y + 1] = lines[y + 1] + x0 * l.bytes;
    MergeIsolated(v, n, c, l);
  }
  MergeAlone(lines, n, lastStart, width - lastStart, l);
}

}  // namespace

void ES_Reduce_ProcessGroup(int32_t width, int32_t c, int32_t n, uint8_t* const* lines, int32_t kind,
                            int32_t method) {
  ReduceLayout l;
  if (!lines || width < 0 || c < 1 || n < 1 || c > kMaxCell || n > kMaxCell) return;
  if ((c == 1 && n == 1) || method < 0 || method > 2 || !LayoutOf(kind, &l)) return;
  uint8_t* const* group = lines + 1;
  if (method == 1) {
    MergeGroup(lines, width, c, n, l);
    return;
  }
  const bool tagged = method == 0 && (kind == 256 || kind == 257);
  if (kind == 0) {
    AverageGrey(group, n, width, c);
    return;
  }
  for (int32_t x0 = 0; x0 < width; x0 += c)
    AverageBlock(group, n, x0, x0 + c <= width ? c : width - x0, l, kind, tagged);
}
