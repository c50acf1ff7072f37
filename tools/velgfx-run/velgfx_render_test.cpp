// The shipped library renders a script to a page a person can look at: the
// rectangles sample goes through the imager, the page manager, the
// renderer and the edge sink's PDF formatter; qpdf checks the file and
// pdftoppm renders it, and the rectangles must be where and what colour
// the script says.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "velwin/testing/ppm_picture.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

namespace fs = std::filesystem;
using velwin::testing::PpmPicture;
using velwin::testing::ReadPpm;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using velwin::testing::ToolRun;

class RenderedPage : public velwin::testing::SysRootTest {};

TEST_F(RenderedPage, RectanglesSampleBecomesACheckedPdfWithTheRectanglesInPlace) {
  fs::create_directories(root() / "c" / "Out");
  const std::string bin = velwin::testing::BinDir().string() + "/";
  const ToolRun run = RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run --out 'C:\\Out\\r.pdf' " +
                              std::string(VEL_SAMPLES) + "/gfx/rectangles.gfx");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const fs::path pdf = root() / "c" / "Out" / "r.pdf";
  ASSERT_TRUE(fs::exists(pdf));

  const ToolRun check = RunTool("qpdf --check " + ShellQuoted(pdf));
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
  const ToolRun info = RunTool("pdfinfo " + ShellQuoted(pdf));
  EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;

  // At the page's own 100 dpi every device pixel is one picture pixel.
  const fs::path prefix = root() / "page";
  const ToolRun render = RunTool("pdftoppm -r 100 " + ShellQuoted(pdf) + " " + ShellQuoted(prefix));
  ASSERT_EQ(render.exit_code, 0) << render.out;
  PpmPicture picture;
  ASSERT_TRUE(ReadPpm(root() / "page-1.ppm", &picture));
  // The page's own 850 pixels (its lines are rounded up to 856); 1100 high.
  EXPECT_EQ(picture.width, 850);
  EXPECT_EQ(picture.height, 1100);

  struct Probe {
    int x, y;
    std::array<int, 3> rgb;
    const char* where;
  };
  const std::array<int, 3> white{255, 255, 255}, red{255, 0, 0}, green{0, 160, 0}, blue{0, 0, 255},
      grey{127, 127, 127};
  const Probe probes[] = {
      {50, 50, white, "margin"},
      {102, 102, red, "red, top left"},
      {397, 297, red, "red, bottom right"},
      {403, 200, white, "right of red"},
      {250, 303, white, "below red"},
      {425, 200, white, "between red and green"},
      {452, 102, green, "green, top left"},
      {747, 297, green, "green, bottom right"},
      {753, 200, white, "right of green"},
      {102, 402, blue, "blue, top left"},
      {300, 600, blue, "blue"},
      {397, 797, blue, "blue below left of grey"},
      {450, 750, grey, "grey over blue"},
      {747, 997, grey, "grey, bottom right"},
      {600, 1003, white, "below grey"},
      {700, 500, white, "right of blue, above grey"},
  };
  for (const Probe& p : probes) {
    const std::array<int, 3> got = picture.At(p.x, p.y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[size_t(c)], p.rgb[size_t(c)], 2) << p.where << " at " << p.x << "," << p.y << " channel " << c;
  }
}

