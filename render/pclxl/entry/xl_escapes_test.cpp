// The escapes whose answers are this module's own: the technology name,
// pass-through data placed after the page's BeginPage, and the stamp mode.
#include "entry/xl_escapes.h"

#include <gtest/gtest.h>

#include <cstring>

#include "encoder/xl_tags.h"
#include "graphics/clip_state.h"
#include "job/job_test_fixture.h"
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
  dev_.clip.kind = kClipRectangle;
  ASSERT_EQ(HandlePaperOffsetEscape(&dev_, 8, in), 1);
  EXPECT_EQ(dev_.clip.kind, kClipResetPending) << "the path layer sends its clip again";
  EXPECT_EQ(dev_.gs.clipState, kXlClipPage);
  EXPECT_EQ(dev_.composer->matrix.m[4], 100.0f);
  EXPECT_EQ(dev_.composer->matrix.m[5], 50.0f);
  const Bytes written = Written();
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), kXlOpSetClipToPage);
}

}  // namespace
