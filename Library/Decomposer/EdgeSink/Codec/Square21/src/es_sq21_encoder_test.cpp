// The SQ21 encoder: pages coded in each mode and read back by the ALLA
// decoder, the budgets that move a page through levels and modes, the
// configurations refused, and the page header of the formatters around it.
#include "EdgeSink/Codec/Square21/src/es_sq21_encoder.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Imager/sif_device.h"
#include "EdgeSink/testing/es_alla_harness.h"

namespace {

using namespace es_testing;

constexpr const char* kModule = "..\\..\\..\\..\\Library\\Decomposer\\EdgeSink\\Codec\\Square21\\src\\ES_SQ21Encoder";

// The rate table the test device hands out: four blocks, one a mode.
ES_SQ21Params g_rates[4];
void* GetBuffer(int32_t table, int32_t number, int32_t, void*) {
  return table == 100 && number >= 1000 && number <= 1001 ? g_rates : nullptr;
}
// The library's numbers: none that the rate table reads (no plane streams).
int32_t GetNumber(int32_t, int32_t) { return 0; }

struct Page {
  AllaSetup setup;
  int32_t width;
  std::vector<Row> rows;
};

// The bytes of a pixel type that survive the stream, and its kind-4 distance.
struct TypeCase {
  const char* name;
  AllaSetup setup;
  uint32_t colourMask;
  bool tagged;
  int32_t leftDistance;
};

const TypeCase kTypes[] = {
    {"gray (0)", {0, 0, 1, 0, 0}, 0xFF, false, 8},
    {"CMYK (3)", {4, 0, 4, 0, 0}, 0xFFFFFFFF, false, 1},
    {"RGB extra last (4)", {2, 0, 4, 2, 0}, 0x00FFFFFF, false, 1},
    {"RGB extra first (5)", {2, 0, 4, 1, 0}, 0xFFFFFF00, false, 1},
    {"RGB tag last (31)", {2, 8, 4, 2, 0}, 0x00FFFFFF, true, 1},
    {"RGB tag first (55)", {2, 0x01000008, 4, 1, 0}, 0xFFFFFF00, true, 1},
};

uint32_t Lcg(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

// Background, flat boxes, a gradient and noise as data runs with tag 2,
// repeated lines; tags 1 and 2 where the set carries them.
Page MakePage(const AllaSetup& s, int32_t width, int32_t height, uint32_t seed, int32_t noise = 40) {
  Page p{s, width, {}};
  const bool gray = s.colorMode <= 1;
  const uint32_t background = gray ? 0 : 0xFFFFFFFFu;
  for (int32_t y = 0; y < height; ++y) {
    Row row(size_t(width), Pixel{background, uint8_t(gray ? 0 : 3)});
    if (y % 5 == 4 && y > 0) {
      p.rows.push_back(p.rows.back());
      continue;
    }
    for (int32_t x = 0; x < width; ++x) {
      Pixel& px = row[size_t(x)];
      if (x > width / 8 && x < width / 3 && y > 2) px = Pixel{gray ? 0x60u : 0x20406080u, 1};
      if (x >= width / 2 && x < width / 2 + 40) {
        const uint32_t v = uint32_t(x * 3 + y * 2) & 0xFF;
        px = Pixel{gray ? v : (v | (255 - v) << 8 | (v / 2) << 16 | 0x11u << 24), uint8_t(ES_RUN_DATA | 2)};
      }
      if (x >= 3 * width / 4) {
        const uint32_t base = 120 + Lcg(seed) % uint32_t(noise + 1);
        const uint32_t v = gray ? base : (base | (base + 3) << 8 | (base / 2) << 16 | 0x22u << 24);
        px = Pixel{v & (gray ? 0xFFu : 0xFFFFFFFFu), uint8_t(ES_RUN_DATA | 2)};
      }
    }
    p.rows.push_back(row);
  }
  return p;
}

// Largest byte difference over the mask; -1 when a tag class differs.
int32_t MaxDifference(const Page& page, const std::vector<Row>& decoded, uint32_t mask, bool tagged) {
  if (decoded.size() != page.rows.size()) return -1;
  int32_t worst = 0;
  for (size_t y = 0; y < decoded.size(); ++y)
    for (size_t x = 0; x < size_t(page.width); ++x) {
      const Pixel& a = page.rows[y][x];
      const Pixel& b = decoded[y][x];
      if (tagged && ((a.flags & 3) == 2) != ((b.flags & 3) == 2)) return -1;
      for (int32_t k = 0; k < 4; ++k) {
        if (!((mask >> (8 * k)) & 0xFF)) continue;
        const int32_t d = std::abs(int32_t((a.value >> (8 * k)) & 0xFF) - int32_t((b.value >> (8 * k)) & 0xFF));
        worst = std::max(worst, d);
      }
    }
  return worst;
}

std::string AllSaid() {
  std::string all;
  for (const std::string& m : Messages()) all += m;
  return all;
}

bool Said(const std::string& text) {
  for (const std::string& m : Messages())
    if (m.find(text) != std::string::npos) return true;
  return false;
}

class SQ21EncoderTest : public EdgeSinkTest {
 protected:
  void SetUp() override {
    EdgeSinkTest::SetUp();
    device_ = std::make_unique<SIF_DeviceContext>();
    device_->getBuffer = GetBuffer;
    device_->getNumber = GetNumber;
    std::memset(g_rates, 0, sizeof g_rates);
  }

  // Every mode: the ratios and the levels given.
  static void SetModes(float lineRatio, float pageRatio, const std::vector<ES_SQ21Level>& levels) {
    for (ES_SQ21Params& b : g_rates) {
      b.lineRatio = lineRatio;
      b.pageRatio = pageRatio;
      b.levelCount = int32_t(levels.size());
      for (size_t i = 0; i < levels.size() && i < 8; ++i) b.levels[i] = levels[i];
    }
  }

  static ES_SQ21Level Level(int32_t quality, int32_t distance, int32_t method = 2, int32_t height = 2) {
    return ES_SQ21Level{quality, distance, 0x1E, 0x1E, method, height};
  }

  struct Coded {
    int32_t startPage = -1;
    int32_t endPage = -1;
    std::vector<int32_t> putLine;
    std::vector<int32_t> heldAfterLine;  // pool lines the encoder holds after each PutLine
    std::string stream;
  };

  // pages: the page coded that many times, one after another by the one
  // encoder; the stream is the last page's.
  Coded Encode(int32_t config, const Page& page, bool allLines = true, int32_t pages = 1) {
    Coded c;
    const int32_t height = int32_t(page.rows.size());
    const ES_Descriptor d{0, 0, 6, 0, 32, 3, 1, 1};
    ES_LinePool* pool = ES_LinePool_Create(heap_, page.width, height, 4, &d);
    ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_TEMP_READER, 1 << 14, 0, Capture, heap_);
    const ES_PlaneFormat f = page.setup.Format();
    ES_Stage* e = ES_SQ21Encoder_Create(config, 8, page.setup.extra, &f, 8, page.setup.extra, &f, pool, out,
                                        nullptr, heap_);
    EXPECT_NE(e, nullptr);
    if (!e) {
      ES_LinePool_Release(pool);
      out->ops.Destroy(out);
      return c;
    }
    for (int32_t n = 0; n < pages; ++n) {
      Written().clear();
      out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
      ES_SQ21Encoder_SelectPlaneSet(e, 1, device_.get());
      c.startPage = e->ops.StartPage(e, page.width, height, &f);
      if (c.startPage == 0) {
        for (size_t y = 0; y < page.rows.size() && (allLines || y + 1 < page.rows.size()); ++y) {
          ES_RunLine* line = e->ops.GetLine(e);
          EXPECT_NE(line, nullptr);
          if (!line) break;
          FillLine(line, page.rows[y], page.setup.LineBytes());
          c.putLine.push_back(e->ops.PutLine(e, line));
          c.heldAfterLine.push_back(pool->lineCount - pool->freeLineCount);
        }
      }
      c.endPage = e->ops.EndPage(e);
      if (c.endPage >= 0) {
        EXPECT_EQ(out->ops.FinishPage(out), 0);
      }
      c.stream = Written();
      e->ops.ReleasePlaneSet(e);
    }
    // Every line is back in the pool.
    EXPECT_EQ(pool->freeLineCount, pool->lineCount);
    EXPECT_EQ(e->ops.Destroy(e), 0);
    out->ops.Destroy(out);
    return c;
  }

  std::unique_ptr<SIF_DeviceContext> device_;
};

// Mode word: first mode in bits 28-31, last mode 24-27 (0: 3).
constexpr int32_t Modes(uint32_t first, uint32_t last) { return int32_t(first << 28 | last << 24); }

TEST_F(SQ21EncoderTest, ConfigurationWordDecodesWithDefaultsAndRefusals) {
  struct Case {
    uint32_t word;
    int32_t check;
    ES_SQ21Config want;
  };
  const Case cases[] = {
      {0x00000000u, 0, {0, 3, 0, 7, 0}},
      {0xFFFF0000u, 0, {0, 0, 0, 0, 0}},  // mode 0 alone, level 0 alone
      {0x23530000u, 259, {}},  // limit 3 below the first level 5
      {0x21240000u, 0, {2, 1, 2, 4, 0}},
      {0x40000000u, 252, {}},
      {0x00830000u, 259, {}},
      {0x00090000u, 259, {}},  // limit 9
      {0x00000001u, 266, {}},
  };
  for (const Case& c : cases) {
    ES_SQ21Config got{};
    const int32_t check = ES_SQ21Encoder_DecodeConfig(int32_t(c.word), &got);
    EXPECT_EQ(check, c.check) << std::hex << c.word;
    if (c.check == 0) {
      EXPECT_EQ(got.firstMode, c.want.firstMode) << std::hex << c.word;
      EXPECT_EQ(got.lastMode, c.want.lastMode) << std::hex << c.word;
      EXPECT_EQ(got.firstLevel, c.want.firstLevel) << std::hex << c.word;
      EXPECT_EQ(got.levelLimit, c.want.levelLimit) << std::hex << c.word;
    }
  }
  // Creation refuses what the word refuses, and tag widths other than 0 or 8.
  const ES_PlaneFormat f{0, 1, 0, 0};
  struct Refusal {
    int32_t word;
    int32_t extraA;
    int32_t extraB;
    int32_t check;
  };
  for (const Refusal& r : {Refusal{1, 0, 0, 266}, Refusal{int32_t(0x40000000u), 0, 0, 252}, Refusal{0, 4, 0, 277},
                           Refusal{0, 0, 255, 283}}) {
    Messages().clear();
    ES_LinePool* pool = Pool(8, 2, 4);
    ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_TEMP_READER, 256, 0, Capture, heap_);
    EXPECT_EQ(ES_SQ21Encoder_Create(r.word, 8, r.extraA, &f, 8, r.extraB, &f, pool, out, nullptr, heap_), nullptr);
    EXPECT_TRUE(Reported(kModule, r.check)) << r.check;
    ES_LinePool_Release(pool);
    out->ops.Destroy(out);
  }
}

