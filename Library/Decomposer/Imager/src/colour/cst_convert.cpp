/*
 * Takes blue, green, red bytes to kept RGB, a single grey byte or four ink bytes. CST_ConvertPixel
 * works in place on one pixel and CST_ConvertLine from one line to another; each wraps the object
 * in a Settings and takes the first path that fits: grey mode, the rules for neutral pixels, or
 * matching, levels and profile followed by Separate. That order matters, as each step works on the
 * bytes the previous one left. The helpers keep no state of their own and only read the object,
 * whose tables have to be filled in before a call.
 */
#include "cst_convert.h"

#include <algorithm>
#include <cstring>

#include "cst_matrix.h"
#include "cst_object.h"
#include "cst_profile.h"

namespace {

// kMatching and kLevels cover several bits, and one set bit is enough for Has. kKeepInput is
// tested in the global word, the others in the per-type word, where 0x4 means kNeutralBlack.
enum : uint32_t {
  kKeepInput = 0x4,  // global flag
  kAdjust = 0x0001,
  kNeutralGrey = 0x0002,
  kNeutralBlack = 0x0004,
  kMatching = 0x0018,
  kProfile1 = 0x0020,
  kProfile2 = 0x0040,
  kLevels = 0x0380,
};

int32_t Get32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t Get16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// The settings of one object type, read once per call.
struct Settings {
  const RQ_ColorParam* o;
  // Must stay declared before flags: members are initialised in declaration order, and the offset
  // of flags is computed from t.
  size_t t;
  uint32_t flags;
  int16_t mode;
  bool keepInput;

  Settings(const RQ_ColorParam* object, int32_t type)
      : o(object),
        t(CST_TypeIndex(type)),
        flags(CST_Get<uint32_t>(object, CST_TYPE_FLAGS + 4 * t)),
        mode(CST_Get<int16_t>(object, CST_COLOR_MODE)),
        keepInput((CST_Get<uint32_t>(object, CST_GLOBAL_FLAGS) & kKeepInput) != 0) {}

  bool Has(uint32_t f) const { return (flags & f) != 0; }
  bool Adjusts(uint32_t f) const { return Has(kAdjust) && Has(f); }
  bool Grey() const { return mode == 4 || mode == 5; }
  bool KeepsRgb() const { return mode == 0 || mode == 1; }
  const uint8_t* Match() const { return o->bytes + CST_MATCH_OBJECT + CST_MATCH_SIZE * t; }
  const uint8_t* Level() const { return o->bytes + CST_LEVEL_OBJECT + CST_LEVEL_SIZE * t; }
  const uint8_t* OutputCurve(size_t k) const { return o->bytes + CST_OUTPUT_CURVES + CST_CURVE_SET_SIZE * t + 256 * k; }
  const uint8_t* GreyCurve() const { return o->bytes + CST_GREY_CURVE + CST_CURVE_SET_SIZE * t; }
  const uint8_t* Table() const { return CST_Get<const uint8_t*>(o, CST_COLOR_TABLE + 8 * t); }
  const CST_ProfileObject* Profile(size_t at) const { return CST_Get<const CST_ProfileObject*>(o, at); }
};

// The weights add up to 256, so a neutral pixel keeps its value: 255 gives 255 * 256 >> 8 = 255.
uint8_t Grey(const uint8_t* p) { return uint8_t((28 * p[0] + 151 * p[1] + 77 * p[2]) >> 8); }

// Each byte is widened to 16 bits by its own curve, then mixed into 12-bit values that index the
// encode table. Results come out red first, hence the reversed store at the end. A matrix
// coefficient of 65536 stands for one: 65535 * (65536 >> 2) >> 18 = 4095.
void Match(const Settings& s, uint8_t* p) {
  const uint8_t* m = s.Match();
  const int64_t a = Get16(m + 2 * p[0]), b = Get16(m + 512 + 2 * p[1]), c = Get16(m + 1024 + 2 * p[2]);
  int64_t out[3];
  if (Get32(m + CST_MATCH_NEAR_WHITE) != 0 && a > 0xEFFF && b > 0xEFFF && c > 0xEFFF) {
    // Corner bits: red 1, green 2, blue 4 (the corner table's order).
    const int64_t f[3] = {c & 0xFFF, b & 0xFFF, a & 0xFFF};
    // Interpolates in the tetrahedron picked by the order of the fractions; its four weights add
    // up to 4096. Fractions 2048, 1024, 0 give weights 2048, 1024, 1024, 0 for corners 0, 1, 3, 7.
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int x, int y) { return f[x] > f[y]; });
    const int c1 = 1 << order[0], c2 = c1 | 1 << order[1];
    const int64_t w[4] = {4096 - f[order[0]], f[order[0]] - f[order[1]], f[order[1]] - f[order[2]], f[order[2]]};
    const int corner[4] = {0, c1, c2, 7};
    for (size_t k = 0; k < 3; ++k) {
      int64_t sum = 0;
      for (int i = 0; i < 4; ++i) sum += w[i] * Get32(m + CST_MATCH_CORNERS + 12 * size_t(corner[i]) + 4 * k);
      out[k] = sum >> 16;
    }
  } else {
    for (size_t k = 0; k < 3; ++k) {
      const uint8_t* row = m + CST_MATCH_MATRIX + 16 * k;
      out[k] = (c * (Get32(row) >> 2) + b * (Get32(row + 4) >> 2) + a * (Get32(row + 8) >> 2)) >> 18;
    }
  }
  const uint8_t* encode = CST_SrgbEncodeTable();
  p[2] = encode[std::clamp<int64_t>(out[0], 0, 4095)];
  p[1] = encode[std::clamp<int64_t>(out[1], 0, 4095)];
  p[0] = encode[std::clamp<int64_t>(out[2], 0, 4095)];
}

