// Doubling width and height: an interpolated enlargement of a sharpened
// copy is the base image; every 2 x 2 block of the source that holds an
// edge is then interpolated again along the edge, so that diagonal and
// curved edges stay smooth. Images of at most 16 levels are replicated.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "raster_smoothing.h"

namespace {

constexpr int32_t kMaxLevelsToReplicate = 16;
constexpr int32_t kReplicateCode = 128;  // a code that takes the plain copies

// Weights of a block kernel: for each of the 4 x 4 output entries of a
// block, one weight per entry of the block's 4 x 4 neighbourhood (rows
// r - 1 .. r + 2, columns j - 1 .. j + 2; the block is the centre). Every
// weight set sums to 50.
using Weights = std::array<std::array<int8_t, 16>, 16>;

constexpr int C = 5, D = 6, F = 9, G = 10;  // the block's own pixels

Weights Replicate() {
  Weights k{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) k[i * 4 + j][(i < 2 ? (j < 2 ? C : D) : (j < 2 ? F : G))] = 50;
  return k;
}

// Horizontal edges: the weights the doubling was tuned with.
Weights Horizontal() {
  enum { a0, a1, a2, a3, b0, c, d, b3, e0, f, g, e3, h0, h1, h2, h3 };
  const std::array<std::array<std::pair<int, int>, 4>, 16> rows = {{
      {{{c, 32}, {a1, 8}, {a0, 10}, {c, 0}}},
      {{{c, 28}, {d, 12}, {a1, 7}, {a2, 3}}},
      {{{c, 12}, {d, 28}, {a1, 3}, {a2, 7}}},
      {{{d, 32}, {a2, 8}, {a3, 10}, {d, 0}}},
      {{{c, 32}, {f, 8}, {b0, 10}, {c, 0}}},
      {{{c, 28}, {d, 12}, {f, 7}, {g, 3}}},
      {{{c, 12}, {d, 28}, {f, 3}, {g, 7}}},
      {{{d, 32}, {g, 8}, {b3, 10}, {d, 0}}},
      {{{c, 8}, {f, 32}, {e0, 10}, {c, 0}}},
      {{{c, 7}, {d, 3}, {f, 28}, {g, 12}}},
      {{{c, 3}, {d, 7}, {f, 12}, {g, 28}}},
      {{{d, 8}, {g, 32}, {e3, 10}, {d, 0}}},
      {{{f, 32}, {h1, 8}, {h0, 10}, {f, 0}}},
      {{{f, 28}, {g, 12}, {h1, 7}, {h2, 3}}},
      {{{f, 12}, {g, 28}, {h1, 3}, {h2, 7}}},
      {{{g, 32}, {h2, 8}, {h3, 10}, {g, 0}}},
  }};
  Weights k{};
  for (int o = 0; o < 16; ++o)
    for (auto [n, wt] : rows[o]) k[o][n] = static_cast<int8_t>(k[o][n] + wt);
  return k;
}

// Where the edge crosses the block, by the block's class (block pixels at
// (0, 0) .. (1, 1)): a corner that stands alone lies across an edge that
// cuts that corner off, half-way to the centre; the two-and-two classes
// split the block through its centre.
struct EdgePoint {
  double x, y;
};
EdgePoint EdgePointOf(int32_t blockClass) {
  switch (blockClass) {
    case 0x00: return {0.25, 0.25};  // top left alone
    case 0x60: return {0.75, 0.25};  // top right alone
    case 0x50: return {0.25, 0.75};  // bottom left alone
    case 0x20: return {0.75, 0.75};  // bottom right alone
    default: return {0.5, 0.5};
  }
}

// Other directions: each output entry is the mean of two bilinear samples
// half a pixel before and after it along the edge, from the pixels on the
// entry's own side of the edge (the class places the edge), so that no
// entry is blended with the other side.
Weights AlongEdge(int sector, int32_t blockClass) {
  const double phi = sector * std::numbers::pi / 8;
  const double ex = -std::sin(phi), ey = std::cos(phi);
  const EdgePoint at = EdgePointOf(blockClass);
  constexpr double kOnTheEdge = 1e-9;
  // Signed distance across the edge (the normal is (ey, -ex)).
  const auto across = [&](double x, double y) { return (x - at.x) * ey - (y - at.y) * ex; };
  Weights k{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double w[16] = {};
      const double px = -0.25 + 0.5 * j, py = -0.25 + 0.5 * i;
      for (double s : {-0.5, 0.5}) {
        const double x = px + s * ex, y = py + s * ey;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        auto add = [&](int xx, int yy, double v) { w[(yy + 1) * 4 + (xx + 1)] += 0.5 * v; };
        add(x0, y0, (1 - fx) * (1 - fy));
        add(x0 + 1, y0, fx * (1 - fy));
        add(x0, y0 + 1, (1 - fx) * fy);
        add(x0 + 1, y0 + 1, fx * fy);
      }
      const double side = across(px, py);
      if (std::abs(side) > kOnTheEdge) {
        double kept[16] = {}, total = 0;
        for (int n = 0; n < 16; ++n) {
          const double other = across(n % 4 - 1, n / 4 - 1);
          if (other * side >= 0 || std::abs(other) <= kOnTheEdge) {
            kept[n] = w[n];
            total += w[n];
          }
        }
        // An entry whose samples all lie across keeps them all.
        if (total > 0)
          for (int n = 0; n < 16; ++n) w[n] = kept[n] / total;
      }
      auto& out = k[i * 4 + j];
      int sum = 0, largest = 0;
      for (int n = 0; n < 16; ++n) {
        out[n] = static_cast<int8_t>(std::lround(w[n] * 50));
        sum += out[n];
        if (out[n] > out[largest]) largest = n;
      }
      out[largest] = static_cast<int8_t>(out[largest] + 50 - sum);
    }
  }
  return k;
}

