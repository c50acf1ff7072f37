/*
 * Builds colour transforms from doubles and runs three-byte pixels through them in integer
 * arithmetic. The build functions fill a caller-owned record with 16.16 coefficients, and the
 * convert functions drop two bits of each, multiply by 16-bit channel values and shift down. The
 * table path ends in 12-bit linear values, which index the shared sRGB table; the matrix and grey
 * paths go straight to bytes. The mode field ties building to converting: it is set to a usable
 * value last, and a record in another mode makes the conversion a plain copy.
 */
#include "module/colour/color_transform.h"

#include <algorithm>
#include <cmath>

#include "module/colour/tetrahedral.h"

using colour_detail::Tetrahedral;

namespace {

constexpr Matrix3 kXyzToLinearSrgb = {{{3.241, -1.5374, -0.4986}, {-0.9692, 1.876, 0.0416}, {0.0556, -0.204, 1.057}}};
// Columns are the red, green and blue primaries, rows X, Y and Z. The middle row sums to 1 in each
// of these three matrices, so full white has Y = 1 at each temperature and just its tint changes.
constexpr Matrix3 kRgbToXyz6500 = {{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};
constexpr Matrix3 kRgbToXyz5000 = {{{0.4333, 0.3961, 0.1349}, {0.2178, 0.7125, 0.0697}, {0.0147, 0.0911, 0.7236}}};
constexpr Matrix3 kRgbToXyz9300 = {{{0.3918, 0.3208, 0.2368}, {0.2074, 0.7177, 0.0749}, {0.0249, 0.1534, 1.2275}}};
// Chromaticities of the adaptation's primaries, one per column.
constexpr Matrix3 kAdaptationPrimaries = {
    {{0.7465, -5.9428, 0.1748}, {0.2535, 6.914, 0.0044}, {1 - 0.7465 - 0.2535, 1 + 5.9428 - 6.914, 0.8208}}};
constexpr double kD65x = 0.3127035830618893, kD65y = 0.32902313032606195;

// Corner inputs of the top cell.
constexpr int64_t kTopLow = 0xEFFF, kTopHigh = 0xFFFF;

Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
  // Must start at zero, because the loop accumulates into it.
  Matrix3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}

std::optional<Matrix3> Invert(const Matrix3& m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  // Just an exact zero or a non-finite determinant is refused; a nearly singular matrix still gets
  // an inverse.
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  Matrix3 inv{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Rows follow j and columns follow i, which transposes the cofactors. Taking the indices
      // cyclically also supplies the alternating sign: for i = 0, j = 1 the product is m21 m02 -
      // m22 m01, already negated.
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      inv[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
    }
  return inv;
}

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// A 16.16 value, truncated toward zero; false when it does not fit.
bool ToFixed(double value, int32_t* fixed) {
  const double scaled = value * 65536.0;
  // The range is tested before the cast, since converting an out-of-range double to an integer is
  // undefined. 3.241 becomes 212402.176 and is stored as 212402.
  if (!std::isfinite(scaled) || scaled <= -2147483648.0 || scaled >= 2147483648.0) return false;
  *fixed = static_cast<int32_t>(scaled);
  return true;
}

void Copy(const uint8_t* in, uint8_t* out, std::size_t count) {
  // std::copy does not allow the destination to start inside the source range, so an in-place call
  // has to skip it.
  if (in != out) std::copy(in, in + count * 3, out);
}

}  // namespace

const std::array<uint8_t, 4096>& SrgbOutputTable() {
  // Built on the first call and then shared; C++ makes the initialisation of a local static happen
  // once even with several threads.
  static const std::array<uint8_t, 4096> table = [] {
    std::array<uint8_t, 4096> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      const double x = double(i) / 4095.0;
      // The straight segment covers entries 0 to 12, as 12 / 4095 = 0.00293 and 13 / 4095 =
      // 0.00317. Entry 12 gives 9.65 and rounds to 10; entry 4095 gives 255.
      const double f = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
      t[i] = static_cast<uint8_t>(std::lround(255.0 * f));
    }
    return t;
  }();
  return table;
}

