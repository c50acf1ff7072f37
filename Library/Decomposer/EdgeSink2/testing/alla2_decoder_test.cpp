#include "alla2_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stream_bits.h"

namespace es2_testing {
namespace {

const std::string kEnd = "11111 111";  // escape, end code

Alla2Format Alla2Gray(int32_t width, int32_t height) {
  Alla2Format f;
  f.width = width;
  f.height = height;
  return f;
}

Decoded DecodeOne(const std::vector<uint8_t>& stream, const Alla2Format& f, std::vector<Alla2Item>* trace = nullptr) {
  const std::span<const uint8_t> s[] = {stream};
  return DecodeAlla2(s, f, trace);
}

TEST(Alla2Decoder, PageOfOneRunIsTheFourBytes7E4B37FF) {
  const std::vector<uint8_t> stream = {0x7E, 0x4B, 0x37, 0xFF};
  EXPECT_EQ(stream, Bits("0 111 111 " + BitText(3080 - 674, 14) + kEnd));
  // The run repeats the background over lines as well as within one.
  for (auto [width, height] : {std::pair{3080, 1}, {440, 7}, {1, 3080}}) {
    std::vector<Alla2Item> trace;
    const Decoded d = DecodeOne(stream, Alla2Gray(width, height), &trace);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.pixels, std::vector<uint8_t>(3080, 0));
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].kind, Alla2Item::kRun);
    EXPECT_EQ(trace[0].run_code, 0);
    EXPECT_EQ(trace[0].length, 3080);
    EXPECT_EQ(trace[1].kind, Alla2Item::kEnd);
  }
}

TEST(Alla2Decoder, RunLengthCodes) {
  const struct {
    int32_t length;
    const char* bits;
  } cases[] = {
      {1, "00"},        {2, "010"},       {3, "011"},          {4, "1000"},      {5, "1001"},
      {6, "101 00"},    {9, "101 11"},    {10, "110 0000"},    {25, "110 1111"}, {26, "111 000 000"},
      {33, "111 000 111"}, {34, "111 001 000"}, {49, "111 010 111"}, {50, "111 011 0000"}, {97, "111 100 11111"},
      {98, "111 101 000000"}, {161, "111 101 111111"}, {162, "111 110 000000000"}, {673, "111 110 111111111"},
      {674, "111 111 00000000000000"}, {17057, "111 111 11111111111111"},
  };
  for (const auto& c : cases) {
    std::vector<Alla2Item> trace;
    EXPECT_EQ(Bits(RunLengthBits(c.length)), Bits(c.bits)) << c.length;
    const Decoded d = DecodeOne(Bits(std::string("0 ") + c.bits + kEnd), Alla2Gray(c.length, 1), &trace);
    ASSERT_TRUE(d.ok()) << c.length << ": " << d.error;
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace[0].length, c.length);
  }
}

TEST(Alla2Decoder, DifferenceCodesOfTheTable) {
  // (index, code value, code length) as the table lists them; a literal on
  // background 0 decodes to the index.
  const struct {
    int index;
    uint32_t value;
    int length;
  } cases[] = {{0, 0, 3},      {1, 1, 3},      {255, 2, 3},     {2, 12, 5},      {254, 14, 5},
               {4, 32, 6},     {252, 36, 6},   {16, 384, 9},    {240, 416, 9},   {48, 896, 10},
               {208, 928, 10}, {80, 1920, 11}, {127, 1967, 11}, {128, 2032, 11}, {176, 1984, 11}};
  for (const auto& c : cases) {
    std::vector<Alla2Item> trace;
    EXPECT_EQ(DifferenceBits(int8_t(c.index)), BitText(c.value, c.length)) << c.index;
    const Decoded d = DecodeOne(Bits("10 " + BitText(c.value, c.length) + kEnd), Alla2Gray(1, 1), &trace);
    ASSERT_TRUE(d.ok()) << c.index << ": " << d.error;
    EXPECT_EQ(d.image.pixels, std::vector<uint8_t>{uint8_t(c.index)});
    EXPECT_EQ(trace.at(0).differences, std::vector<int32_t>{int8_t(c.index)});
  }
  // Every difference has a code: the whole range in one line, each pixel
  // coded against the one on its left.
  std::string bits;
  for (int d = -128; d < 128; ++d) bits += "10" + DifferenceBits(d);
  const Decoded d = DecodeOne(Bits(bits + kEnd), Alla2Gray(256, 1));
  ASSERT_TRUE(d.ok()) << d.error;
  uint8_t v = 0;
  for (int i = 0; i < 256; ++i) {
    v = uint8_t(v + (i - 128));
    ASSERT_EQ(d.image.pixels[size_t(i)], v) << i;
  }
}

