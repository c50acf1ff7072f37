// The ALLA2 code tables and bitstream against the codes and streams the
// format defines.
#include <gtest/gtest.h>

#include <random>

#include "EdgeSink2/Codec2/es2_codec_fixture.h"
#include "EdgeSink2/Codec2/alla2/es_alla2_huffman.h"
#include "EdgeSink2/Codec2/alla2/es_alla2_separated_line.h"
#include "EdgeSink2/testing/stream_bits.h"

namespace {

using namespace es2_test;
using es2_testing::Bits;
using es2_testing::BitText;

// Writes a code as text, highest bit first, the order in which it enters the stream: {12, 5} gives
// "01100". Leading zeros count, and a code of length 0 gives an empty string.
std::string CodeText(const ES_Huffman2Code& c) {
  std::string s;
  for (int32_t i = int32_t(c.length) - 1; i >= 0; --i) s += ((c.value >> i) & 1) ? '1' : '0';
  return s;
}

// Checks chosen entries of the difference table, then the prefix property over all 256 codes,
// without which a reader could not tell where one code ends.
TEST(ALLA2CodeTables, DifferenceCodesFollowTheirRuleAndFormAPrefixCode) {
  const ES_Huffman2Code* t6 = ES_Huffman2_GetCodeTable6();
  // The index is the difference modulo 256, so 255 stands for -1 and 128 for -128. Each pair after
  // it is the code's value and its length in bits.
  const std::pair<int, ES_Huffman2Code> listed[] = {
      {0, {0, 3}},     {1, {1, 3}},     {255, {2, 3}},    {2, {12, 5}},     {254, {14, 5}},
      {4, {32, 6}},    {252, {36, 6}},  {16, {384, 9}},   {240, {416, 9}},  {48, {896, 10}},
      {208, {928, 10}}, {80, {1920, 11}}, {127, {1967, 11}}, {128, {2032, 11}}, {176, {1984, 11}}};
  for (const auto& [index, code] : listed) {
    EXPECT_EQ(t6[index].value, code.value) << index;
    EXPECT_EQ(t6[index].length, code.length) << index;
  }
  EXPECT_EQ(CodeText(t6[128]), "11111110000");
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) {
      // Only pairs where code i is no longer than code j are compared. Pairs of equal length stay
      // in, so two differences sharing one code would fail too.
      if (i == j || t6[i].length > t6[j].length) continue;
      EXPECT_NE(CodeText(t6[j]).substr(0, t6[i].length), CodeText(t6[i])) << i << " prefixes " << j;
    }
}

// The two symbol tables differ only in symbols 0 and 5, which trade the codes "0" and "10". The
// coder tests below show symbol 5 as the literal and symbol 6 as the prefix of the switch and end
// codes.
TEST(ALLA2CodeTables, SymbolsLengthsAndTags) {
  const ES_Huffman2Code* t1 = ES_Huffman2_GetCodeTable1();
  const ES_Huffman2Code* t2 = ES_Huffman2_GetCodeTable2();
  const char* one[7] = {"0", "110", "11100", "11101", "11110", "10", "11111"};
  const char* two[7] = {"10", "110", "11100", "11101", "11110", "0", "11111"};
  for (int s = 0; s < 7; ++s) {
    EXPECT_EQ(CodeText(t1[s]), one[s]);
    EXPECT_EQ(CodeText(t2[s]), two[s]);
  }
  const ES_Huffman2Code* t5 = ES_Huffman2_GetCodeTable5();
  // A run of length 0 has no code.
  EXPECT_EQ(t5[0].length, 0u);
  EXPECT_EQ(CodeText(t5[1]), "00");
  EXPECT_EQ(CodeText(t5[3]), "011");
  EXPECT_EQ(CodeText(t5[5]), "1001");
  EXPECT_EQ(CodeText(t5[9]), "10111");
  EXPECT_EQ(CodeText(t5[25]), "1101111");
  // Each class starts where the one before it ends: base plus 2 to the power of its extra bits.
  // Thus 162 + 512 = 674 and 674 + 16384 = 17058, which makes 17057 the longest run that a class
  // covers.
  const uint32_t bases[16] = {0, 1, 2, 3, 4, 6, 10, 26, 34, 42, 50, 66, 98, 162, 674, 17058};
  const uint32_t extra[16] = {0, 0, 0, 0, 1, 2, 4, 3, 3, 3, 4, 5, 6, 9, 14, 0};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(ES_Huffman2_GetCodeTable3()[i], bases[i]);
    EXPECT_EQ(ES_Huffman2_GetCodeTable4()[i], extra[i]);
  }
  const char* tag2[4] = {"0", "10", "110", "111"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CodeText(ES_Huffman2_GetCodeTable7()[i]), tag2[i]);
  const char* tag3[8] = {"0", "100", "1010", "1011", "1100", "1101", "1110", "1111"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(CodeText(ES_Huffman2_GetCodeTable8()[i]), tag3[i]);
}

