/*
 * Reads ICC profiles into fixed tables and converts device RGB pixels to sRGB with them. Loading
 * takes the paths stored in the colour object, checks each header, then parses the tags through a
 * bounds-checked reader that serves files and memory alike. The outcome is three curves with
 * either a 16.16 matrix or a 17-point grid, and the mode, set last, tells the pixel code which of
 * the two to use. A failed parse resets the mode to none, and pixels then pass through unchanged.
 * A profile therefore has to be built before it can convert anything.
 */
#include "cst_profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "cst_convert.h"
#include "cst_matrix.h"

namespace {

using Reader = std::function<bool(uint64_t offset, uint32_t size, uint8_t* out)>;

// Each byte is widened before its shift, because a byte of 128 or more shifted by 24 would not fit
// a signed int.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
bool Is(const uint8_t* p, const char* signature) { return std::memcmp(p, signature, 4) == 0; }
// The cast to int32_t keeps the sign of negative values; 0x0000F6D6 is 63190 / 65536, about
// 0.9642.
float S15Fixed16(const uint8_t* p) { return float(int32_t(Be32(p))) / 65536.0f; }

// The 128-byte ICC header plus the four-byte tag count, so this is also where the tag table
// starts.
constexpr size_t kHeader = 132;

// Closes the file on early returns. The success paths release the handle and call fclose
// themselves, so that they can see its result.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Length of the zero-terminated path inside its 512-byte field, or nothing.
std::optional<size_t> PathLength(const char* path) {
  if (!path) return std::nullopt;
  const void* end = std::memchr(path, 0, 512);
  if (!end) return std::nullopt;
  return size_t(static_cast<const char*>(end) - path);
}

// The path is measured first, so fopen is not handed a field without a terminator.
File Open(const char* path) {
  const auto length = PathLength(path);
  if (!length || *length == 0) return nullptr;
  return File(std::fopen(path, "rb"));
}

// The file's size, the position left at the start.
std::optional<uint64_t> FileSize(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return std::nullopt;
  const long size = std::ftell(f);
  if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) return std::nullopt;
  return uint64_t(size);
}

