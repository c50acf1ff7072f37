// The per-block decisions of the block simplifier over one group of three
// lines: the normal pass (means, activity and histogram written) and the
// reduced pass (flattening only), each in a four-byte and a one-byte form.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "sif/recoder/sif_es_block_simplifier.h"

namespace {

uint32_t load4(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void store4(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

uint32_t lane(uint32_t w, int l) { return (w >> (8 * l)) & 0xFFu; }

// The nine pixels of block b, column by column, each column from the first
// group line to the third.
struct Block {
  uint8_t* at[9];
};

Block block_at(SIF_ES_BlockWindow window, int32_t x, int32_t bpp) {
  Block k;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) k.at[3 * c + r] = window[r + 1] + (x + c) * bpp;
  return k;
}

struct Form {
  const SIF_ES_BlockSimplifier* s;
  int32_t bpp;
  bool four;
  uint32_t keep;  // bits of the left-out lane
  uint32_t used;  // the other bits

  explicit Form(const SIF_ES_BlockSimplifier* simplifier)
      : s(simplifier),
        bpp(simplifier->bytesPerPixel),
        four(simplifier->bytesPerPixel == 4),
        keep(simplifier->bytesPerPixel == 4 ? simplifier->laneMask : 0),
        used(~keep) {}

  bool lane_used(int l) const { return ((used >> (8 * l)) & 0xFFu) != 0; }

  bool equal(const uint8_t* a, const uint8_t* b) const {
    if (four) return ((load4(a) ^ load4(b)) & used) == 0;
    return *a == *b;
  }

  // Every pixel of the block at column x repeats a neighbour: the pixel to
  // its left, or one of the four above it from x - 1 to x + 2.
  bool kept(SIF_ES_BlockWindow window, int32_t x) const {
    for (int r = 1; r <= 3; ++r) {
      const uint8_t* line = window[r];
      const uint8_t* above = window[r - 1];
      for (int32_t c = x; c < x + 3; ++c) {
        const uint8_t* p = line + c * bpp;
        if (equal(p, p - bpp)) continue;
        bool found = false;
        for (int32_t u = c - 1; u <= c + 2 && !found; ++u) found = equal(p, above + u * bpp);
        if (!found) return false;
      }
    }
    return true;
  }

  bool coarse_equal(const Block& k) const {
    const int32_t shift = std::clamp(s->coarseShift, 0, 31);
    if (four) {
      const uint32_t mask = (0xFF00FF00u >> shift) ^ 0x00FF00FFu;
      const uint32_t first = (load4(k.at[0]) >> shift) & mask;
      for (int i = 1; i < 9; ++i)
        if (((load4(k.at[i]) >> shift) & mask) != first) return false;
      return true;
    }
    if (shift == 0) return false;
    const uint32_t first = uint32_t{*k.at[0]} >> shift;
    for (int i = 1; i < 9; ++i)
      if ((uint32_t{*k.at[i]} >> shift) != first) return false;
    return true;
  }

  int32_t range(const Block& k) const {
    if (!four) {
      uint8_t lo = 255, hi = 0;
      for (const uint8_t* p : k.at) {
        lo = std::min(lo, *p);
        hi = std::max(hi, *p);
      }
      return hi - lo;
    }
    int32_t r[4];
    for (int l = 0; l < 4; ++l) {
      if (!lane_used(l)) {
        r[l] = 0;
        continue;
      }
      int32_t lo = 255, hi = 0;
      for (const uint8_t* p : k.at) {
        lo = std::min<int32_t>(lo, p[l]);
        hi = std::max<int32_t>(hi, p[l]);
      }
      r[l] = hi - lo;
    }
    if (s->rangeMode == 0) return std::max({r[0], r[1], r[2], r[3]});
    if (s->laneMode == 1) return (r[1] + r[2] + r[3] + 1) / 3;
    if (s->laneMode == 2) return (r[0] + r[1] + r[2] + 1) / 3;
    return (r[0] + r[1] + r[2] + r[3] + 2) / 4;
  }

  // The block mean, one byte or four lane bytes (a left-out lane 0).
  uint32_t mean(const Block& k) const {
    if (!four) {
      uint32_t sum = 0;
      for (const uint8_t* p : k.at) sum += *p;
      return (sum + 4) / 9;
    }
    uint32_t m = 0;
    for (int l = 0; l < 4; ++l) {
      if (!lane_used(l)) continue;
      uint32_t sum = 0;
      for (const uint8_t* p : k.at) sum += p[l];
      m |= ((sum + 4) / 9) << (8 * l);
    }
    return m;
  }

  void set(uint8_t* p, uint32_t value) const {
    if (four) {
      store4(p, (load4(p) & keep) | (value & used));
    } else {
      *p = static_cast<uint8_t>(value);
    }
  }

  void flatten(const Block& k, uint32_t m) const {
    for (uint8_t* p : k.at) set(p, m);
  }

  int32_t chebyshev(uint32_t a, uint32_t b) const {
    int32_t d = 0;
    for (int l = 0; l < 4; ++l)
      if (lane_used(l)) d = std::max(d, std::abs(int32_t(lane(a, l)) - int32_t(lane(b, l))));
    return d;
  }

  // Two levels: one-byte by the mean; four-byte by the side of the mid point
  // along the block's extent. Answers false when the levels lie within a
  // of each other after a reduced pass was seen (the caller flattens).
  bool two_levels(const Block& k, uint32_t m, int32_t a) const {
    bool high[9];
    uint32_t lo_level = 0, hi_level = 0;
    if (!four) {
      uint32_t sum[2] = {0, 0}, n[2] = {0, 0};
      for (int i = 0; i < 9; ++i) {
        high[i] = *k.at[i] > m;
        sum[high[i]] += *k.at[i];
        ++n[high[i]];
      }
      if (n[0] == 0 || n[1] == 0) return false;
      lo_level = (sum[0] + n[0] / 2) / n[0];
      hi_level = (sum[1] + n[1] / 2) / n[1];
      if (s->reducedSeen && int32_t(hi_level) - int32_t(lo_level) <= a) return false;
    } else {
      uint32_t px[9];
      for (int i = 0; i < 9; ++i) px[i] = load4(k.at[i]);
      int32_t hi[4], lo[4];
      for (int l = 0; l < 4; ++l) {
        hi[l] = 0;
        lo[l] = lane_used(l) ? 255 : 0;
        if (!lane_used(l)) continue;
        for (uint32_t p : px) {
          hi[l] = std::max<int32_t>(hi[l], lane(p, l));
          lo[l] = std::min<int32_t>(lo[l], lane(p, l));
        }
      }
      int n = group(px, hi, lo, high);
      if (n == 0 || n == 9) {
        // One side only: split along the two pixels farthest apart.
        int bi = 0, bj = 1, best = -1;
        for (int i = 0; i < 9; ++i)
          for (int j = i + 1; j < 9; ++j) {
            const int32_t d = chebyshev(px[i], px[j]);
            if (d > best) {
              best = d;
              bi = i;
              bj = j;
            }
          }
        for (int l = 0; l < 4; ++l) {
          hi[l] = lane_used(l) ? int32_t(lane(px[bi], l)) : 0;
          lo[l] = lane_used(l) ? int32_t(lane(px[bj], l)) : 0;
        }
        n = group(px, hi, lo, high);
        if (n == 0 || n == 9) return false;
      }
      uint32_t sum[2][4] = {}, count[2] = {0, 0};
      for (int i = 0; i < 9; ++i) {
        ++count[high[i]];
        for (int l = 0; l < 4; ++l) sum[high[i]][l] += lane(px[i], l);
      }
      for (int l = 0; l < 4; ++l) {
        lo_level |= ((sum[0][l] + count[0] / 2) / count[0]) << (8 * l);
        hi_level |= ((sum[1][l] + count[1] / 2) / count[1]) << (8 * l);
      }
      if (s->reducedSeen && chebyshev(hi_level, lo_level) <= a) return false;
    }
    for (int i = 0; i < 9; ++i) set(k.at[i], high[i] ? hi_level : lo_level);
    return true;
  }

  // Marks the pixels above the mid point; answers how many.
  int group(const uint32_t px[9], const int32_t hi[4], const int32_t lo[4], bool high[9]) const {
    int32_t mid[4], d[4];
    for (int l = 0; l < 4; ++l) {
      mid[l] = (hi[l] + lo[l] + 1) / 2;
      d[l] = hi[l] - lo[l];
    }
    int n = 0;
    for (int i = 0; i < 9; ++i) {
      int32_t side = 0;
      for (int l = 0; l < 4; ++l)
        if (lane_used(l)) side += (int32_t(lane(px[i], l)) - mid[l]) * d[l];
      high[i] = side > 0;
      n += high[i];
    }
    return n;
  }
};

}  // namespace

void SIF_ES_BlockPass_Normal(SIF_ES_BlockSimplifier* s, SIF_ES_BlockWindow window) {
  const Form f(s);
  const int32_t a = std::max(s->threshold, 1);
  const int32_t bpp = f.bpp;
  int32_t* histogram = s->model->histogram;
  // Each block's repeat test sees the group as it was read: the test of the
  // next block is made before this one changes.
  bool next_kept = s->keepTest && f.kept(window, 0);
  for (int32_t b = 0; 3 * b < s->width; ++b) {
    const int32_t x = 3 * b;
    const bool kept = next_kept;
    next_kept = s->keepTest && f.kept(window, x + 3);
    const Block k = block_at(window, x, bpp);
    const uint32_t m = f.mean(k);
    if (f.four) {
      store4(s->means + 4 * b, m);
    } else {
      s->means[b] = static_cast<uint8_t>(m);
    }
    if (x < s->leftMargin) continue;
    if (kept) {
      s->activity[b] = 255;
      ++histogram[255];
      continue;
    }
    const int32_t activity = f.coarse_equal(k) ? 0 : f.range(k);
    if (activity <= a || !f.two_levels(k, m, a)) f.flatten(k, m);
    s->activity[b] = static_cast<uint8_t>(activity);
    ++histogram[activity];
  }
}

void SIF_ES_BlockPass_Reduced(SIF_ES_BlockSimplifier* s, SIF_ES_BlockWindow window) {
  const Form f(s);
  const int32_t a = std::max(s->threshold, 1);
  for (int32_t b = 0; 3 * b < s->width; ++b) {
    const int32_t x = 3 * b;
    if (x < s->leftMargin || (s->keepTest && f.kept(window, x))) continue;
    const Block k = block_at(window, x, f.bpp);
    if (f.coarse_equal(k)) {
      f.flatten(k, f.mean(k));
      continue;
    }
    const int32_t r = f.range(k);
    if (r != 0 && r <= a) f.flatten(k, f.mean(k));
  }
}

uint32_t SIF_ES_BlockPass_Split4(const SIF_ES_BlockSimplifier* s, uint32_t pixel, const int32_t mid[4],
                                 const int32_t d[4], uint32_t low, uint32_t high) {
  const Form f(s);
  int32_t side = 0;
  for (int l = 0; l < 4; ++l)
    if (f.lane_used(l)) side += (int32_t(lane(pixel, l)) - mid[l]) * d[l];
  const uint32_t level = side > 0 ? high : low;
  return (pixel & f.keep) | (level & f.used);
}
