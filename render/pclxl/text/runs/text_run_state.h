#pragma once
// The text attributes of one glyph run as PCL XL sets them: size, scale,
// shear, angle, boldness, writing direction and the font's stream name.
#include <cstdint>
#include <string>
#include <string_view>

#include "velwin/win_types.h"

// How a run reaches the printer.
enum : int { kXlFontDevice = 0, kXlFontTrueType = 1, kXlFontBitmap = 2 };

inline constexpr uint16_t kXlTrueTypeSymbolSet = 590;
inline constexpr uint16_t kXlBitmapSymbolSet = 309;
inline constexpr size_t kXlFaceNameBytes = 94;

struct TextRunState {
  int16_t charAngle = 0;  // degrees, 0-359
  float scaleX = 1.0f, scaleY = 1.0f;
  float shearX = 0.0f, shearY = 0.0f;
  float boldValue = 0.0f;
  uint8_t subMode = 0;
  uint8_t writingMode = 0;
  std::string fontName;
  float charSize = 0.0f;
  uint16_t symbolSet = 0;
};

// The 2 x 2 part of the font's notional-to-device transform.
struct XlFontMatrix {
  float m11 = 1.0f, m12 = 0.0f, m21 = 0.0f, m22 = 1.0f;
};

// Direction of (a, b) in whole degrees 0-359, y up.
int XlDirectionAngle(float a, float b);

// Angle, scales, shear and char size from the transform and the font's
// units per em.
void DeriveCharGeometry(const XlFontMatrix& m, float unitsPerEm, TextRunState* state);

// What names a downloaded font: the face and its styles.
struct XlFaceNaming {
  std::string faceName;   // multi-byte, at most 94 bytes are used
  bool selvorEudc = false;  // device platform "Selvor" and the face is "EUDC"
  uint32_t uniqueness = 0;  // the font's TrueType uniqueness value
  bool faceBold = false;    // selection bit 0x20
  bool faceItalic = false;  // selection bit 0x01
  bool simBold = false;
  bool simItalic = false;
};

// Simulations, writing direction, the name and symbol set of a run sent
// as a downloaded TrueType or bitmap font (the geometry already derived).
void NameDownloadedFont(int mode, const XlFaceNaming& naming, bool vertical, TextRunState* state);
// Simulations and writing direction of a device-font run; the name and
// symbol set are the device font's.
void NameDeviceFont(std::string_view pclName, uint16_t symbolSet, bool simBold, bool simItalic, bool vertical,
                    TextRunState* state);