// Quality 0 is lossless in the pixel modes; the ALLA decoder reads every
// pixel type back.
TEST_F(SQ21EncoderTest, PixelModesAtQualityZeroReadBackExactly) {
  for (const TypeCase& t : kTypes) {
    for (const int32_t mode : {2, 3}) {
      SCOPED_TRACE(std::string(t.name) + " mode " + std::to_string(mode));
      SetModes(1.0f / 64, 1.0f / 64, {Level(0, t.leftDistance, 2, 1)});
      const Page page = MakePage(t.setup, 97, 23, 7);
      const Coded c = Encode(Modes(uint32_t(mode), 3), page);
      ASSERT_EQ(c.startPage, 0);
      ASSERT_GT(c.endPage, 0);
      EXPECT_EQ(size_t(c.endPage), c.stream.size());
      EXPECT_TRUE(Said("Page(0) OK, " + std::string(mode == 2 ? "SQ21-FullRaster" : "SQ21-Round21")));
      const Decoded back = DecodePage(heap_, page.setup, page.width, int32_t(page.rows.size()), c.stream);
      ASSERT_EQ(back.startResult, 0);
      EXPECT_EQ(back.endResult, 0);
      EXPECT_EQ(MaxDifference(page, back.rows, t.colourMask, t.tagged), 0);
    }
  }
}

