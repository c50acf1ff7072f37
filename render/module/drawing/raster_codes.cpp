// Raster codes between GDI's three-operand ROPs and mixes and the
// library's two-operand codes.
#include "module/drawing/raster_codes.h"

#include <array>

namespace {

// Two-operand code n (1..16) is three-operand code kRop3OfRop2[n % 16].
constexpr std::array<uint8_t, 16> kRop3OfRop2 = {0xFF, 0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A,
                                                 0x5F, 0xA0, 0xA5, 0xAA, 0xAF, 0xF0, 0xF5, 0xFA};

uint16_t Rop2Of(uint8_t rop3) {
  for (uint16_t code = 1; code <= 16; ++code) {
    if (kRop3OfRop2[code % 16] == rop3) return code;
  }
  return kRop2CopyPen;
}

}  // namespace

uint16_t MapRop3ToRop2Codes(ROP4 rop4) {
  return static_cast<uint16_t>(Rop2Of(static_cast<uint8_t>(rop4 >> 8)) << 8 | Rop2Of(static_cast<uint8_t>(rop4)));
}

ROP4 MixToRop4(MIX mix) {
  const ROP4 foreground = kRop3OfRop2[(mix & 0xFF) % 16];
  const ROP4 background = kRop3OfRop2[((mix >> 8) & 0xFF) % 16];
  return background << 8 | foreground;
}