// The reader keeps the bare handle and must not outlive the file. It seeks before each read, so
// tags can be fetched in any order.
Reader FileReader(std::FILE* f, uint64_t size) {
  return [f, size](uint64_t offset, uint32_t n, uint8_t* out) {
    // Testing the offset first keeps size - offset from wrapping, and comparing n with the
    // remainder avoids a sum that could overflow.
    if (offset > size || n > size - offset) return false;
    if (std::fseek(f, long(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, n, f) == n;
  };
}

// Captures the span and not the bytes, so the caller's buffer has to stay alive while the reader
// is in use.
Reader BytesReader(std::span<const uint8_t> bytes) {
  return [bytes](uint64_t offset, uint32_t n, uint8_t* out) {
    if (offset > bytes.size() || n > bytes.size() - offset) return false;
    std::memcpy(out, bytes.data() + offset, n);
    return true;
  };
}

// Interpolation between two entries, truncated.
uint16_t Blend(double e0, double e1, double f) { return uint16_t((e0 / 256 * (1 - f) + e1 / 256 * f) * 256); }

template <typename Entry>
void Resample(const Entry* in, size_t n, uint16_t* out, size_t m, int shift) {
  // Both ends are copied, not computed, so rounding cannot move them. Both lengths must be at
  // least 2, or n - 2 and m - 1 below break down.
  out[0] = uint16_t(in[0] << shift);
  out[m - 1] = uint16_t(in[n - 1] << shift);
  for (size_t i = 1; i + 1 < m; ++i) {
    // Position of output i on the input's scale: for n = 3, m = 5 and i = 1 it is 0.5, halfway
    // between entries 0 and 1.
    const double p = double(i) * double(n - 1) / double(m - 1);
    const size_t j = std::min(size_t(p), n - 2);
    const double f = p - double(j);
    out[i] = Blend(double(in[j] << shift), double(in[j + 1] << shift), f);
  }
}

// Big-endian 16-bit table into host order.
std::vector<uint16_t> Table16(const uint8_t* p, size_t n) {
  // Reads 2 * n bytes without a check of its own; callers compare n with the tag's size first.
  std::vector<uint16_t> t(n);
  for (size_t i = 0; i < n; ++i) t[i] = Be16(p + 2 * i);
  return t;
}

// The colour lookup table of g^3 entries of three outputs, sampled at
// (x0, x1, x2) in 0..1 by tetrahedral interpolation.
struct Clut {
  // Three outputs per grid point, with the third input channel varying fastest.
  std::vector<uint16_t> values;
  size_t grid;
  void Sample(const double x[3], uint16_t out[3]) const {
    size_t base[3];
    double f[3];
    for (int c = 0; c < 3; ++c) {
      const double p = x[c] * double(grid - 1);
      // At x = 1 the position is the last grid point; holding the base one below it gives fraction
      // 1 and keeps the neighbour inside the table. This needs a grid of at least 2.
      base[c] = std::min(size_t(p), grid - 2);
      f[c] = p - double(base[c]);
    }
    const size_t stride[3] = {grid * grid, grid, 1};
    int order[3] = {0, 1, 2};
    // The order of the fractions picks one of six tetrahedra: the walk from the origin corner
    // steps first along the axis with the largest fraction.
    std::sort(order, order + 3, [&](int a, int b) { return f[a] > f[b]; });
    const size_t origin = base[0] * stride[0] + base[1] * stride[1] + base[2] * stride[2];
    const size_t v1 = origin + stride[order[0]], v2 = v1 + stride[order[1]], v3 = v2 + stride[order[2]];
    // The weights add up to 1. Fractions 0.7, 0.2, 0.5 give the order 0, 2, 1 and weights 0.3,
    // 0.2, 0.3, 0.2.
    const double w0 = 1 - f[order[0]], w1 = f[order[0]] - f[order[1]], w2 = f[order[1]] - f[order[2]], w3 = f[order[2]];
    for (size_t k = 0; k < 3; ++k) {
      const double v = w0 * values[3 * origin + k] + w1 * values[3 * v1 + k] + w2 * values[3 * v2 + k] +
                       w3 * values[3 * v3 + k];
      out[k] = uint16_t(std::clamp(v + 0.5, 0.0, 65535.0));
    }
  }
};

// Inverse of the CIE Lab function: a cube above the threshold and a straight line below, both
// reaching about 0.008856 where they meet.
double LabF(double t) { return t > 0.206893 ? t * t * t : (t - 16.0 / 116) / 7.787; }

// Fills the grid from a lookup table already split into its parts.
bool FillGrid(CST_ProfileObject* profile, const std::vector<uint16_t> input[3], const Clut& clut,
              const std::vector<uint16_t> output[3], const float white[3], bool lab) {
  float adaptation[3][3];
  if (!CST_Profile_Adaptation(white, adaptation)) return false;
  std::vector<uint16_t> out4096[3];
  for (size_t j = 0; j < 3; ++j) {
    // The input curves are stored beside the grid and not folded into it. The pixel code applies
    // them first, so the grid is sampled at positions after the curves.
    CST_Profile_Resample16(input[j].data(), input[j].size(), profile->curve[j], 256);
    out4096[j].resize(4096);
    CST_Profile_Resample16(output[j].data(), output[j].size(), out4096[j].data(), 4096);
  }
  for (size_t r = 0; r < 17; ++r)
    for (size_t g = 0; g < 17; ++g)
      for (size_t b = 0; b < 17; ++b) {
        const double x[3] = {double(r) / 16, double(g) / 16, double(b) / 16};
        uint16_t v[3];
        clut.Sample(x, v);
        double pcs[3];
        // Dividing by 16 maps 0..65535 onto 0..4095, exactly the indices of the resampled output
        // curve.
        for (size_t k = 0; k < 3; ++k) pcs[k] = out4096[k][v[k] / 16];
        double X, Y, Z;
        if (lab) {
          // In this 16-bit Lab encoding 65280 is L = 100 and 32768 is a = 0 or b = 0.
          const double L = pcs[0] / 652.8, a = pcs[1] / 256 - 128, bb = pcs[2] / 256 - 128;
          // Below L = 8 the linear branch applies, here and for Y. For L = 50, gy is 66 / 116 =
          // 0.569 and Y is its cube, about 0.184.
          const double gy = L < 8 ? 7.787 * L / 903.29 + 16.0 / 116 : (L + 16) / 116;
          X = 0.9642 * LabF(gy + a / 500);
          Y = L >= 8 ? gy * gy * gy : L / 903.29;
          Z = 0.8294 * LabF(gy - bb / 200);
        } else {
          // The XYZ encoding puts 1.0 at 32768.
          X = pcs[0] / 32768;
          Y = pcs[1] / 32768;
          Z = pcs[2] / 32768;
        }
        // Moves the connection space's white onto the media white, from which the adaptation
        // starts. With L = 100 and a = b = 0, X goes from 0.9642 to white[0].
        X *= white[0] / 0.9642;
        Y *= white[1];
        Z *= white[2] / 0.8294;
        // The same index weights, 289, 17 and 1, are the strides in CST_Profile_ConvertPixels; the
        // two must change together.
        uint16_t* entry = profile->grid[289 * r + 17 * g + b];
        for (size_t k = 0; k < 3; ++k) {
          const double e = (adaptation[k][0] * X + adaptation[k][1] * Y + adaptation[k][2] * Z) * 65535;
          // Colours outside sRGB come out negative or above full scale, and would not fit the
          // unsigned entry without the clamp.
          entry[k] = uint16_t(std::clamp(e, 0.0, 65535.0));
        }
      }
  return true;
}

bool ValidGrid(size_t g) { return g >= 2 && g <= 255; }
// Reads bytes 8 and 9 unchecked, so the size test has to stand before it in the callers'
// conditions.
bool ThreeByThree(std::span<const uint8_t> tag) { return tag[8] == 3 && tag[9] == 3; }

bool GridFromLut16(CST_ProfileObject* profile, std::span<const uint8_t> tag, const float white[3], bool lab) {
  if (tag.size() < 52 || !ThreeByThree(tag)) return false;
  const size_t g = tag[10], nIn = Be16(&tag[48]), nOut = Be16(&tag[50]);
  if (!ValidGrid(g) || nIn < 2 || nOut < 2) return false;
  const uint64_t clutSize = uint64_t(g) * g * g * 3;
  // This one check covers the pointer walk below. A 17-point grid with 256-entry curves needs 52 +
  // 2 * (768 + 14739 + 768) = 32602 bytes.
  const uint64_t need = 52 + 2 * (3 * uint64_t(nIn) + clutSize + 3 * uint64_t(nOut));
  if (need > tag.size()) return false;
  const uint8_t* p = tag.data() + 52;
  std::vector<uint16_t> input[3], output[3];
  for (auto& t : input) {
    t = Table16(p, nIn);
    p += 2 * nIn;
  }
  // The tag stores input curves, grid and output curves in that order, and p has to advance past
  // each part in turn.
  const Clut clut{Table16(p, size_t(clutSize)), g};
  p += 2 * clutSize;
  for (auto& t : output) {
    t = Table16(p, nOut);
    p += 2 * nOut;
  }
  return FillGrid(profile, input, clut, output, white, lab);
}

bool GridFromLut8(CST_ProfileObject* profile, std::span<const uint8_t> tag, const float white[3], bool lab) {
  if (tag.size() < 48 || !ThreeByThree(tag)) return false;
  const size_t g = tag[10];
  if (!ValidGrid(g)) return false;
  const uint64_t clutSize = uint64_t(g) * g * g * 3;
  // Three curves of 256 single bytes make 768 on either side, which puts the grid at 48 + 768 =
  // 816.
  if (48 + 768 + clutSize + 768 > tag.size()) return false;
  // Eight-bit values count as their 16-bit equivalents (v << 8).
  auto widen = [](const uint8_t* p, size_t n) {
    std::vector<uint16_t> t(n);
    for (size_t i = 0; i < n; ++i) t[i] = uint16_t(p[i] << 8);
    return t;
  };
  std::vector<uint16_t> input[3], output[3];
  for (size_t j = 0; j < 3; ++j) input[j] = widen(tag.data() + 48 + 256 * j, 256);
  const Clut clut{widen(tag.data() + 816, size_t(clutSize)), g};
  for (size_t j = 0; j < 3; ++j) output[j] = widen(tag.data() + 816 + clutSize + 256 * j, 256);
  return FillGrid(profile, input, clut, output, white, lab);
}

// The header's verdict for a build: 0, or its failure code.
int32_t HeaderForBuild(const uint8_t* h) {
  if (!Is(h + 36, "acsp") || !Is(h + 16, "RGB ")) return -5;
  const bool xyz = Is(h + 20, "XYZ "), lab = Is(h + 20, "Lab ");
  if (!xyz && !lab) return -7;
  // Display profiles pass with XYZ only, while scanner profiles pass with either connection space.
  // A display profile in Lab ends at -6.
  if (Is(h + 12, "mntr") && xyz) return 0;
  if (Is(h + 12, "scnr")) return 0;
  return -6;
}

// Fills the curves as their tags turn up, so a failure can leave them partly replaced; callers
// reset the mode on any nonzero result.
int32_t Build(CST_ProfileObject* profile, const Reader& read, uint64_t fileSize) {
  uint8_t header[kHeader];
  if (fileSize < kHeader || !read(0, kHeader, header)) return -3;
  if (const int32_t verdict = HeaderForBuild(header); verdict != 0) return verdict;
  const uint32_t count = Be32(header + 128);
  // Every count, offset and size is bounded by the file before anything is
  // allocated for it.
  if (uint64_t(count) * 12 > fileSize - kHeader) return -3;
  std::vector<uint8_t> table(size_t(count) * 12);
  if (!read(kHeader, uint32_t(table.size()), table.data())) return -3;
  bool curves[3] = {}, colorants[3] = {}, whiteRead = false, seen[8] = {};
  float colorant[3][3] = {}, white[3] = {};
  std::vector<uint8_t> lut;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = &table[12 * size_t(i)];
    // The order carries meaning: 0 to 2 index the curves, 3 to 5 the colorants, 6 is the media
    // white and 7 the lookup table.
    static const char* const kWanted[] = {"rTRC", "gTRC", "bTRC", "rXYZ", "gXYZ", "bXYZ", "wtpt", "A2B0"};
    int which = -1;
    for (int w = 0; w < 8; ++w)
      if (Is(e, kWanted[w])) which = w;
    // A signature counts once (the first entry): repeated entries of a
    // large tag would otherwise be read again and again.
    if (which < 0 || seen[which]) continue;
    seen[which] = true;
    const uint64_t offset = Be32(e + 4), size = Be32(e + 8);
    if (offset > fileSize || size > fileSize - offset) return -3;
    std::vector<uint8_t> tag(size);
    if (!read(offset, uint32_t(size), tag.data())) return -3;
    if (which < 3) {
      if (!CST_Profile_ReadCurve(tag, profile->curve[which])) return -6;
      curves[which] = true;
    } else if (which < 7) {
      // The three numbers start at byte 8 and take four bytes each, hence at least 20.
      if (tag.size() < 20) return -6;
      float* xyz = which == 6 ? white : colorant[which - 3];
      for (size_t k = 0; k < 3; ++k) xyz[k] = S15Fixed16(&tag[8 + 4 * k]);
      (which == 6 ? whiteRead : colorants[which - 3]) = true;
    } else {
      // A lookup table of another type is passed over, not refused, so the curves and colorants
      // can still make a matrix profile.
      if (tag.size() < 4 || !(Is(tag.data(), "mft1") || Is(tag.data(), "mft2"))) continue;
      lut = std::move(tag);
    }
  }
  const bool lab = Is(header + 20, "Lab ");
  // For a scanner profile the table takes precedence over the matrix, and its input curves
  // overwrite any read from the curve tags. In a display profile the table is ignored.
  if (!lut.empty() && whiteRead && Is(header + 12, "scnr")) {
    const bool ok = Is(lut.data(), "mft2") ? GridFromLut16(profile, lut, white, lab) : GridFromLut8(profile, lut, white, lab);
    if (!ok) return -6;
    profile->mode = CST_PROFILE_GRID;
    return 0;
  }
  if (!(curves[0] && curves[1] && curves[2] && colorants[0] && colorants[1] && colorants[2] && whiteRead))
    return -6;
  CST_Matrix3 c;
  // Each colorant becomes a column, so the rows give X, Y and Z.
  for (size_t row = 0; row < 3; ++row)
    for (size_t col = 0; col < 3; ++col) c[row][col] = colorant[col][row];
  float factors[3];
  // Scales each row so that full red, green and blue together give the media white: a row sum of
  // 0.9642 and a white of 0.9505 give a factor of about 0.986. The negated comparison also refuses
  // NaN.
  for (size_t k = 0; k < 3; ++k) {
    const float sum = c[k][0] + c[k][1] + c[k][2];
    if (!(std::fabs(sum) > 1e-6f)) return -6;
    factors[k] = white[k] / sum;
  }
  CST_Matrix_ScaleRows(factors, c);
  float adaptation[3][3];
  if (!CST_Profile_Adaptation(white, adaptation)) return -6;
  CST_Matrix_Multiply(c, adaptation, c);
  for (size_t row = 0; row < 3; ++row)
    for (size_t col = 0; col < 3; ++col) {
      const double v = double(c[row][col]) * 65536;
      // Converting a double that does not fit int32_t is undefined, so the range is tested first;
      // NaN fails the test too.
      if (!(std::fabs(v) < 2147483647.0)) return -6;
      profile->matrix[row][col] = int32_t(v);
    }
  profile->mode = CST_PROFILE_MATRIX;
  return 0;
}

}  // namespace