// The pixel modes code a line where it was handed over, and their lines
// are work lines of their own: between lines they hold no pool line.
TEST_F(SQ21EncoderTest, PixelModesHoldNoPoolLineBetweenLines) {
  for (const TypeCase& t : kTypes) {
    for (const int32_t mode : {2, 3}) {
      SCOPED_TRACE(std::string(t.name) + " mode " + std::to_string(mode));
      SetModes(1.0f / 64, 1.0f / 64, {Level(300, t.leftDistance, 2, 2)});
      const Coded c = Encode(Modes(uint32_t(mode), uint32_t(mode)), MakePage(t.setup, 97, 23, 7));
      ASSERT_GT(c.endPage, 0);
      EXPECT_EQ(c.heldAfterLine, std::vector<int32_t>(c.putLine.size(), 0));
    }
  }
}

// Mode 0 codes the run lines losslessly; mode 1 changes only image runs.
TEST_F(SQ21EncoderTest, RunLineModesReadBack) {
  for (const TypeCase& t : kTypes) {
    SCOPED_TRACE(t.name);
    SetModes(1.0f / 64, 1.0f / 64, {Level(0, t.leftDistance)});
    const Page page = MakePage(t.setup, 97, 23, 11);
    const Coded c = Encode(int32_t(0xFFFF0000u), page);
    ASSERT_EQ(c.startPage, 0) << AllSaid();
    ASSERT_GT(c.endPage, 0);
    EXPECT_TRUE(Said("Page(0) OK, SQ21-ALLA"));
    const Decoded back = DecodePage(heap_, page.setup, page.width, int32_t(page.rows.size()), c.stream);
    ASSERT_EQ(back.startResult, 0);
    EXPECT_EQ(MaxDifference(page, back.rows, t.colourMask, t.tagged), 0);
  }
}

