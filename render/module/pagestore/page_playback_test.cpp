// The page store against direct printing: a page recorded and played back
// makes the same library calls as the page drawn directly; the control
// records, the colour decision, the page orders and held copies; and the
// stored-page limit that the 16-bit page numbers set.
#include "module/pagestore/page_playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "module/graphics/page_composer.h"
#include "module/job/flow_seams.h"
#include "module/job/job_flow.h"
#include "module/output/output_state.h"
#include "module/pagestore/page_store.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/printer_fixture.h"
#include "module/testing/recording_library.h"
#include "velwin/msgbox.h"

namespace playback_test {

using recording_library::Log;
using Calls = std::vector<std::string>;

// Fixture that joins a DEVDATA to the recording fake, so a test compares library calls as lines of
// text. Tests start with direct output and no store; a test that starts one either discards it or
// ends with it.
class PagePlaybackTest : public PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    ASSERT_TRUE(plugin_.Bind());
    devdata_.output.state.reset(new OutputState);
    State()->session = recording_library::NewSession();
    State()->mode = kOutputDirect;
    devdata_.output.composer.reset(new PageComposer);
    Composer()->output = State();
    // StartPageStore and WritePageSetup refuse to work without kJobOutputBegun, and
    // SetPageTransform quietly does nothing without kJobSideOpen, so a missing flag would change
    // what the tests measure.
    devdata_.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
    // Paper sizes are in tenths of a millimetre and are scaled by the resolution: 2100 at 600 dpi
    // gives 2100 * 600 / 254 = 4960.6 dots. A resolution of 0 would turn each size into 0.
    devdata_.pageLayout.resolutionX = devdata_.pageLayout.resolutionY = 600;
    devdata_.pageLayout.outputPaper.width = 2100;
    devdata_.pageLayout.outputPaper.height = 2970;
    // Tests compare the whole log and count the message boxes, so nothing from the set-up may
    // remain in either.
    Log().clear();
    velwin::msgbox::ClearRecords();
  }

  OutputState* State() { return devdata_.output.state.get(); }
  PageComposer* Composer() { return devdata_.output.composer.get(); }

  // One page using every kind of record the composer writes; `marker` moves
  // a rectangle so pages can be told apart.
  void DrawPage(int marker) {
    // An ASSERT that fails in this helper returns from the helper only; the calling test runs on
    // and usually fails later on a shorter log.
    PageComposer* c = Composer();
    *c = PageComposer{};
    // The assignment above also wiped the output pointer. Starting from a fresh composer keeps the
    // calls of one page independent of what an earlier page left in the cache.
    c->output = State();
    ASSERT_EQ(WritePageSetup(&devdata_, 2, 3, 9, 210, 297, 2), 0);
    ASSERT_EQ(SetPageTransform(&devdata_, PageMatrix{0.5f, 0, 0, 0.5f, 100, 200}), 0);
    ASSERT_EQ(WriteGraphicsMode(c, 1, 1), 0);
    ASSERT_EQ(ComposerAdjustStrokeOff(c), 0);
    ASSERT_EQ(ComposerSetPatternResolution(c, 300), 0);
    // Widths, miter limits and dashes come as a whole value and a fractional one (3.0 and 2.5
    // here), so both sorts of number have to survive the recording.
    ASSERT_EQ(ComposerSetLineWidth(c, 3.0f), 0);
    ASSERT_EQ(ComposerSetLineWidth(c, 2.5f), 0);
    ASSERT_EQ(ComposerSetLineCap(c, 1), 0);
    ASSERT_EQ(ComposerSetLineJoin(c, 2), 0);
    ASSERT_EQ(ComposerSetMiterLimit(c, 10.0f), 0);
    ASSERT_EQ(ComposerSetMiterLimit(c, 2.5f), 0);
    const float wordDashes[] = {3, 4}, realDashes[] = {1.5f, 2.5f};
    ASSERT_EQ(ComposerSetLineType(c, 6, 1.0f, 2, wordDashes), 0);
    ASSERT_EQ(ComposerSetLineType(c, 6, 0.5f, 2, realDashes), 0);
    // A line type without dashes: the count is 0 and the pointer null.
    ASSERT_EQ(ComposerSetLineType(c, 1, 0, 0, nullptr), 0);
    ASSERT_EQ(ComposerSetFillMode(c, 1), 0);
    ASSERT_EQ(ComposerSetDrawMode(c, 2), 0);
    ASSERT_EQ(ComposerSetRopMode(c, 1, 0xCC), 0);
    const uint8_t rgb[3] = {10, 20, 30}, grey[3] = {99, 0, 0};
    ASSERT_EQ(ComposerSetSolidColor(c, 1, 4, rgb), 0);
    ASSERT_EQ(ComposerSetSolidColor(c, 1, 3, grey), 0);
    ASSERT_EQ(ComposerSetPatternBackground(c, 1, 4, 0, rgb), 0);
    ASSERT_EQ(ComposerSetHatchPattern(c, 5, -6, 1, 4, 0x13, rgb), 0);
    // 70000 is past 65535, so a record that kept only 16 bits of this value would play back as a
    // different call.
    ASSERT_EQ(ComposerSetHatchPattern(c, 70000, 6, 1, 3, 0x02, grey), 0);
    const uint8_t rows[4] = {0xF0, 0x80, 0x0F, 0x00};
    ASSERT_EQ(ComposerSetMaskPattern(c, 1, 2, 1, 4, rgb, 9, 2, rows), 0);
    // A raster pattern past 64 KB keeps its whole size.
    std::vector<uint8_t> raster(66000);
    // The step of 7 makes the bytes repeat only after 256 of them, and the marker shifts the whole
    // run, so a lost or displaced stretch changes the data.
    for (size_t i = 0; i < raster.size(); ++i) raster[i] = static_cast<uint8_t>(i * 7 + marker);
    // 300 * 220 = 66000 bytes. A length cut to 16 bits would come out as 66000 - 65536 = 464.
    ASSERT_EQ(ComposerSetRasterPattern(c, 0, 0, 1, 4, 300, 220, static_cast<uint32_t>(raster.size()), raster.data()), 0);
    ASSERT_EQ(ComposerSetRectangleClip(c, 0, 0, 4000, 5000), 0);
    ASSERT_EQ(ComposerInitPath(c), 0);
    ASSERT_EQ(ComposerMovePoint(c, FixPoint{16 * 10, 16 * 20}), 0);
    // One point on a multiple of 16 and one halfway between two multiples (168), so both whole and
    // fractional coordinates are recorded.
    ASSERT_EQ(ComposerMovePoint(c, FixPoint{16 * 10 + 8, 16 * 20}), 0);
    const FixPoint line[] = {{160, 320}, {480, 320}, {480, 643}};
    // The first two points are multiples of 16 throughout. The call with three points adds 643,
    // which is 40 * 16 + 3, and so brings in a fractional coordinate.
    ASSERT_EQ(ComposerAddLinePath(c, 2, line), 0);
    ASSERT_EQ(ComposerAddLinePath(c, 3, line), 0);
    ASSERT_EQ(ComposerAddBezierPath(c, 1, line), 0);
    ASSERT_EQ(ComposerClosePath(c), 0);
    ASSERT_EQ(ComposerClipPath(c), 0);
    ASSERT_EQ(ComposerDrawPath(c), 0);
    ASSERT_EQ(ComposerInitClip(c), 0);
    // The only rectangle with a 0 as its second coordinate. Markers() finds the page by that 0, so
    // other rectangles drawn here must not have one between spaces.
    ASSERT_EQ(ComposerDrawRectangleInts(c, marker, 0, marker + 10, 10), 0);
    ASSERT_EQ(ComposerDrawRectangle(c, FixPoint{8, 8}, FixPoint{1600, 1601}), 0);
    const float arc[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(ComposerDrawEllipseArc(c, arc), 0);
    ComposerMaskHeader mask;
    mask.x = 1.5f;
    mask.width = 16;
    mask.height = 2;
    mask.polarity = 1;
    mask.matrix = {1, 0, 0, 1, 0, 0};
    mask.dataLength = 4;
    ASSERT_EQ(ComposerDrawImageMask(c, mask), 0);
    // The mask needs 16 * 2 / 8 = 4 bytes. They arrive as 1 and then 3, so image data split over
    // several calls is covered too.
    ASSERT_EQ(ComposerImageData(c, rows, 1), 0);
    ASSERT_EQ(ComposerImageData(c, rows + 1, 3), 0);
    const uint8_t palette[6] = {0, 0, 0, 255, 255, 255};
    ComposerImageHeader image;
    image.matrix = {2, 0, 0, 2, 10, 10};
    image.width = 3;
    image.height = 2;
    image.maskKind = 2;
    image.maskFormat = 1;
    image.maskLength = 2;
    image.imageKind = 2;
    image.colourFormat = 8;
    image.paletteBits = 1;
    image.paletteCount = 2;
    image.paletteLength = 6;
    image.palette = palette;
    image.imageFlag = 1;
    image.bitsPerComponent = 1;
    image.compression = 0;
    image.dataLength = 5;  // not a multiple of the height: read as given
    ASSERT_EQ(ComposerDrawImage(c, image), 0);
    const uint8_t data[7] = {0x80, 0x40, 1, 2, 3, 4, static_cast<uint8_t>(marker)};
    // Seven bytes serve both parts of the image: maskLength 2 plus dataLength 5. The last byte
    // depends on the marker.
    ASSERT_EQ(ComposerImageData(c, data, 7), 0);
    uint8_t glyph[12] = {1, 2, 3, 4, 12, 0, 0, 0, 9, 8, 7, 6};
    ASSERT_EQ(ComposerDrawDataFont(c, 3.0f, 4.0f, 65, glyph), 0);
    // The page ends through the store's own wrappers and not the composer's calls, since the
    // wrappers choose between a control record and the composer by the kinds being recorded.
    ASSERT_EQ(ShowComposerPage(&devdata_), 0);
    ASSERT_EQ(EndComposerPage(&devdata_), 0);
  }

  // Records `pages` pages of this kind from page 0 on.
  void RecordPages(int pages, uint32_t kinds) {
    // The index is created with two slots while the callers record three pages, so it also has to
    // take more pages than it was created for.
    ASSERT_EQ(StartPageStore(&devdata_, 0, 2), 0);
    for (int page = 0; page < pages; ++page) {
      ASSERT_EQ(BeginPageRecording(&devdata_, static_cast<uint32_t>(page), 0, kinds), 0);
      // Markers are 0, 100, 200 and so on; Markers() divides by 100 to get the page number back.
      DrawPage(page * 100);
      ASSERT_EQ(EndPageRecording(&devdata_, static_cast<uint32_t>(page)), 0);
    }
    // Ending a recording must put the output back in direct mode, or later calls would still go to
    // the store.
    ASSERT_EQ(State()->mode, kOutputDirect);
  }

  // The markers of the pages played, in order.
  static std::vector<int> Markers() {
    std::vector<int> markers;
    // "DrawRectangle " is 14 characters long, so the number after it is the marker: "DrawRectangle
    // 200 0 210 10" gives 200 / 100 = page 2. The search for " 0 " skips the page's other
    // rectangle.
    for (const std::string& call : Log())
      if (call.rfind("DrawRectangle ", 0) == 0 && call.find(" 0 ") != std::string::npos)
        markers.push_back(std::stoi(call.substr(14)) / 100);
    return markers;
  }

  FakeVelrender plugin_;
  // Declared after plugin_ and therefore destroyed before it, so the fake still exists while the
  // output state and composer are torn down.
  DEVDATA devdata_;
};