bool CST_Profile_ReadCurve(std::span<const uint8_t> tag, uint16_t out[256]) {
  if (tag.size() < 12) return false;
  // The entry count selects the form: 0 is the identity, 1 a gamma value, and larger counts a
  // sampled table.
  const uint32_t n = Be32(&tag[8]);
  if (n == 0) {
    // 257 spreads a byte over 16 bits exactly, 255 * 257 being 65535.
    for (size_t i = 0; i < 256; ++i) out[i] = uint16_t(i * 257);
    return true;
  }
  if (n == 1) {
    if (tag.size() < 14) return false;
    // Gamma has eight fraction bits: 0x0233 is 563 / 256, about 2.199.
    const double gamma = Be16(&tag[12]) / 256.0;
    for (size_t i = 0; i < 256; ++i)
      out[i] = uint16_t(std::clamp(std::pow(double(i) / 255, gamma), 0.0, 1.0) * 65535);
    return true;
  }
  // Dividing the space left, instead of doubling n, keeps a huge claimed count from overflowing.
  if ((tag.size() - 12) / 2 < n) return false;
  const std::vector<uint16_t> entries = Table16(&tag[12], n);
  if (n == 256) {
    std::copy(entries.begin(), entries.end(), out);
    return true;
  }
  CST_Profile_Resample16(entries.data(), n, out, 256);
  return true;
}

