// Drawing colours (text, lines, fills, brushes) through the steps of their
// use.
#include <algorithm>
#include <new>
#include <vector>

#include "module/colour/color_conversion.h"
#include "module/colour/colour_detection.h"
#include "module/entry/escapes/stamp_mode.h"
#include "module/job/flow_seams.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {

// Carries the settings and tables of one TranslateColors call to the two step functions. It owns
// nothing: steps points into the ColorConversion, so the chosen steps stay there after the call,
// and a null table, profile1, matrix or curve leaves that step out.
struct ColorTranslation {
  uint16_t colorMode = 0;
  int32_t toGray = 0;
  int32_t blackOnly = 0;
  uint16_t* steps = nullptr;
  const ColorTransform* table = nullptr;
  const ColorTransform* profile1 = nullptr;
  const ColorMatrix* matrix = nullptr;
  const GrayCurve* curve = nullptr;
};

// Settings 454 and 455: 1 text, 2 graphics, 3 both.
bool AppliesTo(int64_t setting, int variant) {
  // Every variant other than kTranslateText counts as graphics here.
  return setting == 3 || (variant == kTranslateText ? setting == 1 : setting == 2);
}

void DecideColorSteps(const ColorTranslation& t, DEVDATA* devdata, const uint8_t* pixels, uint32_t width,
                      uint32_t height, int knownResult, int knownFlag) {
  uint16_t& steps = *t.steps;
  steps = 0;
  if (IsStampOrHeaderDrawing(devdata)) return;
  bool gray = false;
  if (t.toGray) {
    // One coloured pixel keeps the whole area on the colour path. An earlier kAllExactGray is
    // taken as it stands, but an earlier kFoundColor saves the scan only when knownFlag is 1.
    if (knownResult == kAllExactGray) gray = true;
    else if (knownFlag == 1 && knownResult == kFoundColor) gray = false;
    else gray = ClassifyRgbPixels(pixels, width, height, kGrayExact) == kAllExactGray;
    if (gray) steps |= kStepToGray | (t.curve ? kStepGrayCurve : 0);
  }
  // TranslateColors sets toGray only when colorMode is not 1 and blackOnly only when it is 1, so
  // the two never meet.
  const bool colourPath = (t.colorMode == 1 && !t.blackOnly) || (t.colorMode != 1 && !(t.toGray && gray));
  if (colourPath) {
    if (t.matrix) steps |= kStepMatrix;
    if (t.table) steps |= kStepTemperatureTable;
    if (t.profile1) steps |= kStepProfile;
  }
  if (t.blackOnly) steps |= kStepBlackOnly;
}

uint8_t GrayOf(const uint8_t* p) {
  if (p[0] == p[1] && p[1] == p[2]) return p[0];
  // The weights 85, 86 and 85 add up to 256, so the result fits a byte: 0, 0, 255 gives 255 * 85
  // >> 8 = 84. The outer bytes weigh the same, so RGB and BGR order give the same grey.
  return static_cast<uint8_t>(((p[0] + p[2]) * 85 + p[1] * 86) >> 8);
}

int ApplyColorSteps(const ColorTranslation& t, const uint8_t* pixels, uint8_t* output, uint32_t width,
                    uint32_t height) {
  const std::size_t count = std::size_t(width) * height;
  const uint16_t steps = *t.steps;
  if (steps == 0) {
    std::copy(pixels, pixels + count * 3, output);
    return 1;
  }
  std::vector<uint8_t> scratch;
  try {
    scratch.assign(pixels, pixels + count * 3);
  } catch (const std::bad_alloc&) {
    // Without memory the output still receives the unconverted pixels, along with the error.
    std::copy(pixels, pixels + count * 3, output);
    return -5;
  }
  if (steps & kStepToGray) {
    for (std::size_t i = 0; i < count; ++i) {
      uint8_t v = GrayOf(&scratch[i * 3]);
      if ((steps & kStepGrayCurve) && t.curve) v = ApplyGrayCurve(*t.curve, v);
      // The output now holds one inverted byte per pixel, white 255 becoming 0; the return value 2
      // tells this layout from the three-byte one.
      output[i] = static_cast<uint8_t>(255 - v);
    }
    return 2;
  }
  // Each conversion works in place on the result of the one before, so changing this order changes
  // the colours.
  if (steps & kStepTemperatureTable) ConvertColorsLut(t.table, scratch.data(), scratch.data(), count);
  if (steps & kStepProfile) ConvertColorsLut(t.profile1, scratch.data(), scratch.data(), count);
  if (steps & kStepMatrix) ConvertColorsMatrix(t.matrix, scratch.data(), scratch.data(), count);
  if (steps & kStepBlackOnly) {
    for (std::size_t i = 0; i < count; ++i) {
      uint8_t* p = &scratch[i * 3];
      if (!(p[0] == 255 && p[1] == 255 && p[2] == 255)) p[0] = p[1] = p[2] = 0;
    }
  }
  std::copy(scratch.begin(), scratch.end(), output);
  return 1;
}

}  // namespace

int TranslateColors(ColorConversion* object, int knownResult, DEVDATA* devdata, const uint8_t* pixels,
                    uint8_t* output, uint32_t width, uint32_t height, int variant, int knownFlag) {
  int64_t colorMode = 0, grayUse = 0, blackOnlyUse = 0;
  if (!ReadSettingNumber(devdata, SettingId::kOutputColor, &colorMode) ||
      !ReadSettingNumber(devdata, SettingId::kGrayUse, &grayUse) ||
      !ReadSettingNumber(devdata, SettingId::kBlackOnlyUse, &blackOnlyUse))
    return -1;
  if (pixels == nullptr || output == nullptr) return -1;
  // Without an object the steps are written into this empty one, which has the lifetime of the
  // call.
  ColorConversion none;
  ColorConversion& o = object != nullptr ? *object : none;
  const bool text = variant == kTranslateText;
  ColorTranslation t;
  t.colorMode = static_cast<uint16_t>(colorMode);
  t.toGray = AppliesTo(grayUse, variant) && t.colorMode != 1;
  t.blackOnly = AppliesTo(blackOnlyUse, variant) && t.colorMode == 1;
  t.steps = text ? &o.textSteps : &o.graphicsSteps;
  t.table = o.table;
  t.profile1 = o.profile1;
  t.matrix = text ? o.textMatrix : o.graphicsMatrix;
  t.curve = text ? o.textCurve : o.graphicsCurve;
  if (width > kColorStepMaxSide || height > kColorStepMaxSide) return -5;
  DecideColorSteps(t, devdata, pixels, width, height, knownResult, knownFlag);
  return ApplyColorSteps(t, pixels, output, width, height);
}
