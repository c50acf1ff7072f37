// Page marks drawn through a composer in direct mode: the lines reach a
// fake graphics library, which keeps them as segments in device pixels.
#include "module/pagestore/page_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "module/graphics/graphics_session.h"
#include "module/graphics/page_composer.h"
#include "module/output/output_state.h"
#include "module/pagestore/poster/poster_layout.h"
#include "module/testing/fake_velrender.h"

namespace marks_test {

struct Segment {
  float x0, y0, x1, y1;
};

// What the fake library was asked to do.
struct Drawn {
  std::vector<Segment> segments;
  std::vector<std::vector<float>> axes;
  std::vector<float> lineWidths;
  std::vector<std::vector<float>> dashLists;  // style 6 only
  std::vector<int> lineStyles;
  int clipResets = 0;
  float pointX = 0, pointY = 0;
  float endX = 0, endY = 0;
};
Drawn g_drawn;

RQFunctionTable RecordingLibrary() {
  RQFunctionTable t;
  t.Finalize = [](RQ_Handle*) { return 0; };
  t.SetAxis = [](RQ_Handle*, float a, float b, float c, float d, float e, float f) {
    g_drawn.axes.push_back({a, b, c, d, e, f});
    return 0;
  };
  t.InitClip = [](RQ_Handle*) {
    ++g_drawn.clipResets;
    return 0;
  };
  t.SetLineWidth = [](RQ_Handle*, float w) {
    g_drawn.lineWidths.push_back(w);
    return 0;
  };
  t.SetLineJoin = [](RQ_Handle*, int16_t) { return 0; };
  t.SetLineCap = [](RQ_Handle*, int16_t) { return 0; };
  t.SetDrawMode = [](RQ_Handle*, int16_t) { return 0; };
  t.SetRopMode = [](RQ_Handle*, int, int) { return 0; };
  t.SetSolidColor = [](RQ_Handle*, int16_t, int16_t, const uint8_t*) { return 0; };
  t.SetLineType = [](RQ_Handle*, int16_t style, float, int count, const float* values) {
    g_drawn.lineStyles.push_back(style);
    if (style == 6) g_drawn.dashLists.emplace_back(values, values + count);
    return 0;
  };
  t.MovePoint = [](RQ_Handle*, float x, float y) {
    g_drawn.pointX = x;
    g_drawn.pointY = y;
    return 0;
  };
  t.AddLinePath = [](RQ_Handle*, uint16_t count, const void* points) {
    if (count != 1) return -1;
    const auto* p = static_cast<const float*>(points);
    g_drawn.endX = p[0];
    g_drawn.endY = p[1];
    return 0;
  };
  t.DrawPath = [](RQ_Handle*) {
    g_drawn.segments.push_back({g_drawn.pointX, g_drawn.pointY, g_drawn.endX, g_drawn.endY});
    return 0;
  };
  return t;
}

// A4 with 4.2 mm unprintable edges, duplex allowed.
constexpr LayoutPaperRecord kA4{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};

float Px(float tenthMm, float dpi = 600) { return tenthMm * dpi / 254.0f; }

class PageMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    g_drawn = Drawn{};
    auto* state = new OutputState();
    auto* session = new GraphicsSessionBlock();
    session->output = std::make_unique<RQ_OutputParam>();
    std::memset(session->output.get(), 0, sizeof(RQ_OutputParam));
    session->output->size = sizeof(RQ_OutputParam);
    session->functions = std::make_unique<RQFunctionTable>(RecordingLibrary());
    static int handle;
    session->handle = reinterpret_cast<RQ_Handle*>(&handle);
    state->session = session;
    state->mode = kOutputDirect;
    devdata_.output.state.reset(state);
    devdata_.output.composer.reset(new PageComposer());
    devdata_.output.composer->output = state;
    PageLayout& layout = devdata_.pageLayout;
    layout.pagePaper = layout.outputPaper = kA4;
  }

  void SetNup(uint16_t pages, uint16_t columns, uint16_t rows, int rotatedGrid) {
    PageLayout& layout = devdata_.pageLayout;
    layout.pagesPerSheet = pages;
    layout.columns = columns;
    layout.rows = rows;
    layout.rotatedGrid = rotatedGrid;
    layout.cellsLandscape = layout.landscapeSheet ^ rotatedGrid;
  }

  FakeVelrender plugin_;
  DEVDATA devdata_;
};

