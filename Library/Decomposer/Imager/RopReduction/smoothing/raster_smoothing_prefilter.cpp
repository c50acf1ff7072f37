// The block-noise filter: every 2 x 2 block of the source (stride one) is
// kept, averaged or replaced by a plane fitted to its neighbourhood, and
// every sample becomes the average of the results of the blocks that hold
// it. RGB sources are filtered on their luma; the chroma is kept.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "raster_smoothing.h"

namespace {

constexpr int64_t kMediumPixels = 76800;

// x is an extreme against a and b.
int Extreme(int32_t a, int32_t x, int32_t b) { return (a < x) != (x < b); }

// The comparisons around a closed walk of four values change direction
// exactly twice.
bool TurnsTwice(const int32_t v[4]) {
  bool up[4];
  for (int i = 0; i < 4; ++i) up[i] = v[i] < v[(i + 1) & 3];
  int changes = 0;
  for (int i = 0; i < 4; ++i) changes += up[i] != up[(i + 1) & 3];
  return changes == 2;
}

int32_t Luma(const uint8_t* p) { return (p[0] + 2 * p[1] + p[2]) >> 2; }

struct Filter {
  IMG_RasterSmoothing* job;
  int32_t w, h;
  bool strong;

  int32_t* Row(int32_t y) const { return job->window[y & 3]; }
  int32_t* Sum(int32_t y) const { return job->accumulator[y & 1]; }
  uint8_t* Source(int32_t y) const { return job->rows + static_cast<size_t>(y) * job->rowStride; }

  void Load(int32_t y) const {
    int32_t* out = Row(y);
    const uint8_t* in = Source(y);
    if (job->components == 1) {
      for (int32_t x = 0; x < w; ++x) out[x] = in[x];
    } else {
      for (int32_t x = 0; x < w; ++x) out[x] = Luma(in + 3 * x);
    }
  }

  // Least-squares plane over the sums of the four corner blocks of the
  // 4 x 4 window; 64-bit, since C x B alone passes 2^31.
  static void PlaneFit(const int64_t s[4], int32_t v[4], int32_t activity) {
    int64_t a = 0, c = 0, squares = 0, cross = 0;
    for (int k = 0; k < 4; ++k) {
      a += s[k];
      c += v[k];
      squares += s[k] * s[k];
      cross += s[k] * v[k];
    }
    const int64_t b = std::max<int64_t>(1, 4 * squares - a * a);
    const int64_t d = 4 * cross - a * c;
    const int64_t base = (c * b - a * d) >> 2;
    int64_t fit[4];
    for (int k = 0; k < 4; ++k) fit[k] = (base + d * s[k]) / b;
    if (activity >= 121) {
      const int64_t lo = *std::min_element(fit, fit + 4), hi = *std::max_element(fit, fit + 4);
      if (hi - lo > 1) {
        const int64_t mid = (lo + hi) / 2, q = (hi - lo) * (hi - lo) / 4;
        for (auto& f : fit) {
          const int64_t e = f - mid;
          f += e * (q - e * e) * 2 / q;
        }
      }
    }
    for (int k = 0; k < 4; ++k) v[k] = static_cast<int32_t>(std::clamp<int64_t>(fit[k], -(1 << 20), 1 << 20));
  }

