// The two kinds of page agree: the same generator calls, recorded as a
// display list and rendered line by line, or painted at once into a band
// buffer, give the same pixels -- colours, patterns, images and raster
// operations.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "PageManager/pm_types.h"
#include "PageManager/vb/pm_vb_generator.h"
#include "Renderer/src/rnd_test_page.h"
#include "Imager/src/colour/cst_object.h"

namespace {

// The height matters to the ternary test, which puts four of the 256 codes on a row and so needs
// 64 rows.
constexpr int32_t kWidth = 96, kHeight = 64;
using rnd_test::kRgbLast;

// What a family of objects paints with.
struct Family {
  // This becomes the suffix of the test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  bool images;
  bool patterns;
  bool rops;     // binary codes other than the copy
  bool ternary;  // images through a pattern by a ternary code
};

// Opens one page on each of two generators that share a memory context. The creation order fixes
// the indices the tests rely on: 0 is the display list, 1 the band buffer.
class BothKinds : public ::testing::TestWithParam<Family> {
 protected:
  void SetUp() override {
    // The memory context is given pointers into these vectors, so they must not be resized while
    // it exists.
    list_.resize(16u << 20);
    render_.resize(16u << 20);
    memory_ = IMG_Memory_Create(list_.data(), render_.data(), static_cast<uint32_t>(list_.size()),
                                static_cast<uint32_t>(render_.size()), 2, "/tmp/");
    ASSERT_NE(memory_, nullptr);
    const int32_t colourMode[4] = {3, 4, 2, 1};
    for (int kind : {PM_GENERATOR_DISPLAY_LIST, PM_GENERATOR_BAND_BUFFER}) {
      PM_Generator* g = PM_Generator_Create(memory_, &rendererTag_, nullptr, kWidth + 1, kHeight + 1, kind);
      ASSERT_NE(g, nullptr);
      ASSERT_EQ(PM_Generator_StartPage(g, kWidth, kHeight, 0, colourMode), 0);
      generators_.push_back(g);
    }
  }
  void TearDown() override {
    // The generators were created from the memory context and have to go before it.
    for (PM_Generator* g : generators_) EXPECT_EQ(PM_Generator_Destroy(g), 0);
    IMG_Memory_Destroy(memory_);
  }

