// Emphasis marks of red text and the screens of stamps: the rectangles and
// patterns they send and what the reader draws of them.
#include "pclxl/drawing/paths/xl_text_emphasis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddi/text/fontobj.h"
#include "pclxl/drawing/paint/xl_brush.h"
#include "pclxl/drawing/xl_drawing_fixture.h"
#include "pclxl/geometry/path_operators.h"
#include "module/settings/setting_access.h"
#include "pclxl/state/state_operators.h"

namespace xl_text_emphasis_test {
namespace {

constexpr uint8_t kRed[3] = {0, 0, 255};

class XlTextEmphasisTest : public xl_drawing_testing::XlDrawingFixture {
 protected:
  void SetUp() override {
    XlDrawingFixture::SetUp();
    // The text brush the text was drawn with.
    ASSERT_EQ(XlSetColorSpace(dev(), 2), 0);
    ASSERT_EQ(XlSetBrushRgb(dev(), 255, 0, 0), 0);
  }
};

TEST_F(XlTextEmphasisTest, UnderlinesRunAlongTheTextsBaseSide) {
  struct Case {
    std::string name;
    double m11, m12, m21, m22;
    RECTL box;
    std::vector<double> bar;  // empty: nothing drawn
  };
  const std::vector<Case> cases = {
      // 40 pixels high: w = (20 + 5) / 10 = 2, from bottom - 1 to bottom + 1.
      {"horizontal", 1, 0, 0, 1, {100, 60, 300, 100}, {100, 99, 300, 101}},
      // 25 pixels high: w = 1, from bottom - 1 to bottom.
      {"a thin bar", 1, 0, 0, 1, {100, 75, 300, 100}, {100, 99, 300, 100}},
      // Turned a quarter: the width (60: w = 3) decides, the bar runs down the
      // right side from right - 2 to right + 1.
      {"vertical", 0, -1, 1, 0, {100, 60, 160, 300}, {158, 60, 161, 300}},
      {"at a free angle: nothing", 0.7, 0.7, -0.7, 0.7, {100, 60, 300, 100}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    dev()->jobSettings.emphasis = 3;
    velwin::ddi::FontObject font;
    font.xform.m11 = c.m11;
    font.xform.m12 = c.m12;
    font.xform.m21 = c.m21;
    font.xform.m22 = c.m22;
    ASSERT_TRUE(EmphasizeRedText(dev(), kRed, c.box, &font.obj));
    Read();
    const auto rectangles = Find("Rectangle");
    if (c.bar.empty()) {
      EXPECT_TRUE(rectangles.empty());
      continue;
    }
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0]->Get(0x42)->numbers, c.bar);
    const LONG midX = static_cast<LONG>((c.bar[0] + c.bar[2]) / 2), y = static_cast<LONG>(c.bar[1]);
    EXPECT_EQ(Pixel(midX, y), 0xFF0000u);
  }
}

TEST_F(XlTextEmphasisTest, ShadesCoverTheBoxAtThreeHundredDots) {
  struct Case {
    int mode;
    uint8_t firstRow;
  } cases[] = {{1, 0x77}, {2, 0x55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TearDown();
    SetUp();
    fake_.SetValues({{20, 600}, {348, 150}});
    dev()->jobSettings.emphasis = c.mode;
    ASSERT_TRUE(EmphasizeRedText(dev(), kRed, RECTL{10, 10, 74, 42}, nullptr));
    EXPECT_EQ(GetSettingUShort(dev(), 348), 150);
    Read();
    ASSERT_EQ(Find("ReadRastPattern").size(), 1u);
    EXPECT_EQ(Find("ReadRastPattern")[0]->data[0], c.firstRow);
    // 8 pattern pixels at 300 dpi on a 600 dpi page.
    EXPECT_EQ(Find("BeginRastPattern")[0]->Get(0x67)->numbers, (std::vector<double>{16, 16}));
    EXPECT_EQ((*Find("SetPaintTxMode").back()->Get(0x2D))[0], 1);
    ASSERT_EQ(Find("Rectangle").size(), 1u);
    EXPECT_EQ(Find("Rectangle")[0]->Get(0x42)->numbers, (std::vector<double>{10, 10, 74, 42}));
  }
}

TEST_F(XlTextEmphasisTest, NoEmphasisModeDrawsNothing) {
  dev()->jobSettings.emphasis = 0;
  ASSERT_TRUE(EmphasizeRedText(dev(), kRed, RECTL{10, 10, 74, 42}, nullptr));
  Read();
  EXPECT_TRUE(Find("Rectangle").empty());
}

TEST_F(XlTextEmphasisTest, StampScreensClearThenColour) {
  fake_.SetValues({{20, 300}, {348, 300}, {386, 1}});
  const uint8_t blue[3] = {255, 0, 0};
  for (int pass : {0, 1}) {
    ASSERT_EQ(SetStampScreen(dev(), kXlTargetBrush, blue, pass), 1);
    ASSERT_EQ(XlSetPenNull(dev()), 0);
    ASSERT_EQ(XlDrawRectangle(dev(), POINTL{0, 0}, POINTL{16, 16}), 0);
  }
  Read();
  std::vector<double> rops;
  for (const auto* op : Find("SetROP")) rops.push_back((*op->Get(0x2C))[0]);
  EXPECT_EQ(rops, (std::vector<double>{0xA0, 0xFA}));
  // Screen 0 bits (rows BB, BB, EE, EE): blue after both passes; 1 bits:
  // the white page.
  EXPECT_EQ(Pixel(1, 0), 0x0000FFu);
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(3, 2), 0x0000FFu);
  EXPECT_EQ(Pixel(2, 2), 0xFFFFFFu);
}

}  // namespace
}  // namespace xl_text_emphasis_test
