// The text sample renders through the shipped library into a checked PDF,
// on a machine whose fonts go through GDI text output (a current Windows)
// and on one that rasterises outlines (Windows 2000). Where each run's ink
// lies is checked against Pillow's own FreeType rendering of the same
// strings in the same faces and sizes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "velwin/sysroot.h"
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

// Dark, and not the blue guide.
bool IsInk(const PpmPicture& picture, int x, int y) {
  const auto p = picture.At(x, y);
  return p[0] + p[1] + p[2] < 3 * 160 && !(p[2] > 200 && p[0] < 60);
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// The ink inside a region.
Box InkIn(const PpmPicture& p, int x0, int y0, int x1, int y1) {
  Box b;
  for (int y = std::max(y0, 0); y <= std::min(y1, p.height - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, p.width - 1); ++x)
      if (IsInk(p, x, y))
        b.left = std::min(b.left, x), b.right = std::max(b.right, x), b.top = std::min(b.top, y),
        b.bottom = std::max(b.bottom, y);
  return b;
}

// Pillow's ink box of a string drawn with its baseline's left end at the
// origin: left, top, right, bottom (inclusive).
std::array<int, 4> Reference(const char* face, int size, const std::string& text) {
  const fs::path script = fs::temp_directory_path() / ("gfx-text-reference-" + std::to_string(::getpid()) + ".py");
  {
    std::ofstream out(script);
    // Drawn without antialiasing at (500, 500) on a large picture; the ink
    // box relative to that origin, right and bottom inclusive.
    out << "import sys\nfrom PIL import Image, ImageDraw, ImageFont\n"
        << "f = ImageFont.truetype(sys.argv[1], int(sys.argv[2]))\n"
        << "im = Image.new('L', (2000, 1000), 0)\nd = ImageDraw.Draw(im)\nd.fontmode = '1'\n"
        << "d.text((500, 500), sys.argv[3], font=f, fill=255, anchor='ls')\n"
        << "l, t, r, b = im.getbbox()\nprint(l - 500, t - 500, r - 501, b - 501)\n";
  }
  const ToolRun run =
      RunTool("/usr/bin/python3 " + ShellQuoted(script) + " " + face + " " + std::to_string(size) + " '" + text + "'");
  fs::remove(script);
  std::array<int, 4> box{};
  std::istringstream in(run.out);
  for (int& v : box) in >> v;
  EXPECT_EQ(run.exit_code, 0) << run.out;
  return box;
}

const char kSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TextSample : public velwin::testing::SysRootTest {
 protected:
  // Renders the sample on a machine of the given Windows version.
  PpmPicture Render(int major, int minor) {
    velwin::SetMachineSetting("version.major", std::to_string(major));
    velwin::SetMachineSetting("version.minor", std::to_string(minor));
    fs::create_directories(root() / "c" / "Out");
    const std::string bin = velwin::testing::BinDir().string() + "/";
    const ToolRun run = RunTool("VEL_SYSROOT='" + root().string() + "' " + bin +
                                "velgfx-run --out 'C:\\Out\\t.pdf' " + std::string(VEL_SAMPLES) + "/gfx/text.gfx");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    const fs::path pdf = root() / "c" / "Out" / "t.pdf";
    const ToolRun check = RunTool("qpdf --check " + ShellQuoted(pdf));
    EXPECT_EQ(check.exit_code, 0) << check.out;
    const fs::path prefix = root() / "text";
    EXPECT_EQ(RunTool("pdftoppm -r 150 " + ShellQuoted(pdf) + " " + ShellQuoted(prefix)).exit_code, 0);
    PpmPicture picture;
    EXPECT_TRUE(ReadPpm(root() / "text-1.ppm", &picture));
    return picture;
  }

  void CheckPage(const PpmPicture& p, const char* machine) {
    SCOPED_TRACE(machine);
    ASSERT_GE(p.width, 1275);
    ASSERT_EQ(p.height, 1650);
    // A plain line against Pillow: same ink box within a few pixels.
    const auto first = Reference(kSans, 48, "DejaVu Sans, 48 pixels");
    const Box line = InkIn(p, 60, 60, 1270, 185);
    ASSERT_FALSE(line.Empty());
    EXPECT_NEAR(line.left, 100 + first[0], 3);
    EXPECT_NEAR(line.right, 100 + first[2], 6);
    EXPECT_NEAR(line.top, 150 + first[1], 3);
    EXPECT_NEAR(line.bottom, 150 + first[3], 3);

    // Underline: one unbroken dark row under the serif line, most of its length.
    const Box serif = InkIn(p, 60, 200, 1270, 330);
    ASSERT_FALSE(serif.Empty());
    int longest = 0;
    for (int y = 282; y < 330; ++y) {
      int run = 0;
      for (int x = serif.left; x <= serif.right; ++x) {
        run = IsInk(p, x, y) ? run + 1 : 0;
        longest = std::max(longest, run);
      }
    }
    EXPECT_GT(longest, (serif.right - serif.left) * 9 / 10) << "underline";

    // Red, struck out: a red row through the middle of the letters.
    int redRow = 0;
    for (int y = 350; y < 385; ++y) {
      int run = 0, best = 0;
      for (int x = 100; x < 600; ++x) {
        const auto c = p.At(x, y);
        run = c[0] > 150 && c[1] < 80 && c[2] < 80 ? run + 1 : 0;
        best = std::max(best, run);
      }
      redRow = std::max(redRow, best);
    }
    EXPECT_GT(redRow, 300) << "strike-out";

    // The grey background box behind the fourth line.
    const auto grey = p.At(102, 486);
    EXPECT_NEAR(grey[0], 200, 3);
    EXPECT_NEAR(p.At(102, 420)[0], 255, 3) << "above the box";
    EXPECT_NEAR(p.At(97, 486)[0], 255, 3) << "left of the box";

    // Alignments against the guide at x = 640.
    const Box right = InkIn(p, 300, 560, 638, 615), centred = InkIn(p, 300, 655, 1000, 715),
              left = InkIn(p, 642, 755, 1000, 815);
    ASSERT_FALSE(right.Empty() || centred.Empty() || left.Empty());
    EXPECT_NEAR(right.right, 640, 6) << "right aligned";
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 640, 6) << "centred";
    EXPECT_NEAR(left.left, 640 + Reference(kSans, 40, "Left")[0], 4) << "left aligned";
    EXPECT_TRUE(InkIn(p, 642, 560, 1000, 615).Empty()) << "nothing right of the right-aligned text";

    // Turned text: up the page from (150, 1550), down from (1150, 900).
    const auto upWidth = Reference(kSans, 40, "Up the page");
    const Box up = InkIn(p, 80, 1050, 200, 1560);
    ASSERT_FALSE(up.Empty());
    EXPECT_NEAR(up.bottom, 1550 - upWidth[0], 4);
    EXPECT_NEAR(up.bottom - up.top, upWidth[2] - upWidth[0], 8);
    EXPECT_NEAR(up.left, 150 + upWidth[1], 4) << "the letters' tops left of the baseline";
    EXPECT_NEAR(up.right, 150 + upWidth[3], 4) << "their descenders right of it";
    EXPECT_LT(up.right - up.left, 60);
    const Box down = InkIn(p, 1100, 880, 1270, 1300);
    ASSERT_FALSE(down.Empty());
    EXPECT_NEAR(down.top, 900 + Reference(kSans, 40, "Down the page")[0], 4);
    EXPECT_GT(down.bottom - down.top, 250);
    const Box slanted = InkIn(p, 330, 1150, 700, 1570);
    ASSERT_FALSE(slanted.Empty());
    EXPECT_GT(slanted.right - slanted.left, 200);
    EXPECT_GT(slanted.bottom - slanted.top, 200);

    // Japanese: six characters of about the em each.
    const Box japanese = InkIn(p, 60, 930, 700, 1020);
    ASSERT_FALSE(japanese.Empty());
    EXPECT_NEAR(japanese.right - japanese.left, 6 * 48, 20);

    // The clipped run shows only inside its rectangle.
    EXPECT_FALSE(InkIn(p, 650, 1090, 900, 1170).Empty());
    EXPECT_TRUE(InkIn(p, 560, 1080, 648, 1180).Empty()) << "left of the clip";
    EXPECT_TRUE(InkIn(p, 902, 1080, 1100, 1180).Empty()) << "right of the clip";
  }
};

TEST_F(TextSample, GdiTextOutputOnACurrentWindows) { CheckPage(Render(10, 0), "Windows 10: GDI text output"); }

TEST_F(TextSample, OutlinesAndGlyphBitmapsOnWindows2000) { CheckPage(Render(5, 0), "Windows 2000: outlines"); }

}  // namespace
