// Watermarks, headers and footers on printed pages: velprint prints through
// velui's document events, the rendering plug-in and the RQTM or PCL XL
// module; the pages are decoded by the test suite's ALLA2 decoder (velprint
// decode) or drawn by the independent PCL XL reader, and Pillow says where
// each colour's ink lies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "printed_job_fixture.h"
#include "pxl_reader.h"
#include "velwin/testing/tool_run.h"

namespace watermark_road {
namespace {

using printed_job::FirstPrintedJob;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

// The box of one kind of ink on a decoded page, in page pixels; empty when
// the page has none of it.
struct Ink {
  int left = -1, top = -1, right = -1, bottom = -1;
  bool Empty() const { return left < 0; }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (top + bottom) / 2; }
};

struct PageInk {
  int width = 0, height = 0;
  Ink pink, black, blue;
  Ink blackTop, blackBottom;  // black ink in the page's top and bottom tenths
  std::string bottomPrint;    // a digest of the bottom tenth's black ink
};

class PrintedMarks : public FirstPrintedJob {
 protected:
  // A document whose pages each hold one blue square at the left edge's
  // middle, so that the page counts as drawn on.
  std::string Squares(int pages) {
    std::string text = "vel-print 1\nresolution 600\n";
    for (int i = 0; i < pages; ++i) text += "page\nbrush solid #0000FF\nrect 300 3000 500 3200\n";
    const auto path = root() / "squares.prn";
    std::ofstream(path, std::ios::binary) << text;
    return ShellQuoted(path);
  }

  // The ink of every decoded page of a job: the lightened red of the
  // sample's "Confidential" watermark, black and blue.
  std::vector<PageInk> Decode(DWORD job) {
    const std::string folder = (root() / ("pages-" + std::to_string(job))).string();
    const ToolRun decode =
        RunTool(Machine() + Bin() + "velprint decode " + ShellQuoted(folder) + " Corvus " + std::to_string(job) +
               " --mode colour");
    EXPECT_EQ(decode.exit_code, 0) << decode.out;
    return Look(folder);
  }

  // A PCL XL job's pages as the independent reader draws them.
  std::vector<PageInk> DrawPclXl(DWORD job) {
    const auto data = velwin::spooler::ReadJobData(u"Corvus", job);
    if (!data) return {};
    const std::vector<uint8_t> bytes(data->begin(), data->end());
    pxl_testing::Options options;
    options.dpi = 150;
    const pxl_testing::Result result = pxl_testing::ReadPclXl(bytes, options);
    EXPECT_TRUE(result.ok()) << result.Describe();
    const auto folder = root() / ("pxl-" + std::to_string(job));
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < result.pages.size(); ++i)
      EXPECT_TRUE(pxl_testing::WritePagePng(result.pages[i], folder / ("page-" + std::to_string(i + 1) + ".png")));
    return Look(folder.string());
  }

  std::vector<PageInk> Look(const std::string& folder) {
    const ToolRun look = RunTool(
        "/usr/bin/python3 -c " +
        ShellQuoted("import sys, glob, hashlib\nfrom PIL import Image, ImageChops as C\n"
                    "def box(mask):\n"
                    "  b = mask.getbbox()\n"
                    "  return '-1 -1 -1 -1' if b is None else '%d %d %d %d' % (b[0], b[1], b[2] - 1, b[3] - 1)\n"
                    "def where(band, test):\n"
                    "  return band.point(lambda v: 255 if test(v) else 0)\n"
                    "for p in sorted(glob.glob(sys.argv[1] + '/page-*.png'), key=lambda s: int(s.split('-')[-1][:-4])):\n"
                    "  im = Image.open(p).convert('RGB'); r, g, b = im.split()\n"
                    "  dark = lambda band: where(band, lambda v: v < 80)\n"
                    "  pink = C.multiply(C.multiply(where(r, lambda v: v > 200), where(g, lambda v: 60 < v < 180)),\n"
                    "                    where(C.difference(g, b), lambda v: v < 30))\n"
                    "  black = C.multiply(C.multiply(dark(r), dark(g)), dark(b))\n"
                    "  blue = C.multiply(C.multiply(dark(r), dark(g)), where(b, lambda v: v > 180))\n"
                    "  w, h = im.size; top = black.crop((0, 0, w, h // 10)); bottom = black.crop((0, h - h // 10, w, h))\n"
                    "  low = bottom.getbbox(); low = '-1 -1 -1 -1' if low is None else '%d %d %d %d' % (low[0], low[1] + h - h // 10, low[2] - 1, low[3] - 1 + h - h // 10)\n"
                    "  print(w, h, box(pink), box(black), box(blue), box(top), low, hashlib.md5(bottom.tobytes()).hexdigest())\n") +
        " " + ShellQuoted(folder));
    EXPECT_EQ(look.exit_code, 0) << look.out;
    std::vector<PageInk> pages;
    std::istringstream in(look.out);
    PageInk page;
    while (in >> page.width >> page.height >> page.pink.left >> page.pink.top >> page.pink.right >>
           page.pink.bottom >> page.black.left >> page.black.top >> page.black.right >> page.black.bottom >>
           page.blue.left >> page.blue.top >> page.blue.right >> page.blue.bottom >> page.blackTop.left >>
           page.blackTop.top >> page.blackTop.right >> page.blackTop.bottom >> page.blackBottom.left >>
           page.blackBottom.top >> page.blackBottom.right >> page.blackBottom.bottom >> page.bottomPrint)
      pages.push_back(page);
    return pages;
  }
};

