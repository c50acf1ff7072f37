// The emphasis of red text the user chose: the string's background shaded
// light or dark, or a bar under (or, for vertical text, beside) it.
#include <cmath>
#include <cstdlib>

#include "module/drawing/device_colour.h"
#include "module/drawing/drawing_composer.h"
#include "module/drawing/text/text_out.h"
#include "module/graphics/page_composer.h"
#include "module/job/jobsettings/job_settings.h"

namespace {

constexpr uint8_t kTransparentBackground = 2;
constexpr uint16_t kShadeResolution = 300;
// Composer points are in sixteenths of a pixel.
constexpr int32_t kFixOne = 16;

// Every second row is solid 0xFF. The light pattern has 8 clear bits in its 64 and the dark one
// 16, twice as many.
constexpr uint8_t kShadeLight[8] = {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF};
constexpr uint8_t kShadeDark[8] = {0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF};

constexpr int kEmphasisLight = 1;
constexpr int kEmphasisDark = 2;
constexpr int kEmphasisUnderline = 3;

FixPoint Fix(LONG x, LONG y) { return {x * kFixOne, y * kFixOne}; }

// a / 20 rounded to the nearest whole number (a is never negative).
LONG RoundTwentieth(LONG a) { return (a + 10) / 20; }

}  // namespace

BOOL ShadeRectangle(DEVDATA* devdata, PageComposer* composer, const RECTL& rect, const uint8_t pattern[8],
                    uint32_t colour) {
  uint8_t rgb[3];
  DeviceColourToRgb(colour, rgb);
  if (ComposerSetPatternBackground(composer, kComposerFill, kComposerSpaceRgb, kTransparentBackground, rgb) != 0) return FALSE;
  // Read before the change below so that it can be put back once the pattern is set. Zero means
  // that no resolution was noted yet, and then the device's own value is used.
  const int32_t kept = composer->cache.patternResolution;
  if (ComposerSetPatternResolution(composer, kShadeResolution) != 0) return FALSE;
  if (ComposerSetMaskPattern(composer, 0, 0, kComposerFill, kComposerSpaceRgb, rgb, 8, 8, pattern) != 0) return FALSE;
  const int32_t restore = kept != 0 ? kept : GetPatternResolution(devdata);
  if (ComposerSetPatternResolution(composer, static_cast<uint16_t>(restore)) != 0) return FALSE;
  return ComposerDrawRectangle(composer, Fix(rect.left, rect.top), Fix(rect.right, rect.bottom)) == 0;
}

BOOL DrawRedTextEmphasis(DEVDATA* devdata, PageComposer* composer, STROBJ* string, FONTOBJ* font, int emphasis,
                         uint32_t colour) {
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  XFORMOBJ* xform = FONTOBJ_pxoGetXform(font);
  XFORML m{};
  if (ifi == nullptr || xform == nullptr || XFORMOBJ_iGetXform(xform, &m) == DDI_ERROR) return FALSE;
  const double u = ifi->fwdUnitsPerEm;
  // b and c are the baseline direction, d and e the upright one, scaled to the em. Text along an
  // axis has zeros among them, turned text has none; an italic shear alone leaves c at zero and
  // still counts as horizontal.
  const double b = u * m.eM11, c = u * m.eM12, d = -u * m.eM21, e = -u * m.eM22;
  if (b != 0 && c != 0 && d != 0 && e != 0) return TRUE;  // a slanted baseline gets no emphasis

  const RECTL& box = string->rclBkGround;
  if (emphasis == kEmphasisLight) return ShadeRectangle(devdata, composer, box, kShadeLight, colour);
  if (emphasis == kEmphasisDark) return ShadeRectangle(devdata, composer, box, kShadeDark, colour);
  if (emphasis != kEmphasisUnderline) return TRUE;
  // A zero here means a level baseline, upside down included; otherwise the text runs vertically
  // and the bar goes along the right edge.
  if (c == 0 || d == 0) {
    // The thickness is in twentieths of a pixel. For a box 60 high, a is 35: 2 above the bottom,
    // rounded, and 1 below it, cut off, so the bar is 3 high.
    const LONG a = std::labs(box.bottom - box.top) * 10 / 20 + 5;
    ComposerDrawRectangle(composer, Fix(box.left, box.bottom - RoundTwentieth(a)), Fix(box.right, box.bottom + a / 20));
  } else {
    // The same sum over the box's width, since that is the size of a vertical line of text. A
    // width of 400 gives 205, so 10 to each side of the right edge.
    const LONG a = std::labs(box.right - box.left) * 10 / 20 + 5;
    ComposerDrawRectangle(composer, Fix(box.right - RoundTwentieth(a), box.top), Fix(box.right + a / 20, box.bottom));
  }
  return TRUE;  // the bar's result is not looked at
}
