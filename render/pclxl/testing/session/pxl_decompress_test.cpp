// The image data forms against streams written by hand from the format's
// rules, and JPEG against data that libjpeg itself compressed.
#include "pclxl/testing/session/pxl_decompress.h"

#include <gtest/gtest.h>

#include "pclxl/testing/pxl_test_jpeg.h"
#include "pclxl/testing/pxl_test_streams.h"

namespace pxl_testing {
namespace {

// Each case decodes one hand-written stream and expects either exact bytes or a refusal whose
// reason contains a given fragment.
TEST(UnpackBits, DecodesRunsAndRefusesBrokenData) {
  struct Case {
    const char* name;
    std::vector<uint8_t> in;
    size_t limit;
    std::vector<uint8_t> out;  // empty with `error` set for a refusal
    // Null marks a case that must succeed; otherwise `out` is not compared.
    const char* error;
  };
  // The expected row for 82 5A B8 5A: 0x82 is -126, giving 127 copies, and 0xB8 is -72, giving 73.
  // The case's limit is also 200, so filling the block exactly must be accepted.
  std::vector<uint8_t> two_hundred(200, 0x5A);
  const Case cases[] = {
      {"literal and repeat", Hex("02 01 02 03 FE 07"), 100, Hex("01 02 03 07 07 07"), nullptr},
      {"200 equal bytes as repeats of 127 and 73", Hex("82 5A B8 5A"), 200, two_hundred, nullptr},
      {"-128 is skipped", Hex("80 00 09"), 10, Hex("09"), nullptr},
      {"literal cut short", Hex("03 01 02"), 100, {}, "inside a literal run"},
      {"repeat without its byte", Hex("FE"), 100, {}, "inside a repeat run"},
      {"more than the block", Hex("FE 01"), 2, {}, "more bytes than the block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, because the decoder appends.
    std::vector<uint8_t> out;
    std::string why;
    const bool ok = UnpackBits(c.in, c.limit, &out, &why);
    EXPECT_EQ(ok, c.error == nullptr) << why;
    if (c.error) EXPECT_NE(why.find(c.error), std::string::npos) << why;
    else EXPECT_EQ(out, c.out);
  }
}

// Covers row counts, extended offsets and the three bounds that the cases with an error text
// break.
TEST(DeltaRowDecode, ReplacesBytesAgainstTheSeedRow) {
  struct Case {
    const char* name;
    std::vector<uint8_t> in;
    size_t row_bytes, rows;
    std::vector<uint8_t> out;
    const char* error;
  };
  std::vector<uint8_t> far(50, 0);
  // 1F 09 is offset 31 + 9 = 40, and its top bits of zero replace a single byte.
  far[40] = 0xAB;
  const Case cases[] = {
      // Row 0: at offset 1 replace 2 bytes; row 1 repeats its seed (count 0).
      {"replace then repeat", Hex("03 00 21 AA BB 00 00"), 4, 2, Hex("00 AA BB 00 00 AA BB 00"), nullptr},
      {"offset 40 needs an extra offset byte", Hex("03 00 1F 09 AB"), 50, 1, far, nullptr},
      {"offset 31 plus 255 continues", Hex("04 00 1F FF 00 CD"), 300, 1, [] { std::vector<uint8_t> v(300, 0); v[286] = 0xCD; return v; }(), nullptr},
      {"replacement past the row end", Hex("03 00 23 01 02"), 4, 1, {}, "past the row's end"},
      {"row count past the data", Hex("05 00 00"), 4, 1, {}, "ends inside a row"},
      {"no count for the second row", Hex("00 00"), 4, 2, {}, "before a row's byte count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The empty seed makes the first row decode against zeros.
    std::vector<uint8_t> seed, out;
    size_t used = 0;
    std::string why;
    const bool ok = DeltaRowDecode(c.in, c.row_bytes, c.rows, &seed, &out, &used, &why);
    EXPECT_EQ(ok, c.error == nullptr) << why;
    if (c.error) {
      EXPECT_NE(why.find(c.error), std::string::npos) << why;
    } else {
      EXPECT_EQ(out, c.out);
      // The successful streams have no trailing bytes, so all input must be reported as used.
      EXPECT_EQ(used, c.in.size());
    }
  }
}

// Runs one-component and three-component pictures of 32 x 16 through the decoder.
TEST(DecodeJpeg, DecodesLibjpegDataAndRefusesOthers) {
  for (int components : {1, 3}) {
    SCOPED_TRACE(components);
    const std::vector<uint8_t> data = CompressWithLibjpeg(32, 16, components);
    JpegPicture p;
    std::string why;
    // The limit equals the 512 pixels of the picture, so it must still pass.
    ASSERT_TRUE(DecodeJpeg(data, 32 * 16, &p, &why)) << why;
    EXPECT_EQ(p.width, 32);
    EXPECT_EQ(p.height, 16);
    EXPECT_EQ(p.components, components);
    // Columns 4 and 28 of the first row must be nearly black and nearly white; ranges are used
    // because JPEG is lossy.
    EXPECT_LT(p.pixels[size_t(4 * components)], 16);
    EXPECT_GT(p.pixels[size_t(28 * components)], 240);
    // 32 x 15 = 480 is below the 512 pixels that the header declares.
    EXPECT_FALSE(DecodeJpeg(data, 32 * 15, &p, &why)) << "a picture larger than its image";
    // Needs compressed data of at least 200 bytes.
    const std::vector<uint8_t> cut(data.begin(), data.begin() + 200);
    EXPECT_FALSE(DecodeJpeg(cut, 32 * 16, &p, &why)) << "data cut short";
    EXPECT_FALSE(DecodeJpeg(Hex("FF D8 FF 00 12"), 1000, &p, &why));
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace pxl_testing
