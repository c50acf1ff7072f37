// Preparation: matching objects, level matrices, tone curves and tables.
#include "cst_prepare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "cst_curves.h"
#include "cst_profile.h"
#include "Imager/testing/icc_profiles.h"
#include "cst_test_objects.h"

namespace {

// The copy goes through memcpy because a word's offset in these byte buffers need not be aligned
// for int32_t.
int32_t Word(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

TEST(ColourPreparation, MatchingAtDaylightIsCloseToTheIdentity) {
  // The 0xEE fill is a marker: a byte that still holds it after the call was not written, which is
  // how the corner table below is shown to be skipped.
  std::vector<uint8_t> match(CST_MATCH_SIZE, 0xEE);
  CST_MatchSettings settings{6500, 10};
  ASSERT_EQ(CST_BuildMatching(&settings, match.data()), 0);
  // Matrix rows lie 16 bytes apart, so three 4-byte entries leave a fourth word in each row that
  // this loop does not look at.
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 3; ++c)
      EXPECT_NEAR(Word(&match[CST_MATCH_MATRIX + 16 * r + 4 * c]) / 65536.0, r == c ? 1.0 : 0.0, 0.002);
  EXPECT_EQ(Word(&match[CST_MATCH_NEAR_WHITE]), 0);
  EXPECT_EQ(match[CST_MATCH_CORNERS], 0xEE) << "no near-white table";
  uint16_t last;
  std::memcpy(&last, &match[2 * 255], 2);
  EXPECT_EQ(last, 65535);

  // The call writes the settings it really used back into the caller's struct, 7000 becoming 6500
  // and 12 becoming 10, and still returns 0.
  CST_MatchSettings odd{7000, 12};
  ASSERT_EQ(CST_BuildMatching(&odd, match.data()), 0);
  EXPECT_EQ(odd.whitePoint, 6500);
  EXPECT_EQ(odd.gammaCode, 10);
  CST_MatchSettings warm{5000, 22};
  ASSERT_EQ(CST_BuildMatching(&warm, match.data()), 0);
  EXPECT_EQ(Word(&match[CST_MATCH_NEAR_WHITE]), 1);
  // Corners take 12 bytes each, so entry 7 is the last of eight.
  EXPECT_EQ(Word(&match[CST_MATCH_CORNERS + 12 * 7]), 0xFFFF) << "white corner";
  std::memcpy(&last, &match[2 * 128], 2);
  // Gamma code 22 stands for an exponent of 2.2, so entry 128 is about 0.2195 of full scale,
  // roughly 14386.
  EXPECT_EQ(last, uint16_t(std::lround(65535 * std::pow(128 / 255.0, 2.2))));
  EXPECT_EQ(CST_BuildMatching(nullptr, match.data()), -1);
}

TEST(ColourPreparation, LevelRows) {
  uint8_t level[56];
  int8_t neutral[3] = {20, 0, 0};
  CST_BuildLevels(neutral, level);
  const double expected[3][3] = {{1, 0, 0}, {0, 0.991, 0}, {0, 0, 1}};
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(Word(level + 16 * r + 4 * c) / 65536.0, expected[r][c], 1e-4);
    // The fourth word of each row is an offset, and a first control of 20 gives 10 in all three
    // rows.
    EXPECT_NEAR(Word(level + 16 * r + 12) / 65536.0, 10.0, 1e-4);
  }
  // Controls outside -100..100 are clamped in the caller's array too, so the grey levels below
  // start from the clamped values.
  int8_t wide[3] = {-128, 127, -100};
  CST_BuildLevels(wide, level);
  EXPECT_EQ(wide[0], -100);
  EXPECT_EQ(wide[1], 100);
  // Saturation -100 gives g = 0.5, contrast 100 d = 1.3: 0.3 d + 0.7 g.
  EXPECT_NEAR(Word(level) / 65536.0, 0.3 * 1.3 + 0.7 * 0.5, 1e-4);
  CST_BuildGreyLevels(wide, level);
  EXPECT_NEAR(Word(level + 48) / 65536.0, 1.3, 1e-4);
  // Half of the clamped -100 gives -50, and the contrast gain of 1.3 takes off another 0.3 * 255 =
  // 76.5, which makes -126.5.
  EXPECT_NEAR(Word(level + 52) / 65536.0, -50 - 0.3 * 255, 1e-3);
}