// The next page's first reference line comes from the pool, often in the
// line that held the last page's last line: its pixels must not be taken
// for the new line's.
TEST_F(SQ21EncoderTest, RunLineModesReadBackOnTheNextPage) {
  for (const TypeCase& t : kTypes) {
    SCOPED_TRACE(t.name);
    SetModes(1.0f / 64, 1.0f / 64, {Level(0, t.leftDistance)});
    // Every row the same: a box of another colour than the background with
    // the background's tag (a fill run that only its colour tells apart from
    // the line above the first), and data runs.
    Page page = MakePage(t.setup, 97, 23, 11);
    const bool gray = t.setup.colorMode <= 1;
    Row row = page.rows.back();
    for (int32_t x = 20; x < 40; ++x) row[size_t(x)] = Pixel{gray ? 0x60u : 0x20406080u, uint8_t(gray ? 0 : 3)};
    for (Row& r : page.rows) r = row;
    for (const int32_t config : {int32_t(0xFFFF0000u), Modes(1, 1)}) {
      const Coded c = Encode(config, page, true, 2);
      ASSERT_EQ(c.startPage, 0) << AllSaid();
      ASSERT_GT(c.endPage, 0);
      const Decoded back = DecodePage(heap_, page.setup, page.width, int32_t(page.rows.size()), c.stream);
      ASSERT_EQ(back.startResult, 0);
      EXPECT_EQ(MaxDifference(page, back.rows, t.colourMask, t.tagged), 0) << std::hex << config;
    }
  }
}

