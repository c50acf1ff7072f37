// The line coder object: types, header, tolerance, capabilities, the bit
// writer's codes and its room checks.
#include "EdgeSink/Codec/Square21/src/lines/es_sq21_line_coder.h"
#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The callback takes no context of its own here, so the bytes it receives gather in one
// function-local static. The text lives across tests: SetUp clears it for each fixture test, and a
// test that reads several streams must clear it between them.
std::string& Out() {
  static std::string bytes;
  return bytes;
}
int& Calls() {
  static int calls = 0;
  return calls;
}
// Appends instead of replacing, so a stream handed over in several blocks reads as one, while the
// call count still tells how many blocks there were.
void Collect(const uint8_t* bytes, int32_t count, void*) {
  ++Calls();
  Out().append(reinterpret_cast<const char*>(bytes), size_t(count));
}

std::string Hex(const std::string& s) {
  std::string out;
  // Four bytes are just enough: two hex digits, the space and the terminating zero. The loop
  // variable is unsigned char so that a byte such as C2 is not sign-extended into a longer number.
  char b[4];
  for (unsigned char c : s) std::snprintf(b, sizeof b, "%02X ", c), out += b;
  if (!out.empty()) out.pop_back();
  return out;
}

// A worker for the families the tests create coders of: every line codes
// as one literal of its first byte, and counts.
void OneLiteral(ES_LineCoder* c, const uint8_t* line) {
  // Which bits come out depends on the coder's codeRow. In row 0 a first byte of 5 gives 10 and
  // then 100001, exactly one byte, A1.
  ES_LineCode_PutReference(c, ES_LINECODE_LITERAL);
  ES_LineCode_PutDifference(c, line[0]);
  // A worker has to count the line itself. The height check in the EncodeLine test rests on this
  // count, so a stub without it would never reach the limit.
  ++c->linesCoded;
}

// Installs OneLiteral for every family while a test runs.
class LineCoderTest : public ::testing::Test {
 protected:
  // The worker table is process-wide and creation fails for a family whose entry is null, so the
  // entries are saved before they are replaced. A test may then clear an entry, as the one for
  // missing workers does, without affecting later tests.
  void SetUp() override {
    for (int32_t i = 0; i < ES_LINECODER_WORKER_FAMILIES; ++i) {
      saved_[i] = ES_LineCoder_Workers[i];
      ES_LineCoder_Workers[i] = OneLiteral;
    }
    Out().clear();
    Calls() = 0;
  }
  void TearDown() override {
    for (int32_t i = 0; i < ES_LINECODER_WORKER_FAMILIES; ++i) ES_LineCoder_Workers[i] = saved_[i];
    // The mask is detected AND NOT disabled, so enabling all bits only removes what a test had
    // disabled; it cannot add a capability that was not detected.
    ES_CodecCaps_Enable(-1);
  }
  ES_LineCoderWorker saved_[ES_LINECODER_WORKER_FAMILIES]{};
};

TEST_F(LineCoderTest, TypesAndTheirColumns) {
  EXPECT_EQ(ES_LineCoder_Create(10, 10, 0, 6), nullptr);
  ES_LineCoder* c = ES_LineCoder_Create(10, 10, 0, 130);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->inBytes, 3);
  EXPECT_EQ(c->workBytes, 4);
  EXPECT_EQ(c->fill, 255);
  EXPECT_EQ(c->workA[0], 255);
  // The last byte of the error lines: 2 lines of 10 + 140 pixels at 4 bytes are 1200 bytes, so the
  // index is 1199. The size follows workBytes (4), not the 3 bytes a pixel has on input.
  EXPECT_EQ(c->workB[2 * 150 * 4 - 1], 0);
  ES_LineCoder_Destroy(c);
  c = ES_LineCoder_Create(10, 10, 0, 4);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->direction, -1);
  ES_LineCoder_Destroy(c);
  ES_LineCoder_Destroy(nullptr);
  EXPECT_EQ(ES_LineCoder_Create(-1, 10, 0, 0), nullptr);
}