TEST(Alla2Decoder, GrayLiteralFiveIsTheByteA1) {
  const Decoded d = DecodeOne({0xA1, 0xFF}, Alla2Gray(1, 1));
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, std::vector<uint8_t>{5});
}

TEST(Alla2Decoder, StreamEndingInThreeWaitingBits) {
  // Differences 0, +1, +3 in stream 1 of a symbol-separated gray page: the
  // waiting bits 101 end as the byte 10111111.
  Alla2Format f = Alla2Gray(3, 1);
  f.stream_count = 5;
  const std::vector<uint8_t> s0 = Bits("10 10 10" + kEnd), s1 = {0x05, 0xBF};
  const std::span<const uint8_t> spans[] = {s0, s1};
  const Decoded d = DecodeAlla2(spans, f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{0, 1, 4}));
}

TEST(Alla2Decoder, SwitchedTableGivesLiteralsOneBit) {
  // Switch, literal +5 (0 then 100 0 01), run code 0 (10) of two pixels,
  // which repeats the pixel on the left.
  std::vector<Alla2Item> trace;
  const Decoded d = DecodeOne(Bits("11111 0  0 100001  10 010" + kEnd), Alla2Gray(3, 1), &trace);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{5, 5, 5}));
  ASSERT_EQ(trace.size(), 4u);
  EXPECT_EQ(trace[0].kind, Alla2Item::kSwitch);
  // Switching back restores table 1: a literal is 10 again.
  const Decoded back = DecodeOne(Bits("11111 0 11111 0 10 100001 0 010" + kEnd), Alla2Gray(3, 1));
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.image.pixels, (std::vector<uint8_t>{5, 5, 5}));
}

TEST(Alla2Decoder, RunCodesAreMoveToFrontPlaces) {
  // Line 0: literals 10, 20, 30, 40. Line 1: literal 7, a run of place 2
  // (above-left) over two pixels, then the predictor that was in front
  // before (left, now place 1), coded 1 - 1 = 0 because it follows a run.
  const std::string line0 = "10 1010010 10 1010010 10 1010010 10 1010010 ";
  const std::string line1 = "10 100011  11100 010  0 00 ";
  std::vector<Alla2Item> trace;
  const Decoded d = DecodeOne(Bits(line0 + line1 + kEnd), Alla2Gray(4, 2), &trace);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{10, 20, 30, 40, 7, 10, 20, 20}));
  ASSERT_EQ(trace.size(), 8u);
  EXPECT_EQ(trace[5].place, 2);
  EXPECT_EQ(trace[5].predictor, 2);
  EXPECT_EQ(trace[6].run_code, 0);
  EXPECT_EQ(trace[6].place, 1);
  EXPECT_EQ(trace[6].predictor, 0);
}

TEST(Alla2Decoder, LongestRunLeavesNothingPendingSoTheNextCodeIsItsPlace) {
  // 17057 pixels of the background, then code 1: place 1 (above), not
  // place 2 (above-left) as after a shorter run. The line above holds
  // literal 9 at x and 0 to its left.
  const int32_t w = 17058;
  const std::string line0 = "0 111 111 11111111111111 10 101 0 001 ";  // 17057 zeros, literal 9
  const std::string line1 = "0 111 111 11111111111111 110 00 ";                        // 17057 zeros, above: 9
  const Decoded d = DecodeOne(Bits(line0 + line1 + kEnd), Alla2Gray(w, 2));
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels[size_t(w) - 1], 9);
  EXPECT_EQ(d.image.pixels[2 * size_t(w) - 1], 9);
}

