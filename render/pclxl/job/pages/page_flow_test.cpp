// The page commands of a sheet: what BeginPage carries for each colour
// kind, binding and media, the dual-colour comment, the page-size values
// and the page end, read back by the independent reader in strict mode.
#include "pclxl/job/pages/page_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_operators.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/job/start/job_start.h"
#include "pclxl/job/job_test_fixture.h"
#include "pclxl/output/stream_writers.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "velwin/files.h"

namespace {

using xl_job_testing::Bytes;

class PageFlowTest : public xl_job_testing::XlJobFixture {
 protected:
  // A job around what `page` writes, read in strict mode.
  pxl_testing::Result ReadSession(const std::function<void()>& page) {
    const std::string header = "\x1b%-12345X@PJL ENTER LANGUAGE=PCLXL\n";
    EXPECT_EQ(PutStreamBlock(XlOutputState(&dev_), static_cast<DWORD>(header.size()), header.data()),
              static_cast<int>(header.size()));
    EXPECT_EQ(WritePclXlStreamHeader(&dev_), 0);
    EXPECT_EQ(OpenPclXlSession(&dev_), 0);
    page();
    EXPECT_EQ(XlWriteOperator(&dev_, kXlOpCloseDataSource), 0);
    EXPECT_EQ(XlWriteOperator(&dev_, kXlOpEndSession), 0);
    // The length is given by hand: the escape sequence takes 9 bytes and "@PJL EOJ\n" another 9,
    // without the terminating zero.
    EXPECT_EQ(PutStreamBlock(XlOutputState(&dev_), 18, "\x1b%-12345X@PJL EOJ\n"), 18);
    stream_ = Written();
    pxl_testing::Options options;
    options.mode = pxl_testing::Mode::kStrict;
    options.draw = false;
    return pxl_testing::ReadPclXl(stream_, options);
  }
  Bytes stream_;
};

// Bindings 1 to 4 go out as two digits in FPDD and anything else as 00, so 4 gives "FPDD=04" and 7
// gives "FPDD=00". The kind that is neither monochrome nor colour leaves out FPPC but keeps FPDD.
TEST_F(PageFlowTest, BeginPageCarriesTheColourKindBindingAndMedia) {
  struct Case {
    const char* name;
    int kind, binding, source, size;
    std::vector<std::string> comments;
    bool custom;
  } cases[] = {
      {"monochrome A4, no binding", kXlPageMonochrome, 0, 1, 2, {"FPPC=01", "FPDD=00"}, false},
      {"colour, binding 3", kXlPageColour, 3, 4, 0, {"FPPC=03", "FPDD=03"}, false},
      {"other kind: no colour command", kXlPageOther, 4, 1, 2, {"FPDD=04"}, false},
      {"binding out of range reads 00", kXlPageMonochrome, 7, 1, 2, {"FPPC=01", "FPDD=00"}, false},
      {"custom size", kXlPageMonochrome, 0, 1, kXlCustomMediaSize, {"FPPC=01", "FPDD=00"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest runs SetUp once for the whole test, so it is called again to prepare the fixture
    // for each row.
    SetUp();
    ReadSettings({});
    // Written straight into the job state, so that the row can try a number BindingDirection would
    // not return, such as 7.
    dev_.xlJob.bindingDirection = c.binding;
    const auto result = ReadSession([&] {
      // Every row passes 100 by 150 mm, yet the size may appear just where the code is
      // kXlCustomMediaSize; the other rows show that a named size wins over the measurements.
      ASSERT_EQ(WriteBeginPage(&dev_, c.kind, c.source, c.size, 100.0f, 150.0f), 0);
      ASSERT_EQ(WritePageEnd(&dev_), 0);
    });
    ASSERT_TRUE(result.ok()) << result.Describe();
    EXPECT_EQ(result.comments, c.comments);
    const pxl_testing::Operation* begin = nullptr;
    for (const auto& op : result.operations)
      if (op.tag == kXlOpBeginPage) begin = &op;
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->Find(kXlAttrMediaSource) != nullptr, true);
    // Exactly one of the two size attributes may be present: the named size or the custom one.
    EXPECT_EQ(begin->Find(kXlAttrMediaSize) != nullptr, !c.custom);
    EXPECT_EQ(begin->Find(kXlAttrCustomMediaSize) != nullptr, c.custom);
  }
}

// The dual-colour comment comes third, after FPPC and FPDD, and carries its bits as one raw byte.
TEST_F(PageFlowTest, DualColourCommentFollowsBeginPage) {
  struct Case {
    const char* colour;
    const char* mode;
    uint8_t bits;
  } cases[] = {{"DualColorRed", "", 0x01},          {"DualColorGreen", "", 0x02},
               {"DualColorBlue", "Saturation", 0x44}, {"DualColorYellow", "", 0x20},
               {"Color", "", 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    SetUp();
    plugin_.SetOption("DualColorPrint", "On");
    plugin_.SetOption("OutputColor", c.colour);
    plugin_.SetOption("DualColorMode", c.mode);
    ReadSettings({});
    const auto result = ReadSession([&] {
      ASSERT_EQ(WriteBeginPage(&dev_, kXlPageColour, 1, 2, 0, 0), 0);
      ASSERT_EQ(WritePageEnd(&dev_), 0);
    });
    ASSERT_TRUE(result.ok()) << result.Describe();
    // Stops the test before comments[2] is read from a shorter list.
    ASSERT_EQ(result.comments.size(), 3u);
    // Appending a char keeps a zero byte, so for "Color" the expected text is four bytes long with
    // 0 at its end.
    EXPECT_EQ(result.comments[2], std::string("EJ\x02") + static_cast<char>(c.bits));
  }
}

// A fixed mode overrides what was detected: mono stays monochrome with 2 found, colour stays
// colour with 0. In auto mode 2 alone means colour, and an unknown mode such as 7 gives the other
// kind.
TEST(PageColourKindTest, FixedModeDecidesElseWhatThePageShowed) {
  struct Case {
    int32_t mode, detected;
    int kind;
  } cases[] = {{kJobColorMono, 2, kXlPageMonochrome}, {kJobColorColor, 0, kXlPageColour},
               {kJobColorAuto, 0, kXlPageMonochrome}, {kJobColorAuto, 1, kXlPageMonochrome},
               {kJobColorAuto, 2, kXlPageColour},     {7, 0, kXlPageOther}};
  for (const Case& c : cases) {
    XlDevData dev;
    dev.jobSettings.colorMode = c.mode;
    dev.jobPage.pageColourKind = c.detected;
    EXPECT_EQ(PageColourKind(&dev), c.kind) << c.mode << " " << c.detected;
  }
}

// Each setting counts when it is exactly 1: 485 adds 1 and 1294 adds 4, so both give 5. They are
// not bit masks, as 2 and 3 together give 0.
TEST_F(PageFlowTest, GraphicsModeCommandFromItsTwoSettings) {
  struct Case {
    int s485, s1294, value;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 4}, {1, 1, 5}, {2, 3, 0}};
  for (const Case& c : cases) {
    SetUp();
    ReadSettings({{485, c.s485}, {1294, c.s1294}});
    EXPECT_EQ(FprsValue(&dev_), c.value) << c.s485 << " " << c.s1294;
  }
  dev_.xlJob.fprsA = -1;
  EXPECT_EQ(FprsValue(&dev_), -1) << "unset: no command";
}

// A write that fails in the middle of a page fails what follows: the page's
// end and the job's end report the failure and write nothing, even once the
// destination takes bytes again; the next job's output starts afresh.
TEST_F(PageFlowTest, AFailedWriteInAPageFailsTheJobAndWritesNothingMore) {
  ReadSettings({});
  plugin_.SetJcl(xl_job_testing::kHeader);
  ASSERT_EQ(XlBeginJobOutput(&dev_, 0), 0);
  ASSERT_EQ(WriteBeginPage(&dev_, kXlPageMonochrome, 1, 2, 0, 0), 0);
  OutputState* state = XlOutputState(&dev_);
  // Empties the buffer while the file still works, so the failure below comes from the comment's
  // own bytes.
  ASSERT_EQ(FlushOutputBuffer(state), 0);
  // The dump file goes away under a long comment, which passes the buffer.
  CloseHandle(state->dumpFile);
  // The closed handle must not stay in the state, where it could be used or closed a second time.
  state->dumpFile = INVALID_HANDLE_VALUE;
  const std::string longText(3000, 'x');
  EXPECT_EQ(SendPclXlComment(&dev_, longText.c_str()), -1);
  EXPECT_EQ(XlStreamStatus(&dev_), -1);
  // A fresh dump file: the destination works again.
  ASSERT_EQ(OpenDumpFile(state, dump_.c_str()), 0);
  // The failure is remembered by the stream, not by the destination, so a working file does not
  // clear it.
  EXPECT_EQ(WritePageEnd(&dev_), -1);
  EXPECT_EQ(XlEndJobOutput(&dev_), -1);
  EXPECT_EQ(state->bufferFill, 0u);
  EXPECT_TRUE(Written().empty()) << "nothing after the failed write";

  ASSERT_EQ(OpenDumpFile(state, dump_.c_str()), 0);
  ASSERT_EQ(XlBeginJobOutput(&dev_, 0), 0);
  EXPECT_EQ(XlStreamStatus(&dev_), 0);
  ASSERT_EQ(XlEndJobOutput(&dev_), 0);
  // rfind from position 0 can match at the very start alone, which makes this a starts-with check.
  EXPECT_EQ(xl_job_testing::Text(Written()).rfind(xl_job_testing::kHeader, 0), 0u) << "the next job begins with its header";
}

}  // namespace