TEST_F(LineCoderTest, WorkersMissingOrSwitchedOffByCapabilities) {
  // Type 3 is a valid type, so the null results below come from the empty table entry and not from
  // the type lookup.
  ES_LineCoder_Workers[ES_LINECODER_WORKER_3] = nullptr;
  EXPECT_EQ(ES_LineCoder_Create(4, 4, 0, 3), nullptr);
  EXPECT_EQ(ES_LineCoder_GetWorker(3, 0), nullptr);
  // The second argument is a bit mask: 2 is bit 1 and 8 is bit 3, which rule out types 31 and 130.
  // The 4 further down is bit 2, which rules out nothing, and 0xB sets bits 0, 1 and 3 together to
  // show that type 0 ignores them.
  EXPECT_EQ(ES_LineCoder_GetWorker(31, 2), nullptr);
  EXPECT_EQ(ES_LineCoder_GetWorker(130, 8), nullptr);
  EXPECT_EQ(ES_LineCoder_GetWorker(31, 4), OneLiteral);
  EXPECT_EQ(ES_LineCoder_GetWorker(0, 0xB), OneLiteral);
  EXPECT_EQ(ES_LineCoder_GetWorker(10, 1), OneLiteral);
  EXPECT_EQ(ES_LineCoder_GetWorker(7, 0), nullptr);
}

TEST_F(LineCoderTest, Capabilities) {
  // Nothing is detected, so nothing can be switched on or off.
  ES_CodecCaps_Init();
  ES_CodecCaps_Disable(2);
  EXPECT_EQ(ES_CodecCaps_Get(), 0);
  ES_CodecCaps_Enable(2);
  EXPECT_EQ(ES_CodecCaps_Get(), 0);
}

TEST_F(LineCoderTest, StreamHeader) {
  struct Case {
    int32_t type, width, height;
    const char* header;
  } cases[] = {
      {10, 4961, 7016, "C2 C0 CF BA 00 00 13 61 00 00 1B 68 00 00 43 08"},
      {0, 1, 2, "C2 C0 CF BA 00 00 00 01 00 00 00 02 00 00 40 08"},
      {9, 1, 2, "C2 C0 CF BA 00 00 00 01 00 00 00 02 00 00 42 08"},
      {3, 1, 2, "C2 C0 CF BA 00 00 00 01 00 00 00 02 00 00 40 20"},
      {1, 1, 2, "C2 C0 CF BA 00 00 00 01 00 00 00 02 00 00 40 10"},
  };
  // The last word of each header carries the mode and the bits of the type: for type 10, (0x40 |
  // 3) << 8 | 8 is 0x4308. The sizes are plain big-endian numbers, so 4961 appears as 00 00 13 61.
  for (const Case& k : cases) {
    ES_LineCoder* c = ES_LineCoder_Create(k.width, k.height, 0, k.type);
    ASSERT_NE(c, nullptr);
    Out().clear();
    ES_LineCoder_WriteHeader(c);  // no callback: nothing
    EXPECT_TRUE(Out().empty());
    ES_LineCoder_SetOutput(c, Collect, nullptr);
    ES_LineCoder_WriteHeader(c);
    EXPECT_EQ(Hex(Out()), k.header);
    ES_LineCoder_Destroy(c);
  }
}

