// Page marks: the pen by resolution, the mark operators read back by the
// reader in strict mode, where the lines fall, what a failure leaves, and
// the stored page's placement transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "pclxl/marks/xl_page_marks.h"
#include "module/placement/page_matrix.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/pxl_test_streams.h"
#include "module/settings/setting_numbers.h"
#include "pclxl/state/state_operators.h"
#include "pclxl/testing/test_sink.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(XlMarkPenFor, AQuarterPointByResolution) {
  const struct {
    uint16_t x, y;
    uint16_t width;
    int32_t halfX, halfY;
  } cases[] = {
      {600, 600, 2, 1, 1},
      {0, 0, 2, 1, 1},  // 0 counts as 600
      {300, 300, 1, 1, 1},
      {1200, 1200, 4, 2, 2},
      {1200, 600, 3, 2, 1},
  };
  for (const auto& c : cases) {
    const XlMarkPen pen = XlMarkPenFor(c.x, c.y);
    EXPECT_EQ(pen.width, c.width) << c.x << "x" << c.y;
    EXPECT_EQ(pen.halfX, c.halfX) << c.x << "x" << c.y;
    EXPECT_EQ(pen.halfY, c.halfY) << c.x << "x" << c.y;
  }
}

// The marks' stream framed as a page, read in strict mode without drawing;
// the lines as pairs of points.
struct Lines {
  pxl_testing::Result result;
  std::vector<std::pair<POINTL, POINTL>> lines;
  std::vector<int> dash;
  int identityTransforms = 0;
};

Lines ReadMarks(const Bytes& stream, Bytes* job) {
  Bytes page = pxl_testing::Hex(pxl_testing::kPageHex);
  page.insert(page.end(), stream.begin(), stream.end());
  page.push_back(0x44);
  *job = pxl_testing::Job(page);
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  options.draw = false;
  Lines out;
  out.result = pxl_testing::ReadPclXl(*job, options);
  POINTL cursor{};
  for (const auto& op : out.result.operations) {
    if (op.tag == 0x6B) cursor = {op.Get(0x4C)->IntAt(0), op.Get(0x4C)->IntAt(1)};
    if (op.tag == 0x9B) out.lines.push_back({cursor, {op.Get(0x45)->IntAt(0), op.Get(0x45)->IntAt(1)}});
    if (op.tag == 0x70 && op.Get(0x4A)) {
      const auto* dash = op.Get(0x4A);
      out.dash = {dash->IntAt(0), dash->IntAt(1)};
    }
    if (op.tag == 0x74) ++out.identityTransforms;
  }
  return out;
}

class XlPageMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    dev_->pageLayout.resolutionX = dev_->pageLayout.resolutionY = 600;
    // A4 in 0.1 mm with 4.2 mm margins.
    dev_->pageLayout.outputPaper = LayoutPaperRecord{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
    dev_->pageLayout.pagePaper = dev_->pageLayout.outputPaper;
  }
  xltest::Device dev_;
  Bytes job_;
};

TEST_F(XlPageMarks, PosterCutMarksFollowTheSheetsOrientation) {
  // The marks stand at the edges of the printable area, where the device
  // draws from and the tiles are joined.
  const LayoutPaperRecord& paper = dev_->pageLayout.outputPaper;
  const int32_t across = static_cast<int32_t>(TenthMmToDevice(paper.printableWidth, dev_->pageLayout.resolutionX));
  const int32_t down = static_cast<int32_t>(TenthMmToDevice(paper.printableHeight, dev_->pageLayout.resolutionY));
  const struct {
    const char* name;
    int32_t orientation;
    int32_t width, height;  // of the printable area in pixels
  } cases[] = {
      {"portrait", 0, across, down},
      {"landscape exchanges width and height", 1, down, across},
  };
  for (const auto& c : cases) {
    dev_->pageLayout.orientation = c.orientation;
    dev_->jobPage.pageStoreState = kStoreRecording | kStoreActive;
    ResetGraphicsStateCache(dev_);
    ASSERT_EQ(XlDrawPosterCutMarks(dev_), 0) << c.name;
    EXPECT_EQ(dev_->jobPage.pageStoreState, kStoreRecording | kStoreActive) << c.name;
    const Lines marks = ReadMarks(dev_.Take(), &job_);
    ASSERT_TRUE(marks.result.ok()) << c.name << ": " << marks.result.Describe();
    ASSERT_EQ(marks.lines.size(), 12u) << c.name;
    // The first corner sits inside the bottom-left corner by the half pen;
    // the right edge's centre mark on x = width - 1.
    EXPECT_EQ(marks.lines[0].first.x, 1) << c.name;
    EXPECT_EQ(marks.lines[0].first.y, c.height - 1) << c.name;
    EXPECT_EQ(marks.lines[11].first.x, c.width - 1) << c.name;
    EXPECT_EQ(marks.lines[11].first.y + marks.lines[11].second.y, c.height - (c.height % 2)) << c.name;
    // Dash and gap from the resolution setting: 40 and 10 at 600.
    const int resolution = ReadSettingNumber(dev_, 20);
    EXPECT_EQ(marks.dash, (std::vector<int>{resolution / 15, resolution / 60})) << c.name;
    EXPECT_EQ(marks.identityTransforms, 1) << c.name;
  }
}

