// Second-generation encoders by type, their descriptors, the filter chain
// around an encoder and the reinstallation of a chain's default tables.
#include "EdgeSink/src/es_internal.h"
#include "sif/hooks/sif_es2_hooks.h"

namespace {

// Turns encoder types and filter codes into descriptors and objects, and wraps an encoder in the
// filters a code list asks for. Device codes go to the SIF_ES_ functions; lower ones go to the
// built-in encoders or the first generation's descriptors. A chain is linked through the next
// pointer in each filter's head, and ES_EdgeSink2Mgr_ResetChainSlots later follows those links in
// step with config->filterTypes, so the configuration must list the codes the chain was built
// from.
constexpr ES_Descriptor kEncoders2[3] = {
    {7, 0, 0, 0, 0, 0, 1, 1},   // 0x2000 Null2
    {1, 0, 1, 0, 32, 3, 1, 1},  // 0x2001 ALLA2
    {1, 0, 1, 0, 32, 3, 1, 1},  // 0x2002 LRLE2
};

// The slot limit ends a list that has no 0. Codes after the first 0 are ignored: {0x3008, 0x3009,
// 0, 0x300A} has length 2.
int32_t ChainLength(const int32_t codes[]) {
  int32_t n = 0;
  while (n < ES_FILTER_SLOTS && codes[n] != 0) ++n;
  return n;
}

int32_t KeepStage(ES_Encoder2*) { return 0; }

// Gives back the filters built around the encoder, the outermost made for
// codes[first]; the encoder stays with the caller. Filters get their
// tables only once the chain is whole, so each gets its own to be
// destroyed, and the innermost a stand-in for the encoder, whose destroy
// keeps it.
void DestroyFilters(ES_Encoder2* outermost, ES_Encoder2* encoder, const int32_t codes[], int32_t first) {
  ES_Encoder2 kept{};
  kept.ops.Destroy = KeepStage;
  // Moving inwards through the chain is moving forwards through codes. If codes[1] of four could
  // not be made, first is 2: the outermost stage belongs to codes[2], the next one to codes[3],
  // and then comes the encoder.
  for (ES_Encoder2* stage = outermost; stage != encoder; ++first) {
    SIF_ES_InstallFilterOps(stage, nullptr, codes[first]);
    auto* head = reinterpret_cast<ES_Filter2Head*>(stage);
    // The real next is read before the link is replaced, so the loop still sees the encoder and
    // ends.
    stage = head->next;
    if (stage == encoder) head->next = &kept;
  }
  // One call is made for the whole chain, relying on each filter to destroy its next stage. When
  // the innermost filter itself failed, outermost is the encoder and nothing is destroyed.
  if (outermost != encoder && outermost->ops.Destroy) outermost->ops.Destroy(outermost);
}

}  // namespace

int32_t ES_StubFail(ES_Encoder2*, ES_BandBuffer*) { return -1; }

const ES_Descriptor* ES_Encoder2_GetDescriptor(int32_t type) {
  // The type's distance from the null encoder is the table index, so 0x2002 reads entry 2. A type
  // between LRLE2 and the device range gets null.
  if (type >= ES_ENCODER2_NULL && type <= ES_ENCODER2_LRLE2) return &kEncoders2[type - ES_ENCODER2_NULL];
  if (type >= ES_ENCODER2_DEVICE_FIRST) return SIF_ES_GetEncoder2Descriptor(type);
  return nullptr;
}

const ES_Descriptor* ES_EdgeSink2Mgr_GetEncoderDescriptor(int32_t type) {
  return type < ES_ENCODER2_NULL ? ES_Encoder_GetDescriptor(type) : ES_Encoder2_GetDescriptor(type);
}