TEST_F(LineCoderTest, WriteWordNeedsACallback) {
  ES_LineCoder* c = ES_LineCoder_Create(4, 4, 0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(ES_LineCoder_WriteWord(c, 0x01020304), -1);
  EXPECT_EQ(ES_LineCoder_WriteWord(nullptr, 1), -1);
  ES_LineCoder_SetOutput(c, Collect, nullptr);
  EXPECT_EQ(ES_LineCoder_WriteWord(c, 0x01020304), 0);
  EXPECT_EQ(Hex(Out()), "01 02 03 04");
  ES_LineCoder_Destroy(c);
}

TEST_F(LineCoderTest, RepeatDistance) {
  ES_LineCoder* c3 = ES_LineCoder_Create(4, 4, 0, 3);
  ES_LineCoder* c9 = ES_LineCoder_Create(4, 4, 0, 9);
  ASSERT_TRUE(c3 && c9);
  EXPECT_EQ(c3->repeatDistance, 1);
  EXPECT_EQ(c9->repeatDistance, 8);
  // Zero stands for the type's default, so the answer is 1 for type 3 but 8 for type 9. Clamping
  // comes before that choice: -3 becomes 0 and then 8, while 40 stops at 32.
  EXPECT_EQ(ES_LineCoder_SetRepeatDistance(c3, 0), 1);
  EXPECT_EQ(ES_LineCoder_SetRepeatDistance(c9, 40), 32);
  EXPECT_EQ(ES_LineCoder_SetRepeatDistance(c9, -3), 8);
  EXPECT_EQ(ES_LineCoder_SetRepeatDistance(c3, 5), 5);
  EXPECT_EQ(c3->repeatDistance, 5);
  EXPECT_EQ(ES_LineCoder_SetRepeatDistance(nullptr, 5), -1);
  ES_LineCoder_Destroy(c3);
  ES_LineCoder_Destroy(c9);
}

TEST_F(LineCoderTest, ToleranceFunctions) {
  auto d = [](int32_t q, int32_t k) { return int32_t(ES_LineCoder_DefaultTolerance(q, k, nullptr)); };
  EXPECT_EQ((std::vector<int32_t>{d(600, 0), d(600, 1), d(600, 2), d(600, 3), d(600, 4), d(600, 10)}),
            (std::vector<int32_t>{20, 20, 20, 20, 18, 7}));
  EXPECT_EQ(d(300, 0), 10);
  EXPECT_EQ(d(300, 5), 7);
  // A negative q is a case of its own: the tolerance is 255 for the small k tested, up to 4, and 0
  // at 5 and at 63. A q of 0 gives 0 already at k = 0.
  EXPECT_EQ((std::vector<int32_t>{d(-5, 0), d(-5, 4), d(-5, 5), d(-5, 63)}), (std::vector<int32_t>{255, 255, 0, 0}));
  EXPECT_EQ(d(0, 0), 0);
  EXPECT_EQ(d(100000, 0), 255);  // base clamped
  // Linear: q / 150 + 16 for every positive q.
  EXPECT_EQ(ES_LineCoder_LinearTolerance(300, 0, nullptr), 18);
  EXPECT_EQ(ES_LineCoder_LinearTolerance(300, 5, nullptr), 7);
  EXPECT_EQ(ES_LineCoder_TableTolerance(0, 3, nullptr), 0);
}

TEST_F(LineCoderTest, ToleranceTableAndFunctionsFillIt) {
  ES_LineCoder* c = ES_LineCoder_Create(4, 4, 600, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->tolerance[4], 18);
  // Installing a function also refills the table at once; no separate fill call is made before the
  // entries are read.
  ES_LineCoder_SetToleranceFunction(c, ES_LineCoder_LinearTolerance, nullptr);
  EXPECT_EQ(c->tolerance[0], 20);
  uint8_t table[64];
  // The values run from 100 to 163, so they fit a byte and each entry is distinct, which would
  // show a shifted or partly copied table.
  for (int32_t i = 0; i < 64; ++i) table[i] = uint8_t(100 + i);
  ES_LineCoder_SetToleranceTable(c, table);
  ES_LineCoder_FillToleranceTable(c);  // the copied values survive a refill
  EXPECT_EQ(c->tolerance[0], 100);
  EXPECT_EQ(c->tolerance[63], 163);
  ES_LineCoder_SetToleranceFunction(c, nullptr, nullptr);  // back to the default
  EXPECT_EQ(c->tolerance[4], 18);
  ES_LineCoder_SetToleranceTable(c, nullptr);
  ES_LineCoder_SetToleranceTable(nullptr, table);
  ES_LineCoder_Destroy(c);
}

TEST_F(LineCoderTest, EncodeLineNeedsACallbackAndStopsAtTheHeight) {
  ES_LineCoder* c = ES_LineCoder_Create(4, 2, 0, 0);
  ASSERT_NE(c, nullptr);
  const uint8_t line[4] = {5, 0, 0, 0};
  ES_LineCoder_EncodeLine(c, line);  // no callback
  EXPECT_EQ(c->linesCoded, 0);
  EXPECT_EQ(c->outCount, 0);
  ES_LineCoder_SetOutput(c, Collect, nullptr);
  // A null line has to be turned away before the worker is called, because OneLiteral reads
  // line[0].
  ES_LineCoder_EncodeLine(c, nullptr);
  ES_LineCoder_EncodeLine(c, line);
  ES_LineCoder_EncodeLine(c, line);
  ES_LineCoder_EncodeLine(c, line);  // past the height
  EXPECT_EQ(c->linesCoded, 2);
  ES_LineCoder_Destroy(c);
}

TEST_F(LineCoderTest, FinishOnAByteBoundaryAddsOneByteFF) {
  ES_LineCoder* c = ES_LineCoder_Create(4, 1, 0, 0);
  ASSERT_NE(c, nullptr);
  ES_LineCoder_SetOutput(c, Collect, nullptr);
  // Nothing is waiting, so the output is the escape 11111 and 111, which fill the byte exactly and
  // leave no padding to add.
  ES_LineCoder_Finish(c);
  EXPECT_EQ(Hex(Out()), "FF");
  // In row 1 too (the escape is 11111 in both rows).
  Out().clear();
  // The first Finish ended on a byte boundary and handed its byte on, so the same coder can be
  // used again here and starts with an empty byte.
  c->codeRow = 1;
  ES_LineCoder_Finish(c);
  EXPECT_EQ(Hex(Out()), "FF");
  ES_LineCoder_Finish(nullptr);
  ES_LineCoder_Destroy(c);
}

TEST_F(LineCoderTest, FinishWritesThePendingRun) {
  ES_LineCoder* c = ES_LineCoder_Create(4, 1, 0, 0);
  ASSERT_NE(c, nullptr);
  ES_LineCoder_SetOutput(c, Collect, nullptr);
  // Literal 5 (10 100 0 01), then a run of reference 1 and length 4 (110 1000).
  ES_LineCode_PutReference(c, ES_LINECODE_LITERAL);
  ES_LineCode_PutDifference(c, 5);
  // The run is set by hand because OneLiteral leaves none open. Finish must write it before the
  // escape, otherwise the last pixels of the page would be absent from the code.
  c->runLength = 4;
  c->runReference = 1;
  ES_LineCoder_Finish(c);
  // 1010 0001 | 1101 0001 | 1111 111 and one 1 to the byte
  EXPECT_EQ(Hex(Out()), "A1 D1 FF");
  ES_LineCoder_Destroy(c);
}

// Codes through a lent window and reads back the bits written.
struct Bits {
  ES_LineCoder coder{};
  uint8_t window[64]{};
  Bits() {
    // Prepare clears the whole record, so the window has to be lent after it. The other order
    // would lose the output pointer and its capacity.
    ES_LineCoder_Prepare(&coder, 8, 8, 0, 0);
    ES_LineCoder_LendOutput(&coder, window, 0, sizeof window);
  }
  std::string Text() const {
    std::string s;
    for (int32_t i = 0; i < coder.outCount; ++i)
      for (int32_t b = 7; b >= 0; --b) s += (window[i] >> b) & 1 ? '1' : '0';
    // Only the top bitCount bits of pendingBits count. After the code 110 alone, outCount is 0,
    // bitCount is 3 and pendingBits is 0xC0, so bits 7, 6 and 5 are read.
    for (int32_t b = 0; b < coder.bitCount; ++b) s += (coder.pendingBits >> (7 - b)) & 1 ? '1' : '0';
    return s;
  }
};

TEST(LineCode, CodesOfBothRows) {
  // Indexed by entry: 0 to 4 are places in the reference order, 5 the literal, 6 the escape. The
  // rows differ only in entries 0 and 5, which trade the one-bit code: row 0 favours runs of the
  // front reference, row 1 literals.
  const char* row0[7] = {"0", "110", "11100", "11101", "11110", "10", "11111"};
  const char* row1[7] = {"10", "110", "11100", "11101", "11110", "0", "11111"};
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t e = 0; e < 7; ++e) {
      Bits b;
      b.coder.codeRow = row;
      ES_LineCode_PutReference(&b.coder, e);
      EXPECT_EQ(b.Text(), row ? row1[e] : row0[e]) << row << " " << e;
    }
}

