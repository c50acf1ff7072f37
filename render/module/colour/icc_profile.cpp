/*
 * Builds a ColorTransform from the bytes of an RGB profile. ReadIccProfile loads the file into
 * memory and hands it to ParseIccProfile, which checks the header, collects the tags it knows in
 * one walk over the tag table, and then fills either the grid or the matrix. Curves are written
 * straight into the transform during that walk, before it is known which form will be used, and
 * the grid path overwrites them. The mode is therefore set last, once everything it relies on is
 * in place.
 */
#include "module/colour/icc_profile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "module/colour/tetrahedral.h"
#include "velwin/crt.h"

using colour_detail::Tetrahedral;

namespace {

// The 128-byte header plus the 4-byte tag count that follows it, so the first tag entry starts
// here.
constexpr std::size_t kHeaderBytes = 132;
constexpr std::size_t kTagEntryBytes = 12;

// The readers below take big-endian values and check no bounds; callers must have compared the
// size first.
uint16_t U16(std::span<const uint8_t> b, std::size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
uint32_t U32(std::span<const uint8_t> b, std::size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
bool SignatureAt(std::span<const uint8_t> b, std::size_t at, const char (&sig)[5]) {
  return std::memcmp(b.data() + at, sig, 4) == 0;
}
// Signed fixed point with 16 fraction bits: 0x00018000 gives 1.5, and the cast to int32_t makes
// 0xFFFF8000 give -0.5.
double S15Fixed16(std::span<const uint8_t> b, std::size_t at) {
  return static_cast<int32_t>(U32(b, at)) / 65536.0;
}

using Xyz = std::array<double, 3>;

// An XYZ tag's value; nothing when the tag is too short.
std::optional<Xyz> ReadXyz(std::span<const uint8_t> tag) {
  // Eight bytes of type and padding, then three 4-byte numbers.
  if (tag.size() < 20) return std::nullopt;
  return Xyz{S15Fixed16(tag, 8), S15Fixed16(tag, 12), S15Fixed16(tag, 16)};
}

// Resamples n 16-bit entries (read by value(k)) to out.size() entries by
// linear interpolation; the ends are kept. n must be at least 2.
template <class Value>
void Resample(std::size_t n, const Value& value, std::span<uint16_t> out) {
  const std::size_t last = out.size() - 1;
  out[0] = value(0);
  out[last] = value(n - 1);
  for (std::size_t i = 1; i < last; ++i) {
    // Maps the ends of out onto the ends of the source: with n = 2 and 256 outputs, i = 51 lands
    // at 51 * 1 / 255 = 0.2, a fifth of the way between the two entries.
    const double position = double(i) * double(n - 1) / double(last);
    std::size_t k = static_cast<std::size_t>(position);
    double x = position - double(k);
    // Keeps value(k + 1) within the source should the position reach the last entry.
    if (k >= n - 1) {
      k = n - 2;
      x = 1.0;
    }
    const double v = (value(k) / 256.0 * (1 - x) + value(k + 1) / 256.0 * x) * 256.0;
    out[i] = static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
  }
}

// One lut8 ("mft1") or lut16 ("mft2") table, its parts located in the tag.
struct LutTable {
  bool sixteen = false;
  std::size_t gridPoints = 0;
  std::size_t inputEntries = 0, outputEntries = 0;
  std::size_t inputAt = 0, gridAt = 0, outputAt = 0;
  std::span<const uint8_t> tag;

  // 8-bit entries are widened by a shift, so 0xFF becomes 0xFF00 and not 0xFFFF; the Lab scaling
  // in BuildGridFromLut counts on this.
  uint16_t Value(std::size_t at, std::size_t index) const {
    return sixteen ? U16(tag, at + index * 2) : uint16_t(tag[at + index] << 8);
  }
};

// Locates the parts; nothing when the tag does not hold three inputs, three
// outputs, a grid of at least two points per side and all the entries.
std::optional<LutTable> LocateLut(std::span<const uint8_t> tag) {
  LutTable t;
  t.tag = tag;
  // Needs four bytes in the tag, which ParseIccProfile ensures before it keeps an A2B0 tag.
  t.sixteen = SignatureAt(tag, 0, "mft2");
  const std::size_t fixed = t.sixteen ? 52 : 48;
  // The size test comes first because the bytes after it are read only if it passes.
  if (tag.size() < fixed || tag[8] != 3 || tag[9] != 3 || tag[10] < 2) return std::nullopt;
  t.gridPoints = tag[10];
  const std::size_t unit = t.sixteen ? 2 : 1;
  // Only lut16 stores its entry counts; a lut8 curve has 256 entries.
  t.inputEntries = t.sixteen ? U16(tag, 48) : 256;
  t.outputEntries = t.sixteen ? U16(tag, 50) : 256;
  if (t.inputEntries < 2 || t.outputEntries < 2) return std::nullopt;
  t.inputAt = fixed;
  t.gridAt = t.inputAt + 3 * t.inputEntries * unit;
  // The grid side is one byte, so the largest grid is 255^3 * 6, about 99.5 million bytes, and
  // these sums cannot wrap.
  t.outputAt = t.gridAt + t.gridPoints * t.gridPoints * t.gridPoints * 3 * unit;
  if (t.outputAt + 3 * t.outputEntries * unit > tag.size()) return std::nullopt;
  return t;
}

// The cube law applies from L = 8 up and a straight line below it. L = 100 with a = b = 0 gives tL
// = 1 and so the white itself: 0.9642, 1, 0.8249.
void LabToXyz(double L, double a, double b, double* X, double* Y, double* Z) {
  const double tL = L >= 8 ? (L + 16) / 116 : L / 903.29 * 7.787 + 16.0 / 116;
  const double tX = tL + a / 500, tZ = tL - b / 200;
  const auto f = [](double t) { return t > 0.206893 ? t * t * t : (t - 16.0 / 116) / 7.787; };
  *Y = L >= 8 ? tL * tL * tL : L / 903.29;
  *X = 0.9642 * f(tX);
  *Z = 0.8249 * f(tZ);
}

// The transform's curves and 17^3 grid from an A2B0 table; false when the
// table is malformed.
bool BuildGridFromLut(ColorTransform* transform, std::span<const uint8_t> tag, bool lab, const Xyz& white,
                      const Matrix3& output) {
  const auto lut = LocateLut(tag);
  if (!lut) return false;
  const LutTable& t = *lut;
  for (std::size_t c = 0; c < 3; ++c) {
    // The three channels' curves lie one after another, so channel c starts c whole curves in.
    const std::size_t base = c * t.inputEntries;
    Resample(t.inputEntries, [&](std::size_t k) { return t.Value(t.inputAt, base + k); }, transform->curves[c]);
  }
  std::vector<std::array<uint16_t, 4096>> outputCurves(3);
  for (std::size_t c = 0; c < 3; ++c) {
    const std::size_t base = c * t.outputEntries;
    Resample(t.outputEntries, [&](std::size_t k) { return t.Value(t.outputAt, base + k); }, outputCurves[c]);
  }
  const std::size_t g = t.gridPoints;
  uint16_t* grid = transform->grid.get();
  for (int i = 0; i < kGridSide; ++i)
    for (int j = 0; j < kGridSide; ++j)
      for (int k = 0; k < kGridSide; ++k) {
        // Spreads the 17 nodes evenly over the table's g points: with g = 33, i = 8 falls on point
        // 16.
        double position[3] = {i / 16.0 * double(g - 1), j / 16.0 * double(g - 1), k / 16.0 * double(g - 1)};
        std::size_t cell[3];
        double fraction[3];
        for (int d = 0; d < 3; ++d) {
          // The last node would otherwise have no upper neighbour. With g = 33, position 32
          // becomes cell 31 with fraction 1, which reads the same point.
          cell[d] = std::min(static_cast<std::size_t>(position[d]), g - 2);
          fraction[d] = position[d] - double(cell[d]);
        }
        double u[3];
        for (std::size_t ch = 0; ch < 3; ++ch) {
          const auto corner = [&](int r, int gr, int b) -> double {
            // The first input channel varies slowest, and each node holds its three outputs side
            // by side.
            const std::size_t node = ((cell[0] + r) * g + cell[1] + gr) * g + cell[2] + b;
            return t.Value(t.gridAt, node * 3 + ch);
          };
          const double v = Tetrahedral<double>(corner, fraction[0], fraction[1], fraction[2], 1.0);
          const auto rounded = static_cast<uint16_t>(std::clamp(v + 0.5, 0.0, 65535.0));
          // Dividing by 16 turns 0..65535 into 0..4095, the index range of the 4096-entry output
          // curves.
          u[ch] = outputCurves[ch][rounded / 16];
        }
        double X, Y, Z;
        if (lab) {
          // L is scaled so that 0xFF00 is 100 (65280 / 652.8); a and b are offset so that 0x8000
          // is 0 (32768 / 256 - 128).
          LabToXyz(u[0] / 652.8, u[1] / 256 - 128, u[2] / 256 - 128, &X, &Y, &Z);
        } else {
          // In the XYZ encoding 0x8000 stands for 1.0.
          X = u[0] / 32768.0;
          Y = u[1] / 32768.0;
          Z = u[2] / 32768.0;
        }
        // Moves the connection space's white (0.9642, 1, 0.8249) onto the profile's own white, the
        // one the output matrix was built from.
        X *= white[0] / 0.9642;
        Y *= white[1];
        Z *= white[2] / 0.8249;
        uint16_t* node = grid + ((i * 289 + j * 17 + k) * 3);
        for (int ch = 0; ch < 3; ++ch) {
          const double v = 65535.0 * (output[ch][0] * X + output[ch][1] * Y + output[ch][2] * Z);
          // A NaN would pass through clamp unchanged, and its conversion to an integer is
          // undefined, so such values become 0.
          node[ch] = std::isfinite(v) ? static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0)) : 0;
        }
      }
  return true;
}

// What the walk over the tag table found. A repeated curve, colorant or white tag replaces the
// earlier one, even with a failed read. The a2b0 span points into the caller's bytes and owns
// nothing.
struct ProfileTags {
  std::array<std::optional<Xyz>, 3> colorants;
  std::array<bool, 3> curves{};
  std::optional<Xyz> white;
  std::span<const uint8_t> a2b0;
};

}  // namespace

