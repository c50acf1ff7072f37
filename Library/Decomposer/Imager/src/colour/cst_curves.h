#pragma once
// 256-entry byte curves and the sets of five (four output curves and grey)
// that tone preparation builds.
#include <array>
#include <cstdint>

using CST_Curve = std::array<uint8_t, 256>;
using CST_CurveSet = std::array<CST_Curve, 5>;

// out[k][i] = second[k][first[k][i]], then both ends forced to 0 and 255.
void CST_Curve_Compose(const CST_CurveSet& first, const CST_CurveSet& second, CST_CurveSet& out);
// out[k][i] = trunc(in[k][i] x factor); nothing unless 0 <= factor <= 1.
void CST_Curve_Scale(const CST_CurveSet& in, CST_CurveSet& out, float factor);
// Linear through 33 points at x = 0, 8, ..., 248, 255.
void CST_Curve_FromPoints(const uint8_t points[33], CST_Curve& out);
// Through five breakpoints set by three adjustments.
void CST_Curve_FromBreakpoints(int32_t a, int32_t b, int32_t c, CST_Curve& out);
// Through the levels a tone-control triple picks from the 4 x 7 level table.
void CST_Curve_FromLevels(int32_t a, int32_t b, int32_t c, const uint8_t levels[28], CST_Curve& out);
// Curves 0 and 4 from the first triple, 1..3 from the second to fourth.
void CST_Curve_SetFromLevels(const int8_t triples[4][4], const uint8_t levels[28], CST_CurveSet& out);
// Curves 0 and 4 from the fourth array, 1..3 from the first three.
void CST_Curve_SetFromPoints(const uint8_t points[4][33], CST_CurveSet& out);
void CST_Curve_SetFromBreakpoints(const int32_t triples[4][3], CST_CurveSet& out);
