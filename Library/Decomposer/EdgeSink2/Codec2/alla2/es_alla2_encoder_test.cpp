// The ALLA2 encoder: pages of every kind decode back exactly with the test
// decoder, and the runs, places and table switches the format describes.
#include <gtest/gtest.h>

#include "EdgeSink2/testing/alla2_decoder.h"
#include "EdgeSink2/Codec2/es2_codec_fixture.h"

namespace {

using namespace es2_test;


class ALLA2Encoder : public CodecTest {
 protected:
  es2_testing::Decoded Decode(const Page& page, const ES_PlaneFormat& format, int32_t streams, int32_t flag,
                              std::vector<es2_testing::Alla2Item>* trace = nullptr) {
    es2_testing::Alla2Format f;
    f.width = page.width;
    f.height = page.height;
    f.colour_model = format.colorMode;
    f.stream_count = streams;
    f.same_line_distance = flag ? layouts_.a.distance : layouts_.b.distance;
    const int32_t n = es2_testing::Alla2ActiveStreams(f);
    bytes_ = Streams(n);
    spans_.assign(bytes_.begin(), bytes_.end());
    return es2_testing::DecodeAlla2(spans_, f, trace);
  }
  std::vector<std::vector<uint8_t>> bytes_;
  std::vector<std::span<const uint8_t>> spans_;
};

TEST_F(ALLA2Encoder, EveryPageDecodesBackExactly) {
  const Runs styles[] = {Runs::kColour, Runs::kMixed, Runs::kPhoto, Runs::kPixelLine, Runs::kRandom, Runs::kMarked};
  for (const ES_PlaneFormat& format : {kGray, kCmyk}) {
    const int32_t pb = format.colorMode == 4 ? 4 : 1;
    for (int32_t streams : {1, 4, 5}) {
      const uint8_t background = pb == 4 && streams != 4 ? 255 : 0;
      const Page pages[] = {Blank(97, 9, pb, background), Text(131, 40, pb, background), Photo(61, 17, pb),
                            Patchy(83, 29, pb), Text(70, 30, pb, uint8_t(255 - background))};
      for (int32_t flag : {0, 1}) {
        ES_Encoder2* e = MakeEncoder(ES_ENCODER2_ALLA2, streams, format, 131, 40);
        ASSERT_NE(e, nullptr);
        for (size_t k = 0; k < std::size(pages); ++k)
          for (Runs style : styles) {
            const Page& page = pages[k];
            SCOPED_TRACE(testing::Message() << "model " << format.colorMode << " streams " << streams << " flag "
                                            << flag << " page " << k << " style " << int(style));
            ASSERT_EQ(Encode(e, page, format, flag, style, uint32_t(k)), 0);
            const es2_testing::Decoded d = Decode(page, format, streams, flag);
            ASSERT_TRUE(d.ok()) << d.error;
            ASSERT_EQ(d.image.pixels, page.pixels);
          }
        EXPECT_EQ(pool_->freeLineCount, pool_->lineCount);
        e->ops.Destroy(e);
      }
    }
  }
}

TEST_F(ALLA2Encoder, ABlankPageIsOnePendingRunOverTheWholePage) {
  const Page page = Blank(4960, 7016, 1, 0);
  ES_Encoder2* e = MakeEncoder(ES_ENCODER2_ALLA2, 1, kGray, page.width, page.height);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(Encode(e, page, kGray, 1, Runs::kColour), 0);
  // 2040 pieces of 17057 (code 0: "0", class 14 "111111", 14 one bits),
  // the rest 3080 (2406 above the class base), then the end code.
  std::string bits;
  for (int i = 0; i < 2040; ++i) bits += "0111111" "11111111111111";
  bits += "0111111" "00100101100110" "11111111";
  while (bits.size() % 8) bits += '1';
  std::vector<uint8_t> expected;
  for (size_t i = 0; i < bits.size(); i += 8) expected.push_back(uint8_t(std::stoi(bits.substr(i, 8), nullptr, 2)));
  EXPECT_EQ(Stream(0), expected);
  e->ops.Destroy(e);
}

using Item = es2_testing::Alla2Item;

TEST_F(ALLA2Encoder, PlacesMoveToTheFrontAndAWrittenRunLosesOneCode) {
  // Line 0: distinct values (literals). Line 1: a literal, ten pixels of
  // line 0 one to the left (above-left, place 2), ten repeats of the left
  // pixel (left, now at place 1), the rest as line 0 (above, place 2).
  Page page = Blank(40, 2, 1, 0);
  for (int32_t x = 0; x < 40; ++x) page.at(x, 0)[0] = uint8_t(x * 3 + 1);
  page.at(0, 1)[0] = 250;
  for (int32_t x = 1; x <= 10; ++x) page.at(x, 1)[0] = page.at(x - 1, 0)[0];
  for (int32_t x = 11; x <= 20; ++x) page.at(x, 1)[0] = page.at(10, 1)[0];
  for (int32_t x = 21; x < 40; ++x) page.at(x, 1)[0] = page.at(x, 0)[0];
  ES_Encoder2* e = MakeEncoder(ES_ENCODER2_ALLA2, 1, kGray, 40, 2);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(Encode(e, page, kGray, 0, Runs::kData), 0);
  std::vector<Item> items;
  const es2_testing::Decoded d = Decode(page, kGray, 1, 0, &items);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, page.pixels);
  ASSERT_EQ(items.size(), 46u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(items[size_t(i)].kind, Item::kLiteral) << i;
  EXPECT_EQ(items[40].kind, Item::kSwitch);  // 40 literals in line 0
  EXPECT_EQ(items[41].kind, Item::kLiteral);
  const struct {
    int32_t code, predictor, length;
  } runs[3] = {{2, 2, 10}, {0, 0, 10}, {1, 1, 19}};
  for (int i = 0; i < 3; ++i) {
    const Item& item = items[size_t(42 + i)];
    EXPECT_EQ(item.kind, Item::kRun);
    EXPECT_EQ(item.run_code, runs[i].code) << i;
    EXPECT_EQ(item.predictor, runs[i].predictor) << i;
    EXPECT_EQ(item.length, runs[i].length) << i;
  }
  EXPECT_EQ(items[45].kind, Item::kEnd);
  e->ops.Destroy(e);
}

TEST_F(ALLA2Encoder, TheSymbolTableFollowsTheLineStatistic) {
  // Line 0: literals (table 2 after it). Line 1: runs of 3 pixels that
  // alternate between above and left, each written with code 0 as the
  // other predictor takes over: 19 more than literals, back to table 1.
  // Line 2 copies line 1: one growing run, no switch.
  Page page = Blank(60, 3, 1, 0);
  for (int32_t x = 0; x < 60; ++x) page.at(x, 0)[0] = uint8_t(x * 3 + 1);
  for (int32_t x = 0; x < 60; ++x)
    page.at(x, 1)[0] = (x / 3) % 2 == 0 ? page.at(x, 0)[0] : page.at(x - 1, 1)[0];
  for (int32_t x = 0; x < 60; ++x) page.at(x, 2)[0] = page.at(x, 1)[0];
  ES_Encoder2* e = MakeEncoder(ES_ENCODER2_ALLA2, 1, kGray, 60, 3);
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(Encode(e, page, kGray, 0, Runs::kData), 0);
  std::vector<Item> items;
  const es2_testing::Decoded d = Decode(page, kGray, 1, 0, &items);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, page.pixels);
  std::vector<size_t> switches;
  int zeroCodes = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == Item::kSwitch) switches.push_back(i);
    if (items[i].kind == Item::kRun && items[i].run_code == 0) ++zeroCodes;
  }
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[0], 60u);
  EXPECT_EQ(zeroCodes, 20);  // 19 in line 1, and line 2's run
  e->ops.Destroy(e);
}

