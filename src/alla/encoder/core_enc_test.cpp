// The encoder's markers and failure paths, checked through the decoder.
#include <gtest/gtest.h>

#include <string>

#include "alla/testing/harness.h"

namespace alla::testing {
namespace {

// The receiver gets bytes and a length but no context pointer, so user data gathers here across
// markers. It has to be cleared before each decoding pass.
std::string g_user_data;
void receive(unsigned char* bytes, int length) { g_user_data.append(reinterpret_cast<char*>(bytes), length); }

// One call of encode_line and what comes before it. A null user_data inserts no marker, while an
// empty string inserts one of length 0; fill matters for kMarkerFil alone.
struct Step {
  int32_t marker;  // after the line
  uint8_t fill;
  const char* user_data;  // inserted before the line
};

// Lines L0..L6 coded with every marker the encoder offers; the decoder gives
// back the image the markers describe.
TEST(AllaEncoder, MarkersRoundTrip) {
  const Step steps[] = {{-1, 0, nullptr},      {kMarkerCpy, 0, nullptr}, {kMarkerFil, 0x42, nullptr},
                        {kMarkerEob, 0, "hi"}, {kMarkerBreak, 0, ""},    {kMarkerRaw, 0, nullptr},
                        {-1, 0, "last"}};
  for (bool five : {false, true}) {
    SCOPED_TRACE(five);
    const int32_t width = 6;
    Bytes input;
    Bytes expected;
    for (int i = 0; i < 7; ++i) {
      Bytes line(width);
      for (int x = 0; x < width; ++x) line[x] = static_cast<uint8_t>(x < 3 ? 10 * i : i + x);
      input.insert(input.end(), line.begin(), line.end());
      expected.insert(expected.end(), line.begin(), line.end());
      if (steps[i].marker == kMarkerCpy) expected.insert(expected.end(), line.begin(), line.end());
      if (steps[i].marker == kMarkerFil) expected.insert(expected.end(), width, steps[i].fill);
    }
    const int32_t height = static_cast<int32_t>(expected.size()) / width;

    Info info;
    info.set_image(width, height, 8);
    const int32_t refs[5] = {1, 129, 240, 130, 131};
    info.set_referers(refs);
    if (five) info.set_five_streams();
    Encoded coded;
    LineSource source{&input, width, 0};
    Collector sinks[5];
    void* out_data[5] = {&sinks[0], &sinks[1], &sinks[2], &sinks[3], &sinks[4]};
    void* in_data[5] = {&source, &source, &source, &source, &source};
    // A copy, because info itself is given the decoder's callbacks and error record further down.
    Info enc_info = info;
    enc_info.set_stream_callbacks(LineSource::read, in_data, Collector::write, out_data);
    enc_info.set_error_record(&coded.error);
    {
      CoreEnc enc(enc_info);
      int32_t last = 0;
      for (const Step& s : steps) {
        if (s.user_data) enc.insert_marker(kMarkerUser, s.user_data);
        const int32_t total = enc.encode_line(s.marker, &s.fill);
        // The answer is a running sum over the streams: it may stand still while a run is pending,
        // but it must not fall.
        EXPECT_GE(total, last);
        last = total;
      }
      EXPECT_EQ(enc.line(), height);
      EXPECT_GT(enc.terminate(kMarkerEoi, false), 0);
    }
    ASSERT_FALSE(coded.error.failed()) << coded.error.code;
    for (int k = 0; k < 5; ++k) coded.streams[k] = sinks[k].bytes;

    g_user_data.clear();
    Decoded out;
    ByteSource bytes[5];
    for (int k = 0; k < 5; ++k) bytes[k].bytes = coded.streams[k];
    Collector image;
    void* bytes_data[5] = {&bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4]};
    void* image_data[5] = {&image, &image, &image, &image, &image};
    info.set_stream_callbacks(ByteSource::read, bytes_data, Collector::write, image_data);
    info.set_error_record(&out.error);
    CoreDec dec(info);
    dec.set_user_data_receiver(receive);
    // One call per image line: the lines that CPY and FIL describe take calls of their own.
    for (int32_t y = 0; y < height; ++y) EXPECT_GE(dec.decode_line(), 0) << out.error.code;
    EXPECT_EQ(dec.terminate(), 0);
    EXPECT_EQ(image.bytes, expected);
    EXPECT_EQ(g_user_data, "hilast");
  }
}

TEST(AllaEncoder, RefusedCalls) {
  Bytes input(64, 7);
  LineSource source{&input, 4, 0};
  Collector sink;
  Info info;
  info.set_image(4, 8, 8);
  info.set_callbacks(LineSource::read, &source, Collector::write, &sink);
  ErrorRecord error;
  info.set_error_record(&error);
  // With two input lines to a coded line, the first call falls inside a pair, as (0 + 1) % 2 is 1.
  // CPY and FIL are refused there, before a line is read.
  info.set_sampling(1, 2);
  const uint8_t fill = 0;
  struct {
    const char* name;
    int32_t marker;
    int32_t code;
  } midline[] = {{"CPY", kMarkerCpy, kEncCpyMidline}, {"FIL", kMarkerFil, kEncFilMidline}, {"9", 9, kEncBadMarker}};
  for (const auto& c : midline) {
    SCOPED_TRACE(c.name);
    // A failure left in the record would make the constructor of the next encoder return early, so
    // each case starts with a cleared one.
    error.clear();
    CoreEnc enc(info);
    EXPECT_EQ(enc.encode_line(c.marker, &fill), -1);
    EXPECT_EQ(error.code, c.code);
  }
  {
    error.clear();
    CoreEnc enc(info);
    enc.insert_marker(5, "x");
    EXPECT_EQ(error.code, kEncBadInsertMarker);
  }
  {
    error.clear();
    source.next = 0;
    input[0] = 1;  // not all background, so there is code
    Info plain = info;
    plain.set_sampling(1, 1);
    CoreEnc enc(plain);
    EXPECT_GE(enc.encode_line(-1, nullptr), 0);
    // The terminator is judged before anything is flushed; 3 is neither EOI nor EOB.
    EXPECT_EQ(enc.terminate(3, false), -1);
    EXPECT_EQ(error.code, kEncBadTerminator);
  }
  {
    // Marker table 5 has no codes for markers 3 to 7.
    error.clear();
    Info v1 = info;
    v1.set_sampling(1, 1);
    v1.marker_table = 5;
    CoreEnc enc(v1);
    EXPECT_EQ(enc.encode_line(kMarkerEob, nullptr), -1);
    EXPECT_EQ(error.code, kEncBadMarker);
  }
  {
    error.clear();
    // Three bytes cannot fill a line of 4. The first line of a pair makes no code yet but is read
    // at once, so the shortage shows in this very call.
    Bytes short_input(3, 0);
    LineSource short_source{&short_input, 4, 0};
    Info starved = info;
    starved.set_callbacks(LineSource::read, &short_source, Collector::write, &sink);
    CoreEnc enc(starved);
    EXPECT_EQ(enc.encode_line(-1, nullptr), -1);
    EXPECT_EQ(error.code, kInBadBytes);
  }
}

// An image that one pending run covers from its first unit writes no bit
// until the end; terminate then writes the run and EOI, so that the decoder
// gets the image back.
TEST(AllaEncoder, BackgroundImageEndsWithItsRunAndEoi) {
  Bytes input(5 * 3, 0);
  LineSource source{&input, 5, 0};
  Collector sink;
  Info info;
  info.set_image(5, 3, 8);
  info.set_callbacks(LineSource::read, &source, Collector::write, &sink);
  CoreEnc enc(info);
  // The pending run grows from 5 to 10 to 15 units without being written, so the total stays 0.
  for (int y = 0; y < 3; ++y) EXPECT_EQ(enc.encode_line(-1, nullptr), 0);
  // The run takes 8 bits and EOI 12; these 20 bits are padded to 3 bytes.
  EXPECT_EQ(enc.terminate(kMarkerEoi, false), 3);
  // order 0, run 15 (110 0101), order 6, EOI (100 0010), padding
  BitWriter expected;
  expected.bits("0 110 0101").bits("11111 100 0010").align();
  EXPECT_EQ(sink.bytes, expected.bytes());
  Decoded out = decode_one(info, sink.bytes, 3);
  EXPECT_EQ(out.terminated, 0) << out.error.code;
  EXPECT_EQ(out.image, input);
}

// An encoder that was given no line at all still ends its stream with EOI.
TEST(AllaEncoder, NoLinesGiveAStreamOfEoi) {
  for (bool five : {false, true}) {
    Collector sinks[5];
    void* out_data[5] = {&sinks[0], &sinks[1], &sinks[2], &sinks[3], &sinks[4]};
    // Null input data will do: 0 lines are already a multiple of the vertical sampling, so
    // terminate codes no line and asks for none.
    void* in_data[5] = {};
    Info info;
    info.set_image(7, 0, 8);
    if (five) info.set_five_streams();
    info.set_stream_callbacks(LineSource::read, in_data, Collector::write, out_data);
    CoreEnc enc(info);
    // The answer sums all streams, but markers go to stream 0 alone, so it is 2 with five streams
    // as well.
    EXPECT_EQ(enc.terminate(kMarkerEoi, false), 2);
    EXPECT_EQ(sinks[0].bytes, (Bytes{0xFC, 0x2F}));  // 11111 100 0010, padding
    for (int k = 1; k < 5; ++k) EXPECT_TRUE(sinks[k].bytes.empty());
    Bytes streams[5] = {sinks[0].bytes, {}, {}, {}, {}};
    Decoded out = decode(info, streams, 0);
    EXPECT_EQ(out.terminated, 0) << out.error.code;
    EXPECT_TRUE(out.image.empty());
  }
}

TEST(AllaEncoder, EmptyUserDataAndItsBits) {
  Bytes input(1, 9);
  LineSource source{&input, 1, 0};
  Collector sink;
  Info info;
  info.set_image(1, 1, 8);
  info.set_callbacks(LineSource::read, &source, Collector::write, &sink);
  CoreEnc enc(info);
  // The marker's 12 bits are aligned to 2 bytes and the length byte follows, so even an empty text
  // costs 3 bytes.
  enc.insert_marker(kMarkerUser, "");
  EXPECT_EQ(enc.coded_bytes(0), 3);
  enc.encode_line(-1, nullptr);
  enc.terminate(kMarkerEoi, false);
  ASSERT_GE(sink.bytes.size(), 3u);
  // order 6 11111, marker 6 101 0011, padding 1111, length 0
  EXPECT_EQ(sink.bytes[0], 0xFD);
  EXPECT_EQ(sink.bytes[1], 0x3F);
  EXPECT_EQ(sink.bytes[2], 0x00);
}

// Vertical sampling with an odd number of lines: terminate codes one more
// line from the input held, without asking for input.
TEST(AllaEncoder, OddHeightWithVerticalSampling) {
  Bytes input = {10, 20, 30, 40, 50, 60};
  LineSource source{&input, 2, 0};
  Collector sink;
  Info info;
  info.set_image(2, 3, 8);
  info.set_sampling(1, 2);
  info.set_callbacks(LineSource::read, &source, Collector::write, &sink);
  CoreEnc enc(info);
  // The first line of a pair is only taken in; the code is made at the second.
  const int32_t first = enc.encode_line(-1, nullptr);
  EXPECT_EQ(enc.encode_line(-1, nullptr) >= first, true);
  const int32_t before = enc.encode_line(-1, nullptr);
  // The third line opened a new pair. terminate counts from -3 up to a multiple of 2, which takes
  // one further line, to -2.
  EXPECT_GT(enc.terminate(kMarkerEoi, false), before);
  EXPECT_EQ(source.next, 3u);
  Decoded out = decode_one(info, sink.bytes, 3);
  EXPECT_EQ(out.terminated, 0);
  // The first pair is averaged, (10 + 30) / 2 = 20 and (20 + 40) / 2 = 30, and the result stands
  // for both of its lines. The last line has no partner and keeps its values.
  EXPECT_EQ(out.image, (Bytes{20, 30, 20, 30, 50, 60}));
}

}  // namespace
}  // namespace alla::testing
