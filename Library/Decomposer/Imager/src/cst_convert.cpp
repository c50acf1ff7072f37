/*
 * Turns blue, green and red input into one grey byte, three kept bytes or four separated bytes, as
 * the object's mode and flags decide. CST_Prepare vets the flags; the pixel and line calls do not
 * check them again, so it has to be asked first. Both calls share Convert, which fills a four-byte
 * buffer, and then copy out only the bytes the mode yields. No state is kept between calls.
 */
#include "cst_convert.h"

#include <algorithm>

#include "cst_object.h"

namespace {

enum : uint32_t {
  kKeepInput = 0x4,  // global flag
  kAdjust = 0x0001,
  kNeutralGrey = 0x0002,
  kNeutralBlack = 0x0004,
  kNoOutputCurves = 0x0800,
  kSimpleSeparation = 0x1000,
};

int16_t Mode(const RQ_ColorParam* o) { return CST_Get<int16_t>(o, CST_COLOR_MODE); }
uint32_t Global(const RQ_ColorParam* o) { return CST_Get<uint32_t>(o, CST_GLOBAL_FLAGS); }
// Any type other than 1 or 2 reads the first word: type 2 reads offset 12, type 7 offset 4.
uint32_t TypeFlags(const RQ_ColorParam* o, int32_t type) {
  const int32_t t = type == 1 || type == 2 ? type : 0;
  return CST_Get<uint32_t>(o, CST_TYPE_FLAGS + 4 * size_t(t));
}
// Also true for a grey mode with global flag 4, so conversion code must test IsGrey first.
bool KeepsRgb(const RQ_ColorParam* o) { return Mode(o) == 0 || Mode(o) == 1 || (Global(o) & kKeepInput) != 0; }
bool IsGrey(const RQ_ColorParam* o) { return Mode(o) == 4 || Mode(o) == 5; }

// The weights add up to 256, so equal inputs keep their value and white stays 255.
uint8_t Grey(uint8_t b, uint8_t g, uint8_t r) { return uint8_t((28 * b + 151 * g + 77 * r) >> 8); }

// Final grey without output curves.
uint8_t FinalGrey(const RQ_ColorParam* o, uint8_t v) { return Mode(o) == 5 ? v : uint8_t(255 - v); }

// k is the smallest complement, so no subtraction goes below zero. For b, g, r = 10, 20, 30 it is
// 225, giving 225, 20, 10, 0.
void Separate(uint8_t b, uint8_t g, uint8_t r, uint8_t out[4]) {
  const uint8_t k = uint8_t(std::min({255 - b, 255 - g, 255 - r}));
  out[0] = k;
  out[1] = uint8_t(255 - b - k);
  out[2] = uint8_t(255 - g - k);
  out[3] = uint8_t(255 - r - k);
}

// One pixel of input (b, g, r) to out[4], by the pixel rules.
void Convert(const RQ_ColorParam* o, int32_t type, uint8_t b, uint8_t g, uint8_t r, uint8_t out[4], bool line) {
  const uint32_t flags = TypeFlags(o, type);
  if (IsGrey(o)) {
    uint8_t v = Grey(b, g, r);
    // Applied before the inversion: in mode 4 everything but white ends as 255.
    if ((flags & kNeutralBlack) != 0 && v != 255) v = 0;
    // The line form always takes the final grey.
    if (line || (Global(o) & kKeepInput) == 0) v = FinalGrey(o, v);
    out[0] = v;
    return;
  }
  if (!KeepsRgb(o) && type != 2 && (flags & (kNeutralGrey | kNeutralBlack)) != 0 && b == g && g == r) {
    uint8_t v = b;
    if ((flags & kNeutralGrey) != 0) {
      v = Grey(b, g, r);
      if ((flags & kNeutralBlack) != 0 && v != 255) v = 0;
    } else if (v != 255) {
      v = 0;
    }
    out[0] = (Global(o) & kKeepInput) != 0 ? v : FinalGrey(o, v);
    out[1] = out[2] = out[3] = 0;
    return;
  }
  if (KeepsRgb(o)) {
    out[0] = b;
    out[1] = g;
    out[2] = r;
    return;
  }
  Separate(b, g, r, out);
}

}  // namespace

int32_t CST_Prepare(RQ_ColorParam* object) {
  if (!object) return -1;
  // With both low bits set, the type flags are not examined at all.
  if ((Global(object) & 3) == 3) return 0;
  for (int32_t t = 0; t < 3; ++t) {
    const uint32_t flags = TypeFlags(object, t);
    // Stands before the RGB shortcut, so adjustments are refused in RGB modes too.
    if ((flags & kAdjust) != 0) return -1;
    if (KeepsRgb(object)) continue;
    if ((flags & kNoOutputCurves) == 0) return -1;
    if (!IsGrey(object) && (flags & kSimpleSeparation) == 0) return -1;
  }
  return 0;
}

int32_t CST_ReleaseProfiles(RQ_ColorParam*) { return 0; }

int32_t CST_Finish() { return 0; }

int32_t CST_ConvertPixel(RQ_ColorParam* object, uint8_t* pixel, int32_t type) {
  uint8_t out[4] = {pixel[0], pixel[1], pixel[2], pixel[3]};
  Convert(object, type, pixel[0], pixel[1], pixel[2], out, false);
  if (IsGrey(object)) {
    pixel[0] = out[0];
  } else if (KeepsRgb(object)) {
    pixel[0] = out[0], pixel[1] = out[1], pixel[2] = out[2];
  } else {
    std::copy(out, out + 4, pixel);
  }
  return 0;
}

int32_t CST_ConvertLine(RQ_ColorParam* object, const CST_Line* input, const CST_Line* output, int32_t type) {
  const bool separates = !IsGrey(object) && !KeepsRgb(object);
  // A separated pixel needs four bytes: a narrower output is left alone.
  if (separates && output->step <= 3 && (TypeFlags(object, type) & kSimpleSeparation) != 0) return 0;
  // The shorter line sets the length, so neither buffer is overrun by a longer partner.
  const uint32_t n = std::min(input->count, output->count);
  const int channels = IsGrey(object) ? 1 : KeepsRgb(object) ? 3 : 4;
  for (uint32_t i = 0; i < n; ++i) {
    const size_t in = size_t(i) * input->step, at = size_t(i) * output->step;
    uint8_t out[4] = {};
    Convert(object, type, input->channels[0][in], input->channels[1][in], input->channels[2][in], out, true);
    for (int c = 0; c < channels; ++c) output->channels[c][at] = out[c];
  }
  return 0;
}
