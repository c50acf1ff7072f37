// Image pixels and palettes through the image steps, and the choice, at
// each image blit, of whether the outside library holds the image back.
#include <algorithm>
#include <new>
#include <vector>

#include "module/colour/color_conversion.h"
#include "module/job/job_flow.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr int kRunEnds = 8;     // not holdable: flush, stop holding
constexpr int kRunStarts = 6;   // flush, hold from this image on
constexpr int kRunGoesOn = 7;   // hold
// Marks a HeldImageRun as describing a run in progress; a record with another kind matches no
// image.
constexpr int32_t kRunKind = 3;

// An image continues the run if it has the same depth and shares a side with the first image. The
// first image that differs settles which side: after 100x50, an image of 100x80 clears heightKey,
// so 100x20 still continues but 60x50 starts a new run.
int ClassifyHeldImage(HeldImageRun* run, uint32_t width, uint32_t height, uint32_t bitsPerPixel, int ropKind,
                      uint32_t ropCode) {
  const bool holdable = (bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32) && ropKind == 2 &&
                        ropCode == 0xCC;
  if (!holdable) {
    *run = HeldImageRun{};
    return kRunEnds;
  }
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  if (run->kind == kRunKind && run->bitsPerPixel == static_cast<int32_t>(bitsPerPixel)) {
    const bool sameWidth = w == run->firstWidth, sameHeight = h == run->firstHeight;
    // Both keys set means that no image has differed from the first one yet.
    if (run->widthKey && run->heightKey) {
      if (sameWidth && sameHeight) return kRunGoesOn;
      if (sameWidth) {
        run->heightKey = 0;
        return kRunGoesOn;
      }
      if (sameHeight) {
        run->widthKey = 0;
        return kRunGoesOn;
      }
    } else if ((run->widthKey && sameWidth) || (run->heightKey && sameHeight)) {
      return kRunGoesOn;
    }
  }
  *run = HeldImageRun{kRunKind, static_cast<int32_t>(bitsPerPixel), 1, 1, w, h};
  return kRunStarts;
}

}  // namespace

int PrepareImageColorSteps(ColorConversion* object, HeldImageRun* run, DEVDATA* devdata, uint32_t width,
                           uint32_t height, uint32_t bitsPerPixel, int ropKind, uint32_t ropCode) {
  int64_t colorMode = 0, outsideMode = 0;
  if (object == nullptr || !ReadSettingNumber(devdata, SettingId::kOutputColor, &colorMode) ||
      !ReadSettingNumber(devdata, SettingId::kOutsideEngineColor, &outsideMode))
    return -1;
  object->qmcMode = static_cast<uint8_t>(outsideMode);
  // Only the hold bit survives from the previous image; the other steps are worked out afresh from
  // what the object holds now.
  uint16_t steps = object->imageSteps & kStepHoldBack;
  if (object->imageMatrix) steps |= kStepMatrix;
  if (object->table) steps |= kStepTemperatureTable;
  if (object->profile2) steps |= kStepProfile;
  int result = 0;
  if (object->qmcMode != 0 && object->qmcHandle != 0 && run != nullptr) {
    const int kind = ClassifyHeldImage(run, width, height, bitsPerPixel, ropKind, ropCode);
    if (kind == kRunEnds || kind == kRunStarts) {
      // Stored with the old hold bit before the flush, because ConvertQueuedImageColors reads the
      // steps from the object and would leave the library out for images already held.
      object->imageSteps = steps;
      // A failed flush is reported at the end, but the steps are still brought up to date for this
      // image.
      if (FlushImageQueue(devdata, true) != 0) result = -1;
      steps = static_cast<uint16_t>(steps & ~kStepHoldBack);
      if (kind == kRunStarts) steps |= kStepHoldBack;
    } else {
      steps |= kStepHoldBack;
    }
  }
  if (colorMode == 1) steps |= kStepBlackOnly;
  object->imageSteps = steps;
  return result;
}

int ConvertImageColors(DEVDATA*, ColorConversion* object, const uint8_t* pixelsIn, uint8_t* pixelsOut,
                       uint32_t width, uint32_t height, const uint8_t* paletteIn, uint8_t* paletteOut,
                       uint32_t entries, uint32_t colourFormat, uint32_t bits, int blackAndWhite) {
  if (object == nullptr) return -1;
  if (width > kColorStepMaxSide || height > kColorStepMaxSide) return -5;
  const uint8_t* in = nullptr;
  uint8_t* out = nullptr;
  std::size_t count = 0;
  if (colourFormat == 4 && bits == 24) {
    in = pixelsIn;
    out = pixelsOut;
    count = std::size_t(width) * height;
  } else if (colourFormat == 11 && (bits == 1 || bits == 4 || bits == 8)) {
    in = paletteIn;
    out = paletteOut;
    count = entries;
    // The bit stays set on the object after this call, until PrepareImageColorSteps works out the
    // steps again.
    if (blackAndWhite) object->imageSteps |= kStepBlackOnly;
  } else {
    return -1;
  }
  if (in == nullptr || out == nullptr) return -1;
  const uint16_t steps = object->imageSteps;
  std::vector<uint8_t> scratch;
  try {
    // Working on a copy leaves the input untouched and lets each step convert in place.
    scratch.assign(in, in + count * 3);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // The order matters, as each step takes the previous one's output; ConvertQueuedImageColors
  // applies them in the same order.
  if (steps & kStepTemperatureTable) ConvertColorsLut(object->table, scratch.data(), scratch.data(), count);
  if (steps & kStepProfile) ConvertColorsLut(object->profile2, scratch.data(), scratch.data(), count);
  if (steps & kStepMatrix) ConvertColorsMatrix(object->imageMatrix, scratch.data(), scratch.data(), count);
  if (steps & kStepBlackOnly) {
    for (std::size_t i = 0; i < count; ++i) {
      const uint8_t* p = &scratch[i * 3];
      // The weights add up to 256, so white gives 255 and, inverted, 0, while black gives 255.
      // Only one byte per colour is written, which the return value 2 tells the caller.
      out[i] = static_cast<uint8_t>(((p[1] * 151 + p[0] * 28 + p[2] * 77) >> 8) ^ 0xFF);
    }
    return 2;
  }
  std::copy(scratch.begin(), scratch.end(), out);
  return 1;
}
