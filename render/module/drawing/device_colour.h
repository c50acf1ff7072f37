#pragma once
// Colours of the device surface (24 bits a pixel, blue in the low byte).
#include <cstdint>

#include "velwin/winddi.h"

// A device colour (0x00RRGGBB) as the bytes red, green, blue.
inline void DeviceColourToRgb(ULONG colour, uint8_t rgb[3]) {
  rgb[0] = static_cast<uint8_t>(colour >> 16);
  rgb[1] = static_cast<uint8_t>(colour >> 8);
  rgb[2] = static_cast<uint8_t>(colour);
}