// Multiplying by 257 spreads 0..255 over 0..65535. With a coefficient of 65536, 128 becomes 32896
// * 16384 >> 22 = 128. The fourth value of a row is an offset in units of 1/65536, so 655360 adds
// 10. The clamp catches sums outside a byte.
void Levels(const Settings& s, uint8_t* p) {
  const uint8_t* l = s.Level();
  const int64_t r = p[2] * 257, g = p[1] * 257, b = p[0] * 257;
  int64_t out[3];
  for (size_t k = 0; k < 3; ++k) {
    const uint8_t* row = l + 16 * k;
    out[k] = (Get32(row + 12) >> 16) + (((Get32(row) >> 2) * r + (Get32(row + 4) >> 2) * g + (Get32(row + 8) >> 2) * b) >> 22);
  }
  p[2] = uint8_t(std::clamp<int64_t>(out[0], 0, 255));
  p[1] = uint8_t(std::clamp<int64_t>(out[1], 0, 255));
  p[0] = uint8_t(std::clamp<int64_t>(out[2], 0, 255));
}

// Same arithmetic as Levels with a single coefficient and offset, stored after the three 16-byte
// colour rows.
uint8_t GreyLevels(const Settings& s, uint8_t v) {
  const uint8_t* l = s.Level();
  const int64_t out = (Get32(l + 52) >> 16) + ((int64_t(v) * 257 * (Get32(l + 48) >> 2)) >> 22);
  return uint8_t(std::clamp<int64_t>(out, 0, 255));
}

// Black takes the smallest complement, so no subtraction goes below zero and at least one of the
// other inks is 0. Blue 50, green 100, red 200 have complements 205, 155, 55 and give 55, 150,
// 100, 0.
void SimpleSeparation(const uint8_t* in, uint8_t* out) {
  const uint8_t b = in[0], g = in[1], r = in[2];
  const uint8_t k = uint8_t(std::min({255 - b, 255 - g, 255 - r}));
  out[0] = k;
  out[1] = uint8_t(255 - b - k);
  out[2] = uint8_t(255 - g - k);
  out[3] = uint8_t(255 - r - k);
}

