// Where pages land on the sheet, in both languages: velprint prints pages
// with marks that are not symmetric, and the decoded sheets (the ALLA2
// decoder for RQTM, the strict reader's drawing for PCL XL) show where
// each mark went. Landscape pages turn onto the portrait sheet, alone, in
// N-up cells and on the backs of duplex sheets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "printed_job_fixture.h"

namespace placement_road {
namespace {

namespace fs = std::filesystem;
using printed_job::FirstPrintedJob;
using velwin::testing::ShellQuoted;

// The sample's A4 sheet at 600 dpi and its printable margin in pixels.
constexpr int kSheetWidth = 4961, kSheetHeight = 7016, kMargin = 99;
// PCL XL places pages on whole pixels, RQTM on fractions.
constexpr int kSlack = 2;

struct Box {
  int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1 when no ink
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

struct Language {
  const char* name;
  const char* changes;
};
constexpr Language kLanguages[] = {{"RQTM", "PDLKind=RQTM"}, {"PCL XL", "PDLKind=PCL"}};

class PagePlacement : public FirstPrintedJob {
 protected:
  // Prints `pages` and gives, for each decoded sheet, the box of its red
  // and of its blue ink.
  std::vector<std::pair<Box, Box>> RedAndBlue(const std::string& pages, const std::string& changes) {
    const fs::path path = root() / "marks.prn";
    std::ofstream(path, std::ios::binary) << "vel-print 1\nresolution 600\n" << pages;
    std::string out;
    const DWORD job = Print(ShellQuoted(path), "OutputColor=Color " + changes, &out);
    EXPECT_NE(job, 0u) << out;
    const std::string boxes = OnDecodedPages(
        job, "sheets-" + std::to_string(job),
        "from PIL import ImageChops as C\n"
        "  r, g, b = im.convert('RGB').split()\n"
        "  for hi, lo in ((r, b), (b, r)):\n"
        "    x = C.multiply(hi.point(lambda v: 255 if v > 180 else 0), lo.point(lambda v: 255 if v < 80 else 0))"
        ".getbbox()\n"
        "    print('-1 -1 -1 -1' if x is None else '%d %d %d %d' % (x[0], x[1], x[2] - 1, x[3] - 1))",
        "colour");
    std::vector<std::pair<Box, Box>> sheets;
    std::istringstream words(boxes);
    Box red, blue;
    while (words >> red.left >> red.top >> red.right >> red.bottom >> blue.left >> blue.top >> blue.right >>
           blue.bottom)
      sheets.emplace_back(red, blue);
    return sheets;
  }
};

// A wide red mark in the page's top left corner and a small blue one along
// its top edge: together they tell turns and mirrors apart.
const std::string kMarkedPage =
    "page\nbrush solid #FF0000\nrect 0 0 600 300\nbrush solid #0000FF\nrect 1200 0 1300 100\n";

TEST_F(PagePlacement, LandscapePagesTurnOntoTheSheet) {
  Install();
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    const auto portrait = RedAndBlue(kMarkedPage, language.changes);
    ASSERT_EQ(portrait.size(), 1u);
    const auto& [red, blue] = portrait[0];
    EXPECT_NEAR(red.left, kMargin, 1);
    EXPECT_NEAR(red.top, kMargin, 1);
    EXPECT_NEAR(red.Width(), 600, 1);
    EXPECT_NEAR(red.Height(), 300, 1);
    EXPECT_NEAR(blue.left, red.left + 1200, 1);
    EXPECT_NEAR(blue.top, red.top, 1);

    // Turned a quarter to the left: the page's top lies along the sheet's
    // left edge, its left edge along the sheet's bottom.
    const auto landscape = RedAndBlue(kMarkedPage, std::string(language.changes) + " Orientation=LANDSCAPE_CC90");
    ASSERT_EQ(landscape.size(), 1u);
    const auto& [turnedRed, turnedBlue] = landscape[0];
    EXPECT_NEAR(turnedRed.Width(), red.Height(), 1);
    EXPECT_NEAR(turnedRed.Height(), red.Width(), 1);
    EXPECT_NEAR(turnedRed.left, kMargin, 1);
    EXPECT_NEAR(turnedRed.bottom, kSheetHeight - 1 - kMargin, kSlack);
    EXPECT_NEAR(turnedBlue.left, turnedRed.left, 1);
    EXPECT_NEAR(turnedBlue.Width(), 100, 1);
    EXPECT_NEAR(turnedBlue.bottom, turnedRed.bottom - 1200, 1);
  }
}

// The back of a short-edge duplex sheet of landscape pages is its front
// turned half round; a long-edge back is placed as its front.
TEST_F(PagePlacement, LandscapeDuplexBacksFollowTheBinding) {
  Install();
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    for (const char* binding : {"DuplexShortEdge", "DuplexLongEdge"}) {
      SCOPED_TRACE(binding);
      const auto sides = RedAndBlue(kMarkedPage + kMarkedPage, std::string(language.changes) +
                                                                   " Orientation=LANDSCAPE_CC90 Duplex=" + binding);
      ASSERT_EQ(sides.size(), 2u);
      const Box& front = sides[0].first;
      const Box& back = sides[1].first;
      EXPECT_NEAR(front.Width(), 300, 1);
      EXPECT_NEAR(front.Height(), 600, 1);
      EXPECT_NEAR(front.left, kMargin, 1);
      if (std::string(binding) == "DuplexShortEdge") {
        EXPECT_NEAR(back.left, kSheetWidth - 1 - front.right, kSlack);
        EXPECT_NEAR(back.right, kSheetWidth - 1 - front.left, kSlack);
        EXPECT_NEAR(back.top, kSheetHeight - 1 - front.bottom, kSlack);
        EXPECT_NEAR(back.bottom, kSheetHeight - 1 - front.top, kSlack);
        EXPECT_NEAR(sides[1].second.top, kSheetHeight - 1 - sides[0].second.bottom, kSlack);
      } else {
        EXPECT_EQ(back.left, front.left);
        EXPECT_EQ(back.top, front.top);
        EXPECT_EQ(back.right, front.right);
        EXPECT_EQ(back.bottom, front.bottom);
      }
    }
  }
}

// Landscape pages in N-up cells: two a sheet stand upright one above the
// other, four a sheet turn into their cells, read from the sheet turned
// back. Page 1 is red, page 2 blue.
TEST_F(PagePlacement, LandscapePagesFillNupCellsInReadingOrder) {
  Install();
  const std::string pages = "page\nbrush solid #FF0000\nrect 0 0 600 300\npage\nbrush solid #0000FF\nrect 0 0 600 300\n";
  // Half the printable height: the height of a cell of two.
  constexpr int kHalf = (kSheetHeight - 2 * kMargin) / 2;
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    const auto two = RedAndBlue(pages, std::string(language.changes) + " Orientation=LANDSCAPE_CC90 MultipleUp=2Up");
    ASSERT_EQ(two.size(), 1u);
    const auto& [first, second] = two[0];
    EXPECT_NEAR(first.left, kMargin, 1);
    EXPECT_NEAR(first.top, kMargin, 1);
    EXPECT_NEAR(first.Width(), 2 * first.Height(), 2);
    EXPECT_LT(first.Width(), 600);
    EXPECT_EQ(second.left, first.left);
    EXPECT_NEAR(second.top, first.top + kHalf, kSlack);
    EXPECT_EQ(second.Width(), first.Width());

    const auto four = RedAndBlue(pages, std::string(language.changes) + " Orientation=LANDSCAPE_CC90 MultipleUp=4Up");
    ASSERT_EQ(four.size(), 1u);
    const auto& [one, next] = four[0];
    EXPECT_NEAR(one.Height(), 2 * one.Width(), 2);
    EXPECT_NEAR(one.left, kMargin, 1);
    EXPECT_NEAR(one.bottom, kSheetHeight - 1 - kMargin, kSlack);
    EXPECT_EQ(next.left, one.left);
    EXPECT_NEAR(next.bottom, one.bottom - kHalf, kSlack);
  }
}