  std::vector<uint8_t> list_, render_;
  IMG_MemoryContext* memory_ = nullptr;
  int rendererTag_ = 0;
  std::vector<PM_Generator*> generators_;
};

// Each random object goes to both generators with identical arguments, then the rendered list and
// the band buffer are compared pixel by pixel.
TEST_P(BothKinds, RandomPagesArePaintedAlike) {
  const Family& family = GetParam();
  // A fixed seed makes a failure repeatable with the same standard library. Adding, removing or
  // reordering a draw changes all later objects.
  std::mt19937 random(10121);
  auto whole = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
  // Tiles: a mask, a two-colour tile and a colour tile (four bytes a cell).
  std::vector<uint8_t> maskCells(64), colourCells(256);
  for (auto& c : maskCells) c = whole(0, 1) ? 0xFF : 0;
  for (auto& c : colourCells) c = static_cast<uint8_t>(whole(0, 255));
  const uint8_t ternary[] = {0xCA, 0xE2, 0xB8, 0x96, 0x6A, 0x1E};
  std::vector<std::vector<uint8_t>> imageData;
  for (int i = 0; i < 150; ++i) {
    // Generator colours keep their three components in the upper bytes and leave the low byte
    // zero: 0x12345600 has components 0x12, 0x34 and 0x56.
    const uint32_t colour = static_cast<uint32_t>(whole(0, 0xFFFFFF)) << 8;
    const PM_DLPatternDesc mask{whole(0, 7), whole(0, 7), 8, 8, 0, colour, 0, maskCells.data(), -1};
    const PM_DLPatternDesc twoColour{whole(0, 7), whole(0, 7), 8, 8, 1, colour, 0x80402000u, maskCells.data(), -1};
    const PM_DLPatternDesc tile{whole(0, 7), whole(0, 7), 8, 8, 2, 0, 0, colourCells.data(), -1};
    const PM_DLPatternDesc* patterns[] = {nullptr, &mask, &twoColour, &tile};
    // Image families alternate: even objects are fills, odd ones images, so that images also land
    // on painted ground.
    const int what = family.images && i % 2 ? 3 : 0;
    const PM_DLPatternDesc* pattern = family.patterns || family.ternary ? patterns[whole(0, 3)] : nullptr;
    uint32_t rop = family.rops ? static_cast<uint32_t>(whole(0, 15)) : 12;
    // Bit 16 marks the low byte as a ternary code. An image that drew no pattern keeps the plain
    // copy, 12, in the ternary family.
    if (what == 3 && family.ternary && pattern) rop = 0x10000u | ternary[whole(0, 5)];  // through a pattern
    const int32_t y0 = whole(0, kHeight - 1), y1 = std::min(kHeight - 1, y0 + whole(0, 20));
    const int32_t x0 = whole(0, kWidth - 1), x1 = std::min(kWidth - 1, x0 + whole(0, 40));
    // Images reach the page manager enlarged (or at their size).
    PM_Image image{x0, y0, x1 - x0 + 1, y1 - y0 + 1, whole(1, std::min(12, x1 - x0 + 1)),
                   whole(1, std::min(12, y1 - y0 + 1)), 0, 0, {}};
    // Three bytes a source pixel. The bytes are drawn once, before the loop over the generators,
    // so both receive the same image.
    imageData.emplace_back(static_cast<size_t>(image.sourceWidth) * image.sourceHeight * 3);
    for (auto& b : imageData.back()) b = static_cast<uint8_t>(whole(0, 255));
    for (PM_Generator* g : generators_) {
      SCOPED_TRACE(testing::Message() << "object " << i << " kind " << g->kind << " rop " << std::hex << rop);
      // The paint is set first, then comes the fill or image, then EndObject. An image gets the
      // pattern just when its code is ternary, since rop >> 16 is zero for the binary ones.
      ASSERT_EQ(PM_Generator_SetPaint(g, 0, colour, what == 3 ? (rop >> 16 ? pattern : nullptr) : pattern, rop), 0);
      if (what == 3) {
        ASSERT_EQ(PM_Generator_BeginImage(g, &image), 0);
        // The copy below needs a buffer in memory, so an answer that places the data in a file
        // must stop the test here.
        ASSERT_EQ(image.answer.inFile, 0u);
        std::memcpy(image.answer.buffer, imageData.back().data(), imageData.back().size());
        std::vector<PM_PixelSpan> spans;
        // One span a row with inclusive ends covers the same rectangle that a fill would.
        for (int32_t y = y0; y <= y1; ++y) spans.push_back({static_cast<int16_t>(y), static_cast<int16_t>(x0),
                                                             static_cast<int16_t>(x1)});
        ASSERT_EQ(PM_Generator_DrawImageSpans(g, spans.data(), static_cast<int32_t>(spans.size())), 0);
      } else {
        // The right edge stops half a pixel into the last column, so x1 is still painted and x1 +
        // 1 is not. Rows are inclusive whole numbers.
        const PM_Box box{y0, y1, static_cast<double>(x0), x1 + 0.5};
        ASSERT_EQ(PM_Generator_FillRows(g, &box), 0);
      }
      ASSERT_EQ(PM_Generator_EndObject(g), 0);
    }
  }
  PM_DLPage* listPage = nullptr;
  PM_DLPage* bufferPage = nullptr;
  ASSERT_EQ(PM_Generator_EndPage(generators_[0], &listPage), 0);
  ASSERT_EQ(PM_Generator_EndPage(generators_[1], &bufferPage), 0);

  // The display list rendered with an RGB-keeping colour object.
  RQ_ColorParam converter{};
  // The renderer is created after the switch to the render heap, as the pages still occupy the
  // list heap.
  IMG_Memory_UseRenderHeap(memory_);
  RND_DLRenderer* renderer = RND_DLRenderer_Create(memory_, kWidth, kHeight, 0, 0, &converter);
  ASSERT_NE(renderer, nullptr);
  rnd_test::Recorder recorder(kWidth);
  ASSERT_EQ(RND_DLRenderer_RenderPage(renderer, recorder.distributor(), listPage, &kRgbLast, 0, nullptr), 0);
  ASSERT_EQ(recorder.lines.size(), static_cast<size_t>(kHeight));
  // On a band buffer page lineIndex leads to the pixels themselves: three bytes each, rows of
  // kWidth pixels without padding.
  const auto* buffer = reinterpret_cast<const uint8_t*>(bufferPage->lineIndex);
  int differ = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const uint8_t* p = buffer + (static_cast<size_t>(y) * kWidth + x) * 3;
      const uint32_t painted = p[0] | p[1] << 8 | p[2] << 16;
      // The top byte is masked off because solid runs carry their operation code there, and the
      // band buffer has no fourth byte to compare with.
      const uint32_t rendered = recorder.lines[size_t(y)].pixels[size_t(x)] & 0xFFFFFF;
      // The counter moves on mismatches alone. The first ten are reported in detail, while the
      // total still decides the check after the loop.
      if (painted != rendered && differ++ < 10)
        ADD_FAILURE() << "pixel " << x << "," << y << std::hex << ": list " << rendered << " buffer " << painted;
    }
  EXPECT_EQ(differ, 0);
  RND_DLRenderer_Destroy(renderer);
  // The pages are released after the comparison, since both the renderer and the loop above read
  // from them.
  ASSERT_EQ(PM_Generator_ReleasePage(generators_[0]), 0);
  ASSERT_EQ(PM_Generator_ReleasePage(generators_[1]), 0);
}