void TableSeparation(const uint8_t* table, const uint8_t* in, uint8_t* out) {
  const uint8_t* grid = table + 776;
  auto entry = [grid](size_t i, size_t byte) { return grid[4 * i + 3 - byte]; };  // bits 24-31 are byte 0
  const uint8_t x[3] = {table[8 + in[0]], table[264 + in[1]], table[520 + in[2]]};
  // A shortcut for the two end points; the interpolation below would reach the same entries with
  // its whole weight on one vertex.
  size_t only = SIZE_MAX;
  if (x[0] == 255 && x[1] == 255 && x[2] == 255) only = 4912;
  if (x[0] == 0 && x[1] == 0 && x[2] == 0) only = 0;
  if (only != SIZE_MAX) {
    for (size_t k = 0; k < 4; ++k) out[k] = entry(only, k);
    return;
  }
  // The high nibble picks the grid cell, the low nibble is the position in it. 255 counts as 16,
  // the far edge, so the last of the 17 points per axis is reached exactly while the index stays
  // at or below 4912.
  const int32_t f[3] = {x[0] == 255 ? 16 : x[0] & 15, x[1] == 255 ? 16 : x[1] & 15, x[2] == 255 ? 16 : x[2] & 15};
  const size_t stride[3] = {289, 17, 1};
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&](int a, int b) { return f[a] > f[b]; });
  const size_t origin = 289 * size_t(x[0] >> 4) + 17 * size_t(x[1] >> 4) + size_t(x[2] >> 4);
  const size_t c1 = origin + stride[order[0]], c2 = c1 + stride[order[1]], c3 = c2 + stride[order[2]];
  // The weights add up to 16, hence the shift by 4. Fractions 12, 4, 0 give 4, 8, 4, 0. Equal
  // fractions give the vertex between them weight 0, so their sort order does not matter.
  const int32_t w[4] = {16 - f[order[0]], f[order[0]] - f[order[1]], f[order[1]] - f[order[2]], f[order[2]]};
  for (size_t k = 0; k < 4; ++k)
    out[k] = uint8_t((w[0] * entry(origin, k) + w[1] * entry(c1, k) + w[2] * entry(c2, k) + w[3] * entry(c3, k)) >> 4);
}

// RGB to the four separated bytes, with the output curves.
void Separate(const Settings& s, const uint8_t* in, uint8_t* out) {
  // Without a colour table from the resource library the simple
  // separation stands in, rather than reading a table that is not there.
  const uint8_t* table = s.Has(CST_TYPE_SIMPLE_SEPARATION) ? nullptr : s.Table();
  if (table)
    TableSeparation(table, in, out);
  else
    SimpleSeparation(in, out);
  if (!s.Has(CST_TYPE_NO_OUTPUT_CURVES))
    for (size_t k = 0; k < 4; ++k) out[k] = s.OutputCurve(k)[out[k]];
}

// Mode 5 keeps white at 255; any other mode, including a neutral pixel in a colour mode, inverts
// so that white becomes 0. The curve is indexed by the value after inversion.
uint8_t FinalGrey(const Settings& s, uint8_t v) {
  if (s.mode == 5) return s.Has(CST_TYPE_NO_OUTPUT_CURVES) ? v : s.GreyCurve()[v];
  return s.Has(CST_TYPE_NO_OUTPUT_CURVES) ? uint8_t(255 - v) : s.GreyCurve()[255 - v];
}

// Grey and black handling of a neutral pixel: its grey value.
uint8_t NeutralGrey(const Settings& s, const uint8_t* p) {
  uint8_t v = p[0];
  if (s.Has(kNeutralGrey)) {
    v = Grey(p);
    // Anything but pure white turns black before the levels are applied; GreyValue applies the
    // same rule after them.
    if (s.Has(kNeutralBlack) && v != 255) v = 0;
  } else if (v != 255) {
    v = 0;
  }
  if (s.Adjusts(kLevels)) v = GreyLevels(s, v);
  return v;
}

bool NeutralRules(const Settings& s, int32_t type) {
  return !s.Grey() && !s.KeepsRgb() && type != 2 && s.Has(kNeutralGrey | kNeutralBlack);
}

// Grey modes: the grey value of a pixel (matching first when asked).
uint8_t GreyValue(const Settings& s, const uint8_t* in) {
  uint8_t p[3] = {in[0], in[1], in[2]};
  if (s.Adjusts(kMatching)) Match(s, p);
  uint8_t v = Grey(p);
  if (s.Adjusts(kLevels)) v = GreyLevels(s, v);
  if (s.Has(kNeutralBlack) && v != 255) v = 0;
  return v;
}

}  // namespace