TEST_F(XlPageMarks, NupFramesInsetByTheHalfPen) {
  PageLayout& layout = dev_->pageLayout;
  layout.pagesPerSheet = 4;
  layout.columns = layout.rows = 2;
  for (int cells : {4, 0}) {
    ResetGraphicsStateCache(dev_);
    ASSERT_EQ(XlDrawNupFrames(dev_, cells), 0) << cells << " cells";
    const Lines marks = ReadMarks(dev_.Take(), &job_);
    ASSERT_TRUE(marks.result.ok()) << marks.result.Describe();
    EXPECT_EQ(marks.lines.size(), size_t(4 * cells));
    EXPECT_EQ(marks.identityTransforms, 1) << "the transform is reset without cells too";
    // Each cell: left side downwards, bottom to the right, right side
    // upwards, top to the left, a closed frame inside the cell.
    for (int cell = 0; cell < cells; ++cell) {
      const auto* frame = &marks.lines[size_t(4 * cell)];
      for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(frame[i].second.x, frame[(i + 1) % 4].first.x) << cell << "/" << i;
        EXPECT_EQ(frame[i].second.y, frame[(i + 1) % 4].first.y) << cell << "/" << i;
      }
      EXPECT_EQ(frame[0].first.x, frame[0].second.x) << cell;
      EXPECT_LT(frame[0].first.y, frame[0].second.y) << cell;
      EXPECT_LT(frame[1].first.x, frame[1].second.x) << cell;
    }
  }
}

TEST_F(XlPageMarks, AFailedLineEndsTheMarksAndRestoresRecording) {
  dev_->pageLayout.orientation = 0;
  dev_->jobPage.pageStoreState = kStoreRecording;
  ResetGraphicsStateCache(dev_);
  const long before = xltest::TheSink().writes;
  ASSERT_EQ(XlDrawPosterCutMarks(dev_), 0);
  const long writes = xltest::TheSink().writes - before;
  const std::vector<uint8_t> whole = dev_.Take();
  for (long n : {writes / 2, writes - 1}) {
    ResetGraphicsStateCache(dev_);
    dev_.FailOneWrite(n);
    EXPECT_EQ(XlDrawPosterCutMarks(dev_), -1) << "write " << n;
    EXPECT_EQ(dev_->jobPage.pageStoreState, kStoreRecording) << "write " << n;
    // The failure sticks: what went out is the marks' start, nothing after
    // the failing write.
    const std::vector<uint8_t> got = dev_.Take();
    ASSERT_LT(got.size(), whole.size()) << "write " << n;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin())) << "write " << n;
    xltest::TheSink().failingWrite = -1;
  }
}

TEST(ComposeStoredPageTransform, FlipsTwiceThenTranslates) {
  const struct {
    const char* name;
    PageMatrix placement;
    float second, tx, ty, first;
    PageMatrix expected;
  } cases[] = {
      // Two flips about equal heights cancel.
      {"identity, equal heights", {}, 100, 5, 7, 100, {1, 0, 0, 1, 5, 7}},
      // y -> first - y -> second - (first - y) = y + second - first.
      {"different heights", {}, 300, 0, 0, 100, {1, 0, 0, 1, 0, 200}},
      {"a scaled placement", {2, 0, 0, 2, 10, 20}, 50, 1, 1, 50, {2, 0, 0, 2, 11, 21}},
  };
  for (const auto& c : cases) {
    PageMatrix m;
    EXPECT_EQ(ComposeStoredPageTransform(c.placement, &m, c.second, c.tx, c.ty, c.first), 0);
    EXPECT_FLOAT_EQ(m.a, c.expected.a) << c.name;
    EXPECT_FLOAT_EQ(m.b, c.expected.b) << c.name;
    EXPECT_FLOAT_EQ(m.c, c.expected.c) << c.name;
    EXPECT_FLOAT_EQ(m.d, c.expected.d) << c.name;
    EXPECT_FLOAT_EQ(m.e, c.expected.e) << c.name;
    EXPECT_FLOAT_EQ(m.f, c.expected.f) << c.name;
  }
}

}  // namespace