INSTANTIATE_TEST_SUITE_P(Families, BothKinds,
                         ::testing::Values(Family{"SolidCopy", false, false, false, false},
                                           Family{"SolidRop", false, false, true, false},
                                           Family{"PatternCopy", false, true, false, false},
                                           Family{"PatternRop", false, true, true, false},
                                           Family{"ImageCopy", true, false, false, false},
                                           Family{"ImageRop", true, false, true, false},
                                           Family{"ImageThroughPattern", true, false, false, true}),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });


// Fills by every ternary code, on both kinds of page, against the code
// applied bit by bit. A code that ignores the pattern is a binary one of
// the paint's colour and the page, over the whole fill. Otherwise the fill
// has no source image: its paint (solid colour or pattern cell) stands for
// the source too, and the clear cells of a mask pattern are no part of it.
class TernaryFills : public BothKinds {};

// For each bit, the pattern, source and page bits form an index from 0 to 7 into the code. With
// 0xCA, p 1, s 1 and d 0 give index 6, a set bit; p 0, s 1 and d 0 give index 2, a clear one. That
// code takes s where p is set and d elsewhere.
uint8_t TernaryBits(uint8_t code, uint8_t p, uint8_t s, uint8_t d) {
  uint8_t out = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const int pb = (p >> bit) & 1, sb = (s >> bit) & 1, db = (d >> bit) & 1;
    out = static_cast<uint8_t>(out | (((code >> (pb * 4 + sb * 2 + db)) & 1) << bit));
  }
  return out;
}