TEST(Alla2Decoder, PredictorsReachIntoTheBackgroundAroundTheLine) {
  // Literals 1 to 8, then place 4 (predictor 4) over two pixels: with N = 8
  // the pixels eight to the left, with N = 1 the line above two to the
  // right, which is the background. Line 1: above-right (place 4 after the
  // move to front of 4) runs to the line end, reading the margin.
  std::string bits;
  for (int i = 0; i < 8; ++i) bits += "10 001 ";
  bits += "11110 010 ";
  for (auto [n, tail] : {std::pair{8, std::vector<uint8_t>{1, 2}}, {1, std::vector<uint8_t>{0, 0}}}) {
    Alla2Format f = Alla2Gray(10, 1);
    f.same_line_distance = n;
    const Decoded d = DecodeOne(Bits(bits + kEnd), f);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(Bytes(d.image.line(0)), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, tail[0], tail[1]}));
  }
  // List after the first line: 4, 0, 1, 2, 3. Line 1: place 4 is
  // above-right, after a run coded 3: pixels 1 .. 9 of line 0 and then the
  // background past its end.
  Alla2Format f = Alla2Gray(10, 2);
  f.same_line_distance = 8;
  const Decoded d = DecodeOne(Bits(bits + "11101 1100000" + kEnd), f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(Bytes(d.image.line(1)), (std::vector<uint8_t>{2, 3, 4, 5, 6, 7, 8, 1, 2, 0}));
}

TEST(Alla2Decoder, CmykArrangements) {
  // One literal FE FF 00 7F on background 255 (differences -1, 0, +1,
  // -128), then a run code 0 of one pixel.
  const std::vector<uint8_t> pixel = {0xFE, 0xFF, 0x00, 0x7F, 0xFE, 0xFF, 0x00, 0x7F};
  Alla2Format f;
  f.width = 2;
  f.height = 1;
  f.colour_model = 4;
  {
    f.stream_count = 1;
    const Decoded d = DecodeOne(Bits("10 010 000 001 11111110000 0 00" + kEnd), f);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.pixel_bytes, 4);
    EXPECT_EQ(d.image.pixels, pixel);
  }
  {
    // Symbol-separated: symbols in stream 0, one difference in each of 1 to 4.
    f.stream_count = 5;
    const std::vector<uint8_t> s[] = {Bits("10 0 00" + kEnd), Bits("010"), Bits("000"), Bits("001"), Bits("11111110000")};
    const std::span<const uint8_t> spans[] = {s[0], s[1], s[2], s[3], s[4]};
    const Decoded d = DecodeAlla2(spans, f);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.pixels, pixel);
  }
  {
    // Plane-interleaved: each stream a whole stream of its plane, on
    // background 0.
    f.stream_count = 4;
    const std::vector<uint8_t> s[] = {Bits("10 010 0 00" + kEnd), Bits("10 000 0 00" + kEnd), Bits("10 001 0 00" + kEnd),
                                      Bits("10 11111110000 0 00" + kEnd)};
    const std::span<const uint8_t> spans[] = {s[0], s[1], s[2], s[3]};
    const Decoded d = DecodeAlla2(spans, f);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{0xFF, 0x00, 0x01, 0x80, 0xFF, 0x00, 0x01, 0x80}));
    // The streams must tell the same story.
    const std::vector<uint8_t> other = Bits("10 000 0 010" + kEnd);  // a run of length 2 instead
    const std::span<const uint8_t> bad[] = {s[0], other, s[2], s[3]};
    EXPECT_NE(DecodeAlla2(bad, f).error.find("disagrees"), std::string::npos);
  }
}

