// The bytes of a job's start and end: the stream header line, the session,
// the job header handed on unchanged, the cover page and the trailer; whole
// jobs read back by the independent reader in strict mode.
#include "pclxl/job/start/job_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "pclxl/job/job_test_fixture.h"
#include "pclxl/job/pages/page_flow.h"
#include "module/job/jobsettings/print_job_info.h"
#include "jobheader/testing/pjl_checker.h"
#include "pclxl/testing/reader/pxl_reader.h"

namespace {

using xl_job_testing::Bytes;
using xl_job_testing::Text;
using xl_job_testing::kHeader;

constexpr int kStyleJobAttr = 3;
constexpr int kPdlPcl = 1;

class JobStartTest : public xl_job_testing::XlJobFixture {};

// The last case shows the upper clamp: unclamped, 0x7FFFFFFF would print as 255.255.255 instead of
// 1.0.0.
TEST_F(JobStartTest, StreamHeaderShowsTheLowBytesOfTheClampedVersion) {
  struct Case {
    int setting;
    const char* version;
  } cases[] = {{0x01000000, "0.0.0"}, {0x02000000, "0.0.0"}, {0x02000102, "0.1.2"}, {0x02010000, "1.0.0"},
               {0x7FFFFFFF, "1.0.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    plugin_.SetValue(8205, c.setting);
    SetUp();
    ASSERT_EQ(WritePclXlStreamHeader(&dev_), 0);
    const std::string line = Text(Written());
    // The comparison stops after "WINNT-" because the system version that follows depends on the
    // machine; the fixed end is checked apart.
    const std::string prefix = std::string(") HP-PCL XL;2;1;QVZTL2-") + c.version + ",WINNT-";
    EXPECT_EQ(line.substr(0, prefix.size()), prefix);
    EXPECT_TRUE(line.ends_with(",ZTL2DRV-6.13.0.4\n")) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
  }
}

TEST_F(JobStartTest, SessionBytesFollowResolutionAndErrorReporting) {
  struct Case {
    const char* name;
    int x, y, report;
    // 600 is 0x0258 and 1200 is 0x04B0, so with the low byte first they appear as 58 02 and B0 04.
    // Apart from the horizontal resolution, only the error report byte differs between the two
    // cases.
    Bytes bytes;
  } cases[] = {
      {"600 dpi, no reporting", 600, 600, 0,
       {0xD1, 0x58, 0x02, 0x58, 0x02, 0xF8, 0x89, 0xC0, 0x00, 0xF8, 0x86, 0xC0, 0x00, 0xF8, 0x8F, 0x41,
        0xC0, 0x00, 0xF8, 0x88, 0xC0, 0x01, 0xF8, 0x82, 0x48}},
      {"1200 by 600, back channel and error page", 1200, 600, 1,
       {0xD1, 0xB0, 0x04, 0x58, 0x02, 0xF8, 0x89, 0xC0, 0x00, 0xF8, 0x86, 0xC0, 0x03, 0xF8, 0x8F, 0x41,
        0xC0, 0x00, 0xF8, 0x88, 0xC0, 0x01, 0xF8, 0x82, 0x48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole output is compared below, so each case needs a fresh state with nothing written
    // yet.
    SetUp();
    ReadSettings({{20, c.x}, {21, c.y}, {1336, c.report}});
    ASSERT_EQ(OpenPclXlSession(&dev_), 0);
    EXPECT_EQ(Written(), c.bytes);
  }
}

TEST_F(JobStartTest, JobHeaderGoesOutUnchangedAndNoHeaderNoJob) {
  ReadSettings({});
  // An empty header makes the start return -1 before the stream header line. Whatever it had
  // written would come before the header sent next, so the exact comparison also proves the failed
  // start silent.
  plugin_.SetJcl("");
  EXPECT_EQ(XlBeginJobOutput(&dev_, 0), -1);
  plugin_.SetJcl(kHeader);
  ASSERT_EQ(XlSendJobHeaderOrTrailer(&dev_, kXlJobHeader), 0);
  const Bytes written = Written();
  EXPECT_EQ(Text(written), kHeader) << "the failed start wrote nothing";
  const auto check = Qvpf::testing::CheckPjlHeader(Text(written), kStyleJobAttr, kPdlPcl);
  EXPECT_TRUE(check.ok) << check.error;
}

// The cover page's count must be at least the six bytes that hold its
// MediaSize and lie within the block, before a byte of it is read.
TEST(CoverPageTest, CountIsCheckedAgainstTheBlock) {
  // Builds an eight-byte head whose first four bytes are the count, followed by filler data. The
  // count need not match the data, and the capacity is passed apart from both, so the cases can
  // make them disagree.
  auto block = [](uint32_t count, std::size_t dataBytes) {
    Bytes b(8 + dataBytes, 0x11);
    std::memcpy(b.data(), &count, 4);
    return b;
  };
  // The first two cases fill the block exactly, as 14 - 8 leaves 6 and 48 - 8 leaves 40; one byte
  // more is refused. The capacity of 7 is refused before the count is read.
  struct Case {
    const char* name;
    Bytes bytes;
    uint32_t capacity;
    uint32_t size;  // 0: refused
  } cases[] = {
      {"six bytes", block(6, 6), 14, 6},
      {"a page", block(40, 40), 48, 40},
      {"count below six", block(5, 5), 13, 0},
      {"count beyond the block", block(41, 40), 48, 0},
      {"count that wraps past the end", block(0xFFFFFFFF, 8), 16, 0},
      {"block shorter than its head", block(6, 0), 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XlCoverPage page = CoverPageOf(c.bytes.data(), c.capacity);
    EXPECT_EQ(page.size, c.size);
    EXPECT_EQ(page.data != nullptr, c.size != 0);
  }
  EXPECT_EQ(CoverPageOf(nullptr, 100).data, nullptr);
}

TEST_F(JobStartTest, CoverPageIsTheSessionsFirstPageAndCountedOnce) {
  ReadSettings({});
  plugin_.SetJcl(kHeader);
  // A4 page: BeginPage with MediaSize A4 (its sixth byte is 2), EndPage.
  const Bytes page = {0xC0, 0x00, 0xF8, 0x28, 0xC0, 0x02, 0xF8, 0x25, 0x43, 0x44};
  // The head's other four bytes stay 0; the count becomes 10, the size of the page.
  Bytes cover(8, 0);
  const uint32_t count = static_cast<uint32_t>(page.size());
  std::memcpy(cover.data(), &count, 4);
  cover.insert(cover.end(), page.begin(), page.end());
  plugin_.SetCover(std::string(cover.begin(), cover.end()));
  // The record has to exist before the start, because the cover page is entered only in an
  // existing record and the trailer takes its page lines from there.
  ASSERT_EQ(CreatePrintJobInfoRecord(&dev_), 0);
  ASSERT_EQ(XlBeginJobOutput(&dev_, 0), 0);
  ASSERT_EQ(XlEndJobOutput(&dev_), 0);
  const Bytes written = Written();
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  options.draw = false;
  const auto result = pxl_testing::ReadPclXl(written, options);
  ASSERT_TRUE(result.ok()) << result.Describe();
  // Exactly one page begins, so the cover was sent once and ending the job did not repeat it.
  EXPECT_EQ(std::count_if(result.operations.begin(), result.operations.end(),
                          [](const pxl_testing::Operation& op) { return op.tag == 0x43; }),
            1);
  EXPECT_EQ(dev_.coverSheet, nullptr);
  const std::string text = Text(written);
  const auto trailer = Qvpf::testing::CheckPjlTrailer(text.substr(text.rfind("\x1b%-12345X")), kStyleJobAttr, kPdlPcl);
  EXPECT_TRUE(trailer.ok) << trailer.error;
  ASSERT_EQ(trailer.pages.size(), 1u);
  EXPECT_NE(trailer.pages[0].find("210.0X297.0"), std::string::npos) << trailer.pages[0];
}

// The trailer tells whether the job may pass data through, right after
// its language.
TEST_F(JobStartTest, TrailerSaysWhetherDataMayPassThrough) {
  // 7 shows that a setting other than 0 counts as on, not just 1.
  struct Case {
    int setting;
    const char* line;
  } cases[] = {{0, "PASSTHROUGH=OFF"}, {1, "PASSTHROUGH=ON"}, {7, "PASSTHROUGH=ON"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    SetUp();
    ReadSettings({{1358, c.setting}});
    plugin_.SetJcl(kHeader);
    ASSERT_EQ(CreatePrintJobInfoRecord(&dev_), 0);
    ASSERT_EQ(XlBeginJobOutput(&dev_, 0), 0);
    ASSERT_EQ(XlEndJobOutput(&dev_), 0);
    const std::string text = Text(Written());
    const std::string trailer = text.substr(text.rfind("\x1b%-12345X"));
    const auto check = Qvpf::testing::CheckPjlTrailer(trailer, kStyleJobAttr, kPdlPcl);
    EXPECT_TRUE(check.ok) << check.error;
    const auto pdl = std::find_if(check.lines.begin(), check.lines.end(),
                                  [](const std::string& line) { return line.find("PDLTYPE=PDL[PCLXL]") != std::string::npos; });
    // Both positions are asserted, not merely expected, because the next check reads the line
    // after pdl.
    ASSERT_NE(pdl, check.lines.end()) << trailer;
    ASSERT_NE(pdl + 1, check.lines.end());
    EXPECT_EQ(pdl[1], std::string("@PJL COMMENT PRINTJOBINFO ") + c.line);
    FreePrintJobInfoRecord(&dev_);
  }
}

TEST_F(JobStartTest, FormJobHasOnlyTheStreamHeaderAndItsComments) {
  ReadSettings({{336, 1}, {1358, 1}});
  // A usable header is supplied so that the count of 0 calls below shows the form job never asked
  // for it.
  plugin_.SetJcl(kHeader);
  ASSERT_EQ(XlBeginJobOutput(&dev_, 0), 0);
  ASSERT_EQ(XlEndJobOutput(&dev_), 0);
  const Bytes written = Written();
  EXPECT_EQ(plugin_.JclCalls(), 0);
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  // Without job header and trailer there is no frame for the reader to look for.
  options.framed = false;
  options.draw = false;
  const auto result = pxl_testing::ReadPclXl(written, options);
  ASSERT_TRUE(result.stream_header.starts_with(") HP-PCL XL;2;1;")) << result.stream_header;
  for (const auto& op : result.operations) EXPECT_NE(op.tag, 0x41) << "no BeginSession";
  // The version comments go with the session, so only the pass-through comment and the end comment
  // remain.
  ASSERT_EQ(result.comments.size(), 2u);
  EXPECT_EQ(result.comments[0], "FPPT=01");
  // Only the end is compared, since the elapsed time before it varies.
  EXPECT_TRUE(result.comments[1].ends_with("EndJob\"")) << result.comments[1];
  EXPECT_EQ(Text(written).find("@PJL"), std::string::npos);
}

TEST_F(JobStartTest, VersionCommentShowsTheFirst64CharactersOfTheDocumentName) {
  ReadSettings({});
  const std::u16string name(70, u'n');
  std::copy(name.begin(), name.end(), dev_.jobSettings.documentName.begin());
  ASSERT_EQ(SendVersionComments(&dev_), 0);
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  options.framed = false;
  options.draw = false;
  const Bytes stream = [&] {
    // SendVersionComments is called alone and writes no stream header line, so one is put in front
    // for the reader.
    const std::string header = ") HP-PCL XL;2;1;QVZTL2-0.0.0,WINNT-5.0,ZTL2DRV-6.13.0.4\n";
    Bytes b(header.begin(), header.end());
    const Bytes w = Written();
    b.insert(b.end(), w.begin(), w.end());
    return b;
  }();
  const auto result = pxl_testing::ReadPclXl(stream, options);
  // The device-data comment is missing here: its text is empty, so only the first and last of the
  // three are sent.
  ASSERT_EQ(result.comments.size(), 2u) << result.Describe();
  EXPECT_NE(result.comments[0].find("[" + std::string(64, 'n') + "]"), std::string::npos) << result.comments[0];
  // No run of 65 proves that the cut falls exactly at 64.
  EXPECT_EQ(result.comments[0].find(std::string(65, 'n')), std::string::npos);
  EXPECT_TRUE(result.comments[1].ends_with("[PF06130004][DRV-x64]\"")) << result.comments[1];
}

}  // namespace
