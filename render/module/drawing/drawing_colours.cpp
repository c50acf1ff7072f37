// One drawing colour, the automatic colour test of a drawing's pixels and
// the hold-back state.
#include "module/drawing/drawing_colours.h"

#include <utility>

#include "module/colour/color_conversion.h"
#include "module/colour/colour_detection.h"

int TranslateDrawingColour(DEVDATA* devdata, uint32_t colour, uint8_t out[3]) {
  // The low byte of the value is blue, so 0x00112233 becomes the pixel 33 22 11, translated as a 1
  // x 1 image.
  const uint8_t pixel[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour >> 16)};
  // Cleared first so that a grey result, which fills one byte, leaves the others 0. The swap below
  // is limited to result 1 because it would move a grey value out of out[0].
  out[0] = out[1] = out[2] = 0;
  const int result = TranslateColors(ColorObjectsOf(devdata), 0, devdata, pixel, out, 1, 1, kTranslateGraphics, 0);
  // Pixels are blue first; the library's solid colours are red first.
  if (result == 1) std::swap(out[0], out[2]);
  return result;
}

int CheckImageForColor(DEVDATA* devdata, const uint8_t* pixels, int width, int height, const uint8_t* palette,
                       int paletteEntries, int colourFormat, int bits) {
  // Negative sizes are refused because the unsigned casts below would turn -1 into 4294967295.
  if (devdata == nullptr || width < 0 || height < 0 || paletteEntries < 0) return -1;
  int result = 0;
  // This is the overload that takes a result pointer, not recursion. Callers get its return code;
  // the local result is dropped.
  return CheckImageForColor(&result, &devdata->colourCounter, devdata, pixels, static_cast<uint32_t>(width),
                            static_cast<uint32_t>(height), palette, static_cast<uint32_t>(paletteEntries),
                            static_cast<uint32_t>(colourFormat), static_cast<uint32_t>(bits));
}

bool ImagesHeldBack(DEVDATA* devdata) {
  const ColorConversion* object = ColorObjectsOf(devdata);
  return object != nullptr && (object->imageSteps & kStepHoldBack) != 0;
}
