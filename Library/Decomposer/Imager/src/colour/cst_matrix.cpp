/*
 * Supplies the matrix arithmetic and the sRGB encoding table for colour matching. Products and
 * cofactors are worked out in double and stored as float, and CST_SrgbEncodeTable builds its table
 * once, on the first call.
 */
#include "cst_matrix.h"

#include <array>
#include <cmath>

const CST_Matrix3 CST_XyzToSrgb = {{3.241f, -1.5374f, -0.4986f}, {-0.9692f, 1.876f, 0.0416f}, {0.0556f, -0.204f, 1.057f}};

void CST_Matrix_Multiply(CST_Matrix3 out, const CST_Matrix3 a, const CST_Matrix3 b) {
  // Collects the product first, because writing straight to out would destroy factors still needed
  // when out is a or b.
  float r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = float(double(a[i][0]) * b[0][j] + double(a[i][1]) * b[1][j] + double(a[i][2]) * b[2][j]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = r[i][j];
}

int32_t CST_Matrix_Invert(CST_Matrix3 out, const CST_Matrix3 m) {
  // Cofactors of the first row, used for the determinant and again as the first column of the
  // adjugate.
  const double c00 = double(m[1][1]) * m[2][2] - double(m[1][2]) * m[2][1];
  const double c01 = double(m[1][2]) * m[2][0] - double(m[1][0]) * m[2][2];
  const double c02 = double(m[1][0]) * m[2][1] - double(m[1][1]) * m[2][0];
  const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
  // Catches an exact 0 only; a nearly singular matrix passes and yields very large entries.
  if (det == 0) return 0;
  const double r[3][3] = {
      {c00, double(m[0][2]) * m[2][1] - double(m[0][1]) * m[2][2], double(m[0][1]) * m[1][2] - double(m[0][2]) * m[1][1]},
      {c01, double(m[0][0]) * m[2][2] - double(m[0][2]) * m[2][0], double(m[0][2]) * m[1][0] - double(m[0][0]) * m[1][2]},
      {c02, double(m[0][1]) * m[2][0] - double(m[0][0]) * m[2][1], double(m[0][0]) * m[1][1] - double(m[0][1]) * m[1][0]}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = float(r[i][j] / det);
  return 1;
}

void CST_Matrix_ScaleRows(const float factors[3], CST_Matrix3 m) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] *= factors[i];
}

const uint8_t* CST_SrgbEncodeTable() {
  static const std::array<uint8_t, 4096> table = [] {
    std::array<uint8_t, 4096> t{};
    for (int i = 0; i < 4096; ++i) {
      // The index must stay within 0 to 4095. Entry 12 is the last on the linear part: 12.92 * 12
      // / 4095 * 255 is 9.65, stored as 10.
      const double x = i / 4095.0;
      const double e = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
      t[size_t(i)] = uint8_t(std::lround(255 * e));
    }
    return t;
  }();
  return table.data();
}