// Lines, curves, round rectangles, ellipses and polylines, each through its
// own call: every shape is painted where the script puts it and nowhere
// else (qpdf checks the file, pdftoppm renders it).
TEST_F(RenderedPage, ShapesSampleDrawsEveryShapeInItsPlace) {
  fs::create_directories(root() / "c" / "Out");
  const std::string bin = velwin::testing::BinDir().string() + "/";
  const ToolRun run = RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run --out 'C:\\Out\\s.pdf' " +
                              std::string(VEL_SAMPLES) + "/gfx/shapes.gfx");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const fs::path pdf = root() / "c" / "Out" / "s.pdf";
  const ToolRun check = RunTool("qpdf --check " + ShellQuoted(pdf));
  EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
  ASSERT_EQ(RunTool("pdftoppm -r 100 " + ShellQuoted(pdf) + " " + ShellQuoted(root() / "page")).exit_code, 0);
  PpmPicture picture;
  ASSERT_TRUE(ReadPpm(root() / "page-1.ppm", &picture));
  struct Probe {
    int x, y;
    std::array<int, 3> rgb;
    const char* where;
  };
  const std::array<int, 3> white{255, 255, 255}, red{255, 0, 0}, green{0, 160, 0}, blue{0, 0, 255},
      purple{128, 0, 128}, orange{255, 128, 0};
  const Probe probes[] = {
      {150, 150, red, "triangle of lines"},
      {350, 350, white, "beyond the triangle's long side"},
      {600, 200, green, "round rectangle"},
      {452, 102, white, "round rectangle's cut corner"},
      {760, 200, white, "right of the round rectangle"},
      {250, 600, blue, "ellipse's centre"},
      {390, 600, blue, "ellipse near its right end"},
      {105, 510, white, "corner of the ellipse's box"},
      {600, 600, purple, "curved figure"},
      {460, 400, white, "above the curve"},
      {700, 850, orange, "polyline's filled figure"},
      {500, 950, white, "below the polyline's figure"},
  };
  for (const Probe& p : probes) {
    const std::array<int, 3> got = picture.At(p.x, p.y);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[size_t(c)], p.rgb[size_t(c)], 2) << p.where << " at " << p.x << "," << p.y << " channel " << c;
  }
}

// Hatches, a colour image, a grey ramp and an image mask: the page image in
// the PDF (as pdfimages extracts it) equals, pixel for pixel, what Pillow
// draws from the script's own values, and pdftoppm's rendering agrees
// away from the edges it smooths.
TEST_F(RenderedPage, BrushesSampleMatchesAnIndependentDrawing) {
  fs::create_directories(root() / "c" / "Out");
  const std::string bin = velwin::testing::BinDir().string() + "/";
  const std::string samples = std::string(VEL_SAMPLES) + "/gfx/";
  const ToolRun run = RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run --out 'C:\\Out\\b.pdf' " +
                              samples + "brushes.gfx");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const fs::path pdf = root() / "c" / "Out" / "b.pdf";
  const ToolRun check = RunTool("qpdf --check " + ShellQuoted(pdf));
  EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;

  const ToolRun extract = RunTool("pdfimages -png " + ShellQuoted(pdf) + " " + ShellQuoted(root() / "raw"));
  ASSERT_EQ(extract.exit_code, 0) << extract.out;
  const ToolRun raster =
      RunTool("/usr/bin/python3 " + samples + "brushes_reference.py raster " + ShellQuoted(root() / "raw-000.png"));
  EXPECT_EQ(raster.exit_code, 0) << raster.out;

  const ToolRun render = RunTool("pdftoppm -r 100 -png " + ShellQuoted(pdf) + " " + ShellQuoted(root() / "page"));
  ASSERT_EQ(render.exit_code, 0) << render.out;
  const ToolRun rendered =
      RunTool("/usr/bin/python3 " + samples + "brushes_reference.py rendered " + ShellQuoted(root() / "page-1.png"));
  EXPECT_EQ(rendered.exit_code, 0) << rendered.out;
}

TEST_F(RenderedPage, APlaneFormatMustBeFourNumbers) {
  const std::string bin = velwin::testing::BinDir().string() + "/";
  for (const char* format : {"2,4,2", "2,4,2,0,1", "2,4,2,x", "2;4;2;0"}) {
    const fs::path script = root() / "format.gfx";
    std::ofstream(script) << "RQ_Initialize seta=\"" << format << "\"\n";
    const ToolRun run =
        RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run --out x.pdf " + ShellQuoted(script));
    EXPECT_EQ(run.exit_code, 1) << format << ": " << run.out;
    EXPECT_NE(run.out.find("format.gfx:1: seta must be four numbers: mode,bytes,extra,order"), std::string::npos)
        << format << ": " << run.out;
  }
}