void CST_Profile_Resample16(const uint16_t* in, size_t n, uint16_t* out, size_t m) { Resample(in, n, out, m, 0); }

// Shifting by 8 makes 255 into 65280, not 65535.
void CST_Profile_Resample8(const uint8_t* in, size_t n, uint16_t* out, size_t m) { Resample(in, n, out, m, 8); }

bool CST_Profile_Adaptation(const float white[3], float out[3][3]) {
  static const CST_Matrix3 kPrimaries = {
      {0.7465f, -5.9428f, 0.1748f}, {0.2535f, 6.914f, 0.0044f}, {-2.98023223876953125e-8f, 0.0288f, 0.8208f}};
  // The white is reduced to chromaticity, which divides by the sum, and its y is a divisor in
  // effect as well; a zero white is refused here.
  const double sum = double(white[0]) + white[1] + white[2];
  if (!(std::fabs(sum) > 1e-9) || !(std::fabs(white[1]) > 1e-9)) return false;
  CST_Matrix3 inverse;
  if (!CST_Matrix_Invert(inverse, kPrimaries)) return false;
  const double x = white[0] / sum, y = white[1] / sum;
  const double xD = 0.31270358, yD = 0.32902312;
  const double d65[3] = {xD, yD, 1 - xD - yD}, w[3] = {x, y, 1 - x - y};
  float k[3];
  // Gain per channel that carries the media white to D65. The factor y / yD brings both whites to
  // a Y of 1 before they are compared.
  for (size_t i = 0; i < 3; ++i) {
    const double num = inverse[i][0] * d65[0] + inverse[i][1] * d65[1] + inverse[i][2] * d65[2];
    const double den = inverse[i][0] * w[0] + inverse[i][1] * w[1] + inverse[i][2] * w[2];
    if (!(std::fabs(den) > 1e-12)) return false;
    k[i] = float(num / den * y / yD);
  }
  CST_Matrix3 m;
  std::memcpy(m, kPrimaries, sizeof m);
  // Scaling the columns and multiplying by the inverse applies the gains inside the adaptation
  // space and returns to XYZ. With a D65 white the gains are 1 and this step is the identity.
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) m[i][j] *= k[j];
  CST_Matrix_Multiply(m, m, inverse);
  CST_Matrix_Multiply(m, CST_XyzToSrgb, m);
  std::memcpy(out, m, sizeof m);
  return true;
}

