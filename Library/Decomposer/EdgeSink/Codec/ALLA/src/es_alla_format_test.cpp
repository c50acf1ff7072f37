// The ALLA line code's own examples, byte for byte, and the token writers'
// and reader's codes.
#include "es_alla_codes.h"
#include "es_alla_token_reader.h"
#include "es_alla_token_writer.h"
#include "EdgeSink/testing/es_alla_harness.h"

namespace {

using namespace es_testing;

Row Gray(std::initializer_list<uint32_t> values) {
  Row row;
  for (uint32_t v : values) row.push_back(Pixel{v, ES_RUN_DATA});
  return row;
}

class AllaFormat : public EdgeSinkTest {};

TEST_F(AllaFormat, TheWorkedExamples) {
  const AllaSetup gray{};
  bool failed = true;
  // A run of three default pixels (0 011), a literal +5 (10 100 0 01), escape
  // and end code, four 1 bits.
  EXPECT_EQ(Hex(EncodePage(heap_, gray, 4, {Gray({0, 0, 0, 5})}, &failed)), "3A 1F FF");
  EXPECT_FALSE(failed);
  // An equal second line is one kind-2 run that stays pending to the end.
  EXPECT_EQ(Hex(EncodePage(heap_, gray, 4, {Gray({0, 0, 0, 5}), Gray({0, 0, 0, 5})}, &failed)), "3A 1D 1F FF");
  EXPECT_FALSE(failed);
  // A page of no lines: escape and end code in row 0.
  EXPECT_EQ(Hex(EncodePage(heap_, gray, 4, {}, &failed)), "FF");
  EXPECT_FALSE(failed);
}

TEST_F(AllaFormat, DecoderReadsTheExampleAsRuns) {
  const AllaSetup gray{};
  const Decoded d = DecodePage(heap_, gray, 4, 1, std::string("\x3A\x1F\xFF", 3));
  ASSERT_EQ(d.startResult, 0);
  ASSERT_EQ(d.rows.size(), 1u);
  EXPECT_EQ(d.rows[0][0], (Pixel{0, 0}));  // the default pixel, a fill run
  EXPECT_EQ(d.rows[0][2], (Pixel{0, 0}));
  EXPECT_EQ(d.rows[0][3], (Pixel{5, ES_RUN_DATA}));
  EXPECT_EQ(d.endResult, 0);
  EXPECT_EQ(d.linesLeftInPool, 0);

  const Decoded empty = DecodePage(heap_, gray, 4, 0, std::string("\xFF", 1));
  EXPECT_EQ(empty.startResult, 0);
  EXPECT_EQ(empty.endResult, 0);
}

// Writes through a plain or plane writer into a kind-0 buffer and answers
// the bytes.
class Writer : public EdgeSinkTest {
 protected:
  std::string Bits(void (*write)(ES_ALLATokenWriter*), int32_t values = 1, int32_t tag = 0) {
    ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 256, 0, Capture, heap_);
    ES_ALLATokenWriter* w = ES_ALLATokenWriter_Create(heap_);
    out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
    Written().clear();
    EXPECT_EQ(w->ops.StartStream(w, out, values, tag, 0), 0);
    write(w);
    const int32_t n = w->ops.CloseStream(w);
    out->ops.FinishPage(out);
    EXPECT_EQ(size_t(n), Written().size());
    w->ops.Destroy(w);
    out->ops.Destroy(out);
    return Hex(Written());
  }
};

