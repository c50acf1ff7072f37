// velsink-run end to end: a gray and a CMYK page through the production
// sink; the command stream read by the stream checker, its ALLA2 planes by
// the independent test decoder, the line dump compared with the input and
// the decoded picture read by Pillow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "EdgeSink2/testing/alla2_decoder.h"
#include "sif/testing/sif_bilevel_testing.h"
#include "netpbm.h"
#include "sif/validate/sif_cmd_validator.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace {

namespace fs = std::filesystem;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;
using Bytes = std::vector<uint8_t>;

Bytes Load(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class VelsinkRun : public velwin::testing::SysRootTest {
 protected:
  velwin::testing::ToolRun Run(const std::string& setup, const NetpbmImage& image, const std::string& extra) {
    std::ofstream(root() / "setup.txt") << setup;
    EXPECT_TRUE(WriteNetpbm((root() / "in.pam").string(), image));
    const std::string bin = (velwin::testing::BinDir() / "velsink-run").string();
    return RunTool("VEL_SYSROOT=" + ShellQuoted(root()) + " " + bin + " " + ShellQuoted(root() / "setup.txt") + " " +
                   ShellQuoted(root() / "in.pam") + " --out " + ShellQuoted(root() / "page.cmd") + " " + extra);
  }
  static NetpbmImage Picture(int32_t w, int32_t h, int32_t depth) {
    NetpbmImage image{w, h, depth, {}};
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        for (int32_t c = 0; c < depth; ++c) {
          const bool box = x > w / 4 && x < w / 2 && y > h / 3;
          const bool ramp = y < h / 4;
          image.pixels.push_back(uint8_t(box ? 40 + 50 * c : ramp ? (x * 255 / w + 60 * c) & 0xFF : 255));
        }
    return image;
  }
};

TEST_F(VelsinkRun, GrayPageDecodesDumpsAndPaintsTheInput) {
  const NetpbmImage image = Picture(160, 120, 1);
  const auto run = Run("formatter 0x6200\nencoder 0x2001\nstreams 5\nsetA 8 0 1 1 0 0\nkind 1\n", image,
                       "--dump 0 " + ShellQuoted(root() / "dump0.pgm") + " --png " + ShellQuoted(root() / "page"));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const Bytes stream = Load(root() / "page.cmd");
  const sif_validate::Job job = sif_validate::Parse(stream, sif_validate::Shape::kProduction);
  ASSERT_TRUE(job.ok()) << job.error;
  ASSERT_EQ(job.pages.size(), 1u);
  const sif_validate::Page& page = job.pages[0];
  es2_testing::Alla2Format f;
  f.width = 160;
  f.height = 120;
  f.colour_model = 1;
  f.stream_count = 5;
  f.same_line_distance = 8;
  const int32_t active = es2_testing::Alla2ActiveStreams(f);
  std::vector<std::span<const uint8_t>> spans(page.streams.begin(), page.streams.begin() + active);
  const es2_testing::Decoded d = es2_testing::DecodeAlla2Page(spans, f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, image.pixels);

  NetpbmImage dump;
  ASSERT_EQ(ReadNetpbm((root() / "dump0.pgm").string(), &dump), "");
  EXPECT_EQ(dump.pixels, image.pixels);

  // Pillow reads the picture the tool decoded: the input's amounts of black
  // as they print, 0 white paper.
  const auto check = RunTool(
      "/usr/bin/python3 -c \"import sys; from PIL import Image, ImageOps; "
      "a = Image.open(sys.argv[1]).convert('L'); b = ImageOps.invert(Image.open(sys.argv[2])); "
      "print(a.size == b.size and list(a.getdata()) == list(b.getdata()))\" " +
      ShellQuoted(root() / "page1.png") + " " + ShellQuoted(root() / "in.pam"));
  EXPECT_EQ(check.out, "True\n") << check.out;
}

TEST_F(VelsinkRun, CmykPageWithATagPlane) {
  const NetpbmImage image = Picture(96, 64, 4);
  NetpbmImage tags{96, 64, 1, {}};
  for (int32_t i = 0; i < 96 * 64; ++i) tags.pixels.push_back(uint8_t(i % 96 < 48 ? 1 : 2));
  ASSERT_TRUE(WriteNetpbm((root() / "tags.pgm").string(), tags));
  const auto run = Run("formatter 0x6200\nencoder 0x2001\nstreams 5\nsetB 8 0 4 4 1 3\nkind 0\n", image,
                       "--tag " + ShellQuoted(root() / "tags.pgm") + " --png " + ShellQuoted(root() / "page"));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const Bytes stream = Load(root() / "page.cmd");  // the job's spans point into it
  const sif_validate::Job job = sif_validate::Parse(stream, sif_validate::Shape::kProduction);
  ASSERT_TRUE(job.ok()) << job.error;
  const sif_validate::Page& page = job.pages.at(0);
  EXPECT_EQ(page.Number(0x9D), 0x8Bu);
  es2_testing::Alla2Format f;
  f.width = 96;
  f.height = 64;
  f.colour_model = 4;
  f.stream_count = 5;
  f.same_line_distance = 1;
  const int32_t active = es2_testing::Alla2ActiveStreams(f);
  std::vector<std::span<const uint8_t>> spans(page.streams.begin(), page.streams.begin() + active);
  const es2_testing::Decoded d = es2_testing::DecodeAlla2Page(spans, f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, image.pixels);
  EXPECT_TRUE(fs::exists(root() / "page1.png"));
}

TEST_F(VelsinkRun, BadInputIsRefusedWithAReason) {
  const NetpbmImage image = Picture(8, 8, 1);
  auto run = Run("formatter 0x6200\nfilter 0x3001\n", image, "");
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.out.find("wrong number of values"), std::string::npos) << run.out;
  run = Run("kind 1\nsetA 8 0 1 1 0 0\n", image, "--dump 3 " + ShellQuoted(root() / "x.pgm"));
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.out.find("the chain has 0 filters"), std::string::npos) << run.out;
  run = Run("kind 0\n", image, "");  // set B is CMYK: a gray image does not fit
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.out.find("bytes a pixel"), std::string::npos) << run.out;
  const struct {
    std::string setup;
    std::string reason;
  } setups[] = {
      {"", "the set-up holds no entries"},
      {"# only a comment\n", "the set-up holds no entries"},
      {"kind 1\nsetA 8 0 1 1 0 0\nresolution 0 600\n", "line 3: resolution takes two numbers from 1 to 65535"},
      {"kind 1\nsetA 8 0 1 1 0 0\nresolution 600 100000000\n", "line 3: resolution takes two numbers from 1 to 65535"},
      {"kind 1\n\x1b[2Jclear 1\n", "line 2: unknown keyword \"\\x1b[2Jclear\""},
      {"kind \x07\n", "line 1: \"\\x07\" is not a number"},
  };
  for (const auto& c : setups) {
    run = Run(c.setup, image, "");
    EXPECT_EQ(run.exit_code, 1) << c.setup;
    EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
  }  const std::string bin = (velwin::testing::BinDir() / "velsink-run").string();
  const struct {
    std::string args;
    int exit_code;
    std::string text;
  } lines[] = {
      {"--help", 0, "usage: velsink-run SETUP IMAGE --out STREAM"},
      {"-h", 0, "usage: velsink-run SETUP IMAGE --out STREAM"},
      {"help", 0, "usage: velsink-run SETUP IMAGE --out STREAM"},
      {"--version", 0, "velsink-run "},
      {"", 2, "velsink-run: too few arguments"},
      {"setup", 2, "velsink-run: IMAGE is missing"},
      {"setup image --bogus", 2, "velsink-run: unknown option --bogus"},
      {"setup image", 2, "velsink-run: --out STREAM is required"},
      {"setup image --out s --dump 0", 2, "velsink-run: --dump 0 needs FILE"},
      {"setup image --out s --dump x f", 2, "velsink-run: --dump STAGE"},
      {"setup --decode s", 2, "velsink-run: --decode needs --png PREFIX"},
      {"setup image --decode s --png p", 2, "velsink-run: --decode takes the set-up alone"},
      {"setup --decode s --png p --out o", 2, "velsink-run: --out does not go with --decode"},
  };
  for (const auto& c : lines) {
    run = RunTool(bin + " " + c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << "\n" << run.out;
    EXPECT_NE(run.out.find(c.text), std::string::npos) << c.args << "\n" << run.out;
  }
}

}  // namespace

