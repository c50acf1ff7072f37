/*
 * Turns the settings in a colour object into the data that conversion reads. CST_Prepare drives
 * the work: matching objects and level matrices for each type, then curves, profiles and colour
 * tables. Settings are corrected inside the object as they are used. Tone curves are composed onto
 * the output curves already in the object, so those have to be loaded first. CST_ReleaseProfiles
 * needs the memory services stored in the object and so must run before CST_Destroy.
 */
#include "cst_prepare.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Imager/sif_device.h"
#include "cst_convert.h"
#include "cst_curves.h"
#include "cst_matrix.h"
#include "cst_object.h"
#include "cst_profile.h"

namespace {

// The first bit keeps a type out of CST_BuildToneCurves; either bit of kProfiles on any type makes
// CST_Prepare load the profiles.
enum : uint32_t {
  kGreyLevelCurvesOff = 0x0400,
  kProfiles = 0x0020 | 0x0040,
};

// Copies bytes, so the target needs no alignment; the value is stored in the machine's byte order.
void Put32(uint8_t* at, int32_t v) { std::memcpy(at, &v, 4); }
// 16.16 fixed point, truncated toward zero: 1.0 becomes 0x10000.
int32_t Fixed(double v) { return int32_t(v * 65536); }

uint32_t TypeFlags(const RQ_ColorParam* o, size_t t) { return CST_Get<uint32_t>(o, CST_TYPE_FLAGS + 4 * t); }

SIF_DeviceContext* Resources(const RQ_ColorParam* o) { return CST_Get<SIF_DeviceContext*>(o, CST_RESOURCE); }

}  // namespace

// Fills the 1688 bytes in order: three tables of 256 16-bit values (0 to 1535), three matrix rows
// of four words (1536 to 1583), one zero word, eight corners of three words (1588 to 1683) and the
// near-white mark.
int32_t CST_BuildMatching(CST_MatchSettings* settings, uint8_t* match) {
  if (!settings || !match) return -1;
  static const CST_Matrix3 k5000 = {{0.4333f, 0.3961f, 0.1349f}, {0.2178f, 0.7125f, 0.0697f}, {0.0147f, 0.0911f, 0.7236f}};
  static const CST_Matrix3 k9300 = {{0.3918f, 0.3208f, 0.2368f}, {0.2074f, 0.7177f, 0.0749f}, {0.0249f, 0.1534f, 1.2275f}};
  static const CST_Matrix3 k6500 = {{0.4124f, 0.3576f, 0.1805f}, {0.2126f, 0.7152f, 0.0722f}, {0.0193f, 0.1192f, 0.9505f}};
  const CST_Matrix3* primaries = &k6500;
  int32_t nearWhite = 0;
  if (settings->whitePoint == 5000) {
    primaries = &k5000;
    nearWhite = 1;
  } else if (settings->whitePoint == 9300) {
    primaries = &k9300;
    nearWhite = 1;
  } else if (settings->whitePoint != 0 && settings->whitePoint != 6500) {
    // An unknown white point is rewritten to 6500, whose primaries are already selected; 0 selects
    // the same primaries but stays 0.
    settings->whitePoint = 6500;
  }
  double gamma = 1.0;
  switch (settings->gammaCode) {
    case 0: case 10: break;
    case 14: gamma = 1.4; break;
    case 18: gamma = 1.8; break;
    case 22: gamma = 2.2; break;
    case 26: gamma = 2.6; break;
    default: settings->gammaCode = 10;
  }
  for (size_t c = 0; c < 3; ++c)
    for (size_t i = 0; i < 256; ++i) {
      // Byte to 16-bit linear value. With gamma 1.0 this is 257 * i, so 128 gives 32896.
      const uint16_t v = uint16_t(std::lround(65535 * std::pow(double(i) / 255, gamma)));
      std::memcpy(match + 512 * c + 2 * i, &v, 2);
    }
  CST_Matrix3 m;
  // The primaries take linear RGB to XYZ and CST_XyzToSrgb takes that to linear sRGB, so the
  // product does both in one step.
  CST_Matrix_Multiply(m, CST_XyzToSrgb, *primaries);
  int32_t coefficient[3][3];
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < 3; ++c) {
      coefficient[r][c] = Fixed(m[r][c]);
      Put32(match + CST_MATCH_MATRIX + 16 * r + 4 * c, coefficient[r][c]);
    }
    Put32(match + CST_MATCH_MATRIX + 16 * r + 12, 0);
  }
  Put32(match + 1584, 0);
  if (nearWhite == 1) {
    // Corner i has red at 0xFFFF when bit 0 is set, green bit 1, blue bit 2.
    for (int corner = 0; corner < 8; ++corner)
      for (size_t r = 0; r < 3; ++r) {
        int64_t sum = 0;
        // Dropping two bits leaves 14 fraction bits, which the shift by 14 below removes. Corner 5
        // is binary 101: red and blue at 0xFFFF, green at 0xEFFF.
        for (size_t c = 0; c < 3; ++c) sum += int64_t(coefficient[r][c] >> 2) * ((corner >> c) & 1 ? 0xFFFF : 0xEFFF);
        // White is pinned. For 5000 the red row sums to about 1.17 and the blue row to about 0.73,
        // so a computed corner 7 would be tinted. The other corners are stored unclamped.
        const int32_t v = corner == 7 ? 0xFFFF : int32_t(sum >> 14);
        Put32(match + CST_MATCH_CORNERS + 12 * size_t(corner) + 4 * r, v);
      }
  }
  // With 0 here the corner words have not been written by this call.
  Put32(match + CST_MATCH_NEAR_WHITE, nearWhite);
  return 0;
}