void ConvertColorsLut(const ColorTransform* transform, const uint8_t* in, uint8_t* out, std::size_t count) {
  // Grid mode without a grid also copies, so the loop below can use the pointer unchecked.
  if (transform == nullptr || (transform->mode != kTransformMatrix && transform->mode != kTransformGrid) ||
      (transform->mode == kTransformGrid && !transform->grid)) {
    Copy(in, out, count);
    return;
  }
  const auto& table = SrgbOutputTable();
  const auto& t = *transform;
  // Coefficients with 14 fraction bits. A 16-bit value times one of these, shifted by 18, is a
  // 12-bit value: 65535 * 16384 >> 18 = 4095.
  std::array<int64_t, 3> m4[3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m4[r][c] = t.matrix[r][c] >> 2;
  for (std::size_t p = 0; p < count; ++p, in += 3, out += 3) {
    // Pixels are stored blue first while curves and matrix are red first, hence the swapped
    // indices. The whole pixel is read before any byte is written, so in and out may be the same
    // buffer.
    const int64_t v[3] = {t.curves[0][in[2]], t.curves[1][in[1]], t.curves[2][in[0]]};
    int64_t result[3];
    if (t.mode == kTransformGrid) {
      // The top four bits pick the cell, 0 to 15, and the low twelve the position in it. The far
      // corner of cell 15 is node 16, so the last node read is 16 * 307 = 4912, the end of a
      // 17-sided grid.
      const int64_t cell[3] = {v[0] >> 12, v[1] >> 12, v[2] >> 12};
      const int64_t f[3] = {v[0] & 0xFFF, v[1] & 0xFFF, v[2] & 0xFFF};
      const uint16_t* base = t.grid.get() + ((cell[0] * 289 + cell[1] * 17 + cell[2]) * 3);
      for (int ch = 0; ch < 3; ++ch) {
        const auto corner = [&](int r, int g, int b) -> int64_t { return base[(r * 289 + g * 17 + b) * 3 + ch]; };
        result[ch] = Clamp(Tetrahedral<int64_t>(corner, f[0], f[1], f[2], 4096) >> 16, 0, 4095);
      }
    } else if (t.highlightFlag && v[0] >= 0xF000 && v[1] >= 0xF000 && v[2] >= 0xF000) {
      for (int ch = 0; ch < 3; ++ch) {
        const auto corner = [&](int r, int g, int b) -> int64_t { return t.highlight[(r * 4 + g * 2 + b) * 3 + ch]; };
        result[ch] = Clamp(Tetrahedral<int64_t>(corner, v[0] & 0xFFF, v[1] & 0xFFF, v[2] & 0xFFF, 4096) >> 16, 0, 4095);
      }
    } else {
      // The sum may be negative or above 4095 for colours outside sRGB; the clamp keeps it a valid
      // table index.
      for (int ch = 0; ch < 3; ++ch)
        result[ch] = Clamp((v[0] * m4[ch][0] + v[1] * m4[ch][1] + v[2] * m4[ch][2]) >> 18, 0, 4095);
    }
    out[0] = table[result[2]];
    out[1] = table[result[1]];
    out[2] = table[result[0]];
  }
}

void ConvertColorsMatrix(const ColorMatrix* matrix, const uint8_t* in, uint8_t* out, std::size_t count) {
  if (matrix == nullptr) {
    Copy(in, out, count);
    return;
  }
  int64_t m4[9];
  // Multiplying by 257 widens a byte to 16 bits (255 becomes 65535). With 14 fraction bits in the
  // coefficient, a shift by 22 returns to byte scale, and a coefficient of 1.0 gives each byte
  // back unchanged.
  for (int i = 0; i < 9; ++i) m4[i] = matrix->m[i] >> 2;
  // The right shift rounds down, so an offset of -76.5 counts as -77.
  const int64_t offset[3] = {matrix->offset[0] >> 16, matrix->offset[1] >> 16, matrix->offset[2] >> 16};
  for (std::size_t p = 0; p < count; ++p, in += 3, out += 3) {
    const int64_t b = in[0] * 257, g = in[1] * 257, r = in[2] * 257;
    int64_t result[3];
    for (int row = 0; row < 3; ++row)
      result[row] = Clamp(offset[row] + ((m4[row * 3] * r + m4[row * 3 + 1] * g + m4[row * 3 + 2] * b) >> 22), 0, 255);
    out[0] = static_cast<uint8_t>(result[2]);
    out[1] = static_cast<uint8_t>(result[1]);
    out[2] = static_cast<uint8_t>(result[0]);
  }
}

uint8_t ApplyGrayCurve(const GrayCurve& curve, uint8_t value) {
  // Same scaling as ConvertColorsMatrix, for a single channel.
  const int64_t scaled = (int64_t(value) * 257 * (curve.gain >> 2)) >> 22;
  return static_cast<uint8_t>(Clamp(scaled + (curve.offset >> 16), 0, 255));
}

bool StoreTransformMatrix(ColorTransform* transform, const Matrix3& matrix, bool highlight) {
  // Converted into a local first, so a value that does not fit leaves the transform as it was.
  std::array<std::array<int32_t, 3>, 3> fixed{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (!ToFixed(matrix[r][c], &fixed[r][c])) return false;
  transform->matrix = fixed;
  transform->highlightFlag = highlight ? 1 : 0;
  transform->highlight = {};
  if (!highlight) return true;
  for (int corner = 0; corner < 8; ++corner) {
    const int64_t input[3] = {corner & 4 ? kTopHigh : kTopLow, corner & 2 ? kTopHigh : kTopLow,
                              corner & 1 ? kTopHigh : kTopLow};
    for (int ch = 0; ch < 3; ++ch) {
      // White stays white.
      if (corner == 7) {
        transform->highlight[corner * 3 + ch] = 0xFFFF;
        continue;
      }
      int64_t sum = 0;
      for (int c = 0; c < 3; ++c) sum += int64_t(fixed[ch][c] >> 2) * input[c];
      // Back to 16-bit scale but not clamped. At 5000 K the red row sums to about 1.17, so corner
      // 0 holds about 72150; ConvertColorsLut clamps after interpolating.
      transform->highlight[corner * 3 + ch] = static_cast<int32_t>(sum >> 14);
    }
  }
  return true;
}

int BuildColorTemperatureTable(ColorTransform* transform, uint32_t temperature, uint32_t gammaTimes10) {
  if (transform == nullptr) return -1;
  // Set before any check, so each early return leaves a record that converts by copying, even if
  // it was usable before.
  transform->mode = kTransformUnusable;
  const Matrix3* rgbToXyz = nullptr;
  switch (temperature) {
    case 5000: rgbToXyz = &kRgbToXyz5000; break;
    case 6500: rgbToXyz = &kRgbToXyz6500; break;
    case 9300: rgbToXyz = &kRgbToXyz9300; break;
    default: return -1;
  }
  if (gammaTimes10 != 10 && gammaTimes10 != 14 && gammaTimes10 != 18 && gammaTimes10 != 22 && gammaTimes10 != 26)
    return -1;
  const double gamma = gammaTimes10 / 10.0;
  for (int i = 0; i < 256; ++i) {
    // One curve serves the three channels. With gamma 2.2, input 128 becomes 14386; 0 and 255 map
    // to 0 and 65535.
    const auto entry = static_cast<uint16_t>(std::lround(65535.0 * std::pow(i / 255.0, gamma)));
    for (auto& curve : transform->curves) curve[i] = entry;
  }
  // At 6500 the matrix rows sum to almost exactly 1 and white needs no help. At 5000 the blue row
  // sums to about 0.73, which would leave white visibly yellow without the highlight corners.
  if (!StoreTransformMatrix(transform, Multiply(kXyzToLinearSrgb, *rgbToXyz), temperature != 6500)) return -1;
  transform->mode = kTransformMatrix;
  return 0;
}

void FreeColorTransform(ColorTransform* transform) {
  if (transform == nullptr) return;
  // Curves and matrix keep their contents; the mode alone stops them from being used.
  transform->grid.reset();
  transform->mode = kTransformUnusable;
  transform->highlightFlag = 0;
}

namespace {

struct Adjustment {
  double k;       // contrast
  double offset;  // brightness and contrast together
};

Adjustment ContrastAndBrightness(int32_t brightness, int32_t contrast) {
  const double k = 1 + 0.003 * std::clamp(contrast, -100, 100);
  // Contrast pivots on 255: k * 255 + (1 - k) * 255 = 255, so white stays put and darker values
  // move. Contrast 100 gives k = 1.3 and an offset of -76.5.
  return {k, (1 - k) * 255 + 0.5 * std::clamp(brightness, -100, 100)};
}

}  // namespace

int BuildColorMatrix(ColorMatrix* matrix, int32_t brightness, int32_t saturation, int32_t contrast) {
  if (matrix == nullptr) return -1;
  const Adjustment a = ContrastAndBrightness(brightness, contrast);
  saturation = std::clamp(saturation, -100, 100);
  // S runs from 0.5 to 2, so the lowest saturation halves the colour and does not remove it.
  const double s = saturation >= 0 ? 1 + 0.01 * saturation : 1 + 0.005 * saturation;
  // The weights sum to 1, so each matrix row sums to k and a grey pixel is unaffected by
  // saturation.
  constexpr double kWeights[3] = {0.3, 0.59, 0.11};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      // k w + S (identity - w), grouped so that k = S gives exactly S on the
      // diagonal and 0 beside it.
      const double value = (r == c ? s : 0.0) + (a.k - s) * kWeights[c];
      matrix->m[r * 3 + c] = static_cast<int32_t>(value * 65536);
    }
  const auto offset = static_cast<int32_t>(a.offset * 65536);
  matrix->offset = {offset, offset, offset};
  return 0;
}

int BuildGrayCurve(GrayCurve* curve, int32_t brightness, int32_t contrast) {
  if (curve == nullptr) return -1;
  const Adjustment a = ContrastAndBrightness(brightness, contrast);
  curve->gain = static_cast<int32_t>(a.k * 65536);
  curve->offset = static_cast<int32_t>(a.offset * 65536);
  return 0;
}

std::optional<Matrix3> BuildAdaptedOutputMatrix(double whiteX, double whiteY, double whiteZ) {
  const double sum = whiteX + whiteY + whiteZ;
  if (!std::isfinite(sum) || sum == 0) return std::nullopt;
  // Chromaticities drop the brightness of the white, so the scale of the input triple does not
  // matter.
  const double xw = whiteX / sum, yw = whiteY / sum;
  if (yw == 0) return std::nullopt;
  const auto q = Invert(kAdaptationPrimaries);
  if (!q) return std::nullopt;
  Matrix3 scaled = *q;
  const double d65[3] = {kD65x, kD65y, 1 - kD65x - kD65y};
  const double white[3] = {xw, yw, 1 - xw - yw};
  // Each row of the inverse gives one response to a colour. Scaling the row by target over source
  // makes the media white produce the D65 response; dividing by y compares both whites at Y = 1.
  for (auto& row : scaled) {
    const double target = (row[0] * d65[0] + row[1] * d65[1] + row[2] * d65[2]) / kD65y;
    const double source = (row[0] * white[0] + row[1] * white[1] + row[2] * white[2]) / yw;
    if (source == 0 || !std::isfinite(source)) return std::nullopt;
    for (double& v : row) v *= target / source;
  }
  // The rightmost factor applies first: scaled responses, back to XYZ, then to linear sRGB.
  return Multiply(kXyzToLinearSrgb, Multiply(kAdaptationPrimaries, scaled));
}
