// The Null and delta run encoders; delta run pages are read back by the
// tests' own reader of the stream.
#include <random>

#include "EdgeSink/testing/delta_run_decoder.h"
#include "EdgeSink/testing/es_fixture.h"

namespace {

using namespace es_testing;

// Every byte as two hex digits and a blank, the last one too.
std::string SpacedHex(const std::string& s) {
  std::string out;
  char b[4];
  // Two digits, the blank and the terminator fill b exactly. The unsigned type keeps bytes from
  // 0x80 up from being sign-extended into more digits.
  for (unsigned char c : s) std::snprintf(b, sizeof b, "%02X ", c), out += b;
  return out;
}

class DeltaRun : public EdgeSinkTest {
 protected:
  void SetUp() override {
    EdgeSinkTest::SetUp();
    pool_ = Pool(kWidth, 64, 4, 4, 0);
    out_ = ES_Buffer_Create(ES_BUFFER_DIRECT, 0, 0, Capture, heap_);
    encoder_ = ES_DeltaRunEncoder_Create(pool_, out_, nullptr, heap_);
    // StartPage and the other calls work only after this; Create leaves a table in which Destroy
    // alone is set.
    ES_DeltaRunEncoder_Rebind(encoder_);
    out_->ops.Open(out_, nullptr, 0, ES_WINDOW_WRITE, 0);
  }
  void TearDown() override {
    // Destroying the encoder releases pool_ as well, so the pool is not released here; the output
    // is separate and follows.
    encoder_->ops.Destroy(encoder_);
    out_->ops.Destroy(out_);
    EdgeSinkTest::TearDown();
  }
  // One page of lines built by `make` (which fills a fresh line).
  template <typename Make>
  std::string Page(int32_t width, int32_t height, Make make) {
    // Each call returns its own page alone, while the encoder is reused, so state left over from
    // an earlier page would show in the bytes.
    Written().clear();
    const ES_PlaneFormat f{2, 4, 2, 0};
    EXPECT_EQ(encoder_->ops.StartPage(encoder_, width, height, &f), 0);
    for (int32_t y = 0; y < height; ++y) {
      ES_RunLine* line = encoder_->ops.GetLine(encoder_);
      make(line, y);
      EXPECT_EQ(encoder_->ops.PutLine(encoder_, line), 0);
    }
    EXPECT_EQ(encoder_->ops.EndPage(encoder_), 0);
    // By now the reference line must be back too, not just the lines replaced during the page.
    EXPECT_EQ(pool_->freeLineCount, pool_->lineCount);
    return Written();
  }