TEST(ColourPreparation, CurveHelpers) {
  uint8_t diagonal[33];
  // Points are 8 apart, but the last would be 8 * 32 = 256 and wrap to 0 in a byte, so it is set
  // to 255.
  for (int i = 0; i < 33; ++i) diagonal[i] = uint8_t(i == 32 ? 255 : 8 * i);
  CST_Curve c;
  CST_Curve_FromPoints(diagonal, c);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(c[size_t(i)], i);
  CST_Curve_FromBreakpoints(0, 0, 0, c);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(c[size_t(i)], i);
  CST_Curve_FromBreakpoints(3, 3, 3, c);
  EXPECT_EQ(c[102], 111);
  EXPECT_EQ(c[255], 255) << "end forced";

  // Controls outside -3..3 read the outermost level of their row, not the
  // neighbouring row or past the table.
  uint8_t levels[28];
  // Each level is nine times its index, so a curve value tells which entry was read: 54 is entry
  // 6, 63 is entry 7 and 243 is entry 27. Entries 6 and 7 are neighbours from different rows, so a
  // slip across the row end would show.
  for (int i = 0; i < 28; ++i) levels[i] = uint8_t(9 * i);
  CST_Curve wide, edge;
  CST_Curve_FromLevels(100, -100, 50, levels, wide);
  CST_Curve_FromLevels(3, -3, 3, levels, edge);
  EXPECT_EQ(wide, edge);
  EXPECT_EQ(edge[64], 54);
  EXPECT_EQ(edge[128], 63);
  EXPECT_EQ(edge[255], 243);

  CST_CurveSet set, scaled;
  for (auto& k : set)
    for (int i = 0; i < 256; ++i) k[size_t(i)] = uint8_t(i);
  scaled = set;
  CST_Curve_Scale(set, scaled, 0.0f);
  for (const auto& k : scaled) EXPECT_EQ(k, CST_Curve{});
  CST_Curve_Scale(set, scaled, 1.5f);
  EXPECT_EQ(scaled[0][0], 0) << "untouched: factor outside 0..1";
}

TEST(ColourPreparation, ToneCurvesTablesAndDensity) {
  ColourFixture f(3, 0);
  ASSERT_EQ(f.prepared, 0);
  // The stand-in's curves and levels change nothing.
  for (size_t t = 0; t < 3; ++t)
    for (size_t i = 0; i < 256; ++i) {
      // Each type owns 1280 bytes, five curves of 256 entries; 256 * 2 picks the third of them.
      ASSERT_EQ(f.object->bytes[CST_OUTPUT_CURVES + 1280 * t + 256 * 2 + i], i);
      ASSERT_EQ(f.object->bytes[CST_GREY_CURVE + 1280 * t + i], i);
    }
  EXPECT_NE(CST_Get<void*>(f.object, CST_COLOR_TABLE), nullptr);
  EXPECT_EQ(CST_Get<int32_t>(f.object, CST_UNITY_GROUPS + 16), 0x10000);

  f.object->bytes[CST_DENSITY + 4] = 255;  // type 1: density reduced to nothing
  f.object->bytes[CST_TONE_CONTROL] = 2;
  // The fixture has already prepared this object, so the two changed bytes reach the curves only
  // through another call.
  ASSERT_EQ(CST_Prepare(f.object), 0);
  for (size_t i = 0; i < 1280; ++i) ASSERT_EQ(f.object->bytes[CST_OUTPUT_CURVES + 1280 + i], 0) << i;
  EXPECT_GT(f.object->bytes[CST_OUTPUT_CURVES + 64], 64) << "tone control lifts curve 0 of type 0";

  // Colour modes 6 to 15 take the table the resource library names.
  ColourFixture m(7, 0);
  EXPECT_EQ(Word(CST_Get<const uint8_t*>(m.object, CST_COLOR_TABLE) + 4), 7);
}

