// The LRLE2 encoder and op writers: pages of every kind decode back exactly
// with the test decoder, and the operation bytes the stream format gives.
#include <gtest/gtest.h>

#include "EdgeSink2/Codec2/es2_codec_fixture.h"
#include "EdgeSink2/Codec2/lrle2/es_lrle2_op_writer.h"
#include "EdgeSink2/testing/lrle2_decoder.h"

namespace {

using namespace es2_test;

constexpr ES_PlaneFormat kRgbLast{2, 4, 1, 0};  // components in bytes 1, 2, 3
constexpr ES_PlaneFormat kRgbFirst{3, 4, 2, 1};  // components in bytes 0, 1, 2

using Bytes = std::vector<uint8_t>;

class LRLE2 : public CodecTest {
 protected:
  es2_testing::Decoded Decode(const Page& page, const ES_PlaneFormat& format, int32_t streams, int32_t flag,
                              std::vector<es2_testing::Lrle2Op>* trace = nullptr) {
    es2_testing::Lrle2Format f;
    f.width = page.width;
    f.height = page.height;
    f.colour_model = format.colorMode;
    f.layout_code = format.extraPosition;
    f.stream_count = streams;
    f.far_distance = flag ? layouts_.a.distance : layouts_.b.distance;
    bytes_ = Streams(es2_testing::Lrle2ActiveStreams(f));
    spans_.assign(bytes_.begin(), bytes_.end());
    return es2_testing::DecodeLrle2(spans_, f, trace);
  }
  // The pixels as the stream carries them (three bytes of an RGB pixel).
  static Bytes Carried(const Page& page, const ES_PlaneFormat& format) {
    if (format.colorMode != 2 && format.colorMode != 3) return page.pixels;
    Bytes out;
    const int first = format.extraPosition == 1 ? 1 : 0;
    for (size_t i = 0; i < page.pixels.size(); i += 4) out.insert(out.end(), &page.pixels[i + first], &page.pixels[i + first + 3]);
    return out;
  }
  std::vector<Bytes> bytes_;
  std::vector<std::span<const uint8_t>> spans_;
};

TEST_F(LRLE2, EveryPageDecodesBackExactly) {
  const Runs styles[] = {Runs::kColour, Runs::kMixed, Runs::kPhoto, Runs::kPixelLine,
                         Runs::kRandom, Runs::kMarked, Runs::kData};
  struct Case {
    ES_PlaneFormat format;
    int32_t streams;
  } cases[] = {{kGray, 1}, {kGray, 4}, {kGray, 5}, {kCmyk, 1}, {kCmyk, 4}, {kCmyk, 5}, {kRgbLast, 1}, {kRgbFirst, 1}};
  for (const Case& c : cases) {
    const int32_t pb = c.format.colorMode == 1 ? 1 : 4;
    const uint8_t background = pb == 4 && c.streams != 4 ? 255 : 0;
    const Page pages[] = {Blank(97, 9, pb, background), Text(131, 40, pb, background), Photo(61, 17, pb),
                          Patchy(83, 29, pb), Text(70, 30, pb, uint8_t(255 - background)),
                          Blank(4500, 3, pb, uint8_t(255 - background))};
    for (int32_t flag : {0, 1}) {
      ES_Encoder2* e = MakeEncoder(ES_ENCODER2_LRLE2, c.streams, c.format, 4500, 40);
      ASSERT_NE(e, nullptr);
      for (size_t k = 0; k < std::size(pages); ++k)
        for (Runs style : styles) {
          const Page& page = pages[k];
          SCOPED_TRACE(testing::Message() << "model " << c.format.colorMode << " streams " << c.streams << " flag "
                                          << flag << " page " << k << " style " << int(style));
          ASSERT_EQ(Encode(e, page, c.format, flag, style, uint32_t(k)), 0);
          const es2_testing::Decoded d = Decode(page, c.format, c.streams, flag);
          ASSERT_TRUE(d.ok()) << d.error;
          ASSERT_EQ(d.image.pixels, Carried(page, c.format));
        }
      EXPECT_EQ(pool_->freeLineCount, pool_->lineCount);
      e->ops.Destroy(e);
    }
  }
}

// The encoder writes most groups straight into the streams and those near
// a buffer's end through the writer: a page whose streams pass a block
// decodes back, in one stream and with the values apart.
TEST_F(LRLE2, StreamsPastABufferDecodeBack) {
  const Page page = Photo(2400, 900, 1);
  for (const int32_t streams : {1, 5}) {
    for (const Runs style : {Runs::kColour, Runs::kPhoto}) {
      ES_Encoder2* e = MakeEncoder(ES_ENCODER2_LRLE2, streams, kGray, page.width, 40);
      ASSERT_NE(e, nullptr);
      ASSERT_EQ(Encode(e, page, kGray, 1, style), 0);
      const es2_testing::Decoded d = Decode(page, kGray, streams, 1);
      ASSERT_TRUE(d.ok()) << d.error;
      EXPECT_GT(bytes_[streams == 1 ? 0 : 1].size(), size_t(1) << 20) << streams << " " << int(style);
      EXPECT_EQ(d.image.pixels, page.pixels) << streams << " " << int(style);
      e->ops.Destroy(e);
    }
  }
}

class LRLE2Writer : public CodecTest {
 protected:
  ES_LRLE2OpWriter* Writer(int32_t streams, ES_PlaneFormat format, int32_t tagWord = 0) {
    format_ = format;
    layouts_.a.streams = layouts_.b.streams = streams;
    ES_LRLE2OpWriter* w = ES_LRLE2EncodeHuffman_Create(8, tagWord, &format_, &layouts_.a, 8, tagWord, &format_,
                                                       &layouts_.b, write_, SIF_ES_GetTable16(), heap_);
    return w;
  }
  ES_PlaneFormat format_{};
};

TEST_F(LRLE2Writer, OperationBytes) {
  ES_LRLE2OpWriter* w = Writer(1, kGray);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ops.SelectVariant(w, 0), 0);
  const uint32_t values[10] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  const uint8_t* v = reinterpret_cast<const uint8_t*>(values);
  const uint32_t seven = 7;
  w->ops.PutRun(w, 1, 2048, nullptr);
  w->ops.PutRun(w, 0, 1, nullptr);
  w->ops.PutRun(w, 5, 3, v);
  w->ops.PutPair(w, 0, 3, nullptr, 5, 1, reinterpret_cast<const uint8_t*>(&seven));
  w->ops.PutPattern(w, 193, 30);
  w->ops.PutValues(w, 10, v);
  w->ops.PutPattern(w, 196, 4);
  w->ops.PutValues(w, 2, v);
  ASSERT_EQ(w->ops.End(w), 0);
  EXPECT_EQ(Stream(0), (Bytes{0x3F, 0xFF, 0x18, 0x00, 0xB8, 0x02, 10, 20, 30, 0x14, 0x40, 0x07, 0xC1, 0x1D, 10, 20,
                              30, 40, 50, 60, 70, 80, 90, 100, 0xC4, 0x03, 10, 20}));
  w->ops.Destroy(w);
}