  static constexpr int32_t kWidth = 7200;
  ES_LinePool* pool_ = nullptr;
  ES_Buffer* out_ = nullptr;
  ES_Stage* encoder_ = nullptr;
};

const std::array<uint8_t, 4> kWhite{0xFF, 0xFF, 0xFF, 0};
const std::array<uint8_t, 4> kRed{0x11, 0x22, 0x33, 0};

TEST_F(DeltaRun, ExamplesOfTheStream) {
  // Three white lines, one red line of 20 pixels, two white lines.
  std::string page = Page(20, 6, [](ES_RunLine* l, int32_t y) { SetRuns(l, {Fill(0, 19, y == 3 ? kRed : kWhite)}); });
  // The red line's chunk carries the count of 3 in its head and 8 bytes of data, a long run of
  // 0x14 pixels with the colour bytes reversed. The last two lines come as a chunk of length 0.
  EXPECT_EQ(SpacedHex(page),
            "50 02 00 00 00 00 08 80 00 00 00 03 40 00 00 14 00 33 22 11 "
            "50 02 00 00 00 00 00 80 00 00 00 02 ");
  // A first line of five pixels of one colour.
  page = Page(5, 1, [](ES_RunLine* l, int32_t) { SetRuns(l, {Fill(0, 4, kRed)}); });
  // 0x85 is 0x80 with a skip of 0 and a count of 5.
  EXPECT_EQ(SpacedHex(page), "50 01 00 00 00 00 04 85 33 22 11 ");
  // Four and five different pixels: one literal block, padded to 4.
  page = Page(4, 1, [](ES_RunLine* l, int32_t) { SetRuns(l, {Data(l, 4, 0, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0})}); });
  // Length 0x10 is the 4-byte block word and four pixels of 3 bytes, which need no padding.
  EXPECT_EQ(SpacedHex(page), "50 01 00 00 00 00 10 00 00 00 04 00 00 01 00 00 02 00 00 03 00 00 04 ");
  page = Page(5, 1, [](ES_RunLine* l, int32_t) {
    SetRuns(l, {Data(l, 4, 0, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0})});
  });
  // Head, block word, five pixels of 3 bytes and one byte of padding.
  EXPECT_EQ(page.size(), 7u + 4 + 15 + 1);
  EXPECT_EQ(page.back(), '\0');
  // The same fill over the line above: one long skip record.
  page = Page(20, 2, [](ES_RunLine* l, int32_t) { SetRuns(l, {Fill(0, 19, kRed)}); });
  // The last 11 bytes are the second line's chunk, a 7-byte head and one record: a skip of 20 is
  // 20 * 16384 = 0x50000, added to 0x40000000.
  EXPECT_EQ(SpacedHex(page.substr(page.size() - 11)), "50 01 00 00 00 00 04 40 05 00 00 ");
  // A data line that differs from the one above only in its last pixel.
  page = Page(8, 2, [](ES_RunLine* l, int32_t y) {
    std::vector<uint8_t> px(32);
    for (int i = 0; i < 32; ++i) px[size_t(i)] = uint8_t(i);
    if (y == 1) px[28] = 0xEE;
    SetRuns(l, {Data(l, 4, 0, px)});
  });
  // Seven matching pixels and one new one fit a short record: 0x80 | 7 << 3 | 1 = 0xB9, then bytes
  // 2, 1 and 0 of the last pixel.
  EXPECT_EQ(SpacedHex(page.substr(page.size() - 11)), "50 01 00 00 00 00 04 B9 1E 1D EE ");
}