// From 674 on, a length is coded as six 1 bits and 14 bits of length - 674. The longest, 17057,
// gives 16383, which is all 14 bits set, so a longer run cannot be held by one code.
TEST(LineCode, RunLengths) {
  struct Case {
    int32_t length;
    const char* bits;
  } cases[] = {
      {1, "00"},           {2, "010"},          {3, "011"},       {4, "1000"},
      {5, "1001"},         {6, "10100"},        {9, "10111"},     {10, "1100000"},
      {25, "1101111"},     {26, "111000000"},   {33, "111000111"}, {50, "1110110000"},
      {674, "11111100000000000000"},            {17057, "11111111111111111111"},
  };
  for (const Case& k : cases) {
    Bits b;
    ES_LineCode_PutRunLength(&b.coder, k.length);
    EXPECT_EQ(b.Text(), k.bits) << k.length;
  }
  // Over 17057 in pieces, the later ones with reference code 0.
  Bits b;
  // 17058 splits into 17057 and 1: reference 1 (110) with twenty 1 bits, then reference code 0 (a
  // single 0 in row 0) with length 1 (00).
  ES_LineCode_PutRun(&b.coder, 1, 17058);
  EXPECT_EQ(b.Text(), std::string("110") + "11111111111111111111" + "0" + "00");
}

