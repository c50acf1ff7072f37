// One drawing colour, the hold-back state and the automatic-colour test
// that waits for its owner.
#include "drawing/drawing_seams.h"

#include <utility>

#include "colour/color_conversion.h"

int TranslateDrawingColour(DEVDATA* devdata, uint32_t colour, uint8_t out[3]) {
  const uint8_t pixel[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour >> 16)};
  out[0] = out[1] = out[2] = 0;
  const int result = TranslateColors(ColorObjectsOf(devdata), 0, devdata, pixel, out, 1, 1, kTranslateGraphics, 0);
  // Pixels are blue first; the library's solid colours are red first.
  if (result == 1) std::swap(out[0], out[2]);
  return result;
}

int CheckImageForColor(DEVDATA*, const uint8_t*, int, int, const uint8_t*, int, int, int) { return 0; }

bool ImagesHeldBack(DEVDATA* devdata) {
  const ColorConversion* object = ColorObjectsOf(devdata);
  return object != nullptr && (object->imageSteps & kStepHoldBack) != 0;
}