// Looks at the header alone. It is looser than the build, which also refuses a display profile in
// Lab, so passing here does not promise a usable profile.
int32_t CST_Profile_CheckHeader(CST_ProfileObject* profile) {
  if (!profile) return -1;
  File f = Open(profile->path);
  if (!f) return -2;
  uint8_t h[kHeader];
  if (std::fread(h, 1, kHeader, f.get()) != kHeader) return -3;
  if (!Is(h + 36, "acsp")) return -5;
  if (!Is(h + 16, "RGB ") || !(Is(h + 12, "mntr") || Is(h + 12, "scnr"))) return -6;
  if (!Is(h + 20, "XYZ ") && !Is(h + 20, "Lab ")) return -7;
  return std::fclose(f.release()) == 0 ? 0 : -4;
}

int32_t CST_Profile_Build(const CST_MemoryServices*, CST_ProfileObject* profile) {
  if (!profile) return -1;
  // Resetting the mode before any work keeps results of an earlier build from being used after an
  // early return.
  profile->mode = CST_PROFILE_NONE;
  profile->nearWhite = 0;
  File f = Open(profile->path);
  if (!f) return -2;
  const auto size = FileSize(f.get());
  if (!size) return -3;
  int32_t result;
  try {
    result = Build(profile, FileReader(f.get(), *size), *size);
  } catch (const std::bad_alloc&) {
    result = -8;
  }
  if (result != 0) profile->mode = CST_PROFILE_NONE;
  // Releasing the handle prevents a second close by its owner. A parse error takes precedence over
  // a failed close.
  if (std::fclose(f.release()) != 0 && result == 0) return -4;
  return result;
}