// With quality 600 the tolerance never passes 20: no byte moves further,
// and the noisy part costs fewer bytes than lossless.
TEST_F(SQ21EncoderTest, LossyPixelModeStaysWithinTheTolerance) {
  for (const TypeCase& t : kTypes) {
    SCOPED_TRACE(t.name);
    const Page page = MakePage(t.setup, 120, 30, 3, 12);
    SetModes(1.0f / 64, 1.0f / 64, {Level(0, t.leftDistance)});
    const Coded exact = Encode(Modes(2, 2), page);
    SetModes(1.0f / 64, 1.0f / 64, {Level(600, t.leftDistance)});
    const Coded lossy = Encode(Modes(2, 2), page);
    ASSERT_GT(lossy.endPage, 0);
    EXPECT_LT(lossy.endPage, exact.endPage);
    const Decoded back = DecodePage(heap_, page.setup, page.width, int32_t(page.rows.size()), lossy.stream);
    ASSERT_EQ(back.startResult, 0);
    const int32_t worst = MaxDifference(page, back.rows, t.colourMask, t.tagged);
    EXPECT_GE(worst, 1);
    EXPECT_LE(worst, 20);
  }
}

// Budgets no coding meets: the first coding fails, every later level and
// mode is tried on the stored page, then the page is given up.
TEST_F(SQ21EncoderTest, PageOverEveryBudgetGoesThroughEveryLevelAndFails) {
  const TypeCase& t = kTypes[0];
  SetModes(1.0f / 64, 1e6f, {Level(0, 8), Level(300, 8), Level(-9, 8)});
  const Page page = MakePage(t.setup, 64, 12, 5);
  const Coded c = Encode(Modes(2, 3), page);
  EXPECT_EQ(c.startPage, 0);
  EXPECT_EQ(c.endPage, -1);
  EXPECT_TRUE(Said("Page(0) Fail, SQ21-FullRaster(0,2,2)"));
  // Mode 2 levels 1 and 2, mode 3 levels 0 to 2: the first line passes the
  // page target.
  for (const char* level : {"SQ21-FullRaster(300,2,2)", "SQ21-FullRaster(-9,2,2)", "SQ21-Round21(0,2,2)",
                            "SQ21-Round21(300,2,2)", "SQ21-Round21(-9,2,2)"})
    EXPECT_TRUE(Said(std::string("> Fail, ") + level)) << level << AllSaid();
  EXPECT_TRUE(Said("Can't guarantee this page(0)\n"));
}

// The largest change the near match of a positive quality allows a grey
// pixel: the tolerance of a pixel with no run pending, which no longer run
// exceeds; a diffused literal moves by at most the errors it spreads.
int32_t LargestToleranceOf(int32_t quality) {
  const int32_t e = quality < 600 ? (20 * quality + 300) / 600 : quality / 150 + 16;
  return std::clamp(e, 0, 255);
}

// A noisy page over its page budget losslessly fits at a later level: the
// recoding from the stored page is what reaches the output, and its pixels
// stay within that level's tolerance.
TEST_F(SQ21EncoderTest, PageFitsAtALaterLevelAfterRecoding) {
  const TypeCase& t = kTypes[0];
  const Page page = MakePage(t.setup, 200, 40, 9, 200);
  SetModes(1.0f / 64, 1.0f / 64, {Level(0, 8)});
  const Coded exact = Encode(Modes(2, 2), page);
  ASSERT_GT(exact.endPage, 0);
  // The page target is three quarters of the lossless size.
  const int32_t quality = 3000;
  const float pageRatio = float(200.0 * 40 / (exact.endPage * 0.75));
  SetModes(1.0f / 64, pageRatio, {Level(0, 8), Level(0, 8), Level(quality, 8)});
  Messages().clear();
  const Coded c = Encode(Modes(2, 2), page);
  ASSERT_GT(c.endPage, 0) << AllSaid();
  EXPECT_LE(c.endPage, exact.endPage * 3 / 4 + 1);
  EXPECT_EQ(size_t(c.endPage), c.stream.size());
  EXPECT_TRUE(Said("Page(0) Fail, SQ21-FullRaster(0,2,2)"));
  EXPECT_TRUE(Said("Page(0) line<"));
  EXPECT_TRUE(Said("OK, SQ21-FullRaster(" + std::to_string(quality) + ",2,2)"));
  const Decoded back = DecodePage(heap_, page.setup, page.width, int32_t(page.rows.size()), c.stream);
  ASSERT_EQ(back.startResult, 0);
  EXPECT_EQ(back.endResult, 0);
  const int32_t worst = MaxDifference(page, back.rows, t.colourMask, false);
  EXPECT_GE(worst, 1) << "the later level is lossy";
  EXPECT_LE(worst, LargestToleranceOf(quality));
}