void CST_BuildLevels(int8_t settings[3], uint8_t* level) {
  for (int i = 0; i < 3; ++i) settings[i] = int8_t(std::clamp<int>(settings[i], -100, 100));
  // Contrast -100 to 100 gives d from 0.7 to 1.3; saturation gives g from 0.5 to 2.0, with a
  // steeper slope above 0. The off-diagonal terms are multiples of d - g, so channels do not mix
  // when the two are equal.
  const double d = 1 + 0.003 * settings[1];
  const double g = settings[2] < 0 ? 1 + 0.005 * settings[2] : 1 + 0.01 * settings[2];
  const double rows[3][3] = {{0.3 * d + 0.7 * g, 0.59 * (d - g), 0.11 * (d - g)},
                             {0.3 * (d - g), 0.59 * d + 0.401 * g, 0.11 * (d - g)},
                             {0.3 * (d - g), 0.59 * (d - g), 0.11 * d + 0.89 * g}};
  // Brightness 100 adds 50. Contrast 100 alone gives an offset of -76.5, which offsets the gain of
  // 1.3 at the white end.
  const double offset = 0.5 * settings[0] + (1 - d) * 255;
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < 3; ++c) Put32(level + 16 * r + 4 * c, Fixed(rows[r][c]));
    Put32(level + 16 * r + 12, Fixed(offset));
  }
}

// Writes the two words after the three 16-byte rows of CST_BuildLevels, so both share one level
// object. Saturation has no effect on grey and is not touched.
void CST_BuildGreyLevels(int8_t settings[3], uint8_t* level) {
  for (int i = 0; i < 2; ++i) settings[i] = int8_t(std::clamp<int>(settings[i], -100, 100));
  const double gain = 1 + 0.003 * settings[1];
  Put32(level + 48, Fixed(gain));
  // Contrast turns about white: at 100, an input of 255 gives 331.5 - 76.5 = 255.
  Put32(level + 52, Fixed(0.5 * settings[0] + (1 - gain) * 255));
}

// Sends each type's curves through global ramps and adjustments, then the type's own curve, then
// its tone control, then density. The result replaces the curve it started from, so a second run
// without reloading would apply everything twice.
int32_t CST_BuildToneCurves(RQ_ColorParam* object) {
  const auto* levels = static_cast<const uint8_t*>(SIF_Device_GetResource107(Resources(object)));
  if (!levels) return -1;
  uint8_t ramps[4][66];
  uint8_t adjustments[24];
  SIF_Color_SetToneRamps(ramps, adjustments);
  uint8_t points[4][33];
  int32_t triples[4][3];
  for (size_t k = 0; k < 4; ++k) {
    std::memcpy(points[k], ramps[k], 33);
    // Each ramp has six adjustment bytes, of which three are read. They are stored with a bias of
    // 6, so 6 means no change and 8 means +2.
    for (size_t j = 0; j < 3; ++j) triples[k][j] = int32_t(adjustments[6 * k + j]) - 6;
  }
  CST_CurveSet s1, s2, global;
  CST_Curve_SetFromPoints(points, s1);
  CST_Curve_SetFromBreakpoints(triples, s2);
  CST_Curve_Compose(s1, s2, global);
  for (size_t t = 0; t < 3; ++t) {
    if ((TypeFlags(object, t) & kGreyLevelCurvesOff) != 0) continue;
    uint8_t* curves = object->bytes + CST_OUTPUT_CURVES + CST_CURVE_SET_SIZE * t;
    CST_CurveSet own;
    for (size_t k = 0; k < 5; ++k) std::memcpy(own[k].data(), curves + 256 * k, 256);
    // global is complete by now, so s1 and s2 are free to serve as scratch for each type.
    CST_Curve_Compose(global, own, s1);
    int8_t controls[4][4];
    std::memcpy(controls, object->bytes + CST_TONE_CONTROL + 16 * t, 16);
    CST_Curve_SetFromLevels(controls, levels, s2);
    CST_Curve_Compose(s1, s2, own);
    const uint8_t density = object->bytes[CST_DENSITY + 4 * t];
    // Comes last because composing forces entry 255 back to 255. Density 51 gives a factor of 0.8,
    // so 255 becomes 204 and 100 becomes 80.
    CST_Curve_Scale(own, own, float(255 - density) / 255.0f);
    for (size_t k = 0; k < 5; ++k) std::memcpy(curves + 256 * k, own[k].data(), 256);
  }
  return 0;
}

