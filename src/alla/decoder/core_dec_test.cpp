// The decoder on hand-assembled streams: markers, their positions, the end
// of the stream and every error path.
#include <gtest/gtest.h>

#include <functional>

#include "alla/testing/harness.h"
#include "alla/testing/pages.h"

namespace alla::testing {
namespace {

// Codes of the default tables used below.
constexpr const char* kEoi = "11111 1000010";
constexpr const char* kEob = "11111 1010100";
constexpr const char* kLiteral = "10";  // order table 1

Info grey(int32_t width, int32_t height) {
  Info info;
  info.set_image(width, height, 8);
  return info;
}

TEST(AllaDecoder, LiteralsRunsAndEnd) {
  // Line 0: literal +1, literal -1 (predictor: the unit to the left), run of
  // two by the left reference; line 1: run of four from above.
  BitWriter w;
  w.bits(kLiteral).bits("001").bits(kLiteral).bits("010").bits("0 010");
  w.bits("0 1000");  // offset 1 after the run: symbol 0 names position 1 (129)
  w.bits(kEoi).align();
  Decoded out = decode_one(grey(4, 2), w.bytes(), 2);
  EXPECT_EQ(out.terminated, 0);
  EXPECT_FALSE(out.error.failed()) << out.error.code;
  EXPECT_EQ(out.image, (Bytes{1, 0, 0, 0, 1, 0, 0, 0}));
}

TEST(AllaDecoder, OddLengthStreamEndsCleanly) {
  // Marker table 5 gives EOI eight bits: 66 66 FF. The last refill finds one
  // byte and the input then ends.
  Info info;
  info.set_image(16, 2, 8);
  info.marker_table = 5;
  for (int chunk : {1, 2, 1024}) {
    Decoded out = decode_one(info, Bytes{0x66, 0x66, 0xFF}, 2, chunk);
    EXPECT_EQ(out.terminated, 0) << chunk;
    EXPECT_FALSE(out.error.failed()) << out.error.code;
    EXPECT_EQ(out.image, Bytes(32, 0));
  }
}

TEST(AllaDecoder, ReadAheadAfterTheEnd) {
  BitWriter w;
  w.bits("0 1000").bits(kEoi).align();
  Bytes stream = w.bytes();
  stream.insert(stream.end(), {1, 2, 3});
  Decoded out = decode_one(grey(4, 1), stream, 1);
  EXPECT_EQ(out.terminated, 3);
}

TEST(AllaDecoder, MarkerTableSixDefaultsToSwitch) {
  // 11111 then a 0: neither 100 nor 101, so marker 0 with no bits used; the
  // 0 then is a literal in order table 2.
  BitWriter w;
  w.bits("11111").bits("0 001").bits("11111 1000010").align();
  Decoded out = decode_one(grey(1, 1), w.bytes(), 1);
  EXPECT_EQ(out.terminated, 0);
  EXPECT_EQ(out.image, Bytes{1});
}

TEST(AllaDecoder, LineMarkers) {
  // Line 0 raw, line 1 FIL 0x33, line 2 CPY, EOB at line 3 then a literal
  // against the refilled background, break before EOI.
  BitWriter w;
  w.bits("11111 1010000").align().value(0xA1, 8).value(0xA2, 8);
  w.bits("11111 1010010").value(0x33, 8);
  w.bits("11111 1010001");
  w.bits(kEob).align().bits(kLiteral).bits("001").bits("0 00");
  w.bits("11111 1000001").bits(kEoi).align();
  Decoded out = decode_one(grey(2, 4), w.bytes(), 4);
  EXPECT_EQ(out.terminated, 0) << out.error.code;
  EXPECT_EQ(out.image, (Bytes{0xA1, 0xA2, 0x33, 0x33, 0x33, 0x33, 1, 1}));
}

TEST(AllaDecoder, RunsCrossLines) {
  // One run of ten from the left reference over lines of four.
  BitWriter w;
  w.bits("0 1100000").bits("10 001").bits("0 00").bits(kEoi).align();
  Info info = grey(4, 3);
  info.init_colour = 9;
  Decoded out = decode_one(info, w.bytes(), 3);
  EXPECT_EQ(out.terminated, 0) << out.error.code;
  EXPECT_EQ(out.image, (Bytes{9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 10, 10}));
}

struct ErrorCase {
  const char* name;
  std::function<void(Info&)> setup;
  std::string bits;
  int32_t lines;
  int32_t code;
  int32_t decode_result;  // of the first failing decode_line
};

TEST(AllaDecoder, ErrorsAreReportedNotSkipped) {
  const ErrorCase cases[] = {
      {"early EOI", [](Info&) {}, std::string(kEoi), 1, kDecEarlyEoi, 0},
      {"unknown marker", [](Info&) {}, "11111 1001111", 1, kDecUnknownMarker, -1},
      {"marker off unit 0", [](Info&) {}, "10 000 11111 1000001", 1, kDecBadMarkerPosition, -1},
      {"raw line off unit 0", [](Info&) {}, "10 000 11111 1010000", 1, kDecBadMarkerPosition, -1},
      {"empty input", [](Info&) {}, "", 1, kReadNoBytes, -1},
      {"exhausted input", [](Info&) {}, "10 000", 1, kReadNoBytes, -1},
      {"unused reference",
       [](Info& i) {
         const int32_t r[5] = {1, 255};
         i.set_referers(r);
       },
       "110 00", 1, kRefererNotInUse, -1},
      {"order 4 after a run", [](Info&) {}, "0 00 11110 00", 1, kRefererNotInUse, -1},
      {"extra line reference",
       [](Info& i) {
         const int32_t r[5] = {241, 1, 255};
         i.set_referers(r);
         i.differer = 1;
       },
       "10 000", 1, kRefererNotConstructed, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Info info = grey(4, c.lines);
    c.setup(info);
    BitWriter w;
    w.bits(c.bits).align();
    ByteSource source{w.bytes(), 0, 1 << 30};
    Collector sink;
    info.set_callbacks(ByteSource::read, &source, Collector::write, &sink);
    ErrorRecord error;
    info.set_error_record(&error);
    CoreDec dec(info);
    ASSERT_TRUE(dec.usable());
    EXPECT_EQ(dec.decode_line(), c.decode_result);
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(sink.bytes.size(), 4u);  // the line is still handed on
    if (c.code != kDecEarlyEoi) {
      EXPECT_EQ(dec.terminate(), -1);
      EXPECT_EQ(error.code, kDecNoEoi);
    } else {
      EXPECT_EQ(dec.terminate(), 0);
    }
  }
}

TEST(AllaDecoder, StreamEndingWithEobLacksEoi) {
  BitWriter w;
  w.bits("0 1000").bits(kEob).align();
  Decoded out = decode_one(grey(4, 1), w.bytes(), 1);
  EXPECT_EQ(out.terminated, -1);
  EXPECT_EQ(out.error.code, kDecNoEoi);
  EXPECT_STREQ(out.error.message, "CoreDec::terminate(): no EOI");
}

TEST(AllaDecoder, UserDataWithoutMemory) {
  BitWriter w;
  w.bits("11111 1010011").align().value(2, 8).value('h', 8).value('i', 8).bits("0 1000").bits(kEoi).align();
  struct Budget {
    static void* alloc(size_t size, void*) { return size == 2 ? nullptr : std::malloc(size); }
    static void release(void* b, void*) { std::free(b); }
  };
  Allocator allocator;
  allocator.set(Budget::alloc, nullptr, Budget::release, nullptr);
  Info info = grey(4, 1);
  info.set_allocator(&allocator);
  Decoded out = decode_one(info, w.bytes(), 1);
  EXPECT_EQ(out.error.code, kDecNoEoi);  // terminate reports after the failed line
}

TEST(AllaDecoder, VerticalSamplingReadsEveryOtherLine) {
  BitWriter w;
  w.bits(kLiteral).bits("001").bits(kEoi).align();
  Info info = grey(1, 2);
  info.set_sampling(1, 2);
  ByteSource source{w.bytes(), 0, 1 << 30};
  Collector sink;
  info.set_callbacks(ByteSource::read, &source, Collector::write, &sink);
  CoreDec dec(info);
  const int32_t first = dec.decode_line();
  EXPECT_EQ(dec.decode_line(), first);  // nothing read for the lower line
  EXPECT_EQ(dec.terminate(), 0);
  EXPECT_EQ(sink.bytes, (Bytes{1, 1}));
}

TEST(AllaDecoder, ConversionOfLumaChroma) {
  // One raw unit Y Cb Cr = 128 0 0, then 255 0 127.
  Info info;
  info.set_image(2, 1, 24);
  info.set_colour_conversion(1);
  info.set_sample_pattern(1);
  BitWriter w;
  w.bits("11111 1010000").align();
  for (int b : {128, 0, 0, 255, 0, 127}) w.value(static_cast<uint32_t>(b), 8);
  w.bits(kEoi).align();
  Decoded out = decode_one(info, w.bytes(), 1);
  EXPECT_EQ(out.terminated, 0);
  ASSERT_EQ(out.image.size(), 6u);
  EXPECT_EQ(out.image[0], 128);
  EXPECT_EQ(out.image[1], 128);
  EXPECT_EQ(out.image[2], 128);
  EXPECT_EQ(out.image[3], 255);
}

}  // namespace
}  // namespace alla::testing

namespace alla::testing {
namespace {

TEST(AllaDecoder, ConstructionAndOutputFailures) {
  {
    // Two two-colour references: the engine refuses, the core reports.
    Info info = grey(4, 1);
    const int32_t refs[5] = {240, 1, 240, 255, 255};
    info.set_referers(refs);
    ErrorRecord error;
    info.set_error_record(&error);
    CoreDec dec(info);
    EXPECT_FALSE(dec.usable());
    EXPECT_EQ(error.code, kDecBadAlloc);
    EXPECT_EQ(dec.decode_line(), -1);
    EXPECT_EQ(dec.terminate(), -1);
  }
  {
    // An output callback that takes less than a line.
    BitWriter w;
    w.bits("0 1000").bits(kEoi).align();
    ByteSource source{w.bytes(), 0, 1 << 30};
    auto short_take = [](unsigned char*, int n, void*) { return n - 1; };
    Info info = grey(4, 1);
    info.set_callbacks(ByteSource::read, &source, short_take, nullptr);
    ErrorRecord error;
    info.set_error_record(&error);
    CoreDec dec(info);
    EXPECT_EQ(dec.decode_line(), -1);
    EXPECT_EQ(error.code, kOutBadBytes);
  }
}

TEST(AllaDecoder, TableSelectionRefusesUnknownTables) {
  struct Probe : Huffman {};
  Info info;
  ErrorRecord error;
  Probe h;
  h.set_order(3, &error);
  EXPECT_EQ(error.code, kUnknownOrderTable);
  info.run_table = 3;
  h.set_run(info, &error);
  EXPECT_EQ(error.code, kUnknownRunTable);
  info.error_table = 0;
  h.set_error(info, &error);
  EXPECT_EQ(error.code, kUnknownErrorTable);
  info.marker_table = 7;
  h.set_marker(info, &error);
  EXPECT_EQ(error.code, kUnknownMarkerTable);
  info.tag_bit = 4;
  h.set_tag(info, &error);
  EXPECT_EQ(error.code, kUnknownTagTable);
}

}  // namespace
}  // namespace alla::testing

namespace alla::testing {
namespace {

// Without an error record of the caller's, a truncated stream still ends the
// line instead of reading filler for ever.
TEST(AllaDecoder, TruncatedStreamWithoutErrorRecord) {
  BitWriter w;
  w.bits(kLiteral).bits("000");
  ByteSource source{w.bytes(), 0, 1 << 30};
  Collector sink;
  Info info = grey(4, 1);
  info.set_callbacks(ByteSource::read, &source, Collector::write, &sink);
  CoreDec dec(info);
  ASSERT_TRUE(dec.usable());
  EXPECT_EQ(dec.decode_line(), -1);
  EXPECT_EQ(dec.terminate(), -1);
}

// Whole codes are read from buffered bytes at once, codes at the edge of a
// buffered block prefix first. Code handed over one byte at a time leaves
// every code at such an edge, so the bitwise reading of the format is the
// reference: lines, used bytes of every stream after every line and the end
// must not depend on how the code arrives.
TEST(AllaDecoder, WholeCodesReadAsTheBitwisePath) {
  struct Trace {
    Bytes image;
    std::vector<int32_t> counts;  // per line: the answer, then each stream's used bytes
    int32_t terminated = 0;
  };
  auto trace = [](const Info& base, const Bytes (&streams)[5], int32_t lines, int chunk) {
    Trace t;
    ByteSource sources[5];
    for (int k = 0; k < 5; ++k) sources[k] = ByteSource{streams[k], 0, chunk};
    Collector sink;
    void* in_data[5] = {&sources[0], &sources[1], &sources[2], &sources[3], &sources[4]};
    void* out_data[5] = {&sink, &sink, &sink, &sink, &sink};
    Info info = base;
    ErrorRecord error;
    info.set_stream_callbacks(ByteSource::read, in_data, Collector::write, out_data);
    info.set_error_record(&error);
    CoreDec dec(info);
    for (int32_t y = 0; y < lines; ++y) {
      t.counts.push_back(dec.decode_line());
      for (int k = 0; k < 5; ++k) t.counts.push_back(dec.consumed_bytes_of(k));
    }
    t.terminated = dec.terminate();
    t.counts.push_back(dec.consumed_bytes());
    t.image = sink.bytes;
    return t;
  };
  constexpr int32_t kW = 301, kH = 90;
  const Page grey_pages[] = {grey_photo_page(kW, kH), grey_text_page(kW, kH), dithered_photo_page(kW, kH)};
  for (const bool cmyk : {false, true}) {
    for (const Page& grey_page : grey_pages) {
      const Page page = cmyk ? as_cmyk(grey_page) : grey_page;
      Info info;
      info.set_image(kW, kH, page.bits);
      if (cmyk) {
        // The re-coder's stage: marker table 5, five streams.
        info.set_coding(1, 1, 5);
        info.set_init_value(0);
        info.set_five_streams();
      }
      const Encoded coded = encode(info, page.pixels, kH, page.line_bytes());
      ASSERT_FALSE(coded.error.failed()) << coded.error.code;
      const Trace bitwise = trace(info, coded.streams, kH, 1);
      EXPECT_EQ(bitwise.image, page.pixels) << page.name;
      for (const int chunk : {3, 5, 1024}) {
        const Trace t = trace(info, coded.streams, kH, chunk);
        EXPECT_EQ(t.image, bitwise.image) << page.name << " in chunks of " << chunk;
        EXPECT_EQ(t.counts, bitwise.counts) << page.name << " in chunks of " << chunk;
        EXPECT_EQ(t.terminated, 0) << page.name << " in chunks of " << chunk;
      }
    }
  }
}

}  // namespace
}  // namespace alla::testing
