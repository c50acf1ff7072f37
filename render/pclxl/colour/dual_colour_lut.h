#pragma once
// Dual-colour printing: every colour of the page mapped onto black and one
// printer colour through a 17 x 17 x 17 table of that colour. Pixels are
// three bytes blue, green, red.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int kDualColourGrid = 17;
inline constexpr std::size_t kDualColourEntries = kDualColourGrid * kDualColourGrid * kDualColourGrid * 3;

struct DualColorLut {
  int32_t colour = 0;   // the job's dual colour: 1 red, 2 blue, 3 green, 4 cyan, 5 magenta, 6 yellow
  int32_t variant = 0;  // 1: the saturation variant
  // Nodes red x 289 + green x 17 + blue, three 16-bit channels (red,
  // green, blue) each.
  std::vector<uint16_t> table;
};

inline constexpr int kDualColourTableFailed = -7;

// The table of the job's colour (1 red, 2 blue, 3 green, 4 cyan,
// 5 magenta, 6 yellow) and variant, expanded to 16 bits. 0, or -7 for
// another colour or without memory.
int CreateDualColorLut(std::shared_ptr<const DualColorLut>* lut, int32_t colour, bool saturation);
// The 8-bit node values of a table (red, green, blue a node) into 16-bit
// entries (v x 257).
void FillDualColorLut(DualColorLut* lut, const std::vector<uint8_t>& nodes);
// Converts count pixels; without a table they are copied. In and out may
// be the same.
void ApplyDualColorLut(const DualColorLut* lut, const uint8_t* in, uint8_t* out, std::size_t count);