int32_t CST_Prepare(RQ_ColorParam* object) {
  if (!object) return -1;
  // With both low bits set, nothing is built and the call still reports success.
  if ((CST_Get<uint32_t>(object, CST_GLOBAL_FLAGS) & 3) == 3) return 0;
  for (size_t t = 0; t < 3; ++t) {
    CST_MatchSettings settings{CST_Get<int32_t>(object, CST_MATCH_SETTINGS + 8 * t),
                               CST_Get<int32_t>(object, CST_MATCH_SETTINGS + 8 * t + 4)};
    if (CST_BuildMatching(&settings, object->bytes + CST_MATCH_OBJECT + CST_MATCH_SIZE * t) != 0) return -1;
    // Stores the corrected settings, so the object shows the values in force.
    CST_Set(object, CST_MATCH_SETTINGS + 8 * t, settings.whitePoint);
    CST_Set(object, CST_MATCH_SETTINGS + 8 * t + 4, settings.gammaCode);
  }
  for (size_t t = 0; t < 3; ++t) {
    // Points into the object, so the clamping done by both level builders persists there.
    auto* settings = reinterpret_cast<int8_t*>(object->bytes + CST_LEVEL_SETTINGS + 4 * t);
    uint8_t* level = object->bytes + CST_LEVEL_OBJECT + CST_LEVEL_SIZE * t;
    CST_BuildLevels(settings, level);
    CST_BuildGreyLevels(settings, level);
  }
  for (size_t g = 0; g < 3; ++g) {
    for (size_t i = 0; i < 3; ++i) CST_Set<int32_t>(object, CST_UNITY_GROUPS + 16 * g + 4 * i, 0x10000);
    CST_Set<int32_t>(object, CST_UNITY_GROUPS + 16 * g + 12, 0);
  }
  // One type that needs a step is enough to run it. Curves are then loaded for all three types,
  // while the tone step checks each type's flag again.
  bool curves = false, tones = false, profiles = false;
  for (size_t t = 0; t < 3; ++t) {
    curves |= (TypeFlags(object, t) & CST_TYPE_NO_OUTPUT_CURVES) == 0;
    tones |= (TypeFlags(object, t) & kGreyLevelCurvesOff) == 0;
    profiles |= (TypeFlags(object, t) & kProfiles) != 0;
  }
  SIF_DeviceContext* resources = Resources(object);
  const int16_t mode = CST_Get<int16_t>(object, CST_COLOR_MODE);
  if (curves) {
    for (size_t t = 0; t < 3; ++t) {
      const auto* output = static_cast<const uint8_t*>(SIF_Device_GetScreenTable(resources, 0, 0));
      const auto* grey = static_cast<const uint8_t*>(
          SIF_Device_GetScreenTable(resources, object->bytes[CST_TABLE_RECORD + 4 * t + 1], 1));
      // Separations and grey read the curves: without them nothing can be
      // converted faithfully. RGB kept reads none.
      if (!output || !grey) {
        if (mode == 0 || mode == 1) continue;
        return -1;
      }
      // Four curves of 256 bytes, followed directly by the grey curve at CST_GREY_CURVE. This
      // fresh copy is what lets CST_BuildToneCurves run on every preparation.
      std::memcpy(object->bytes + CST_OUTPUT_CURVES + CST_CURVE_SET_SIZE * t, output, 1024);
      std::memcpy(object->bytes + CST_GREY_CURVE + CST_CURVE_SET_SIZE * t, grey, 256);
    }
    // A failed tone step is fatal except in modes 0 and 1, the same exemption as for missing
    // curves above.
    if (tones && CST_BuildToneCurves(object) != 0 && mode != 0 && mode != 1) return -1;
  }
  if (profiles) CST_LoadProfiles(object);
  for (size_t t = 0; t < 3; ++t) {
    if ((TypeFlags(object, t) & CST_TYPE_SIMPLE_SEPARATION) != 0) continue;
    // Modes 6 to 15 take one table number from the mode for all types; other modes use each type's
    // own record.
    const int32_t number =
        mode >= 6 && mode <= 15 ? SIF_Device_GetNumber109(resources, mode) : object->bytes[CST_TABLE_RECORD + 4 * t];
    // A missing table is left null; conversion then separates simply.
    CST_Set(object, CST_COLOR_TABLE + 8 * t, SIF_Device_GetResource101(resources, number));
  }
  return 0;
}

int32_t CST_ReleaseProfiles(RQ_ColorParam* object) {
  if (!object) return 0;
  const auto* memory = CST_Get<const CST_MemoryServices*>(object, CST_MEMORY);
  for (size_t at : {size_t(CST_PROFILE_OBJECT_1), size_t(CST_PROFILE_OBJECT_2)}) {
    void* profile = CST_Get<void*>(object, at);
    if (profile && memory && memory->free) memory->free(memory->context, profile);
    // Clearing the word makes a repeated call harmless: the profile is not freed twice.
    CST_Set<void*>(object, at, nullptr);
  }
  return 0;
}

int32_t CST_Finish() { return 0; }