TEST(ColourPreparation, WithoutResourceTables) {
  ColourFixture f(3, 0);
  // The first preparation ran inside the fixture with the callback in place; taking it away now
  // makes the repeated call do without tables.
  f.device->getBuffer = nullptr;
  EXPECT_EQ(CST_Prepare(f.object), -1) << "separation needs the output curves";
  ColourFixture rgb(1, 0);
  rgb.device->getBuffer = nullptr;
  EXPECT_EQ(CST_Prepare(rgb.object), 0) << "RGB kept reads no curve";
  // No colour table: the simple separation stands in.
  ColourFixture s(3, 0x0800);
  // Table 101 alone is withheld, so the output curves still arrive and preparation can succeed
  // without a colour table. The lambda captures nothing, as it must to convert to a plain function
  // pointer.
  s.device->getBuffer = [](int32_t table, int32_t number, int32_t flag, void*) -> void* {
    if (table == 101) return nullptr;
    const auto block = velres::Buffer(table, number, flag);
    return block.empty() ? nullptr : const_cast<uint8_t*>(block.data());
  };
  ASSERT_EQ(CST_Prepare(s.object), 0);
  EXPECT_EQ(CST_Get<void*>(s.object, CST_COLOR_TABLE), nullptr);
  // The bytes are blue, green, red, so this is pure red, which separates into full magenta and
  // yellow without cyan or black.
  uint8_t p[4] = {0, 0, 255, 0};
  CST_ConvertPixel(s.object, p, 0);
  EXPECT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), (std::array<uint8_t, 4>{0, 255, 255, 0}));
  EXPECT_EQ(CST_Prepare(nullptr), -1);
}

TEST(ColourPreparation, ProfilesLoadEachOnItsOwn) {
  const std::string good = ::testing::TempDir() + "velgfx_profile_good.icc";
  ASSERT_TRUE(velgfx::testing::WriteFile(good, velgfx::testing::MakeIccProfile(velgfx::testing::IccKind::kDisplayGamma)));
  // Bits 0x0020 and 0x0040 enable the first and second profile. The missing first file must clear
  // its own bit only, 0x0061 becoming 0x0041.
  ColourFixture f(0, 0x0061);
  std::snprintf(reinterpret_cast<char*>(f.object->bytes + CST_PROFILE_PATH_1), 512, "%s", "/nonexistent/profile.icc");
  std::snprintf(reinterpret_cast<char*>(f.object->bytes + CST_PROFILE_PATH_2), 512, "%s", good.c_str());
  ASSERT_EQ(CST_Prepare(f.object), 0);
  for (size_t t = 0; t < 3; ++t) EXPECT_EQ(CST_Get<uint32_t>(f.object, CST_TYPE_FLAGS + 4 * t), 0x0041u);
  const auto* p2 = CST_Get<const CST_ProfileObject*>(f.object, CST_PROFILE_OBJECT_2);
  ASSERT_NE(p2, nullptr);
  EXPECT_EQ(p2->mode, CST_PROFILE_MATRIX);
  // A path that fills its whole field without an end is no path.
  std::memset(f.object->bytes + CST_PROFILE_PATH_2, 'a', 512);
  ASSERT_EQ(CST_Prepare(f.object), 0);
  EXPECT_EQ(CST_Get<uint32_t>(f.object, CST_TYPE_FLAGS), 0x0001u);
  // The failed load cleared the flag but left the object in its slot, so the release still has a
  // pointer to clear.
  CST_ReleaseProfiles(f.object);
  EXPECT_EQ(CST_Get<void*>(f.object, CST_PROFILE_OBJECT_2), nullptr);
}

}  // namespace
