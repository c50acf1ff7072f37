// The reader in format mode against Ghostscript: each PostScript page is
// turned into PCL XL by gs's pxlcolor device and into a picture by its
// png16m device (no antialiasing); the reader's drawing of the PCL XL must
// match gs's picture but for the pixels on shape edges, where the two
// rasterisers round differently.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/reader/pxl_tags.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace pxl_testing {
namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;

struct GsCase {
  const char* name;
  const char* postscript;  // drawing on a 200 x 200 point page
  // Of the page's 40,000 pixels, how many may differ by more than 64 in a
  // channel: gs paints every pixel a shape touches and widens thin strokes,
  // cairo paints pixels whose centres lie inside, so shape edges differ by
  // about a pixel; scaled image pixels and glyphs land alike.
  int max_differing;
  const char* options = "";  // of gs's pxlcolor device (its image compression)
  int compress_mode = 0;     // the CompressMode its image blocks must use
};

// A 64 x 64 RGB picture of ramps and bands, made by the PostScript itself.
#define RAMPS_IMAGE                                                                                          \
  "/data 12288 string def 0 1 4095 { /i exch def data i 3 mul i 64 mod 4 mul 255 and put "                    \
  "data i 3 mul 1 add i 64 idiv 4 mul 255 and put data i 3 mul 2 add i 16 idiv 16 mod 16 mul put } for "      \
  "gsave 20 20 translate 160 160 scale 64 64 8 [64 0 0 -64 0 64] data false 3 colorimage grestore"

const GsCase kCases[] = {
    {"rectangles_and_lines",
     "1 0 0 setrgbcolor 10 10 80 40 rectfill 0 0.5 1 setrgbcolor 100 20 60 90 rectfill "
     "0 setgray 4 setlinewidth 10 190 moveto 190 120 lineto stroke "
     "0.2 0.6 0.2 setrgbcolor 1 setlinewidth 20 100 moveto 80 100 lineto 80 170 lineto closepath stroke",
     600},
    {"curves_and_even_odd",
     "0 0 1 setrgbcolor newpath 150 150 40 0 360 arc fill "
     "1 0.5 0 setrgbcolor newpath 20 20 moveto 40 120 100 -40 120 60 curveto 3 setlinewidth stroke "
     "0.5 setgray newpath 30 130 moveto 90 130 lineto 40 170 lineto 60 110 lineto 80 170 lineto closepath eofill",
     600},
    {"clip_and_dashes",
     "gsave newpath 100 100 60 0 360 arc clip 0 0.6 0 setrgbcolor 0 0 200 200 rectfill grestore "
     "0 setgray 2 setlinewidth [12 6] 0 setdash 10 20 moveto 190 20 lineto stroke",
     400},
    {"gray_image",
     "gsave 30 30 translate 140 140 scale 8 8 8 [8 0 0 -8 0 8] "
     "<00204060809FBFDF 2040608090A0C0E0 406080A0B0C0D0F0 6080A0C0D0E0F0FF "
     "00FF00FF00FF00FF FF00FF00FF00FF00 1020304050607080 8070605040302010> image grestore",
     150},
    {"rgb_image",
     "gsave 40 40 translate 120 120 scale 4 4 8 [4 0 0 -4 0 4] "
     "<FF0000 00FF00 0000FF FFFF00 00FFFF FF00FF 000000 FFFFFF 808080 800000 008000 000080 "
     "C0C0C0 404040 FF8000 0080FF> false 3 colorimage grestore",
     50, "", 1},  // gs sends this one run-length coded
    // JPEG is lossy: the bands' sharp edges ring.
    {"rgb_image_jpeg", RAMPS_IMAGE, 600, "-dCompressMode=2", 2},
    {"rgb_image_delta_row", RAMPS_IMAGE, 50, "-dCompressMode=3", 3},
    {"text",
     "/Helvetica findfont 36 scalefont setfont 0 setgray 20 120 moveto (PCL XL) show "
     "1 0 0 setrgbcolor 20 60 moveto (Text) show",
     50},
};

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ReaderAgainstGs : public ::testing::TestWithParam<GsCase> {};