// The kernels by block code: sector (low four bits) and class (0x00 ..
// 0x60). Horizontal edges use one set for every class.
struct Kernels {
  std::array<std::array<Weights, 7>, 9> byCode;
  Weights replicate;
  Kernels() : replicate(Replicate()) {
    for (int s = 0; s < 9; ++s)
      for (int c = 0; c < 7; ++c) byCode[s][c] = s == 4 ? Horizontal() : AlongEdge(s, c << 4);
  }
  const Weights& For(int32_t code) const {
    const int32_t sector = code & 15, blockClass = (code >> 4) & 7;
    return code < 0 || code >= 128 || sector > 8 || blockClass > 6 ? replicate : byCode[sector][blockClass];
  }
};

const Kernels& TheKernels() {
  static const Kernels kernels;
  return kernels;
}

struct Gradient {
  int32_t g, h, diagonal;
  bool Counts() const { return std::abs(g) + std::abs(h) >= 100 || std::abs(diagonal) >= 50; }
};

int32_t PatternClass(int32_t tl, int32_t tr, int32_t bl, int32_t br) {
  const int32_t mean = (tl + tr + bl + br) >> 2;
  const int pattern = (tl >= mean) << 3 | (tr >= mean) << 2 | (bl >= mean) << 1 | (br >= mean);
  static constexpr int32_t kClass[16] = {0, 0x20, 0x50, 0x40, 0x60, 0x10, 0x30, 0, 0, 0x30, 0x10, 0x60, 0x40, 0x50, 0x20, 0};
  return kClass[pattern];
}

struct Doubler {
  IMG_RasterSmoothing* job;
  int32_t w, h, n;
  const uint8_t* sharp;  // the sharpened source, packed
  int32_t strength;      // S of the base values
  int32_t threshold;     // T
  bool flatColour;

  int32_t Sample(int32_t y, int32_t x, int32_t k) const {
    y = std::clamp(y, 0, h - 1);
    x = std::clamp(x, 0, w - 1);
    return sharp[(static_cast<size_t>(y) * w + x) * n + k];
  }
  // The edge tests look at grey, or at the green of RGB.
  int32_t Key(int32_t y, int32_t x) const { return Sample(y, x, n == 3 ? 1 : 0); }

  Gradient At(int32_t y, int32_t x) const {
    const int32_t tl = Key(y, x), tr = Key(y, x + 1), bl = Key(y + 1, x), br = Key(y + 1, x + 1);
    return {tr + tl - br - bl, bl + tl - br - tr, br + tl - bl - tr};
  }

  int32_t Base(int32_t y, int32_t x, int32_t k, int32_t s) const {
    const int32_t f = Sample(y, x, k);
    const int32_t around = Sample(y - 1, x, k) + Sample(y + 1, x, k) + Sample(y, x - 1, k) + Sample(y, x + 1, k);
    return (f * 1024 + s * (around - 4 * f)) >> 10;
  }