// Fixture whose stream count picks the arrangement: 1 pixel-interleaved, 4 plane-interleaved, 5
// symbol-separated. A test creates a coder, puts codes, calls End, and only then compares the
// streams; it destroys the coder itself.
class ALLA2Coder : public CodecTest {
 protected:
  // A coder of `streams` streams for format (both variants), variant A.
  ES_ALLA2Huffman* Coder(int32_t streams, ES_PlaneFormat format, int32_t tagWord = 0) {
    // The coder's variants hold pointers to the format, so it is kept in the fixture, where it
    // outlives this call; the parameter would not.
    format_ = format;
    layouts_.a.streams = layouts_.b.streams = streams;
    ES_ALLA2Huffman* h = ES_ALLA2Huffman_Create(8, tagWord, &format_, &layouts_.a, 8, tagWord, &format_, &layouts_.b,
                                                write_, SIF_ES_GetTable16(), heap_);
    // A null coder is passed back for the test's own ASSERT_NE to report.
    if (h) {
      EXPECT_EQ(h->ops.SelectVariant(h, 1), 0);
    }
    return h;
  }
  ES_PlaneFormat format_{};
};

// Run code 0 is "0". Length 3080 lies in the class from 674: "111111", then 3080 - 674 = 2406 in
// 14 bits. With the 8-bit end code that makes 29 bits, and three one bits fill the last byte.
TEST_F(ALLA2Coder, OneLongRunAndTheEnd) {
  ES_ALLA2Huffman* h = Coder(1, kGray);
  ASSERT_NE(h, nullptr);
  h->ops.PutRun(h, 0, 3080);
  ASSERT_EQ(h->ops.End(h), 0);
  EXPECT_EQ(Stream(0), (std::vector<uint8_t>{0x7E, 0x4B, 0x37, 0xFF}));
  h->ops.Destroy(h);
}

// Takes lengths on both sides of class boundaries, where a wrong base or extra-bit count shows.
// For example, 33 is the last of the class from 26 (offset 7, "111"), and 34 opens the next with
// offset 0.
TEST_F(ALLA2Coder, RunLengthsAtTheClassEdges) {
  struct Case {
    int32_t length;
    std::string bits;
  } cases[] = {{1, "00"},
               {25, "1101111"},
               {26, "111000000"},
               {33, "111000111"},
               {34, "111001000"},
               {161, "111101" + BitText(161 - 98, 6)},
               {162, "111110" + BitText(0, 9)},
               {673, "111110" + BitText(673 - 162, 9)},
               {674, "111111" + BitText(0, 14)},
               {17057, "111111" + BitText(16383, 14)}};
  for (const Case& c : cases) {
    ES_ALLA2Huffman* h = Coder(1, kGray);
    ASSERT_NE(h, nullptr);
    h->ops.PutRun(h, 2, c.length);
    ASSERT_EQ(h->ops.End(h), 0);
    // "11100" is run code 2, and the eight ones are the end code: "11111" followed by "111".
    EXPECT_EQ(Stream(0), Bits("11100" + c.bits + "11111111")) << c.length;
    h->ops.Destroy(h);
  }
}