bool CurveToInputTable(std::span<const uint8_t> tag, std::array<uint16_t, 256>* table) {
  if (tag.size() < 12 || !SignatureAt(tag, 0, "curv")) return false;
  const std::size_t count = U32(tag, 8);
  // Dividing the room left, instead of multiplying the count, keeps a huge count from wrapping
  // past the check.
  if (count > (tag.size() - 12) / 2) return false;
  auto& t = *table;
  if (count == 0) {
    // No entries means a straight line; 255 * 257 is exactly 65535.
    for (int i = 0; i < 256; ++i) t[i] = uint16_t(i * 257);
  } else if (count == 1) {
    // A single entry is a gamma with 8 fraction bits: 0x0233 is 563 / 256 = 2.19921875.
    const double gamma = U16(tag, 12) / 256.0;
    for (int i = 0; i < 256; ++i)
      t[i] = static_cast<uint16_t>(65535.0 * std::clamp(std::pow(i / 255.0, gamma), 0.0, 1.0));
  } else if (count == 256) {
    for (std::size_t i = 0; i < 256; ++i) t[i] = U16(tag, 12 + i * 2);
  } else {
    // Counts 0 and 1 are handled above, so Resample gets the two entries it needs.
    Resample(count, [&](std::size_t k) { return U16(tag, 12 + k * 2); }, t);
  }
  return true;
}