TEST_F(LRLE2Writer, StreamLayouts) {
  const uint8_t pixel[4] = {0x11, 0x22, 0x33, 0x44};
  {
    ES_LRLE2OpWriter* w = Writer(4, kCmyk);
    ASSERT_EQ(w->ops.SelectVariant(w, 1), 0);
    EXPECT_EQ(write_->ops->inUse(write_), 4);
    w->ops.PutRun(w, 5, 1, pixel);
    ASSERT_EQ(w->ops.End(w), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Stream(i), (Bytes{0xB8, 0x00, pixel[i]})) << i;
    w->ops.Destroy(w);
  }
  {
    ES_LRLE2OpWriter* w = Writer(5, kCmyk);
    ASSERT_EQ(w->ops.SelectVariant(w, 1), 0);
    EXPECT_EQ(write_->ops->inUse(write_), 5);
    w->ops.PutPair(w, 5, 1, pixel, 1, 9, nullptr);
    ASSERT_EQ(w->ops.End(w), 0);
    EXPECT_EQ(Stream(0), (Bytes{0xA4, 0x08}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Stream(i + 1), (Bytes{pixel[i]})) << i;
    w->ops.Destroy(w);
  }
  {
    ES_LRLE2OpWriter* w = Writer(5, kGray);
    ASSERT_EQ(w->ops.SelectVariant(w, 1), 0);
    EXPECT_EQ(write_->ops->inUse(write_), 2);
    w->ops.PutRun(w, 5, 1, pixel);
    ASSERT_EQ(w->ops.End(w), 0);
    EXPECT_EQ(Stream(0), (Bytes{0xB8, 0x00}));
    EXPECT_EQ(Stream(1), (Bytes{0x11}));
    w->ops.Destroy(w);
  }
  {
    ES_LRLE2OpWriter* w = Writer(1, kRgbLast);
    ASSERT_EQ(w->ops.SelectVariant(w, 1), 0);
    w->ops.PutRun(w, 5, 1, pixel);
    ASSERT_EQ(w->ops.End(w), 0);
    EXPECT_EQ(Stream(0), (Bytes{0xB8, 0x00, 0x22, 0x33, 0x44}));
    w->ops.Destroy(w);
  }
  // Refused: tags, RGB in the plane and symbol layouts, unknown models;
  // stream counts without a writer.
  for (auto [streams, format, tag] : {std::tuple{1, kGray, 8}, {4, kRgbLast, 0}, {5, kRgbFirst, 0}, {1, ES_PlaneFormat{5, 1, 0, 0}, 0}}) {
    ES_LRLE2OpWriter* w = Writer(streams, format, tag);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ops.SelectVariant(w, 1), -1);
    w->ops.Destroy(w);
  }
  EXPECT_EQ(Writer(2, kGray), nullptr);
}

