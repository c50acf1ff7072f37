/*
 * Turns a font's 2 x 2 transform into the size, scale, shear and angle of a glyph run, then adds
 * the font name, symbol set and simulations. DeriveCharGeometry assigns the shear, so it has to
 * run before the naming functions, which add the italic slant to it. A bitmap font's name is also
 * built from the derived size, angle and width. A second outline or device naming call on the same
 * state would add the slant twice.
 */
#include "pclxl/text/runs/text_run_state.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float kPi = 3.141592f;
constexpr float kRadiansPerDegree = 0.017453289f;
constexpr float kTiny = 1.0f / 8388608.0f;  // 2^-23
constexpr float kItalicShear = 0.3162f;
constexpr float kBoldValue = 0.015f;

void Simulate(bool simBold, bool simItalic, bool vertical, TextRunState* state) {
  if (simItalic) state->shearX += kItalicShear;
  state->boldValue = simBold ? kBoldValue : 0.0f;
  state->subMode = vertical ? 1 : 0;
  state->writingMode = vertical ? 1 : 0;
}

std::string Hex(uint32_t value, int digits) {
  char text[9];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

// Copies the float's bit pattern, so sizes that differ only in the last bit still get different
// names.
uint32_t Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

int XlDirectionAngle(float a, float b) {
  if (std::fabs(a) < kTiny) a = 0.0f;
  if (std::fabs(b) < kTiny) b = 0.0f;
  if (b == 0.0f) return a < 0.0f ? 180 : 0;
  if (a == 0.0f) return b > 0.0f ? 90 : 270;
  const float length = std::sqrt(a * a + b * b);
  // The cast cuts towards zero and the quadrant is settled afterwards: for (-1, -2) the arcsine
  // gives -63.4, cut to -63, and 180 + 63 = 243.
  int degrees = static_cast<int>(std::asin(b / length) / kRadiansPerDegree);
  if (a < 0.0f) degrees = 180 - degrees;
  if (degrees < 0) degrees += 360;
  return degrees % 360;
}

void DeriveCharGeometry(const XlFontMatrix& m, float unitsPerEm, TextRunState* state) {
  const float e = std::sqrt(m.m11 * m.m11 + m.m12 * m.m12);
  const float f = std::sqrt(m.m21 * m.m21 + m.m22 * m.m22);
  const int g = XlDirectionAngle(m.m11, -m.m12);
  const int h = XlDirectionAngle(m.m21, -m.m22);
  state->charAngle = static_cast<int16_t>(g);
  state->scaleX = e;
  state->shearX = 0.0f;
  state->shearY = 0.0f;
  // The turn from the second axis to the first, brought into 0-359. Upright text has g = 0 and h =
  // 270, so d is 90; with the second axis flipped h is 90, d is 270 and scaleY turns negative.
  const int d = ((g - h) % 360 + 360) % 360;
  if (d == 90) {
    state->scaleY = f;
  } else if (d == 270) {
    state->scaleY = -f;
  } else if (d == 0 || d == 180) {
    state->scaleY = 0.0f;
  } else {
    const float r = static_cast<float>(d) * kRadiansPerDegree;
    const float turned = r > kPi ? 2.0f * kPi - r : r;
    if (e != 0.0f) state->shearX = -std::sin(turned + kPi / 2.0f) * f / e;
    state->scaleY = std::sin(r) * f;
  }
  state->charSize = unitsPerEm;
  // The height moves into charSize and scaleY keeps only its sign: 2048 units with both scales 0.5
  // give size 1024 and scaleX 1. A height of zero skips this, as it would divide by zero.
  if (state->scaleY != 0.0f) {
    const float size = std::fabs(state->scaleY);
    state->charSize = unitsPerEm * size;
    state->scaleX /= size;
    state->scaleY = state->scaleY < 0.0f ? -1.0f : 1.0f;
  }
}

void NameDownloadedFont(int mode, const XlFaceNaming& naming, bool vertical, TextRunState* state) {
  std::string name = naming.faceName.substr(0, kXlFaceNameBytes);
  if (naming.selvorEudc) {
    char unique[12];
    std::snprintf(unique, sizeof unique, ":%x", static_cast<unsigned>(naming.uniqueness));
    name += unique;
  }
  if (mode == kXlFontBitmap) {
    // The bitmaps carry the simulations; the size, angle and width are in
    // the name, since each makes other bitmaps.
    Simulate(false, false, vertical, state);
    state->shearX = 0.0f;
    state->shearY = 0.0f;
    // Has to precede the resets of angle and width below, or bitmaps of different angles and
    // widths would share a name.
    name += ":" + Hex(Bits(state->charSize), 8) + ":" + Hex(static_cast<uint16_t>(state->charAngle), 4) + ":" +
            Hex(Bits(state->scaleX), 8) + ":BM";
    if (naming.simBold) name += ":B";
    if (naming.simItalic) name += ":I";
    state->symbolSet = kXlBitmapSymbolSet;
    state->charAngle = 0;
    state->scaleX = 1.0f;
  } else {
    Simulate(naming.simBold, naming.simItalic, vertical, state);
    name += ":OL";
    if (naming.faceBold) name += ":B";
    if (naming.faceItalic) name += ":I";
    state->symbolSet = kXlTrueTypeSymbolSet;
  }
  state->fontName = std::move(name);
}

void NameDeviceFont(std::string_view pclName, uint16_t symbolSet, bool simBold, bool simItalic, bool vertical,
                    TextRunState* state) {
  Simulate(simBold, simItalic, vertical, state);
  state->fontName.assign(pclName);
  state->symbolSet = symbolSet;
}
