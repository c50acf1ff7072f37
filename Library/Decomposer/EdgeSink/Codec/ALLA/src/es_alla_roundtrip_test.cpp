// Pages through the ALLA encoder and back through the decoder: every pixel
// value comes back, and the tags as far as the tag width carries them.
#include <random>

#include "es_alla_codes.h"
#include "sif/hooks/sif_es_hooks.h"
#include "EdgeSink/testing/es_alla_harness.h"

namespace {

using namespace es_testing;

enum class Kind { Runs, Noise, Gradient, Period8, Shifted, Same, Marked };

struct Case {
  const char* name;
  AllaSetup setup;
  int32_t width;
  int32_t height;
  Kind kind;
};

// Pixels of mode m: one byte, or four with the components of the format.
uint32_t Colour(std::mt19937& rng, int32_t lineBytes, int32_t palette) {
  static const uint32_t kPalette[6] = {0xFFFFFFFFu, 0x00000000u, 0x00FF0000u, 0x000000FFu, 0x00808080u, 0x0010E040u};
  const uint32_t v = palette > 0 ? kPalette[rng() % uint32_t(palette)] : uint32_t(rng());
  return lineBytes == 1 ? v & 0xFF : v;
}

uint8_t Flags(std::mt19937& rng, bool data) {
  const uint8_t tag = uint8_t(rng() % 4);
  return uint8_t(tag | (data ? ES_RUN_DATA : 0));
}

std::vector<Row> MakePage(const Case& c, uint32_t seed) {
  std::mt19937 rng(seed);
  const int32_t b = c.setup.LineBytes();
  std::vector<Row> rows;
  Row previous(size_t(c.width), Pixel{b == 1 ? 0u : 0xFFFFFFFFu, 3});
  for (int32_t y = 0; y < c.height; ++y) {
    Row row(size_t(c.width));
    switch (c.kind) {
      case Kind::Runs:
        for (int32_t x = 0; x < c.width;) {
          const int32_t n = 1 + int32_t(rng() % 40);
          const Pixel p{Colour(rng, b, 6), Flags(rng, rng() % 3 == 0)};
          for (int32_t i = 0; i < n && x < c.width; ++i) row[size_t(x++)] = p;
        }
        if (y > 0 && rng() % 3 == 0) row = previous;  // whole repeated lines
        break;
      case Kind::Noise:
        for (auto& p : row) p = Pixel{Colour(rng, b, 0), Flags(rng, true)};
        break;
      case Kind::Gradient:
        for (int32_t x = 0; x < c.width; ++x)
          row[size_t(x)] = Pixel{uint32_t(x * 3 + y) * 0x010101u & (b == 1 ? 0xFFu : 0xFFFFFFu), 2 | ES_RUN_DATA};
        break;
      case Kind::Period8:
        for (int32_t x = 0; x < c.width; ++x)
          row[size_t(x)] = Pixel{uint32_t((x % 8) * 31 + (x / 40)) * (b == 1 ? 1u : 0x01020301u), ES_RUN_DATA | 1};
        break;
      case Kind::Shifted:
        // The line above moved one pixel left or right, or two left.
        if (y == 0) {
          for (auto& p : row) p = Pixel{Colour(rng, b, 4), Flags(rng, false)};
        } else {
          const int32_t shift = int32_t(rng() % 3) - 1 + (rng() % 4 == 0 ? 2 : 0);
          for (int32_t x = 0; x < c.width; ++x) {
            const int32_t s = x + shift;
            row[size_t(x)] = s >= 0 && s < c.width ? previous[size_t(s)] : Pixel{Colour(rng, b, 4), 1};
          }
        }
        break;
      case Kind::Same:
        for (int32_t x = 0; x < c.width; ++x) row[size_t(x)] = Pixel{uint32_t(x / 7) & 0xFF, 0};
        break;
      case Kind::Marked:
        // Image rows that repeat the row above, marked so by the renderer.
        for (int32_t x = 0; x < c.width; ++x)
          row[size_t(x)] = y > 0 && y % 4 != 0 ? previous[size_t(x)] : Pixel{Colour(rng, b, 0), 2 | ES_RUN_DATA};
        break;
    }
    rows.push_back(row);
    previous = row;
  }
  return rows;
}

// What must come back of a pixel: the value bytes the literals carry, and
// the tag where the tag width carries it.
Pixel Kept(const AllaSetup& s, const Pixel& p) {
  uint32_t mask = 0xFFFFFFFFu;
  if (s.colorMode <= 1) mask = 0xFF;
  if (s.colorMode == 2 || s.colorMode == 3) mask = s.extraPosition == 1 ? 0xFFFFFF00u : 0x00FFFFFFu;
  const int32_t width = s.extra & 0xFF;
  const int32_t tag = p.flags & ES_RUN_TAG_MASK;
  uint8_t kept = 0;
  if (width == 255) kept = uint8_t(tag);
  if (width == 8) kept = uint8_t(SIF_ES_GetTable256()[SIF_ES_GetTable16()[tag]]);
  return Pixel{p.value & mask, kept};
}

class AllaRoundTrip : public EdgeSinkTest, public ::testing::WithParamInterface<Case> {};

TEST_P(AllaRoundTrip, EveryPixelComesBack) {
  const Case& c = GetParam();
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    const std::vector<Row> rows = MakePage(c, seed);
    bool failed = true;
    const std::string bytes = EncodePage(heap_, c.setup, c.width, rows, &failed);
    ASSERT_FALSE(failed) << c.name;
    const Decoded d = DecodePage(heap_, c.setup, c.width, c.height, bytes);
    ASSERT_EQ(d.startResult, 0) << c.name;
    ASSERT_EQ(d.rows.size(), rows.size()) << c.name;
    EXPECT_EQ(d.endResult, 0) << c.name;
    EXPECT_EQ(d.linesLeftInPool, 0) << c.name;
    for (int32_t y = 0; y < c.height; ++y)
      for (int32_t x = 0; x < c.width; ++x)
        ASSERT_EQ(Kept(c.setup, d.rows[size_t(y)][size_t(x)]), Kept(c.setup, rows[size_t(y)][size_t(x)]))
            << c.name << " seed " << seed << " at " << x << "," << y;
  }
}

