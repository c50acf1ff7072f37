#pragma once
// GDI raster codes as the library's two-operand codes, and GDI mixes as ROP4s.
#include <cstdint>

#include "velwin/winddi.h"

// Raster-operation kinds of ComposerSetRopMode.
inline constexpr uint8_t kRopTwoOperand = 1;
inline constexpr uint8_t kRopThreeOperand = 2;
// The two-operand code that copies the pen.
inline constexpr uint8_t kRop2CopyPen = 13;

// Foreground (low byte) and background (high byte) of a ROP4, each as a
// two-operand code 1..16 (13, copy the pen, for bytes with no such code):
// (high << 8) | low.
uint16_t MapRop3ToRop2Codes(ROP4 rop4);
// The mix's two two-operand codes (low byte foreground, second byte
// background) as a ROP4.
ROP4 MixToRop4(MIX mix);
