#pragma once
// The header and footer texts and blocks the user-interface plug-in hands
// over (DQZESC_SETHEADERFOOTER); made on the first set, freed with the
// job's resources, carried by ResetPDEV.
#include <array>
#include <cstddef>
#include <cstdint>

#include "velwin/win_types.h"

namespace HeaderFooterField {
inline constexpr std::size_t kItemsOn = 0;
inline constexpr std::size_t kItems = 4;
inline constexpr std::size_t kText1 = 16;
inline constexpr std::size_t kText2 = 144;
inline constexpr std::size_t kText3 = 210;
inline constexpr std::size_t kText3End = 730;
inline constexpr std::size_t kPageNumber = 732;
inline constexpr std::size_t kBlock4 = 734;
inline constexpr std::size_t kBlock5 = 756;
inline constexpr std::size_t kSize = 768;
}  // namespace HeaderFooterField

struct HeaderFooterData {
  bool hasText1 = false, hasText2 = false, hasText3 = false, hasBlock4 = false, hasBlock5 = false;
  std::array<BYTE, 128> text1{};
  std::array<BYTE, 66> text2{};
  std::array<BYTE, 522> text3{};
  uint32_t value = 0;  // cleared at each set
  std::array<BYTE, 22> block4{};
  std::array<BYTE, 12> block5{};
};

struct DEVDATA;
// With the job's resources.
void FreeHeaderFooterData(DEVDATA* devdata);
