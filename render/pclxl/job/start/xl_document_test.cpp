// The document's ends as the exports run them: an aborted document writes
// no trailer, a document without pages writes nothing, a normal end closes
// the open page and frames the job; the first StartPage of a job empties
// the downloaded-font list; the page's end removes the page's fonts.
#include "pclxl/job/start/xl_document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "module/colour/compression/image_compression.h"
#include "pclxl/download/font_download.h"
#include "pclxl/download/truetype_test_fonts.h"
#include "pclxl/image/direct/image_jpeg.h"
#include "pclxl/job/start/job_start.h"
#include "module/settings/setting_numbers.h"
#include "pclxl/job/job_test_fixture.h"
#include "pclxl/job/pages/page_flow.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/reader/pxl_tags.h"

namespace {

using xl_job_testing::Bytes;
using xl_job_testing::Text;
using xl_job_testing::kHeader;

constexpr char kEndUel[] = "\x1b%-12345X";
constexpr FLONG kEndDocAbort = 1;

class DocumentEndTest : public xl_job_testing::XlJobFixture {
 protected:
  // A job whose first page is open, as the first drawing call leaves it.
  void OpenFirstPage() {
    ReadSettings({});
    plugin_.SetJcl(kHeader);
    dev_.flags |= kDevDataDocumentOpen | kDevDataPageStarted;
    ASSERT_EQ(XlBeginJobOutput(&dev_, 0), 0);
    dev_.jobPage.jobFlags |= kJobSideOpen;
    ASSERT_EQ(WriteBeginPage(&dev_, kXlPageMonochrome, 1, 2, 0, 0), 0);
    ASSERT_EQ(XlBeginLogicalPage(&dev_), 0);
  }
  // The dump once the document's end has dropped the output state.
  Bytes DumpAfterEnd() {
    EXPECT_EQ(dev_.output.state, nullptr);
    std::ifstream in(velwin::HostPath(dump_), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(DocumentEndTest, ADocumentWithoutPagesWritesNothing) {
  ReadSettings({});
  plugin_.SetJcl(kHeader);
  dev_.flags |= kDevDataDocumentOpen;
  dev_.jobPage.jobFlags = kJobDocumentOpen;
  EXPECT_TRUE(XlEndDoc(&dev_, 0));
  EXPECT_TRUE(DumpAfterEnd().empty());
  EXPECT_EQ(plugin_.JclCalls(), 0);
  EXPECT_EQ(dev_.flags & kDevDataDocumentOpen, 0u);
}

TEST_F(DocumentEndTest, AnAbortedDocumentWritesNoTrailer) {
  OpenFirstPage();
  EXPECT_TRUE(XlEndDoc(&dev_, kEndDocAbort));
  const std::string text = Text(DumpAfterEnd());
  EXPECT_EQ(text.find(kEndUel, 1), std::string::npos) << "only the header's universal exit";
  EXPECT_EQ(text.find("@PJL EOJ"), std::string::npos);
  EXPECT_EQ(text.find("EndJob"), std::string::npos);
}

TEST_F(DocumentEndTest, TheEndClosesTheOpenPageAndFramesTheJob) {
  OpenFirstPage();
  EXPECT_TRUE(XlEndDoc(&dev_, 0));
  const Bytes job = DumpAfterEnd();
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  options.draw = false;
  const auto result = pxl_testing::ReadPclXl(job, options);
  ASSERT_TRUE(result.ok()) << result.Describe();
  // The log comments in order; the first (date, document and port) has no text.
  const std::vector<std::string> expected = {"]\"", "[PF06130004][DRV-x64]\"", "StartPage\"",
                                             "EndJob without EndPage\"", "EndPage of Logical\"",
                                             "EndPage of Physical\"", "EndJob\""};
  std::vector<std::string> logs;
  for (const std::string& c : result.comments)
    if (c.starts_with("\"[")) logs.push_back(c);
  ASSERT_EQ(logs.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(logs[i].ends_with(expected[i])) << logs[i];
  EXPECT_TRUE(Text(job).ends_with("@PJL EOJ\n"));
}

TEST_F(DocumentEndTest, OnlyTheJobsFirstStartPageEmptiesTheFontList) {
  dev_.jobPage.jobFlags = kJobDocumentOpen;
  dev_.fonts = XlDownloadedFonts{3, 1000, &dev_, 5};
  ASSERT_TRUE(XlStartPage(&dev_));
  EXPECT_EQ(dev_.fonts.count, 0);
  EXPECT_EQ(dev_.fonts.totalBytes, 0);
  EXPECT_EQ(dev_.fonts.mostRecent, nullptr);
  EXPECT_EQ(dev_.fonts.budget, kXlFontBudget);
  dev_.jobPage.jobFlags |= kJobOutputBegun;
  dev_.fonts = XlDownloadedFonts{3, 1000, &dev_, 5};
  ASSERT_TRUE(XlStartPage(&dev_));
  EXPECT_EQ(dev_.fonts.count, 3) << "a later page keeps the job's fonts";
}

TEST_F(DocumentEndTest, ThePagesEndRemovesItsDownloadedFonts) {
  OpenFirstPage();
  const Bytes file = ttf_testing::FourGlyphFont().Build();
  TrueTypeTableList tables;
  ASSERT_EQ(ParseTrueTypeFile(std::span<const BYTE>(file.data(), file.size()), nullptr, &tables), 0);
  uint16_t glyph = 1;
  ASSERT_EQ(EnsureFontHeader(&dev_, nullptr, nullptr, 1, kDownloadTrueType, "Page1", 590, &tables), 0);
  ASSERT_EQ(DownloadGlyphs(&dev_, nullptr, nullptr, 1, nullptr, kDownloadTrueType, &glyph, "Page1", &tables), 0);
  EXPECT_TRUE(XlSendPage(&dev_));
  EXPECT_EQ(DownloadedFontList(&dev_), nullptr);
  EXPECT_EQ(dev_.fonts.count, 0);
  EXPECT_EQ(dev_.gs.fontNotSet, 1);
  EXPECT_TRUE(XlEndDoc(&dev_, 0));
  const Bytes job = DumpAfterEnd();
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  options.draw = false;
  const auto result = pxl_testing::ReadPclXl(job, options);
  ASSERT_TRUE(result.ok()) << result.Describe();
  std::vector<std::string> names;
  for (const auto& op : result.operations) {
    const std::string name = pxl_testing::OperatorName(op.tag);
    if (name == "RemoveFont" || name == "EndPage") names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"RemoveFont", "EndPage"}));
}

}  // namespace

namespace xl_document_test {

class BeginDocumentTest : public xl_job_testing::XlJobFixture {
 protected:
  void TearDown() override {
    FreeImageScratchFile(static_cast<ImageScratchFile*>(dev_.imageScratchFile));
    dev_.imageScratchFile = nullptr;
    XlJobFixture::TearDown();
  }
};

// The image compression the job's images get is the one setting 330 asks
// for at the document's start.
TEST_F(BeginDocumentTest, KeepsTheJobsCompressionModeWithTheImageScratchFile) {
  struct Case {
    int setting;
    uint8_t mode;
  } cases[] = {{0, kXlJobCompressionNone}, {2, kXlJobCompressionJpeg}, {1, kXlJobCompressionLossless},
               {5, kXlJobCompressionLossless}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    FreeImageScratchFile(static_cast<ImageScratchFile*>(dev_.imageScratchFile));
    dev_.imageScratchFile = CreateImageScratchFile(nullptr);
    ASSERT_NE(dev_.imageScratchFile, nullptr);
    ReadSettings({{330, c.setting}});
    XlBeginDocument(&dev_, u"doc");
    EXPECT_EQ(XlJobCompressionMode(&dev_), c.mode);
    FreePrintJobInfoRecord(&dev_);
  }
}

}  // namespace xl_document_test

namespace xl_document_test {

class JobManagementTest : public xl_job_testing::XlJobFixture {};

// The job-management data reach the job settings when the first page sets
// the job up: with them the job holds its pages and keeps its output for
// the end; the second block switches the interaction on for the settings'
// read only.
TEST_F(JobManagementTest, TheFirstPageFetchesTheJobManagementData) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    int setting1339;
    int32_t tmbMode;
  } cases[] = {
      {"no data", "", "", 1, 0},
      {"data and the setting", "A1", "", 1, 1},
      {"data without the setting", "A1", "", 0, 0},
      {"the second block switches it on", "", "B22", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    plugin_.SetValues({{16, 1}, {295, 1}, {20, 600}, {21, 600}, {1339, c.setting1339}});
    plugin_.SetTmb(c.first, c.second, 7, 9);
    SetUpJobPage(&dev_);
    EXPECT_EQ(dev_.jobManagement.first.size(), std::string(c.first).size());
    EXPECT_EQ(dev_.jobManagement.second.size(), std::string(c.second).size());
    EXPECT_EQ(dev_.jobSettings.tmbMode, c.tmbMode);
    EXPECT_EQ(dev_.jobSettings.holdPages, c.tmbMode);
    EXPECT_EQ(dev_.jobSettings.jobOutputAtEnd, c.tmbMode);
    const bool any = *c.first != 0 || *c.second != 0;
    EXPECT_EQ(dev_.jobSettings.tmbFilled, any ? 7 : 0);
    EXPECT_EQ(ReadSettingNumber(&dev_, 1339), c.setting1339) << "the setting is the plug-in's again";
    TearDown();
  }
}

}  // namespace xl_document_test