int32_t CST_ConvertPixel(RQ_ColorParam* object, uint8_t* pixel, int32_t type) {
  if (!object || !pixel) return 0;
  const Settings s(object, type);
  if (s.Grey()) {
    const uint8_t v = GreyValue(s, pixel);
    // Only byte 0 carries the grey; the other three keep what they held.
    pixel[0] = s.keepInput ? v : FinalGrey(s, v);
    return 0;
  }
  if (NeutralRules(s, type) && pixel[0] == pixel[1] && pixel[1] == pixel[2]) {
    const uint8_t v = NeutralGrey(s, pixel);
    pixel[0] = s.keepInput ? v : FinalGrey(s, v);
    pixel[1] = pixel[2] = pixel[3] = 0;
    return 0;
  }
  if (s.Has(kAdjust)) {
    if (s.Has(kMatching)) Match(s, pixel);
    if (s.Has(kLevels)) Levels(s, pixel);
    if (s.Has(kProfile1)) CST_Profile_ConvertPixel(s.Profile(CST_PROFILE_OBJECT_1), pixel);
  }
  if (s.KeepsRgb() || s.keepInput) return 0;
  uint8_t out[4];
  Separate(s, pixel, out);
  std::memcpy(pixel, out, 4);
  return 0;
}

int32_t CST_ConvertLine(RQ_ColorParam* object, const CST_Line* input, const CST_Line* output, int32_t type) {
  if (!object || !input || !output) return 0;
  const Settings s(object, type);
  const uint32_t n = std::min(input->count, output->count);
  const bool neutralRules = NeutralRules(s, type);
  const bool adjusted = s.Adjusts(kMatching) || s.Adjusts(kLevels) || s.Adjusts(kProfile2);
  // A separated pixel needs four bytes: a narrower output is left as the
  // adjustments made it.
  const bool narrow = s.Has(CST_TYPE_SIMPLE_SEPARATION) && output->step <= 3;
  for (uint32_t i = 0; i < n; ++i) {
    const ptrdiff_t in = ptrdiff_t(i) * input->step, at = ptrdiff_t(i) * output->step;
    uint8_t p[4] = {input->channels[0][in], input->channels[1][in], input->channels[2][in], 0};
    uint8_t* const* out = output->channels;
    if (s.Grey()) {
      out[0][at] = FinalGrey(s, GreyValue(s, p));
      continue;
    }
    if (neutralRules) {
      // A neutral pixel fills only byte 0, and with kept input the fourth byte stays 0. Four
      // channels are written either way, whatever the output step.
      uint8_t q[4] = {0, 0, 0, 0};
      if (p[0] == p[1] && p[1] == p[2]) {
        const uint8_t v = NeutralGrey(s, p);
        q[0] = s.keepInput ? v : FinalGrey(s, v);
      } else {
        if (s.Adjusts(kMatching)) Match(s, p);
        if (s.Adjusts(kLevels)) Levels(s, p);
        if (s.keepInput)
          std::memcpy(q, p, 3);
        else
          Separate(s, p, q);
      }
      for (size_t k = 0; k < 4; ++k) out[k][at] = q[k];
      continue;
    }
    if (s.Has(kAdjust)) {
      if (s.Has(kMatching)) Match(s, p);
      if (s.Has(kLevels)) Levels(s, p);
      if (s.Has(kProfile2)) CST_Profile_ConvertPixel(s.Profile(CST_PROFILE_OBJECT_2), p);
    }
    if (s.KeepsRgb() || s.keepInput || (narrow && adjusted)) {
      for (size_t k = 0; k < 3; ++k) out[k][at] = p[k];
      continue;
    }
    // Without any adjustment a narrow output pixel is not written and keeps its former bytes.
    if (narrow) continue;
    uint8_t q[4];
    Separate(s, p, q);
    for (size_t k = 0; k < 4; ++k) out[k][at] = q[k];
  }
  return 0;
}