ES_Encoder2* ES_EdgeSink2Mgr_CreateEncoder(int32_t type, int32_t parameter, int32_t lineUnit, int32_t bitsA,
                                           int32_t tagWordA, const ES_PlaneFormat* formatA,
                                           ES_OutputLayout* layoutA, int32_t bitsB, int32_t tagWordB,
                                           const ES_PlaneFormat* formatB, ES_OutputLayout* layoutB,
                                           ES_LinePool* pool, SIF_StreamSet* streams, ES_Encoder2* spare,
                                           const uint8_t* table16, const uint8_t* table256, ES_Heap* memory) {
  // Both formats are copied into the argument record below, so neither may be null, even if only
  // one variant will be used.
  if (!formatA || !formatB) return nullptr;
  ES_Encoder2Args args{parameter, lineUnit, {bitsA, tagWordA, *formatA, layoutA},
                       {bitsB, tagWordB, *formatB, layoutB}, pool, streams, spare, table16, table256, memory};
  const ES_Descriptor* descriptor = ES_Encoder2_GetDescriptor(type);
  switch (type) {
    case ES_ENCODER2_NULL: return ES_Null2Encoder_Create(&args, descriptor);
    case ES_ENCODER2_ALLA2: return ES_ALLA2Encoder_Create(&args, descriptor);
    case ES_ENCODER2_LRLE2: return ES_LRLE2Encoder_Create(&args, descriptor);
    default: break;
  }
  if (type >= ES_ENCODER2_DEVICE_FIRST) {
    // The device encoders take no output layouts.
    args.a.layout = args.b.layout = nullptr;
    return SIF_ES_CreateEncoder2(type, &args);
  }
  return nullptr;
}

// Puts back the operation table of the encoder the configuration names. A type that is neither
// built in nor in the device range leaves the stage's slots as they were.
void ES_Encoder2_ResetSlots(ES_Encoder2* stage, const ES_SinkConfig* config) {
  switch (config->encoderType) {
    case ES_ENCODER2_NULL: ES_Null2Encoder_SetSlots(stage); return;
    case ES_ENCODER2_ALLA2: ES_ALLA2Encoder_SetSlots(stage); return;
    case ES_ENCODER2_LRLE2: ES_LRLE2Encoder_SetSlots(stage); return;
    default: break;
  }
  if (config->encoderType >= ES_ENCODER2_DEVICE_FIRST) SIF_ES_InstallEncoder2Ops(stage, config);
}

ES_Encoder2* ES_EdgeSink2Mgr_CreateFilterChain(ES_Encoder2* encoder, const int32_t codes[], const int32_t values[],
                                               const int32_t parameters[], int32_t bitsA, int32_t,
                                               const ES_PlaneFormat* formatA, int32_t bitsB, int32_t,
                                               const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Heap* memory) {
  const int32_t n = ChainLength(codes);
  // Every code is checked before the first filter is made, so a refusal here has nothing to give
  // back. An empty list returns the encoder itself.
  for (int32_t i = 0; i < n; ++i)
    if (codes[i] < ES_FILTER2_DEVICE_FIRST) return nullptr;
  // Built from the last listed to the first: the first listed is outermost.
  ES_Encoder2* inner = encoder;
  for (int32_t i = n - 1; i >= 0; --i) {
    ES_Encoder2* filter = SIF_ES_CreateFilter(codes[i], values[i], parameters ? parameters[i] : 0, bitsA, formatA,
                                              bitsB, formatB, inner, pool, memory);
    if (!filter) {
      DestroyFilters(inner, encoder, codes, i + 1);
      return nullptr;
    }
    inner = filter;
  }
  return inner;
}

const ES_Descriptor* ES_EdgeSink2Mgr_GetFilterDescriptor(int32_t code) {
  return code >= ES_FILTER2_DEVICE_FIRST ? SIF_ES_GetFilterDescriptor(code) : ES_Filter_GetDescriptor(code);
}

void ES_EdgeSink2Mgr_ResetChainSlots(ES_Encoder2* outermost, const ES_SinkConfig* config) {
  ES_Encoder2* stage = outermost;
  for (int32_t i = 0; i < ES_FILTER_SLOTS && config->filterTypes[i] != 0 && stage; ++i) {
    // A stage with a lower code keeps its table but is still stepped over, which keeps stage and
    // code index together.
    if (config->filterTypes[i] >= ES_FILTER2_DEVICE_FIRST) SIF_ES_InstallFilterOps(stage, config, config->filterTypes[i]);
    stage = reinterpret_cast<ES_Filter2Head*>(stage)->next;
  }
  // Past the last filter the stage is the encoder; it is null only if the links ended early.
  if (stage) ES_Encoder2_ResetSlots(stage, config);
}
