// Whole documents whose pages are held or placed: copies the driver makes,
// blank back faces of duplex sheets and poster tiles, through the exports'
// page and document ends, read back by the independent reader in strict
// mode and drawn.
#include "pclxl/job/held/held_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "module/context/paper_records.h"
#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/devicedata/device_data_test_files.h"
#include "pclxl/drawing/paint/xl_brush.h"
#include "pclxl/encoder/xl_tags.h"
#include "module/entry/module_services.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/job/job_test_fixture.h"
#include "pclxl/job/pages/page_flow.h"
#include "pclxl/job/start/xl_document.h"
#include "module/output/page_store_file.h"
#include "module/pagestore/page_store.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/state/state_operators.h"
#include "velwin/module.h"

namespace {

using xl_job_testing::Bytes;

// A box of ink on a drawn page, in its pixels; empty when the page is blank.
struct InkBox {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

InkBox Ink(const pxl_testing::Page& page) {
  InkBox box{page.width, page.height, -1, -1};
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.At(x, y) != 0xFFFFFF) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box.right < 0 ? InkBox{} : box;
}

class HeldJobTest : public xl_job_testing::XlJobFixture {
 protected:
  void SetUp() override {
    XlJobFixture::SetUp();
    // Device data with the A4 paper (media size code 2) the pages print on.
    std::tie(main_, companion_) = ddtest::BuildPair({
        {17, 1, false, ddtest::SizeFields(2100, 2970, 2100, 2970)},
        {10, 9, false, xl_job_testing::XlPaperEntry("A4", 2, 1)},
        // Tray 1 (media source 4) and the cover tray 4 (media source 6).
        {5, 1, false, ddtest::SourceFields("Tray 1", 1, {}, {}, 0x500, 4)},
        {5, 4, false, ddtest::SourceFields("Cover", 1, {}, {}, 0x500, 6)},
    });
    set_ = std::make_unique<DeviceDataSet>();
    AttachDeviceData(&set_->main, main_, nullptr);
    AttachDeviceData(&set_->companion, companion_, &set_->main);
    ASSERT_EQ(CheckDeviceDataHeader(&set_->main), kDdOk);
    dev_.deviceData = set_.get();
  }
  void TearDown() override {
    ReleasePaperRecord(&dev_.documentPaper);
    ReleasePaperRecord(&dev_.outputPaper);
    dev_.deviceData = nullptr;
    XlJobFixture::TearDown();
  }
  // A document opened as StartDoc leaves it, with the job's settings.
  void Open(const FakeVelrender::ValueList& values) {
    // One-sided upright pages, one copy, no poster: the settings a case
    // does not give.
    plugin_.SetValues({{16, 1}, {295, 1}, {20, 600}, {21, 600}, {7, 1}, {12, 1}, {18, 0}, {8206, 1}, {1312, 0},
                       {321, 0}, {13, 1}, {332, 0}});
    plugin_.SetValues(values);
    plugin_.SetJcl(xl_job_testing::kHeader);
    // An upright A4 document with 4.2 mm margins, printed on A4.
    const uint32_t margin = TenthMmToPaperUnits(42), width = TenthMmToPaperUnits(2100),
                   height = TenthMmToPaperUnits(2970);
    for (PaperRecord* paper : {&dev_.documentPaper, &dev_.outputPaper}) {
      ReleasePaperRecord(paper);
      *paper = PaperRecord{{}, {}, margin, margin, width - margin, height - margin, width, height, 0, 0, nullptr};
      LoadDeviceDataRecord(false, &set_->main, &set_->companion, kDdPaperKind, 9, &paper->sizeRecord);
      ASSERT_NE(paper->sizeRecord, nullptr);
    }
    ASSERT_EQ(InitSpoolFile(&dev_.output.state->spool, nullptr, 0), 0);
    dev_.output.player = &kXlStoredPagePlayer;
    dev_.flags |= kDevDataDocumentOpen;
    dev_.jobPage.jobFlags = kJobDocumentOpen;
  }
  // Page n of the document: a square whose place tells the page, or
  // `squares` of the caller.
  void Page(int n, const std::vector<std::pair<POINTL, POINTL>>& squares = {}) {
    ASSERT_TRUE(XlStartPage(&dev_));
    ASSERT_EQ(XlPrepareDrawing(&dev_), 0);
    ASSERT_EQ(XlSetColorSpace(&dev_, kXlGray), 0);
    ASSERT_EQ(XlSetPenNull(&dev_), 0);
    ASSERT_EQ(XlSetBrushGray(&dev_, 0), 0);
    if (squares.empty()) {
      const int at = 300 + 600 * n;
      ASSERT_EQ(XlDrawRectangle(&dev_, {at, at}, {at + 300, at + 300}), 0);
    }
    for (const auto& [a, b] : squares) ASSERT_EQ(XlDrawRectangle(&dev_, a, b), 0);
    ASSERT_TRUE(XlSendPage(&dev_));
  }
  // EndDoc and the job it wrote, read and drawn at 100 dpi.
  pxl_testing::Result End() {
    EXPECT_TRUE(XlEndDoc(&dev_, 0));
    std::ifstream in(velwin::HostPath(dump_), std::ios::binary);
    job_ = Bytes(std::istreambuf_iterator<char>(in), {});
    pxl_testing::Options options;
    options.mode = pxl_testing::Mode::kStrict;
    options.dpi = 100;
    return pxl_testing::ReadPclXl(job_, options);
  }
  // The same pages printed once, directly.
  pxl_testing::Result Direct(int pages, const FakeVelrender::ValueList& values = {}) {
    SetUp();
    Open(values);
    for (int n = 0; n < pages; ++n) Page(n);
    return End();
  }
  // Comments that are `text`, or log comments of it (quoted, after the time).
  static int Count(const std::vector<std::string>& comments, const std::string& text) {
    const std::string logged = "ms]" + text + "\"";
    return static_cast<int>(std::count_if(comments.begin(), comments.end(), [&](const std::string& c) {
      return c == text || (c.size() >= logged.size() && c.compare(c.size() - logged.size(), logged.size(), logged) == 0);
    }));
  }
  Bytes job_;
  ddtest::Bytes main_, companion_;
  std::unique_ptr<DeviceDataSet> set_;
};

// The printer collates no copies (8206 = 0): the driver makes them.
const FakeVelrender::ValueList kThreeDriverCopies{{12, 3}, {18, 1}, {8206, 0}};

TEST_F(HeldJobTest, TheDriverPrintsEveryCopyOfTheHeldPagesInOrder) {
  const auto once = Direct(2);
  ASSERT_TRUE(once.ok()) << once.Describe();
  ASSERT_EQ(once.pages.size(), 2u);
  ASSERT_FALSE(Ink(once.pages[0]).empty());

  SetUp();
  Open(kThreeDriverCopies);
  Page(0);
  Page(1);
  EXPECT_TRUE(dev_.jobSettings.holdPages);
  const auto held = End();
  ASSERT_TRUE(held.ok()) << held.Describe();
  ASSERT_EQ(held.pages.size(), 6u);
  for (size_t i = 0; i < held.pages.size(); ++i)
    EXPECT_TRUE(held.pages[i].pixels == once.pages[i % 2].pixels) << "page " << i;
  EXPECT_EQ(Count(held.comments, "FPPC=01"), 6);
  // One job: one header, one trailer around all copies.
  const std::string text = xl_job_testing::Text(job_);
  EXPECT_EQ(text.find("@PJL EOJ"), text.rfind("@PJL EOJ"));
}

TEST_F(HeldJobTest, CopiesThePrinterMakesAreNotHeld) {
  SetUp();
  Open({{12, 3}, {18, 1}, {8206, 1}});
  Page(0);
  EXPECT_FALSE(dev_.jobSettings.holdPages);
  EXPECT_FALSE(PageStoreActive(&dev_));
  const auto job = End();
  ASSERT_TRUE(job.ok()) << job.Describe();
  EXPECT_EQ(job.pages.size(), 1u);
}

TEST_F(HeldJobTest, AnOddDuplexJobGetsItsBlankBackFace) {
  struct Case {
    const char* name;
    FakeVelrender::ValueList values;
    int pages;
    size_t printed;
    int blanks;
    bool reversed;
  } cases[] = {
      {"reverse order, odd: the blank back comes first", {{16, 2}, {1312, 1}}, 3, 4, 1, true},
      {"reverse order, even", {{16, 2}, {1312, 1}}, 2, 2, 0, true},
      {"driver copies of an odd job: every copy ends its last sheet", {{16, 2}, {12, 2}, {18, 1}, {8206, 0}}, 3, 8, 2,
       false},
      {"duplex alone", {{16, 2}}, 3, 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto direct = Direct(c.pages, {{16, 2}});
    ASSERT_TRUE(direct.ok()) << direct.Describe();
    SetUp();
    Open(c.values);
    for (int n = 0; n < c.pages; ++n) Page(n);
    const auto job = End();
    ASSERT_TRUE(job.ok()) << job.Describe();
    ASSERT_EQ(job.pages.size(), c.printed);
    EXPECT_EQ(Count(job.comments, "FPCC=00"), c.blanks);
    EXPECT_EQ(Count(job.comments, "skip backface of duplex"), c.blanks) << "kept with the blank it ends";
    // Sheets of c.pages + 1 sides: the printed pages, then the blank (last
    // first in reverse order).
    const size_t sides = static_cast<size_t>(c.pages + (c.blanks ? 1 : 0));
    for (size_t i = 0; i < job.pages.size(); ++i) {
      const size_t side = c.reversed ? sides - 1 - i % sides : i % sides;
      if (side < static_cast<size_t>(c.pages)) {
        EXPECT_TRUE(job.pages[i].pixels == direct.pages[side].pixels) << "page " << i;
      } else {
        EXPECT_TRUE(Ink(job.pages[i]).empty()) << "page " << i << " is the blank back face";
      }
    }
  }
}

TEST_F(HeldJobTest, APosterPageIsPrintedEnlargedOverItsTiles) {
  // One square near the page's top left corner, one near its bottom right.
  const std::vector<std::pair<POINTL, POINTL>> squares{{{200, 200}, {500, 500}}, {{4200, 6000}, {4500, 6300}}};
  SetUp();
  Open({});
  Page(0, squares);
  const auto direct = End();
  ASSERT_TRUE(direct.ok()) << direct.Describe();
  ASSERT_EQ(direct.pages.size(), 1u);
  const InkBox page = Ink(direct.pages[0]);
  ASSERT_FALSE(page.empty());

  SetUp();
  Open({{321, 1}, {296, 514}});
  Page(0, squares);
  ASSERT_EQ(dev_.pageLayout.posterTilesX, 2);
  const auto poster = End();
  ASSERT_TRUE(poster.ok()) << poster.Describe();
  ASSERT_EQ(poster.pages.size(), 4u);
  EXPECT_EQ(Count(poster.comments, "StartPage"), 4) << "the page's bytes on every tile";
  // Reading order: the top left tile holds the first square, the bottom
  // right one the second, each twice as large; the other two are blank.
  const InkBox first = Ink(poster.pages[0]), last = Ink(poster.pages[3]);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(last.empty());
  EXPECT_TRUE(Ink(poster.pages[1]).empty());
  EXPECT_TRUE(Ink(poster.pages[2]).empty());
  const int side = 300 * 100 / 600;  // a square's side at 100 dpi
  for (const InkBox& box : {first, last}) {
    EXPECT_NEAR(box.width(), 2 * side, 2);
    EXPECT_NEAR(box.height(), 2 * side, 2);
  }
  EXPECT_LT(first.left, first.right);
  EXPECT_GT(last.left, poster.pages[3].width / 2) << "the second square lies in the tile's right half";
}

// A poster two sheets across and one down (296 = 258): the page, enlarged
// upright by the square root of two, lies turned a quarter across the two
// sheets, its top on the first: the square at its top left corner lands
// near the first sheet's bottom left corner, the one at its bottom right
// near the second sheet's top right corner.
TEST_F(HeldJobTest, APosterTwoSheetsAcrossTurnsThePageOverThem) {
  SetUp();
  Open({{321, 1}, {296, 258}});
  Page(0, {{{200, 200}, {500, 500}}, {{4200, 6000}, {4500, 6300}}});
  ASSERT_EQ(dev_.pageLayout.posterTilesX, 2);
  ASSERT_EQ(dev_.pageLayout.posterTilesY, 1);
  const auto poster = End();
  ASSERT_TRUE(poster.ok()) << poster.Describe();
  ASSERT_EQ(poster.pages.size(), 2u);
  const InkBox first = Ink(poster.pages[0]), second = Ink(poster.pages[1]);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  const pxl_testing::Page& sheet = poster.pages[0];
  // Each square's middle in its corner quarter of its sheet.
  EXPECT_LT((first.left + first.right) / 2, sheet.width / 4);
  EXPECT_GT((first.top + first.bottom) / 2, sheet.height * 3 / 4);
  EXPECT_GT((second.left + second.right) / 2, sheet.width * 3 / 4);
  EXPECT_LT((second.top + second.bottom) / 2, sheet.height / 4);
  const int side = 300 * 100 / 600;  // a square's side at 100 dpi
  for (const InkBox& box : {first, second}) {
    EXPECT_NEAR(box.width(), side * 1.41, 3);
    EXPECT_NEAR(box.height(), side * 1.41, 3);
  }
}

TEST_F(HeldJobTest, EveryCopyOfAHeldPosterHasAllItsTiles) {
  SetUp();
  Open({{321, 1}, {296, 514}});
  Page(0);
  const auto once = End();
  ASSERT_TRUE(once.ok()) << once.Describe();
  ASSERT_EQ(once.pages.size(), 4u);
  SetUp();
  Open({{321, 1}, {296, 514}, {12, 2}, {18, 1}, {8206, 0}});
  Page(0);
  const auto copies = End();
  ASSERT_TRUE(copies.ok()) << copies.Describe();
  ASSERT_EQ(copies.pages.size(), 8u);
  for (size_t i = 0; i < copies.pages.size(); ++i)
    EXPECT_TRUE(copies.pages[i].pixels == once.pages[i % 4].pixels) << "page " << i;
}

// Setting 1337: each logical page of a sheet gets a frame round its cell;
// what the frames add reaches across the sheet.
TEST_F(HeldJobTest, ASheetsPagesGetTheirFramesWhenAsked) {
  std::vector<pxl_testing::Page> sheets;
  for (int frames : {0, 1}) {
    SetUp();
    Open({{295, 2}, {1337, frames}});
    Page(0);
    Page(1);
    const auto job = End();
    ASSERT_TRUE(job.ok()) << job.Describe();
    ASSERT_EQ(job.pages.size(), 1u) << "two pages on one sheet";
    sheets.push_back(job.pages[0]);
  }
  plugin_.SetValues({{1337, 0}});
  const pxl_testing::Page& plain = sheets[0];
  const pxl_testing::Page& framed = sheets[1];
  ASSERT_EQ(plain.pixels.size(), framed.pixels.size());
  InkBox added{framed.width, framed.height, -1, -1};
  for (int y = 0; y < framed.height; ++y)
    for (int x = 0; x < framed.width; ++x)
      if (framed.At(x, y) != plain.At(x, y)) {
        EXPECT_EQ(plain.At(x, y), 0xFFFFFFu) << "frames only add ink";
        added = {std::min(added.left, x), std::min(added.top, y), std::max(added.right, x), std::max(added.bottom, y)};
      }
  ASSERT_GE(added.right, 0) << "the frames show";
  EXPECT_GT(added.width(), framed.width * 8 / 10);
  EXPECT_GT(added.height(), framed.height * 8 / 10);
}

TEST_F(HeldJobTest, APostersCutMarksStandOnEveryTileAtItsEdges) {
  SetUp();
  Open({{321, 1}, {296, 514}, {1285, 1}});
  Page(0, {{{200, 200}, {500, 500}}});
  const auto poster = End();
  ASSERT_TRUE(poster.ok()) << poster.Describe();
  ASSERT_EQ(poster.pages.size(), 4u);
  for (size_t i = 0; i < poster.pages.size(); ++i) {
    SCOPED_TRACE(i);
    const pxl_testing::Page& tile = poster.pages[i];
    const InkBox box = Ink(tile);
    ASSERT_FALSE(box.empty()) << "every tile has its marks";
    // The marks reach from near one edge of the sheet to near the other,
    // not enlarged off the sheet with the page.
    EXPECT_LT(box.left, tile.width / 10);
    EXPECT_GT(box.right, tile.width * 9 / 10);
    EXPECT_LT(box.top, tile.height / 10);
    EXPECT_GT(box.bottom, tile.height * 9 / 10);
  }
  // Tile 1 holds nothing of the page: its ink is the marks alone, the same
  // on tile 2.
  EXPECT_TRUE(poster.pages[1].pixels == poster.pages[2].pixels);
}

TEST_F(HeldJobTest, SheetsThePageDescriptionInsertsAreBlankSheetsFromTheirTray) {
  // Insert before the second sheet from tray 3; the device inserts by the
  // page description.
  const FakeVelrender::ValueList insert{{406, 1}, {409, 3}, {1834, 2}};
  struct Case {
    const char* name;
    FakeVelrender::ValueList values;
    const char* newSection;
    size_t printed;
    int blanks, sections;
  } cases[] = {
      {"one-sided", {}, "False", 4, 1, 0},
      {"duplex: and its back", {{16, 2}}, "False", 5, 2, 0},
      {"duplex, new sections: a section instead of the back", {{16, 2}}, "True", 4, 1, 1},
      {"held for the driver's copies: in every copy", {{12, 2}, {18, 1}, {8206, 0}}, "False", 8, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    plugin_.SetAttribute("*CapSupport_INTERPOSER_BY_PDL:", "True");
    plugin_.SetAttribute("*CapSupport_PCL_NEWSECTION_COMMAND:", c.newSection);
    FakeVelrender::ValueList values = insert;
    values.insert(values.end(), c.values.begin(), c.values.end());
    Open(values);
    for (int n = 0; n < 3; ++n) Page(n);
    const auto job = End();
    ASSERT_TRUE(job.ok()) << job.Describe();
    ASSERT_EQ(job.pages.size(), c.printed);
    EXPECT_EQ(Count(job.comments, "FPCC=00"), c.blanks);
    EXPECT_EQ(Count(job.comments, "FPSN=00"), c.sections);
    EXPECT_FALSE(Ink(job.pages[0]).empty());
    EXPECT_TRUE(Ink(job.pages[1]).empty()) << "the inserted sheet comes before the second";
  }
  plugin_.SetAttribute("*CapSupport_INTERPOSER_BY_PDL:", "False");
  plugin_.SetAttribute("*CapSupport_PCL_NEWSECTION_COMMAND:", "False");
}

// With job-management data the job's start waits for the document's end:
// nothing goes out before it, then the header and the held pages.
TEST_F(HeldJobTest, AJobKeptForTheEndStartsThereWithItsHeldPages) {
  const auto direct = Direct(2);
  ASSERT_TRUE(direct.ok()) << direct.Describe();
  SetUp();
  Open({{1339, 1}});
  plugin_.SetTmb("A1", "", 7, 9);
  const int headers = plugin_.JclCalls();
  Page(0);
  EXPECT_TRUE(dev_.jobSettings.tmbMode);
  EXPECT_EQ(plugin_.JclCalls(), headers) << "no job header before the end";
  Page(1);
  const auto job = End();
  plugin_.SetTmb("", "", 0, 0);
  ASSERT_TRUE(job.ok()) << job.Describe();
  EXPECT_EQ(plugin_.JclCalls(), headers + 1);
  ASSERT_EQ(job.pages.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(job.pages[i].pixels == direct.pages[i].pixels) << "page " << i;
}

// Automatic colour: each sheet's BeginPage says what its drawing showed,
// though the drawing comes after it in the stream.
TEST_F(HeldJobTest, EachSheetOfAutomaticColourIsMarkedByItsDrawing) {
  struct Case {
    const char* name;
    int colourSetting;  // 270: 0 automatic, 1 monochrome, 2 colour
    std::vector<std::string> kinds;
  } cases[] = {
      {"automatic: grey, colour, grey", 0, {"FPPC=01", "FPPC=03", "FPPC=01"}},
      {"colour", 2, {"FPPC=03", "FPPC=03", "FPPC=03"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Open({{270, c.colourSetting}});
    for (int n = 0; n < 3; ++n) {
      ASSERT_TRUE(XlStartPage(&dev_));
      ASSERT_EQ(XlPrepareDrawing(&dev_), 0);
      const uint8_t red[3] = {0x20, 0x20, 0xE0}, grey[3] = {0x80, 0x80, 0x80};  // blue first
      ASSERT_EQ(SetSolidColorPenBrush(&dev_, n == 1 ? red : grey, kXlTargetBrush, false), 1);
      ASSERT_EQ(XlSetPenNull(&dev_), 0);
      ASSERT_EQ(XlDrawRectangle(&dev_, {300, 300}, {900, 900}), 0);
      EXPECT_EQ(PageStoreActive(&dev_), c.colourSetting == 0) << "held only while its colour is found";
      ASSERT_TRUE(XlSendPage(&dev_));
    }
    const auto job = End();
    ASSERT_TRUE(job.ok()) << job.Describe();
    ASSERT_EQ(job.pages.size(), 3u);
    std::vector<std::string> kinds;
    for (const std::string& comment : job.comments)
      if (comment.rfind("FPPC=", 0) == 0) kinds.push_back(comment);
    EXPECT_EQ(kinds, c.kinds);
  }
}

// A front cover from the cover tray (332 = 1, tray 333): the first sheet,
// both its sides in duplex, the rest from the job's tray.
TEST_F(HeldJobTest, TheFrontCoverComesFromTheCoverTrayAndOnlyIt) {
  struct Case {
    const char* name;
    FakeVelrender::ValueList values;
    std::vector<int> sources;
  } cases[] = {
      {"one-sided", {{332, 1}, {333, 4}}, {6, 4, 4}},
      {"duplex: both sides of the cover", {{332, 1}, {333, 4}, {16, 2}}, {6, 6, 4}},
      {"no cover", {{332, 0}}, {4, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The job's tray by the second tray setting (457 = 2): a cover is kept
    // only where setting 13 does not decide.
    FakeVelrender::ValueList values{{457, 2}, {265, 1}};
    values.insert(values.end(), c.values.begin(), c.values.end());
    Open(values);
    for (int n = 0; n < 3; ++n) Page(n);
    const auto job = End();
    ASSERT_TRUE(job.ok()) << job.Describe();
    std::vector<int> sources;
    for (const auto& op : job.operations)
      if (op.tag == kXlOpBeginPage && op.Get(kXlAttrMediaSource) != nullptr)
        sources.push_back(op.Get(kXlAttrMediaSource)->IntAt());
    EXPECT_EQ(sources, c.sources);
  }
}

// A front cover on the partner's platform (Selvor with the partner
// option; cover mode 3 from the cover tray 4, media source 6) in a duplex
// job: marked to be printed by itself when its tray could not take both
// sides of the job's paper (the marking is set here after the job's
// set-up, as a refused paper leaves it), its back is a blank page from the
// cover tray where the sheet's paper now lets that tray print both sides,
// and never where it still refuses them.
TEST_F(HeldJobTest, ACoverPrintedByItselfGetsItsBlankBackFromTheCoverTray) {
  struct Case {
    const char* name;
    bool partner, marked, refusedNow;
    const char* sheets;  // C printed from the cover tray, B its blank back, P a page from tray 1
  } cases[] = {
      {"marked, the tray takes both sides now", true, true, false, "CBPP"},
      {"not marked: the cover's back is the second page", true, false, false, "CCP"},
      {"marked, the tray still refuses both sides", true, true, true, "CPP"},
      {"without the partner option", false, true, false, "CPP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    plugin_.SetOption("pfsst_DevicePF", "Selvor");
    plugin_.SetOption("pfsst_OEM", c.partner ? "Tunmo" : "");
    DetectDevicePlatform(dev_.pdev);
    plugin_.SetAttribute("*CapSupport_INTERPOSER_BY_PDL:", "True");
    Open({{16, 2}, {404, 1}, {1340, c.partner ? 3 : 1}, {407, 4}, {457, 2}, {265, 1}});
    // The first page, with what the set-up found about the cover's paper.
    ASSERT_TRUE(XlStartPage(&dev_));
    ASSERT_EQ(XlPrepareDrawing(&dev_), 0);
    if (c.marked) dev_.jobSettings.bookletCoverFlag = 1;
    if (c.refusedNow) dev_.pageLayout.outputPaper.duplexAllowed = 0;
    ASSERT_EQ(XlSetColorSpace(&dev_, kXlGray), 0);
    ASSERT_EQ(XlSetBrushGray(&dev_, 0), 0);
    ASSERT_EQ(XlDrawRectangle(&dev_, {300, 300}, {600, 600}), 0);
    ASSERT_TRUE(XlSendPage(&dev_));
    Page(1);
    Page(2);
    const auto job = End();
    plugin_.SetOption("pfsst_DevicePF", "");
    plugin_.SetOption("pfsst_OEM", "");
    DetectDevicePlatform(dev_.pdev);
    plugin_.SetAttribute("*CapSupport_INTERPOSER_BY_PDL:", "False");
    plugin_.SetValues({{404, 0}, {1340, 0}});
    ASSERT_TRUE(job.ok()) << job.Describe();
    std::string sheets;
    for (const auto& op : job.operations)
      if (op.tag == kXlOpBeginPage && op.Get(kXlAttrMediaSource) != nullptr)
        sheets += op.Get(kXlAttrMediaSource)->IntAt() == 4 ? 'P' : 'C';
    ASSERT_EQ(sheets.size(), job.pages.size());
    for (size_t i = 0; i < sheets.size(); ++i)
      if (sheets[i] == 'C' && Ink(job.pages[i]).empty()) sheets[i] = 'B';
    EXPECT_EQ(sheets, c.sheets);
  }
}

// The interposer cover (404 = 1, 1340 = 0) and the end sheet (405 = 1),
// both from the cover tray 4 (media source 6): blank sheets before and
// after the job's pages; held pages give each copy its own, and in reverse
// order the end sheet comes first and the cover last.
TEST_F(HeldJobTest, TheInterposerCoverAndTheEndSheetFrameTheJobsPages) {
  const FakeVelrender::ValueList cover{{404, 1}, {1340, 0}, {407, 4}};
  const FakeVelrender::ValueList end{{405, 1}, {408, 4}};
  struct Case {
    const char* name;
    std::vector<FakeVelrender::ValueList> values;
    const char* sheets;  // C cover, P page, E end sheet
  } cases[] = {
      {"cover", {cover}, "CPPP"},
      {"end sheet", {end}, "PPPE"},
      {"both", {cover, end}, "CPPPE"},
      {"both, two copies the driver makes", {cover, end, {{12, 2}, {18, 1}, {8206, 0}}}, "CPPPECPPPE"},
      {"both, reverse order", {cover, end, {{1312, 1}}}, "EPPPC"},
      {"both, kept for the end", {cover, end, {{1339, 1}}}, "CPPPE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    plugin_.SetAttribute("*CapSupport_INTERPOSER_BY_PDL:", "True");
    // The fake keeps what an earlier case set.
    FakeVelrender::ValueList values{{457, 2}, {265, 1}, {404, 0}, {405, 0}, {1339, 0}};
    for (const auto& more : c.values) values.insert(values.end(), more.begin(), more.end());
    Open(values);
    if (std::string(c.name).find("kept") != std::string::npos) plugin_.SetTmb("A1", "", 7, 9);
    for (int n = 0; n < 3; ++n) Page(n);
    const auto job = End();
    plugin_.SetTmb("", "", 0, 0);
    ASSERT_TRUE(job.ok()) << job.Describe();
    std::string sheets;
    for (const auto& op : job.operations)
      if (op.tag == kXlOpBeginPage && op.Get(kXlAttrMediaSource) != nullptr)
        sheets += op.Get(kXlAttrMediaSource)->IntAt() == 4 ? 'P' : '?';
    ASSERT_EQ(sheets.size(), job.pages.size());
    // The blank sheets from the cover tray, told apart by their place.
    for (size_t i = 0; i < sheets.size(); ++i) {
      if (sheets[i] == 'P') {
        EXPECT_FALSE(Ink(job.pages[i]).empty()) << "sheet " << i;
        continue;
      }
      EXPECT_TRUE(Ink(job.pages[i]).empty()) << "sheet " << i;
      sheets[i] = c.sheets[i];
    }
    EXPECT_EQ(sheets, c.sheets);
  }
  plugin_.SetAttribute("*CapSupport_INTERPOSER_BY_PDL:", "False");
}

// A reset during the document (the page settings changed) that asks for
// another page layout: the 2-up sheet with one page on it ends there, and
// the rest of the job prints one page a sheet, as it would directly; a
// reset that keeps the layout changes nothing.
TEST_F(HeldJobTest, AResetToAnotherLayoutEndsTheSheetAndPrintsSinglePages) {
  const auto direct = Direct(3);
  ASSERT_TRUE(direct.ok()) << direct.Describe();
  for (int after : {2, 1}) {
    SCOPED_TRACE(after);
    SetUp();
    Open({{295, 2}});
    Page(0);
    plugin_.SetValues({{295, after}});
    dev_.flags &= ~kDevDataCacheValid;
    dev_.jobPage.jobFlags |= kJobPageSettingsChanged;
    Page(1);
    Page(2);
    const auto job = End();
    plugin_.SetValues({{295, 1}});
    ASSERT_TRUE(job.ok()) << job.Describe();
    if (after == 2) {
      EXPECT_EQ(job.pages.size(), 2u) << "two pages a sheet still";
      EXPECT_EQ(Count(job.comments, "EndJob with left Nup"), 1) << "only the last sheet's";
      continue;
    }
    ASSERT_EQ(job.pages.size(), 3u);
    EXPECT_EQ(Count(job.comments, "EndJob with left Nup"), 1);
    EXPECT_FALSE(Ink(job.pages[0]).empty());
    EXPECT_FALSE(job.pages[0].pixels == direct.pages[0].pixels) << "the first page in its 2-up cell";
    for (size_t i = 1; i < 3; ++i) EXPECT_TRUE(job.pages[i].pixels == direct.pages[i].pixels) << "page " << i;
  }
}

// A booklet finished by the job header (kind 1 with the capability): the
// job starts at the document's end, its header told the booklet's sides;
// other jobs tell no sides and no manual-duplex sheets.
TEST_F(HeldJobTest, TheJobHeaderHearsTheSidesOfABookletItFinishes) {
  SetUp();
  Open({});
  Page(0);
  ASSERT_TRUE(End().ok());
  EXPECT_EQ(plugin_.JclExtras(), (std::pair<int32_t, int16_t>{0, -1}));

  SetUp();
  plugin_.SetAttribute("*CapSupport_VJCL_BKTP:", "True");
  Open({{321, 2}, {446, 1}, {4364, 0}, {1328, 1}});
  const int headers = plugin_.JclCalls();
  for (int n = 0; n < 5; ++n) Page(n, {{{1000, 1000}, {3960, 6016}}});
  EXPECT_EQ(plugin_.JclCalls(), headers) << "no job header before the end";
  const auto job = End();
  plugin_.SetAttribute("*CapSupport_VJCL_BKTP:", "False");
  ASSERT_TRUE(job.ok()) << job.Describe();
  EXPECT_EQ(plugin_.JclCalls(), headers + 1);
  EXPECT_EQ(plugin_.JclExtras(), (std::pair<int32_t, int16_t>{4, -1})) << "five pages on two sheets";
  EXPECT_EQ(Count(job.comments, "StartPage"), 5);
}

// Manual duplex on the Selvor platform: the job starts at the document's
// end, its header told the sheets (plus one); the backs of every sheet go
// out first, last sheet first, then the fronts for the turned stack, the
// odd last sheet with its blank back.
TEST_F(HeldJobTest, ManualDuplexPrintsTheBacksThenTheFronts) {
  const auto direct = Direct(3, {{16, 2}});
  ASSERT_TRUE(direct.ok()) << direct.Describe();
  SetUp();
  plugin_.SetOption("pfsst_DevicePF", "Selvor");
  plugin_.SetOption("pfsst_ManualDuplex", "True");
  DetectDevicePlatform(dev_.pdev);
  Open({{16, 2}, {1365, 1}});
  const int headers = plugin_.JclCalls();
  for (int n = 0; n < 3; ++n) Page(n);
  EXPECT_EQ(plugin_.JclCalls(), headers) << "no job header before the end";
  const auto job = End();
  plugin_.SetOption("pfsst_DevicePF", "");
  plugin_.SetOption("pfsst_ManualDuplex", "");
  DetectDevicePlatform(dev_.pdev);
  plugin_.SetValues({{1365, 0}});
  ASSERT_TRUE(job.ok()) << job.Describe();
  EXPECT_EQ(plugin_.JclExtras().second, 3) << "two sheets, plus one";
  ASSERT_EQ(job.pages.size(), 4u);
  EXPECT_TRUE(Ink(job.pages[0]).empty()) << "the last sheet's blank back";
  const int order[] = {-1, 1, 0, 2};
  for (size_t i = 1; i < 4; ++i)
    EXPECT_TRUE(job.pages[i].pixels == direct.pages[order[i]].pixels) << "side " << i;
}

// The binding direction every BeginPage tells (FPDD): by the page's
// orientation for single pages, by the booklet's binding and sheet, none
// for sheets of several pages.
TEST_F(HeldJobTest, EachPageTellsTheBindingDirectionOfItsLayout) {
  struct Case {
    const char* name;
    FakeVelrender::ValueList values;
    const char* command;
  } cases[] = {
      {"upright pages", {}, "FPDD=01"},
      {"landscape pages", {{7, 2}}, "FPDD=03"},
      {"a poster folded across", {{321, 1}, {296, 514}, {326, 2}, {344, 1}}, "FPDD=03"},
      {"a booklet bound on the left of an upright sheet", {{321, 2}, {446, 0}}, "FPDD=03"},
      {"two pages a sheet", {{295, 2}}, "FPDD=00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    FakeVelrender::ValueList values{{7, 1}, {326, 0}, {344, 0}};
    values.insert(values.end(), c.values.begin(), c.values.end());
    Open(values);
    Page(0);
    const auto job = End();
    ASSERT_TRUE(job.ok()) << job.Describe();
    std::vector<std::string> binding;
    for (const std::string& comment : job.comments)
      if (comment.rfind("FPDD=", 0) == 0) binding.push_back(comment);
    ASSERT_FALSE(binding.empty());
    for (const std::string& command : binding) EXPECT_EQ(command, c.command);
  }
  plugin_.SetValues({{7, 1}, {326, 0}, {344, 0}});
}

// A form job (336 = 1): its first page is held and becomes the form file at
// the document's end; the printer gets nothing.
TEST_F(HeldJobTest, AFormJobsPageGoesIntoTheFormFileAlone) {
  SetUp();
  // The form's file extension is a string of the module's resources.
  const HMODULE strings = LoadLibraryW(u"velrenda_outputstr.dll");
  ASSERT_NE(strings, nullptr);
  dev_.output.state->resourceLibrary = strings;
  std::filesystem::create_directories(root() / "c" / "Forms");
  Open({{336, 1}});
  plugin_.SetString(338, u"held");
  plugin_.SetString(1829, u"C:\\Forms");
  Page(0);
  // What the job sent so far is all the printer gets; the form file is
  // made when the output is direct.
  ASSERT_EQ(CloseDumpFile(dev_.output.state.get()), 0);
  EXPECT_TRUE(XlEndDoc(&dev_, 0));
  std::ifstream printed(velwin::HostPath(dump_), std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(printed), {}).size(), 0u);
  std::ifstream in(velwin::HostPath(u"C:\\Forms\\held.frm"), std::ios::binary);
  const Bytes form{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(form.empty());
  pxl_testing::Options unframed;
  unframed.mode = pxl_testing::Mode::kStrict;
  unframed.framed = false;
  const auto read = pxl_testing::ReadPclXl(form, unframed);
  ASSERT_TRUE(read.ok()) << read.Describe();
  ASSERT_GE(read.comments.size(), 3u);
  EXPECT_EQ(read.comments[0], "FormResoX=600");
  int frames = 0, rectangles = 0;
  for (const auto& op : read.operations) {
    frames += op.tag == kXlOpBeginPage || op.tag == kXlOpEndPage || op.tag == kXlOpBeginSession;
    rectangles += op.tag == kXlOpRectangle;
  }
  EXPECT_EQ(frames, 0) << "a form has no page or session of its own";
  EXPECT_EQ(rectangles, 1) << "the page's drawing";
  plugin_.SetValues({{336, 0}});
  FreeLibrary(strings);
}

// A booklet of one signature: its pages are played onto the halves of the
// sheet's sides at the end, two under one BeginPage; a side of the last
// sheet with no page left is not printed (face down, it would lie on top).
TEST_F(HeldJobTest, ABookletPutsTwoPagesOnEachSideOfItsSheets) {
  struct Case {
    int pages;
    size_t sides;
    int halvesInked;  // on all sides together
  } cases[] = {{4, 2, 4}, {3, 2, 3}, {8, 4, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages);
    SetUp();
    Open({{321, 2}, {446, 0}, {16, 2}});
    for (int n = 0; n < c.pages; ++n) Page(n, {{{1000, 1000}, {3960, 6016}}});
    EXPECT_TRUE(PageStoreActive(&dev_));
    const auto job = End();
    ASSERT_TRUE(job.ok()) << job.Describe();
    ASSERT_EQ(job.pages.size(), c.sides);
    EXPECT_EQ(Count(job.comments, "StartPage"), c.pages) << "each page's bytes once";
    int inked = 0;
    for (const pxl_testing::Page& side : job.pages) {
      // The fold runs across the middle of the upright sheet: each page
      // fills most of its half, clear of the fold.
      const int fold = side.height / 2;
      for (int half = 0; half < 2; ++half) {
        pxl_testing::Page part = side;
        for (int y = 0; y < side.height; ++y)
          for (int x = 0; x < side.width; ++x)
            if ((y < fold) != (half == 0)) part.pixels[size_t(y) * size_t(side.width) + size_t(x)] = 0xFFFFFF;
        const InkBox box = Ink(part);
        if (box.empty()) continue;
        ++inked;
        EXPECT_GT(box.height(), fold / 3);
        EXPECT_TRUE(half == 0 ? box.bottom < fold : box.top > fold) << "a page stays in its half";
      }
    }
    EXPECT_EQ(inked, c.halvesInked);
  }
}

}  // namespace
