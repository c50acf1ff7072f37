#pragma once
// Which colour adjustments the job asks of the colour library, and their
// values, chosen from the colour settings at document start.
#include <array>
#include <cstdint>

#include "module/context/devdata.h"

inline constexpr uint32_t kAdjustSet1 = 0x001;
inline constexpr uint32_t kAdjustSet1Color = 0x002;
inline constexpr uint32_t kAdjustSet2 = 0x004;
inline constexpr uint32_t kAdjustSet2Color = 0x008;
inline constexpr uint32_t kAdjustSet3 = 0x010;
inline constexpr uint32_t kAdjustSimple = 0x020;
inline constexpr uint32_t kAdjustSimpleColor = 0x040;
inline constexpr uint32_t kAdjustTemperatureGamma = 0x080;
inline constexpr uint32_t kAdjustProfile = 0x100;
inline constexpr uint32_t kAdjustSecondProfile = 0x200;
inline constexpr uint32_t kAdjustOutsideEngine = 0x400;

inline constexpr std::size_t kProfileNameChars = 260;

struct ColorAdjustSelection {
  uint32_t flags = 0;
  std::array<int32_t, 3> set1{};       // settings 275, 279, 283
  std::array<int32_t, 3> set2{};       // settings 276, 280, 284
  std::array<int32_t, 3> set3{};       // settings 277, 281, 285
  std::array<int32_t, 3> simple{};     // settings 274, 278, 282
  uint32_t colorTemperature = 0;       // kelvin
  uint32_t gammaTimes10 = 0;
  std::array<WCHAR, kProfileNameChars> profile{};        // string 1832
  int32_t secondProfileKind = 0;                         // setting 1305
  std::array<WCHAR, kProfileNameChars> secondProfile{};  // string 1833
};

// The selection; nothing is selected (flags 0) when one of the colour
// settings cannot be read. Always 0: an unreadable setting is no error.
int ReadColorAdjustSettings(DEVDATA* devdata, ColorAdjustSelection* selection);
