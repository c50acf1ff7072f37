// The page layout read from forms and settings through the fake plug-in:
// paper records in 0.1 mm, custom margins, the placement settings and the
// values that fail a page.
#include "module/placement/page_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "module/testing/fake_velrender.h"

namespace {

using LayoutSettings = FakeVelrender::ValueList;

// A4 in 1/18432 inch: 210 x 297 mm with 4.2 mm margins.
constexpr FormGeometry kA4Form{9, 152390, 215523, 3047, 3047, 152390 - 3047, 215523 - 3047, 0, 0};

class PageLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    Fresh();
  }
  void Fresh() {
    plugin_.Reset();
    devdata_ = DEVDATA();
    layout_ = PageLayout();
    layout_.outputPaper.duplexAllowed = 1;
    Apply({{7, 1}, {16, 1}, {295, 1}, {264, 0}, {20, 600}, {437, 0}, {267, 0}, {294, 0}});
  }
  void Apply(const LayoutSettings& settings) { plugin_.SetValues(settings); }

  FakeVelrender plugin_;
  DEVDATA devdata_;
  PageLayout layout_;
};

TEST_F(PageLayoutTest, PaperFromForms) {
  int custom = -1;
  ASSERT_EQ(ReadCurrentPaper(&devdata_, kA4Form, nullptr, &layout_, &custom), 0);
  const LayoutPaperRecord& page = layout_.pagePaper;
  EXPECT_EQ(page.paperCode, 9);
  EXPECT_EQ(page.width, 2100);
  EXPECT_EQ(page.height, 2970);
  EXPECT_EQ(page.printableWidth, 2016);
  EXPECT_EQ(page.printableHeight, 2886);
  EXPECT_EQ(page.originX, 42);
  EXPECT_EQ(page.leftMargin + page.printableWidth + page.rightMargin, page.width);
  EXPECT_EQ(page.duplexAllowed, 1);
  EXPECT_EQ(custom, 0);
  EXPECT_EQ(layout_.orientation, 0);

  // A turned document form reads in portrait again; the orientation tells.
  FormGeometry turned{9, 215523, 152390, 3047, 3047, 215523 - 3047, 152390 - 3047, 1, 1};
  Apply({{7, 2}});
  ASSERT_EQ(ReadCurrentPaper(&devdata_, turned, nullptr, &layout_, &custom), 0);
  EXPECT_EQ(layout_.pagePaper.width, 2100);
  EXPECT_EQ(layout_.pagePaper.printableHeight, 2886);
  EXPECT_EQ(layout_.orientation, 1);
  EXPECT_EQ(custom, 1);
  Apply({{7, 3}});
  EXPECT_EQ(ReadCurrentPaper(&devdata_, kA4Form, nullptr, &layout_, nullptr), -1);

  // Borderless: the whole paper is printable.
  Apply({{7, 1}});
  devdata_.jobSettings.borderless = 1;
  ASSERT_EQ(ReadCurrentPaper(&devdata_, kA4Form, nullptr, &layout_, nullptr), 0);
  EXPECT_EQ(layout_.pagePaper.originX, 0);
  EXPECT_EQ(layout_.pagePaper.printableWidth, 2100);
  EXPECT_EQ(layout_.pagePaper.rightMargin, 0);
}

TEST_F(PageLayoutTest, CustomMargins) {
  struct Case {
    const char* name;
    int customMargins;
    EscapeMargins margins;
    int16_t left, bottom;
  } cases[] = {
      {"used", 1, {100, 200, 300, 400}, 100, 400},
      {"off", 0, {100, 200, 300, 400}, 42, 42},
      {"left and right reach the width", 1, {1000, 1100, 300, 400}, 42, 42},
      {"top and bottom reach the height", 1, {100, 200, 1485, 1485}, 42, 42},
  };
  for (const Case& c : cases) {
    devdata_.jobSettings.customMargins = c.customMargins;
    ASSERT_EQ(ReadCurrentPaper(&devdata_, kA4Form, &c.margins, &layout_, nullptr), 0) << c.name;
    EXPECT_EQ(layout_.pagePaper.leftMargin, c.left) << c.name;
    EXPECT_EQ(layout_.pagePaper.bottomMargin, c.bottom) << c.name;
  }
}

