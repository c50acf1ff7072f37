// Emphasis marks of red text.
#include "pclxl/drawing/paths/xl_text_emphasis.h"

#include <array>
#include <cstdlib>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/drawing/paint/xl_brush.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/path_operators.h"
#include "module/settings/setting_access.h"
#include "pclxl/state/state_operators.h"
#include "module/settings/setting_numbers.h"

namespace {

// The emphasis modes that leave a mark; EmphasizeRedText answers any other value with TRUE and
// draws nothing.
constexpr int kLightShade = 1;
constexpr int kDarkShade = 2;
constexpr int kUnderline = 3;
constexpr uint32_t kShadeResolution = 300;
// Rows 4 bytes apart.
constexpr std::array<uint8_t, 32> kLight = {0x77, 0, 0, 0, 0xFF, 0, 0, 0, 0xDD, 0, 0, 0, 0xFF, 0, 0, 0,
                                            0x77, 0, 0, 0, 0xFF, 0, 0, 0, 0xDD, 0, 0, 0, 0xFF, 0, 0, 0};
constexpr std::array<uint8_t, 32> kDark = {0x55, 0, 0, 0, 0xFF, 0, 0, 0, 0x55, 0, 0, 0, 0xFF, 0, 0, 0,
                                           0x55, 0, 0, 0, 0xFF, 0, 0, 0, 0x55, 0, 0, 0, 0xFF, 0, 0, 0};

// Paints with whatever brush is current, so the caller sets the brush and nulls the pen first.
bool Fill(XlDevData* dev, LONG left, LONG top, LONG right, LONG bottom) {
  return XlSetFillMode(dev, kXlEvenOdd) == 0 && XlDrawRectangle(dev, POINTL{left, top}, POINTL{right, bottom}) == 0;
}

}  // namespace

BOOL EmphasizeRedText(XlDevData* dev, const uint8_t textBgr[3], const RECTL& box, FONTOBJ* font) {
  if (dev == nullptr) return FALSE;
  const int mode = dev->jobSettings.emphasis;
  if (mode != kLightShade && mode != kDarkShade && mode != kUnderline) return TRUE;
  // Starts as the identity, so a missing font or transform is treated as upright text.
  XFORML x{1, 0, 0, 1, 0, 0};
  if (font != nullptr) {
    XFORMOBJ* transform = FONTOBJ_pxoGetXform(font);
    if (transform != nullptr) XFORMOBJ_iGetXform(transform, &x);
  }
  // Both em vectors turned off the axes: text at a free angle.
  if (x.eM11 != 0 && x.eM12 != 0 && x.eM21 != 0 && x.eM22 != 0) return TRUE;
  // Without this the rectangle would also be outlined with the last pen.
  if (XlSetPenNull(dev) < 0) return FALSE;
  if (mode == kUnderline) {
    // One zero off the diagonal is enough, so slanted text, where only one of the two is set,
    // still gets a bar along its bottom.
    const bool horizontal = x.eM12 == 0 || x.eM21 == 0;
    const LONG extent = horizontal ? std::labs(box.bottom - box.top) : std::labs(box.right - box.left);
    // About a twentieth of the text's height, rounded: an extent of 100 gives (50 + 5) / 10 = 5.
    const LONG w = (extent / 2 + 5) / 10;
    // The bar straddles the box's edge, and an odd width puts the extra pixel on the text's side:
    // 5 splits into 3 above and 2 below.
    const LONG above = (w + 1) / 2, below = w / 2;
    const bool drawn = horizontal ? Fill(dev, box.left, box.bottom - above, box.right, box.bottom + below)
                                  : Fill(dev, box.right - above, box.top, box.right + below, box.bottom);
    // The bar sets no brush of its own and so takes the one the text was drawn with.
    return drawn ? TRUE : FALSE;
  }
  const uint32_t saved = GetSettingUShort(dev, SettingId::kPatternResolution);
  bool shaded = SetSettingValue(SettingId::kPatternResolution, dev, &kShadeResolution) == 0;
  const uint8_t white[3] = {255, 255, 255};
  // The pattern is built while the 300 dpi setting is in force, which fixes the size of its dots
  // whatever the job asks for. White is the background colour, but the transparent mode lets the
  // text show through.
  shaded = shaded && SetMonoPatternBrush(dev, kXlTargetBrush, kXlBackgroundTransparent, textBgr, white, nullptr, 8, 8,
                                         (mode == kLightShade ? kLight : kDark).data(), false) != 0;
  // The job's pattern resolution comes back whatever happened.
  const bool restored = SetSettingValue(SettingId::kPatternResolution, dev, &saved) == 0;
  // A failed restore also fails the call, even if the pattern was set.
  if (!shaded || !restored) return FALSE;
  // The pattern is now the current brush, so the restored resolution doesn't affect this
  // rectangle.
  return Fill(dev, box.left, box.top, box.right, box.bottom) ? TRUE : FALSE;
}
