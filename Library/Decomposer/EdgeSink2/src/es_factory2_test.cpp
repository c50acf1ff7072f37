// The encoder factory, descriptors, filter chain and null encoder of the
// second generation.
#include <gtest/gtest.h>

#include <array>

#include "EdgeSink2/Codec2/es2_codec_fixture.h"

namespace {

using namespace es2_test;

constexpr ES_PlaneFormat kRgb{2, 4, 2, 0};

TEST(Encoder2Descriptors, ByType) {
  const std::pair<int32_t, std::array<int32_t, 8>> known[] = {
      {0x2000, {7, 0, 0, 0, 0, 0, 1, 1}},
      {0x2001, {1, 0, 1, 0, 32, 3, 1, 1}},
      {0x2002, {1, 0, 1, 0, 32, 3, 1, 1}},
      {0x2101, {2, 0, 0, 0, 0, 0, 1, 1}},
  };
  for (const auto& [type, values] : known) {
    const ES_Descriptor* d = ES_Encoder2_GetDescriptor(type);
    ASSERT_NE(d, nullptr) << type;
    EXPECT_EQ(std::memcmp(d, values.data(), sizeof *d), 0) << type;
  }
  EXPECT_EQ(ES_Encoder2_GetDescriptor(0x2003), nullptr);
  EXPECT_EQ(ES_Encoder2_GetDescriptor(0x1FFF), nullptr);
  // Types below 0x2000 are the first generation's.
  EXPECT_EQ(ES_EdgeSink2Mgr_GetEncoderDescriptor(1), ES_Encoder_GetDescriptor(1));
  EXPECT_EQ(ES_EdgeSink2Mgr_GetFilterDescriptor(ES_FILTER_SCREEN), ES_Filter_GetDescriptor(ES_FILTER_SCREEN));
}

// A device filter stand-in that records its code.
struct TestFilter {
  ES_Encoder2Ops ops;
  ES_Encoder2* next;
  int32_t code;
};
std::vector<TestFilter*>& Made() {
  static std::vector<TestFilter*> made;
  return made;
}
ES_Encoder2* MakeFilter(int32_t code, int32_t, int32_t, ES_Encoder2* inner, ES_LinePool*, ES_Heap*) {
  auto* f = new TestFilter{};
  f->next = inner;
  f->code = code;
  Made().push_back(f);
  return reinterpret_cast<ES_Encoder2*>(f);
}

class Factory2 : public CodecTest {
 protected:
  void TearDown() override {
    SIF_ES_SetFilterCreator(nullptr);
    for (TestFilter* f : Made()) delete f;
    Made().clear();
    CodecTest::TearDown();
  }
};

TEST_F(Factory2, FilterChainInListOrderUpToTheFirstZero) {
  SIF_ES_SetFilterCreator(MakeFilter);
  ES_Encoder2* encoder = MakeEncoder(ES_ENCODER2_NULL, 1, kRgb, 16);
  ASSERT_NE(encoder, nullptr);
  // Codes the device layer has no filter for: the test's creator makes
  // them, and reinstalling the tables leaves them alone.
  const int32_t codes[16] = {0x3008, 0x3009, 0, 0x300A};
  const int32_t values[16] = {};
  ES_Encoder2* chain = ES_EdgeSink2Mgr_CreateFilterChain(encoder, codes, values, values, 8, 0, &kRgb, 8, 0, &kRgb,
                                                         pool_, heap_);
  ASSERT_NE(chain, nullptr);
  auto* outer = reinterpret_cast<TestFilter*>(chain);
  EXPECT_EQ(outer->code, 0x3008);
  auto* inner = reinterpret_cast<TestFilter*>(outer->next);
  EXPECT_EQ(inner->code, 0x3009);
  EXPECT_EQ(inner->next, encoder);
  EXPECT_EQ(Made().size(), 2u);
  // The chain's default tables come back after a stage changed its own.
  encoder->ops.Start = nullptr;
  ES_SinkConfig config{};
  std::memcpy(config.filterTypes, codes, sizeof codes);
  config.encoderType = ES_ENCODER2_NULL;
  ES_EdgeSink2Mgr_ResetChainSlots(chain, &config);
  EXPECT_NE(encoder->ops.Start, nullptr);
  // A first-generation code before the first 0: no chain.
  const int32_t mixed[16] = {0x3008, ES_FILTER_SCREEN};
  EXPECT_EQ(ES_EdgeSink2Mgr_CreateFilterChain(encoder, mixed, values, values, 8, 0, &kRgb, 8, 0, &kRgb, pool_, heap_),
            nullptr);
  encoder->ops.Destroy(encoder);
}

// Stand-ins whose destroy counts itself and takes the next stage down;
// code 0x300F cannot be made.
int g_destroyed = 0;
ES_Encoder2* MakeOrFail(int32_t code, int32_t value, int32_t parameter, ES_Encoder2* inner, ES_LinePool* pool,
                        ES_Heap* heap) {
  return code == 0x300F ? nullptr : MakeFilter(code, value, parameter, inner, pool, heap);
}
void InstallCountedDestroy(ES_Encoder2* stage, const ES_SinkConfig*, int32_t) {
  stage->ops.Destroy = [](ES_Encoder2* s) {
    ++g_destroyed;
    ES_Encoder2* next = reinterpret_cast<TestFilter*>(s)->next;
    return next->ops.Destroy(next);
  };
}

TEST_F(Factory2, AFilterThatCannotBeMadeGivesBackTheOnesBuiltBeforeIt) {
  SIF_ES_SetFilterCreator(MakeOrFail, InstallCountedDestroy);
  g_destroyed = 0;
  ES_Encoder2* encoder = MakeEncoder(ES_ENCODER2_NULL, 1, kRgb, 16);
  ASSERT_NE(encoder, nullptr);
  const int32_t codes[16] = {0x3008, 0x300F, 0x3009, 0x300A};
  const int32_t values[16] = {};
  EXPECT_EQ(ES_EdgeSink2Mgr_CreateFilterChain(encoder, codes, values, values, 8, 0, &kRgb, 8, 0, &kRgb, pool_, heap_),
            nullptr);
  // Built from the last listed: 0x300A and 0x3009 were made and are gone.
  EXPECT_EQ(Made().size(), 2u);
  EXPECT_EQ(g_destroyed, 2);
  // The encoder stays with the caller, its pool reference with it.
  EXPECT_EQ(pool_->references, 1);
  EXPECT_EQ(encoder->ops.Destroy(encoder), 0);
}

TEST_F(Factory2, TypesWithoutAnEncoder) {
  for (int32_t type : {0x2003, 0x20FF, 0x2101, 0x1FFF}) {
    layouts_.a.streams = layouts_.b.streams = 1;
    EXPECT_EQ(ES_EdgeSink2Mgr_CreateEncoder(type, 0, 1, 8, 0, &kRgb, &layouts_.a, 8, 0, &kRgb, &layouts_.b, nullptr,
                                            write_, nullptr, SIF_ES_GetTable16(), SIF_ES_GetTable256(), heap_),
              nullptr)
        << type;
  }
}

TEST_F(Factory2, NullEncoderChecksTheFormatAndWritesNothing) {
  ES_Encoder2* e = MakeEncoder(ES_ENCODER2_NULL, 1, kRgb, 16);
  ASSERT_NE(e, nullptr);
  // No variant: -1 without a message.
  EXPECT_EQ(e->ops.Start(e, 16, 1, &kRgb), -1);
  EXPECT_TRUE(es_testing::Messages().empty());
  ASSERT_EQ(e->ops.SelectVariant(e, 1), 0);
  struct Case {
    ES_PlaneFormat format;
    int line;
  } cases[] = {{{3, 4, 2, 0}, 175}, {{2, 3, 2, 0}, 181}, {{2, 4, 1, 0}, 188}, {{2, 4, 2, 1}, 188}};
  for (const Case& c : cases) {
    es_testing::Messages().clear();
    EXPECT_EQ(e->ops.Start(e, 16, 1, &c.format), -1);
    EXPECT_TRUE(es_testing::Reported("ES_Null2Encoder", c.line)) << c.line;
    EXPECT_TRUE(es_testing::Reported("ES_Null2Encoder", 250));
  }
  ASSERT_EQ(e->ops.Start(e, 16, 1, &kRgb), 0);
  EXPECT_EQ(e->ops.GetLine(e), nullptr);
  ES_RunLine* line = ES_LinePool_GetRunLine(pool_);
  line->runs[0] = es_testing::Fill(0, 15, {1, 2, 3, 4});
  line->count = 1;
  EXPECT_EQ(e->ops.PutRunLine(e, line), -1);
  EXPECT_EQ(line->data[4 * 15 + 2], 3);  // expanded in place
  ES_LinePool_PutRunLine(pool_, line);
  EXPECT_EQ(e->ops.End(e), -1);
  EXPECT_EQ(e->ops.PutBuffer(e, nullptr), -1);
  EXPECT_EQ(e->ops.GetBand(e), 0);
  EXPECT_EQ(e->ops.Reset(e), 0);
  EXPECT_EQ(e->ops.Start(e, 16, 1, &kRgb), -1);
  EXPECT_EQ(e->ops.Destroy(e), 0);
}

}  // namespace
