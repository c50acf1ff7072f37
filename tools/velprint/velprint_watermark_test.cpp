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
#include "pclxl/testing/reader/pxl_reader.h"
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

  // The one page of a job that names no marks itself, printed after the
  // script worked on the printing preferences (an empty page on failure).
  PageInk PageAfterSheet(const std::string& script) {
    InstallWholeDriver();
    const ToolRun sheet = Sheet("document", script);
    EXPECT_EQ(sheet.exit_code, 0) << sheet.out;
    std::string out;
    const DWORD job = Print(Squares(1), "OutputColor=Color", &out);
    EXPECT_NE(job, 0u) << out;
    const std::vector<PageInk> pages = job ? Decode(job) : std::vector<PageInk>{};
    EXPECT_EQ(pages.size(), 1u) << out;
    return pages.empty() ? PageInk{} : pages[0];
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
  InstallWholeDriver();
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

// A watermark picked from the layout tab's menu prints on the next job,
// which names none itself.
TEST_F(PrintedMarks, TheWatermarkPickedOnTheSheetPrints) {
  ExpectCentredWatermark(PageAfterSheet("tab 3\nmenu 1671 Confidential\nok\n"));
}

// The date switched on in the header and footer dialog (a double click on
// its row) and placed at the bottom left prints there on the next job,
// which names no item itself; nothing prints at the top.
TEST_F(PrintedMarks, TheItemChosenInTheHeaderDialogPrintsAtItsPlace) {
  const PageInk page = PageAfterSheet("tab 3\nclick 24940\ndclick 24901\nselect 24919 Bottom Left\nok\nok\n");
  EXPECT_TRUE(page.blackTop.Empty());
  ASSERT_FALSE(page.blackBottom.Empty());
  EXPECT_LT(page.blackBottom.left, page.width / 20);
  EXPECT_LT(page.blackBottom.right, page.width / 2);
}

TEST_F(PrintedMarks, NoWatermarkNoInkButThePagesOwn) {
  InstallWholeDriver();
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
  InstallWholeDriver();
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
  InstallWholeDriver();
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

// A user's bitmap watermark, added with velctl as the edit dialog saves one.
class PrintedBitmapMarks : public PrintedMarks {
 protected:
  // A 24-bit 60 x 30 BMP at C:\\wm.bmp: magenta left half, green right half,
  // a black row along the top, so that a turned or mirrored copy shows.
  // Another name and other magenta and green levels for the forms that
  // keep fewer bits of each colour.
  void WriteBitmap(const std::string& name = "wm.bmp", int magenta = 200, int green = 160) {
    const ToolRun made = RunTool(
        "/usr/bin/python3 -c " +
        ShellQuoted("import sys\nfrom PIL import Image\nm, g = int(sys.argv[2]), int(sys.argv[3])\n"
                    "im = Image.new('RGB', (60, 30), (0, g, 0))\n"
                    "for x in range(60):\n  for y in range(30):\n"
                    "    im.putpixel((x, y), (0, 0, 0) if y < 3 else (m, 0, m) if x < 30 else (0, g, 0))\n"
                    "im.save(sys.argv[1])\n") +
        " " + ShellQuoted(root() / "c" / name) + " " + std::to_string(magenta) + " " + std::to_string(green));
    ASSERT_EQ(made.exit_code, 0) << made.out;
  }
  ToolRun AddWatermark(const std::string& name, const std::string& file) {
    return RunTool(Machine() + Bin() + "velctl watermark Corvus add " + name + " wmType=Bitmap " +
                   ShellQuoted("wmBitmap=C:\\" + file) + " wmScale=400");
  }

  // Where the bitmap's ink lies on each decoded page and whether every
  // bitmap pixel's centre there holds that pixel's colour: "L T R B OK" a
  // page, "-1 -1 -1 -1 0" with no bitmap ink.
  std::string BitmapOnPages(const std::string& folder, const std::string& source = "wm.bmp", int magenta = 200,
                            int green = 160) {
    const ToolRun look = RunTool(
        "/usr/bin/python3 -c " +
        ShellQuoted("import sys, glob\nfrom PIL import Image, ImageChops as C\n"
                    "src = Image.open(sys.argv[2]).convert('RGB'); mv, gv = int(sys.argv[3]), int(sys.argv[4])\n"
                    "for p in sorted(glob.glob(sys.argv[1] + '/page-*.png'), key=lambda s: int(s.split('-')[-1][:-4])):\n"
                    "  im = Image.open(p).convert('RGB'); r, g, b = im.split()\n"
                    "  ink = C.lighter(r.point(lambda v: 255 if v == mv else 0), g.point(lambda v: 255 if v == gv else 0))\n"
                    "  box = ink.getbbox()\n"
                    "  if box is None:\n    print(-1, -1, -1, -1, 0); continue\n"
                    "  l, t, rt, bt = box; w = rt - l; h = (bt - t) * 30 / 27; t = bt - h\n"
                    "  ok = all(im.getpixel((int(l + (i + 0.5) * w / 60), int(t + (j + 0.5) * h / 30))) == src.getpixel((i, j))\n"
                    "           for i in range(60) for j in range(30))\n"
                    "  print(l, int(t + 0.5), rt - 1, bt - 1, int(ok))\n") +
        " " + ShellQuoted(folder) + " " + ShellQuoted(root() / "c" / source) + " " + std::to_string(magenta) + " " +
        std::to_string(green));
    EXPECT_EQ(look.exit_code, 0) << look.out;
    return look.out;
  }
};

// A picture chosen in the watermark edit dialog prints on the next job,
// pixel for pixel, at its size (100 %).
TEST_F(PrintedBitmapMarks, ThePictureChosenInTheDialogPrints) {
  InstallWholeDriver();
  WriteBitmap();
  const ToolRun sheet = Sheet("document", "tab 3\nmenu 1671 New\nkey a ctrl\ntype 41002 Logo\nselect 41006 Picture\n"
                                          "file C:\\wm.bmp\nclick 41011\nok\nok\n");
  ASSERT_EQ(sheet.exit_code, 0) << sheet.out;
  std::string out;
  const DWORD job = Print(Squares(1), "OutputColor=Color", &out);
  ASSERT_NE(job, 0u) << out;
  ASSERT_EQ(Decode(job).size(), 1u);
  std::istringstream in(BitmapOnPages((root() / ("pages-" + std::to_string(job))).string()));
  int left, top, right, bottom, matches;
  ASSERT_TRUE(in >> left >> top >> right >> bottom >> matches);
  ASSERT_GE(left, 0) << "the bitmap is on the page";
  EXPECT_TRUE(matches) << "each bitmap pixel is drawn in its colour";
  EXPECT_NEAR(right - left + 1, 60 * 600 / 96, 2);
}

// The bitmap prints in both languages where the placement puts it (centred,
// 400 %), pixel for pixel; without the watermark those pixels stay white.
TEST_F(PrintedBitmapMarks, TheBitmapPrintsInBothLanguagesWhereItLies) {
  InstallWholeDriver();
  WriteBitmap();
  ToolRun added = AddWatermark("Logo", "wm.bmp");
  ASSERT_EQ(added.exit_code, 0) << added.out;
  struct Road {
    const char* changes;
    bool pclxl;
  };
  for (const Road& road : {Road{"OutputColor=Color wmName=Logo", false}, Road{"OutputColor=Color", false},
                           Road{"PDLKind=PCL OutputColor=Color wmName=Logo", true}}) {
    SCOPED_TRACE(road.changes);
    std::string out;
    const DWORD job = Print(Squares(1), road.changes, &out);
    ASSERT_NE(job, 0u) << out;
    std::string folder = (root() / ("pages-" + std::to_string(job))).string();
    if (road.pclxl) {
      ASSERT_EQ(DrawPclXl(job).size(), 1u);
      folder = (root() / ("pxl-" + std::to_string(job))).string();
    } else {
      ASSERT_EQ(Decode(job).size(), 1u);
    }
    std::istringstream in(BitmapOnPages(folder));
    int left, top, right, bottom, matches;
    ASSERT_TRUE(in >> left >> top >> right >> bottom >> matches);
    if (std::string(road.changes).find("wmName") == std::string::npos) {
      EXPECT_EQ(left, -1) << "no watermark, no bitmap ink";
      continue;
    }
    ASSERT_GE(left, 0) << "the bitmap is on the page";
    EXPECT_TRUE(matches) << "each bitmap pixel is drawn in its colour";
    // 60 x 30 pixels at 96 dpi, 400 %: 1000 x 500 device pixels at 600
    // dpi (150 dpi as the PCL XL reader draws), centred on the page.
    const int scale = road.pclxl ? 150 : 600;
    EXPECT_NEAR(right - left + 1, 60 * 4 * scale / 96, 2);
    EXPECT_NEAR(bottom - top + 1, 30 * 4 * scale / 96, 2);
  }
}

// The other forms the system's loader reads (ImageMagick's 32-bit and
// 16-bit bit fields, its RLE8, rows turned top-down) are taken when the
// watermark is added and print in both languages, pixel for pixel.
TEST_F(PrintedBitmapMarks, OtherBitmapFormsAreAddedAndPrint) {
  InstallWholeDriver();
  WriteBitmap();
  WriteBitmap("wm565.bmp", 206, 162);  // levels 5 and 6 bits keep exactly
  const auto c = root() / "c";
  const std::string top =
      "import sys, struct\nd = bytearray(open(sys.argv[1], 'rb').read())\n"
      "off = struct.unpack_from('<I', d, 10)[0]; w, h = struct.unpack_from('<ii', d, 18); s = (w * 3 + 3) // 4 * 4\n"
      "rows = [d[off + i * s:off + (i + 1) * s] for i in range(h)]\n"
      "d[off:off + s * h] = b''.join(reversed(rows)); struct.pack_into('<i', d, 22, -h)\n"
      "open(sys.argv[2], 'wb').write(d)\n";
  struct Form {
    const char* file;
    std::string made;
    const char* source;
    int magenta, green;
    int bits, compression, height;  // as the file states them
  };
  const Form forms[] = {
      {"wm32.bmp", "convert wm.bmp -type TrueColorAlpha BMP:wm32.bmp", "wm.bmp", 200, 160, 32, 3, 30},
      {"wm16.bmp", "convert wm565.bmp -define bmp:subtype=RGB565 BMP:wm16.bmp", "wm565.bmp", 206, 162, 16, 3, 30},
      {"rle8.bmp", "convert wm.bmp -type palette -compress RLE BMP3:rle8.bmp", "wm.bmp", 200, 160, 8, 1, 30},
      {"top.bmp", "/usr/bin/python3 -c " + ShellQuoted(top) + " wm.bmp top.bmp", "wm.bmp", 200, 160, 24, 0, -30},
  };
  int n = 0;
  for (const Form& form : forms) {
    SCOPED_TRACE(form.file);
    const ToolRun made = RunTool("cd " + ShellQuoted(c) + " && " + form.made);
    ASSERT_EQ(made.exit_code, 0) << made.out;
    std::ifstream in(c / form.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), 54u);
    auto field = [&](size_t at, size_t size) {
      int64_t v = 0;
      for (size_t k = 0; k < size; ++k) v |= int64_t(uint8_t(bytes[at + k])) << (8 * k);
      return size == 4 && v >= 0x80000000LL ? v - 0x100000000LL : v;
    };
    ASSERT_EQ(field(28, 2), form.bits);
    ASSERT_EQ(field(30, 4), form.compression);
    ASSERT_EQ(field(22, 4), form.height);
    const std::string name = "Form" + std::to_string(n++);
    const ToolRun added = AddWatermark(name, form.file);
    ASSERT_EQ(added.exit_code, 0) << added.out;
    for (const bool pclxl : {false, true}) {
      SCOPED_TRACE(pclxl ? "PCL XL" : "RQTM");
      std::string out;
      const DWORD job = Print(Squares(1), std::string(pclxl ? "PDLKind=PCL " : "") + "OutputColor=Color wmName=" + name,
                              &out);
      ASSERT_NE(job, 0u) << out;
      std::string folder = (root() / ("pages-" + std::to_string(job))).string();
      if (pclxl) {
        ASSERT_EQ(DrawPclXl(job).size(), 1u);
        folder = (root() / ("pxl-" + std::to_string(job))).string();
      } else {
        ASSERT_EQ(Decode(job).size(), 1u);
      }
      std::istringstream look(BitmapOnPages(folder, form.source, form.magenta, form.green));
      int left, top_, right, bottom, matches;
      ASSERT_TRUE(look >> left >> top_ >> right >> bottom >> matches);
      ASSERT_GE(left, 0) << "the bitmap is on the page";
      EXPECT_TRUE(matches) << "each bitmap pixel is drawn in its colour";
      const int scale = pclxl ? 150 : 600;
      EXPECT_NEAR(right - left + 1, 60 * 4 * scale / 96, 2);
      EXPECT_NEAR(bottom - top_ + 1, 30 * 4 * scale / 96, 2);
    }
  }
}

// A file the pages could not draw is refused when the watermark is added,
// with the reason; nothing is stored.
TEST_F(PrintedBitmapMarks, AnUnreadableBitmapIsRefusedWhenAdded) {
  InstallWholeDriver();
  WriteBitmap();
  const auto c = root() / "c";
  std::ifstream in(c / "wm.bmp", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), {});
  std::ofstream(c / "cut.bmp", std::ios::binary) << whole.substr(0, whole.size() / 2);
  std::string lying = whole;
  lying[19] = 1;  // 316 pixels wide: more rows than the file holds
  std::ofstream(c / "lying.bmp", std::ios::binary) << lying;
  std::string huge = whole;
  huge[21] = '\x7F';  // over two thousand million pixels wide
  std::ofstream(c / "huge.bmp", std::ios::binary) << huge;
  std::string coded = whole;
  coded[30] = 1;  // run-length coded
  std::ofstream(c / "coded.bmp", std::ios::binary) << coded;
  std::ofstream(c / "picture.gif", std::ios::binary) << "GIF89a\x01\x00\x01\x00";
  struct Case {
    const char* file;
    const char* why;
  };
  const Case cases[] = {
      {"cut.bmp", "is cut short in its pixels"},
      {"lying.bmp", "is cut short in its pixels"},
      {"huge.bmp", "has a width or height outside 1 to 32768 or more than 2^25 pixels"},
      {"coded.bmp", "is not a bitmap of 1, 4, 8, 16, 24 or 32 bits per pixel, plain, in bit fields or run-length coded"},
      {"picture.gif", "is not a BMP file"},
      {"missing.bmp", "cannot be opened"},
  };
  for (const Case& k : cases) {
    const ToolRun run = AddWatermark("Bad", k.file);
    EXPECT_EQ(run.exit_code, 1) << k.file;
    EXPECT_NE(run.out.find(std::string("not saved: the bitmap file ") + "C:\\" + k.file + " " + k.why),
              std::string::npos)
        << run.out;
  }
  const ToolRun list = RunTool(Machine() + Bin() + "velctl watermark Corvus list");
  EXPECT_EQ(list.out.find("Bad"), std::string::npos) << list.out;
}