TEST(Alla2Decoder, GrayArrangements) {
  // Literal 3 then run code 0 of 2: one stream in the pixel and plane
  // arrangements; symbols and differences apart in the symbol-separated.
  const std::vector<uint8_t> want = {3, 3, 3};
  for (int32_t count : {1, 4}) {
    Alla2Format f = Alla2Gray(3, 1);
    f.stream_count = count;
    const Decoded d = DecodeOne(Bits("10 01101 0 010" + kEnd), f);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.pixels, want);
  }
  Alla2Format f = Alla2Gray(3, 1);
  f.stream_count = 5;
  const std::vector<uint8_t> s[] = {Bits("10 0 010" + kEnd), Bits("01101")};
  const std::span<const uint8_t> spans[] = {s[0], s[1]};
  const Decoded d = DecodeAlla2(spans, f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, want);
  EXPECT_EQ(Alla2ActiveStreams(f), 2);
  f.colour_model = 4;
  EXPECT_EQ(Alla2ActiveStreams(f), 5);
}

TEST(Alla2Decoder, ThreeComponentFormats) {
  // RGB on background 255; differences +1, -1, +2 of the three coded
  // bytes (1, 2, 3 or 0, 1, 2 of the slot, handed back in that order).
  Alla2Format f;
  f.width = 1;
  f.height = 1;
  f.colour_model = 2;
  for (int32_t layout : {1, 2}) {
    f.layout_code = layout;
    const Decoded d = DecodeOne(Bits("10 001 010 01100" + kEnd), f);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.pixel_bytes, 3);
    EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{0x00, 0xFE, 0x01}));
  }
  // With tags, the tag difference (table 6) comes first when the tag flags
  // are set, else last.
  f.tag_bits = 2;
  f.tag_flags = 1;
  // The background 255 has tag 2, whose value 255 is 3 under the mask.
  Decoded d = DecodeOne(Bits("10 01100 001 010 01100" + kEnd), f);  // tag +2
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.tags, std::vector<uint8_t>{1});
  EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{0x00, 0xFE, 0x01}));
  f.tag_flags = 0;
  d = DecodeOne(Bits("10 001 010 01100 001" + kEnd), f);  // tag +1
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.tags, std::vector<uint8_t>{0});
  // A tag difference outside the mask is no code of this format.
  EXPECT_FALSE(DecodeOne(Bits("10 001 010 01100 100000" + kEnd), f).ok());
}

TEST(Alla2Decoder, TagsOfOneByteFormats) {
  // Background 0 has tag 0, whose value is 0. Literal 1 with tag code 110
  // (+2), a run from the left copies pixel and tag; then literal 0 with
  // tag -2 (masked: 2 with two tag bits, 110; 6 with three, 1110).
  Alla2Format f = Alla2Gray(3, 1);
  f.tag_bits = 2;
  Decoded d = DecodeOne(Bits("10 001 110  0 00  10 010 110" + kEnd), f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{1, 1, 0}));
  EXPECT_EQ(d.image.tags, (std::vector<uint8_t>{2, 2, 0}));
  f.tag_bits = 3;
  d = DecodeOne(Bits("10 001 1010  0 00  10 010 1110" + kEnd), f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.tags, (std::vector<uint8_t>{2, 2, 0}));
  // Symbol-separated: the tag code stays in stream 0.
  f.stream_count = 5;
  const std::vector<uint8_t> s[] = {Bits("10 1010 0 00 10 1110" + kEnd), Bits("001 010")};
  const std::span<const uint8_t> spans[] = {s[0], s[1]};
  d = DecodeAlla2(spans, f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.tags, (std::vector<uint8_t>{2, 2, 0}));
  // Without tag bits no tag plane.
  EXPECT_TRUE(DecodeOne(Bits("10 001 0 00 10 010" + kEnd), Alla2Gray(3, 1)).image.tags.empty());
}