int ParseIccProfile(ColorTransform* transform, std::span<const uint8_t> bytes) {
  if (transform == nullptr) return kIccBadPath;
  // Emptied before any check, so a refused profile cannot leave an earlier one in use.
  FreeColorTransform(transform);
  if (bytes.size() < kHeaderBytes) return kIccShort;
  if (!SignatureAt(bytes, 36, "acsp") && !SignatureAt(bytes, 36, "qmcc")) return kIccBadSignature;
  if (!SignatureAt(bytes, 16, "RGB ")) return kIccBadSpaceOrClass;
  const bool lab = SignatureAt(bytes, 20, "Lab ");
  if (!lab && !SignatureAt(bytes, 20, "XYZ ")) return kIccMissingTags;
  const bool scanner = SignatureAt(bytes, 12, "scnr");
  // Scanner profiles may connect through Lab or XYZ, display profiles only through XYZ.
  if (!scanner && !(SignatureAt(bytes, 12, "mntr") && !lab)) return kIccBadSpaceOrClass;

  const std::size_t count = U32(bytes, 128);
  if (count > (bytes.size() - kHeaderBytes) / kTagEntryBytes) return kIccShort;
  ProfileTags tags;
  static constexpr char kCurveTags[3][5] = {"rTRC", "gTRC", "bTRC"};
  static constexpr char kColorantTags[3][5] = {"rXYZ", "gXYZ", "bXYZ"};
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t entry = kHeaderBytes + n * kTagEntryBytes;
    const std::size_t offset = U32(bytes, entry + 4), size = U32(bytes, entry + 8);
    // The size is compared with what remains after the offset, because offset + size could wrap
    // where size_t has 32 bits.
    if (offset > bytes.size() || size > bytes.size() - offset) return kIccShort;
    const auto tag = bytes.subspan(offset, size);
    for (int c = 0; c < 3; ++c) {
      if (SignatureAt(bytes, entry, kCurveTags[c])) tags.curves[c] = CurveToInputTable(tag, &transform->curves[c]);
      if (SignatureAt(bytes, entry, kColorantTags[c])) tags.colorants[c] = ReadXyz(tag);
    }
    if (SignatureAt(bytes, entry, "wtpt")) tags.white = ReadXyz(tag);
    // An A2B0 tag of another type is ignored, so a scanner profile can still be used through its
    // colorants and curves.
    if (SignatureAt(bytes, entry, "A2B0") && tag.size() >= 4 && (SignatureAt(tag, 0, "mft1") || SignatureAt(tag, 0, "mft2"))) tags.a2b0 = tag;
  }

  std::optional<Matrix3> output;
  if (tags.white) output = BuildAdaptedOutputMatrix((*tags.white)[0], (*tags.white)[1], (*tags.white)[2]);

  // Once this branch is taken, a malformed table is an error; there is no return to the colorants.
  if (!tags.a2b0.empty() && tags.white && scanner) {
    if (!output) return kIccMissingTags;
    transform->grid.reset(new (std::nothrow) uint16_t[kGridNodes * 3]);
    if (!transform->grid) return kIccNoMemory;
    if (!BuildGridFromLut(transform, tags.a2b0, lab, *tags.white, *output)) {
      transform->grid.reset();
      return kIccMissingTags;
    }
    transform->mode = kTransformGrid;
    return 0;
  }

  const bool complete = tags.colorants[0] && tags.colorants[1] && tags.colorants[2] && tags.curves[0] &&
                        tags.curves[1] && tags.curves[2] && tags.white;
  if (!complete || !output) return kIccMissingTags;
  Matrix3 m{};
  for (int row = 0; row < 3; ++row) {
    double sum = 0;
    for (int c = 0; c < 3; ++c) sum += (*tags.colorants[c])[row];
    // A row that sums to nothing cannot be brought to the white.
    if (sum == 0) return kIccMissingTags;
    // Scales each row so that full red, green and blue add up to the profile's white: a row
    // summing to 0.8 with a white of 1.0 is multiplied by 1.25.
    for (int c = 0; c < 3; ++c) m[row][c] = (*tags.colorants[c])[row] * (*tags.white)[row] / sum;
  }
  Matrix3 stored{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) stored[i][j] += (*output)[i][k] * m[k][j];
  if (!StoreTransformMatrix(transform, stored, false)) return kIccMissingTags;
  transform->mode = kTransformMatrix;
  return 0;
}