TEST_F(Writer, RunLengthsAndChunks) {
  // Token 2 (110), 17057 (111111 and fourteen 1 bits), token 1 (0), 1 (00).
  EXPECT_EQ(Bits([](ES_ALLATokenWriter* w) { w->ops.PutRun(w, 2, 17058); }), "DF FF FE 00");
  // Token 1 (0), class 7 (111000), three 0 bits.
  EXPECT_EQ(Bits([](ES_ALLATokenWriter* w) { w->ops.PutRun(w, 1, 26); }), "70 00");
  // Length 0 writes nothing.
  EXPECT_EQ(Bits([](ES_ALLATokenWriter* w) { w->ops.PutRun(w, 3, 0); }), "");
  // Two row switches: 11111 0 in row 0, 11111 0 in row 1.
  EXPECT_EQ(Bits([](ES_ALLATokenWriter* w) {
              w->ops.PutRowSwitch(w);
              w->ops.PutRowSwitch(w);
              EXPECT_EQ(w->row, 0);
            }),
            "FB E0");
  // On a byte boundary the end code adds one byte, FF in either row.
  EXPECT_EQ(Bits([](ES_ALLATokenWriter* w) { w->ops.PutEndCode(w); }), "FF");
  EXPECT_EQ(Bits([](ES_ALLATokenWriter* w) {
              w->ops.PutRun(w, 1, 1);  // 0 00: three bits
              w->ops.PutRun(w, 1, 4);  // 0 100 0: five bits
              w->ops.PutEndCode(w);
            }),
            "08 FF");
}

TEST_F(Writer, LiteralLayouts) {
  // Four values and a tag are five: accepted; five and a tag are refused and
  // the layout of five stays.
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 64, 0, Capture, heap_);
  ES_ALLATokenWriter* w = ES_ALLATokenWriter_Create(heap_);
  EXPECT_EQ(w->ops.StartStream(w, out, 4, 1, 0), 0);
  EXPECT_EQ(w->values, 5);
  EXPECT_EQ(w->ops.StartStream(w, out, 5, 1, 0), 1);
  EXPECT_EQ(w->values, 5);
  EXPECT_EQ(w->ops.Unused(w), -1);
  w->ops.Destroy(w);
  out->ops.Destroy(out);
  // Literal 10 then +128 in its positive form: 1111 0 110000.
  EXPECT_EQ(Bits([](ES_ALLATokenWriter* w) {
              const uint8_t v[1] = {128};
              w->ops.PutLiteral(w, v);
            }),
            "BD 80");
}

TEST_F(AllaFormat, BothFormsOf128ReadAs128) {
  // Escape-free stream: literal 10, class 8 with sign 1 and 48 (negative
  // form), then the positive form; the reader answers 128 both times.
  const std::string bytes = std::string("\xBF\x85\xEC\x00", 4);
  const int fd = MemoryFile(bytes);
  ES_Buffer* in = ES_Buffer_Create(ES_BUFFER_FILE_READER, 16, 0, nullptr, heap_);
  in->ops.Open(in, nullptr, 0, ES_WINDOW_READ, fd);
  ES_ALLATokenReader r;
  ES_ALLATokenReader_Start(&r, in, nullptr);
  EXPECT_EQ(ES_ALLATokenReader_Mode(&r), ES_ALLA_LITERAL);
  EXPECT_EQ(ES_ALLATokenReader_Difference(&r), 128);
  EXPECT_EQ(ES_ALLATokenReader_Mode(&r), ES_ALLA_LITERAL);
  EXPECT_EQ(ES_ALLATokenReader_Difference(&r), 128);
  in->ops.Destroy(in);
  ::close(fd);
}

TEST_F(AllaFormat, SeparatedTagCodesArePrefixFree) {
  // 0, 10, 110, and 3 as the three bits 111: 3 followed by anything can no
  // longer be taken for 0 followed by a token.
  const char* expected[4] = {"0", "10", "110", "111"};
  for (int32_t v = 0; v < 4; ++v) {
    int32_t bits = 0;
    const uint32_t code = ES_ALLA_PlaneTagCode(v, &bits);
    std::string s;
    for (int32_t i = bits - 1; i >= 0; --i) s += (code >> i) & 1 ? '1' : '0';
    EXPECT_EQ(s, expected[v]) << v;
  }
  // 255 is the difference code of -21: 110, sign 1, 00101.
  int32_t bits = 0;
  EXPECT_EQ(ES_ALLA_PlaneTagCode(255, &bits), 0b110100101u);
  EXPECT_EQ(bits, 9);
  // And the reader takes each back.
  const std::string stream = std::string("\x5B\x80", 2);  // 0 10 110 111 then 0s
  const int fd = MemoryFile(stream);
  ES_Buffer* in = ES_Buffer_Create(ES_BUFFER_FILE_READER, 16, 0, nullptr, heap_);
  in->ops.Open(in, nullptr, 0, ES_WINDOW_READ, fd);
  ES_ALLATokenReader r;
  ES_ALLATokenReader_Start(&r, in, nullptr);
  for (int32_t v = 0; v < 4; ++v) EXPECT_EQ(ES_ALLATokenReader_PlaneTag(&r), v);
  in->ops.Destroy(in);
  ::close(fd);
}