// Differences wrap modulo 256, so 0 against 128 is coded as -128. The same literal and a run of
// code 0 are then put after the switch to show that the symbol codes trade places while the
// difference and length codes stay the same.
TEST_F(ALLA2Coder, LiteralsDifferencesAndTheSwitch) {
  ES_ALLA2Huffman* h = Coder(1, kGray);
  ASSERT_NE(h, nullptr);
  const uint8_t five = 5, zero = 0, hi = 128, top = 127;
  ES_ALLA2PixelRef a{&five, &zero, 0, 0, nullptr};
  ES_ALLA2PixelRef b{&zero, &hi, 0, 0, nullptr};  // -128
  ES_ALLA2PixelRef c{&top, &zero, 0, 0, nullptr};  // +127
  h->ops.PutLiteral(h, &a);
  h->ops.PutLiteral(h, &b);
  h->ops.PutLiteral(h, &c);
  h->ops.SwitchTable(h);
  h->ops.PutLiteral(h, &a);
  h->ops.PutRun(h, 0, 1);
  ASSERT_EQ(h->ops.End(h), 0);
  EXPECT_EQ(Stream(0), Bits("10100001"                  // +5
                             "10" "11111110000"          // -128
                             "10" "11110101111"          // +127
                             "11111" "0"                 // switch
                             "0" "100001"                // literal in table 2
                             "10" "00"                   // run code 0 in table 2
                             "11111" "111"));
  h->ops.Destroy(h);
}

TEST_F(ALLA2Coder, SymbolSeparatedCmykSpreadsTheDifferences) {
  ES_ALLA2Huffman* h = Coder(5, kCmyk);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(write_->ops->inUse(write_), 5);
  const uint8_t cur[4] = {1, 0, 3, 200}, ref[4] = {0, 0, 0, 200};
  ES_ALLA2PixelRef p{cur, ref, 0, 0, nullptr};
  h->ops.PutLiteral(h, &p);
  h->ops.PutRun(h, 1, 2);
  ASSERT_EQ(h->ops.End(h), 0);
  // Stream 0 gets the literal symbol, run code 1 with length 2, and the end code. The other
  // streams carry bare differences with no end code, such as 3 - 0 as "01101" in stream 3.
  EXPECT_EQ(Stream(0), Bits("10" "110" "010" "11111" "111"));
  EXPECT_EQ(Stream(1), Bits("001"));
  EXPECT_EQ(Stream(2), Bits("000"));
  EXPECT_EQ(Stream(3), Bits("01101"));
  EXPECT_EQ(Stream(4), Bits("000"));
  h->ops.Destroy(h);
}

TEST_F(ALLA2Coder, PlaneInterleavedCmykRepeatsTheControlCodes) {
  ES_ALLA2Huffman* h = Coder(4, kCmyk);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(write_->ops->inUse(write_), 4);
  const uint8_t cur[4] = {1, 2, 255, 7}, ref[4] = {0, 0, 0, 7};
  ES_ALLA2PixelRef p{cur, ref, 0, 0, nullptr};
  h->ops.PutLiteral(h, &p);
  ASSERT_EQ(h->ops.End(h), 0);
  const char* diff[4] = {"001", "01100", "010", "000"};
  // Every plane's stream can be read alone: each has the literal symbol and the end code around
  // its own difference. Byte 2 is 255 against 0, which is -1, "010".
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Stream(k), Bits(std::string("10") + diff[k] + "11111111")) << k;
  h->ops.Destroy(h);
}

// The pixel equals its left neighbour, so its difference is "000" and only the tag varies. Masked
// value 3 takes the last code of the 2-bit tag table, "111".
TEST_F(ALLA2Coder, GrayWithTwoTagBitsCodesTheTagDifference) {
  ES_ALLA2Huffman* h = Coder(1, kGray, 2);
  ASSERT_NE(h, nullptr);
  const uint8_t v = 9;
  // Tag values {0, 0, 255, 0}: tag 2 against tag 0 is 255, masked to 3.
  ES_ALLA2PixelRef p{&v, &v, 2, 0, nullptr};
  h->ops.PutLiteral(h, &p);
  ASSERT_EQ(h->ops.End(h), 0);
  EXPECT_EQ(Stream(0), Bits("10" "000" "111" "11111" "111"));
  h->ops.Destroy(h);
}

