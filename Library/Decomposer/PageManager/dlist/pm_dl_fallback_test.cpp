// The display-list fallback: a page whose list outgrows a small block
// allowance is rendered into stored pages along the way and comes out as
// the same page rendered in one go.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PageManager/clip/pm_clip_manager.h"
#include "PageManager/dlist/pm_dl_generator.h"
#include "Renderer/rnd_renderer.h"
#include "Imager/src/colour/cst_object.h"
#include "Imager/src/memory/img_memory.h"
#include "EdgeSink/testing/es_alla_harness.h"

namespace {

using namespace es_testing;

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 200;
const ES_PlaneFormat kStored{2, 4, 2, 1};

class Fallback : public EdgeSinkTest {
 protected:
  void SetUp() override {
    EdgeSinkTest::SetUp();
    // The memory context works inside these two buffers, so they must keep their size and outlive
    // it.
    list_.resize(24u << 20);
    render_.resize(12u << 20);
    memory_ = IMG_Memory_Create(list_.data(), render_.data(), uint32_t(list_.size()), uint32_t(render_.size()), 2,
                                "C:\\Temp\\");
    ASSERT_NE(memory_, nullptr);
    converter_ = std::make_unique<RQ_ColorParam>();
    renderer_ = RND_DLRenderer_Create(memory_, kWidth, kHeight, 0, 0, converter_.get());
    ASSERT_NE(renderer_, nullptr);
  }
  // The renderer was made from the memory context and goes first; the converter it was given is a
  // member and lives until after this call.
  void TearDown() override {
    RND_DLRenderer_Destroy(renderer_);
    IMG_Memory_Destroy(memory_);
    EdgeSinkTest::TearDown();
  }

