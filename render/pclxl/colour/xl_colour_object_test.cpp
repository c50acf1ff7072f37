/*
 * Drives the colour object from settings to converted bytes. Use writes a full set of settings
 * into the fake and detaches the fixture's object; each test then creates the real one and
 * converts a few pixels or a palette. The table-driven test pairs settings with the flags, result
 * code and bytes they must give. The others cover text against graphics, a colour code without a
 * table, an unreadable profile, the width limit and images.
 */
#include "pclxl/colour/xl_colour_object.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "module/colour/color_conversion.h"
#include "pclxl/colour/dual_colour_lut.h"
#include "pclxl/drawing/xl_drawing_fixture.h"

namespace {

using Bgr = std::array<uint8_t, 3>;
using Settings = std::map<uint16_t, int64_t>;

// Every colour setting the object reads, none asking for a step.
Settings Plain() {
  return {{270, 0},  {1314, 0}, {273, 0},  {274, 0},  {278, 0},  {282, 0},  {275, 0}, {279, 0}, {283, 0},
          {276, 0},  {280, 0},  {284, 0},  {277, 0},  {281, 0},  {285, 0},  {286, 0}, {287, 0}, {288, 0},
          {1326, 0}, {1327, 0}, {1303, 0}, {1304, 0}, {1305, 0}, {291, 0},  {454, 0}, {455, 0}};
}

class XlColourObject : public xl_drawing_testing::XlDrawingFixture {
 protected:
  // `dualColour` is both switch and colour code: 0 turns dual colour off, any other value turns it
  // on with that code.
  void Use(const Settings& changes, int dualColour = 0) {
    Settings s = Plain();
    // Changes are laid over the plain values, so settings from an earlier case in the same test
    // fall back to 0.
    for (const auto& [id, value] : changes) s[id] = value;
    for (const auto& [id, value] : s) fake_.SetValues({{id, value}});
    dev()->xlJob.dualColour = dualColour != 0;
    dev()->xlJob.dualColourCode = dualColour;
    // Clears the pointer without freeing, because it may still point at the fixture's own
    // `colour_`. An object made by the test must therefore be destroyed before Use is called
    // again.
    dev()->colourObjects = nullptr;
  }
  void TearDown() override {
    // `colour_` is a member of the fixture, not a heap object, so it must not be passed to
    // DestroyColorObject.
    if (dev() != nullptr && dev()->colourObjects != &colour_) DestroyColorObject(dev());
    XlDrawingFixture::TearDown();
  }
};

TEST_F(XlColourObject, SettingsChooseTheConversion) {
  // `flags` is the whole adjustFlags value, so an unexpected extra step fails the case. `out` has
  // three bytes for RGB and one for grey. Brightness 50 adds 25 to each channel: {30, 200, 10}
  // becomes {55, 225, 35}.
  struct Case {
    const char* name;
    Settings settings;
    int dual;
    uint16_t flags;
    Bgr in;
    int result;
    std::vector<uint8_t> out;
  } cases[] = {
      {"no step", {}, 0, 0, {30, 200, 10}, 1, {30, 200, 10}},
      {"one brightness for all", {{273, 7}, {274, 50}}, 0, 0x20, {30, 200, 10}, 1, {55, 225, 35}},
      {"graphics brightness by type", {{1314, 1}, {273, 2}, {276, 50}}, 0, 0x04, {30, 200, 10}, 1, {55, 225, 35}},
      {"text brightness only", {{1314, 1}, {273, 1}, {275, 50}}, 0, 0x01, {30, 200, 10}, 1, {30, 200, 10}},
      {"temperature and gamma", {{286, 1}, {287, 1}, {288, 1}}, 0, 0x80, {255, 255, 255}, 1, {255, 255, 255}},
      {"temperature out of the table", {{286, 1}, {287, 6}, {288, 1}}, 0, 0, {30, 200, 10}, 1, {30, 200, 10}},
      {"gamma out of the table", {{286, 1}, {287, 1}, {288, 10}}, 0, 0, {30, 200, 10}, 1, {30, 200, 10}},
      {"black graphics in monochrome", {{270, 1}, {454, 2}}, 0, 0, {30, 200, 10}, 2, {0}},
      {"white stays white in monochrome", {{270, 1}, {454, 2}}, 0, 0, {255, 255, 255}, 2, {255}},
      // (200 x 151 + 30 x 28 + 10 x 77) >> 8, as a monochrome job's images.
      {"colour in monochrome is its luminance grey", {{270, 1}}, 0, 0, {30, 200, 10}, 2, {124}},
      {"grey compensation", {{455, 2}}, 0, 0, {200, 200, 200}, 2, {200}},
      {"grey compensation keeps colour", {{455, 2}}, 0, 0, {30, 200, 10}, 1, {30, 200, 10}},
      {"dual colour red", {}, 1, 0x800, {0, 255, 0}, 1, {151, 124, 255}},
      {"dual colour cyan", {}, 4, 0x800, {255, 255, 0}, 1, {178, 223, 0}},
      {"dual colour before brightness", {{273, 7}, {274, 50}}, 1, 0x820, {0, 255, 0}, 1, {151, 124, 255}},
      {"dual colour replaces the outside library", {{291, 2}}, 1, 0x800, {0, 0, 0}, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Use(c.settings, c.dual);
    ASSERT_EQ(CreateColorObject(dev()), 0) << c.name;
    const ColorConversion* object = ColorObjectsOf(dev());
    ASSERT_NE(object, nullptr) << c.name;
    EXPECT_EQ(object->adjustFlags, c.flags) << c.name;
    // The buffer has room for RGB in every case, as the luminance grey is made in place from three
    // bytes a pixel.
    std::vector<uint8_t> out(3, 0xEE);
    EXPECT_EQ(ConvertColors(dev(), c.in.data(), out.data(), 1, 1, kTranslateGraphics), c.result) << c.name;
    // Cut to the expected length, since a grey answer leaves meaningless bytes behind its first
    // one.
    out.resize(c.out.size());
    EXPECT_EQ(out, c.out) << c.name;
    EXPECT_EQ(DestroyColorObject(dev()), 0);
    EXPECT_EQ(dev()->colourObjects, nullptr);
  }
}

TEST_F(XlColourObject, TextTakesTheTextAdjustment) {
  Use({{1314, 1}, {273, 1}, {275, 50}});
  ASSERT_EQ(CreateColorObject(dev()), 0);
  const Bgr in{30, 200, 10};
  Bgr text{}, graphics{};
  // The same object serves both calls; the kind alone decides whether the text brightness applies.
  EXPECT_EQ(ConvertColors(dev(), in.data(), text.data(), 1, 1, kTranslateText), 1);
  EXPECT_EQ(ConvertColors(dev(), in.data(), graphics.data(), 1, 1, kTranslateGraphics), 1);
  EXPECT_EQ(text, (Bgr{55, 225, 35}));
  EXPECT_EQ(graphics, in);
}

TEST_F(XlColourObject, DualColourWithoutItsTableFailsTheObject) {
  // Colour codes with a table run from 1 to 6, so 7 makes the table's creation fail.
  Use({}, 7);
  EXPECT_EQ(CreateColorObject(dev()), kDualColourTableFailed);
  EXPECT_EQ(dev()->colourObjects, nullptr);
  // A monochrome page asks for no table.
  dev()->jobPage.pageColourKind = 1;
  // The settings still ask for code 7, but on a monochrome page the dual-colour flag is never set
  // and no table is looked up.
  EXPECT_EQ(CreateColorObject(dev()), 0);
  EXPECT_EQ(ColorObjectsOf(dev())->adjustFlags, 0);
}

TEST_F(XlColourObject, ProfileThatCannotBeReadLeavesTheJobWithoutIt) {
  Use({{286, 2}, {1303, 1}});
  fake_.SetString(1832, u"C:\\missing\\none.icc");
  ASSERT_EQ(CreateColorObject(dev()), 0);
  const ColorConversion* object = ColorObjectsOf(dev());
  // The flag records that the settings asked for the step, not that a profile was loaded; the null
  // pointer shows the latter.
  EXPECT_EQ(object->adjustFlags & 0x100, 0x100);
  EXPECT_EQ(object->profile1, nullptr);
}

TEST_F(XlColourObject, WidthAboveTheLimitFails) {
  Use({});
  ASSERT_EQ(CreateColorObject(dev()), 0);
  // Both buffers hold all 70000 pixels, so the failure comes from the width passing 65535 and not
  // from short data.
  std::vector<uint8_t> in(70000 * 3, 10), out(in.size());
  EXPECT_EQ(ConvertColors(dev(), in.data(), out.data(), 70000, 1, kTranslateGraphics), -5);
}

TEST_F(XlColourObject, ImagesTakeTheImageSteps) {
  Use({{270, 1}});
  ASSERT_EQ(CreateColorObject(dev()), 0);
  ColorConversion* object = ColorObjectsOf(dev());
  object->imageSteps = kStepBlackOnly;  // what the blit's preparation sets in monochrome
  const std::vector<uint8_t> in = {30, 200, 10, 255, 255, 255};
  std::vector<uint8_t> out(in.size());
  // The core answers ink, 131 for the first pixel, and InvertGrey turns it into 255 - 131 = 124.
  ASSERT_EQ(ConvertXlImageColors(dev(), in.data(), out.data(), 2, 1, nullptr, nullptr, 0, false, 24, false), 2);
  // Luminance grey, 0 black.
  EXPECT_EQ(out[0], (200 * 151 + 30 * 28 + 10 * 77) >> 8);
  EXPECT_EQ(out[1], 255);
  // A black-and-white palette goes grey in any mode.
  object->imageSteps = 0;
  const std::vector<uint8_t> palette = {0, 0, 0, 255, 255, 255};
  std::vector<uint8_t> grey(palette.size());
  // The pixels may be null because an indexed image converts its palette: two entries of three
  // bytes in, two grey bytes out.
  ASSERT_EQ(ConvertXlImageColors(dev(), nullptr, nullptr, 2, 1, palette.data(), grey.data(), 2, true, 1, true), 2);
  EXPECT_EQ(grey[0], 0);
  EXPECT_EQ(grey[1], 255);
}

}  // namespace