// Draws the page directly for a reference log, then records and plays the same page and expects
// the same calls in the same order.
TEST_F(PagePlaybackTest, AStoredPagePlaysBackAsItWouldHavePrintedDirectly) {
  DrawPage(300);
  const Calls direct = Log();
  // Guards the comparison itself: two nearly empty logs would match without proving anything.
  ASSERT_GT(direct.size(), 40u);

  // The flags must name the events that the kinds store as control records, because playback
  // passes over an event that was not asked for and its calls would be missing.
  struct {
    const char* name;
    uint32_t kinds;
    uint32_t flags;
  } cases[] = {
      {"held page, set-up as a record", kRecordHeld, kPlaySetup},
      {"every event as a record", kRecordBooklet, kPlaySetup | kPlayShowPage | kPlayEndPage | kPlayTransform},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first page is 7, so page numbers have to be taken relative to the store's first page and
    // not as plain indexes.
    ASSERT_EQ(StartPageStore(&devdata_, 7, 1), 0);
    ASSERT_EQ(BeginPageRecording(&devdata_, 7, 0, c.kinds), 0);
    Log().clear();
    DrawPage(300);
    EXPECT_TRUE(Log().empty()) << "the library is not called while a page is recorded";
    ASSERT_EQ(EndPageRecording(&devdata_, 7), 0);
    ASSERT_EQ(PlayStoredPages(&devdata_, 7, c.flags, nullptr, kNoSecondPage, 2, kNoPaperSourceByte), 0);
    EXPECT_EQ(Log().size(), direct.size());
    // Stops at the first call that differs. The shorter length bounds the loop, so a missing call
    // is reported and not read past the end.
    for (size_t i = 0; i < std::min(Log().size(), direct.size()); ++i) ASSERT_EQ(Log()[i], direct[i]) << "call " << i;
    EXPECT_EQ(Composer()->cache.valid, 1);
    // The next case starts a store of its own, which StartPageStore refuses while one is active.
    ASSERT_EQ(DiscardPageStore(&devdata_), 0);
    EXPECT_FALSE(PageStoreActive(&devdata_));
    Log().clear();
  }
}