  // The page's pixels, with `blocks` display-list blocks allowed (0: as
  // many as the heap gives); *fallbacks counts the stored pages made.
  std::vector<Row> Draw(int32_t blocks, int32_t* fallbacks) {
    ES_SinkConfig config = Config(ES_FORMATTER_ALLA, ES_ENCODER_ALLA, 8, kStored, kStored);
    config.setA.extra = config.setB.extra = 255;
    ES_Descriptor sum{0, 0, 8, 0, 32, 3, 1, 1};
    ES_LinePool* pool = ES_LinePool_Create(heap_, kWidth + 1, kHeight + 1, 4, &sum);
    ES_Formatter* main = ES_Formatter_Create(&config, pool, 1, Capture, 300, 300, heap_);
    ES_Buffer* input = ES_Buffer_Create(ES_BUFFER_FILE_READER, 2 * 4 * (kWidth + 1), 4, nullptr, heap_);
    ES_Formatter* store = nullptr;
    ES_Stage* decoder = nullptr;
    EXPECT_EQ(ES_Store_Create(&config, pool, input, 300, 300, heap_, &store, &decoder), 0);
    ES_Distributor* d = ES_Distributor_Create(&config, main, &config, store, input, decoder, pool, heap_);
    PM_PageManager* pm = PM_PageManager_Create(memory_, renderer_, d, 1, 1, kWidth, kHeight, 33);
    EXPECT_NE(pm, nullptr);
    std::vector<Row> rows;
    if (!pm || !d) return rows;
    auto* g = static_cast<PM_DLGenerator*>(pm->generator->state);
    // With one block allowed, the request for a second chunk finds the pool exhausted and starts a
    // fallback, which empties the pool for the next chunk. With 0 the pool keeps the limit set at
    // creation.
    if (blocks > 0) g->blocks->limitBlocks = blocks;
    Written().clear();
    ES_Distributor_StartJob(d, 0, 0, 0);
    const int32_t colourMode[4] = {3, 4, 2, 1};
    EXPECT_EQ(PM_PageManager_StartPage(pm, kWidth, kHeight, 0, colourMode), 0);
    EXPECT_EQ(ES_Distributor_StartPage(d, 0, 0), 0);
    *fallbacks = 0;
    uint32_t serial = 0;  // the object numbers start again after a fallback
    // Overlapping boxes and spans of many colours, later ones over earlier.
    for (int32_t i = 0; i < 1200; ++i) {
      // The product is unsigned and wraps, which scatters the colours. The low byte is cleared
      // because a paint keeps its rop code there.
      const uint32_t colour = (uint32_t(i * 2654435761u) & 0xFFFFFF00u);
      EXPECT_EQ(PM_PageManager_SetPaint(pm, 1 + i % 2, colour, nullptr, 12), 0);
      // Boxes stay on the page: the last row is at most 179 + 17 = 196 and the last column at most
      // 209 + 28 = 237.
      const int32_t y = (i * 37) % (kHeight - 20);
      const double x = double((i * 53) % (kWidth - 30));
      const PM_Box box{y, y + 3 + i % 15, x, x + 4 + i % 25};
      EXPECT_EQ(PM_PageManager_DrawBox(pm, &box), 0) << i;
      for (int32_t k = 0; k < 3; ++k) {
        // The row wraps at the page height, so a later span can lie above the one before it, which
        // sends the generator into collect mode. For i = 24 the rows are 192, 199 and 6. Spans
        // near the right edge are cut.
        const PM_Span span{(y + 7 * k + i) % kHeight, double((i * 11 + k * 5) % kWidth), double((i * 11 + k * 5) % kWidth + 2)};
        EXPECT_EQ(PM_PageManager_DrawSpan(pm, &span), 0);
      }
      EXPECT_EQ(PM_PageManager_EndObject(pm), 0);
      // Numbers otherwise grow with each paint, so a smaller one than last time means the list was
      // emptied in between.
      if (g->serial < serial) ++*fallbacks;
      serial = g->serial;
    }
    PM_DLPage* page = nullptr;
    EXPECT_EQ(PM_PageManager_EndPage(pm, &page), 0);
    const int64_t outputs[2] = {0, -1};
    // Rendering comes between EndPage and ReleasePage, because the release resets the blocks that
    // hold the list.
    EXPECT_EQ(RND_DLRenderer_RenderPage(renderer_, d, page, &kStored, 0, outputs), 0);
    EXPECT_EQ(PM_PageManager_ReleasePage(pm), 0);
    EXPECT_EQ(ES_Distributor_EndPage(d, 0), 0);
    ES_Distributor_EndJob(d, 0, 0, 0);
    const std::string bytes = Written();
    // The main formatter's page: a 32-byte header and the ALLA stream.
    const AllaSetup setup{2, 255, 4, 2, 0};
    // Output too short to hold a stream gives an empty page here, which the size checks of the
    // test then catch.
    const Decoded decoded = bytes.size() > 32 ? DecodePage(heap_, setup, kWidth, kHeight, bytes.substr(32)) : Decoded{};
    EXPECT_EQ(decoded.endResult, 0);
    rows = decoded.rows;
    // The page manager holds the distributor, so it goes first; the formatters and the reader
    // follow the distributor that uses them.
    PM_PageManager_Destroy(pm);
    ES_Distributor_Destroy(d);
    main->ops.Destroy(main);
    store->ops.Destroy(store);
    decoder->ops.Destroy(decoder);
    input->ops.Destroy(input);
    return rows;
  }

  std::vector<uint8_t> list_, render_;
  IMG_MemoryContext* memory_ = nullptr;
  std::unique_ptr<RQ_ColorParam> converter_;
  RND_DLRenderer* renderer_ = nullptr;
};

TEST_F(Fallback, PageThroughStoredPagesEqualsThePageInOneGo) {
  int32_t none = 0, some = 0;
  const std::vector<Row> whole = Draw(0, &none);
  const std::vector<Row> stored = Draw(1, &some);
  EXPECT_EQ(none, 0);
  // A second fallback also shows that a page already resting on a stored background can be stored
  // again.
  EXPECT_GE(some, 2) << "the small allowance must make the page fall back more than once";
  ASSERT_EQ(whole.size(), size_t(kHeight));
  ASSERT_EQ(stored.size(), size_t(kHeight));
  // Only the low 24 bits of a pixel are compared; the byte above them is left out.
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      ASSERT_EQ(stored[size_t(y)][size_t(x)].value & 0xFFFFFF, whole[size_t(y)][size_t(x)].value & 0xFFFFFF)
          << x << "," << y;
  // The page is not blank.
  EXPECT_NE(whole[100][100].value & 0xFFFFFF, 0xFFFFFFu);
}

}  // namespace
