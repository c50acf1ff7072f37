#pragma once
// The tables of the device resource stand-in, generated from formulas so
// that their contents are known to the tests (see README.md).
#include <cstdint>
#include <span>

namespace velres {

// A table's block, or an empty span for an id the library does not have.
std::span<const uint8_t> Buffer(int32_t table, int32_t number, int32_t flag);
// A number; 0 for an id the library does not have.
int32_t Number(int32_t table, int32_t number);

// Sizes of the blocks.
inline constexpr size_t kRateTableSize = 816;
inline constexpr size_t kRateEntrySize = 204;
inline constexpr size_t kColorTableSize = 8 + 3 * 256 + 17 * 17 * 17 * 4;
inline constexpr size_t kScreenHeader = 12;
inline constexpr size_t kOutputCurvesSize = 1024;
inline constexpr size_t kGreyCurveSize = 256;
inline constexpr size_t kTrappingSize = 28;
inline constexpr size_t kEdgeEnhanceSize = 1068;
inline constexpr size_t kKernelSetSize = 36;
inline constexpr size_t kToneLevelSize = 28;
inline constexpr int32_t kFaxPaperEntries = 16;
inline constexpr int32_t kColorTables = 16;
inline constexpr int32_t kScreens = 6;
inline constexpr int32_t kKernelSets = 6;
inline constexpr int32_t kEdgeEnhanceEntries = 4;

}  // namespace velres