  // The mean of the block's angle and those of its counting neighbours
  // within 45 degrees of it.
  static int32_t Mean(int32_t angle, const Gradient* around, int count, bool turned) {
    int32_t sum = angle, joined = 1;
    for (int i = 0; i < count; ++i) {
      if (!around[i].Counts()) continue;
      const int32_t a = turned ? IMG_Geometry_VectorAngle(around[i].h, around[i].g)
                               : IMG_Geometry_VectorAngle(around[i].g, -around[i].h);
      if (std::abs(a - angle) < 8192) {
        sum += a;
        ++joined;
      }
    }
    return sum / joined;
  }

  int32_t Sector(int32_t r, int32_t j, const Gradient& block) const {
    const int32_t a = IMG_Geometry_VectorAngle(block.g, -block.h);
    const int32_t k = (a + 2048) >> 12;
    const Gradient above = At(r - 1, j), below = At(r + 1, j), left = At(r, j - 1), right = At(r, j + 1);
    if (a < 2048 || k == 8) {
      const Gradient vertical[2] = {above, below};
      const int32_t m = Mean(a < 2048 ? a + 0x4000 : a - 0x4000, vertical, 2, true);
      const int32_t mm = m < 0x4000 - 1024 ? m : (std::abs(m - 0x4000) <= 1024 ? m + 2048 : m + 4096);
      return (mm >> 12) + (mm < 0x4000 ? 8 : 0) - 4;
    }
    const Gradient all[4] = {above, below, left, right};
    if (k == 1 || k == 7) {
      const int32_t m = Mean(k == 1 ? a + 0x4000 : a - 0x4000, all, 4, true);
      return (m - 0x4000 + 2048 + (m < 0x4000 ? 0x8000 : 0)) >> 12;
    }
    if (k == 4) {
      const Gradient sides[2] = {left, right};
      const int32_t m = Mean(a, sides, 2, false);
      if (m < 0x4000 - 1024) return m >> 12;
      if (m > 0x4000 + 1024) return (m + 4096) >> 12;
      return (m + 2048) >> 12;
    }
    return (Mean(a, all, 4, false) + 2048) >> 12;
  }

  // Busy: a block pixel much bluer than red, or strong detail around.
  bool Busy(int32_t r, int32_t j) const {
    for (int32_t dy = 0; dy < 2; ++dy)
      for (int32_t dx = 0; dx < 2; ++dx)
        if (Sample(r + dy, j + dx, 2) - Sample(r + dy, j + dx, 0) >= 6) return true;
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx)
        if ((dy || dx) && At(r + dy, j + dx).Counts()) return true;
    return false;
  }

  void Emit(int32_t r, int32_t j, int32_t code, int32_t s) const {
    for (int32_t k = 0; k < n; ++k) {
      int32_t around[16], sums[16];
      for (int32_t ny = 0; ny < 4; ++ny)
        for (int32_t nx = 0; nx < 4; ++nx) around[ny * 4 + nx] = Base(r - 1 + ny, j - 1 + nx, k, s);
      IMG_RasterSmoothing_InterpolateBlock(code, around, sums);
      for (int32_t oy = 0; oy < 4; ++oy) {
        int32_t* row = job->outputRows[oy];
        for (int32_t ox = 0; ox < 4; ++ox) {
          const int32_t v = sums[oy * 4 + ox];
          int32_t& cell = row[(2 * j + ox) * n + k];
          // The bottom-right quadrant is the first any block writes.
          cell = (oy >= 2 && ox >= 2) ? v : cell + v;
        }
      }
    }
    uint8_t* now = job->counts[0];
    uint8_t* next = job->counts[1];
    ++now[j];
    ++now[j + 1];
    ++next[j];
    next[j + 1] = 1;
  }

  void Row(int32_t r) const {
    for (int32_t j = 0; j + 1 < w; ++j) {
      const Gradient block = At(r, j);
      const int32_t activity = std::abs(block.g) + std::abs(block.h);
      if (activity >= threshold || std::abs(block.diagonal) >= threshold / 2) {
        const int32_t sector = Sector(r, j, block);
        const int32_t code = sector < 0 || sector > 15
                                 ? 128
                                 : PatternClass(Key(r, j), Key(r, j + 1), Key(r + 1, j), Key(r + 1, j + 1)) | sector;
        Emit(r, j, code, strength);
        continue;
      }
      if (!flatColour) continue;
      const int32_t diagonal = std::abs(block.diagonal);
      if (((activity >= 25 && activity <= 34) || (diagonal >= 50 && diagonal <= 69)) && !Busy(r, j)) {
        Emit(r, j, kReplicateCode, -204);
      }
    }
  }

  // Writes the finished source row's output pixels over the base image.
  void Flush(int32_t r) const {
    const size_t stride = 2 * static_cast<size_t>(w) * n;
    const uint8_t* counts = job->counts[0];
    for (int32_t x = 0; x < w; ++x) {
      const int32_t c = counts[x];
      if (!c) continue;
      for (int32_t oy = 0; oy < 2; ++oy) {
        uint8_t* out = job->output + (2 * static_cast<size_t>(r) + oy) * stride;
        const int32_t* sum = job->outputRows[oy];
        for (size_t i = 2 * static_cast<size_t>(x) * n; i < 2 * static_cast<size_t>(x + 1) * n; ++i) {
          out[i] = static_cast<uint8_t>(std::clamp(sum[i] / (50 * c), 0, 255));
        }
      }
    }
  }

  void Run() const {
    const size_t sums = 2 * static_cast<size_t>(w) * n * sizeof(int32_t);
    for (auto* row : job->outputRows) std::memset(row, 0, sums);
    for (auto* row : job->counts) std::memset(row, 0, static_cast<size_t>(w));
    int32_t r = 0;
    for (; r < h - 5; ++r) {
      std::memset(job->counts[1], 0, static_cast<size_t>(w));
      Row(r);
      Flush(r);
      std::swap(job->outputRows[0], job->outputRows[2]);
      std::swap(job->outputRows[1], job->outputRows[3]);
      std::swap(job->counts[0], job->counts[1]);
      std::memset(job->outputRows[2], 0, sums);
      std::memset(job->outputRows[3], 0, sums);
    }
    // The last row's blocks also reached the row below.
    if (r > 0) Flush(r);
  }
};