namespace {

// The rectangles page drawn through the library's RQ_* calls into the
// production sink, then checked and decoded by velsink-run: Pillow finds
// each rectangle's colour where the script drew it.
TEST_F(VelsinkRun, TheRectanglesPageThroughTheProductionPath) {
  fs::create_directories(root() / "c" / "Out");
  const std::string bin = velwin::testing::BinDir().string() + "/";
  auto run = RunTool("VEL_SYSROOT=" + ShellQuoted(root()) + " " + bin + "velgfx-run --out 'C:\\Out\\r.cmd' " +
                     ShellQuoted(fs::path(VEL_SAMPLES) / "gfx" / "rectangles_device.gfx"));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const Bytes stream = Load(root() / "c" / "Out" / "r.cmd");
  const sif_validate::Job job = sif_validate::Parse(stream, sif_validate::Shape::kProduction);
  ASSERT_TRUE(job.ok()) << job.error;
  ASSERT_EQ(job.pages.size(), 1u);
  EXPECT_EQ(job.pages[0].Number(0x9D), 0x8Bu);
  run = RunTool(bin + "velsink-run " + ShellQuoted(fs::path(VEL_SAMPLES) / "sinks" / "production-colour.setup") +
                " --decode " + ShellQuoted(root() / "c" / "Out" / "r.cmd") + " --png " + ShellQuoted(root() / "r"));
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // The colours went through the colour conversion to CMYK and back: a
  // step of rounding either way is allowed. The band is as wide as the
  // line pool's aligned width.
  const auto check = RunTool(
      "/usr/bin/python3 -c \"import sys; from PIL import Image; a = Image.open(sys.argv[1]); "
      "want = {(250, 200): (255, 0, 0), (600, 200): (0, 160, 0), (300, 600): (0, 0, 255), (600, 900): (128, 128, 128), "
      "(20, 20): (255, 255, 255)}; "
      "print(850 <= a.size[0] <= 856 and a.size[1] == 1100 and all(max(abs(x - y) for x, y in zip(a.getpixel(p), c)) <= 2 "
      "for p, c in want.items()), a.size, [a.getpixel(p) for p in want])\" " +
      ShellQuoted(root() / "r1.png"));
  EXPECT_EQ(check.out.rfind("True ", 0), 0u) << check.out;
}

}  // namespace

