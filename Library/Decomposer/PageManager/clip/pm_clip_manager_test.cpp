// The clip manager: every combine mode against rectangle and free-figure
// clips, checked pixel by pixel against set operations; the save stack to
// its limit; moving the clip; asking what a rectangle shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PageManager/testing/pm_fixture.h"

namespace {

using pm_testing::Coverage;
using pm_testing::PageTest;

struct Rect {
  int32_t x0, y0, x1, y1;  // inclusive pixels
};

class ClipTest : public PageTest {
 protected:
  void Box(const Rect& r) {
    const PM_Box box{r.y0, r.y1, static_cast<double>(r.x0), r.x1 + 0.5};
    ASSERT_EQ(PM_PageManager_DrawBox(pm_, &box), 0);
  }
  void Figure(int32_t mode, const std::vector<Rect>& boxes) {
    ASSERT_EQ(PM_PageManager_StartClip(pm_, mode), 0);
    for (const Rect& r : boxes) Box(r);
    ASSERT_EQ(PM_PageManager_EndClip(pm_), 0);
  }
  Coverage Of(const std::vector<Rect>& boxes) const {
    Coverage c(width_, height_);
    for (const Rect& r : boxes) {
      for (int32_t y = r.y0; y <= r.y1; ++y) c.SetSpan(y, r.x0, r.x1);
    }
    return c;
  }
  // Intervals sorted, apart and not touching; only page rows and columns.
  void ExpectCleanRows() const {
    const PM_ClipFigure& f = Clip()->clip;
    if (f.kind != PM_FIGURE_FREE) return;
    for (int32_t y = 0; y < height_; ++y) {
      for (const PM_Node* n = f.rows[y]; n; n = n->next) {
        EXPECT_LE(n->first, n->last) << y;
        EXPECT_GE(n->first, 0);
        EXPECT_LT(n->last, width_);
        if (n->next) {
          EXPECT_GT(n->next->first, n->last + 1) << "row " << y;
        }
      }
    }
  }
};

Coverage Combine(const Coverage& a, const Coverage& b, int32_t mode) {
  Coverage out(a.width, a.height);
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const bool p = a.pixels[i], q = b.pixels[i];
    out.pixels[i] = mode == 0 ? p && q : mode == 1 ? q : mode == 2 ? p || q : mode == 3 ? p && !q : p != q;
  }
  return out;
}

TEST_F(ClipTest, EveryModeAgainstRectangleAndFreeClips) {
  Open(60, 40);
  const std::vector<std::vector<Rect>> starts = {
      {},                                     // the whole page
      {{10, 5, 29, 24}},                      // a rectangle
      {{5, 5, 20, 20}, {15, 15, 40, 30}},     // a free figure
  };
  const std::vector<std::vector<Rect>> figures = {
      {{12, 8, 20, 12}},                      // inside the rectangle
      {{-5, -3, 25, 10}, {24, 18, 80, 50}},   // off the page on every side
      {{0, 0, 59, 39}},                       // the whole page
      {{30, 30, 29, 35}},                     // empty
      {{0, 0, 28, 39}, {30, 0, 59, 39}},      // all but one column
  };
  for (size_t s = 0; s < starts.size(); ++s)
    for (size_t f = 0; f < figures.size(); ++f)
      for (int32_t mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE("start " + std::to_string(s) + " figure " + std::to_string(f) + " mode " + std::to_string(mode));
        ASSERT_EQ(PM_PageManager_InitClip(pm_), 0);
        if (!starts[s].empty()) Figure(1, starts[s]);
        const Coverage before = ClipCoverage();
        Figure(mode, figures[f]);
        EXPECT_EQ(ClipCoverage(), Combine(before, Of(figures[f]), mode));
        ExpectCleanRows();
      }
}

TEST_F(ClipTest, ShapesOfTheResult) {
  Open(60, 40);
  Figure(0, {{10, 10, 20, 20}});
  EXPECT_EQ(Clip()->clip.kind, PM_FIGURE_RECT) << "a box inside the page intersects to a rectangle";
  Figure(1, {{0, 0, 9, 3}, {10, 0, 19, 3}});
  ASSERT_EQ(Clip()->clip.kind, PM_FIGURE_FREE);
  const PM_Node* row = Clip()->clip.rows[2];
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->first, 0);
  EXPECT_EQ(row->last, 19);
  EXPECT_EQ(row->next, nullptr) << "touching boxes join";
  ASSERT_EQ(PM_PageManager_InitClip(pm_), 0);
  Figure(3, {{20, 10, 29, 19}});
  EXPECT_EQ(Clip()->clip.rows[15]->next->first, 30) << "a hole splits the rows";
  ASSERT_EQ(PM_PageManager_InitClip(pm_), 0);
  Figure(4, {{0, 0, 59, 39}});
  EXPECT_EQ(ClipCoverage(), Coverage(60, 40)) << "the page xor itself shows nothing";
  // A union span reaching past both sides is kept to the page.
  ASSERT_EQ(PM_PageManager_StartClip(pm_, 1), 0);
  const PM_Span wide{5, -100.0, 1000.0};
  ASSERT_EQ(PM_PageManager_DrawSpan(pm_, &wide), 0);
  ASSERT_EQ(PM_PageManager_EndClip(pm_), 0);
  EXPECT_EQ(Clip()->clip.rows[5]->first, 0);
  EXPECT_EQ(Clip()->clip.rows[5]->last, 59);
  EXPECT_EQ(PM_PageManager_EndClip(pm_), 0) << "ending a clip in state 0 changes nothing";
}

