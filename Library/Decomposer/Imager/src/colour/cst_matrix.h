#pragma once
// 3x3 matrices and the constant tables that colour matching and profiles
// share.
#include <cstdint>

using CST_Matrix3 = float[3][3];

// out = a x b (out may be a or b).
void CST_Matrix_Multiply(CST_Matrix3 out, const CST_Matrix3 a, const CST_Matrix3 b);
// 1, or 0 when the determinant is exactly 0 (out untouched).
int32_t CST_Matrix_Invert(CST_Matrix3 out, const CST_Matrix3 m);
// Row i of m times factors[i].
void CST_Matrix_ScaleRows(const float factors[3], CST_Matrix3 m);

// Linear XYZ to linear sRGB.
extern const CST_Matrix3 CST_XyzToSrgb;
// 12-bit linear value to 8-bit sRGB-encoded value.
const uint8_t* CST_SrgbEncodeTable();
