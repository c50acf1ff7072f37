// Factories by type code, descriptors and chains.
#include "EdgeSink/testing/es_fixture.h"

namespace {

using namespace es_testing;

using Factory = EdgeSinkTest;

// {9} with encoder 1 fails at the head: filter 9's output 1 suits the encoder, but it accepts 7
// instead of run lines only. Encoder 0 alone fails for the same reason, while encoders 1 and 4
// accept exactly 1 and pass.
TEST_F(Factory, ChainCheck) {
  struct Case {
    std::vector<int32_t> filters;
    int32_t encoder;
    int32_t fits;
  } cases[] = {
      {{9}, 1, 0}, {{}, 1, 1}, {{}, 0, 0}, {{6, 5}, 0, 0}, {{}, 4, 1}, {{}, 3, 0}, {{11}, 1, 0}, {{}, 7, 0},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> list = c.filters;
    // The terminator is what ends the count in FilterCount; without it an empty case would have no
    // element to read.
    list.push_back(0);
    EXPECT_EQ(ES_Chain_Check(list.data(), c.encoder), c.fits) << c.encoder << " " << c.filters.size();
  }
}

TEST_F(Factory, DescriptorsAndKinds) {
  const ES_Descriptor* none = ES_Encoder_GetDescriptor(3);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->runLines, -1);
  EXPECT_EQ(none->widthAlign, 1);
  EXPECT_EQ(ES_Encoder_GetDescriptor(5), nullptr);
  EXPECT_EQ(ES_Encoder_GetPairDescriptor(1), ES_Encoder_GetDescriptor(1));
  EXPECT_EQ(ES_Encoder_GetPairDescriptor(0), nullptr);
  EXPECT_NE(ES_Filter_GetDescriptor(7), nullptr);
  EXPECT_EQ(ES_Filter_GetDescriptor(10), nullptr);
  EXPECT_EQ(ES_Encoder_GetInputKind(0), 1);
  EXPECT_EQ(ES_Encoder_GetInputKind(2), 2);
  EXPECT_EQ(ES_Encoder_GetInputKind(4), -1);
  EXPECT_EQ(ES_Descriptor_CombineAlign(4, 8), 32);
  EXPECT_EQ(ES_Descriptor_CombineAlign(8, 4), 8);
  EXPECT_EQ(ES_Descriptor_CombineAlign(1, 1), 1);
  ES_SinkConfig config{};
  config.encoderType = ES_ENCODER_DELTARUN;
  EXPECT_EQ(ES_Config_GetEncoderParam(&config), 2);
  // Starts from zeros, so the sums checked below are the ALLA row's own figures.
  ES_Descriptor sum{};
  config.formatterType = ES_FORMATTER_ALLA;
  EXPECT_EQ(ES_Formatter_AddRequirements(&config, &sum), 1);
  EXPECT_EQ(sum.runLines, 1);
  EXPECT_EQ(sum.before, 32);
  config.formatterType = 0x6003;
  EXPECT_EQ(ES_Formatter_AddRequirements(&config, &sum), 0);
}

// Types without a constructor give null from each factory. The final release answering 0 shows
// that the pool still had a single reference, so no refused call kept one.
TEST_F(Factory, UnknownTypesMakeNothing) {
  ES_LinePool* pool = Pool(16, 4, 4);
  const ES_PlaneFormat f{2, 4, 2, 0};
  EXPECT_EQ(ES_Encoder_Create(3, 0, 0, 8, 0, &f, 8, 0, &f, pool, nullptr, nullptr, heap_), nullptr);
  EXPECT_EQ(ES_Filter_Create(7, 0, 1, 8, 0, &f, 8, 0, &f, nullptr, pool, heap_), nullptr);
  ES_SinkConfig config{};
  config.formatterType = 0x6003;
  EXPECT_EQ(ES_Formatter_Create(&config, pool, 1, Capture, 300, 300, heap_), nullptr);
  EXPECT_EQ(ES_Formatter_Rebind(nullptr, 0x6003), 0);
  EXPECT_EQ(ES_LinePool_Release(pool), 0);
}

TEST_F(Factory, ChainIsBuiltEncoderFirst) {
  ES_LinePool* pool = Pool(16, 4, 4);
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 0, 0, Capture, heap_);
  const ES_PlaneFormat f{2, 3, 0, 0};
  const int32_t types[] = {6, 5, 0};
  const int32_t values1[] = {0, 0, 0};
  // These are the input kinds: the screen filter is fed 1 and the sep2contone filter 4, which is
  // the screen's output bit. The encoder's param2 of 2 is likewise the output bit of sep2contone.
  const int32_t values2[] = {1, 4, 0};
  ES_Stage* head = ES_Encoder_CreateChain(types, values1, values2, 0, 0, 2, 1, 0, &f, 1, 0, &f, pool, out, nullptr,
                                          heap_);
  ASSERT_NE(head, nullptr);
  // Filter 0 (screen) is the head; its downstream the sep2contone filter,
  // then the encoder.
  ES_Stage* second = reinterpret_cast<ES_FilterHead*>(head)->downstream;
  ES_Stage* encoder = reinterpret_cast<ES_FilterHead*>(second)->downstream;
  EXPECT_EQ(head->ops.GetBand(head), nullptr);
  EXPECT_EQ(encoder->ops.GetLine(encoder), nullptr);
  // The encoder took over the reference the pool was created with and the two filters added one
  // each, 1 + 2 = 3. That is why the test never releases the pool itself.
  EXPECT_EQ(pool->references, 3);
  EXPECT_EQ(head->ops.Destroy(head), 0);
  // Each stage dropped its reference: the pool is gone with the last.
  out->ops.Destroy(out);
}

}  // namespace