  void Block(int32_t r, int32_t c) const {
    const int32_t* w0 = Row(r - 1);
    const int32_t* w1 = Row(r);
    const int32_t* w2 = Row(r + 1);
    const int32_t* w3 = Row(r + 2);
    int32_t v[4] = {w1[c], w1[c + 1], w2[c], w2[c + 1]};  // tl, tr, bl, br
    const int32_t d = std::abs(v[0] - v[2]) + std::abs(v[0] - v[1]) + std::abs(v[2] - v[3]) + std::abs(v[1] - v[3]);
    const int32_t lines[4][4] = {{w1[c - 1], w1[c], w1[c + 1], w1[c + 2]},
                                 {w2[c - 1], w2[c], w2[c + 1], w2[c + 2]},
                                 {w0[c], w1[c], w2[c], w3[c]},
                                 {w0[c + 1], w1[c + 1], w2[c + 1], w3[c + 1]}};
    int ends = 0, neighbours = 0;
    for (const auto& l : lines) {
      ends += Extreme(l[0], l[1], l[3]) + Extreme(l[0], l[2], l[3]);
      neighbours += Extreme(l[0], l[1], l[2]) + Extreme(l[1], l[2], l[3]);
    }
    const bool extrema = ends >= 2, noise = neighbours >= 5;
    auto clean = [&] {
      const int32_t corners[4] = {w0[c - 1], w0[c + 2], w3[c + 2], w3[c - 1]};
      int32_t span = 0;
      for (int i = 0; i < 4; ++i) span += std::abs(corners[i] - corners[(i + 1) & 3]);
      const int32_t own[4] = {v[0], v[1], v[3], v[2]};
      return TurnsTwice(corners) && span > 59 && TurnsTwice(own);
    };
    auto fit = [&] {
      const int64_t s[4] = {int64_t{w0[c - 1]} + w0[c] + w1[c - 1] + w1[c],
                            int64_t{w0[c + 1]} + w0[c + 2] + w1[c + 1] + w1[c + 2],
                            int64_t{w2[c - 1]} + w2[c] + w3[c - 1] + w3[c],
                            int64_t{w2[c + 1]} + w2[c + 2] + w3[c + 1] + w3[c + 2]};
      PlaneFit(s, v, d);
    };
    auto mean = [&] {
      const int32_t m = (v[0] + v[1] + v[2] + v[3]) >> 2;
      std::fill(v, v + 4, m);
    };
    const int32_t threshold = job->activityThreshold;
    if (!strong) {
      if (d < 35 || (d > threshold && extrema)) {
      } else if (d > 100 && clean()) {
        fit();
      } else if (job->averaging && noise) {
        mean();
      }
    } else {
      if (d > threshold && extrema) {
      } else if (d <= 24) {
        mean();
      } else if (d > 100 && clean()) {
        fit();
      } else if (noise) {
        mean();
      }
    }
    Sum(r)[c] += v[0];
    Sum(r)[c + 1] += v[1];
    Sum(r + 1)[c] += v[2];
    Sum(r + 1)[c + 1] += v[3];
  }

  // How many blocks (of rows 1 .. h - 3, columns 1 .. w - 3) hold the
  // index i of n, as a shift.
  static int32_t Shift(int32_t i, int32_t n) {
    const int32_t first = std::max(i - 1, 1), last = std::min(i, n - 3);
    return last > first ? 1 : 0;
  }

  void Store(int32_t y) const {
    const int32_t* sum = Sum(y);
    uint8_t* out = Source(y);
    const int32_t rowShift = Shift(y, h);
    for (int32_t x = 1; x < w - 1; ++x) {
      const int32_t value = sum[x] >> (rowShift + Shift(x, w));
      if (job->components == 1) {
        out[x] = static_cast<uint8_t>(std::clamp(value, 0, 255));
        continue;
      }
      uint8_t* p = out + 3 * x;
      const int32_t c0 = (p[2] - p[1] + 256) >> 1, c1 = (p[0] - p[1] + 256) >> 1;
      const int32_t a = c1 * 2 - 256, b = c0 * 2 - 256;
      const int32_t g = value - (a + b) / 4;
      p[0] = static_cast<uint8_t>(std::clamp(a + g, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(b + g, 0, 255));
    }
  }

  void Run() const {
    const size_t bytes = static_cast<size_t>(w) * sizeof(int32_t);
    for (int32_t y = 0; y < 3; ++y) Load(y);
    std::memset(Sum(1), 0, bytes);
    for (int32_t r = 1; r <= h - 3; ++r) {
      Load(r + 2);
      std::memset(Sum(r + 1), 0, bytes);
      for (int32_t c = 1; c <= w - 3; ++c) Block(r, c);
      // Row r has all its blocks; its window row keeps the unfiltered
      // samples that the next blocks read.
      Store(r);
    }
    Store(h - 2);
  }
};

}  // namespace

int32_t IMG_RasterSmoothing_Prefilter(IMG_RasterSmoothing* job) {
  if (!job || !job->rows) return -1;
  if (job->planar && IMG_RasterSmoothing_Deinterleave(job) != 0) return -1;
  const int32_t w = job->width, h = job->height;
  if (w < 161 || h < 11) {
    job->mode = 2;
    return 0;
  }
  const int64_t pixels = static_cast<int64_t>(w) * h;
  job->mode = pixels <= IMG_SMOOTHING_SMALL_PIXELS ? 2 : (pixels <= kMediumPixels ? 1 : 0);
  job->activityThreshold = static_cast<int32_t>(pixels / 3545 + 38);
  job->averaging = job->noiseStrength > 1.2f;
  for (auto* row : job->window)
    if (!row) return -1;
  for (auto* row : job->accumulator)
    if (!row) return -1;
  Filter{job, w, h, job->filterVariant == 1}.Run();
  return 0;
}