TEST_P(ReaderAgainstGs, DrawsWhatGsDraws) {
  const GsCase& c = GetParam();
  velwin::testing::TempRoot root;
  const fs::path dir = root.path();
  {
    std::ofstream ps(dir / "page.ps");
    ps << "%!PS\n<< /PageSize [200 200] >> setpagedevice\n" << c.postscript << "\nshowpage\n";
  }
  const std::string gs = "gs -q -dSAFER -dNOPAUSE -dBATCH -r72 -dGraphicsAlphaBits=1 -dTextAlphaBits=1 ";
  for (const char* device : {"pxlcolor", "png16m"}) {
    const fs::path out = dir / (std::string("page.") + device);
    const std::string options = std::string(device) == "pxlcolor" ? std::string(c.options) + " " : "";
    const auto run = RunTool(gs + options + "-sDEVICE=" + device + " -sOutputFile=" + ShellQuoted(out) + " " + ShellQuoted(dir / "page.ps"));
    ASSERT_EQ(run.exit_code, 0) << run.out;
  }
  const std::vector<uint8_t> job = ReadAll(dir / "page.pxlcolor");
  const Result r = ReadPclXl(job, Options{});
  ASSERT_TRUE(r.ok()) << r.Describe();
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_TRUE(r.notes.empty()) << r.notes.front();
  for (const Operation& op : r.operations) {
    if (op.tag == kReadImage) {
      EXPECT_EQ(op.Get(aCompressMode)->IntAt(), c.compress_mode) << "gs chose another compression";
    }
  }
  const Page& page = r.pages[0];
  ASSERT_TRUE(WritePagePng(page, dir / "reader.png"));

  cairo_surface_t* gs_png = cairo_image_surface_create_from_png((dir / "page.png16m").c_str());
  ASSERT_EQ(cairo_surface_status(gs_png), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(gs_png), page.width);
  ASSERT_EQ(cairo_image_surface_get_height(gs_png), page.height);
  int differing = 0, inked = 0;
  for (int y = 0; y < page.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(gs_png) +
                                                        y * cairo_image_surface_get_stride(gs_png));
    for (int x = 0; x < page.width; ++x) {
      const uint32_t a = page.At(x, y), b = row[x] & 0xFFFFFF;
      int d = 0;
      for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
      differing += d > 64;
      inked += b != 0xFFFFFF;
    }
  }
  cairo_surface_destroy(gs_png);
  EXPECT_GT(inked, 500) << "gs drew next to nothing: the case shows no fault";
  EXPECT_LE(differing, c.max_differing);
  // VEL_KEEP_PICTURES=DIR keeps both pictures for a person to compare.
  if (const char* keep = std::getenv("VEL_KEEP_PICTURES")) {
    fs::copy_file(dir / "reader.png", fs::path(keep) / (std::string(c.name) + "-reader.png"), fs::copy_options::overwrite_existing);
    fs::copy_file(dir / "page.png16m", fs::path(keep) / (std::string(c.name) + "-gs.png"), fs::copy_options::overwrite_existing);
    fs::copy_file(dir / "page.pxlcolor", fs::path(keep) / (std::string(c.name) + ".pxl"), fs::copy_options::overwrite_existing);
  }
}

// A job of several pages of other sizes: each page comes out at its own
// size, in order.
TEST(ReaderOfGsJobs, ReadsEveryPageAtItsSize) {
  velwin::testing::TempRoot root;
  const fs::path dir = root.path();
  {
    std::ofstream ps(dir / "pages.ps");
    ps << "%!PS\n<< /PageSize [144 72] >> setpagedevice 0 setgray 10 10 20 20 rectfill showpage\n"
          "<< /PageSize [72 144] >> setpagedevice 1 0 0 setrgbcolor 30 100 20 20 rectfill showpage\n";
  }
  const auto run = RunTool("gs -q -dSAFER -dNOPAUSE -dBATCH -r72 -sDEVICE=pxlcolor -sOutputFile=" +
                           ShellQuoted(dir / "pages.pxl") + " " + ShellQuoted(dir / "pages.ps"));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const Result r = ReadPclXl(ReadAll(dir / "pages.pxl"), Options{});
  ASSERT_TRUE(r.ok()) << r.Describe();
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(r.pages[0].width, 144);
  EXPECT_EQ(r.pages[0].height, 72);
  EXPECT_EQ(r.pages[1].width, 72);
  EXPECT_EQ(r.pages[1].height, 144);
  EXPECT_EQ(r.pages[0].At(20, 72 - 20), 0x000000u);
  EXPECT_EQ(r.pages[1].At(40, 144 - 110), 0xFF0000u);
  EXPECT_EQ(r.pages[1].At(10, 10), 0xFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Pages, ReaderAgainstGs, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pxl_testing