TEST_F(PagePlaybackTest, ControlRecordsActOnlyOnTheEventsTheCallerAsksFor) {
  ASSERT_EQ(StartPageStore(&devdata_, 0, 1), 0);
  ASSERT_EQ(BeginPageRecording(&devdata_, 0, 0, kRecordBooklet), 0);
  ASSERT_EQ(SetPageTransform(&devdata_, PageMatrix{0, 1, -1, 0, 10, 20}), 0);
  ASSERT_EQ(ShowComposerPage(&devdata_), 0);
  ASSERT_EQ(EndComposerPage(&devdata_), 0);
  ASSERT_EQ(EndPageRecording(&devdata_, 0), 0);
  // M turns a quarter and moves by (10, 20); P halves and moves by (1, 2):
  // P(M(x)) = {0, 0.5, -0.5, 0, 6, 12}.
  const PageMatrix p{0.5f, 0, 0, 0.5f, 1, 2};
  struct {
    uint32_t flags;
    Calls calls;
  } cases[] = {
      {0, {}},
      {kPlayTransform, {"SetAxis 0 0.5 -0.5 0 6 12"}},
      {kPlayShowPage | kPlayEndPage, {"ShowPage", "EndPage 0"}},
      {kPlayEndPage, {"EndPage 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    Log().clear();
    // Recording put the transform into the composer's cache and earlier cases played the same
    // page. A reset keeps that state from influencing the calls counted here.
    ComposerResetState(Composer());
    ASSERT_EQ(PlayStoredPages(&devdata_, 0, c.flags, &p, kNoSecondPage, 0, kNoPaperSourceByte), 0);
    EXPECT_EQ(Log(), c.calls);
  }
}

// Plants a malformed control record between InitPath and ClosePath. What comes before it is
// played, then the playback fails.
TEST_F(PagePlaybackTest, ABadControlRecordEndsThePlayback) {
  const uint8_t four[4] = {};
  struct {
    const char* name;
    uint16_t type, size;
  } cases[] = {
      {"unknown type", 7, 0},
      {"transform of 4 bytes", kControlTransform, 4},
      {"ShowPage with a payload", kControlShowPage, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(StartPageStore(&devdata_, 0, 1), 0);
    ASSERT_EQ(BeginPageRecording(&devdata_, 0, 0, kRecordHeld), 0);
    ASSERT_EQ(ComposerInitPath(Composer()), 0);
    // RecordSpoolCommand checks neither the type nor whether the size suits it, which lets the
    // test write such a record; the refusal happens at playback.
    ASSERT_EQ(RecordSpoolCommand(State(), c.type, c.size, four), 0);
    ASSERT_EQ(ComposerClosePath(Composer()), 0);
    ASSERT_EQ(EndPageRecording(&devdata_, 0), 0);
    Log().clear();
    EXPECT_EQ(PlayStoredPages(&devdata_, 0, 0x1F, nullptr, kNoSecondPage, 0, kNoPaperSourceByte), -1);
    EXPECT_EQ(Log(), Calls{"InitPath"}) << "nothing after the bad record";
    // A failed playback must still give the cursor back, since the store is then discarded and the
    // next case records again.
    EXPECT_EQ(State()->cursor.state, kCursorIdle);
    ASSERT_EQ(DiscardPageStore(&devdata_), 0);
  }
}

// Reversal applies inside each copy: three reversed copies of three pages play 2, 1, 0 three times
// over.
TEST_F(PagePlaybackTest, HeldPagesComeOutInJobOrderReverseOrderAndCollatedCopies) {
  struct {
    const char* name;
    int reverse;
    int collation;
    uint16_t copies;
    std::vector<int> order;
  } cases[] = {
      {"forward", 0, 0, 1, {0, 1, 2}},
      {"reverse", 1, 0, 1, {2, 1, 0}},
      {"two collated copies", 0, 1, 2, {0, 1, 2, 0, 1, 2}},
      {"three collated copies, reverse", 1, 1, 3, {2, 1, 0, 2, 1, 0, 2, 1, 0}},
      {"copies without driver collation go once", 0, 0, 3, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    devdata_.jobSettings.holdPages = 1;
    devdata_.jobSettings.reverseOrder = c.reverse;
    devdata_.jobSettings.driverCollation = c.collation;
    devdata_.jobSettings.copies = c.copies;
    RecordPages(3, kRecordHeld);
    Log().clear();
    ASSERT_EQ(OutputHeldJob(&devdata_), 0);
    EXPECT_EQ(Markers(), c.order);
    // The copy number ends at the last copy played. Without driver collation the pages are played
    // once, so it stays 1 even when 3 copies are set.
    EXPECT_EQ(devdata_.jobPage.copyNumber, c.collation ? c.copies : 1);
    ASSERT_EQ(DiscardPageStore(&devdata_), 0);
  }
}

TEST_F(PagePlaybackTest, TheCountingPassCountsTheSidesAndPlaysNothing) {
  devdata_.jobSettings.holdPages = 1;
  RecordPages(3, kRecordHeld);
  // Two passes over three pages give 3 + 3 = 6, so the count adds up over passes and is not
  // restarted by the second one.
  for (int32_t pass : {4, 4}) {
    devdata_.jobPage.passFlags = pass;
    Log().clear();
    ASSERT_EQ(OutputStoredPages(&devdata_), 0);
    EXPECT_TRUE(Log().empty());
  }
  EXPECT_EQ(devdata_.jobPage.countedSides, 6);
}

// The order of the steps matters: each refusal depends on the state that the lines before it left
// behind.
TEST_F(PagePlaybackTest, StoreOperationsRefuseTheWrongState) {
  EXPECT_EQ(OutputHeldJob(&devdata_), -1) << "no store";
  EXPECT_EQ(BeginPageRecording(&devdata_, 0, 0, kRecordHeld), -1) << "no store";
  devdata_.jobPage.jobFlags = kJobDocumentOpen;
  EXPECT_EQ(StartPageStore(&devdata_, 0, 1), -1) << "job output not begun";
  devdata_.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
  ASSERT_EQ(StartPageStore(&devdata_, 4, 1), 0);
  EXPECT_EQ(StartPageStore(&devdata_, 4, 1), -1) << "already active";
  // The store starts at 4 and holds nothing, so 4 + 0 = 4 is the only page it accepts.
  EXPECT_EQ(BeginPageRecording(&devdata_, 5, 0, kRecordHeld), -1) << "not the next page";
  EXPECT_EQ(BeginPageRecording(&devdata_, 4, 0, 0), -1) << "no kinds";
  EXPECT_EQ(BeginPageRecording(&devdata_, 4, 0, 0x40), -1) << "kinds outside 0x3E";
  ASSERT_EQ(BeginPageRecording(&devdata_, 4, 0, kRecordHeld), 0);
  EXPECT_EQ(BeginPageRecording(&devdata_, 5, 0, kRecordHeld), -1) << "already recording";
  EXPECT_EQ(DiscardPageStore(&devdata_), -1) << "while recording";
  ASSERT_EQ(EndPageRecording(&devdata_, 4), 0);
  EXPECT_EQ(PlayStoredPages(&devdata_, 4, kPlaySetup, nullptr, 4, 0, kNoPaperSourceByte), -1) << "second page = page";
  EXPECT_EQ(PlayStoredPages(&devdata_, 5, kPlaySetup, nullptr, kNoSecondPage, 0, kNoPaperSourceByte), -1)
      << "not stored";
  EXPECT_EQ(DiscardPageStore(&devdata_), 0);
  // Playing from an inactive store is a success without output, unlike asking an active store for
  // a page it does not hold.
  EXPECT_EQ(PlayStoredPages(&devdata_, 4, kPlaySetup, nullptr, kNoSecondPage, 0, kNoPaperSourceByte), 0)
      << "an inactive store plays nothing";
  // A side recorded although its job holds nothing (fixed colour, not held,
  // no booklet or poster) cannot end as if it had been printed.
  devdata_.jobSettings.colorMode = 2;
  ASSERT_EQ(StartPageStore(&devdata_, 0, 1), 0);
  ASSERT_EQ(BeginPageRecording(&devdata_, 0, 0, kRecordColourProbe), 0);
  EXPECT_EQ(EndSideRecording(&devdata_), -1);
}

// A held job's poster pages wait in its store for the job's order: the
// end of a poster side sends no tile and keeps the page.
TEST_F(PagePlaybackTest, AHeldPostersPagesStayInTheStore) {
  devdata_.jobSettings.poster = 1;
  devdata_.jobSettings.holdPages = 1;
  devdata_.jobSettings.reverseOrder = 1;
  // Poster recording refuses more than one page per sheet.
  devdata_.pageLayout.pagesPerSheet = 1;
  for (uint16_t page = 0; page < 2; ++page) {
    // The side number is the page number, and the store takes only the next page in sequence, so
    // it has to go up by one per side.
    devdata_.jobPage.sideNumber = page;
    ASSERT_EQ(BeginSideRecording(&devdata_), 0);
    EXPECT_EQ(devdata_.jobPage.pageStoreState, kStoreActive | kStoreRecording | kRecordPoster);
    ASSERT_EQ(WritePageSetup(&devdata_, 2, 3, 9, 210, 297, 2), 0);
    ASSERT_EQ(EndSideRecording(&devdata_), 0);
  }
  EXPECT_TRUE(Log().empty()) << "no tile went out";
  EXPECT_TRUE(PageStoreActive(&devdata_));
  EXPECT_EQ(State()->storedPageCount, 2);
  EXPECT_EQ(DiscardPageStore(&devdata_), 0);
}

TEST_F(PagePlaybackTest, MorePagesThanTheCountsHoldFailTheJobWithAMessage) {
  ASSERT_EQ(StartPageStore(&devdata_, 0, 1), 0);
  // The last page numbers a 16-bit count can still tell from the next.
  State()->storedPageCount = 0xFFFE;
  // The count is set by hand in place of recording 65534 pages. Page 0xFFFE is the next in
  // sequence, so the call passes that check and is stopped by the limit alone.
  EXPECT_EQ(BeginPageRecording(&devdata_, 0xFFFE, 0, kRecordHeld), -1);
  EXPECT_EQ(State()->storedPageCount, 0xFFFE) << "nothing wrapped";
  EXPECT_EQ(devdata_.jobPage.pageStoreState, kStoreActive);
  ASSERT_EQ(velwin::msgbox::Records().size(), 1u);
  EXPECT_NE(velwin::msgbox::Records()[0].text.find(u"more pages"), std::u16string::npos);
  // Puts the true count back before the store is released.
  State()->storedPageCount = 0;
  EXPECT_EQ(DiscardPageStore(&devdata_), 0);
}

TEST_F(PagePlaybackTest, TheColourOfAPageIsDecidedAtPlayback) {
  devdata_.jobSettings.holdPages = 1;
  ASSERT_EQ(StartPageStore(&devdata_, 0, 4), 0);
  for (uint32_t page = 0; page < 4; ++page) {
    // BeginPageRecording overwrites pageColourKind and EndPageRecording stores it with the page,
    // so each page's kind has to be set between the two calls.
    ASSERT_EQ(BeginPageRecording(&devdata_, page, 0, kRecordHeld), 0);
    devdata_.jobPage.pageColourKind = page == 3 ? 7 : static_cast<int32_t>(page);  // 0, 1, 2, bad
    ASSERT_EQ(EndPageRecording(&devdata_, page), 0);
  }
  struct {
    int32_t page, second, mode;
    int result, code;
  } cases[] = {
      {-1, kNoSecondPage, 0, 0, 1}, {-1, kNoSecondPage, 2, 0, 3}, {0, kNoSecondPage, 0, 0, 1},
      {1, kNoSecondPage, 0, 0, 1},  {2, kNoSecondPage, 0, 0, 2},  {1, 2, 0, 0, 2},
      {0, 1, 0, 0, 1},              {2, kNoSecondPage, 1, 0, 3},  {3, kNoSecondPage, 0, -1, 0},
  };
  // One colour page makes a pair colour (pages 1 and 2 give 2), while kinds 0 and 1 together stay
  // 1. Mode 1 gives 3 whatever the page holds, and an unknown kind fails only when it is
  // consulted.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << " " << c.second << " " << c.mode);
    int code = 0;
    EXPECT_EQ(DecidePageColour(&devdata_, c.page, c.second, c.mode, &code), c.result);
    if (c.result == 0) {
      EXPECT_EQ(code, c.code);
    }
  }
}

TEST_F(PagePlaybackTest, AColourProbePageGoesOutWhenItsSideEndsOrOnceItsColourIsKnown) {
  devdata_.jobSettings.colorMode = 0;  // automatic
  ASSERT_EQ(BeginSideRecording(&devdata_), 0);
  EXPECT_EQ(devdata_.jobPage.pageStoreState, kStoreActive | kStoreRecording | kRecordColourProbe);
  EXPECT_EQ(BeginSideRecording(&devdata_), 0) << "once per side";
  // Set up as monochrome (1) on purpose: after the flush the page size block must show the colour
  // found later, not this value.
  ASSERT_EQ(WritePageSetup(&devdata_, 1, 3, 9, 210, 297, 2), 0);
  ASSERT_EQ(ComposerInitPath(Composer()), 0);
  EXPECT_TRUE(Log().empty());
  // A colour found: the page so far is played, the rest goes out directly.
  devdata_.jobPage.pageColourKind = 2;
  ASSERT_EQ(FlushPageStore(&devdata_), 0);
  EXPECT_FALSE(PageStoreActive(&devdata_));
  EXPECT_EQ(State()->mode, kOutputDirect);
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_EQ(Log()[0].rfind("StartPage ", 0), 0u);
  EXPECT_EQ(Log()[2], "InitPath");
  // The page size block says colour.
  EXPECT_EQ(State()->session->pageSize.colorFlag, 2);
  // The flush already ended and discarded the store, so the regular end of the side has to succeed
  // without doing anything.
  EXPECT_EQ(EndSideRecording(&devdata_), 0) << "nothing is recorded any more";
}

// The order alternates so that a mode left over from the previous page would be noticed.
TEST_F(PagePlaybackTest, EachPageSetUpSetsTheColourModeOfItsPage) {
  // Monochrome pages ask for the monochrome colour mode (4); a colour page
  // after one gets the document's own mode (3) back.
  struct {
    int colour;
    uint16_t colourFlag;
    int mode;
  } pages[] = {{1, 1, 4}, {2, 2, 3}, {1, 1, 4}, {3, 2, 3}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.colour);
    ASSERT_EQ(WritePageSetup(&devdata_, p.colour, 1, 9, 210, 297, 2), 0);
    const uint8_t* block = State()->session->colour->bytes;
    EXPECT_EQ(State()->session->pageSize.colorFlag, p.colourFlag);
    // The mode is a 16-bit value stored low byte first.
    EXPECT_EQ(block[54] | block[55] << 8, p.mode);
  }
}

TEST(ManualDuplexOrder, SixPagesPlayOddPagesDownThenEvenPagesUp) {
  DEVDATA devdata;
  std::vector<uint32_t> pass1, pass2;
  // Pages count from 0 and the position runs on through both passes: 0 to 2 belong to the first, 3
  // to 5 to the second.
  for (uint32_t i = 0; i < 3; ++i) pass1.push_back(ManualDuplexOrder(&devdata, i, 6, 5));
  for (uint32_t i = 3; i < 6; ++i) pass2.push_back(ManualDuplexOrder(&devdata, i, 6, 5));
  EXPECT_EQ(pass1, (std::vector<uint32_t>{5, 3, 1}));
  EXPECT_EQ(pass2, (std::vector<uint32_t>{0, 2, 4}));
}

}  // namespace playback_test