TEST_F(DeltaRun, RandomPagesReadBack) {
  std::mt19937 random(7);
  const int32_t width = 300, height = 40;
  std::vector<std::string> expected;
  const std::string page = Page(width, height, [&](ES_RunLine* l, int32_t y) {
    std::vector<ES_Run> runs;
    std::string row(size_t(width) * 3, '\0');
    // A repeated line copies expected.back(), so the first line cannot be one.
    const bool repeat = y > 0 && random() % 4 == 0;
    const bool white = random() % 6 == 0;
    int32_t x = 0;
    while (x < width) {
      // Lengths up to 6 or up to 60, so that counts fall on both sides of the short record's
      // limits of 7 and 15.
      const int32_t n = std::min<int32_t>(width - x, 1 + int32_t(random() % (random() % 3 ? 6 : 60)));
      const int32_t kind = white ? 3 : repeat ? 2 : int32_t(random() % 2);
      // Six possible colours, few enough for neighbours and lines above to match often.
      std::array<uint8_t, 4> c{uint8_t(random() % 3 * 100), uint8_t(random() % 2 * 50), 7, 0};
      if (white) c = kWhite, x = 0;
      // A white line must be one single fill to be counted rather than coded, so it replaces the
      // runs and ends the line.
      if (kind == 3) {
        runs = {Fill(0, int16_t(width - 1), c)};
        for (int32_t i = 0; i < width; ++i) row.replace(size_t(i) * 3, 3, "\xFF\xFF\xFF");
        break;
      }
      if (kind == 2) {
        // Pixels that repeat the line above, marked so.
        std::vector<uint8_t> px(size_t(n) * 4);
        for (int32_t i = 0; i < n; ++i) {
          const std::string& up = expected.back();
          // Rows are kept in stream order, bytes 2, 1, 0, so the copy back into a pixel is
          // reversed.
          px[size_t(i) * 4] = uint8_t(up[size_t(x + i) * 3 + 2]);
          px[size_t(i) * 4 + 1] = uint8_t(up[size_t(x + i) * 3 + 1]);
          px[size_t(i) * 4 + 2] = uint8_t(up[size_t(x + i) * 3]);
        }
        ES_Run r = Data(l, 4, int16_t(x), px);
        // The encoder skips these pixels unread, but they must still be right: the next line is
        // compared with them.
        r.flags |= ES_RUN_SAME_ABOVE;
        runs.push_back(r);
        row.replace(size_t(x) * 3, size_t(n) * 3, expected.back().substr(size_t(x) * 3, size_t(n) * 3));
      } else if (kind == 1) {
        std::vector<uint8_t> px(size_t(n) * 4);
        for (int32_t i = 0; i < n; ++i) {
          // About half the pixels keep the fill's first byte, which mixes short runs with literals
          // inside one data run.
          px[size_t(i) * 4] = uint8_t(random() % 2 ? c[0] : random() % 256);
          px[size_t(i) * 4 + 1] = c[1];
          px[size_t(i) * 4 + 2] = c[2];
        }
        runs.push_back(Data(l, 4, int16_t(x), px));
        for (int32_t i = 0; i < n; ++i) {
          const char rgb[3] = {char(px[size_t(i) * 4 + 2]), char(px[size_t(i) * 4 + 1]), char(px[size_t(i) * 4])};
          row.replace(size_t(x + i) * 3, 3, rgb, 3);
        }
      } else {
        runs.push_back(Fill(int16_t(x), int16_t(x + n - 1), c));
        for (int32_t i = 0; i < n; ++i) {
          const char rgb[3] = {char(c[2]), char(c[1]), char(c[0])};
          row.replace(size_t(x + i) * 3, 3, rgb, 3);
        }
      }
      x += n;
    }
    SetRuns(l, runs);
    expected.push_back(row);
  });
  const DeltaRunPage decoded = DecodeDeltaRun(page, 0, width, height);
  ASSERT_EQ(decoded.error, "");
  // No bytes may be left over once the page's rows are read.
  EXPECT_EQ(decoded.used, page.size());
  // White lines are in the stream only as counts, so this also checks that none was lost or added.
  ASSERT_EQ(decoded.rows.size(), expected.size());
  for (size_t y = 0; y < expected.size(); ++y) EXPECT_EQ(decoded.rows[y], expected[y]) << y;
}

TEST_F(DeltaRun, WideLinesFitTheWorkArea) {
  // Twelve inches at 600 dpi of alternating pixels, against a line that
  // differs in every other pixel: the costliest records.
  const int32_t width = kWidth;
  // The first line is a single literal block of 4 + 3 * 7200 = 21604 bytes, more than the 20000
  // the encoder starts with, so StartPage has to enlarge the work area.
  const std::string page = Page(width, 2, [&](ES_RunLine* l, int32_t y) {
    std::vector<uint8_t> px(size_t(width) * 4);
    // In the second line the even pixels match the line above. The odd ones cannot: i % 256 equal
    // to 255 - i % 256 would need 255 to be even.
    for (int32_t i = 0; i < width; ++i) px[size_t(i) * 4] = uint8_t(i % 2 == 0 || y == 0 ? i : 255 - i % 256);
    SetRuns(l, {Data(l, 4, 0, px)});
  });
  const DeltaRunPage decoded = DecodeDeltaRun(page, 0, width, 2);
  EXPECT_EQ(decoded.error, "");
  EXPECT_EQ(decoded.rows.size(), 2u);
  // Wider than the 14-bit fields: refused.
  const ES_PlaneFormat f{2, 4, 2, 0};
  EXPECT_EQ(encoder_->ops.StartPage(encoder_, ES_DELTARUN_MAX_WIDTH + 1, 1, &f), -1);
}

