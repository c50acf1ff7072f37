// How much 8 x 8 block noise a source carries: a search for the block grid
// along the rows, a measure of the steps at the block corners, and from
// both the noise strength that chooses filter and doubling thresholds.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "raster_smoothing.h"

namespace {

// From this many pixels on the analysis is skipped and the doubling runs with mode 1.
constexpr int64_t kNoAnalysisPixels = 1228800;
constexpr int64_t kStrongPixels = 250000;

bool Flat(int a, int b) { return std::abs(a - b) < 16; }
// Compares all six pairs, not just neighbours: 0, 10, 20, 30 has small steps but is rejected
// because its ends are 30 apart.
bool PairwiseFlat(const int s[4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      if (!Flat(s[i], s[j])) return false;
  return true;
}

struct Source {
  const uint8_t* rows;
  int32_t stride;
  int32_t width, height, components;
  // The grey sample, or the middle component of an RGB pixel.
  int At(int y, int x) const { return rows[static_cast<size_t>(y) * stride + x * components + (components == 3)]; }
  const uint8_t* Pixel(int y, int x) const { return rows + static_cast<size_t>(y) * stride + x * components; }
};

// total and count belong to the winning phase alone, while positions and the colour sums run over
// all eight phases.
struct Grid {
  int phase = 0;
  double total = 0;  // E: the phase's absolute total
  int64_t count = 0; // G
  int64_t positions = 0;
  // RGB only.
  double colourSpread = 0;  // sum of |middle - first| + |middle - third|
  // GreenPeak hits at the tested pixel and at the pixel two to its left; their ratio shows whether
  // such pixels gather at the tested positions.
  int64_t greenAtBoundary = 0, greenLeft = 0;
  double boundarySteps = 0;
  int64_t qualifying = 0;
};

bool GreenPeak(const uint8_t* p) { return p[1] > p[0] + 10 && p[1] > p[2] + 10; }

// Samples every fourth row and scores each of the eight possible column offsets of an 8-pixel
// grid. The offset with the largest absolute total wins, and the lower offset wins a tie.
Grid SearchGrid(const Source& s) {
  double total[8] = {};
  int64_t count[8] = {};
  Grid g;
  int previous = -1;
  for (int y = 0; y < s.height; y += 4) {
    for (int phase = 0; phase < 8; ++phase) {
      for (int x = phase; x + 1 < s.width; x += 8) {
        if (x < 2) continue;
        const int v[4] = {s.At(y, x - 2), s.At(y, x - 1), s.At(y, x), s.At(y, x + 1)};
        ++g.positions;
        if (s.components == 3) {
          const uint8_t* p = s.Pixel(y, x);
          g.colourSpread += std::abs(p[1] - p[0]) + std::abs(p[1] - p[2]);
          g.greenAtBoundary += GreenPeak(p);
          g.greenLeft += GreenPeak(s.Pixel(y, x - 2));
        }
        if (!PairwiseFlat(v)) continue;
        // The middle step less the mean of the outer two: 100, 100, 108, 108 scores 8, while the
        // even ramp 100, 104, 108, 112 scores 0. Smooth gradients therefore do not look like block
        // edges.
        total[phase] += std::abs(v[1] - v[2]) - (std::abs(v[0] - v[1]) + std::abs(v[2] - v[3])) / 2.0;
        ++count[phase];
        if (s.components == 3) {
          // Compares with the last flat position visited, which may lie in another row or phase;
          // -1 cannot be a sample and marks that there is none yet.
          if (previous >= 0) g.boundarySteps += std::abs(v[2] - previous);
          previous = v[2];
          ++g.qualifying;
        }
      }
    }
  }
  for (int phase = 1; phase < 8; ++phase) {
    if (std::fabs(total[phase]) > std::fabs(total[g.phase])) g.phase = phase;
  }
  g.total = std::fabs(total[g.phase]);
  g.count = count[g.phase];
  return g;
}

// The step across a block edge, summed over two lines of four samples;
// measured only when the first line is flat.
struct Step {
  bool measured = false;
  bool flatGroup = false;
  int value = 0;
};

// Adjacent steps less one and a half times the distances between samples two apart. A single step
// 0, 0, 8, 8 gives 8 - 24 = -16, whereas the alternation 0, 8, 0, 8 gives 24 - 0 = 24.
int LineStep(const int l[4]) {
  const int a = l[0], b = l[1], c = l[2], d = l[3];
  return std::abs(a - b) + std::abs(b - c) + std::abs(c - d) - (3 * (std::abs(a - c) + std::abs(b - d))) / 2;
}

// The second line does not decide whether the step is measured, only whether it counts as flat or
// textured.
Step MeasureStep(const int first[4], const int second[4]) {
  Step st;
  if (!PairwiseFlat(first)) return st;
  st.measured = true;
  st.flatGroup = PairwiseFlat(second);
  st.value = LineStep(first) + LineStep(second);
  return st;
}

struct Corners {
  int64_t blocks = 0;
  int64_t flatPositive = 0, flatNegative = 0, texturedPositive = 0, texturedNegative = 0;
  int64_t turning = 0;
  // Sums from -20 to 20 are counted nowhere, so weak steps affect neither sign.
  void Count(const Step& st) {
    if (!st.measured) return;
    if (st.value > 20) ++(st.flatGroup ? flatPositive : texturedPositive);
    if (st.value < -20) ++(st.flatGroup ? flatNegative : texturedNegative);
  }
};

// Corners of the found grid: the grid's phase in both directions.
Corners MeasureCorners(const Source& s, int phase) {
  Corners c;
  for (int y = phase; y + 1 < s.height; y += 8) {
    // The samples reach two pixels up and left of the corner, so with phase 0 or 1 the first
    // usable corner is one block further in.
    if (y < 2) continue;
    for (int x = phase; x + 1 < s.width; x += 8) {
      if (x < 2) continue;
      // Counts corners whether or not a step could be measured, since it is the divisor that turns
      // the other counts into shares.
      ++c.blocks;
      int rows[2][4], cols[2][4];
      for (int i = 0; i < 4; ++i) {
        rows[0][i] = s.At(y - 1, x - 2 + i);
        rows[1][i] = s.At(y, x - 2 + i);
        cols[0][i] = s.At(y - 2 + i, x - 1);
        cols[1][i] = s.At(y - 2 + i, x);
      }
      const Step across = MeasureStep(rows[0], rows[1]);
      const Step down = MeasureStep(cols[0], cols[1]);
      c.Count(across);
      c.Count(down);
      if (across.measured && down.measured && across.value > 20 && down.value > 20) ++c.turning;
    }
  }
  return c;
}

// A raise never takes the strength above 1.4.
void Raise(double& m, double to) {
  // A strength already above the cap is kept: 1.5 raised towards 2.3 stays 1.5, while 1.0 raised
  // towards 1.8 becomes 1.4.
  if (to > m) m = std::max(m, std::min(to, 1.4));
  else m = to;
}

void Lower(double& m, double u, double t) {
  if (u < 0.2 && t > 0.7 && m > 0.75) m -= 0.5;
}

}  // namespace

int32_t IMG_RasterSmoothing_Analyze(const uint8_t* source, int32_t rowStride, int32_t width, int32_t height,
                                    double low, double high, double strong, uint8_t* mode, uint8_t* variant,
                                    float* strength, int32_t components) {
  if (!source || !mode || !variant || !strength || (components != 1 && components != 3)) return -1;
  if (width <= 0 || height <= 0 || rowStride < width * components) return -1;
  *mode = 0;
  *variant = 0;
  *strength = 0;
  // Widened before multiplying, as the product of two 32-bit sizes may not fit 32 bits.
  const int64_t pixels = static_cast<int64_t>(width) * height;
  if (pixels >= kNoAnalysisPixels) {
    *mode = 1;
    return 2;
  }
  const Source s{source, rowStride, width, height, components};
  const Grid g = SearchGrid(s);
  // A winning phase without a flat group has no mean step and would divide by zero below; strength
  // and mode stay 0.
  if (g.positions == 0 || g.count == 0) return 2;

  double m = g.total / static_cast<double>(g.count);
  int q = 0;
  if (components == 3) {
    const double positions = static_cast<double>(g.positions);
    // n is the mean colour spread and p the mean change between successive flat positions.
    // Together with the share k1 they choose the factor o, which scales the strength down for RGB.
    const double n = g.colourSpread / positions;
    const double k1 = static_cast<double>(g.greenAtBoundary) / positions;
    const double p = g.qualifying ? g.boundarySteps / static_cast<double>(g.qualifying) : 0.0;
    double o;
    if (n < 20) o = k1 < 0.05 ? 0.3 : 0.5;
    else if (n >= 40 && p < 10) o = 0.7;
    else if (p < 10) o = k1 < 0.05 ? 0.3 : 0.5;
    else if (p < 15) o = 0.8;
    else o = 1.0;
    // Applies when GreenPeak pixels are not clearly more frequent at the tested positions than two
    // pixels to the left; the added 1 keeps the divisor above zero.
    if (static_cast<double>(g.greenAtBoundary) / static_cast<double>(g.greenLeft + 1) < 1.4) {
      if (k1 > 0.2) o *= 0.3;
      else if (k1 > 0.15 && p < 10) o *= 0.5;
      else if (k1 > 0.05 && p < 10) o *= 0.7;
    }
    // The exact comparison holds because 1.0 is assigned as a literal and the reductions above
    // only make it smaller. Grey sources keep q = 0, and q = 2 skips the corner measurement: 0.7 x
    // 0.7 = 0.49 already does.
    q = o < 0.5 ? 2 : (o == 1.0 ? 0 : 1);
    m *= o;
  }

  // Only middling strengths are refined by the corners; values outside this range go to the
  // thresholds as they are.
  if (m > 0.3 && m < 1.7 && q != 2) {
    const Corners c = MeasureCorners(s, g.phase);
    if (c.blocks > 0) {
      const double w = static_cast<double>(c.blocks);
      // A product of shares, so it is zero unless both signs occur: 5 positive and 4 negative
      // textured steps at 100 corners give 0.05 x 0.04 x 1000 = 2.
      double t = (c.texturedPositive / w) * (c.texturedNegative / w) * 1000.0;
      double u = (c.flatPositive / w) * (c.flatNegative / w) * 1000.0;
      if (components == 3 && static_cast<double>(c.turning) > w / 10.0) {
        t *= 2;
        u *= 2;
      }
      if (q == 0) {
        if (u <= 0.2) Lower(m, u, t);
        else if (t + u > 2) Raise(m, m + 0.8);
        else if (m > 0.4 && m < 1.2) {
          // With m = 0.8, t = 0.3 and u = 1.2 the target is 0.8 + 1.2 - 0.5 = 1.5, which Raise
          // caps at 1.4.
          if (u > 1 || t > 1.5) Raise(m, t < u ? m + u - 0.5 : (t > 5 * u ? m + t - 0.5 : m + t - 1));
          else if (u > 0.7 || t > 0.7) Raise(m, t < u ? m + u - 0.5 : (t > 5 * u ? m + t - 0.2 : m + t - 0.5));
        }
      } else {
        // With a reduced colour factor the corners count for less: one fixed raise of 0.5, and
        // only from a strength above 0.5.
        if (u <= 0.2) Lower(m, u, t);
        else if ((u > 0.7 || t > 0.7) && m > 0.5) Raise(m, m + 0.5);
      }
    }
  }

  *strength = static_cast<float>(m);
  if (m >= high) {
    // The strong filter needs both a large source and a strength above the third threshold; mode
    // stays 0 on this route.
    if (pixels > kStrongPixels && m > strong) *variant = 1;
    return 0;
  }
  *mode = pixels <= IMG_SMOOTHING_SMALL_PIXELS ? 2 : 1;
  return m >= low ? 1 : 2;
}
