// Page images: PNG files made by Pillow and PNM files read band by band into
// 24-bit rows (blue, green, red); damaged, short and lying files refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "page_image.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace velprint {
namespace {

using namespace std::string_literals;
using velwin::testing::RunTool;
using velwin::testing::ShellQuoted;

struct Read {
  int32_t width = 0, height = 0;
  std::string format;
  std::vector<uint8_t> pixels;  // all bands joined
  int32_t bands = 0;
};

// Reads a page to its end and checks that the bands follow each other without a gap or an overlap.
// The default of two lines makes a page of three lines or more cross a band border.
Read ReadImage(std::istream& in, int32_t lines = 2) {
  auto image = PageImageReader::Open(in, "page");
  Read r{image->Width(), image->Height(), image->Format(), {}, 0};
  ImageBand band;
  int32_t next = 0;
  while (image->NextBand(lines, &band)) {
    EXPECT_EQ(band.top, next);
    next += band.lines;
    r.pixels.insert(r.pixels.end(), band.pixels.begin(), band.pixels.end());
    ++r.bands;
  }
  // Catches a reader that stops before the height its header gave.
  EXPECT_EQ(next, r.height);
  return r;
}

Read ReadBytes(const std::string& bytes, int32_t lines = 2) {
  std::istringstream in(bytes);
  return ReadImage(in, lines);
}

// Reads the pixels too and does not stop at Open, because short or damaged data may only show in
// NextBand. Bytes that read without an error give a text that holds none of the expected reasons,
// so the case fails.
std::string RefusalOf(const std::string& bytes) {
  try {
    std::istringstream in(bytes);
    ReadImage(in);
  } catch (const InputError& e) {
    EXPECT_EQ(e.File(), "page");
    return e.Reason();
  }
  return "(read without a fault)";
}

TEST(PageImage, ReadsPnmPages) {
  // P6 with a comment: red, green / blue, (1, 2, 3).
  const Read p6 = ReadBytes(std::string("P6\n# made by hand\n2 2\n255\n") + "\xFF\0\0\0\xFF\0\0\0\xFF\x01\x02\x03"s);
  EXPECT_EQ(p6.format, "PPM (P6)");
  // Each pixel comes out reversed: the file's (1, 2, 3) ends the row as 3, 2, 1.
  EXPECT_EQ(p6.pixels, (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 255, 0, 0, 3, 2, 1}));
  // P5 of 16-bit samples scaled to 8 bits; three lines in bands of two.
  const Read p5 = ReadBytes("P5 1 3 65535\n\x00\x00\x80\x00\xFF\xFF"s);
  EXPECT_EQ(p5.bands, 2);
  // The middle sample 0x8000 of 65535 becomes 128, repeated for blue, green and red.
  EXPECT_EQ(p5.pixels, (std::vector<uint8_t>{0, 0, 0, 128, 128, 128, 255, 255, 255}));
  // P4: 1 is black; the row's padding bits are not pixels.
  const Read p4 = ReadBytes("P4\n3 1\n\xA0"s);
  // 0xA0 is 1010 0000: its top three bits give black, white, black, and the other five are
  // padding.
  EXPECT_EQ(p4.pixels, (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 0, 0, 0}));
  // A maximum value of 15: 15 is white.
  const Read small = ReadBytes("P5\n2 1\n15\n\x0F\x00"s);
  EXPECT_EQ(small.pixels, (std::vector<uint8_t>{255, 255, 255, 0, 0, 0}));
}

TEST(PageImage, RefusesDamagedPnm) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Each case breaks one rule. The two size limits are tried apart: 30001 x 1 has few pixels but
  // too long a side, while 30000 x 30000 keeps to the side limit and has too many pixels. The
  // lying size needs 100 x 100 x 3 = 30000 bytes and brings 3. In the last PNM case 0x10 is 16 and
  // allowed, 0xF0 is 240 and above 100. Literals with a zero byte need the s suffix, or the string
  // would end there.
  const Case kCases[] = {
      {"header cut", "P6\n2 2\n", "the file ends in its header"},
      {"no maximum", "P6\n2 2", "the file ends in its header, before the maximum value"},
      {"letters for a size", "P5\nab 2\n255\n", "the header's width is not a number"},
      {"zero width", "P5\n0 2\n255\n", "the image has no pixels"},
      {"maximum zero", "P5\n1 1\n0\n\x00"s, "the maximum value is 1 to 65535"},
      {"maximum too large", "P5\n1 1\n65536\n\x00"s, "the maximum value is 1 to 65535"},
      {"no blank after the header", "P5\n1 1\n255x", "not followed by a blank"},
      {"side beyond the limit", "P5\n30001 1\n255\n", "at most 30000 on either side"},
      {"area beyond the limit", "P4\n30000 30000\n", "a page image has at most 300000000"},
      {"huge number", "P6\n99999999999999999999 1\n255\n", "the header's width is beyond any page image"},
      {"lying size", "P6\n100 100\n255\n\x01\x02\x03", "the header announces 100 x 100 pixels (30000 bytes), the file holds 3"},
      {"bytes after the image", "P5\n1 1\n255\n\x01\x02", "1 bytes follow the image"},
      {"sample above the maximum", "P5\n2 1\n100\n\x10\xF0", "line 1 holds a sample above the maximum value 100"},
      {"not an image", "GIF89a", "not a page image"},
  };
  for (const Case& c : kCases)
    EXPECT_NE(RefusalOf(c.bytes).find(c.reason), std::string::npos) << c.name << ": " << RefusalOf(c.bytes);
}