// Differences are signed bytes, so 255 is -1. For the large ones the sign follows 1111 and six
// extra bits come after it: 127 and 129 (-127) share the extra bits 101111 and differ only in the
// sign, while 128 has the sign set and 110000.
TEST(LineCode, Differences) {
  struct Case {
    uint8_t d;
    const char* bits;
  } cases[] = {{0, "000"}, {1, "001"}, {255, "010"}, {5, "100001"}, {127, "11110101111"}, {128, "11111110000"},
               {129, "11111101111"}};
  for (const Case& k : cases) {
    Bits b;
    ES_LineCode_PutDifference(&b.coder, k.d);
    EXPECT_EQ(b.Text(), k.bits) << int(k.d);
  }
}

// The in-place writers join codes without masking them.
TEST(LineCode, CodesHoldNoBitAboveTheirLength) {
  const ES_ALLACodes& codes = ES_ALLA_Codes();
  // A stray bit above a code's length would be ORed into the code joined in front of it and
  // corrupt both. The limit of 16 bits keeps two joined codes within 32.
  auto clean = [](uint32_t bits, int32_t length) { return length >= 1 && length <= 16 && bits >> length == 0; };
  for (int32_t row = 0; row < 2; ++row)
    for (const ES_ALLACode& k : codes.mode[row]) EXPECT_TRUE(clean(k.bits, k.length)) << row;
  // Starts at 1 because a run of length 0 has no code, and ends at 673, the last length read from
  // the table.
  for (int32_t n = 1; n < 674; ++n) EXPECT_TRUE(clean(codes.shortRun[n].bits, codes.shortRun[n].length)) << n;
  for (int32_t d = 0; d < 256; ++d) EXPECT_TRUE(clean(codes.difference[d].bits, codes.difference[d].length)) << d;
  // -128's sign bit, set by the writers, lies within its code.
  EXPECT_TRUE(clean(codes.difference[128].bits | (1u << 6), codes.difference[128].length));
}