// Creation succeeds for these formats and SelectVariant refuses them. The cases cover a tag on
// pixel-interleaved CMYK, 8 tag bits, an extra position other than 1 or 2, an unknown color mode,
// three-component modes in the separated arrangements, and tag flags on a one-byte format.
TEST_F(ALLA2Coder, VariantsWithoutALiteralCoderAreRefusedBeforeTheStreams) {
  struct Case {
    int32_t streams;
    ES_PlaneFormat format;
    int32_t tagWord;
  } refused[] = {{1, {4, 4, 1, 3}, 2}, {1, {1, 1, 0, 0}, 8}, {1, {2, 4, 3, 0}, 0}, {1, {7, 1, 0, 0}, 0},
                 {4, {2, 4, 1, 0}, 0}, {5, {3, 4, 1, 0}, 0}, {5, {1, 1, 0, 0}, 0x0102}};
  for (const Case& c : refused) {
    // Starts the count at 0, so a refusal that came after the page streams were set up would show
    // below.
    write_->ops->setInUse(write_, 0);
    format_ = c.format;
    layouts_.a.streams = layouts_.b.streams = c.streams;
    // Calls Create directly because Coder() expects SelectVariant to succeed.
    ES_ALLA2Huffman* h = ES_ALLA2Huffman_Create(8, c.tagWord, &format_, &layouts_.a, 8, c.tagWord, &format_,
                                                &layouts_.b, write_, SIF_ES_GetTable16(), heap_);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->ops.SelectVariant(h, 1), -1) << c.streams << " " << c.format.colorMode;
    EXPECT_EQ(write_->ops->inUse(write_), 0);
    h->ops.Destroy(h);
  }
  // Stream counts that differ or have no arrangement make no coder.
  layouts_.a.streams = 1;
  layouts_.b.streams = 5;
  EXPECT_EQ(ES_ALLA2Huffman_Create(8, 0, &kGray, &layouts_.a, 8, 0, &kGray, &layouts_.b, write_,
                                   SIF_ES_GetTable16(), heap_),
            nullptr);
  layouts_.b.streams = layouts_.a.streams = 2;
  EXPECT_EQ(ES_ALLA2Huffman_Create(8, 0, &kGray, &layouts_.a, 8, 0, &kGray, &layouts_.b, write_,
                                   SIF_ES_GetTable16(), heap_),
            nullptr);
}

// Codes the same items once with PutRun and PutLiteral and once with PutRunLiteral, and requires
// identical bytes in every stream in use.
TEST_F(ALLA2Coder, ARunWithTheLiteralAfterItCodesAsTheTwoApart) {
  struct Case {
    int32_t streams;
    ES_PlaneFormat format;
    int32_t tagWord;
  } cases[] = {{1, kGray, 0}, {1, kCmyk, 0}, {1, kGray, 2}, {4, kCmyk, 0}, {5, kGray, 0}, {5, kCmyk, 0}};
  const uint8_t cur[4] = {1, 130, 255, 7}, ref[4] = {0, 0, 3, 7};
  const ES_ALLA2PixelRef p{cur, ref, 2, 0, nullptr};
  // Short and long runs of every code, in both symbol tables.
  const int32_t lengths[] = {1, 9, 25, 26, 673, 17057};
  for (const Case& c : cases) {
    std::vector<std::vector<uint8_t>> coded[2];
    for (int together = 0; together < 2; ++together) {
      ES_ALLA2Huffman* h = Coder(c.streams, c.format, c.tagWord);
      ASSERT_NE(h, nullptr);
      for (int table = 0; table < 2; ++table) {
        for (int32_t code = 0; code < 4; ++code)
          for (const int32_t length : lengths) {
            if (together) {
              h->ops.PutRunLiteral(h, code, length, &p);
            } else {
              h->ops.PutRun(h, code, length);
              h->ops.PutLiteral(h, &p);
            }
          }
        // Puts the second pass into the other symbol table; the switch after that pass is coded
        // just before the end.
        h->ops.SwitchTable(h);
      }
      ASSERT_EQ(h->ops.End(h), 0);
      // The symbol-separated arrangement uses five streams for CMYK but only two for gray.
      coded[together] = Streams(c.streams == 5 ? (c.format.colorMode == 4 ? 5 : 2) : c.streams);
      h->ops.Destroy(h);
    }
    EXPECT_EQ(coded[1], coded[0]) << c.streams << " " << c.format.colorMode << " " << c.tagWord;
  }
}