// A mode whose parameters cannot be loaded is reported and passed over:
// the page goes on to the next mode that loads, never coded with the
// parameters of the mode before.
TEST_F(SQ21EncoderTest, AModeThatDoesNotLoadIsPassedOver) {
  const TypeCase& t = kTypes[0];
  SetModes(1.0f / 64, 1e6f, {Level(0, 8)});
  g_rates[2].levels[0].leftDistance = 3;  // a distance the decoder does not read
  g_rates[3].pageRatio = 1.0f / 64;       // mode 3 fits
  const Page page = MakePage(t.setup, 64, 12, 5);
  Messages().clear();
  const Coded c = Encode(Modes(0, 3), page);
  ASSERT_GT(c.endPage, 0) << AllSaid();
  EXPECT_TRUE(Said("Page(0) Fail, SQ21-ALLA(0,2,2)"));
  EXPECT_TRUE(Reported(kModule, 1376));
  EXPECT_FALSE(Said("SQ21-FullRaster"));
  EXPECT_TRUE(Said("OK, SQ21-Round21(0,2,2)")) << AllSaid();
  const Decoded back = DecodePage(heap_, page.setup, page.width, int32_t(page.rows.size()), c.stream);
  EXPECT_EQ(back.startResult, 0);
  EXPECT_EQ(back.endResult, 0);
}

// The level limit counts the levels a fallback steps through: with limit 2
// the page tries levels 0 and 1 of the mode and never its level 2.
TEST_F(SQ21EncoderTest, TheLevelLimitBoundsTheLevelsTried) {
  const TypeCase& t = kTypes[0];
  SetModes(1.0f / 64, 1e6f, {Level(0, 8), Level(300, 8), Level(-9, 8), Level(600, 8)});
  const Page page = MakePage(t.setup, 64, 12, 5);
  const int32_t limitTwo = Modes(2, 2) | 2 << 16;
  Messages().clear();
  EXPECT_EQ(Encode(limitTwo, page).endPage, -1);
  EXPECT_TRUE(Said("Page(0) Fail, SQ21-FullRaster(0,2,2)"));
  EXPECT_TRUE(Said("> Fail, SQ21-FullRaster(300,2,2)")) << AllSaid();
  EXPECT_FALSE(Said("SQ21-FullRaster(-9,2,2)")) << AllSaid();
  EXPECT_FALSE(Said("SQ21-FullRaster(600,2,2)"));
  // Limit 0: the first level is coded and nothing is tried after it.
  Messages().clear();
  EXPECT_GT(Encode(int32_t(0x22000000u | 15u << 20 | 15u << 16), page).endPage, 0);
  EXPECT_TRUE(Said("Page(0) Fail, SQ21-FullRaster(0,2,2)"));
  EXPECT_FALSE(Said("Can't guarantee"));
  EXPECT_FALSE(Said("SQ21-FullRaster(300,2,2)"));
}

// Without a tag the image-reduction mode is passed over: a page that misses
// in mode 0 is coded again in mode 2 from the stored page.
TEST_F(SQ21EncoderTest, UntaggedPageGoesFromModeZeroStraightToFullRaster) {
  const TypeCase& t = kTypes[2];
  SetModes(1.0f / 64, 1.0f / 64, {Level(0, 1)});
  g_rates[0].lineRatio = 1e6f;  // mode 0: every line over its target
  const Page page = MakePage(t.setup, 60, 10, 8);
  const Coded c = Encode(0, page);
  ASSERT_GT(c.endPage, 0) << AllSaid();
  EXPECT_TRUE(Said("Line(1) Fail, SQ21-ALLA(0,2,2)"));
  EXPECT_TRUE(Said("Page(0) Fail, SQ21-ALLA"));
  EXPECT_TRUE(Said("Page(0) line<10> OK, SQ21-FullRaster(0,2,2)"));
  EXPECT_FALSE(Said("SQ21-ImageReduction"));
  const Decoded back = DecodePage(heap_, page.setup, page.width, int32_t(page.rows.size()), c.stream);
  ASSERT_EQ(back.startResult, 0);
  EXPECT_EQ(MaxDifference(page, back.rows, t.colourMask, t.tagged), 0);
}

