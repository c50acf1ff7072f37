// One drawing colour, the hold-back state and the stand-ins that wait for
// their owners.
#include "drawing/drawing_seams.h"

#include <utility>

#include "colour/color_conversion.h"
#include "graphics/page_composer.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

constexpr uint8_t kRopTwoOperandKind = 1;
constexpr uint8_t kSpaceGrey = 3;
constexpr uint8_t kSpaceColour = 4;

// The two-operand code (1..16) of a pattern-and-destination ROP3; one that
// reads the source copies the pen (13).
int TwoOperandCode(uint8_t rop3) {
  if (((rop3 ^ (rop3 >> 2)) & 0x33) != 0) return 13;
  return (((rop3 >> 4) & 0xC) | ((rop3 >> 2) & 0x3)) + 1;
}

}  // namespace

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

// Solid brushes only, until the brush code is merged; other brushes fail.
BOOL SelectBrush(DEVDATA* devdata, uint8_t target, const POINTL*, BRUSHOBJ* brush, const ROP4* rop4) {
  PageComposer* composer = devdata->output.composer.get();
  if (composer == nullptr || brush == nullptr) return FALSE;
  if (brush->iSolidColor == 0xFFFFFFFF) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  uint8_t colour[3];
  const int translated = TranslateDrawingColour(devdata, brush->iSolidColor, colour);
  if (translated < 0) return FALSE;
  if (ComposerSetSolidColor(composer, target, translated == 2 ? kSpaceGrey : kSpaceColour, colour) != 0)
    return FALSE;
  if (rop4 == nullptr) return TRUE;
  return ComposerSetRopMode(composer, kRopTwoOperandKind, TwoOperandCode(static_cast<uint8_t>(*rop4))) == 0;
}
