// Format mode on hand-written pages of what Ghostscript's pages do not
// show: arcs, raster operations, transparency, palettes, the image data
// forms and the big-endian binding. Each page is checked at a few pixels
// whose colour the format fixes.
#include <gtest/gtest.h>

#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/pxl_test_jpeg.h"
#include "pclxl/testing/pxl_test_streams.h"

namespace pxl_testing {
namespace {

// Coordinates are pixels from the page's top left corner. With default options a page is drawn at
// the session's 300 units per inch, so pixel and drawing coordinates are the same numbers. The
// colour is 0xRRGGBB with the top byte zero, because At masks that byte off.
struct Probe {
  int x, y;
  uint32_t rgb;
};

struct DrawCase {
  const char* name;
  std::vector<uint8_t> drawing;  // the page's operators
  std::vector<Probe> probes;     // on the 300 x 300 page
};

constexpr const char* kBlackBrushNoPen = "C0 01 F8 03 6A C0 00 F8 09 63 C0 00 F8 05 79 ";
constexpr const char* kPieBox = "E0 00 00 64 64 F8 42 D0 64 32 F8 4F ";  // box (0,0)-(100,100), start at the right

// Built apart from the other cases because the length of the compressed data is known only at run
// time. JPEG is lossy, so its probes sit well away from the seam between the black and the white
// half.
std::vector<uint8_t> JpegPage() {
  std::vector<uint8_t> page = Hex(
      "C0 01 F8 03 6A D0 00 00 F8 4C 6B "
      "C0 00 F8 64 C0 02 F8 62 C1 20 00 F8 6C C1 10 00 F8 6B D1 64 00 32 00 F8 67 B0 "
      "C1 00 00 F8 6D C1 10 00 F8 63 C0 02 F8 65 C0 03 F8 6E B1");
  const std::vector<uint8_t> jpeg = CompressWithLibjpeg(32, 16, 1);
  page.push_back(0xFA);
  // The data length goes low byte first, to suit the little-endian session that Job writes: 700
  // bytes (0x2BC) become BC 02 00 00.
  for (int i = 0; i < 4; ++i) page.push_back(uint8_t(jpeg.size() >> (8 * i)));
  Append(&page, jpeg);
  page.push_back(0xB2);
  return page;
}

// Each case becomes a job of its own, so it must set its own colours and inherits none. In the pie
// cases the arc runs from the right side to the top: counter-clockwise that is the upper right
// quarter, clockwise the other three. In the exclusive-or case cyan 00FFFF over red FF0000 gives
// FFFFFF, and over the white page FF0000.
std::vector<DrawCase> DrawCases() {
  const std::string black = kBlackBrushNoPen;
  return {
      {"pie counter-clockwise", Hex(black + kPieBox + "D0 32 00 F8 45 C0 01 F8 41 9E"), {{75, 25, 0x000000}, {25, 75, 0xFFFFFF}}},
      {"pie clockwise", Hex(black + kPieBox + "D0 32 00 F8 45 C0 00 F8 41 9E"), {{75, 25, 0xFFFFFF}, {25, 75, 0x000000}}},
      {"chord", Hex(black + kPieBox + "D0 00 32 F8 45 C0 01 F8 41 96"), {{50, 20, 0x000000}, {50, 80, 0xFFFFFF}}},
      {"round rectangle", Hex(black + "E0 0A 0A 6E 6E F8 42 D0 28 28 F8 44 A2"),
       {{12, 12, 0xFFFFFF}, {60, 60, 0x000000}, {60, 12, 0x000000}}},
      {"stroked arc path",
       Hex("C0 01 F8 03 6A C0 00 F8 04 63 C0 00 F8 09 79 C1 06 00 F8 4B 7A 85 " + std::string(kPieBox) +
           "D0 32 00 F8 45 C0 01 F8 41 91 86"),
       {{85, 15, 0x000000}, {50, 50, 0xFFFFFF}, {15, 85, 0xFFFFFF}}},
      {"exclusive-or raster operation",
       Hex("C0 02 F8 03 6A C0 00 F8 05 79 C8 C0 03 FF 00 00 F8 0B 63 E0 00 00 64 64 F8 42 A0 "
           "C0 5A F8 2C 7B C8 C0 03 00 FF FF F8 0B 63 E3 32 00 00 00 96 00 64 00 F8 42 A0"),
       {{25, 50, 0xFF0000}, {75, 50, 0xFFFFFF}, {125, 50, 0xFF0000}}},
      {"transparent source image",
       Hex("C0 02 F8 03 6A C0 00 F8 05 79 C8 C0 03 FF 00 00 F8 0B 63 E0 00 00 64 64 F8 42 A0 "
           "C0 01 F8 03 6A C0 01 F8 2D 7C C0 CC F8 2C 7B D0 00 00 F8 4C 6B "
           "C0 00 F8 64 C0 02 F8 62 C1 02 00 F8 6C C1 01 00 F8 6B D1 64 00 64 00 F8 67 B0 "
           "C1 00 00 F8 6D C1 01 00 F8 63 C0 00 F8 65 B1 FB 04 00 FF 00 00 B2"),
       {{25, 50, 0x000000}, {75, 50, 0xFF0000}}},
      {"indexed one-bit image with a palette",
       Hex("C0 02 F8 03 C0 02 F8 02 C8 C0 06 FF 00 00 00 00 FF F8 06 6A D0 00 00 F8 4C 6B "
           "C0 01 F8 64 C0 00 F8 62 C1 02 00 F8 6C C1 01 00 F8 6B D1 64 00 32 00 F8 67 B0 "
           "C1 00 00 F8 6D C1 01 00 F8 63 C0 00 F8 65 B1 FB 04 40 00 00 00 B2"),
       {{25, 25, 0xFF0000}, {75, 25, 0x0000FF}}},
      {"JPEG image", JpegPage(), {{10, 25, 0x000000}, {90, 25, 0xFFFFFF}}},
      {"delta-row image",
       Hex("C0 01 F8 03 6A D0 00 00 F8 4C 6B "
           "C0 00 F8 64 C0 02 F8 62 C1 04 00 F8 6C C1 02 00 F8 6B D1 64 00 32 00 F8 67 B0 "
           "C1 00 00 F8 6D C1 02 00 F8 63 C0 03 F8 65 B1 FB 07 03 00 21 FF FF 00 00 B2"),
       {{10, 10, 0x000000}, {40, 10, 0xFFFFFF}, {60, 40, 0xFFFFFF}, {90, 40, 0x000000}}},
  };
}

// A job that fails to read ends the whole test, while a wrong pixel is only recorded and the
// remaining probes still run.
TEST(FormatReader, DrawsWhatTheFormatFixes) {
  for (const DrawCase& c : DrawCases()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> page = Hex(kPageHex);
    Append(&page, c.drawing);
    page.push_back(0x44);
    // Needs a name that lives as long as r, whose operations point into these bytes.
    const std::vector<uint8_t> job = Job(page);
    const Result r = ReadPclXl(job, Options{});
    ASSERT_TRUE(r.ok()) << r.Describe();
    ASSERT_EQ(r.pages.size(), 1u);
    for (const Probe& p : c.probes)
      EXPECT_EQ(r.pages[0].At(p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
  }
}

// The same page in both bindings draws the same pixels.
TEST(FormatReader, ReadsTheBigEndianBinding) {
  const std::vector<uint8_t> little = Job(OnePage(std::string(kBlackBrushNoPen) + "E3 0A 00 14 00 2C 01 C8 00 F8 42 A0"));
  // Put together by hand, since Job and its session bytes are little-endian. Values of several
  // bytes are swapped (300 is 2C 01 there, 01 2C here); tags and one-byte values stay as they are.
  // The page size is given as 25.4 millimetres instead of one inch, which must come to the same
  // pixels.
  std::vector<uint8_t> big;
  Append(&big, std::string_view("\x1b%-12345X@PJL ENTER LANGUAGE=PCLXL\n( HP-PCL XL;2;1;x\n"));
  Append(&big, Hex("D1 01 2C 01 2C F8 89 C0 00 F8 86 C0 00 F8 8F 41 C0 00 F8 88 C0 00 F8 82 48 "
                   "C0 00 F8 28 D5 41 CB 33 33 41 CB 33 33 F8 2F C0 01 F8 30 43 " +
                   std::string(kBlackBrushNoPen) + "E3 00 0A 00 14 01 2C 00 C8 F8 42 A0 44 49 42"));
  Append(&big, std::string_view("\x1b%-12345X"));
  const Result a = ReadPclXl(little, Options{}), b = ReadPclXl(big, Options{});
  ASSERT_TRUE(a.ok()) << a.Describe();
  ASSERT_TRUE(b.ok()) << b.Describe();
  ASSERT_EQ(a.pages.size(), 1u);
  ASSERT_EQ(b.pages.size(), 1u);
  // Without this probe two blank pages would also pass the comparison below.
  EXPECT_EQ(a.pages[0].At(100, 100), 0x000000u);
  EXPECT_TRUE(a.pages[0].pixels == b.pages[0].pixels);
  // Declaring the other byte order in OpenDataSource is refused.
  const std::vector<uint8_t> mixed = Replace(big, std::string_view("\xC0\x00\xF8\x82", 4), std::string_view("\xC0\x01\xF8\x82", 4));
  // The stream header still begins with '(', so the two declarations now contradict each other.
  EXPECT_FALSE(ReadPclXl(mixed, Options{}).ok());
}

}  // namespace
}  // namespace pxl_testing