TEST_F(ClipTest, DrawingThroughEveryClipShowsExactlyTheClip) {
  Open(60, 40);
  const std::vector<std::vector<Rect>> clips = {{{10, 5, 29, 24}}, {{5, 5, 20, 20}, {15, 15, 40, 30}}};
  for (const auto& clip : clips) {
    ASSERT_EQ(PM_PageManager_InitClip(pm_), 0);
    Figure(1, clip);
    const Coverage expected = ClipCoverage();
    ASSERT_EQ(PM_PageManager_SetPaint(pm_, 0, 0xFF000000u, nullptr, 12), 0);
    Box({-10, -10, 70, 50});
    ASSERT_EQ(PM_PageManager_EndObject(pm_), 0);
    const PM_DLPage* page = EndPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(pm_testing::PageCoverage(page), expected) << pm_testing::Dump(page);
    ASSERT_EQ(PM_PageManager_ReleasePage(pm_), 0);
    const int32_t colourMode = 3;
    ASSERT_EQ(PM_PageManager_StartPage(pm_, 60, 40, 0, &colourMode), 0);
  }
}

TEST_F(ClipTest, ThirtyThreeNestedSavesThenTheLimit) {
  Open(80, 80);
  std::vector<Coverage> saved;
  for (int32_t level = 0; level < 33; ++level) {
    // A different clip at every level: rectangles, holes, unions, xors.
    const int32_t k = level % 5;
    const Rect r{level, level / 2, 79 - level, 60 - level};
    Figure(k, {r, {level + 3, 70, level + 10, 79}});
    saved.push_back(ClipCoverage());
    ASSERT_EQ(PM_PageManager_SaveClip(pm_), 0) << level;
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_PageManager_SaveClip(pm_), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERR:..\\..\\..\\..\\Library\\Decomposer\\PageManager\\src\\PM_ClipManager,"), std::string::npos)
      << out;
  EXPECT_EQ(Clip()->saveLevel, 33);
  for (int32_t level = 32; level >= 0; --level) {
    ASSERT_EQ(PM_PageManager_InitClip(pm_), 0);
    ASSERT_EQ(PM_PageManager_RestoreClip(pm_), 0) << level;
    EXPECT_EQ(ClipCoverage(), saved[static_cast<size_t>(level)]) << "level " << level;
    ExpectCleanRows();
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_PageManager_RestoreClip(pm_), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Clip()->saveLevel, 0);
}

TEST_F(ClipTest, SaveAndRestoreAreRefusedWhileAFigureIsBuilt) {
  Open(20, 20);
  ASSERT_EQ(PM_PageManager_StartClip(pm_, 2), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_PageManager_SaveClip(pm_), 1);
  EXPECT_EQ(PM_PageManager_RestoreClip(pm_), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Clip()->saveLevel, 0);
}

TEST_F(ClipTest, AFailedRestoreStillLowersTheLevel) {
  Open(40, 40);
  Figure(1, {{0, 0, 9, 9}});
  ASSERT_EQ(PM_PageManager_SaveClip(pm_), 0);
  Figure(3, {{2, 2, 4, 4}});  // a free figure
  ASSERT_EQ(PM_PageManager_SaveClip(pm_), 0);
  // No node can be had: the rows cannot be rebuilt.
  const int32_t limit = Clip()->clip.pool->limit;
  Clip()->clip.pool->limit = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_PageManager_RestoreClip(pm_), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Clip()->saveLevel, 1);
  Clip()->clip.pool->limit = limit;
  ASSERT_EQ(PM_PageManager_RestoreClip(pm_), 0) << "the level below is intact";
  EXPECT_EQ(ClipCoverage(), Of({{0, 0, 9, 9}}));
  EXPECT_EQ(Clip()->saveLevel, 0);
}

