// The device-layer hooks: type dispatch, descriptors and tag tables.
#include <gtest/gtest.h>

#include "sif_es2_hooks.h"
#include "sif_es_dispatch.h"
#include "sif/encoders/sif_es_dorvan_encoder.h"
#include "sif_es_hooks.h"
#include "EdgeSink/testing/es_fixture.h"

namespace {

// Value-initialised, so that every field a test does not name is zero and the two type codes alone
// decide the outcome.
ES_SinkConfig Config(int32_t formatter, int32_t encoder = 0) {
  ES_SinkConfig c{};
  c.formatterType = formatter;
  c.encoderType = encoder;
  return c;
}

// A null descriptor compares unequal instead of being dereferenced, so a type missing from the
// table shows up as a failed expectation and not as a crash.
bool Same(const ES_Descriptor* d, ES_Descriptor want) {
  return d && d->accepted == want.accepted && d->output == want.output && d->runLines == want.runLines &&
         d->bandBuffers == want.bandBuffers && d->before == want.before && d->after == want.after &&
         d->marginAlign == want.marginAlign && d->widthAlign == want.widthAlign;
}

// Just one pair is really mapped: tag 2 gives code 255, and code 255 gives tag 2. Every other
// entry is 0, so tag 5 gives code 0, which leads back to tag 0 and not to 5.
TEST(SifEsHooks, TagTablesAreInverseOnTheirOneEntry) {
  const uint8_t* t16 = SIF_ES_GetTable16();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t16[i], i == 2 ? 255 : 0) << i;
  for (int v = 0; v < 256; ++v) EXPECT_EQ(SIF_ES_LookupTable256(v), v == 255 ? 2 : 0) << v;
  EXPECT_EQ(SIF_ES_LookupTable256(256), -1);
  // A negative index must be refused like one that is too large, with the same -1.
  EXPECT_EQ(SIF_ES_LookupTable256(-1), -1);
  EXPECT_EQ(SIF_ES_GetTable256()[t16[2]], 2);
}

