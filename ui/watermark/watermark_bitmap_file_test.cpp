// Watermark bitmap files for page drawing: the packed block by table, and
// pictures written by ImageMagick read back by it once packed.
#include "watermark_bitmap_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "minigdi_test_files.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace Qvpf {
namespace {

using testing_files::BmpBytes;
using testing_files::BmpLayout;

std::vector<uint8_t> Packed(const std::vector<uint8_t>& file, bool mono, int density) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(ParseWatermarkBitmap(file, mono, density, &out));
  return out;
}

const BITMAPINFOHEADER& Header(const std::vector<uint8_t>& packed) {
  return *reinterpret_cast<const BITMAPINFOHEADER*>(packed.data());
}

TEST(WatermarkBitmapFile, PalettesAndPixelsLightenedAndGreyed) {
  // 8 bits, no colour count: 256 entries; only the palette changes.
  BmpLayout eight{.width = 3, .height = 2, .bits = 8};
  eight.pixel = [](int, int byte) { return uint8_t(byte * 40); };
  const auto file8 = BmpBytes(eight);
  const auto p8 = Packed(file8, false, 50);
  ASSERT_EQ(p8.size(), 40u + 4 * 256 + 8);
  EXPECT_EQ(Header(p8).biClrUsed, 256u);
  EXPECT_EQ(Header(p8).biSizeImage, 8u);
  // Entry 0 of the ramp is blue 255, green 0, red 0: green and red halfway to white.
  EXPECT_EQ(std::vector<uint8_t>(p8.begin() + 40, p8.begin() + 44), std::vector<uint8_t>({255, 127, 127, 0}));
  EXPECT_TRUE(std::equal(p8.end() - 8, p8.end(), file8.end() - 8)) << "the bits are as in the file";
  const auto grey8 = Packed(file8, true, 100);
  const uint8_t g = uint8_t(((0 + 255) * 85 + 0 * 86) >> 8);
  EXPECT_EQ(std::vector<uint8_t>(grey8.begin() + 40, grey8.begin() + 44), std::vector<uint8_t>({g, g, g, 0}));

  // 24 bits, 5 pixels wide: 15 bytes a row and one byte of padding.
  BmpLayout rgb{.width = 5, .height = 2};
  rgb.pixel = [](int, int byte) { return uint8_t(byte == 15 ? 7 : byte == 0 ? 200 : 0); };
  const auto file24 = BmpBytes(rgb);
  struct Case {
    bool mono;
    int density;
    std::vector<uint8_t> first, last;  // the first pixel, the last pixel of a row
  };
  const Case cases[] = {
      {false, 100, {200, 0, 0}, {0, 0, 0}},
      {false, 0, {255, 255, 255}, {255, 255, 255}},
      {false, 50, {227, 127, 127}, {127, 127, 127}},
      {true, 100, {66, 66, 66}, {0, 0, 0}},     // (200 x 85) >> 8
      {true, 50, {160, 160, 160}, {127, 127, 127}},  // lightened first, then grey
      {false, 250, {200, 0, 0}, {0, 0, 0}},     // densities past 100 keep the colours
  };
  for (const Case& c : cases) {
    const auto p = Packed(file24, c.mono, c.density);
    ASSERT_EQ(p.size(), 40u + 2 * 16);
    for (int row = 0; row < 2; ++row) {
      const uint8_t* r = p.data() + 40 + 16 * row;
      EXPECT_EQ(std::vector<uint8_t>(r, r + 3), c.first) << c.mono << " " << c.density;
      EXPECT_EQ(std::vector<uint8_t>(r + 12, r + 15), c.last) << c.mono << " " << c.density;
      EXPECT_EQ(r[15], 7) << "padding is left alone";
    }
  }
}