// Ink drawn past the page's edges stops at the device's image area: from
// the printable origin to its far edge, the pixel it starts in included,
// in both languages, however the page is turned or placed on the sheet.
TEST_F(PagePlacement, InkPastThePrintableAreaStopsAtTheImageArea) {
  Install();
  // Past every edge of the sheet, even from a page scaled into an N-up cell.
  const std::string flood = "page\nbrush solid #FF0000\nrect -9000 -9000 16000 16000\n";
  // The sample's A4 image area at 600 dpi: its far edges lie at 4861.4 and
  // 6916.5 (a 7015.7-pixel sheet less its 99.2-pixel margin). The graphics
  // library's page keeps one more row at the bottom.
  constexpr int kRight = 4861;
  const struct {
    Language language;
    int bottom;
  } languages[] = {{kLanguages[0], 6917}, {kLanguages[1], 6916}};
  for (const auto& [language, bottom] : languages) {
    for (const char* layout : {"Orientation=PORTRAIT", "Orientation=LANDSCAPE_CC90", "MultipleUp=2Up"}) {
      SCOPED_TRACE(std::string(language.name) + " " + layout);
      const auto sheets = RedAndBlue(flood, std::string(language.changes) + " " + layout);
      ASSERT_EQ(sheets.size(), 1u);
      const Box& ink = sheets[0].first;
      EXPECT_EQ(ink.left, kMargin);
      EXPECT_EQ(ink.top, kMargin);
      EXPECT_EQ(ink.right, kRight);
      EXPECT_EQ(ink.bottom, bottom);
    }
  }
}

