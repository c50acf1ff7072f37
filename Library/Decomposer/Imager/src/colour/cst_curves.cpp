/*
 * Builds byte curves from points, breakpoints or level picks, and combines them by composition and
 * scaling. The FromPoints and FromBreakpoints builders share the integer Interpolate, while
 * CST_Curve_FromLevels works in float. Each SetFrom function fills curves 0 to 3 and then copies
 * curve 0 to curve 4.
 */
#include "cst_curves.h"

#include <algorithm>

namespace {

// Between (xa, ya) and (xb, yb), rounded half up.
int32_t Interpolate(int32_t i, int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
  // Numerator over denominator is ya + (yb - ya) * (i - xa) / (xb - xa). Both are negative for a
  // result above 0, so the quotient is positive and truncation rounds half up: from (0, 10) to (8,
  // 15) at i = 4 it is -208 / -16 = 13 for 12.5. xa and xb must differ.
  const int32_t numerator = (ya - yb) * (i - xa) + ya * (xa - xb);
  const int32_t denominator = xa - xb;
  return std::clamp((2 * numerator + denominator) / (2 * denominator), 0, 255);
}

}  // namespace

void CST_Curve_Compose(const CST_CurveSet& first, const CST_CurveSet& second, CST_CurveSet& out) {
  for (size_t k = 0; k < 5; ++k) {
    // out may be the same set as first, since each entry is read before it is written, but not
    // second, whose entries are looked up in any order.
    for (size_t i = 0; i < 256; ++i) out[k][i] = second[k][first[k][i]];
    out[k][0] = 0;
    out[k][255] = 255;
  }
}

void CST_Curve_Scale(const CST_CurveSet& in, CST_CurveSet& out, float factor) {
  // Written as a negated range test so that a NaN factor is refused too.
  if (!(factor >= 0 && factor <= 1)) return;
  for (size_t k = 0; k < 5; ++k) {
    for (size_t i = 0; i < 256; ++i) out[k][i] = uint8_t(float(in[k][i]) * factor);
    out[k][0] = 0;
    out[k][255] = uint8_t(255 * factor);
  }
}

void CST_Curve_FromPoints(const uint8_t points[33], CST_Curve& out) {
  for (int32_t i = 0; i < 256; ++i) {
    const int32_t k = std::min(i / 8, 31);
    // The last segment is 7 wide, not 8, so that point 32 lands on 255. With points 240 and 255, i
    // = 252 gives 240 + 15 * 4 / 7, rounded to 249.
    const int32_t xb = k == 31 ? 255 : 8 * k + 8;
    out[size_t(i)] = uint8_t(Interpolate(i, 8 * k, points[k], xb, points[k + 1]));
  }
}

void CST_Curve_FromBreakpoints(int32_t a, int32_t b, int32_t c, CST_Curve& out) {
  const int32_t x[5] = {0, 31, 102, 192, 255};
  // With a, b and c at 0 the breakpoints lie on the diagonal and the curve is the identity. Values
  // outside 0 to 255 are held by the clamp in Interpolate.
  const int32_t y[5] = {2 * a, 31 + (40 * a + 10) / 20, 102 + 3 * b, 192 + (80 * c + 10) / 20, 255 + 4 * c};
  for (int32_t i = 0; i < 256; ++i) {
    const int s = i <= 31 ? 0 : i <= 102 ? 1 : i <= 192 ? 2 : 3;
    out[size_t(i)] = uint8_t(Interpolate(i, x[s], y[s], x[s + 1], y[s + 1]));
  }
  out[0] = 0;
  out[255] = 255;
}

void CST_Curve_FromLevels(int32_t a, int32_t b, int32_t c, const uint8_t levels[28], CST_Curve& out) {
  // The controls select within rows of seven levels: a wider value would
  // read the neighbouring row or past the table.
  a = std::clamp(a, -3, 3);
  b = std::clamp(b, -3, 3);
  c = std::clamp(c, -3, 3);
  const float x[5] = {0, 64, 128, 192, 255};
  // Zeros pick entries 3, 10, 17 and 24, the middle of each row. c sets both upper points, and the
  // last entry is not forced to 255.
  const float y[5] = {0, float(levels[a + 3]), float(levels[b + 10]), float(levels[c + 17]), float(levels[c + 24])};
  out[0] = 0;
  for (int32_t i = 1; i < 256; ++i) {
    const int s = i <= 64 ? 0 : i <= 128 ? 1 : i <= 192 ? 2 : 3;
    const float v = y[s] + (y[s + 1] - y[s]) * (float(i) - x[s]) / (x[s + 1] - x[s]);
    out[size_t(i)] = uint8_t(std::clamp(int32_t(v + 0.5f), 0, 255));
  }
}

void CST_Curve_SetFromLevels(const int8_t triples[4][4], const uint8_t levels[28], CST_CurveSet& out) {
  for (size_t k = 0; k < 4; ++k) CST_Curve_FromLevels(triples[k][0], triples[k][1], triples[k][2], levels, out[k]);
  out[4] = out[0];
}

void CST_Curve_SetFromPoints(const uint8_t points[4][33], CST_CurveSet& out) {
  CST_Curve_FromPoints(points[3], out[0]);
  for (size_t k = 1; k < 4; ++k) CST_Curve_FromPoints(points[k - 1], out[k]);
  out[4] = out[0];
}

void CST_Curve_SetFromBreakpoints(const int32_t triples[4][3], CST_CurveSet& out) {
  CST_Curve_FromBreakpoints(triples[3][0], triples[3][1], triples[3][2], out[0]);
  for (size_t k = 1; k < 4; ++k) CST_Curve_FromBreakpoints(triples[k - 1][0], triples[k - 1][1], triples[k - 1][2], out[k]);
  out[4] = out[0];
}
