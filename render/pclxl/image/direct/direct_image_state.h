#pragma once
// A direct image whose JPEG data arrive over several escape calls: what the
// first call described and the data collected so far. Nothing of it is
// written until its data add up to the length the first call declared.
#include <cstdint>
#include <vector>

#include "velwin/win_types.h"

struct XlDirectImage {
  bool pending = false;
  uint32_t declaredLength = 0;
  POINTL position{};   // in the page turned by the rotation
  uint16_t rotation = 0;
  bool hasClip = false;
  RECTL clip{};
  BYTE rop3 = 0;
  uint16_t sourceWidth = 0, sourceHeight = 0;
  uint16_t destWidth = 0, destHeight = 0;
  std::vector<BYTE> data;  // grows with the data that arrive
};