TEST_F(DeltaRun, WriteFailuresArePassedUp) {
  const ES_PlaneFormat f{2, 4, 2, 0};
  ASSERT_EQ(encoder_->ops.StartPage(encoder_, 8, 2, &f), 0);
  WriteBudget() = 3;
  ES_RunLine* line = encoder_->ops.GetLine(encoder_);
  SetRuns(line, {Fill(0, 7, kRed)});
  // The failed line is still kept by the encoder as its reference, so the test must not give it
  // back.
  EXPECT_LT(encoder_->ops.PutLine(encoder_, line), 0);
  line = encoder_->ops.GetLine(encoder_);
  SetRuns(line, {Fill(0, 7, kWhite)});
  // A white line is counted without a write, so it succeeds even now; the failure shows again when
  // EndPage writes the count.
  EXPECT_EQ(encoder_->ops.PutLine(encoder_, line), 0);
  EXPECT_LT(encoder_->ops.EndPage(encoder_), 0);
  // Failed writes must not cost the pool a line.
  EXPECT_EQ(pool_->freeLineCount, pool_->lineCount);
}

using NullEncoder = EdgeSinkTest;

TEST_F(NullEncoder, LineBytesAndFormatChecks) {
  ES_LinePool* pool = Pool(100, 4, 4);
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 0, 0, Capture, heap_);
  const ES_PlaneFormat a{2, 3, 0, 0}, b{4, 4, 0, 0};
  ES_Stage* e = ES_NullEncoder_Create(0, ES_INPUT_PLANAR, 1, 0, &a, 8, 0, &b, pool, out, nullptr, heap_);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ops.StartPage(e, 100, 4, &a), -1);  // no set chosen
  ASSERT_EQ(e->ops.SelectPlaneSet(e, 1), 0);
  // Differs from a in its second member alone, 4 for 3, which is enough to be refused.
  const ES_PlaneFormat wrong{2, 4, 0, 0};
  EXPECT_EQ(e->ops.StartPage(e, 100, 4, &wrong), -1);
  EXPECT_TRUE(Reported("ES_NullEncoder", 179));
  EXPECT_TRUE(Reported("ES_NullEncoder", 248));
  ASSERT_EQ(e->ops.StartPage(e, 100, 4, &a), 0);
  out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
  // Input kind 4, bit depth 1, width 100: 13 bytes a plane; without a plane
  // set buffer the members are missing and the band is refused.
  ES_BandBuffer* band = ES_LinePool_GetBandBuffer(pool, ES_BAND_PLANAR);
  // 100 pixels of 1 bit need 12.5 bytes, hence the 13.
  EXPECT_EQ(e->ops.PutBand(e, band), -1);
  // A refused band goes back to the pool all the same; the caller does not return it.
  EXPECT_EQ(pool->freeBufferCount, pool->bufferCount);
  EXPECT_EQ(e->ops.Destroy(e), 0);
  out->ops.Destroy(out);
}

TEST_F(NullEncoder, PlanarBandsGoToTheMembers) {
  ES_LinePool* pool = Pool(100, 4, 4);
  ES_Buffer* set = ES_Buffer_Create(ES_BUFFER_PLANE_SET, 64, 3, Capture, heap_);
  const ES_PlaneFormat a{2, 3, 0, 0};
  ES_Stage* e = ES_NullEncoder_Create(0, ES_INPUT_PLANAR, 1, 0, &a, 1, 0, &a, pool, set, nullptr, heap_);
  e->ops.SelectPlaneSet(e, 0);
  ASSERT_EQ(e->ops.StartPage(e, 100, 1, &a), 0);
  ASSERT_EQ(set->ops.Open(set, nullptr, 0, ES_WINDOW_WRITE, 5), 0);
  ES_BandBuffer* band = ES_LinePool_GetBandBuffer(pool, ES_BAND_PLANAR);
  // A different letter for each plane, so that swapped or mixed planes would show in the output.
  for (int k = 0; k < 3; ++k) std::memset(band->rows[k], 'a' + k, 13);
  // Success is a byte count here, not 0: three planes of 13 bytes.
  EXPECT_EQ(e->ops.PutBand(e, band), 39);
  EXPECT_EQ(e->ops.EndPage(e), 13);
  ASSERT_EQ(set->ops.FinishPage(set), 0);
  // The planes come out whole, one after another in member order, once the set's page is finished.
  EXPECT_EQ(Written(), std::string(13, 'a') + std::string(13, 'b') + std::string(13, 'c'));
  e->ops.Destroy(e);
  set->ops.Destroy(set);
}

}  // namespace