const AllaSetup kGrayPlain{0, 0, 1, 0, 0};
const AllaSetup kGrayTag8{0, 8, 1, 0, 0};
const AllaSetup kGrayTag8First{0, 8 | 0x01000000, 1, 0, 0};
const AllaSetup kMode1Tag8{1, 8, 1, 0, 0};
const AllaSetup kRgbStore{2, 255, 4, 2, 0};  // the store formatter's set
const AllaSetup kRgbFirst{3, 255, 4, 1, 0};
const AllaSetup kRgbPlain{2, 0, 4, 2, 0};
const AllaSetup kRgbTag8{2, 8, 4, 2, 0};
const AllaSetup kCmyk{4, 0, 4, 0, 0};
const AllaSetup kCmykTag8{4, 8, 4, 0, 0};
const AllaSetup kCmykFlags{4, 255, 4, 0, 0};
const AllaSetup kCmykFlagsFirst{4, 255 | 0x01000000, 4, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Lines, AllaRoundTrip,
    ::testing::Values(Case{"gray_runs", kGrayPlain, 300, 12, Kind::Runs}, Case{"gray_noise", kGrayPlain, 64, 8, Kind::Noise},
                      Case{"gray_one_pixel", kGrayPlain, 1, 30, Kind::Noise},
                      Case{"gray_period8", kGrayPlain, 77, 6, Kind::Period8},
                      Case{"gray_tag8_runs", kGrayTag8, 200, 10, Kind::Runs},
                      Case{"gray_tag8_first", kGrayTag8First, 90, 10, Kind::Noise},
                      Case{"mode1_tag8_shifted", kMode1Tag8, 120, 16, Kind::Shifted},
                      Case{"gray_long_same", kGrayPlain, 200, 200, Kind::Same},
                      Case{"rgb_store_runs", kRgbStore, 300, 12, Kind::Runs},
                      Case{"rgb_store_noise", kRgbStore, 50, 6, Kind::Noise},
                      Case{"rgb_store_marked", kRgbStore, 40, 12, Kind::Marked},
                      Case{"rgb_extra_first", kRgbFirst, 100, 8, Kind::Shifted},
                      Case{"rgb_plain_gradient", kRgbPlain, 120, 9, Kind::Gradient},
                      Case{"rgb_tag8_runs", kRgbTag8, 150, 9, Kind::Runs},
                      Case{"cmyk_shifted", kCmyk, 99, 20, Kind::Shifted},
                      Case{"cmyk_tag8_period", kCmykTag8, 64, 5, Kind::Period8},
                      Case{"cmyk_flags_noise", kCmykFlags, 33, 7, Kind::Noise},
                      Case{"cmyk_flags_first", kCmykFlagsFirst, 33, 7, Kind::Runs},
                      Case{"cmyk_long_same", kCmyk, 300, 130, Kind::Same}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class AllaEncoderStage : public EdgeSinkTest {};

TEST_F(AllaEncoderStage, PageOfIdenticalLinesIsOneRun) {
  // From the second line on the lines repeat: one kind-2 run written at the
  // page end in chunks of 17057 (200 x 199 = 39800 pixels: three chunks).
  std::vector<Row> rows(200, Row(200, Pixel{0, 0}));
  for (int32_t x = 0; x < 200; ++x) rows[0][size_t(x)] = Pixel{uint32_t(x & 0x3F), ES_RUN_DATA};
  for (auto& r : rows) r = rows[0];
  const std::string one = EncodePage(heap_, kGrayPlain, 200, {rows[0]});
  const std::string all = EncodePage(heap_, kGrayPlain, 200, rows);
  // Three run codes of at most 4 bytes replace the first page's end.
  EXPECT_LT(all.size(), one.size() + 12);
  EXPECT_EQ(DecodePage(heap_, kGrayPlain, 200, 200, all).endResult, 0);
}

TEST_F(AllaEncoderStage, RowFollowsTheLinesMajority) {
  // A line of 20 literals switches to row 1 at its end (escape 11111, 0);
  // the second line of literals switches nothing more.
  Row noise(20);
  for (int32_t x = 0; x < 20; ++x) noise[size_t(x)] = Pixel{uint32_t(x * 37 + 1) & 0xFF, ES_RUN_DATA};
  Row noise2 = noise;
  for (auto& p : noise2) p.value = (p.value + 101) & 0xFF;
  const std::string bytes = EncodePage(heap_, kGrayPlain, 20, {noise, noise2});
  const Decoded d = DecodePage(heap_, kGrayPlain, 20, 2, bytes);
  ASSERT_EQ(d.rows.size(), 2u);
  EXPECT_EQ(d.rows[1][5].value, noise2[5].value);
  // In row 1 a literal costs one bit less: the second line is 20 bits
  // shorter than the first.
  const std::string first = EncodePage(heap_, kGrayPlain, 20, {noise});
  EXPECT_LT(bytes.size(), 2 * first.size());
}

TEST_F(AllaEncoderStage, StageRefusals) {
  const ES_PlaneFormat gray{0, 1, 0, 0};
  const ES_Descriptor d{0, 0, 3, 0, 32, 3, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap_, 16, 4, 4, &d);
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 256, 0, Capture, heap_);
  // Extra values the form does not take.
  EXPECT_EQ(ES_ALLAEncoder_Create(0, 8, 2, &gray, 8, 0, &gray, pool, out, nullptr, heap_), nullptr);
  EXPECT_EQ(ES_ALLAEncoder_Create(1, 8, 8, &gray, 8, 0, &gray, pool, out, nullptr, heap_), nullptr);
  const ES_PlaneFormat five{5, 1, 0, 0};
  ES_Stage* e = ES_ALLAEncoder_Create(0, 8, 0, &gray, 8, 0, &five, pool, out, nullptr, heap_);
  ASSERT_NE(e, nullptr);
  out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
  // No set chosen.
  EXPECT_EQ(e->ops.StartPage(e, 16, 2, &gray), -1);
  // Colour mode 5: lines are not coded; the page cannot end.
  e->ops.SelectPlaneSet(e, 0);
  EXPECT_EQ(e->ops.StartPage(e, 16, 2, &five), 0);
  ES_RunLine* line = e->ops.GetLine(e);
  EXPECT_EQ(e->ops.PutLine(e, line), 1);
  ES_LinePool_PutRunLine(pool, line);
  EXPECT_EQ(e->ops.EndPage(e), -1);
  // Set A, height 2: EndPage after one line answers -1 and works after the
  // second; a third line is refused.
  e->ops.SelectPlaneSet(e, 1);
  EXPECT_EQ(e->ops.StartPage(e, 16, 2, &gray), 0);
  line = e->ops.GetLine(e);
  FillLine(line, Row(16, Pixel{9, 0}), 1);
  EXPECT_EQ(e->ops.PutLine(e, line), 0);
  EXPECT_EQ(e->ops.EndPage(e), -1);
  line = e->ops.GetLine(e);
  FillLine(line, Row(16, Pixel{9, 0}), 1);
  EXPECT_EQ(e->ops.PutLine(e, line), 0);
  line = e->ops.GetLine(e);
  EXPECT_EQ(e->ops.PutLine(e, line), -1);
  ES_LinePool_PutRunLine(pool, line);
  EXPECT_GT(e->ops.EndPage(e), 0);
  EXPECT_EQ(pool->freeLineCount, pool->lineCount);
  e->ops.Destroy(e);
  out->ops.Destroy(out);
}

TEST_F(AllaEncoderStage, LiteralsThatOutgrowTheWindowFailThePage) {
  // One-byte pixels with tags, every pixel a literal of large differences:
  // about three bytes a pixel against the two reserved. With a window the
  // buffer cannot empty (no target), the writer stops at its end and the
  // page fails instead of writing past it.
  Row row(500);
  for (int32_t x = 0; x < 500; ++x) row[size_t(x)] = Pixel{uint32_t((x * 113) ^ 0x55) & 0xFF, uint8_t(x % 2 ? 2 | ES_RUN_DATA : 0)};
  WriteBudget() = 0;  // the target takes nothing
  bool failed = false;
  EncodePage(heap_, kGrayTag8, 500, {row, row}, &failed, 1024);
  EXPECT_TRUE(failed);
  WriteBudget() = -1;
  // With a target the window empties as often as needed and the page reads
  // back.
  const std::string bytes = EncodePage(heap_, kGrayTag8, 500, {row}, &failed, 64);
  EXPECT_FALSE(failed);
  EXPECT_GT(bytes.size(), 700u);
  const Decoded d = DecodePage(heap_, kGrayTag8, 500, 1, bytes);
  ASSERT_EQ(d.rows.size(), 1u);
  EXPECT_EQ(d.rows[0][499].value, row[499].value);
}

}  // namespace