// A 1 x 1 bitmap repeated over an A4 page at 600 dpi would be some 900,000
// tiles: the page's watermark is refused as an unreadable watermark setting
// is (the page step fails), said in a debugger text, in moments.
TEST_F(PrintedBitmapMarks, ARepeatedDotIsRefused) {
  InstallWholeDriver();
  const ToolRun made = RunTool("/usr/bin/python3 -c " +
                               ShellQuoted("import sys\nfrom PIL import Image\nImage.new('RGB', (1, 1)).save(sys.argv[1])\n") +
                               " " + ShellQuoted(root() / "c" / "dot.bmp"));
  ASSERT_EQ(made.exit_code, 0) << made.out;
  const ToolRun added = RunTool(Machine() + Bin() + "velctl watermark Corvus add Dot wmType=Bitmap " +
                                ShellQuoted("wmBitmap=C:\\dot.bmp") + " wmScale=100 wmRepeatOnWholePage=On");
  ASSERT_EQ(added.exit_code, 0) << added.out;
  const ToolRun run = RunTool(Machine() + Bin() + "velprint print Corvus " + Squares(1) +
                              " OutputColor=Color wmName=Dot");
  EXPECT_NE(run.out.find("watermark: the repeated bitmap needs more than 10000 tiles a page; not drawn"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.exit_code, 0);
  // velprint's own message names the driver's reason (without the debug output on the terminal).
  const size_t failed = run.out.find("the page's end failed: EndPage: ");
  ASSERT_NE(failed, std::string::npos) << run.out;
  const std::string line = run.out.substr(failed, run.out.find('\n', failed) - failed);
  EXPECT_TRUE(line.ends_with("(watermark: the repeated bitmap needs more than 10000 tiles a page; not drawn)")) << line;
}

}  // namespace
}  // namespace watermark_road
