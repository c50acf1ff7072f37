// Held pages: a page recorded into the page store and replayed draws what
// the same page drawn directly draws; the replay writes what its flags ask
// for, every transform, the raw bytes unchanged, and refuses a record of
// the wrong size.
#include "pclxl/job/held/held_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/job/start/job_start.h"
#include "pclxl/job/job_test_fixture.h"
#include "pclxl/job/pages/page_flow.h"
#include "module/output/page_index.h"
#include "module/output/page_store_file.h"
#include "pclxl/output/stream_writers.h"
#include "module/pagestore/page_store.h"
#include "pclxl/testing/reader/pxl_reader.h"

namespace {

using xl_job_testing::Bytes;

// Asks the page store for setup, show, end and transform records together; tests that need fewer
// pass single bits.
constexpr uint32_t kAllMarkings = kStoreSetupRecords | kStoreShowRecords | kStoreEndRecords | kStoreTransformRecords;
constexpr int kAllReplay = kXlReplayPageBegins | kXlReplayPageEnds | kXlReplayTransforms | kXlReplayClips;
// Half scale with an offset of 100 and 50. Being different from the identity, it makes a lost or
// doubled transform change the pixels.
const XlMatrix kHalf{0.5f, 0.0f, 0.0f, 0.5f, 100.0f, 50.0f};

// Supplies a device ready to write a job or record a page. The tests call SetUp again in mid-test
// to start from a fresh device, so that Written() then holds only what came after. The helpers use
// ASSERT macros, which leave just the helper on failure: the test goes on, already marked as
// failed.
class HeldPagesTest : public xl_job_testing::XlJobFixture {
 protected:
  void SetUp() override {
    XlJobFixture::SetUp();
    ReadSettings({});
    dev_.jobPage.jobFlags |= kJobSideOpen;
    ASSERT_EQ(InitSpoolFile(&dev_.output.state->spool, nullptr, 0), 0);
  }
  // The frame of a job around what `body` writes.
  void Frame(const std::function<void()>& body) {
    // The strict reader is given a whole job, so a page needs this frame around it: the PJL line,
    // the stream header and an open session before, the matching closes after.
    const std::string header = "\x1b%-12345X@PJL ENTER LANGUAGE=PCLXL\n";
    ASSERT_EQ(PutStreamBlock(XlOutputState(&dev_), static_cast<DWORD>(header.size()), header.data()),
              static_cast<int>(header.size()));
    ASSERT_EQ(WritePclXlStreamHeader(&dev_), 0);
    ASSERT_EQ(OpenPclXlSession(&dev_), 0);
    body();
    ASSERT_EQ(XlWriteOperator(&dev_, kXlOpCloseDataSource), 0);
    ASSERT_EQ(XlWriteOperator(&dev_, kXlOpEndSession), 0);
    // 18 is the length of the literal without its terminator: 9 bytes of exit sequence, 8 of "@PJL
    // EOJ" and the newline.
    ASSERT_EQ(PutStreamBlock(XlOutputState(&dev_), 18, "\x1b%-12345X@PJL EOJ\n"), 18);
  }
  // A page's drawing: a black square and a grey ellipse.
  void Draw() {
    ASSERT_EQ(XlSetColorSpace(&dev_, kXlGray), 0);
    ASSERT_EQ(XlSetPenNull(&dev_), 0);
    ASSERT_EQ(XlSetBrushGray(&dev_, 0), 0);
    ASSERT_EQ(XlDrawRectangle(&dev_, {100, 100}, {300, 300}), 0);
    ASSERT_EQ(XlSetBrushGray(&dev_, 128), 0);
    ASSERT_EQ(XlDrawEllipse(&dev_, {400, 100}, {700, 250}), 0);
  }
  // The page as the flow writes it, recorded or direct.
  void WritePage() {
    // The same calls serve both ways of writing; whether a recording is open decides where the
    // page goes, so the two results can be compared.
    ASSERT_EQ(BeginPageOrRecord(&dev_, kXlPageMonochrome, 1, 2, 0, 0), 0);
    ASSERT_EQ(XlSetPageTransform(&dev_, kHalf), 0);
    Draw();
    ASSERT_EQ(WritePageEnd(&dev_), 0);
    ASSERT_EQ(WritePageEndRecord(&dev_), 0);
  }
  // Leaves page 0 in the store, ready for ReplayStoredPage. The markings choose which events
  // become records.
  void RecordPage(uint32_t markings) {
    ASSERT_EQ(StartPageStore(&dev_, 0, 4), 0);
    ASSERT_EQ(BeginPageRecording(&dev_, 0, kXlPageMonochrome, markings), 0);
    WritePage();
    ASSERT_EQ(EndPageRecording(&dev_, 0), 0);
    // Back to the dump file for what follows.
    ASSERT_EQ(SetOutputMode(XlOutputState(&dev_), kOutputDump), 0);
  }
  pxl_testing::Result Read(const Bytes& job) {
    pxl_testing::Options options;
    options.mode = pxl_testing::Mode::kStrict;
    options.dpi = 100;
    return pxl_testing::ReadPclXl(job, options);
  }
  static std::vector<uint8_t> Tags(const pxl_testing::Result& r) {
    std::vector<uint8_t> tags;
    for (const auto& op : r.operations)
      if (op.tag != kXlOpPushGS && op.tag != kXlOpPopGS) tags.push_back(op.tag);
    return tags;
  }
};

TEST_F(HeldPagesTest, AReplayedPageDrawsWhatTheDirectPageDraws) {
  Frame([&] { WritePage(); });
  const Bytes direct = Written();

  SetUp();
  RecordPage(kAllMarkings);
  // The identity player and media source -1 leave the recorded transform and tray unchanged, so
  // the replay should match the direct page.
  Frame([&] { ASSERT_EQ(ReplayStoredPage(&dev_, 0, kAllReplay, kXlPageMonochrome, kXlIdentityMatrix, -1), 0); });
  const Bytes replayed = Written();

  const auto a = Read(direct);
  const auto b = Read(replayed);
  ASSERT_TRUE(a.ok()) << a.Describe();
  ASSERT_TRUE(b.ok()) << b.Describe();
  EXPECT_EQ(Tags(a), Tags(b));
  EXPECT_EQ(a.comments, b.comments);
  ASSERT_EQ(a.pages.size(), 1u);
  ASSERT_EQ(b.pages.size(), 1u);
  EXPECT_TRUE(a.pages[0].pixels == b.pages[0].pixels);
  // Two empty pages would also compare equal, so at least one pixel has to be other than white.
  EXPECT_NE(std::count(a.pages[0].pixels.begin(), a.pages[0].pixels.end(), 0xFFFFFFFFu),
            static_cast<long>(a.pages[0].pixels.size()))
      << "the page shows its drawing";
}

// Each case records the same full page and changes only the replay flags, so the operator counts
// depend on the flags alone.
TEST_F(HeldPagesTest, TheReplayWritesWhatItsFlagsAskFor) {
  struct Case {
    const char* name;
    int flags;
    int beginPages, endPages;
  } cases[] = {
      {"everything", kAllReplay, 1, 1},
      {"page begins only (a form's replay)", kXlReplayPageBegins, 1, 0},
      {"no page records", kXlReplayTransforms, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    RecordPage(kAllMarkings);
    ASSERT_EQ(ReplayStoredPage(&dev_, 0, c.flags, kXlPageMonochrome, kXlIdentityMatrix, -1), 0);
    const Bytes out = Written();
    // The replay is not framed as a job here, so its operators are scanned one by one instead of
    // being read as a document.
    pxl_testing::Scanner scanner(out, 0, true);
    pxl_testing::Operation op;
    int begins = 0, ends = 0;
    pxl_testing::Scanner::Step step;
    while ((step = scanner.Next(&op)) == pxl_testing::Scanner::Step::kOperation) {
      begins += op.tag == kXlOpBeginPage;
      ends += op.tag == kXlOpEndPage;
    }
    // Stopping for any reason but the end of the data means the bytes could not be scanned, and
    // the counts would cover only part of them.
    EXPECT_EQ(step, pxl_testing::Scanner::Step::kEnd) << scanner.Error();
    EXPECT_EQ(begins, c.beginPages);
    EXPECT_EQ(ends, c.endPages);
  }
}

TEST_F(HeldPagesTest, EqualTransformsGoOutOnceDirectlyAndEveryTimeInAReplay) {
  // A page's first placement also narrows its clip to the image area:
  // these pages have had theirs, only transforms are counted.
  dev_.gs.printableClip = 1;
  ASSERT_EQ(XlSetPageTransform(&dev_, kHalf), 0);
  // The size of one written transform is the unit for both comparisons below.
  const size_t once = Written().size();
  SetUp();
  dev_.gs.printableClip = 1;
  ASSERT_EQ(XlSetPageTransform(&dev_, kHalf), 0);
  ASSERT_EQ(XlSetPageTransform(&dev_, kHalf), 0);
  // The second, equal call adds nothing, because the composer already holds that matrix as valid.
  EXPECT_EQ(Written().size(), once);

  SetUp();
  dev_.gs.printableClip = 1;
  ASSERT_EQ(StartPageStore(&dev_, 0, 4), 0);
  ASSERT_EQ(BeginPageRecording(&dev_, 0, kXlPageMonochrome, kStoreTransformRecords), 0);
  ASSERT_EQ(XlSetPageTransform(&dev_, kHalf), 0);
  ASSERT_EQ(XlSetPageTransform(&dev_, kHalf), 0);
  ASSERT_EQ(EndPageRecording(&dev_, 0), 0);
  ASSERT_EQ(SetOutputMode(XlOutputState(&dev_), kOutputDump), 0);
  ASSERT_EQ(ReplayStoredPage(&dev_, 0, kXlReplayTransforms, kXlPageMonochrome, kXlIdentityMatrix, -1), 0);
  // Both calls left a record, and the replay clears the valid flag first, so the equal matrices
  // are written twice.
  EXPECT_EQ(Written().size(), 2 * once);
  EXPECT_EQ(dev_.composer->matrix.valid, 1) << "the flag comes back after the replay";
}

TEST_F(HeldPagesTest, APageWithoutRecordsIsCopiedByteForByte) {
  ASSERT_EQ(StartPageStore(&dev_, 0, 4), 0);
  ASSERT_EQ(BeginPageRecording(&dev_, 0, kXlPageMonochrome, kStoreSetupRecords), 0);
  Bytes raw(3000);
  // The pattern keeps the low byte of i * 7, so neighbours differ: index 36 gives 252 and index 37
  // gives 259, stored as 3.
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(PutStreamBlock(XlOutputState(&dev_), static_cast<DWORD>(raw.size()), raw.data()),
            static_cast<int>(raw.size()));
  ASSERT_EQ(EndPageRecording(&dev_, 0), 0);
  ASSERT_EQ(SetOutputMode(XlOutputState(&dev_), kOutputDump), 0);
  // All flags are set, yet with no record on the page they have nothing to act on. The 3000 bytes
  // exceed the copy piece of 1024, so the loop runs three times.
  ASSERT_EQ(ReplayStoredPage(&dev_, 0, kAllReplay, kXlPageMonochrome, kXlIdentityMatrix, -1), 0);
  EXPECT_EQ(Written(), raw);
}

TEST_F(HeldPagesTest, ARecordOfTheWrongSizeOrKindFailsTheReplay) {
  struct Case {
    const char* name;
    uint16_t type, size;
  } cases[] = {{"short page begin", kXlRecordPageBegin, 51},
               {"long transform", kXlRecordTransform, 77},
               {"page end with a payload", kXlRecordPageEnd, 4},
               {"unknown type", 9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_EQ(StartPageStore(&dev_, 0, 4), 0);
    ASSERT_EQ(BeginPageRecording(&dev_, 0, kXlPageMonochrome, kStoreSetupRecords), 0);
    const std::vector<uint8_t> payload(c.size, 0);
    // Goes to the spool directly, since the Record functions always store a matching size and a
    // known type.
    ASSERT_EQ(RecordSpoolCommand(XlOutputState(&dev_), c.type, c.size, payload.data()), 0);
    ASSERT_EQ(EndPageRecording(&dev_, 0), 0);
    ASSERT_EQ(SetOutputMode(XlOutputState(&dev_), kOutputDump), 0);
    EXPECT_EQ(ReplayStoredPage(&dev_, 0, kAllReplay, kXlPageMonochrome, kXlIdentityMatrix, -1), -1);
    // The flag has to come back after a failed replay as well, not just after a complete one.
    EXPECT_EQ(dev_.composer->matrix.valid, 1);
  }
}

}  // namespace