TEST_F(ClipTest, OffsetMovesAndDropsWhatLeavesThePage) {
  Open(30, 10);
  Figure(1, {{2, 0, 10, 9}});
  ASSERT_EQ(PM_PageManager_OffsetClip(pm_, -5, 0), 0);
  EXPECT_EQ(ClipCoverage(), Of({{0, 0, 5, 9}}));
  ASSERT_EQ(PM_PageManager_OffsetClip(pm_, 0, -20), 0);
  EXPECT_EQ(Clip()->clip.kind, PM_FIGURE_NULL);
  // A free figure: rows move, intervals are cut at the edges.
  Figure(1, {{0, 0, 5, 2}, {20, 1, 29, 8}});
  const Coverage before = ClipCoverage();
  ASSERT_EQ(PM_PageManager_OffsetClip(pm_, 4, 3), 0);
  Coverage expected(30, 10);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 30; ++x)
      if (before.At(x, y)) expected.Set(x + 4, y + 3);
  EXPECT_EQ(ClipCoverage(), expected) << ClipCoverage().Text();
  ASSERT_EQ(PM_PageManager_OffsetClip(pm_, -7, -5), 0);
  // Pixels left of the page or above it are dropped.
  Coverage back(30, 10);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 30; ++x)
      if (expected.At(x, y)) back.Set(x - 7, y - 5);
  EXPECT_EQ(ClipCoverage(), back) << ClipCoverage().Text();
  ExpectCleanRows();
}

TEST_F(ClipTest, TestClipRectVerdicts) {
  Open(2000, 3000, 2000, 3000);
  int32_t r[4] = {10, 20, 5, 8};
  int32_t verdict = -1, count = -1;
  PM_PixelSpan* spans = nullptr;
  ASSERT_EQ(PM_PageManager_TestClipRect(pm_, r, &verdict, &spans, &count), 0);
  EXPECT_EQ(verdict, 1);
  EXPECT_EQ(r[0], 10);
  EXPECT_EQ(r[3], 8);
  // A free figure whose visible part of the rectangle is a rectangle.
  Figure(1, {{0, 0, 100, 100}, {200, 0, 300, 100}});
  int32_t inside[4] = {50, 150, 80, 120};
  ASSERT_EQ(PM_PageManager_TestClipRect(pm_, inside, &verdict, &spans, &count), 0);
  EXPECT_EQ(verdict, 1);
  EXPECT_EQ(spans, nullptr);
  EXPECT_EQ(inside[0], 50);
  EXPECT_EQ(inside[1], 100);
  EXPECT_EQ(inside[2], 80);
  EXPECT_EQ(inside[3], 100);
  int32_t across[4] = {99, 100, 90, 210};
  ASSERT_EQ(PM_PageManager_TestClipRect(pm_, across, &verdict, &spans, &count), 0);
  EXPECT_EQ(verdict, 2);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(spans[1].row, 99);
  EXPECT_EQ(spans[1].first, 200);
  EXPECT_EQ(spans[1].last, 210);
  IMG_Memory_Free(memory_, spans);
  int32_t gap[4] = {10, 20, 120, 180};
  ASSERT_EQ(PM_PageManager_TestClipRect(pm_, gap, &verdict, &spans, &count), 0);
  EXPECT_EQ(verdict, 0);
}

}  // namespace

namespace {

// A page manager made in display-list heaps of every size from the least
// a heap may have up to the first that holds it: each too small fails at
// another allocation, gives null and leaves nothing taken. The heaps start
// dirty, as a block from the system does, so that a failed creation cannot
// get by on memory that happens to be zero.
TEST(PageManagerCreation, EveryTooSmallHeapFailsAndGivesEverythingBack) {
  std::vector<uint8_t> render(1u << 20);
  int renderer = 0;
  constexpr uint32_t kStep = 2048;
  const uint32_t least = velgfx::heap::kMinBlock + 1024;
  uint32_t size = least;
  for (; size < (8u << 20); size += kStep) {
    std::vector<uint8_t> list(size, 0xA5);
    IMG_MemoryContext* memory = IMG_Memory_Create(list.data(), render.data(), size, uint32_t(render.size()), 2, "");
    ASSERT_NE(memory, nullptr) << size;
    // The memory context's own file table stays taken.
    IMG_MemoryStatistics before{}, after{};
    IMG_Memory_GetStatistics(memory, &before);
    PM_PageManager* pm = PM_PageManager_Create(memory, &renderer, nullptr, 600, 600, 1800, 2400, 33);
    if (pm) {
      EXPECT_EQ(PM_PageManager_Destroy(pm), 0);
    }
    IMG_Memory_GetStatistics(memory, &after);
    EXPECT_EQ(after.lower_bytes - after.lower_free_bytes, before.lower_bytes - before.lower_free_bytes)
        << "heap of " << size << " bytes";
    EXPECT_EQ(after.upper_bytes - after.upper_free_bytes, before.upper_bytes - before.upper_free_bytes)
        << "heap of " << size << " bytes";
    IMG_Memory_Destroy(memory);
    if (pm) break;
  }
  EXPECT_GT(size, least) << "the smallest heap held a page manager: nothing failed";
  EXPECT_LT(size, 8u << 20) << "no heap held a page manager";
}

}  // namespace