TEST(SifEsHooks, DescriptorsOfEveryDeviceType) {
  struct Case {
    int32_t code;
    ES_Descriptor want;
  };
  const Case filters[] = {
      {0x3001, {7, 1, 1, 0, 0, 0, 1, 1}}, {0x3002, {7, 1, 1, 0, 0, 0, 1, 1}}, {0x3003, {7, 1, 1, 0, 0, 0, 1, 1}},
      {0x3004, {7, 1, 1, 0, 0, 0, 1, 1}}, {0x3005, {1, 3, 1, 1, 0, 0, 1, 1}}, {0x3006, {7, 1, 0, 0, 0, 0, 1, 1}},
      {0x3007, {7, 1, 0, 0, 0, 0, 1, 1}},
  };
  for (const Case& c : filters) EXPECT_TRUE(Same(SIF_ES_GetFilterDescriptor(c.code), c.want)) << c.code;
  // 0x3000 and 0x3008 lie just outside the range on either side. 0x1000 is a filter code too, but
  // of the first generation, so this lookup must not find it.
  for (int32_t code : {0, 0x3000, 0x3008, 0x1000}) EXPECT_EQ(SIF_ES_GetFilterDescriptor(code), nullptr) << code;

  EXPECT_TRUE(Same(SIF_ES_GetV1FilterDescriptor(0x1000), {1, 2, 0, 1, 0, 0, 1, 1}));
  // The reverse of the check above: a second-generation filter code means nothing to the
  // first-generation lookup.
  EXPECT_EQ(SIF_ES_GetV1FilterDescriptor(0x3005), nullptr);
  EXPECT_TRUE(Same(SIF_ES_GetEncoderDescriptor(0x1000), {2, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(SIF_ES_GetEncoderDescriptor(0x2101), nullptr);
  for (int32_t type : {0x1000, 0x2101}) EXPECT_TRUE(Same(SIF_ES_GetEncoder2Descriptor(type), {2, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(SIF_ES_GetEncoder2Descriptor(0x2102), nullptr);
  // The input kind is 1 even for codes that are not encoder types here, so this answer does not
  // show that a type exists.
  EXPECT_EQ(SIF_ES_GetEncoderInputKind(12345), 1);
  EXPECT_EQ(SIF_ES_GetEncoder2InputKind(0), 1);
}

TEST(SifEsHooks, SinkTypesAnnounceAndInstallOnlyWhatTheTableSays) {
  ES_SinkConfig production = Config(0x6200), jbig = Config(0x6201), other = Config(0x6100);
  EXPECT_TRUE(SIF_ES_IsSink2Type(&production));
  // 0x6201 has a row in the table, yet it is not announced as a sink type. Having a row and being
  // announced are separate properties.
  EXPECT_FALSE(SIF_ES_IsSink2Type(&jbig));
  EXPECT_FALSE(SIF_ES_IsSink2Type(&other));
  ES_Formatter dummy{};
  // Both answers are 0 for different reasons: 0x6201 has a row without an installer, 0x6100 has no
  // row.
  EXPECT_EQ(SIF_ES_InstallSink2Ops(&dummy, 0x6201), 0);
  EXPECT_EQ(SIF_ES_InstallSink2Ops(&dummy, 0x6100), 0);
  ES_SinkConfig eight = Config(8), nine = Config(9), seven = Config(7);
  EXPECT_TRUE(SIF_ES_IsSinkType(&eight));
  EXPECT_TRUE(SIF_ES_IsSinkType(&nine));
  EXPECT_FALSE(SIF_ES_IsSinkType(&seven));
  EXPECT_EQ(SIF_ES_InstallSinkOps(&dummy, 7), 0);
  // Null pool, callback and heap will do, because the unknown code has to be turned down before
  // they matter.
  EXPECT_EQ(SIF_ES_CreateSink(&seven, nullptr, 1, nullptr, 0, 0, nullptr), nullptr);
  SIF_StreamSet* streams[4] = {};
  EXPECT_EQ(SIF_ES_CreateSink2(&other, nullptr, 0, 0, nullptr, streams, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr),
            nullptr);
}

TEST(SifEsHooks, UnknownCodesCreateNothing) {
  const ES_PlaneFormat plane{0, 1, 0, 0};
  // 9 and 0x6200 are sink codes, which must not be mistaken for filters.
  for (int32_t code : {0, 9, 0x3000, 0x3008, 0x6200})
    EXPECT_EQ(SIF_ES_CreateFilter(code, 0, 1, 8, &plane, 8, &plane, nullptr, nullptr, nullptr), nullptr) << code;
  EXPECT_EQ(SIF_ES_CreateEncoder2(0x2102, nullptr), nullptr);
  EXPECT_EQ(SIF_ES_CreateEncoder(0x1001, 0, 0, 8, 0, &plane, 8, 0, &plane, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(SIF_ES_CreateV1Filter(0x1001, 0, 0, 8, &plane, 8, &plane, nullptr, nullptr, nullptr), nullptr);
  // Installers of unknown codes leave the record alone.
  ES_Encoder2 stage{};
  // The sink code is a known one and the encoder code is not, so the encoder installer has to go
  // by the encoder type to leave the record alone.
  ES_SinkConfig c = Config(0x6200, 0x2001);
  SIF_ES_InstallFilterOps(&stage, &c, 0x2999);
  SIF_ES_InstallEncoder2Ops(&stage, &c);
  // The record started out zeroed, so a null Start shows that neither installer wrote its table.
  EXPECT_EQ(stage.ops.Start, nullptr);
}

TEST(SifEsHooks, TheTableListsEveryDeviceTypeCode) {
  for (int32_t code = 0x3001; code <= 0x3007; ++code) EXPECT_NE(SIF_ES_FindFilterType(code), nullptr) << code;
  EXPECT_NE(SIF_ES_FindV1FilterType(0x1000), nullptr);
  EXPECT_NE(SIF_ES_FindEncoder2Type(0x1000), nullptr);
  EXPECT_NE(SIF_ES_FindEncoder2Type(0x2101), nullptr);
  EXPECT_NE(SIF_ES_FindEncoderType(0x1000), nullptr);
  EXPECT_NE(SIF_ES_FindSink2Type(0x6200), nullptr);
  EXPECT_NE(SIF_ES_FindSink2Type(0x6201), nullptr);
  EXPECT_NE(SIF_ES_FindSinkType(8), nullptr);
  EXPECT_NE(SIF_ES_FindSinkType(9), nullptr);
  // This row has an installer although creating through the same hook answers null; the page test
  // below relies on it.
  EXPECT_NE(SIF_ES_FindEncoder2Type(0x1000)->install, nullptr);
  // 0x6201 is made but never reinstalled.
  EXPECT_EQ(SIF_ES_FindSink2Type(0x6201)->install, nullptr);
}

// The second-generation 0x1000 row installs the pass-through encoder's
// table (it is never created through that hook): a record whose table was
// wiped gets the first-generation installer's table back and codes a page.
class PassThroughRow : public es_testing::EdgeSinkTest {};

TEST_F(PassThroughRow, SecondGenerationHookInstallsThePassThroughTable) {
  const ES_PlaneFormat grey{1, 1, 0, 0};
  ES_LinePool* pool = Pool(16, 2, 1);
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 0, 0, es_testing::Capture, heap_);
  ASSERT_EQ(0, out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0));
  ES_Stage* stage = SIF_ES_CreateEncoder(0x1000, 0, 2, 8, 0, &grey, 8, 0, &grey, pool, out, nullptr, heap_);
  ASSERT_NE(stage, nullptr);
  ES_SinkConfig config = Config(0x6200, 0x1000);
  SIF_ES_InstallEncoderOps(stage, &config);
  // Snapshot of the table that the first-generation installer leaves. It serves as the reference
  // for the comparison and is put back before the stage is destroyed.
  const ES_StageOps first = stage->ops;
  EXPECT_EQ(SIF_ES_CreateEncoder2(0x1000, nullptr), nullptr);

  stage->ops = ES_StageOps{};
  // The same object seen as the second-generation record; the calls below work only while both
  // types keep their operations where the other expects them.
  auto* as2 = reinterpret_cast<ES_Encoder2*>(stage);
  SIF_ES_InstallEncoder2Ops(as2, &config);
  EXPECT_EQ(0, std::memcmp(&first, &stage->ops, sizeof first));
  ASSERT_EQ(0, as2->ops.SelectVariant(as2, 1));
  ASSERT_EQ(0, as2->ops.Start(as2, 4, 1, &grey));
  ES_RunLine* line = ES_LinePool_GetRunLine(pool);
  // The fill runs from 0 to 3 with both ends included, which makes four pixels of value 9 and
  // hence the four bytes 0x09 expected at the end.
  es_testing::SetRuns(line, {es_testing::Fill(0, 3, {9})});
  EXPECT_EQ(4, as2->ops.PutRunLine(as2, line));
  EXPECT_EQ(4, as2->ops.End(as2));
  EXPECT_EQ(std::string(4, '\x09'), es_testing::Written());

  // Another encoder type in the configuration installs nothing.
  stage->ops = ES_StageOps{};
  config.encoderType = 0x1001;
  SIF_ES_InstallEncoder2Ops(as2, &config);
  EXPECT_EQ(stage->ops.StartPage, nullptr);
  // Destroy is reached through the table that was just wiped, so the saved one has to return
  // first. The output goes last because the stage was created on it.
  stage->ops = first;
  stage->ops.Destroy(stage);
  out->ops.Destroy(out);
}

}  // namespace