class PngPages : public velwin::testing::SysRootTest {
 protected:
  // A PNG made by Pillow from a Python expression of the image `im`.
  std::string Made(const std::string& name, const std::string& code) {
    // The Python code must set both `im` and `opts`, since the save line added after it uses them.
    // The path goes in as an argument, so it needs no quoting inside the Python text.
    const auto path = root() / name;
    const auto run = RunTool("/usr/bin/python3 -c " + ShellQuoted("import sys\nfrom PIL import Image\n" + code +
                                                                  "\nim.save(sys.argv[1], **opts)") +
                             " " + ShellQuoted(path));
    // An ASSERT cannot be used in a function that returns a value, so after a failed run the test
    // goes on with whatever the file holds.
    EXPECT_EQ(run.exit_code, 0) << run.out;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(PngPages, ReadsEveryColourType) {
  const Read rgb = ReadBytes(Made("rgb.png",
                                  "im = Image.new('RGB', (3, 5), (10, 20, 30)); im.putpixel((2, 4), (200, 100, 50))\n"
                                  "opts = {}"));
  EXPECT_EQ(rgb.format, "PNG");
  // Must stop the test on a wrong size, because the iterators below step three bytes in from
  // either end.
  ASSERT_EQ(rgb.pixels.size(), 3u * 5 * 3);
  EXPECT_EQ(std::vector<uint8_t>(rgb.pixels.begin(), rgb.pixels.begin() + 3), (std::vector<uint8_t>{30, 20, 10}));
  EXPECT_EQ(std::vector<uint8_t>(rgb.pixels.end() - 3, rgb.pixels.end()), (std::vector<uint8_t>{50, 100, 200}));
  // Five lines in bands of two: 2, 2 and 1.
  EXPECT_EQ(rgb.bands, 3);

  // Transparent pixels lie on white paper; a palette expands to colours.
  const Read palette = ReadBytes(Made("palette.png",
                                      "im = Image.new('P', (2, 1)); im.putpalette([255, 0, 0, 0, 0, 255])\n"
                                      "im.putpixel((1, 0), 1); opts = {'transparency': 0}"));
  // Entry 0 is red but marked transparent, so it shows the white paper; entry 1 is blue, which is
  // 255, 0, 0 in this byte order.
  EXPECT_EQ(palette.pixels, (std::vector<uint8_t>{255, 255, 255, 255, 0, 0}));
  const Read alpha = ReadBytes(Made("alpha.png",
                                    "im = Image.new('RGBA', (2, 1), (0, 0, 0, 0)); im.putpixel((1, 0), (0, 255, 0, 255))\n"
                                    "opts = {}"));
  EXPECT_EQ(alpha.pixels, (std::vector<uint8_t>{255, 255, 255, 0, 255, 0}));
  const Read grey16 = ReadBytes(Made("grey16.png", "im = Image.new('I;16', (1, 1), 65535); opts = {}"));
  EXPECT_EQ(grey16.pixels, (std::vector<uint8_t>{255, 255, 255}));
  const Read bits = ReadBytes(Made("bits.png", "im = Image.new('1', (3, 1), 1); im.putpixel((1, 0), 0); opts = {}"));
  // Here a 1 is white, the other way round from P4.
  EXPECT_EQ(bits.pixels, (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 255, 255, 255}));
}

TEST_F(PngPages, RefusesDamagedPng) {
  const std::string good = Made("good.png", "im = Image.new('RGB', (40, 30), (1, 2, 3)); opts = {}");
  // The edits below write up to byte 32, the last of the header chunk: 8 bytes of signature, 4 of
  // length, 4 of type, 13 of data and 4 of CRC.
  ASSERT_GT(good.size(), 60u);
  std::string crc = good;
  crc[29] ^= 0x01;  // the header chunk's CRC
  std::string wide = good;
  // IHDR width 40000, with the chunk's CRC made to match.
  wide[16] = 0, wide[17] = 0, wide[18] = static_cast<char>(0x9C), wide[19] = 0x40;
  // The CRC covers the chunk's type and data, 17 bytes from byte 12, and is stored high byte first
  // in bytes 29 to 32. Without a matching CRC the changed headers would be refused as damaged and
  // the limit and interlace checks would not be reached.
  auto fixCrc = [](std::string& png) {
    const uLong sum = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(sum >> (24 - 8 * i));
  };
  fixCrc(wide);
  // Adam7 marked in the header (Pillow writes no interlaced PNG).
  std::string adam7 = good;
  // Byte 28 is the last data byte of the header chunk, the interlace method.
  adam7[28] = 1;
  fixCrc(adam7);
  // Random pixels hardly compress, so half of this file surely ends inside the pixel data.
  const std::string noise = Made("noise.png", "import os\nim = Image.frombytes('RGB', (64, 64), os.urandom(64 * 64 * 3)); opts = {}");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case kCases[] = {
      {"cut in the header", good.substr(0, 20), "the PNG header is refused"},
      {"cut in the pixels", noise.substr(0, noise.size() / 2), "cannot be read: the file ends inside the image"},
      {"damaged header", crc, "the PNG header is refused"},
      {"beyond the limit", wide, "the PNG header is refused: Invalid IHDR data (Image width exceeds user limit in IHDR)"},
      {"interlaced", adam7, "interlaced PNG pages are not read"},
  };
  for (const Case& c : kCases)
    EXPECT_NE(RefusalOf(c.bytes).find(c.reason), std::string::npos) << c.name << ": " << RefusalOf(c.bytes);
}

}  // namespace
}  // namespace velprint