TEST(LineCode, RunAndLiteralInOneWriteAsInTwo) {
  // Both rows, short and long runs, the signed -128, a start inside a
  // byte, and an entry outside the run tokens (its code is left out). The
  // short-run writers, given the tables and the row, write the same.
  const int32_t entries[] = {0, 2, 4, -1};
  // 673 and 674 lie on either side of the change from table codes to computed ones, where the
  // short-run writers must hand over to the general ones.
  const int32_t lengths[] = {1, 9, 673, 674, 17057};
  const uint8_t differences[] = {0, 5, 127, 128, 255};
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t entry : entries)
      for (int32_t length : lengths)
        for (uint8_t d : differences) {
          // The in-place forms of the run-line loop write the same bits.
          Bits one, two, inPlace, run, runInPlace, literal, literalInPlace;
          for (Bits* b : {&one, &two, &inPlace, &run, &runInPlace, &literal, &literalInPlace}) {
            b->coder.codeRow = row;
            // Three bits go in first so that every writer has to merge its code with a partly
            // filled byte.
            ES_LineCode_PutBits(&b->coder, 0x5, 3);
          }
          ES_LineCode_PutRunAndLiteral(&one.coder, entry, length, d);
          // For entry -1, RunCode reports 0 bits, so the run falls back to two separate writes:
          // PutReference writes nothing and the run length still goes out. The joined writers must
          // end up with the same bits.
          ES_LineCode_PutReferenceRun(&two.coder, entry, length);
          ES_LineCode_PutLiteral(&two.coder, &d, 1);
          const ES_ALLACodes& codes = ES_LineCode_Codes(&inPlace.coder);
          ES_LineCode_PutShortRunAndLiteral(&inPlace.coder, codes, codes.mode[row], entry, length, d);
          ES_LineCode_PutRun(&run.coder, entry, length);
          ES_LineCode_PutShortRun(&runInPlace.coder, entry, length);
          EXPECT_EQ(one.Text(), two.Text()) << row << " " << entry << " " << length << " " << int(d);
          EXPECT_EQ(inPlace.Text(), two.Text()) << row << " " << entry << " " << length << " " << int(d);
          EXPECT_EQ(runInPlace.Text(), run.Text()) << row << " " << entry << " " << length;
          // A literal alone, as one exact code.
          int32_t bits = 0;
          // PutExactBits does not mask its input, so this also checks that the literal code,
          // including the sign bit added for 128, stays within the length reported.
          const uint64_t code = ES_LineCode_LiteralCode(codes, codes.mode[row], d, &bits);
          ES_LineCode_PutExactBits(&literalInPlace.coder, code, bits);
          ES_LineCode_PutLiteral(&literal.coder, &d, 1);
          EXPECT_EQ(literalInPlace.Text(), literal.Text()) << row << " " << int(d);
        }
  // Entry 1 and length 1 (110 00), then the literal and difference 1 (10 001).
  Bits b;
  ES_LineCode_PutRunAndLiteral(&b.coder, 1, 1, 1);
  EXPECT_EQ(b.Text(), "1100010001");
}