// Written with TEST_F although the base fixture is parameterised, so it runs once and must not
// call GetParam. It covers all 256 codes for each of three paints.
TEST_F(TernaryFills, EveryCodeCombinesThePaintWithThePage) {
  // Four codes a row, 24 columns each, over a page whose every column has
  // a colour of its own.
  constexpr int32_t kSegment = kWidth / 4;
  static_assert(256 / 4 <= kHeight);
  std::mt19937 random(10134);
  std::vector<uint32_t> page(kWidth);
  for (auto& c : page) c = static_cast<uint32_t>(random() & 0xFFFFFF) << 8;
  std::vector<uint8_t> cells(64);
  for (auto& c : cells) c = random() & 1 ? 0xFF : 0;
  const uint32_t fg = 0x0F33C500u, bg = 0xA05A6900u;
  // The tile origin (3, 5) is off the page corner, so a generator that ignored the origin would
  // pick the wrong cells. The cell lookup in the comparison uses the same two numbers.
  const PM_DLPatternDesc mask{3, 5, 8, 8, 0, fg, 0, cells.data(), -1};
  const PM_DLPatternDesc twoColour{3, 5, 8, 8, 1, fg, bg, cells.data(), -1};
  struct Paint {
    const char* name;
    const PM_DLPatternDesc* pattern;
  };
  for (const Paint& paint : {Paint{"solid", nullptr}, Paint{"mask", &mask}, Paint{"two-colour", &twoColour}}) {
    SCOPED_TRACE(paint.name);
    for (PM_Generator* g : generators_) {
      // The ground is laid afresh for each paint, as every round works on a newly started page.
      for (int32_t x = 0; x < kWidth; ++x) {
        ASSERT_EQ(PM_Generator_SetPaint(g, 0, page[size_t(x)], nullptr, 12), 0);
        const PM_Box column{0, kHeight - 1, static_cast<double>(x), x + 0.5};
        ASSERT_EQ(PM_Generator_FillRows(g, &column), 0);
        ASSERT_EQ(PM_Generator_EndObject(g), 0);
      }
      for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(testing::Message() << "kind " << g->kind << " code " << code);
        ASSERT_EQ(PM_Generator_SetPaint(g, 0, fg, paint.pattern, 0x10000u | uint32_t(code)), 0);
        // Code 202 (0xCA), for example, goes to row 50 and segment 2, which is columns 48 to 71.
        const int32_t y = code / 4, x0 = (code % 4) * kSegment;
        const PM_Box box{y, y, static_cast<double>(x0), x0 + kSegment - 1 + 0.5};
        ASSERT_EQ(PM_Generator_FillRows(g, &box), 0);
        ASSERT_EQ(PM_Generator_EndObject(g), 0);
      }
    }
    PM_DLPage* listPage = nullptr;
    PM_DLPage* bufferPage = nullptr;
    ASSERT_EQ(PM_Generator_EndPage(generators_[0], &listPage), 0);
    ASSERT_EQ(PM_Generator_EndPage(generators_[1], &bufferPage), 0);
    RQ_ColorParam converter{};
    IMG_Memory_UseRenderHeap(memory_);
    RND_DLRenderer* renderer = RND_DLRenderer_Create(memory_, kWidth, kHeight, 0, 0, &converter);
    ASSERT_NE(renderer, nullptr);
    rnd_test::Recorder recorder(kWidth);
    ASSERT_EQ(RND_DLRenderer_RenderPage(renderer, recorder.distributor(), listPage, &kRgbLast, 0, nullptr), 0);
    ASSERT_EQ(recorder.lines.size(), static_cast<size_t>(kHeight));
    const auto* buffer = reinterpret_cast<const uint8_t*>(bufferPage->lineIndex);
    int listDiffers = 0, bufferDiffers = 0;
    for (int code = 0; code < 256; ++code) {
      const int32_t y = code / 4;
      for (int32_t x = (code % 4) * kSegment; x < (code % 4 + 1) * kSegment; ++x) {
        // Adding 8 before the second remainder keeps the index positive left of and above the
        // origin. At x 1, y 2 the row is 5 and the column 6, so cell 46.
        const bool set = cells[size_t(((y - 5) % 8 + 8) % 8 * 8 + ((x - 3) % 8 + 8) % 8)] == 0xFF;
        // A clear cell of the mask also gets bg here, but that value is not used: the choice below
        // takes either fg or the page for it.
        const uint32_t p = !paint.pattern || set ? fg : bg;
        uint32_t expected = 0;
        for (int i = 0; i < 3; ++i) {
          // Component 0 is the top byte of a generator colour but the low byte of a rendered
          // pixel, so fg 0x0F33C500 corresponds to 0xC5330F in the result.
          const auto byteOf = [&](uint32_t word) { return static_cast<uint8_t>(word >> (24 - 8 * i)); };
          const uint8_t d = byteOf(page[size_t(x)]);
          uint8_t out;
          // Equal halves mean that the pattern bit does not change the result, as in 0xCC or 0xAA.
          // Such a code applies fg over the whole segment, clear mask cells included.
          if ((code >> 4) == (code & 15))
            out = TernaryBits(uint8_t(code), byteOf(fg), byteOf(fg), d);
          else
            out = paint.pattern == &mask && !set ? d : TernaryBits(uint8_t(code), byteOf(p), byteOf(p), d);
          expected |= uint32_t(out) << (8 * i);
        }
        const uint32_t rendered = recorder.lines[size_t(y)].pixels[size_t(x)] & 0xFFFFFF;
        const uint8_t* b = buffer + (static_cast<size_t>(y) * kWidth + x) * 3;
        const uint32_t painted = b[0] | b[1] << 8 | b[2] << 16;
        if (rendered != expected && listDiffers++ < 5)
          ADD_FAILURE() << "display list, code " << code << " x " << x << std::hex << ": " << rendered << " not "
                        << expected;
        if (painted != expected && bufferDiffers++ < 5)
          ADD_FAILURE() << "band buffer, code " << code << " x " << x << std::hex << ": " << painted << " not "
                        << expected;
      }
    }
    EXPECT_EQ(listDiffers, 0);
    EXPECT_EQ(bufferDiffers, 0);
    RND_DLRenderer_Destroy(renderer);
    // Undoes the switch to the render heap before new pages are started. The renderer is destroyed
    // first.
    IMG_Memory_UseListHeap(memory_);
    const int32_t colourMode[4] = {3, 4, 2, 1};
    for (PM_Generator* g : generators_) {
      // A page is released before the next one starts on the same generator. The last round also
      // leaves a fresh page open, which TearDown then destroys with its generator.
      ASSERT_EQ(PM_Generator_ReleasePage(g), 0);
      ASSERT_EQ(PM_Generator_StartPage(g, kWidth, kHeight, 0, colourMode), 0);
    }
  }
}

}  // namespace