TEST_F(LRLE2, BlankAndCopiedLines) {
  // A blank line repeats the left over the whole width in 2048-pixel
  // pieces; a line equal to the line above (not background) copies it.
  Page page = Blank(5000, 3, 1, 0);
  for (int32_t x = 0; x < 5000; ++x) page.at(x, 1)[0] = page.at(x, 2)[0] = 7;
  ES_Encoder2* e = MakeEncoder(ES_ENCODER2_LRLE2, 1, kGray, 5000, 3);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(Encode(e, page, kGray, 0, Runs::kColour), 0);
  const Bytes blank{0x1F, 0xFF, 0x1F, 0xFF, 0x1B, 0x87};
  // Line 1: the first pixel is new (alone: the next run is too long for a
  // pair), the rest repeats it; line 2 copies.
  const Bytes first{0xB8, 0x00, 7, 0x1F, 0xFF, 0x1F, 0xFF, 0x1B, 0x86};
  const Bytes copy{0x3F, 0xFF, 0x3F, 0xFF, 0x3B, 0x87};
  Bytes expected = blank;
  expected.insert(expected.end(), first.begin(), first.end());
  expected.insert(expected.end(), copy.begin(), copy.end());
  EXPECT_EQ(Stream(0), expected);
  e->ops.Destroy(e);
}

