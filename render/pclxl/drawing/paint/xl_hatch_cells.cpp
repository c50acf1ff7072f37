// The six hatch cells: 16 x 16 one-bit patterns with lines two pixels
// wide (0 bits the line), rows of two pattern bytes and two bytes 0xFF.
#include <array>
#include <cstdint>

#include "pclxl/drawing/paint/xl_brush.h"

namespace {

constexpr int kSide = 16;
constexpr int kStride = 4;
using Cell = std::array<uint8_t, kSide * kStride>;
using Rows = std::array<uint16_t, kSide>;

constexpr Rows kHorizontal = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000,
                              0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
constexpr uint16_t kVerticalRow = 0xFE7F;
constexpr Rows kForward = {0x3FFF, 0x9FFF, 0xCFFF, 0xE7FF, 0xF3FF, 0xF9FF, 0xFCFF, 0xFE7F,
                           0xFF3F, 0xFF9F, 0xFFCF, 0xFFE7, 0xFFF3, 0xFFF9, 0xFFFC, 0x7FFE};

constexpr Rows Vertical() {
  Rows r{};
  for (auto& row : r) row = kVerticalRow;
  return r;
}

constexpr Rows Backward() {
  Rows r{};
  for (int y = 0; y < kSide; ++y) r[y] = kForward[kSide - 1 - y];
  return r;
}

// Both lines: a bit is background only where both cells have background.
constexpr Rows Both(const Rows& a, const Rows& b) {
  Rows r{};
  for (int y = 0; y < kSide; ++y) r[y] = static_cast<uint16_t>(a[y] & b[y]);
  return r;
}

constexpr Cell MakeCell(const Rows& rows) {
  Cell c{};
  for (int y = 0; y < kSide; ++y) {
    c[y * kStride] = static_cast<uint8_t>(rows[y] >> 8);
    c[y * kStride + 1] = static_cast<uint8_t>(rows[y]);
    c[y * kStride + 2] = 0xFF;
    c[y * kStride + 3] = 0xFF;
  }
  return c;
}

// In the engine's order: HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
// HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS.
constexpr std::array<Cell, 6> kCells = {MakeCell(kHorizontal),
                                        MakeCell(Vertical()),
                                        MakeCell(kForward),
                                        MakeCell(Backward()),
                                        MakeCell(Both(kHorizontal, Vertical())),
                                        MakeCell(Both(kForward, Backward()))};

}  // namespace

const uint8_t* HatchCell(uint32_t style) { return style < kCells.size() ? kCells[style].data() : nullptr; }
