#include "colour/dual_colour_lut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "colour/tetrahedral.h"

namespace {

using Rgb = std::array<int, 3>;

// The known corners of a table: black, red, green, blue and white; the
// cyan, magenta and yellow corners are the sums of their two primaries,
// each channel at most 255.
struct TableCorners {
  Rgb red, green, blue;
};

// The red table, first and saturation variants.
constexpr TableCorners kRedTable{{255, 32, 77}, {255, 124, 151}, {94, 12, 28}};
constexpr TableCorners kRedSaturated{{255, 1, 11}, {255, 1, 11}, {255, 1, 11}};

Rgb Sum(const Rgb& a, const Rgb& b) {
  return {std::min(a[0] + b[0], 255), std::min(a[1] + b[1], 255), std::min(a[2] + b[2], 255)};
}

// The grid between the corners, cut along the grey diagonal, so that every
// grey node stays grey: node (8, 8, 8) is (128, 128, 128).
std::vector<uint8_t> BuildNodes(const TableCorners& c) {
  const Rgb black{0, 0, 0}, white{255, 255, 255};
  // corner[r][g][b]
  const Rgb corners[2][2][2] = {{{black, c.blue}, {c.green, Sum(c.green, c.blue)}},
                                {{c.red, Sum(c.red, c.blue)}, {Sum(c.red, c.green), white}}};
  std::vector<uint8_t> nodes(kDualColourEntries);
  const int last = kDualColourGrid - 1;
  for (int r = 0; r <= last; ++r)
    for (int g = 0; g <= last; ++g)
      for (int b = 0; b <= last; ++b)
        for (int ch = 0; ch < 3; ++ch) {
          auto corner = [&](int i, int j, int k) { return double(corners[i][j][k][size_t(ch)]); };
          const double v = colour_detail::Tetrahedral<double>(corner, double(r) / last, double(g) / last,
                                                               double(b) / last, 1.0);
          nodes[size_t((r * 289 + g * 17 + b) * 3 + ch)] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
  return nodes;
}

}  // namespace

int CreateDualColorLut(std::shared_ptr<const DualColorLut>* lut, int32_t colour, bool saturation) {
  if (lut == nullptr) return kDualColourTableFailed;
  lut->reset();
  // Only the red table's values are known.
  if (colour != 1) return kDualColourTableFailed;
  try {
    auto made = std::make_shared<DualColorLut>();
    made->colour = colour;
    made->variant = saturation ? 1 : 0;
    FillDualColorLut(made.get(), BuildNodes(saturation ? kRedSaturated : kRedTable));
    *lut = std::move(made);
  } catch (const std::bad_alloc&) {
    return kDualColourTableFailed;
  }
  return 0;
}

void FillDualColorLut(DualColorLut* lut, const std::vector<uint8_t>& nodes) {
  lut->table.resize(nodes.size());
  std::transform(nodes.begin(), nodes.end(), lut->table.begin(), [](uint8_t v) { return uint16_t(v * 257); });
}

void ApplyDualColorLut(const DualColorLut* lut, const uint8_t* in, uint8_t* out, std::size_t count) {
  if (lut == nullptr || lut->table.size() != kDualColourEntries) {
    if (in != out) std::copy(in, in + count * 3, out);
    return;
  }
  const uint16_t* t = lut->table.data();
  for (std::size_t i = 0; i < count; ++i) {
    const uint8_t* p = in + i * 3;
    // Red, green, blue through the 257 x v curve: the top 4 bits pick the
    // cell, the low 12 are the fraction.
    const int v[3] = {p[2] * 257, p[1] * 257, p[0] * 257};
    const int cell[3] = {v[0] >> 12, v[1] >> 12, v[2] >> 12};
    uint8_t result[3];
    for (int ch = 0; ch < 3; ++ch) {
      auto corner = [&](int r, int g, int b) {
        const int index = (cell[0] + r) * 289 + (cell[1] + g) * 17 + (cell[2] + b);
        return int64_t{t[size_t(index * 3 + ch)]};
      };
      const int64_t sum =
          colour_detail::Tetrahedral<int64_t>(corner, v[0] & 0xFFF, v[1] & 0xFFF, v[2] & 0xFFF, 4096);
      const int64_t twelve = sum < 0x10000 ? 0 : sum > 0xFFEFFFF ? 4095 : sum >> 16;
      // Truncated to 8 bits, so that a pixel on a node gives the node's
      // byte (rounding would lift every value from 128 up by one).
      result[ch] = static_cast<uint8_t>(twelve >> 4);
    }
    uint8_t* o = out + i * 3;
    o[0] = result[2];
    o[1] = result[1];
    o[2] = result[0];
  }
}