// The profile must not be null here, unlike in CST_Profile_Build.
int32_t CST_Profile_BuildFromBytes(CST_ProfileObject* profile, std::span<const uint8_t> file) {
  profile->mode = CST_PROFILE_NONE;
  profile->nearWhite = 0;
  int32_t result;
  try {
    result = Build(profile, BytesReader(file), file.size());
  } catch (const std::bad_alloc&) {
    result = -8;
  }
  if (result != 0) profile->mode = CST_PROFILE_NONE;
  return result;
}

void CST_Profile_ConvertPixels(const CST_ProfileObject* profile, const uint8_t* in, uint8_t* out, uint32_t count) {
  if (!profile || (profile->mode != CST_PROFILE_MATRIX && profile->mode != CST_PROFILE_GRID)) {
    if (in != out) std::memmove(out, in, size_t(count) * 3);
    return;
  }
  const uint8_t* encode = CST_SrgbEncodeTable();
  for (uint32_t i = 0; i < count; ++i, in += 3, out += 3) {
    // Pixels are stored blue first, so red comes from byte 2. All three bytes are read before any
    // is written, which allows converting in place.
    const int64_t v[3] = {profile->curve[0][in[2]], profile->curve[1][in[1]], profile->curve[2][in[0]]};
    int64_t result[3];
    if (profile->mode == CST_PROFILE_MATRIX) {
      // Two bits go before the product and 18 after it: 16 for the matrix fraction and four to
      // reduce 16-bit values to 12. With a matrix entry of 1.0, 65535 becomes 4095.
      for (size_t k = 0; k < 3; ++k)
        result[k] = (v[0] * (profile->matrix[k][0] >> 2) + v[1] * (profile->matrix[k][1] >> 2) +
                     v[2] * (profile->matrix[k][2] >> 2)) >> 18;
    } else {
      const size_t stride[3] = {289, 17, 1};
      // The low 12 bits are the fraction and the top four the cell, 0 to 15, so the far corner is
      // at most point 16 of the 17.
      const int64_t f[3] = {v[0] & 0xFFF, v[1] & 0xFFF, v[2] & 0xFFF};
      int order[3] = {0, 1, 2};
      std::sort(order, order + 3, [&](int a, int b) { return f[a] > f[b]; });
      const size_t origin = 289 * size_t(v[0] >> 12) + 17 * size_t(v[1] >> 12) + size_t(v[2] >> 12);
      const size_t c1 = origin + stride[order[0]], c2 = c1 + stride[order[1]], c3 = c2 + stride[order[2]];
      const int64_t w0 = 4096 - f[order[0]], w1 = f[order[0]] - f[order[1]], w2 = f[order[1]] - f[order[2]],
                    w3 = f[order[2]];
      // The weights total 4096, which accounts for 12 of the 16 bits shifted out; the other four
      // bring the result to 12 bits.
      for (size_t k = 0; k < 3; ++k)
        result[k] = (w0 * profile->grid[origin][k] + w1 * profile->grid[c1][k] + w2 * profile->grid[c2][k] +
                     w3 * profile->grid[c3][k]) >> 16;
    }
    uint8_t rgb[3];
    // The encoding table is indexed by 12-bit linear values, and a matrix can produce results on
    // either side of that range.
    for (size_t k = 0; k < 3; ++k) rgb[k] = encode[std::clamp<int64_t>(result[k], 0, 4095)];
    out[2] = rgb[0];
    out[1] = rgb[1];
    out[0] = rgb[2];
  }
}