namespace {

// The bi-level path through the host on the fax preset: a gray page of
// black amounts, narrower than the A4 fax line at 200 dpi (so the sink set
// must make its lines wider than the page), through fax filter, halftone
// (fax screen 3 from the resource stand-in) and JBIG stage. jbigkit decodes
// the page; it is the input placed centred on the 1728-dot line with 8 mm
// of lines cut (32 at the top), dithered by the 8 x 8 Bayer cell with
// thresholds 1 + rank x 254 / 63; the tool's PNG shows the same bits.
TEST_F(VelsinkRun, FaxPresetPageDecodesByJbigkitToThePlacedDither) {
  using namespace sif_testing;
  const int32_t w = 1654, h = 300, line = 1728, lines = h - 62, top = 32, left = (line - w) / 2;
  NetpbmImage image{w, h, 1, {}};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const bool margin = x < 8 || x >= w - 8;
      const bool box = x > w / 3 && x < w / 2 && y > h / 3 && y < 2 * h / 3;
      image.pixels.push_back(uint8_t(margin ? 0 : box ? 255 : (x * 255 / w + y / 4) & 0xFF));
    }
  ASSERT_TRUE(WriteNetpbm((root() / "in.pgm").string(), image));
  const std::string bin = (velwin::testing::BinDir() / "velsink-run").string();
  const auto run =
      RunTool("VEL_SYSROOT=" + ShellQuoted(root()) + " " + bin + " " +
              ShellQuoted(fs::path(VEL_SAMPLES) / "sinks" / "fax-jbig.setup") + " " + ShellQuoted(root() / "in.pgm") +
              " --out " + ShellQuoted(root() / "fax.cmd") + " --png " + ShellQuoted(root() / "fax-page"));
  ASSERT_EQ(run.exit_code, 0) << run.out;

  const Bytes stream = Load(root() / "fax.cmd");
  const sif_validate::Job job = sif_validate::Parse(stream, sif_validate::Shape::kRecords);
  ASSERT_TRUE(job.ok()) << job.error;
  EXPECT_EQ(job.header.at(0x82).numbers.at(0), 11u) << "fax mode";
  ASSERT_EQ(job.pages.size(), 1u);
  const sif_validate::Page& page = job.pages[0];
  EXPECT_EQ(page.Number(0x94), 2u) << "A4 fax paper";
  EXPECT_EQ(page.Number(0x9A, 0), uint32_t(line));
  EXPECT_EQ(page.Number(0x9A, 1), uint32_t(lines));
  Bytes bie;
  for (const sif_validate::Record& r : page.records) bie.insert(bie.end(), r.data.begin(), r.data.end());
  std::string error;
  const Bits got = DecodeJbig(bie, &error);
  ASSERT_EQ(error, "");