// The paper-offset escape moves the origin of what is drawn next as the
// plug-in's stamps and headers expect: the sheet's printable corner moved
// by the offset, in the sheet's direction and at the sheet's size, on one
// page a sheet, N-up sheets and booklets alike; the page's own drawing
// before it stays in its cell. Both languages put it in the same place.
TEST_F(PagePlacement, DrawingAfterAPaperOffsetStartsAtTheMovedSheetOrigin) {
  Install();
  // (600, 300) device pixels, then a 100-pixel blue square at the origin.
  const std::string page =
      "page\nbrush solid #FF0000\nrect 0 0 600 300\nescape 0x5004 580200002c010000\n"
      "brush solid #0000FF\nrect 0 0 100 100\n";
  struct Case {
    const char* layout;
    size_t sheets;
    bool turned;  // the sheet is placed landscape
  } cases[] = {{"MultipleUp=1Up", 2, false},
               {"MultipleUp=2Up", 1, true},
               {"MultipleUp=4Up", 1, false},
               {"PageLayout=Booklet", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const auto rqtm = RedAndBlue(page + page, std::string("PDLKind=RQTM ") + c.layout);
    const auto pcl = RedAndBlue(page + page, std::string("PDLKind=PCL ") + c.layout);
    ASSERT_EQ(rqtm.size(), c.sheets);
    ASSERT_EQ(pcl.size(), c.sheets);
    for (size_t sheet = 0; sheet < c.sheets; ++sheet) {
      SCOPED_TRACE(sheet);
      const Box& blue = pcl[sheet].second;
      const Box& reference = rqtm[sheet].second;
      EXPECT_NEAR(blue.Width(), 100, 1);
      EXPECT_NEAR(blue.Height(), 100, 1);
      EXPECT_NEAR(blue.left, reference.left, kSlack);
      EXPECT_NEAR(blue.top, reference.top, kSlack);
      // The pages' own marks: where the layout puts them, not moved.
      const Box& red = pcl[sheet].first;
      EXPECT_NEAR(red.left, rqtm[sheet].first.left, kSlack);
      EXPECT_NEAR(red.top, rqtm[sheet].first.top, kSlack);
      EXPECT_NEAR(red.Width(), rqtm[sheet].first.Width(), kSlack);
      EXPECT_NEAR(red.Height(), rqtm[sheet].first.Height(), kSlack);
    }
    if (!c.turned) {
      EXPECT_EQ(pcl[0].second.left, kMargin + 600);
      EXPECT_EQ(pcl[0].second.top, kMargin + 300);
    } else {
      // Turned onto the upright sheet: the offset's x runs up from the
      // sheet's bottom edge, its y along it from the left.
      EXPECT_NEAR(pcl[0].second.left, kMargin + 300, kSlack);
      EXPECT_NEAR(pcl[0].second.bottom, kSheetHeight - 1 - kMargin - 600, kSlack);
    }
  }
}


// Print margins saved with the preferences stay blank on the sheet: the
// image area starts and ends at the user's margins on each side, not
// centred on the paper, in both languages. The margins name the sheet's
// sides: a landscape page turned onto the sheet leaves the same bands. A
// page flooded past its edges shows where the area lies; the marked page,
// where the page's drawing starts.
TEST_F(PagePlacement, UserMarginsStayBlankOnTheSheet) {
  Install();
  // 20, 15, 10 and 25 mm for any paper: at 600 dpi 472.4, 354.3, 236.2
  // and 590.6 pixels of the A4 sheet.
  const velwin::testing::ToolRun saved = velwin::testing::RunTool(Machine() + Bin() +
                                "velctl set Corvus --save preferences SpecifyMargins=On SpecifyMarginsPaperSize=Off "
                                "Margins_Left=200 Margins_Right=150 Margins_Top=100 Margins_Bottom=250");
  ASSERT_EQ(saved.exit_code, 0) << saved.out;
  constexpr int kLeft = 472, kTop = 236, kRight = kSheetWidth - 1 - 354, kBottom = kSheetHeight - 1 - 591;
  const std::string flood = "page\nbrush solid #FF0000\nrect -9000 -9000 16000 16000\n";
  // Each edge within 2 pixels (the languages round the area's corner and
  // size apart).
  constexpr int kEdgeSlack = 2;
  for (const Language& language : kLanguages) {
    for (const char* orientation : {"PORTRAIT", "LANDSCAPE_CC90"}) {
      SCOPED_TRACE(std::string(language.name) + " " + orientation);
      const std::string changes = std::string(language.changes) + " Orientation=" + orientation;
      const auto sheets = RedAndBlue(flood, changes);
      ASSERT_EQ(sheets.size(), 1u);
      const Box& ink = sheets[0].first;
      EXPECT_NEAR(ink.left, kLeft, kEdgeSlack);
      EXPECT_NEAR(ink.top, kTop, kEdgeSlack);
      EXPECT_NEAR(ink.right, kRight, kEdgeSlack);
      EXPECT_NEAR(ink.bottom, kBottom, kEdgeSlack);
      // The page's drawing starts at the area's corner: upright its top
      // left, turned its bottom left (the page's top lies along the
      // sheet's left edge).
      const auto marked = RedAndBlue(kMarkedPage, changes);
      ASSERT_EQ(marked.size(), 1u);
      const auto& [red, blue] = marked[0];
      const bool upright = std::string(orientation) == "PORTRAIT";
      EXPECT_NEAR(red.left, kLeft, kEdgeSlack);
      EXPECT_NEAR(blue.left, kLeft + (upright ? 1200 : 0), kEdgeSlack);
      if (upright) {
        EXPECT_NEAR(red.top, kTop, kEdgeSlack);
        EXPECT_NEAR(red.Width(), 600, kEdgeSlack);
        EXPECT_NEAR(red.Height(), 300, kEdgeSlack);
        EXPECT_NEAR(blue.top, kTop, kEdgeSlack);
      } else {
        EXPECT_NEAR(red.bottom, kBottom, kEdgeSlack);
        EXPECT_NEAR(red.Width(), 300, kEdgeSlack);
        EXPECT_NEAR(red.Height(), 600, kEdgeSlack);
        EXPECT_NEAR(blue.bottom, kBottom - 1200, kEdgeSlack);
      }
    }
  }
}

}  // namespace
}  // namespace placement_road
