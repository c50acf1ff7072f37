/*
 * Runs short hex streams through the LRLE2 decoder and compares pixels, trace entries and error
 * texts with fixed expectations. Most tests start from a one-byte, one-stream format and change a
 * few fields to reach another layout. Streams with a single span go through a small wrapper; the
 * others build span arrays over named vectors, which must stay alive during the call. Error cases
 * look for a part of the message, so that a stream refused for a different reason still fails the
 * test.
 */
#include "lrle2_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream_bits.h"

namespace es2_testing {
namespace {

// The remaining fields keep their defaults: model 1, one stream, far distance 1. The background is
// therefore 0, and the layout code plays no part until a test picks model 2 or 3.
Lrle2Format Lrle2Gray(int32_t width, int32_t height) {
  Lrle2Format f;
  f.width = width;
  f.height = height;
  return f;
}

// The span borrows the vector, which is enough even for a temporary argument: it lives until the
// caller's full expression ends.
Decoded DecodeOne(const std::vector<uint8_t>& stream, const Lrle2Format& f, std::vector<Lrle2Op>* trace = nullptr) {
  const std::span<const uint8_t> s[] = {stream};
  return DecodeLrle2(s, f, trace);
}

// Covers runs, pairs and both patterns, with the largest counts of the run (2048) and of a pair's
// half (32). As a worked case, 14 40 is binary 00010 100 for kinds 0 and 5; the counts are (0 << 3
// | 2) + 1 = 3 and 0 + 1 = 1, so one value byte follows.
TEST(Lrle2Decoder, OperationBytesOfTheFormat) {
  const struct {
    const char* what;
    const char* stream;
    int32_t width;
    std::vector<uint8_t> line;  // the last line
    // The initialisers below follow the member order: kind, first kind and count, second kind and
    // count, group, total, values.
    Lrle2Op op;                 // the last operation
  } cases[] = {
      {"copy above over 2048", "1F FF 3F FF", 2048, std::vector<uint8_t>(2048, 0), {Lrle2Op::kRun, 1, 2048, 0, 0, 0, 0, 0}},
      {"repeat left over 1", "18 00", 1, {0}, {Lrle2Op::kRun, 0, 1, 0, 0, 0, 0, 0}},
      {"three literals", "B8 02 0A 14 1E", 3, {10, 20, 30}, {Lrle2Op::kRun, 5, 3, 0, 0, 0, 0, 3}},
      {"pair of repeat and literal", "14 40 07", 4, {0, 0, 0, 7},
       {Lrle2Op::kPair, 0, 3, 5, 1, 0, 0, 1}},
      {"pair of 32 literals and one", "B7 E0 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21",
       33, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33},
       {Lrle2Op::kPair, 5, 32, 5, 1, 0, 0, 33}},
      {"repeat then value, c = 2", "C1 1D 01 02 03 04 05 06 07 08 09 0A", 30,
       {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10},
       {Lrle2Op::kRepeatThenValue, 0, 0, 0, 0, 2, 30, 10}},
      {"value then repeat, d = 1", "C4 03 05 09", 4, {5, 5, 9, 9}, {Lrle2Op::kValueThenRepeat, 0, 0, 0, 0, 1, 4, 2}},
      {"value then repeat, d = 3", "C6 07 05 09", 8, {5, 5, 5, 5, 9, 9, 9, 9}, {Lrle2Op::kValueThenRepeat, 0, 0, 0, 0, 3, 8, 2}},
      {"repeat then value, c = 1 and 3", "C0 01 07 C2 03 08", 6, {0, 7, 7, 7, 7, 8}, {Lrle2Op::kRepeatThenValue, 0, 0, 0, 0, 3, 4, 1}},
  };
  for (const auto& c : cases) {
    std::vector<Lrle2Op> trace;
    const Decoded d = DecodeOne(Hex(c.stream), Lrle2Gray(c.width, int32_t(std::string(c.what) == "copy above over 2048" ? 2 : 1)), &trace);
    ASSERT_TRUE(d.ok()) << c.what << ": " << d.error;
    EXPECT_EQ(Bytes(d.image.line(d.image.height - 1)), c.line) << c.what;
    ASSERT_FALSE(trace.empty());
    // Where a case has two operations only the last is compared. In C0 01 07 C2 03 08 that is C2:
    // three repeats of 7 and then the value 8, total 4.
    const Lrle2Op& op = trace.back();
    EXPECT_EQ(op.kind, c.op.kind) << c.what;
    EXPECT_EQ(op.first_kind, c.op.first_kind) << c.what;
    EXPECT_EQ(op.first_count, c.op.first_count) << c.what;
    EXPECT_EQ(op.second_kind, c.op.second_kind) << c.what;
    EXPECT_EQ(op.second_count, c.op.second_count) << c.what;
    EXPECT_EQ(op.group, c.op.group) << c.what;
    EXPECT_EQ(op.total, c.op.total) << c.what;
    EXPECT_EQ(op.values, c.op.values) << c.what;
  }
}

TEST(Lrle2Decoder, KindsReadTheirReferencePixels) {
  // Line 0: literals 1 to 6. Line 1, one pixel each: above-left (the
  // margin), above, above-right, far (D = 1: two to the right), above-right
  // and far again, which reads past the line end: the background.
  const std::string line0 = "B8 05 01 02 03 04 05 06 ";
  // The top three bits give the kind: 58 is 2, 38 is 1, 78 is 3 and 98 is 4. The pixels read
  // positions -1, 1, 3, 5, 5 and 7 of the line above, giving 0, 2, 4, 6, 6 and 0.
  const std::string line1 = "58 00 38 00 78 00 98 00 78 00 98 00";
  Lrle2Format f = Lrle2Gray(6, 2);
  Decoded d = DecodeOne(Hex(line0 + line1), f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(Bytes(d.image.line(1)), (std::vector<uint8_t>{0, 2, 4, 6, 6, 0}));
  // D = 2: far reads the same line two to the left, the background before
  // the line start.
  f.far_distance = 2;
  // Pixel 0 reads position -2, the margin. Pixels 1 to 3 take 1, 2, 3 from above-left, and pixels
  // 4 and 5 take the 2 and 3 that were just written on this line.
  d = DecodeOne(Hex(line0 + "98 00 58 02 98 01"), f);  // far, above-left over 3, far over 2
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(Bytes(d.image.line(1)), (std::vector<uint8_t>{0, 1, 2, 3, 2, 3}));
}

// Codes the same two pixels in all three stream layouts, so one expected byte list serves for
// each.
TEST(Lrle2Decoder, FourByteLayouts) {
  // CMYK literal 11 22 33 44 and a repeat left of it.
  Lrle2Format f = Lrle2Gray(2, 1);
  f.colour_model = 4;
  const std::vector<uint8_t> want = {0x11, 0x22, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44};
  {
    f.stream_count = 1;
    const Decoded d = DecodeOne(Hex("B8 00 11 22 33 44 18 00"), f);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.pixel_bytes, 4);
    EXPECT_EQ(d.image.pixels, want);
  }
  {
    f.stream_count = 4;
    // Each plane repeats both operations and holds one byte of the value.
    const std::vector<uint8_t> s[] = {Hex("B8 00 11 18 00"), Hex("B8 00 22 18 00"), Hex("B8 00 33 18 00"), Hex("B8 00 44 18 00")};
    const std::span<const uint8_t> spans[] = {s[0], s[1], s[2], s[3]};
    const Decoded d = DecodeLrle2(spans, f);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.pixels, want);
    // The first operation still agrees; the second starts with 38 where the other planes have 18,
    // which must be noticed although 38 00 is a valid operation by itself.
    const std::vector<uint8_t> other = Hex("B8 00 44 38 00");
    const std::span<const uint8_t> bad[] = {s[0], s[1], s[2], other};
    EXPECT_NE(DecodeLrle2(bad, f).error.find("disagrees"), std::string::npos);
  }
  {
    f.stream_count = 5;
    // Operations sit in stream 0 alone. The value streams hold one byte each, because the repeat
    // carries no value.
    const std::vector<uint8_t> s[] = {Hex("B8 00 18 00"), Hex("11"), Hex("22"), Hex("33"), Hex("44")};
    const std::span<const uint8_t> spans[] = {s[0], s[1], s[2], s[3], s[4]};
    const Decoded d = DecodeLrle2(spans, f);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.pixels, want);
  }
  // Backgrounds: 255 with one or five streams, 0 with four (each plane on
  // its own).
  f.stream_count = 1;
  // A repeat at the line start copies the left margin, so two pixels of four bytes come out as
  // background.
  EXPECT_EQ(Bytes(DecodeOne(Hex("18 01"), f).image.line(0)), std::vector<uint8_t>(8, 0xFF));
  EXPECT_EQ(Lrle2Background(f), 255);
  f.stream_count = 4;
  EXPECT_EQ(Lrle2Background(f), 0);
  // RGB: three bytes a value, in slot order.
  f.stream_count = 1;
  // The layout code is still 1, so slot bytes 1 to 3 are coded and emitted; byte 0 does not appear
  // in the output.
  f.colour_model = 2;
  const Decoded rgb = DecodeOne(Hex("B8 00 01 02 03 18 00"), f);
  ASSERT_TRUE(rgb.ok()) << rgb.error;
  EXPECT_EQ(rgb.image.pixels, (std::vector<uint8_t>{1, 2, 3, 1, 2, 3}));
}