TEST_F(AllaFormat, SeparatedPlaneStreams) {
  // Colour mode 4, tag width 2: one image pixel (5, 0, 0, 0) after the
  // default pixel (value 0, tag 2). Each plane: literal 10, its difference,
  // the tag code itself, 255, as the difference code of -21 (110 1 00101),
  // escape and end code, 1 bits, then FF to a multiple of four bytes.
  const AllaSetup cmyk{4, 2, 4, 0, 1};
  bool failed = true;
  const std::string planes = EncodePage(heap_, cmyk, 1, {Row{Pixel{5, 2 | ES_RUN_DATA}}}, &failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(Hex(planes), "A1 D2 FF FF 86 97 FF FF 86 97 FF FF 86 97 FF FF");
  // Colour mode 0, tag width 2: tag 2 after tag 0 is the difference 3 of
  // their codes, written 111; the literal that follows (tag difference 1,
  // 10) stays readable: 10 100001 111 | 10 100000 10 | end.
  const AllaSetup gray{0, 2, 1, 0, 1};
  const std::string plane = EncodePage(heap_, gray, 2, {Row{Pixel{5, 2 | ES_RUN_DATA}, Pixel{9, ES_RUN_DATA}}}, &failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(Hex(plane), "A1 F4 17 FF");
}

TEST_F(AllaFormat, BrokenStreams) {
  const AllaSetup gray{};
  // Escape then 10 in the middle of a line (after a literal +5): broken, and
  // the line given back.
  // 10 100 0 01 | 11111 10 | padding
  // (the first line is decoded at StartPage, which then answers 1).
  const Decoded bad = DecodePage(heap_, gray, 4, 1, std::string("\xA1\xFC\x00", 3));
  EXPECT_EQ(bad.startResult, 1);
  EXPECT_EQ(bad.linesLeftInPool, 0);
  const Decoded bad2 = DecodePage(heap_, gray, 4, 2, std::string("\x3A\x1A\x1F\xC0", 4));
  EXPECT_EQ(bad2.startResult, 0);
  EXPECT_TRUE(bad2.lineMissing);
  EXPECT_EQ(bad2.linesLeftInPool, 0);
  // The end code in the middle of a line.
  const Decoded early = DecodePage(heap_, gray, 4, 1, std::string("\xA1\xFF\x00", 3));
  EXPECT_EQ(early.startResult, 1);
  // A row switch right before the end code still ends the page.
  // 0 011 (run 3) 10 100 0 01 (+5) 11111 0 (switch) 11111 111 (row 1) + pad
  const Decoded ok = DecodePage(heap_, gray, 4, 1, std::string("\x3A\x1F\xBF\xFF", 4));
  EXPECT_EQ(ok.rows.size(), 1u);
  EXPECT_EQ(ok.endResult, 0);
  // Truncated: the missing bytes read as 0 bits, and the end code is missing.
  const Decoded cut = DecodePage(heap_, gray, 4, 1, std::string("\x3A", 1));
  EXPECT_NE(cut.endResult, 0);
}

TEST_F(AllaFormat, PendingRunPastTheLastLineStillFindsTheEnd) {
  // Run token 1 of 100 pixels over a 4x2 page: both lines are default
  // pixels, 92 stay pending, then escape and end code.
  // 0 111101 000010 (98 + 2) 11111 111 + pad
  const AllaSetup gray{};
  const Decoded d = DecodePage(heap_, gray, 4, 2, std::string("\x7A\x17\xFF", 3));
  ASSERT_EQ(d.rows.size(), 2u);
  EXPECT_EQ(d.rows[1][3], (Pixel{0, 0}));
  EXPECT_EQ(d.endResult, 0);
}

}  // namespace