// The sample's "Confidential": red at 60 % density (255, 102, 102), turned
// by 45 degrees about the centre of the printable area.
constexpr char kWatermark[] = "OutputColor=Color wmName=Confidential";
// With it, the user name at the top left and the page number at the bottom
// centre; the items print once a sheet, with the watermark.
constexpr char kItems[] =
    " WatermarkOnSheet=On HFUserNameToPrint=On HFUserNamePosition=LeftTop HFPageNumberToPrint=On "
    "HFPageNumberPosition=Bottom HFFontSize=14";

void ExpectCentredWatermark(const PageInk& page) {
  ASSERT_FALSE(page.pink.Empty());
  EXPECT_NEAR(page.pink.CentreX(), page.width / 2, page.width / 20);
  EXPECT_NEAR(page.pink.CentreY(), page.height / 2, page.height / 20);
  // Turned text: its box is about as tall as it is wide.
  const int w = page.pink.right - page.pink.left, h = page.pink.bottom - page.pink.top;
  EXPECT_GT(w, page.width / 3);
  EXPECT_NEAR(h, w, w / 5);
  EXPECT_FALSE(page.blue.Empty()) << "the page's own drawing stays";
}

// The user name at the top left, the page number centred at the bottom, and
// no other black ink.
void ExpectItems(const PageInk& page) {
  ASSERT_FALSE(page.blackTop.Empty());
  ASSERT_FALSE(page.blackBottom.Empty());
  EXPECT_LT(page.blackTop.left, page.width / 20);
  EXPECT_LT(page.blackTop.right, page.width / 4);
  EXPECT_NEAR(page.blackBottom.CentreX(), page.width / 2, page.width / 20);
  EXPECT_EQ(page.black.top, page.blackTop.top);
  EXPECT_EQ(page.black.bottom, page.blackBottom.bottom);
}

TEST_F(PrintedMarks, TheWatermarkLiesWhereItsPlacementSays) {
  Install(true, {}, true);
  std::string out;
  const DWORD job = Print(Squares(2), kWatermark, &out);
  ASSERT_NE(job, 0u) << out;
  const std::vector<PageInk> pages = Decode(job);
  ASSERT_EQ(pages.size(), 2u) << out;
  for (const PageInk& page : pages) {
    ExpectCentredWatermark(page);
    EXPECT_TRUE(page.black.Empty()) << "no header or footer was asked for";
  }
}

TEST_F(PrintedMarks, NoWatermarkNoInkButThePagesOwn) {
  Install(true, {}, true);
  std::string out;
  const DWORD job = Print(Squares(1), "OutputColor=Color", &out);
  ASSERT_NE(job, 0u) << out;
  const std::vector<PageInk> pages = Decode(job);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(pages[0].pink.Empty());
  EXPECT_TRUE(pages[0].black.Empty());
  EXPECT_FALSE(pages[0].blue.Empty());
}

TEST_F(PrintedMarks, HeaderAndFooterItemsOnEveryPage) {
  Install(true, {}, true);
  std::string out;
  const DWORD job = Print(Squares(2), std::string(kWatermark) + kItems, &out);
  ASSERT_NE(job, 0u) << out;
  const std::vector<PageInk> pages = Decode(job);
  ASSERT_EQ(pages.size(), 2u) << out;
  for (const PageInk& page : pages) {
    ExpectItems(page);
    ExpectCentredWatermark(page);
  }
  EXPECT_NE(pages[0].bottomPrint, pages[1].bottomPrint) << "each page prints its own number";
}

TEST_F(PrintedMarks, PclXlPagesCarryTheWatermarkAndTheItems) {
  Install(true, {}, true);
  std::string out;
  const DWORD job = Print(Squares(2), std::string("PDLKind=PCL ") + kWatermark + kItems, &out);
  ASSERT_NE(job, 0u) << out;
  const std::vector<PageInk> pages = DrawPclXl(job);
  ASSERT_EQ(pages.size(), 2u) << out;
  for (const PageInk& page : pages) {
    ExpectItems(page);
    ExpectCentredWatermark(page);
  }
  EXPECT_NE(pages[0].bottomPrint, pages[1].bottomPrint) << "each page prints its own number";
}

}  // namespace
}  // namespace watermark_road