TEST(LineCode, RowSwitchByBalance) {
  // The pixel-line modes switch past 8, the run-line modes at 8.
  struct Case {
    // Tells the two rules apart at the edge: a balance of -8 in row 0 leaves the row alone under
    // the first and switches it under the second. 111110 is the escape and a 0 bit; a coder
    // already in the wanted row writes nothing.
    bool atEight;
    int32_t row, balance, after;
    const char* bits;
  } cases[] = {{false, 0, -8, 0, ""},        {false, 1, 8, 1, ""},         {false, 0, -9, 1, "111110"},
               {false, 1, 9, 0, "111110"},   {false, 1, -20, 1, ""},       {false, 0, 30, 0, ""},
               {false, 1, 0, 1, ""},         {true, 0, -8, 1, "111110"},   {true, 1, 8, 0, "111110"},
               {true, 0, -7, 0, ""},         {true, 1, 7, 1, ""},          {true, 1, -8, 1, ""},
               {true, 0, 8, 0, ""},          {true, 1, 0, 1, ""}};
  for (const Case& k : cases) {
    Bits b;
    b.coder.codeRow = k.row;
    if (k.atEight) ES_LineCode_SwitchRowAtBalance(&b.coder, k.balance);
    else ES_LineCode_SwitchRowByBalance(&b.coder, k.balance);
    EXPECT_EQ(b.coder.codeRow, k.after) << k.atEight << " " << k.row << " " << k.balance;
    EXPECT_EQ(b.Text(), k.bits) << k.atEight << " " << k.row << " " << k.balance;
  }
}