// Runs of raster operations come out of the reducing filter as the same
// pixels as drawn literally. The literal drawing is the same script with an
// RQ_AdjustStroke after every RQ_SetRopMode: the filter cannot hold that
// call in a run, so it sends every step on unchanged (the pages are filled,
// never stroked, so the call changes nothing else).
TEST_F(RenderedPage, RopRunsPaintTheSamePixelsReducedAndLiteral) {
  struct Case {
    const char* name;
    const char* body;
  };
  const Case cases[] = {
      {"xor, black copy, xor",
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 10 90 250\nRQ_DrawRectangle 20 20 150 100 1\n"
       "RQ_SetRopMode 1 13\nRQ_SetSolidColor 2 4 0 0 0\nRQ_DrawRectangle 40 40 120 90 1\n"
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 10 90 250\nRQ_DrawRectangle 20 20 150 100 1\n"
       "RQ_SetRopMode 1 13\n"},
      {"xor, no-op drawing, black and, xor",
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 250 250 0\nRQ_DrawRectangle 10 10 180 130 1\n"
       "RQ_SetRopMode 1 11\nRQ_DrawRectangle 0 0 50 50 1\n"
       "RQ_SetRopMode 1 9\nRQ_SetSolidColor 2 4 0 0 0\n"
       "RQ_InitPath\nRQ_MovePoint 50 20\nRQ_AddRectanglePath 150 120\nRQ_DrawPath\n"
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 250 250 0\nRQ_DrawRectangle 10 10 180 130 1\n"
       "RQ_SetRopMode 1 13\n"},
      {"xor, grey mask, xor (kept)",
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 10 90 250\nRQ_DrawRectangle 20 20 150 100 1\n"
       "RQ_SetRopMode 1 13\nRQ_SetSolidColor 2 3 128\nRQ_DrawRectangle 40 40 120 90 1\n"
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 10 90 250\nRQ_DrawRectangle 20 20 150 100 1\n"
       "RQ_SetRopMode 1 13\n"},
      {"xor, mask, xor of another shape (kept)",
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 10 90 250\nRQ_DrawRectangle 20 20 150 100 1\n"
       "RQ_SetRopMode 1 13\nRQ_SetSolidColor 2 4 0 0 0\nRQ_DrawRectangle 40 40 120 90 1\n"
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 10 90 250\nRQ_DrawRectangle 22 20 150 100 1\n"
       "RQ_SetRopMode 1 13\n"},
      {"xor, empty no-op step, mask, xor (kept)",
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 10 90 250\nRQ_DrawRectangle 20 20 150 100 1\n"
       "RQ_SetRopMode 1 11\n"
       "RQ_SetRopMode 1 13\nRQ_SetSolidColor 2 4 0 0 0\nRQ_DrawRectangle 40 40 120 90 1\n"
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 10 90 250\nRQ_DrawRectangle 20 20 150 100 1\n"
       "RQ_SetRopMode 1 13\n"},
      {"destination-only steps",
       "RQ_SetRopMode 2 170\nRQ_SetSolidColor 2 4 0 0 0\nRQ_DrawRectangle 0 0 200 150 1\n"
       "RQ_SetRopMode 1 11\nRQ_DrawRectangle 10 10 190 140 1\n"
       "RQ_SetRopMode 2 204\nRQ_SetSolidColor 2 4 1 2 3\nRQ_DrawRectangle 30 30 90 90 1\n"},
      {"xor, mask, xor ended by the page",
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 10 90 250\nRQ_DrawRectangle 20 20 150 100 1\n"
       "RQ_SetRopMode 1 13\nRQ_SetSolidColor 2 4 0 0 0\nRQ_DrawRectangle 40 40 120 90 1\n"
       "RQ_SetRopMode 1 7\nRQ_SetSolidColor 2 4 10 90 250\nRQ_DrawRectangle 20 20 150 100 1\n"},
  };
  const std::string bin = velwin::testing::BinDir().string() + "/";
  fs::create_directories(root() / "c" / "Out");
  auto render = [&](const std::string& text, const std::string& name) {
    const fs::path script = root() / (name + ".gfx");
    std::ofstream(script) << text;
    const ToolRun run = RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run --out 'C:\\Out\\" +
                                name + ".pdf' " + ShellQuoted(script));
    EXPECT_EQ(run.exit_code, 0) << name << ": " << run.out;
    const ToolRun ppm = RunTool("pdftoppm -r 100 " + ShellQuoted(root() / "c" / "Out" / (name + ".pdf")) + " " +
                                ShellQuoted(root() / name));
    EXPECT_EQ(ppm.exit_code, 0) << ppm.out;
    PpmPicture picture;
    EXPECT_TRUE(ReadPpm(root() / (name + "-1.ppm"), &picture)) << name;
    return picture;
  };
  auto page = [](const std::string& body) {
    return "RQ_Initialize res=100 formatter=0x6001 encoder=0 seta=\"2,4,2,0\" setb=\"2,4,2,0\" color=plain\n"
           "RQ_StartJob 0\nRQ_StartPage colour=2 width=200 height=150\nRQ_SetColorParameter plain\n"
           "RQ_SetDrawMode 2\nRQ_SetSolidColor 2 4 40 200 120\nRQ_DrawRectangle 0 0 100 150 1\n"
           "RQ_SetSolidColor 2 4 200 60 30\nRQ_DrawRectangle 100 0 200 150 1\n" +
           body + "RQ_ShowPage\nRQ_EndPage 0\nRQ_EndJob\nRQ_Finalize\n";
  };
  std::vector<std::string> scripts;
  std::vector<std::string> names;
  for (const Case& c : cases) {
    scripts.push_back(page(c.body));
    names.push_back(c.name);
  }
  std::ifstream sample(std::string(VEL_SAMPLES) + "/gfx/rop-runs.gfx");
  scripts.emplace_back((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
  names.push_back("the rop-runs sample");
  ASSERT_FALSE(scripts.back().empty());
  for (size_t index = 0; index < scripts.size(); ++index) {
    std::string literal;
    std::istringstream lines(scripts[index]);
    for (std::string line; std::getline(lines, line);) {
      literal += line + "\n";
      if (line.rfind("RQ_SetRopMode", 0) == 0) literal += "RQ_AdjustStroke 0\n";
    }
    const PpmPicture reduced = render(scripts[index], "reduced" + std::to_string(index));
    const PpmPicture plain = render(literal, "literal" + std::to_string(index));
    ASSERT_EQ(reduced.rgb.size(), plain.rgb.size()) << names[index];
    size_t differ = 0;
    for (size_t i = 0; i < reduced.rgb.size(); ++i) differ += reduced.rgb[i] != plain.rgb[i];
    EXPECT_EQ(differ, 0u) << names[index];
    // The runs changed the page: the comparison is not between blanks.
    const bool isSample = index + 1 == scripts.size();
    EXPECT_NE(plain.At(isSample ? 300 : 60, isSample ? 250 : 60), (std::array<int, 3>{40, 200, 120})) << names[index];
  }
}

// The samples of clips, raster patterns, colours and images: each becomes a
// checked PDF of a letter page, and pdftoppm's rendering matches what
// samples/gfx/page_reference.py draws with Pillow from the script's own
// values (within 2 a channel, away from the edges of its areas). The page
// image of the patterns sample, as pdfimages extracts it, matches the
// drawing in every pixel, and so does that of the images sample (whose
// drawing reads the script's RQ_DrawImage lines).
TEST_F(RenderedPage, SamplesMatchTheirIndependentDrawings) {
  struct Case {
    const char* script;
    const char* drawing;
    bool exactImage;
  };
  const Case cases[] = {
      {"clips", "clips", false},
      {"patterns", "patterns", true},
      {"colours", "colours", false},
      {"images", "images", true},
      {"grey", "grey", false},
      {"mono", "mono", false},
      {"rop3", "rop3", false},
  };
  fs::create_directories(root() / "c" / "Out");
  const std::string bin = velwin::testing::BinDir().string() + "/";
  const std::string samples = std::string(VEL_SAMPLES) + "/gfx/";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string name = c.script;
    const ToolRun run = RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run --out 'C:\\Out\\" +
                                name + ".pdf' " + samples + name + ".gfx");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const fs::path pdf = root() / "c" / "Out" / (name + ".pdf");
    const ToolRun check = RunTool("qpdf --check " + ShellQuoted(pdf));
    EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
    // A letter page, 612 by 792 points: the page's own width, not that of
    // its lines rounded up to whole words (856 pixels, 896 at one bit).
    const ToolRun info = RunTool("pdfinfo " + ShellQuoted(pdf));
    double width = 0, height = 0;
    const size_t at = info.out.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info.out;
    std::istringstream size(info.out.substr(at + 10));
    std::string by;
    size >> width >> by >> height;
    EXPECT_EQ(height, 792) << info.out;
    EXPECT_EQ(width, 612) << info.out;
    const ToolRun render = RunTool("pdftoppm -r 100 -png " + ShellQuoted(pdf) + " " + ShellQuoted(root() / name));
    ASSERT_EQ(render.exit_code, 0) << render.out;
    const ToolRun compared = RunTool("/usr/bin/python3 " + samples + "page_reference.py " + c.drawing + " " +
                                     ShellQuoted(root() / (name + "-1.png")));
    EXPECT_EQ(compared.exit_code, 0) << compared.out;
    if (c.exactImage) {
      const ToolRun extract =
          RunTool("pdfimages -png " + ShellQuoted(pdf) + " " + ShellQuoted(root() / (name + "-raw")));
      ASSERT_EQ(extract.exit_code, 0) << extract.out;
      const ToolRun exact = RunTool("/usr/bin/python3 " + samples + "page_reference.py --exact " + c.drawing + " " +
                                    ShellQuoted(root() / (name + "-raw-000.png")));
      EXPECT_EQ(exact.exit_code, 0) << exact.out;
    }
  }
}