  static const int kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                   {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
                                   {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
                                   {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
  Bits want = BlankBits(line, lines);
  for (int32_t y = 0; y < lines; ++y)
    for (int32_t x = left; x < left + w; ++x) {
      const int ink = image.pixels[size_t(top + y) * size_t(w) + size_t(x - left)];
      if (ink >= 1 + kBayer[y % 8][x % 8] * 254 / 63) want.Set(x, y);
    }
  EXPECT_EQ(Compare(want, got), "");

  // The picture a person opens: black where jbigkit set a bit.
  const auto check = RunTool(
      "/usr/bin/python3 -c \"import sys; from PIL import Image; a = Image.open(sys.argv[1]).convert('1'); "
      "print(a.size, sum(1 for v in a.getdata() if v == 0))\" " +
      ShellQuoted(root() / "fax-page1.png"));
  int32_t black = 0;
  for (int32_t y = 0; y < lines; ++y)
    for (int32_t x = 0; x < line; ++x) black += want.At(x, y);
  EXPECT_EQ(check.out, "(" + std::to_string(line) + ", " + std::to_string(lines) + ") " + std::to_string(black) + "\n");
}

}  // namespace

namespace {

// A page picture is read, and the lines of a dump are written, a row at a
// time: an A4 page at 600 dpi (35 MB of grey) costs the program no more
// memory than a small one, measured as the child's peak resident size. The freed-memory quarantine of the sanitizer
// is kept small so that it does not hide or fake a difference.
TEST_F(VelsinkRun, MemoryDoesNotGrowWithThePage) {
  const std::string setup = "formatter 0x6200\nencoder 0x2001\nstreams 5\nsetA 8 0 1 1 0 0\nkind 1\n";
  std::ofstream(root() / "setup.txt") << setup;
  auto peakKb = [&](int32_t w, int32_t h) {
    const fs::path picture = root() / "blank.pgm";
    {
      std::ofstream out(picture, std::ios::binary);
      out << "P5\n" << w << " " << h << "\n255\n";
      const std::string row(size_t(w), '\0');
      for (int32_t y = 0; y < h; ++y) out << row;
    }
    const auto run = RunTool(
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1\" VEL_SYSROOT=" + ShellQuoted(root()) +
        " /usr/bin/python3 -c \"import resource, subprocess, sys; r = subprocess.run(sys.argv[1:]); "
        "print(r.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\" " +
        ShellQuoted(velwin::testing::BinDir() / "velsink-run") + " " + ShellQuoted(root() / "setup.txt") + " " +
        ShellQuoted(picture) + " --out " + ShellQuoted(root() / "page.cmd") + " --dump 0 " +
        ShellQuoted(root() / "lines.pgm"));
    EXPECT_EQ(run.out.substr(0, 2), "0 ") << run.out;
    return std::stol(run.out.substr(run.out.rfind(' ') + 1));
  };
  const long small = peakKb(64, 64);
  const int32_t w = 4960, h = 7016;
  const long large = peakKb(w, h);
  EXPECT_LT(large - small, long(w) * h / 1024 / 4) << "KB at peak: " << small << " for 64 x 64, " << large
                                                    << " for the A4 page";
  // The lines entering the sink were written out as they came: the whole
  // page is in the dump.
  NetpbmImage lines;
  ASSERT_EQ(ReadNetpbm((root() / "lines.pgm").string(), &lines), "");
  EXPECT_EQ(lines.width, w);
  EXPECT_EQ(lines.height, h);
  // The stream of the large page is a whole page.
  const sif_validate::Job job = sif_validate::Parse(Load(root() / "page.cmd"), sif_validate::Shape::kProduction);
  ASSERT_TRUE(job.ok()) << job.error;
  EXPECT_EQ(job.pages.size(), 1u);
}

// A run that fails leaves no stream behind, and a picture shorter than its
// header is refused before the sink starts.
TEST_F(VelsinkRun, FailuresLeaveNoPartialFiles) {
  const std::string setup = "formatter 0x6200\nencoder 0x2001\nstreams 5\nsetA 8 0 1 1 0 0\nkind 1\n";
  std::ofstream(root() / "setup.txt") << setup;
  const fs::path bin = velwin::testing::BinDir() / "velsink-run";
  const struct {
    const char* what;
    std::string picture;
    std::string extra;
    std::string reason;
  } cases[] = {
      {"a short picture", "P5\n8 8\n255\n" + std::string(40, '\0'), "", "fewer samples than the header announces"},
      {"a dump of a stage the chain lacks", "P5\n8 8\n255\n" + std::string(64, '\0'),
       "--dump 3 " + ShellQuoted(root() / "d.pgm"), "the chain has 0 filters"},
      {"a picture PNG that cannot be written", "P5\n8 8\n255\n" + std::string(64, '\0'),
       "--png " + ShellQuoted(root() / "no" / "such" / "p"), "p1.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(root() / "in.pgm", std::ios::binary) << c.picture;
    const auto run = RunTool("VEL_SYSROOT=" + ShellQuoted(root()) + " " + ShellQuoted(bin) + " " +
                             ShellQuoted(root() / "setup.txt") + " " + ShellQuoted(root() / "in.pgm") + " --out " +
                             ShellQuoted(root() / "page.cmd") + " " + c.extra);
    EXPECT_EQ(run.exit_code, 1) << run.out;
    EXPECT_NE(run.out.find(c.reason), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(root() / "page.cmd"));
  }
}

}  // namespace