// Four segments that close a rectangle, returned as (left, top, right, bottom).
std::vector<float> FrameOf(const std::vector<Segment>& s, size_t first) {
  EXPECT_LE(first + 4, s.size());
  if (first + 4 > s.size()) return {};
  for (size_t i = first; i < first + 4; ++i) {
    const Segment& next = s[i + 1 < first + 4 ? i + 1 : first];
    EXPECT_EQ(s[i].x1, next.x0);
    EXPECT_EQ(s[i].y1, next.y0);
    EXPECT_TRUE(s[i].x0 == s[i].x1 || s[i].y0 == s[i].y1) << "frame sides are straight";
  }
  float l = s[first].x0, r = l, t = s[first].y0, b = t;
  for (size_t i = first; i < first + 4; ++i) {
    l = std::min({l, s[i].x0, s[i].x1});
    r = std::max({r, s[i].x0, s[i].x1});
    t = std::min({t, s[i].y0, s[i].y1});
    b = std::max({b, s[i].y0, s[i].y1});
  }
  return {l, t, r, b};
}

TEST(MarkPens, QuarterPointLinesAndDashesFollowTheResolution) {
  const struct {
    uint16_t x, y;
    float width;
    int32_t halfX, halfY;
    float dash, gap;
  } cases[] = {
      {600, 600, (2 * 600 * 0.25f / 72 + 1) / 2, 2, 2, 40, 10},
      {1200, 1200, (2 * 1200 * 0.25f / 72 + 1) / 2, 3, 3, 80, 20},
      {1200, 600, (1200 * 0.25f / 72 + 600 * 0.25f / 72 + 1) / 2, 3, 2, 80, 20},
      {0, 0, (2 * 600 * 0.25f / 72 + 1) / 2, 2, 2, 40, 10},  // no resolution reads as 600
  };
  for (const auto& c : cases) {
    const MarkPen pen = MarkPenFor(c.x, c.y);
    EXPECT_FLOAT_EQ(pen.width, c.width) << c.x << "x" << c.y;
    EXPECT_EQ(pen.halfX, c.halfX) << c.x;
    EXPECT_EQ(pen.halfY, c.halfY) << c.y;
    EXPECT_FLOAT_EQ(pen.dashes[0], c.dash) << c.x;
    EXPECT_FLOAT_EQ(pen.dashes[1], c.gap) << c.x;
  }
}