TEST_F(ALLA2Coder, AFullBufferIsHandedOverInTheMiddleOfACode) {
  ES_ALLA2Huffman* h = Coder(1, kGray);
  ASSERT_NE(h, nullptr);
  // Each literal of +127 is 13 bits; enough of them to pass one buffer.
  const uint8_t top = 127, zero = 0;
  ES_ALLA2PixelRef p{&top, &zero, 0, 0, nullptr};
  // The buffer holds 8388608 bits, which is 645277 literals and 7 bits, so its end falls inside a
  // code. Five more literals carry the stream past it.
  const int n = ES_ALLA2_STREAM_BUFFER * 8 / 13 + 5;
  for (int i = 0; i < n; ++i) h->ops.PutLiteral(h, &p);
  ASSERT_EQ(h->ops.End(h), 0);
  const std::vector<uint8_t> s = Stream(0);
  std::string pattern;
  for (int i = 0; i < 8; ++i) pattern += "1011110101111";  // 104 bits = 13 bytes
  const std::vector<uint8_t> period = Bits(pattern);
  // All literals plus the 8-bit end code, rounded up to whole bytes.
  ASSERT_EQ(s.size(), size_t((int64_t(n) * 13 + 8 + 7) / 8));
  // Eight literals fill exactly 13 bytes, so the pattern repeats bytewise, also across the
  // buffer's end. The bound leaves out the tail, where the end code breaks the pattern.
  for (size_t i = 0; i + 13 < s.size(); i += 13) ASSERT_TRUE(std::equal(period.begin(), period.end(), s.begin() + i)) << i;
  h->ops.Destroy(h);
}

// Feeds one sequence of random items through the coder's calls and through the separated line
// object, for one and for four bytes a pixel, and compares all streams.
TEST_F(ALLA2Coder, TheSeparatedLineCodesAsTheCoderCalls) {
  for (const ES_PlaneFormat& format : {kGray, kCmyk}) {
    const int32_t bytes = format.colorMode == 4 ? 4 : 1;
    std::vector<std::vector<uint8_t>> coded[2];
    for (int line = 0; line < 2; ++line) {
      ES_ALLA2Huffman* h = Coder(5, format);
      ASSERT_NE(h, nullptr);
      ASSERT_EQ(h->separatedBytes, bytes);
      // The fixed seed is set anew for each pass, so both draw the same items.
      std::mt19937 random(5);
      uint8_t pixels[2][4] = {};
      const ES_ALLA2PixelRef p{pixels[0], pixels[1], 0, 0, nullptr};
      // Enough items for stream 0 to pass its block, in "lines" of items
      // with the table switched between them.
      for (int32_t chunk = 0; chunk < 100; ++chunk) {
        auto item = [&](auto& coder) {
          for (auto& b : pixels)
            for (uint8_t& v : b) v = uint8_t(random());
          // About one run in eight may have any length up to 17057; the rest stay within 1 to 30,
          // on both sides of the step from 25 to 26 where extra bits begin.
          const int32_t length = random() % 8 == 0 ? 1 + int32_t(random() % 17057) : 1 + int32_t(random() % 30);
          const int32_t code = int32_t(random() % 4);
          switch (random() % 3) {
            case 0: coder.Run(code, length); break;
            case 1: coder.Literal(p); break;
            default: coder.RunLiteral(code, length, p); break;
          }
        };
        // Each line object codes 10000 items and is finished before the coder's own SwitchTable or
        // End is called.
        auto codeLine = [&](auto coder) {
          for (int32_t i = 0; i < 10000; ++i) item(coder);
          coder.Finish();
        };
        if (line && bytes == 4) {
          codeLine(ES_ALLA2SeparatedLine<4>(h));
        } else if (line) {
          codeLine(ES_ALLA2SeparatedLine<1>(h));
        } else {
          // Gives the coder's calls the method names of the line object, so the same generic item
          // code drives both.
          struct Calls {
            ES_ALLA2Huffman* h;
            void Run(int32_t code, int32_t length) { h->ops.PutRun(h, code, length); }
            void Literal(const ES_ALLA2PixelRef& q) { h->ops.PutLiteral(h, &q); }
            void RunLiteral(int32_t code, int32_t length, const ES_ALLA2PixelRef& q) {
              h->ops.PutRunLiteral(h, code, length, &q);
            }
          } calls{h};
          for (int32_t i = 0; i < 10000; ++i) item(calls);
        }
        if (chunk % 3 == 0) h->ops.SwitchTable(h);
      }
      ASSERT_EQ(h->ops.End(h), 0);
      coded[line] = Streams(1 + bytes);
      h->ops.Destroy(h);
    }
    // Proves that stream 0 outgrew its buffer; otherwise the comparison would not cover handing
    // over a full block.
    ASSERT_GT(coded[0][0].size(), size_t(ES_ALLA2_STREAM_BUFFER));
    EXPECT_EQ(coded[1], coded[0]) << bytes;
  }
}

}  // namespace