int32_t UpscaleEdges(IMG_RasterSmoothing* job, double x, int32_t threshold, int32_t analysis) {
  const int32_t w = job->width, h = job->height, n = job->components;
  if (w < 4 || h < 4) return IMG_Scaler_ScaleLine(&job->scaler, 2 * w, 2 * h);
  if (!job->sharpened) return -1;
  for (auto* row : job->outputRows)
    if (!row) return -1;
  for (auto* row : job->counts)
    if (!row) return -1;
  job->edgeThreshold = threshold;
  job->sharpening = static_cast<int32_t>(256 - 256 * x + 0.5);
  int32_t presharpen = -154;
  if (job->mode != 2) {
    presharpen = analysis == 0 ? -154 : analysis == 1 ? -205 : analysis == 2 ? -614 : -256;
  }
  IMG_RasterSmoothing_Sharpen(job->sharpened, job->rows, job->rowStride, w, h, n, presharpen);
  job->scaler.source = job->sharpened;
  job->scaler.sourceStride = static_cast<uint16_t>(w * n);
  if (IMG_Scaler_ScaleLine(&job->scaler, 2 * w, 2 * h) != 0) return -1;
  const bool flatColour = n == 3 && analysis == 0;
  Doubler{job, w, h, n, job->sharpened, job->sharpening, threshold, flatColour}.Run();
  return 0;
}

}  // namespace

void IMG_RasterSmoothing_InterpolateBlock(int32_t code, const int32_t* around, int32_t* out) {
  const Weights& kernel = TheKernels().For(code);
  for (int o = 0; o < 16; ++o) {
    int32_t v = 0;
    for (int i = 0; i < 16; ++i) v += kernel[o][i] * around[i];
    out[o] = v;
  }
}

int32_t IMG_RasterSmoothing_Upscale(IMG_RasterSmoothing* job, int32_t analysis) {
  if (!job || !job->rows || !job->output || !job->scaler.lines[0] || !job->scaler.lines[1]) return -1;
  if (job->planar && IMG_RasterSmoothing_Deinterleave(job) != 0) return -1;
  const int32_t w = job->width, h = job->height, n = job->components;
  job->scaler.bytesPerPixel = static_cast<uint16_t>(n);
  job->scaler.width = job->width;
  job->scaler.height = job->height;
  job->scaler.sourceStride = static_cast<uint16_t>(job->rowStride);
  job->scaler.source = job->rows;
  job->scaler.destination = job->output;
  if (IMG_RasterSmoothing_CountLevels(job->rows, job->rowStride, w, h, n) <= kMaxLevelsToReplicate) {
    return IMG_Scaler_ScaleImageNearest(&job->scaler, 2 * w, 2 * h);
  }
  switch (job->mode) {
    case 2:
      return UpscaleEdges(job, 2.0, 90, analysis);
    case 1:
      return UpscaleEdges(job, 2.2, 100, analysis);
    case 0:
      return UpscaleEdges(job, 2.2, 130, analysis);
    default:
      return -1;
  }
}