TEST_F(PageLayoutTest, OutputPaperDuplex) {
  struct Case {
    const char* name;
    bool withEntry;
    PaperDuplexEntry entry;
    int32_t before, after;
  } cases[] = {
      {"no entry keeps the word", false, {}, 1, 1},
      {"no entry keeps 0", false, {}, 0, 0},
      {"never", true, {0, 0, 0, 5000, 5000}, 1, 0},
      {"within the sizes", true, {2, 1000, 1000, 3000, 4000}, 0, 1},
      {"too wide", true, {2, 1000, 1000, 2000, 4000}, 1, 0},
      {"always", true, {1, 0, 0, 0, 0}, 0, 1},
  };
  for (const Case& c : cases) {
    LayoutPaperRecord record;
    record.duplexAllowed = c.before;
    ReadPaperRecord(kA4Form, c.withEntry ? &c.entry : nullptr, &record);
    EXPECT_EQ(record.duplexAllowed, c.after) << c.name;
    EXPECT_EQ(record.leftMargin, record.rightMargin) << c.name;
    EXPECT_EQ(record.width, 2100) << c.name;
  }
}

TEST_F(PageLayoutTest, PlacementSettings) {
  struct Case {
    const char* name;
    LayoutSettings settings;
    std::function<int64_t(const PageLayout&)> field;
    int64_t expected;
  };
  const Case cases[] = {
      {"long-edge binding", {{16, 2}}, &PageLayout::duplexBinding, 2},
      {"short-edge binding", {{16, 3}}, &PageLayout::duplexBinding, 1},
      {"offset 3 is left", {{267, 3}, {268, 50}}, &PageLayout::offsetMode, 1},
      {"offset 7 is right", {{267, 7}}, &PageLayout::offsetMode, 2},
      {"offset 5 is top", {{267, 5}}, &PageLayout::offsetMode, 3},
      {"offset 8 is bottom", {{267, 8}}, &PageLayout::offsetMode, 4},
      {"front offset", {{267, 1}, {268, 50}}, &PageLayout::frontOffset, 50},
      {"no offset mode, no offset", {{267, 0}, {268, 50}}, &PageLayout::frontOffset, 0},
      {"zoom 25", {{1281, 1}, {263, 25}}, &PageLayout::zoom, 25},
      {"zoom off reads 100", {{1281, 0}, {263, 25}}, &PageLayout::zoom, 100},
      {"no shrink while zooming", {{1281, 1}, {263, 50}, {1283, 1}}, &PageLayout::shrinkInsteadOfShift, 0},
      {"8-up rows", {{295, 8}}, &PageLayout::rows, 4},
      {"8-up turns the grid", {{295, 8}}, &PageLayout::rotatedGrid, 1},
      {"9-up columns", {{295, 9}}, &PageLayout::columns, 3},
      {"2-up on a portrait sheet has landscape cells", {{295, 2}}, &PageLayout::cellsLandscape, 1},
      {"sheet from setting 294", {{294, 2}, {7, 1}}, &PageLayout::landscapeSheet, 1},
      {"sheet from the orientation", {{294, 0}, {7, 2}}, &PageLayout::landscapeSheet, 1},
      {"resolution below 1", {{20, 0}}, &PageLayout::resolutionX, 600},
      {"alignment 5 reads 0", {{382, 5}}, &PageLayout::alignment, 0},
      {"alignment 4", {{382, 4}}, &PageLayout::alignment, 4},
      {"gutter", {{459, 1}, {460, 70}}, &PageLayout::gutterX, 70},
      {"gutter mode 2 has no lengths", {{459, 2}, {460, 70}}, &PageLayout::gutterX, 0},
      {"gutter mode 3 is off", {{459, 3}}, &PageLayout::gutterMode, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    Apply(c.settings);
    ASSERT_EQ(ReadPageLayout(&devdata_, &layout_), 0) << c.name;
    EXPECT_EQ(c.field(layout_), c.expected) << c.name;
  }
}

TEST_F(PageLayoutTest, JobKindsAndInvalidValues) {
  const struct {
    const char* name;
    LayoutSettings settings;
  } invalid[] = {
      {"zoom 24", {{1281, 1}, {263, 24}}}, {"zoom 401", {{1281, 1}, {263, 401}}}, {"rotate mode 4", {{437, 4}}},
      {"offset mode 9", {{267, 9}}},       {"duplex 4", {{16, 4}}},                {"order 7", {{264, 7}}},
      {"3 pages per sheet", {{295, 3}}},   {"sheet 3", {{294, 3}}},
  };
  for (const auto& c : invalid) {
    Fresh();
    Apply(c.settings);
    EXPECT_EQ(ReadPageLayout(&devdata_, &layout_), -1) << c.name;
  }
  Fresh();
  Apply({{1281, 1}, {263, 400}});
  EXPECT_EQ(ReadPageLayout(&devdata_, &layout_), 0);

  // Posters, booklets and mailbox jobs print neither bound nor offset.
  Fresh();
  Apply({{16, 2}, {267, 1}, {295, 4}, {382, 2}});
  devdata_.jobSettings.poster = 1;
  devdata_.jobSettings.posterTilesX = devdata_.jobSettings.posterTilesY = 3;
  ASSERT_EQ(ReadPageLayout(&devdata_, &layout_), 0);
  EXPECT_EQ(layout_.duplexBinding, 0);
  EXPECT_EQ(layout_.offsetMode, 0);
  EXPECT_EQ(layout_.pagesPerSheet, 1);
  EXPECT_EQ(layout_.alignment, 0);
  EXPECT_EQ(layout_.posterTilesX, 3);
  devdata_.jobSettings.poster = 0;
  devdata_.jobSettings.jobType = kJobTypeMailbox;
  ASSERT_EQ(ReadPageLayout(&devdata_, &layout_), 0);
  EXPECT_EQ(layout_.duplexBinding, 0);
  EXPECT_EQ(layout_.offsetMode, 1) << "the offset stays unless the device boxes its mailbox jobs";
  plugin_.SetAttribute("*CapSupport_CONST_BOXPRINT:", "True");
  ASSERT_EQ(ReadPageLayout(&devdata_, &layout_), 0);
  EXPECT_EQ(layout_.offsetMode, 0);
  // Paper that cannot be printed on both sides is not bound.
  devdata_.jobSettings.jobType = kJobTypeNormal;
  layout_.outputPaper.duplexAllowed = 0;
  ASSERT_EQ(ReadPageLayout(&devdata_, &layout_), 0);
  EXPECT_EQ(layout_.duplexBinding, 0);
}

// Booklets: the binding by its edge, the binding margin and the creep by
// paper thickness, kept within their options' limits where the description
// gives them.
TEST_F(PageLayoutTest, BookletBindingMarginAndCreep) {
  const auto read = [&](const LayoutSettings& settings) {
    Fresh();
    devdata_.jobSettings.booklet = 1;
    Apply(settings);
    return ReadPageLayout(&devdata_, &layout_);
  };
  ASSERT_EQ(read({{322, 1}, {1291, 1}, {324, 50}, {1363, 1}, {1292, 1}, {480, 0}, {4370, 40}, {482, 7}}), 0);
  EXPECT_EQ(layout_.bookletBinding, 2);
  EXPECT_EQ(layout_.bindingMargin, 50);
  EXPECT_EQ(layout_.creepOn, 1);
  EXPECT_EQ(layout_.creepFlag, 1);
  EXPECT_EQ(layout_.creepAmount, 40);
  EXPECT_EQ(layout_.creepMargin, 7);
  EXPECT_EQ(layout_.halfSheetMode, 0);
  // The margin counts only while it is switched on; thick paper takes its
  // own creep.
  ASSERT_EQ(read({{322, 0}, {1291, 0}, {324, 50}, {480, 1}, {4371, 90}, {295, 2}}), 0);
  EXPECT_EQ(layout_.bookletBinding, 1);
  EXPECT_EQ(layout_.bindingMargin, 0);
  EXPECT_EQ(layout_.creepAmount, 90);
  EXPECT_EQ(layout_.halfSheetMode, 1);
  EXPECT_EQ(read({{322, 2}}), -1) << "a binding edge of 2";
  // Limits from the description: the creep is clamped, a creep margin
  // outside its limits fails the layout.
  Fresh();
  plugin_.SetAttribute("NormalPaperCreepSize|*MinValue:", "0");
  plugin_.SetAttribute("NormalPaperCreepSize|*MaxValue:", "30");
  plugin_.SetAttribute("CreepMarginSize|*MinValue:", "0");
  plugin_.SetAttribute("CreepMarginSize|*MaxValue:", "20");
  devdata_.jobSettings.booklet = 1;
  Apply({{480, 0}, {4370, 40}, {482, 20}});
  ASSERT_EQ(ReadPageLayout(&devdata_, &layout_), 0);
  EXPECT_EQ(layout_.creepAmount, 30);
  Apply({{482, 21}});
  EXPECT_EQ(ReadPageLayout(&devdata_, &layout_), -1);
}

}  // namespace