int ReadIccProfile(ColorTransform* transform, const char* path) {
  if (transform == nullptr) return kIccBadPath;
  FreeColorTransform(transform);
  static constexpr char kPipe[] = "\\\\.\\pipe\\";
  // The length is tested before the comparison so that a short path is not read past its end. Case
  // is ignored, so "PIPE" is refused too.
  if (path == nullptr || *path == '\0' ||
      (std::strlen(path) >= sizeof kPipe - 1 &&
       std::equal(kPipe, kPipe + sizeof kPipe - 1, path,
                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                              std::tolower(static_cast<unsigned char>(b)); })))
    return kIccBadPath;
  const int fd = _open(path, _O_RDONLY | _O_BINARY, 0);
  if (fd < 0) return kIccCannotOpen;
  // The whole file is read once; every offset in it is checked against its
  // size.
  std::vector<uint8_t> bytes;
  int result = 0;
  const long size = _lseek(fd, 0, SEEK_END);
  if (size < 0 || _lseek(fd, 0, SEEK_SET) != 0) {
    result = kIccShort;
  } else {
    try {
      // Running out of memory becomes a result code so that control still reaches _close below.
      bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      result = kIccNoMemory;
    }
    std::size_t done = 0;
    while (result == 0 && done < bytes.size()) {
      const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
      const int got = _read(fd, bytes.data() + done, chunk);
      // Zero bytes before the expected size means the file ended early, which is refused like a
      // read error.
      if (got <= 0) result = kIccShort;
      else done += static_cast<std::size_t>(got);
    }
  }
  if (result == 0) result = ParseIccProfile(transform, bytes);
  // The file is closed whatever the result, since _close is the left operand. Its failure replaces
  // only a success, and the transform just filled is then dropped.
  if (_close(fd) != 0 && result == 0) {
    FreeColorTransform(transform);
    result = kIccCannotClose;
  }
  return result;
}