// Each frame lies inside its cell by the pen's half width; the cells split
// the printable area of the sheet.
TEST_F(PageMarks, NupFramesInsetInTheirCells) {
  const float left = Px(42), right = Px(42 + 2016), top = Px(42), bottom = Px(42 + 2886);
  const struct {
    const char* name;
    uint16_t pages, columns, rows;
    int rotated;
    int cells;
  } cases[] = {
      {"2-up", 2, 1, 2, 1, 2},
      {"4-up", 4, 2, 2, 0, 4},
      {"9-up, last sheet with 5 pages", 9, 3, 3, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_drawn = Drawn{};
    SetNup(c.pages, c.columns, c.rows, c.rotated);
    ASSERT_EQ(DrawNupBorders(&devdata_, c.cells), 0);
    ASSERT_EQ(g_drawn.segments.size(), 4u * c.cells);
    const float w = (right - left) / c.columns, h = (bottom - top) / c.rows;
    std::vector<std::vector<float>> expected;
    for (int row = 0; row < c.rows; ++row)
      for (int col = 0; col < c.columns; ++col)
        expected.push_back({left + col * w + 2, top + row * h + 2, left + (col + 1) * w - 2, top + (row + 1) * h - 2});
    for (int i = 0; i < c.cells; ++i) {
      const std::vector<float> frame = FrameOf(g_drawn.segments, 4u * i);
      ASSERT_EQ(frame.size(), 4u);
      // Some cell of the grid, to the pixel.
      const bool found = std::any_of(expected.begin(), expected.end(), [&](const std::vector<float>& e) {
        for (int k = 0; k < 4; ++k)
          if (std::fabs(frame[k] - e[k]) > 1.0f) return false;
        return true;
      });
      EXPECT_TRUE(found) << "frame " << i << ": " << frame[0] << "," << frame[1] << " " << frame[2] << ","
                         << frame[3];
    }
    // Solid pen; the clip removed first; back on the device axis after.
    EXPECT_EQ(g_drawn.lineStyles, std::vector<int>{1});
    EXPECT_EQ(g_drawn.clipResets, 1);
    ASSERT_FALSE(g_drawn.axes.empty());
    EXPECT_EQ(g_drawn.axes.back(), (std::vector<float>{1, 0, 0, 1, 0, 0}));
  }
}

// Frames of different cells never share pixels: the half-width inset
// keeps each line inside its own cell.
TEST_F(PageMarks, TwoUpFramesDoNotOverlap) {
  SetNup(2, 1, 2, 1);
  ASSERT_EQ(DrawNupBorders(&devdata_, 2), 0);
  const std::vector<float> a = FrameOf(g_drawn.segments, 0), b = FrameOf(g_drawn.segments, 4);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 4u);
  const bool apart = a[3] < b[1] || b[3] < a[1];
  EXPECT_TRUE(apart);
  EXPECT_GT(std::fabs(a[1] - b[1]), Px(2886) / 2 - 2);
}

TEST_F(PageMarks, PosterCutMarksAtCornersAndEdgeCentres) {
  for (int orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    g_drawn = Drawn{};
    devdata_.pageLayout.orientation = orientation;
    ASSERT_EQ(DrawPosterCutMarks(&devdata_), 0);
    // At the edges of the printable area: the device draws from its
    // corner, and the tiles are cut and joined along its edges.
    const float sheetW = std::trunc(Px(orientation ? 2886 : 2016));
    const float sheetH = std::trunc(Px(orientation ? 2016 : 2886));
    const float g = std::trunc(Px(100));  // 10 mm
    const float l = 2, r = sheetW - 2, t = 2, b = sheetH - 2;
    // Corner marks run from the corner along both edges into the sheet.
    const std::vector<Segment> corners = {
        {l, b, l + g, b}, {l, b, l, b - g}, {l, t, l + g, t}, {l, t, l, t + g},
        {r, b, r - g, b}, {r, b, r, b - g}, {r, t, r - g, t}, {r, t, r, t + g},
    };
    const float cx = std::trunc(sheetW / 2), cy = std::trunc(sheetH / 2);
    const float hg = std::trunc(g / 2);
    const std::vector<Segment> centres = {
        {cx - hg, b, cx + hg, b}, {cx - hg, t, cx + hg, t}, {l, cy - hg, l, cy + hg}, {r, cy - hg, r, cy + hg}};
    std::vector<Segment> expected = corners;
    expected.insert(expected.end(), centres.begin(), centres.end());
    ASSERT_EQ(g_drawn.segments.size(), expected.size());
    for (const Segment& e : expected) {
      const bool found = std::any_of(g_drawn.segments.begin(), g_drawn.segments.end(), [&](const Segment& s) {
        return std::fabs(s.x0 - e.x0) <= 1 && std::fabs(s.y0 - e.y0) <= 1 && std::fabs(s.x1 - e.x1) <= 1 &&
               std::fabs(s.y1 - e.y1) <= 1;
      });
      EXPECT_TRUE(found) << e.x0 << "," << e.y0 << " -> " << e.x1 << "," << e.y1;
    }
    ASSERT_EQ(g_drawn.dashLists.size(), 1u);
    EXPECT_EQ(g_drawn.dashLists[0], (std::vector<float>{40, 10}));
  }
}