// Configurations that cannot be coded are refused when the mode loads: the
// page fails at StartPage and EndPage, nothing is written, nothing leaks.
TEST_F(SQ21EncoderTest, ConfigurationsThatCannotBeCodedFailThePageCleanly) {
  struct Case {
    const char* name;
    int32_t word;
    float lineRatio;
    float pageRatio;
    ES_SQ21Level level;
    int32_t levels;
    AllaSetup setup;
  };
  const AllaSetup gray{0, 0, 1, 0, 0};
  const Case cases[] = {
      {"last mode above 3", Modes(2, 5), 1, 1, Level(0, 8), 1, gray},
      {"first level at the level count", int32_t(0x23100000u), 1, 1, Level(0, 8), 1, gray},
      {"line ratio 0", Modes(2, 3), 0, 1, Level(0, 8), 1, gray},
      {"page ratio 0", Modes(2, 3), 1, 0, Level(0, 8), 1, gray},
      {"group height 0", Modes(3, 3), 1, 1, Level(0, 8, 2, 0), 1, gray},
      {"kind-4 distance the decoder does not read", Modes(2, 3), 1, 1, Level(0, 3), 1, gray},
      {"no levels", Modes(2, 3), 1, 1, Level(0, 8), 0, gray},
      // An 8-bit tag with no extra-byte position: no literal writer.
      {"empty routines", Modes(0, 3), 1, 1, Level(0, 1), 1, AllaSetup{2, 8, 4, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetModes(k.lineRatio, k.pageRatio, std::vector<ES_SQ21Level>(size_t(k.levels), k.level));
    Messages().clear();
    const Page page = MakePage(k.setup, 16, 3, 1);
    const Coded c = Encode(k.word, page);
    EXPECT_EQ(c.startPage, -1);
    EXPECT_TRUE(Reported(kModule, 523));
    EXPECT_EQ(c.endPage, -1);
    EXPECT_TRUE(c.stream.empty());
  }
  // No device to read the blocks from.
  SetModes(1, 1, {Level(0, 8)});
  device_->getBuffer = nullptr;
  const Coded c = Encode(Modes(2, 3), MakePage(gray, 16, 3, 1));
  EXPECT_EQ(c.startPage, -1);
}

TEST_F(SQ21EncoderTest, EndPageBeforeTheLastLineFailsAndWritesNothing) {
  SetModes(1.0f / 64, 1.0f / 64, {Level(0, 8)});
  const Coded c = Encode(Modes(2, 3), MakePage(kTypes[0].setup, 16, 4, 1), false);
  EXPECT_EQ(c.startPage, 0);
  EXPECT_EQ(c.endPage, -1);
  EXPECT_TRUE(c.stream.empty());
}

// Round21 averages colours in blocks and leaves the tags as they are, in
// both tagged layouts; blocks of the 66-pixel page straddle tag changes.
TEST_F(SQ21EncoderTest, Round21SmoothsColoursAndKeepsTags) {
  for (const TypeCase* t : {&kTypes[4], &kTypes[5]}) {
    SCOPED_TRACE(t->name);
    SetModes(1.0f / 64, 1.0f / 64, {Level(0, 1, 2, 2)});
    const Page page = MakePage(t->setup, 66, 12, 6, 60);
    const Coded c = Encode(Modes(3, 3), page);
    ASSERT_GT(c.endPage, 0);
    const Decoded back = DecodePage(heap_, page.setup, page.width, int32_t(page.rows.size()), c.stream);
    ASSERT_EQ(back.startResult, 0);
    const int32_t worst = MaxDifference(page, back.rows, t->colourMask, t->tagged);
    EXPECT_GT(worst, 0);  // colours averaged, every tag in place
  }
}

// Round21 codes a group when the next group's first line arrives, the last
// group at the last line; PutLine answers the largest line of what it coded.
TEST_F(SQ21EncoderTest, Round21CodesGroupsALineLate) {
  SetModes(1.0f / 64, 1.0f / 64, {Level(0, 8, 2, 3)});
  const Coded c = Encode(Modes(3, 3), MakePage(kTypes[0].setup, 40, 7, 2));
  ASSERT_EQ(c.putLine.size(), 7u);
  for (const size_t y : {0u, 1u, 2u, 4u, 5u}) EXPECT_EQ(c.putLine[y], 0) << y;
  EXPECT_GT(c.putLine[3], 0);
  EXPECT_GT(c.putLine[6], 0);
  EXPECT_GT(c.endPage, 0);
}

// ------------------------------------------------------------- formatters

class SQ21FormatterTest : public SQ21EncoderTest {
 protected:
  std::string Run(int32_t formatterType, const Page& page) {
    ES_SinkConfig config{};
    config.formatterType = formatterType;
    config.encoderType = ES_ENCODER_SQ21;
    config.encoderParam = Modes(2, 3);
    config.setA = ES_PlaneSet{8, page.setup.extra, page.setup.Format()};
    config.setB = config.setA;
    config.device = device_.get();
    const int32_t height = int32_t(page.rows.size());
    const ES_Descriptor d{0, 0, 6, 0, 32, 3, 1, 1};
    ES_LinePool* pool = ES_LinePool_Create(heap_, page.width, height, 4, &d);
    ES_Formatter* f = ES_Formatter_Create(&config, pool, 1, Capture, 600, 600, heap_);
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    Written().clear();
    const ES_PlaneFormat format = page.setup.Format();
    EXPECT_EQ(f->ops.SelectPlaneSet(f, 1, 0), 0);
    EXPECT_EQ(f->ops.StartPage(f, nullptr, 0, page.width, height, &format, ES_FilePair{-1, 0}, ES_FilePair{0, 0},
                               nullptr),
              0);
    for (const Row& row : page.rows) {
      ES_RunLine* line = f->ops.GetLine(f);
      FillLine(line, row, page.setup.LineBytes());
      EXPECT_EQ(f->ops.PutLine(f, line), 0);
    }
    EXPECT_EQ(f->ops.EndPage(f), 0);
    f->ops.ReleasePlaneSet(f, 0);
    // The encoder drops the pool's last reference.
    EXPECT_EQ(f->ops.Destroy(f), 0);
    return Written();
  }
};

// The ALLA formatter sends the 16-byte page header ahead of the SQ21 page
// data it held back; the image-language formatter sends the data alone.
TEST_F(SQ21FormatterTest, PageHeaderGoesAheadOfTheCodedPage) {
  SetModes(1.0f / 64, 1.0f / 64, {Level(0, 8)});
  const Page page = MakePage(kTypes[0].setup, 50, 9, 4);
  const std::string alla = Run(ES_FORMATTER_ALLA, page);
  ASSERT_GT(alla.size(), 16u);
  EXPECT_EQ(Hex(alla.substr(0, 16)), "C2 C0 CF BA 00 00 00 32 00 00 00 09 00 00 00 08");
  const std::string image = Run(ES_FORMATTER_IMAGE, page);
  EXPECT_EQ(image, alla.substr(16));
  const Decoded back = DecodePage(heap_, page.setup, page.width, 9, image);
  ASSERT_EQ(back.startResult, 0);
  EXPECT_EQ(back.endResult, 0);
  EXPECT_EQ(MaxDifference(page, back.rows, 0xFF, false), 0);
  // An RGB set with an 8-bit tag: 32 bits a pixel.
  SetModes(1.0f / 64, 1.0f / 64, {Level(0, 1)});
  const std::string tagged = Run(ES_FORMATTER_ALLA, MakePage(kTypes[4].setup, 50, 9, 4));
  ASSERT_GT(tagged.size(), 16u);
  EXPECT_EQ(Hex(tagged.substr(12, 4)), "00 00 00 20");
}

}  // namespace
