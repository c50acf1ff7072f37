// The escapes whose answers are this module's own: the technology name,
// pass-through data placed after the page's BeginPage, and the stamp mode.
#include "pclxl/entry/xl_escapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "pclxl/encoder/xl_tags.h"
#include "module/graphics/paths/clip_state.h"
#include "pclxl/job/job_test_fixture.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

using xl_job_testing::Bytes;

class XlEscapesTest : public xl_job_testing::XlJobFixture {};

TEST_F(XlEscapesTest, TechnologyIsPcl6WithItsZeroInMoreThanFourBytes) {
  struct Case {
    ULONG size;
    int result;
  } cases[] = {{5, 1}, {16, 1}, {4, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    BYTE out[16];
    std::memset(out, 0x7E, sizeof out);
    SetLastError(0);
    EXPECT_EQ(HandleTechnologyEscape(&dev_, c.size, out), c.result);
    if (c.result == 1) {
      EXPECT_EQ(std::memcmp(out, "PCL6", 5), 0);
      EXPECT_EQ(out[5], 0x7E) << "nothing beyond the zero";
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
      EXPECT_EQ(out[0], 0x7E);
    }
  }
  EXPECT_EQ(HandleTechnologyEscape(&dev_, 8, nullptr), 0);
}

TEST_F(XlEscapesTest, PassThroughNeedsTheSettingAndARecord) {
  const BYTE record[] = {3, 0, 'a', 'b', 'c'};
  struct Case {
    const char* name;
    int allowed;
    ULONG size;
    const BYTE* data;
    int result;
  } cases[] = {
      {"not allowed: not handled", 0, sizeof record, record, 0},
      {"no input", 1, sizeof record, nullptr, -1},
      {"shorter than its count", 1, 1, record, -1},
      {"a record on an open page", 1, sizeof record, record, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    plugin_.SetValue(1358, c.allowed);
    dev_.jobPage.jobFlags |= kJobSideOpen | kJobLogicalPageOpen;
    EXPECT_EQ(HandlePassThroughEscape(&dev_, c.size, c.data), c.result);
    const Bytes written = Written();
    if (c.result > 0) {
      EXPECT_EQ(xl_job_testing::Text(written).substr(written.size() - 3), "abc");
    } else {
      EXPECT_TRUE(written.empty());
    }
  }
}

TEST_F(XlEscapesTest, StampModeAnswersAndSwitches) {
  int32_t on = 1, off = 0, answer = -1;
  const auto* in = reinterpret_cast<const BYTE*>(&on);
  auto* out = reinterpret_cast<BYTE*>(&answer);
  EXPECT_EQ(HandleStampModeEscape(&dev_, 4, in, 4, out), 1);
  EXPECT_EQ(answer, 0) << "the answer is the state before the call";
  EXPECT_EQ(dev_.jobPage.stampMode, 1);
  EXPECT_EQ(HandleStampModeEscape(&dev_, 0, nullptr, 4, out), 1);
  EXPECT_EQ(answer, 1);
  // Ending the stamp needs the sheet open.
  EXPECT_EQ(HandleStampModeEscape(&dev_, 4, reinterpret_cast<const BYTE*>(&off), 0, nullptr), -1);
  dev_.jobPage.jobFlags |= kJobSideOpen;
  EXPECT_EQ(HandleStampModeEscape(&dev_, 4, reinterpret_cast<const BYTE*>(&off), 0, nullptr), 1);
  EXPECT_EQ(dev_.jobPage.stampMode, 0);
  EXPECT_EQ(HandleStampModeEscape(&dev_, 2, in, 0, nullptr), 1) << "another size changes nothing";
  EXPECT_EQ(dev_.jobPage.stampMode, 0);
}

}  // namespace

namespace {

TEST_F(XlEscapesTest, PaperOffsetMovesThePageAndResetsBothClipCaches) {
  dev_.jobPage.jobFlags |= kJobSideOpen | kJobLogicalPageOpen;
  const int32_t offset[2] = {100, 50};
  const auto* in = reinterpret_cast<const BYTE*>(offset);
  EXPECT_EQ(HandlePaperOffsetEscape(&dev_, 4, in), 1) << "another size is taken and ignored";
  EXPECT_EQ(HandlePaperOffsetEscape(&dev_, 8, nullptr), 1);
  const int32_t none[2] = {0, 0};
  ASSERT_EQ(HandlePaperOffsetEscape(&dev_, 8, reinterpret_cast<const BYTE*>(none)), 1);
  const XlMatrix placed = dev_.composer->matrix.m;
  EXPECT_GT(placed[4], 0.0f) << "the page's placement is kept: its printable corner";
  dev_.clip.kind = kClipRectangle;
  dev_.gs.clipState = kXlClipRectangle;
  ASSERT_EQ(HandlePaperOffsetEscape(&dev_, 8, in), 1);
  EXPECT_EQ(dev_.clip.kind, kClipResetPending) << "the path layer sends its clip again";
  EXPECT_EQ(dev_.gs.clipState, kXlClipPage);
  // The offset (taken in 0.1 mm) moves the placement, in its direction.
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(dev_.composer->matrix.m[i], placed[i]) << i;
  EXPECT_NEAR(dev_.composer->matrix.m[4], placed[4] + 100.0f, 1.0f);
  EXPECT_NEAR(dev_.composer->matrix.m[5], placed[5] + 50.0f, 1.0f);
  // The clip opens to the page, then keeps to the image area again.
  const Bytes written = Written();
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), kXlOpSetClipRectangle);
  EXPECT_NE(std::find(written.begin(), written.end(), kXlOpSetClipToPage), written.end());
}

}  // namespace

