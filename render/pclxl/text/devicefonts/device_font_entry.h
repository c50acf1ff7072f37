#pragma once
// The selection entry of one printer-resident font: what text output names
// the font with in the stream and what the match scoring compares.
#include <array>
#include <cstdint>
#include <string>

#include "velwin/win_types.h"

inline constexpr size_t kXlDeviceFontNameChars = 32;
inline constexpr size_t kXlPclFontNameBytes = 16;
inline constexpr uint16_t kXlDefaultSymbolSet = 590;

struct DeviceFontEntry {
  std::u16string wideName;  // at most 32 characters
  std::u16string familyName;  // the record's second name: its faces' family
  std::array<BYTE, kXlPclFontNameBytes + 1> pclName{};  // 16 bytes and a zero
  uint16_t symbolSet = kXlDefaultSymbolSet;
  int32_t fontId = 0;
  BYTE pitchAndFamily = 0;  // bit 0 set: proportional; high nibble the family
  BYTE charSet = 0;
  int16_t weight = 0;
  int32_t italic = 0;
};