// The tagged literal coders of three-byte colour: the literal code, then
// the differences to the pixel on the left of the colour bytes (0 to 2 or
// 1 to 3) and of the tag code, the tag before or after the colour.
TEST(LineCode, TaggedThreeByteLiterals) {
  uint8_t current[4] = {10, 20, 30, 40};
  const uint8_t left[4] = {7, 25, 30, 41};
  const uint8_t tagCodes[16] = {0, 3, 200, 9};
  ES_SQ21_MatchScratch s{};
  s.current = current;
  s.reference[0] = left;
  // Flags are indexes into tagCodes, not the coded values. The tag difference is therefore 200 - 3
  // = 197, not 2 - 1.
  s.currentFlags = 2;       // tag code 200
  s.referenceFlags[0] = 1;  // tag code 3
  const uint8_t tag = uint8_t(200 - 3);
  struct Case {
    const char* name;
    ES_SQ21_LiteralCoderFn coder;
    std::vector<uint8_t> differences;
  } cases[] = {
      {"high three, tag after", ES_SQ21_LiteralCoderHigh3Tag, {uint8_t(20 - 25), 0, uint8_t(40 - 41), tag}},
      {"tag before, low three", ES_SQ21_LiteralCoderTagLow3, {tag, 3, uint8_t(20 - 25), 0}},
      {"low three, tag after", ES_SQ21_LiteralCoderLow3Tag, {3, uint8_t(20 - 25), 0, tag}},
      {"tag before, high three", ES_SQ21_LiteralCoderTagHigh3, {tag, uint8_t(20 - 25), 0, uint8_t(40 - 41)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (int32_t row = 0; row < 2; ++row) {
      Bits got, want;
      got.coder.codeRow = want.coder.codeRow = row;
      k.coder(&got.coder, &s, 8, tagCodes, 0xFF);
      // The expected bits are built code by code with one literal entry for all four differences,
      // so a coder that repeated the literal code for each byte would not match.
      ES_LineCode_PutReference(&want.coder, ES_LINECODE_LITERAL);
      for (uint8_t d : k.differences) ES_LineCode_PutDifference(&want.coder, d);
      EXPECT_EQ(got.Text(), want.Text()) << "row " << row;
    }
  }
  // A tag depth below 0 carries the flags byte difference instead.
  Bits got, want;
  // With a depth of -1 the tag codes are not consulted: the last difference becomes 2 - 1 = 1 from
  // the flags themselves.
  ES_SQ21_LiteralCoderHigh3Tag(&got.coder, &s, -1, tagCodes, 0xFF);
  ES_LineCode_PutReference(&want.coder, ES_LINECODE_LITERAL);
  for (uint8_t d : {uint8_t(20 - 25), uint8_t(0), uint8_t(40 - 41), uint8_t(2 - 1)})
    ES_LineCode_PutDifference(&want.coder, d);
  EXPECT_EQ(got.Text(), want.Text());
}

TEST(LineCode, ALentWindowIsNeverOverrun) {
  Bits b;
  // With room for 3 bytes the eight-byte store never fits, so each write takes the checked path.
  // Twenty literals of 13 bits are 260 bits, far more than the room.
  ES_LineCoder_LendOutput(&b.coder, b.window, 0, 3);
  // A marker just behind the lent room, still inside the array, so that a write past the capacity
  // would show.
  b.window[3] = 0xAB;
  for (int32_t i = 0; i < 20; ++i) {
    ES_LineCode_PutReference(&b.coder, ES_LINECODE_LITERAL);
    ES_LineCode_PutDifference(&b.coder, 100);
  }
  EXPECT_EQ(b.coder.outCount, 3);
  EXPECT_EQ(b.coder.overflow, 1);
  EXPECT_EQ(b.window[3], 0xAB);
}

TEST_F(LineCoderTest, AFullOwnBlockGoesToTheCallback) {
  // A wide line of literals needs more than the coder's 32768 bytes.
  ES_LineCoder* c = ES_LineCoder_Create(40000, 1, 0, 0);
  ASSERT_NE(c, nullptr);
  ES_LineCoder_SetOutput(c, Collect, nullptr);
  for (int32_t i = 0; i < 40000; ++i) {
    ES_LineCode_PutReference(c, ES_LINECODE_LITERAL);
    ES_LineCode_PutDifference(c, 100);  // 2 + 11 bits
  }
  // 40000 literals of 13 bits are 520000 bits, exactly 65000 bytes, so no bits are left waiting.
  // One full block of 32768 went out on the way; the flush hands over the remaining 32232, hence
  // at least two calls.
  ES_LineCoder_FlushOutput(c);
  EXPECT_EQ(c->overflow, 0);
  EXPECT_EQ(Out().size(), size_t(40000 * 13 / 8));
  EXPECT_GE(Calls(), 2);
  ES_LineCoder_Destroy(c);
}

}  // namespace

// Every limit from none to a few words, with the first difference at every
// pixel or none, in buffers of exactly the limit's size: the count equals
// a plain pixel-by-pixel one and no byte past the limit is read.
template <int B>
void CommonPixelsAsCounted() {
  for (int32_t limit = 0; limit <= 40; ++limit) {
    for (int32_t differ = 0; differ <= limit; ++differ) {
      for (int32_t byte = 0; byte < B; ++byte) {
        std::vector<uint8_t> a(size_t(limit) * B), b;
        for (size_t i = 0; i < a.size(); ++i) a[i] = uint8_t(i * 7 + 3);
        b = a;
        // Flips one bit in each byte of the pixel in turn. The position of the lowest differing
        // bit is divided by the pixel size, so whichever byte differs must lead to the same pixel.
        // With one-byte pixels, limit 10 and a difference at 9, the second word starts at 2 and
        // its byte 7 gives 9.
        if (differ < limit) b[size_t(differ) * B + size_t(byte)] ^= 0x40;
        // For limit 0 the matcher gets null pointers and must return 0 without loading a word.
        const uint8_t* pa = a.empty() ? nullptr : a.data();
        const uint8_t* pb = b.empty() ? nullptr : b.data();
        SCOPED_TRACE(testing::Message() << "B=" << B << " limit=" << limit << " differ=" << differ);
        EXPECT_EQ(ES_LineCode_CommonPixels<B>(pa, pb, limit), differ);
        // With differ equal to limit nothing was flipped, so the other byte positions would only
        // repeat the same comparison.
        if (differ == limit) break;
      }
    }
  }
}

// One-byte pixels take the eight-byte path from limit 8, the pair of four-byte words from 4 to 7
// and the plain loop below that. Four-byte pixels use whole words from limit 2 and the plain loop
// for 0 and 1.
TEST(LineCode, CommonPixelsAsCountedOneByOne) {
  CommonPixelsAsCounted<1>();
  CommonPixelsAsCounted<4>();
}