// Images enlarged eight times: on the first page of smoothing.gfx the page
// manager alone stretches the pixels into 8 x 8 blocks of one colour, on
// the second the raster smoothing doubles them first, so that the blocks
// the page manager makes are 4 x 4 and differ inside each 8 x 8 square.
// Both discs keep their colours in the middle and at the corners.
TEST_F(RenderedPage, EnlargedImagesAreSmoothedWhenAsked) {
  fs::create_directories(root() / "c" / "Out");
  const std::string bin = velwin::testing::BinDir().string() + "/";
  const ToolRun run = RunTool("VEL_SYSROOT='" + root().string() + "' " + bin + "velgfx-run --out 'C:\\Out\\s.pdf' " +
                              std::string(VEL_SAMPLES) + "/gfx/smoothing.gfx");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const fs::path pdf = root() / "c" / "Out" / "s.pdf";
  const ToolRun check = RunTool("qpdf --check " + ShellQuoted(pdf));
  EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
  // pdfimages gives the page images unsmoothed by the viewer.
  const ToolRun extract = RunTool("pdfimages " + ShellQuoted(pdf) + " " + ShellQuoted(root() / "s"));
  ASSERT_EQ(extract.exit_code, 0) << extract.out;
  PpmPicture plain, smooth;
  ASSERT_TRUE(ReadPpm(root() / "s-000.ppm", &plain));
  ASSERT_TRUE(ReadPpm(root() / "s-001.ppm", &smooth));
  struct Disc {
    int x, y;
    std::array<int, 3> inside, outside;
  };
  const Disc discs[] = {{100, 100, {0, 0, 0}, {255, 255, 255}}, {300, 100, {255, 0, 0}, {0, 0, 255}}};
  auto mixedSquares = [](const PpmPicture& page, int x0, int y0) {
    int mixed = 0;
    for (int y = y0; y < y0 + 128; y += 8)
      for (int x = x0; x < x0 + 128; x += 8) {
        bool one = true;
        for (int j = 0; j < 8 && one; ++j)
          for (int i = 0; i < 8 && one; ++i) one = page.At(x + i, y + j) == page.At(x, y);
        mixed += !one;
      }
    return mixed;
  };
  for (const Disc& d : discs) {
    SCOPED_TRACE(d.x);
    EXPECT_EQ(mixedSquares(plain, d.x, d.y), 0);
    EXPECT_GT(mixedSquares(smooth, d.x, d.y), 128) << "of 256 squares";
    for (const PpmPicture* page : {&plain, &smooth}) {
      EXPECT_EQ(page->At(d.x + 64, d.y + 64), d.inside) << "the middle";
      EXPECT_EQ(page->At(d.x + 2, d.y + 2), d.outside) << "a corner";
    }
  }
}

}  // namespace