TEST(Alla2Decoder, BlankA4PageAtSixHundredDpi) {
  // 2040 longest runs of the background and 3080 pixels more.
  std::string bits;
  for (int i = 0; i < 2040; ++i) bits += "0 111111 11111111111111";
  bits += "0 111111 " + BitText(3080 - 674, 14) + kEnd;
  const Decoded d = DecodeOne(Bits(bits), Alla2Gray(4960, 7016));
  ASSERT_TRUE(d.ok()) << d.error;
  ASSERT_EQ(d.image.pixels.size(), size_t(4960) * 7016);
  EXPECT_EQ(std::count(d.image.pixels.begin(), d.image.pixels.end(), 0), 4960 * 7016);
}

TEST(Alla2Decoder, RefusesMalformedStreams) {
  const struct {
    const char* what;
    std::string bits;
    int32_t width, height;
    const char* error;
  } cases[] = {
      {"empty", "", 1, 1, "ends inside a code"},
      {"cut in a run length", "0 111 111 0000", 3080, 1, "ends inside a code"},
      {"cut in the end code", "0 00 11111", 1, 1, "ends inside a code"},
      {"escape then 10", "0 00 11111 10 111", 1, 1, "escape"},
      {"escape then 110", "0 00 11111 110 11", 1, 1, "escape"},
      {"+128", "10 1111 0 110000" + kEnd, 1, 1, "not in the table"},
      {"+143", "10 1111 0 111111" + kEnd, 1, 1, "not in the table"},
      {"-129", "10 1111 1 110001" + kEnd, 1, 1, "not in the table"},
      {"code 4 after a run", "0 00 11110 00" + kEnd, 2, 1, "run code 4"},
      {"run past the end", "0 010" + kEnd, 1, 1, "passes the end"},
      {"run past the end of a tall image", "0 111 111 " + BitText(0, 14) + kEnd, 100, 6, "passes the end"},
      {"literal after the last line", "0 00 10 000" + kEnd, 1, 1, "after the last line"},
      {"end too early", "0 00" + kEnd, 2, 1, "end code after"},
      {"end before any line", kEnd, 1, 1, "end code after"},
      {"byte after the end", "0 00 11111 111 111111 11111111", 1, 1, "follow the end"},
      {"padding with a 0", "0 00 11111 111 0", 1, 1, "not filled with 1 bits"},
  };
  for (const auto& c : cases) {
    const Decoded d = DecodeOne(Bits(c.bits), Alla2Gray(c.width, c.height));
    EXPECT_NE(d.error.find(c.error), std::string::npos) << c.what << ": " << d.error;
  }
  // Trailing bytes and short streams of the other streams.
  Alla2Format f = Alla2Gray(1, 1);
  f.stream_count = 5;
  const std::vector<uint8_t> s0 = Bits("10" + kEnd), s1 = Bits("001"), more = Bits("001 000 00000000");
  const std::span<const uint8_t> short_set[] = {s0};
  EXPECT_NE(DecodeAlla2(short_set, f).error.find("fills 2"), std::string::npos);
  const std::span<const uint8_t> trailing[] = {s0, more};
  EXPECT_NE(DecodeAlla2(trailing, f).error.find("follow the end"), std::string::npos);
  const std::vector<uint8_t> empty;
  const std::span<const uint8_t> no_differences[] = {s0, empty};
  EXPECT_NE(DecodeAlla2(no_differences, f).error.find("stream 1 ends"), std::string::npos);
  const std::span<const uint8_t> extra[] = {s0, s1, s1};
  EXPECT_NE(DecodeAlla2(extra, f).error.find("fills only 2"), std::string::npos);
  const std::span<const uint8_t> good[] = {s0, s1, empty, empty, empty};
  EXPECT_TRUE(DecodeAlla2(good, f).ok());
}

