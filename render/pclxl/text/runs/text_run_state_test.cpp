/*
 * Checks the run geometry and font naming with tables of cases, each compared with values worked
 * out by hand. The geometry cases start from a bare transform, while the naming cases fill in
 * size, angle and width directly, so a fault in one half does not show up in the other. The case
 * name or input is printed with a failure to tell the rows apart.
 */
#include "pclxl/text/runs/text_run_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(XlTextRunState, DirectionAngles) {
  struct Case {
    float a, b;
    int degrees;
  };
  // The fractions are cut, not rounded: (1, 2) lies at 63.4 degrees and gives 63, from which the
  // other quadrants follow as 180 - 63, 180 + 63 and 360 - 63. The 1e-9 case is below the 2^-23
  // threshold and counts as zero, so it takes the exact 270 branch.
  const std::vector<Case> cases = {
      {1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {0, 0, 0}, {1e-9f, -3, 270},
      {1, 2, 63}, {-1, 2, 117}, {-1, -2, 243}, {1, -2, 297},
  };
  for (const auto& c : cases) EXPECT_EQ(XlDirectionAngle(c.a, c.b), c.degrees) << c.a << ", " << c.b;
}

TEST(XlTextRunState, GeometryFromTheFontTransform) {
  constexpr float s = 0.5f;
  struct Case {
    std::string name;
    XlFontMatrix m;
    int16_t angle;
    float scaleX, scaleY, shearX, charSize;
  };
  // With 2048 units per em and a height of 0.5 the size is 1024. In the slanted case the second
  // axis is 0.7071 long at 45 degrees to the first, so its height is 0.5 and the shear is -0.7071
  // * 0.7071 / 0.5 = -1.
  const std::vector<Case> cases = {
      {"upright", {s, 0, 0, s}, 0, 1, 1, 0, 1024},
      {"a quarter turn", {0, -s, s, 0}, 90, 1, 1, 0, 1024},
      {"mirrored vertically", {s, 0, 0, -s}, 0, 1, -1, 0, 1024},
      {"twice as wide", {2 * s, 0, 0, s}, 0, 2, 1, 0, 1024},
      {"slanted by 45 degrees", {s, 0, s, s}, 0, 1, 1, -1, 1024},
      // Axes that coincide leave no height: the size is the em itself.
      {"collapsed", {s, 0, s, 0}, 0, s, 0, 0, 2048},
  };
  for (const auto& c : cases) {
    TextRunState state;
    DeriveCharGeometry(c.m, 2048, &state);
    EXPECT_EQ(state.charAngle, c.angle) << c.name;
    EXPECT_NEAR(state.scaleX, c.scaleX, 1e-4) << c.name;
    EXPECT_NEAR(state.scaleY, c.scaleY, 1e-4) << c.name;
    EXPECT_NEAR(state.shearX, c.shearX, 1e-4) << c.name;
    EXPECT_NEAR(state.charSize, c.charSize, 1e-2) << c.name;
  }
}

TEST(XlTextRunState, DownloadedFontNames) {
  struct Case {
    std::string name;
    int mode;
    XlFaceNaming naming;
    bool vertical;
    std::string fontName;
    uint16_t symbolSet;
    float shearX, bold;
    uint8_t writingMode;
  };
  const std::vector<Case> cases = {
      {"outline", kXlFontTrueType, {"Arial", false, 0, true, false, false, false}, false, "Arial:OL:B", 590, 0, 0, 0},
      {"outline with simulations", kXlFontTrueType, {"Arial", false, 0, false, true, true, true}, false, "Arial:OL:I",
       590, 0.3162f, 0.015f, 0},
      {"EUDC on the Selvor platform", kXlFontTrueType, {"EUDC", true, 0x1A2B, false, false, false, false}, false,
       "EUDC:1a2b:OL", 590, 0, 0, 0},
      // Size 50 (0x42480000), angle 90, width 1.0 (0x3F800000); the bitmaps
      // carry the simulations.
      {"bitmap", kXlFontBitmap, {"Arial", false, 0, false, false, true, true}, false,
       "Arial:42480000:005A:3F800000:BM:B:I", 309, 0, 0, 0},
      {"vertical bitmap", kXlFontBitmap, {"@Gothic", false, 0, false, false, false, false}, true,
       "@Gothic:42480000:005A:3F800000:BM", 309, 0, 0, 1},
  };
  for (const auto& c : cases) {
    // A fresh state for each case, because the italic simulation is added to the shear already
    // there.
    TextRunState state;
    state.charSize = 50.0f;
    state.charAngle = 90;
    state.scaleX = 1.0f;
    NameDownloadedFont(c.mode, c.naming, c.vertical, &state);
    EXPECT_EQ(state.fontName, c.fontName) << c.name;
    EXPECT_EQ(state.symbolSet, c.symbolSet) << c.name;
    EXPECT_FLOAT_EQ(state.shearX, c.shearX) << c.name;
    EXPECT_FLOAT_EQ(state.boldValue, c.bold) << c.name;
    EXPECT_EQ(state.writingMode, c.writingMode) << c.name;
    // Both fields are set from the one vertical flag, so the same expected value serves for them.
    EXPECT_EQ(state.subMode, c.writingMode) << c.name;
    if (c.mode == kXlFontBitmap) {
      EXPECT_EQ(state.charAngle, 0) << c.name << ": the angle is in the bitmaps";
    }
  }
}

TEST(XlTextRunState, FaceNamesAreCut) {
  TextRunState state;
  NameDownloadedFont(kXlFontTrueType, {std::string(200, 'F'), false, 0, false, false, false, false}, false, &state);
  // The limit applies to the face name alone: 94 bytes stay and the suffix comes on top, 97 in
  // all.
  EXPECT_EQ(state.fontName, std::string(94, 'F') + ":OL");
}

}  // namespace
