// Colour defaults of the device layer: the default colour block and the
// identity tone ramps.
#include <cstring>

#include "Imager/rq_types.h"
#include "sif_device_hooks.h"

namespace {

void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
void Put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

}  // namespace

void SIF_Color_SetDefaults(void* block) {
  if (!block) return;
  auto* b = static_cast<uint8_t*>(block);
  std::memset(b, 0, RQ_COLOR_PARAM_SIZE);
  // Words 4 .. 9: white point 6500 K and gamma 1.0 (10) for each channel.
  for (int channel = 0; channel < 3; ++channel) {
    Put32(b + 16 + 8 * channel, 6500);
    Put32(b + 20 + 8 * channel, 10);
  }
  // 12 zero bytes at 40, then the two 16-bit values.
  Put16(b + 52, 1);
  Put16(b + 54, 3);
  // Channel words: screen 1, 1, 2; second byte 1 in all three.
  Put32(b + 56, 0x101);
  Put32(b + 60, 0x101);
  Put32(b + 64, 0x102);
}

int32_t SIF_Color_SetToneRamps(uint8_t ramps[4][66], uint8_t block24[24]) {
  // Eight ramps of 33 entries, back to back.
  uint8_t* r = &ramps[0][0];
  for (int ramp = 0; ramp < 8; ++ramp)
    for (int i = 0; i < 33; ++i) r[33 * ramp + i] = static_cast<uint8_t>(i == 32 ? 255 : 8 * i);
  std::memset(block24, 6, 24);
  return 0;
}

void SIF_Color_ClearWord(void* bytes) {
  if (bytes) std::memset(bytes, 0, 4);
}