TEST(Alla2Decoder, RefusesFormatsNoCoderServes) {
  const auto refused = [](auto change) {
    Alla2Format f = Alla2Gray(1, 1);
    change(f);
    return DecodeOne(Bits("10 000" + kEnd), f).error;
  };
  EXPECT_NE(refused([](Alla2Format& f) { f.stream_count = 2; }), "");
  EXPECT_NE(refused([](Alla2Format& f) { f.colour_model = 5; }), "");
  EXPECT_NE(refused([](Alla2Format& f) { f.colour_model = 2, f.stream_count = 5; }), "");
  EXPECT_NE(refused([](Alla2Format& f) { f.colour_model = 2, f.layout_code = 3; }), "");
  EXPECT_NE(refused([](Alla2Format& f) { f.tag_bits = 8; }), "");
  EXPECT_NE(refused([](Alla2Format& f) { f.tag_bits = 2, f.tag_flags = 1; }), "");
  EXPECT_NE(refused([](Alla2Format& f) { f.colour_model = 4, f.tag_bits = 2; }), "");
  EXPECT_NE(refused([](Alla2Format& f) { f.same_line_distance = 33; }), "");
  EXPECT_NE(refused([](Alla2Format& f) { f.same_line_distance = 0; }), "");
  EXPECT_NE(refused([](Alla2Format& f) { f.width = 0; }), "");
  EXPECT_EQ(refused([](Alla2Format& f) { f.tag_flags = 1; }), "");  // no tags: the flags are not read
}

TEST(Alla2Decoder, PageHeaders) {
  // Gray page, one stream: C2 C0 CF BA, width, height, 0, 8 bits.
  const std::vector<uint8_t> header = Hex("C2 C0 CF BA 00 00 13 60 00 00 1B 68 00 00 00 08");
  const Alla2Header h = ParseAlla2Header(header);
  ASSERT_EQ(h.error, "");
  EXPECT_EQ(h.width, 4960);
  EXPECT_EQ(h.height, 7016);
  EXPECT_EQ(h.pixel_bits, 8);
  EXPECT_NE(ParseAlla2Header(Hex("C2 C0 CF BB 00 00 13 60 00 00 1B 68 00 00 00 08")).error, "");
  EXPECT_NE(ParseAlla2Header(Hex("C2 C0 CF BA 00 00 13 60")).error, "");

  std::vector<uint8_t> page = Hex("C2 C0 CF BA 00 00 00 03 00 00 00 01 00 00 00 08");
  const std::vector<uint8_t> body = Bits("10 01101 0 010" + kEnd);
  page.insert(page.end(), body.begin(), body.end());
  const std::span<const uint8_t> one[] = {page};
  Decoded d = DecodeAlla2Page(one, Alla2Gray(3, 1));
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{3, 3, 3}));
  EXPECT_NE(DecodeAlla2Page(one, Alla2Gray(3, 2)).error.find("header says 3 x 1"), std::string::npos);
  const std::span<const uint8_t> bare[] = {body};
  EXPECT_FALSE(DecodeAlla2Page(bare, Alla2Gray(3, 1)).ok());

  // CMYK planes: every stream has the header with 8 bits; symbol-separated
  // streams have none.
  Alla2Format f;
  f.width = 1;
  f.height = 1;
  f.colour_model = 4;
  f.stream_count = 4;
  std::vector<uint8_t> plane = Hex("C2 C0 CF BA 00 00 00 01 00 00 00 01 00 00 00 08");
  const std::vector<uint8_t> plane_body = Bits("10 000" + kEnd);
  plane.insert(plane.end(), plane_body.begin(), plane_body.end());
  const std::span<const uint8_t> planes[] = {plane, plane, plane, plane};
  EXPECT_TRUE(DecodeAlla2Page(planes, f).ok()) << DecodeAlla2Page(planes, f).error;
  f.stream_count = 5;
  const std::vector<uint8_t> s0 = Bits("10" + kEnd), s1 = Bits("000");
  const std::span<const uint8_t> separated[] = {s0, s1, s1, s1, s1};
  EXPECT_TRUE(DecodeAlla2Page(separated, f).ok());
}

}  // namespace
}  // namespace es2_testing