void CST_Profile_ConvertPixel(const CST_ProfileObject* profile, uint8_t* pixel) {
  CST_Profile_ConvertPixels(profile, pixel, pixel, 1);
}

void CST_Profile_ConvertLine(const CST_ProfileObject* profile, const CST_Line* input, const CST_Line* output) {
  const uint32_t n = std::min(input->count, output->count);
  for (uint32_t i = 0; i < n; ++i) {
    const ptrdiff_t in = ptrdiff_t(i) * input->step, at = ptrdiff_t(i) * output->step;
    // The pixel is gathered into a local copy first, so a line can be converted onto itself.
    uint8_t p[3] = {input->channels[0][in], input->channels[1][in], input->channels[2][in]};
    CST_Profile_ConvertPixels(profile, p, p, 1);
    for (size_t c = 0; c < 3; ++c) output->channels[c][at] = p[c];
  }
}

int32_t CST_LoadProfiles(RQ_ColorParam* object) {
  const auto* memory = CST_Get<const CST_MemoryServices*>(object, CST_MEMORY);
  struct Slot {
    size_t path, pointer;
    uint32_t flag;
  };
  for (const Slot s : {Slot{CST_PROFILE_PATH_1, CST_PROFILE_OBJECT_1, 0x0020}, Slot{CST_PROFILE_PATH_2, CST_PROFILE_OBJECT_2, 0x0040}}) {
    const char* path = reinterpret_cast<const char*>(object->bytes + s.path);
    // An empty path skips the slot and leaves its flag as it stands.
    if (path[0] == 0) continue;
    auto* profile = CST_Get<CST_ProfileObject*>(object, s.pointer);
    // An object from an earlier load is reused. With neither an object nor an allocator the
    // profile stays null and counts as failed.
    if (!profile && memory && memory->alloc) {
      profile = static_cast<CST_ProfileObject*>(memory->alloc(memory->context, sizeof(CST_ProfileObject)));
      if (profile) {
        std::memset(static_cast<void*>(profile), 0, sizeof *profile);
        profile->path = path;
        profile->mode = CST_PROFILE_NONE;
        CST_Set(object, s.pointer, profile);
      }
    }
    bool ok = profile != nullptr;
    if (ok) {
      // The profile only borrows the path, which lies inside the colour object, so that object has
      // to outlive it.
      profile->path = path;
      ok = CST_Profile_CheckHeader(profile) == 0 && CST_Profile_Build(memory, profile) == 0;
    }
    // A failed profile is switched off for all three types and the other slot is left alone, which
    // is why the function can still return 0.
    if (!ok)
      for (size_t t = 0; t < 3; ++t)
        CST_Set(object, CST_TYPE_FLAGS + 4 * t, CST_Get<uint32_t>(object, CST_TYPE_FLAGS + 4 * t) & ~s.flag);
  }
  return 0;
}
