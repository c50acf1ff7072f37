#include "pclxl/colour/dual_colour_lut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <utility>

#include "module/colour/tetrahedral.h"

namespace {

using Rgb = std::array<int, 3>;

// The eight corners of a table's cube, indexed red x 4 + green x 2 + blue
// by the input corner (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 yellow, 7 white).
using Corners = std::array<Rgb, 8>;

Rgb Sum(const Rgb& a, const Rgb& b) {
  return {std::min(a[0] + b[0], 255), std::min(a[1] + b[1], 255), std::min(a[2] + b[2], 255)};
}

// The red table. Its red, green and blue corners are known; its cyan,
// magenta and yellow corners are the sums of their two primaries, each
// channel at most 255. The saturation variant prints every hue in the
// table's one colour.
Corners RedTable(bool saturation) {
  const Rgb red = saturation ? Rgb{255, 1, 11} : Rgb{255, 32, 77};
  const Rgb green = saturation ? red : Rgb{255, 124, 151};
  const Rgb blue = saturation ? red : Rgb{94, 12, 28};
  const Rgb cyan = saturation ? red : Sum(green, blue);
  const Rgb magenta = saturation ? red : Sum(red, blue);
  const Rgb yellow = saturation ? red : Sum(red, green);
  return {Rgb{0, 0, 0}, blue, green, cyan, red, magenta, yellow, Rgb{255, 255, 255}};
}

// The table of a primary whose channel is `to`, from the red table's by
// exchanging the red channel with that one on both sides: what the red
// table does to red, green and blue, the green table does to green, red
// and blue.
Corners ExchangeRedWith(const Corners& redTable, int to) {
  if (to == 0) return redTable;
  Corners out{};
  const auto swapChannels = [to](const Rgb& c) {
    Rgb s = c;
    std::swap(s[0], s[size_t(to)]);
    return s;
  };
  for (int corner = 0; corner < 8; ++corner) {
    Rgb bits{(corner >> 2) & 1, (corner >> 1) & 1, corner & 1};
    bits = swapChannels(bits);
    out[size_t(corner)] = swapChannels(redTable[size_t(bits[0] * 4 + bits[1] * 2 + bits[2])]);
  }
  return out;
}

// The table of a complementary hue (cyan of red, magenta of green, yellow
// of blue): the other table seen through the negative, x -> 255 - T(255 - x).
Corners Complement(const Corners& table) {
  Corners out{};
  for (int corner = 0; corner < 8; ++corner)
    for (int ch = 0; ch < 3; ++ch) out[size_t(corner)][size_t(ch)] = 255 - table[size_t(7 - corner)][size_t(ch)];
  return out;
}

// The job's dual colour (1 red, 2 blue, 3 green, 4 cyan, 5 magenta,
// 6 yellow) as the table of that colour; false for any other value.
bool TableCorners(int32_t colour, bool saturation, Corners* corners) {
  const Corners red = RedTable(saturation);
  switch (colour) {
    case 1: *corners = red; return true;
    case 2: *corners = ExchangeRedWith(red, 2); return true;
    case 3: *corners = ExchangeRedWith(red, 1); return true;
    case 4: *corners = Complement(red); return true;
    case 5: *corners = Complement(ExchangeRedWith(red, 1)); return true;
    case 6: *corners = Complement(ExchangeRedWith(red, 2)); return true;
    default: return false;
  }
}

// The grid between the corners, cut along the grey diagonal, so that every
// grey node stays grey: node (8, 8, 8) is (128, 128, 128).
std::vector<uint8_t> BuildNodes(const Corners& c) {
  std::vector<uint8_t> nodes(kDualColourEntries);
  const int last = kDualColourGrid - 1;
  for (int r = 0; r <= last; ++r)
    for (int g = 0; g <= last; ++g)
      for (int b = 0; b <= last; ++b)
        for (int ch = 0; ch < 3; ++ch) {
          auto corner = [&](int i, int j, int k) { return double(c[size_t(i * 4 + j * 2 + k)][size_t(ch)]); };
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
  Corners corners{};
  if (!TableCorners(colour, saturation, &corners)) return kDualColourTableFailed;
  try {
    auto made = std::make_shared<DualColorLut>();
    made->colour = colour;
    made->variant = saturation ? 1 : 0;
    FillDualColorLut(made.get(), BuildNodes(corners));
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