namespace {

// A stamp over several pages a sheet is drawn on the sheet: the page's
// matrix is kept, the clip becomes the printable area of the sheet (turned
// with a landscape sheet), and the path layer's clip cache starts again.
TEST_F(XlEscapesTest, AStampOverALayoutClipsToTheSheet) {
  struct Case {
    const char* name;
    uint16_t pagesPerSheet;
    int32_t booklet, itemsSwitched, stampA, stampB, landscape;
    bool covers;
  } cases[] = {
      {"one page a sheet", 1, 0, 0, 0, 1, 0, false},
      {"two-up, stamp mode 2", 2, 0, 0, 0, 1, 0, true},
      {"two-up, stamp mode 1", 2, 0, 0, 1, 0, 0, false},
      {"booklet, stamp mode 2", 1, 1, 0, 0, 1, 0, true},
      {"booklet items switched, stamp mode 1", 1, 0, 1, 1, 0, 0, true},
      {"two-up on a landscape sheet", 2, 0, 0, 0, 1, 1, true},
  };
  const int32_t on = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ReadSettings({});
    JobSettings& job = dev_.jobSettings;
    job.pagesPerSheet = c.pagesPerSheet;
    job.booklet = c.booklet;
    job.bookletHeaderFooterSwitch = c.itemsSwitched;
    job.stampKindA = c.stampA;
    job.stampKindB = c.stampB;
    PageLayout& layout = dev_.pageLayout;
    layout.outputPaper.printableWidth = 2032;   // 0.1 mm: 4800 dots at 600 dpi
    layout.outputPaper.printableHeight = 2794;  // 6600 dots
    layout.landscapeSheet = c.landscape;
    dev_.composer->matrix.m = {0.5f, 0.0f, 0.0f, 0.5f, 10.0f, 20.0f};
    dev_.clip.kind = kClipRectangle;
    ASSERT_EQ(HandleStampModeEscape(&dev_, 4, reinterpret_cast<const BYTE*>(&on), 0, nullptr), 1);
    EXPECT_EQ(dev_.jobPage.stampMode, 1);
    if (!c.covers) {
      EXPECT_TRUE(Written().empty());
      EXPECT_EQ(dev_.clip.kind, kClipRectangle);
      continue;
    }
    float saved[6];
    std::memcpy(saved, dev_.stampRectangle.data(), sizeof saved);
    EXPECT_EQ(saved[0], 0.5f);
    EXPECT_EQ(saved[5], 20.0f);
    EXPECT_EQ(dev_.gs.clipState, kXlClipRectangle);
    const std::array<int32_t, 4> sheet = c.landscape ? std::array<int32_t, 4>{0, 0, 6600, 4800}
                                                     : std::array<int32_t, 4>{0, 0, 4800, 6600};
    EXPECT_EQ(dev_.gs.clipRect, sheet);
    EXPECT_EQ(dev_.clip.kind, kClipResetPending);
    EXPECT_EQ(dev_.composer->matrix.valid, 0) << "the page's transform is sent again after the stamp";
    EXPECT_FALSE(Written().empty());
  }
}

}  // namespace