TEST_F(LRLE2, GroupsOfShortSymbols) {
  // Ten times (repeat 2, new value): one pattern of 30 pixels.
  Page page = Blank(30, 1, 1, 0);
  for (int32_t g = 0; g < 10; ++g)
    for (int32_t k = 0; k < 3; ++k) page.at(3 * g + k, 0)[0] = k < 2 ? uint8_t(10 * g) : uint8_t(10 * g + 10);
  ES_Encoder2* e = MakeEncoder(ES_ENCODER2_LRLE2, 1, kGray, 66, 2);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(Encode(e, page, kGray, 0, Runs::kColour), 0);
  EXPECT_EQ(Stream(0), (Bytes{0xC1, 0x1D, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  // 66 alternating pixels of an image over a blank line: literals, merged
  // 32 at a time, each merge paired with the next literal.
  Page image = Blank(66, 1, 1, 0);
  for (int32_t x = 0; x < 66; ++x) image.at(x, 0)[0] = x % 2 ? 20 : 10;
  ASSERT_EQ(Encode(e, image, kGray, 0, Runs::kPhoto), 0);
  Bytes expected;
  for (int half = 0; half < 2; ++half) {
    expected.insert(expected.end(), {0xB7, 0xE0});
    for (int32_t x = 33 * half; x < 33 * half + 33; ++x) expected.push_back(x % 2 ? 20 : 10);
  }
  const Bytes got = Stream(0);
  EXPECT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i) ASSERT_EQ(int(got[i]), int(expected[i])) << i;
  e->ops.Destroy(e);
}

TEST_F(LRLE2, OrderOfOperationsAndBadInput) {
  ES_Encoder2* e = MakeEncoder(ES_ENCODER2_LRLE2, 1, kGray, 64, 4);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ops.Start(e, 64, 4, &kGray), -1);  // no variant
  e->ops.SelectVariant(e, 1);
  EXPECT_EQ(e->ops.Start(e, 65, 4, &kGray), -1);  // wider than the pool's lines
  ASSERT_EQ(e->ops.Start(e, 64, 4, &kGray), 0);
  EXPECT_EQ(e->ops.End(e), -1);  // no line yet
  EXPECT_EQ(e->ops.PutBuffer(e, nullptr), -1);
  e->ops.Destroy(e);
  // Tag bits 8: the writer refuses the variant, Start fails.
  e = MakeEncoder(ES_ENCODER2_LRLE2, 1, kGray, 64, 4, 8);
  ASSERT_NE(e, nullptr);
  e->ops.SelectVariant(e, 1);
  EXPECT_EQ(e->ops.Start(e, 64, 4, &kGray), -1);
  e->ops.Destroy(e);
  // Colour model outside 0 to 4 is reported by the walker... after the
  // encoder itself refused it: nothing reaches the walker.
  const ES_PlaneFormat odd{5, 1, 0, 0};
  e = MakeEncoder(ES_ENCODER2_LRLE2, 1, odd, 64, 4);
  ASSERT_NE(e, nullptr);
  e->ops.SelectVariant(e, 1);
  EXPECT_EQ(e->ops.Start(e, 64, 4, &odd), -1);
  e->ops.Destroy(e);
}

TEST_F(LRLE2, AFailedStreamWriteMakesEndFail) {
  ES_Encoder2* e = MakeEncoder(ES_ENCODER2_LRLE2, 4, kCmyk, 64, 2);
  ASSERT_NE(e, nullptr);
  const Page page = Photo(64, 2, 4);
  ASSERT_EQ(e->ops.SelectVariant(e, 0), 0);
  ASSERT_EQ(e->ops.Start(e, 64, 2, &kCmyk), 0);
  SIF_FileStream* s = write_->ops->stream(write_, 2);
  s->ops->close(s);
  for (int32_t y = 0; y < 2; ++y) {
    ES_RunLine* line = e->ops.GetLine(e);
    BuildLine(line, page, y, Runs::kPhoto);
    ASSERT_EQ(e->ops.PutRunLine(e, line), 0);
  }
  EXPECT_EQ(e->ops.End(e), -1);
  EXPECT_TRUE(es_testing::Reported("ES_LRLE2EncodeHuffmanPlaneInterleave", 184));
  e->ops.Destroy(e);
}

}  // namespace