TEST(WatermarkBitmapFile, CoreHeadersAndRefusals) {
  // A 2 x 1 one-bit file with a 12-byte header and 3-byte palette entries.
  std::vector<uint8_t> core = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                               12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 1, 0,
                               10, 20, 30, 40, 50, 60,
                               0x80, 0, 0, 0};
  const auto p = Packed(core, false, 100);
  ASSERT_EQ(p.size(), 40u + 8 + 4);
  EXPECT_EQ(Header(p).biSize, 40u);
  EXPECT_EQ(Header(p).biWidth, 2);
  EXPECT_EQ(Header(p).biClrUsed, 2u);
  EXPECT_EQ(std::vector<uint8_t>(p.begin() + 40, p.begin() + 48), std::vector<uint8_t>({10, 20, 30, 0, 40, 50, 60, 0}));

  auto changed = [](BmpLayout layout, auto&& change) {
    std::vector<uint8_t> f = BmpBytes(layout);
    change(f);
    return f;
  };
  auto put32 = [](std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  // Each refusal says why, as the watermark's add reports it.
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    const char* why;
  };
  const char* const kFormat =
      "is not a bitmap of 1, 4, 8, 16, 24 or 32 bits per pixel, plain, in bit fields or run-length coded";
  const char* const kSides = "has a width or height outside 1 to 32768 or more than 2^25 pixels";
  const Case refused[] = {
      {"not BM", changed(BmpLayout{}, [](auto& f) { f[0] = 'X'; }), "is not a BMP file"},
      {"2 bits", BmpBytes(BmpLayout{.bits = 2}), kFormat},
      {"run-length coding of 24 bits", BmpBytes(BmpLayout{.compression = 1}), kFormat},
      {"run-length coded top-down", BmpBytes(BmpLayout{.height = -2, .bits = 8, .compression = 1}),
       "has run-length coded rows top-down"},
      {"runs past the picture", changed(BmpLayout{.width = 2, .height = 1, .bits = 8, .compression = 1},
                                        [](auto& f) { f[f.size() - 4] = 9; }),
       "has bit masks, runs or pixels that cannot be read"},
      {"width 0", BmpBytes(BmpLayout{.width = 0}), kSides},
      {"a 64-byte header", BmpBytes(BmpLayout{.headerSize = 64}),
       "has a header kind other than those of 12, 40, 52, 56, 108 and 124 bytes"},
      {"300 colours", changed(BmpLayout{.bits = 8}, [&](auto& f) { put32(f, 46, 300); }),
       "has more palette colours than its pixels can name"},
      {"pixels one byte short", changed(BmpLayout{}, [](auto& f) { f.pop_back(); }), "is cut short in its pixels"},
      {"pixels inside the palette", changed(BmpLayout{.bits = 8}, [&](auto& f) { put32(f, 10, 60); }),
       "places its pixels outside the file's pixel area"},
      {"pixels past the end", changed(BmpLayout{}, [&](auto& f) { put32(f, 10, 0xFFFFFFF0u); }),
       "places its pixels outside the file's pixel area"},
      {"a huge width", changed(BmpLayout{}, [&](auto& f) { put32(f, 18, 0x7FFFFFFF); }), kSides},
      {"a core header cut short", std::vector<uint8_t>(core.begin(), core.begin() + 30), "is cut short in its palette"},
      {"headers cut short", std::vector<uint8_t>(core.begin(), core.begin() + 20), "is cut short in its headers"},
  };
  for (const Case& c : refused) {
    std::vector<uint8_t> out;
    std::string why;
    EXPECT_FALSE(ParseWatermarkBitmap(c.file, false, 50, &out, &why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
}

TEST(WatermarkBitmapFile, ImageMagickReadsThePackedBlock) {
  velwin::testing::TempRoot root;
  using velwin::testing::RunTool;
  using velwin::testing::ShellQuoted;
  struct Form {
    const char* options;
    bool topDown;  // the file's rows turned top-down after writing
    int slack;     // 5- and 6-bit channels widen with rounding of their own
  };
  const Form forms[] = {
      {"rose: -colors 200 -type palette -compress none BMP3:", false, 0},
      {"rose: -type truecolor BMP3:", false, 0},
      {"rose: -type TrueColorAlpha BMP:", false, 0},             // 32 bits, bit fields, a V5 header
      {"rose: -define bmp:subtype=RGB565 BMP:", false, 1},       // 16 bits in bit fields
      {"rose: -colors 200 -type palette -compress RLE BMP3:", false, 0},
      {"rose: -type truecolor BMP3:", true, 0},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(std::string(form.options) + (form.topDown ? " top-down" : ""));
    const auto bmp = root.path() / "in.bmp", out = root.path() / "out.bmp";
    ASSERT_EQ(RunTool(std::string("convert ") + form.options + ShellQuoted(bmp)).exit_code, 0);
    if (form.topDown) {
      ASSERT_TRUE(testing_files::TurnTopDown(bmp));
    }
    HGLOBAL block = LoadWatermarkBitmap(velwin::WindowsPath(bmp), false, 50);
    ASSERT_NE(block, nullptr);
    BITMAPINFOHEADER h{};
    ASSERT_TRUE(GetWatermarkBitmapHeader(block, &h));
    EXPECT_EQ(h.biWidth, 70);
    const size_t size = GlobalSize(block);
    {
      // The block behind a file header is a bitmap file again.
      std::ofstream f(out, std::ios::binary);
      const uint32_t total = uint32_t(14 + size), offset = uint32_t(14 + 40 + 4 * h.biClrUsed);
      const uint8_t head[14] = {'B', 'M', uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), 0, 0, 0, 0, 0,
                                uint8_t(offset), uint8_t(offset >> 8), 0, 0};
      f.write(reinterpret_cast<const char*>(head), 14);
      f.write(static_cast<const char*>(GlobalLock(block)), std::streamsize(size));
      GlobalUnlock(block);
    }
    EXPECT_EQ(GlobalFree(block), nullptr);
    auto rgb = [&](const std::filesystem::path& p) {
      const auto raw = root.path() / "pixels.rgb";
      EXPECT_EQ(RunTool("convert " + ShellQuoted(p) + " -depth 8 rgb:" + ShellQuoted(raw)).exit_code, 0);
      std::ifstream in(raw, std::ios::binary);
      return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    std::vector<uint8_t> expected = rgb(bmp);
    for (uint8_t& c : expected) c = uint8_t(c + (255 - c) * 50 / 100);
    const std::vector<uint8_t> got = rgb(out);
    ASSERT_EQ(got.size(), expected.size());
    size_t off = 0;
    for (size_t i = 0; i < got.size(); ++i) off += std::abs(int(got[i]) - int(expected[i])) > form.slack;
    EXPECT_EQ(off, 0u) << "colour bytes off";
  }
  EXPECT_EQ(LoadWatermarkBitmap(u"C:\\missing.bmp", false, 50), nullptr);
}

}  // namespace
}  // namespace Qvpf