// The marks send every state although the same pen was sent before, and
// leave the cache as the caller had it.
TEST_F(PageMarks, StateIsSentAgainAndTheCacheRestored) {
  SetNup(2, 1, 2, 1);
  PageComposer* composer = devdata_.output.composer.get();
  const MarkPen pen = MarkPenFor(600, 600);
  ASSERT_EQ(ComposerSetLineWidth(composer, pen.width), 0);
  g_drawn = Drawn{};
  ASSERT_EQ(DrawNupBorders(&devdata_, 1), 0);
  EXPECT_EQ(g_drawn.lineWidths, std::vector<float>{pen.width});
  EXPECT_EQ(composer->cache.valid, 1);
  composer->cache.valid = 0;
  ASSERT_EQ(DrawNupBorders(&devdata_, 1), 0);
  EXPECT_EQ(composer->cache.valid, 0);
}

TEST_F(PageMarks, SideMarksFollowTheJobSettings) {
  SetNup(4, 2, 2, 0);
  devdata_.jobPage.logicalIndex = 3;
  const struct {
    const char* name;
    int borders;
    int poster, cutMarks;
    size_t segments;
  } cases[] = {
      {"no marks", 0, 0, 0, 0},
      {"frames of the pages on the side", 1, 0, 0, 12},
      {"poster without cut marks", 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_drawn = Drawn{};
    plugin_.SetValue(1337, c.borders);
    devdata_.jobSettings.poster = c.poster;
    devdata_.jobSettings.posterCutMarks = c.cutMarks;
    ASSERT_EQ(DrawSideMarks(&devdata_), 0);
    EXPECT_EQ(g_drawn.segments.size(), c.segments);
  }
}

TEST_F(PageMarks, PosterCutMarksDrawnOnTheSheetMatrix) {
  plugin_.SetValue(1337, 0);
  SetNup(1, 1, 1, 0);
  devdata_.pageLayout.posterTilesX = devdata_.pageLayout.posterTilesY = 2;
  devdata_.jobSettings.poster = 1;
  devdata_.jobSettings.posterCutMarks = 1;
  devdata_.jobPage.logicalIndex = 1;
  // The composer already holds the sheet's matrix as the page's: the marks'
  // matrix is sent all the same, so that tiles played under their own
  // transform draw the marks on the sheet.
  PageMatrix sheet;
  ASSERT_EQ(PosterSheetMatrix(&devdata_, &sheet), 0);
  PageComposer* composer = devdata_.output.composer.get();
  composer->cache.valid = 1;
  composer->cache.axis = {sheet.a, sheet.b, sheet.c, sheet.d, sheet.e, sheet.f};
  ASSERT_EQ(DrawSideMarks(&devdata_), 0);
  EXPECT_EQ(g_drawn.segments.size(), 12u);
  ASSERT_EQ(g_drawn.axes.size(), 2u);
  // The sheet as the page: a portrait A4 page on A4 paper lands unscaled.
  EXPECT_NEAR(g_drawn.axes[0][0], 1.0f, 1e-4);
  EXPECT_NEAR(g_drawn.axes[0][3], 1.0f, 1e-4);
  EXPECT_EQ(g_drawn.axes[1], (std::vector<float>{1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(composer->cache.valid, 1);
}

TEST_F(PageMarks, FailsWithoutAComposer) {
  devdata_.output.composer.reset();
  EXPECT_EQ(DrawNupBorders(&devdata_, 1), -1);
  EXPECT_EQ(DrawPosterCutMarks(&devdata_), -1);
}

}  // namespace marks_test