// One coded byte needs one value stream beside the operation stream, so five-stream layout shrinks
// to two.
TEST(Lrle2Decoder, GraySymbolSeparationUsesTwoStreams) {
  Lrle2Format f = Lrle2Gray(3, 1);
  f.stream_count = 5;
  EXPECT_EQ(Lrle2ActiveStreams(f), 2);
  const std::vector<uint8_t> s0 = Hex("B8 02"), s1 = Hex("0A 14 1E");
  const std::span<const uint8_t> spans[] = {s0, s1};
  const Decoded d = DecodeLrle2(spans, f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{10, 20, 30}));
}

// Streams that are cut short, run too long or hold operations outside the format. Pattern total
// 256 is a whole number of groups and fits its line of 256, so the limit of 255 is what refuses
// it. 18 01 on a width of 1 with two lines shows that a run may not flow into the next line.
TEST(Lrle2Decoder, RefusesMalformedStreams) {
  const struct {
    const char* what;
    const char* stream;
    int32_t width, height;
    // Part of the expected message.
    const char* error;
  } cases[] = {
      {"empty", "", 1, 1, "ends"},
      {"one byte", "18", 1, 1, "ends"},
      {"values missing", "B8 02 0A 14", 3, 1, "ends"},
      {"run of kind 6", "D8 00", 1, 1, "kind 6"},
      {"run of kind 7", "F8 00", 1, 1, "kind 7"},
      {"pair of first kind 6", "C7 00", 2, 1, "first kind 6"},
      {"pair of first kind 7", "E0 00", 2, 1, "first kind 7"},
      {"operation C3", "C3 00", 4, 1, "C3"},
      {"pattern total not whole groups", "C1 1C", 29, 1, "pattern total"},
      {"pattern total 256", "C0 FF", 256, 1, "pattern total"},
      {"run past the line end", "18 01", 1, 2, "passes the line end"},
      {"pair past the line end", "14 40 07", 3, 1, "passes the line end"},
      {"pattern past the line end", "C4 03 05 09", 3, 1, "passes the line end"},
      {"bytes after the image", "18 00 18 00", 1, 1, "follow the end"},
      {"too few lines", "18 00", 1, 2, "ends"},
  };
  for (const auto& c : cases) {
    const Decoded d = DecodeOne(Hex(c.stream), Lrle2Gray(c.width, c.height));
    EXPECT_NE(d.error.find(c.error), std::string::npos) << c.what << ": " << d.error;
  }
  Lrle2Format f = Lrle2Gray(3, 1);
  f.stream_count = 5;
  // Three literals are announced: `few` lacks the third value and `many` has one too many. Both
  // messages must name stream 1, not the operation stream.
  const std::vector<uint8_t> s0 = Hex("B8 02"), few = Hex("0A 14"), many = Hex("0A 14 1E 28");
  const std::span<const uint8_t> short_values[] = {s0, few};
  EXPECT_NE(DecodeLrle2(short_values, f).error.find("stream 1 ends"), std::string::npos);
  const std::span<const uint8_t> long_values[] = {s0, many};
  EXPECT_NE(DecodeLrle2(long_values, f).error.find("stream 1: 1 bytes follow"), std::string::npos);
  // Two streams are needed, so one span is refused before anything is decoded.
  const std::span<const uint8_t> missing[] = {s0};
  EXPECT_FALSE(DecodeLrle2(missing, f).ok());
}