TEST_F(ALLA2Encoder, OrderOfOperationsAndBadInput) {
  ES_Encoder2* e = MakeEncoder(ES_ENCODER2_ALLA2, 5, kCmyk, 64, 4);
  ASSERT_NE(e, nullptr);
  // No variant selected.
  EXPECT_EQ(e->ops.Start(e, 64, 4, &kCmyk), -1);
  e->ops.SelectVariant(e, 0);
  // Wider than the pool's lines.
  EXPECT_EQ(e->ops.Start(e, 65, 4, &kCmyk), -1);
  ASSERT_EQ(e->ops.Start(e, 64, 4, &kCmyk), 0);
  // A line whose runs leave a gap is refused and goes back to the pool.
  ES_RunLine* line = e->ops.GetLine(e);
  ASSERT_NE(line, nullptr);
  line->runs[0] = es_testing::Fill(0, 10, {1, 2, 3, 4});
  line->runs[1] = es_testing::Fill(12, 63, {1, 2, 3, 4});
  line->count = 2;
  const int32_t free = pool_->freeLineCount;
  EXPECT_EQ(e->ops.PutRunLine(e, line), -1);
  EXPECT_EQ(pool_->freeLineCount, free + 1);
  // Fewer lines than the height: End fails and writes nothing.
  EXPECT_EQ(e->ops.End(e), -1);
  EXPECT_EQ(e->ops.PutBuffer(e, nullptr), -1);
  e->ops.Reset(e);
  EXPECT_EQ(e->ops.Start(e, 64, 4, &kCmyk), -1);
  e->ops.Destroy(e);
  // Same-line distances beyond the guard are refused at Start.
  layouts_.a.distance = 33;
  e = MakeEncoder(ES_ENCODER2_ALLA2, 1, kGray, 64, 4);
  ASSERT_NE(e, nullptr);
  e->ops.SelectVariant(e, 1);
  EXPECT_EQ(e->ops.Start(e, 64, 4, &kGray), -1);
  layouts_.a.distance = 0;
  EXPECT_EQ(e->ops.Start(e, 64, 4, &kGray), -1);
  e->ops.Destroy(e);
}