TEST(Lrle2Decoder, RefusesFormatsNoWriterServes) {
  // Applies a change to a 1 x 1 format whose stream decodes without it, so the error can be put
  // down to the change.
  const auto refused = [](auto change) {
    Lrle2Format f = Lrle2Gray(1, 1);
    change(f);
    return DecodeOne(Hex("18 00"), f).error;
  };
  EXPECT_NE(refused([](Lrle2Format& f) { f.stream_count = 3; }), "");
  EXPECT_NE(refused([](Lrle2Format& f) { f.colour_model = 5; }), "");
  // Model 3 is served with one stream; the count of 4 is what rules it out.
  EXPECT_NE(refused([](Lrle2Format& f) { f.colour_model = 3, f.stream_count = 4; }), "");
  EXPECT_NE(refused([](Lrle2Format& f) { f.colour_model = 3, f.layout_code = 0; }), "");
  // One more than the left margin of 32 pixels can hold.
  EXPECT_NE(refused([](Lrle2Format& f) { f.far_distance = 33; }), "");
  // The widest line accepted is 32764.
  EXPECT_NE(refused([](Lrle2Format& f) { f.width = 32765; }), "");
  EXPECT_NE(refused([](Lrle2Format& f) { f.height = -1; }), "");
}

TEST(Lrle2Decoder, PageHeaders) {
  // Big-endian: 0x1360 is 4960 and 0x1B68 is 7016.
  const Lrle2Header h = ParseLrle2Header(Hex("00 00 13 60 00 00 1B 68 00 00 00 01 00 00 00 00"));
  ASSERT_EQ(h.error, "");
  EXPECT_EQ(h.width, 4960);
  EXPECT_EQ(h.height, 7016);
  EXPECT_EQ(h.pixel_bytes, 1);
  EXPECT_NE(ParseLrle2Header(Hex("00 00 13 60 00 00 1B 68 00 00 00 01 00 00 00 01")).error, "");

  // Gray, one stream.
  const std::vector<uint8_t> gray = Hex("00 00 00 03 00 00 00 01 00 00 00 01 00 00 00 00 B8 02 0A 14 1E");
  const std::span<const uint8_t> one[] = {gray};
  Decoded d = DecodeLrle2Page(one, Lrle2Gray(3, 1));
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{10, 20, 30}));
  // The same bytes with another expected width must fail on the header, before decoding could
  // complain of a short stream.
  EXPECT_NE(DecodeLrle2Page(one, Lrle2Gray(4, 1)).error.find("header says 3 x 1"), std::string::npos);

  // CMYK in four planes: every stream has width, height, 1, 0.
  Lrle2Format f = Lrle2Gray(1, 1);
  f.colour_model = 4;
  f.stream_count = 4;
  // One vector serves as all four planes, so the pixel has four equal bytes. The header gives 1
  // byte a pixel, since each plane counts for itself.
  const std::vector<uint8_t> plane = Hex("00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 00 B8 00 11");
  const std::span<const uint8_t> planes[] = {plane, plane, plane, plane};
  d = DecodeLrle2Page(planes, f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, (std::vector<uint8_t>{0x11, 0x11, 0x11, 0x11}));

  // Five streams: a CMYK page has the header with pixel size 8 in stream 0
  // only; a gray page (two streams) has none.
  f.stream_count = 5;
  const std::vector<uint8_t> ops = Hex("00 00 00 01 00 00 00 01 00 00 00 08 00 00 00 00 B8 00"), v = Hex("11");
  const std::span<const uint8_t> separated[] = {ops, v, v, v, v};
  d = DecodeLrle2Page(separated, f);
  ASSERT_TRUE(d.ok()) << d.error;
  // The stream count stays 5, but a one-byte model makes it two streams without headers. Two
  // operation bytes would be too short for one.
  f.colour_model = 1;
  const std::vector<uint8_t> gray_ops = Hex("B8 00");
  const std::span<const uint8_t> gray_separated[] = {gray_ops, v};
  d = DecodeLrle2Page(gray_separated, f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, std::vector<uint8_t>{0x11});
}

}  // namespace
}  // namespace es2_testing