TEST_F(ALLA2Encoder, BackgroundByStreamCount) {
  // A CMYK page of white (255) costs one run with one and five streams
  // (background 255) and with four (each plane's background 0 would make
  // the first pixel a literal).
  const Page white = Blank(50, 2, 4, 255);
  for (int32_t streams : {1, 4, 5}) {
    ES_Encoder2* e = MakeEncoder(ES_ENCODER2_ALLA2, streams, kCmyk, 50, 2);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(Encode(e, white, kCmyk, 0, Runs::kColour), 0);
    std::vector<es2_testing::Alla2Item> items;
    const es2_testing::Decoded d = Decode(white, kCmyk, streams, 0, &items);
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.image.pixels, white.pixels);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].kind, streams == 4 ? es2_testing::Alla2Item::kLiteral : es2_testing::Alla2Item::kRun)
        << streams;
    e->ops.Destroy(e);
  }
}

TEST_F(ALLA2Encoder, AFailedStreamWriteMakesEndFail) {
  ES_Encoder2* e = MakeEncoder(ES_ENCODER2_ALLA2, 5, kGray, 64, 2);
  ASSERT_NE(e, nullptr);
  const Page page = Photo(64, 2, 1);
  ASSERT_EQ(e->ops.SelectVariant(e, 0), 0);
  ASSERT_EQ(e->ops.Start(e, 64, 2, &kGray), 0);
  // The file of stream 1 goes away under the coder: its writes fail.
  SIF_FileStream* s = write_->ops->stream(write_, 1);
  s->ops->close(s);
  for (int32_t y = 0; y < 2; ++y) {
    ES_RunLine* line = e->ops.GetLine(e);
    BuildLine(line, page, y, Runs::kPhoto);
    ASSERT_EQ(e->ops.PutRunLine(e, line), 0);
  }
  EXPECT_EQ(e->ops.End(e), -1);
  EXPECT_TRUE(es_testing::Reported("ES_ALLA2EncodeHuffmanSymbolSeparation", 164));
  e->ops.Destroy(e);
}

}  // namespace
