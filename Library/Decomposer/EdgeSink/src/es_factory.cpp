// Formatters, encoders and filters by type code, their descriptors, the
// encoder chain and the rebinds at every pass.
#include <algorithm>

#include "es_internal.h"
#include "EdgeSink/Codec/Square21/src/es_sq21_encoder.h"
#include "sif/hooks/sif_es_hooks.h"

namespace {

// Each row reads accepted, output, runLines, bandBuffers, before, after, marginAlign, widthAlign,
// and the row number is the type code, so rows can't be reordered. The first two are bit sets that
// ES_Chain_Check matches between neighbours. Row 3 is a placeholder: its counts of -1 make
// ES_LinePool_Create refuse it.
constexpr ES_Descriptor kEncoders[5] = {
    {7, 0, 0, 0, 0, 0, 1, 1},     // 0 Null
    {1, 0, 1, 0, 32, 3, 1, 1},    // 1 ALLA
    {1, 0, 2, 0, 32, 3, 1, 1},    // 2 SQ21
    {0, 0, -1, -1, -1, -1, 1, 1}, // 3 no encoder
    {1, 0, 2, 0, 0, 0, 1, 1},     // 4 delta run
};

// Same columns as kEncoders, indexed by filter type. Type 0 ends a filter list, so row 0 just
// fills its place. A row here doesn't mean the filter can be built: type 7 has one, yet
// ES_Filter_Create answers null for it.
constexpr ES_Descriptor kFilters[10] = {
    {0, 0, 0, 0, 0, 0, 1, 1}, {1, 1, 0, 0, 0, 0, 1, 1}, {1, 2, 0, 0, 0, 0, 1, 1}, {1, 4, 0, 0, 0, 0, 1, 1},
    {2, 4, 0, 0, 0, 0, 1, 1}, {4, 2, 0, 0, 0, 0, 1, 1}, {7, 4, 0, 2, 1, 3, 1, 1}, {7, 7, 0, 0, 0, 0, 1, 1},
    {7, 4, 0, 1, 0, 0, 1, 1}, {7, 1, 3, 0, 0, 0, 1, 1},
};

// Counts the entries before the first zero, so {6, 5, 0} gives 2 and whatever follows a zero is
// ignored. The slot limit is tested before the entry is read, which lets a full list go without a
// terminator.
int32_t FilterCount(const int32_t types[]) {
  int32_t n = 0;
  while (n < ES_FILTER_SLOTS && types[n] != 0) ++n;
  return n;
}

}  // namespace

// The order of the arguments matters: (4, 8) gives 32 because 4 / 8 is 0, while (8, 4) gives 8.
// The early return for b of 0 keeps the division from failing. An a of 0 stays 0 whatever b is, so
// a running sum has to start at 1 to pick up any alignment.
int32_t ES_Descriptor_CombineAlign(int32_t a, int32_t b) {
  if (b == 0) return a;
  return a / b <= 0 ? a * b : a;
}

// Lines and buffers add up because the stages of a chain hold them at the same time from one pool.
// Margins are shared by every line of that pool, so the widest one serves all stages.
void ES_Descriptor_AddChain(ES_Descriptor* sum, const ES_Descriptor* d) {
  sum->runLines += d->runLines;
  sum->bandBuffers += d->bandBuffers;
  sum->before = std::max(sum->before, d->before);
  sum->after = std::max(sum->after, d->after);
  sum->marginAlign = ES_Descriptor_CombineAlign(sum->marginAlign, d->marginAlign);
  sum->widthAlign = ES_Descriptor_CombineAlign(sum->widthAlign, d->widthAlign);
}

// ------------------------------------------------------------- formatters

ES_Formatter* ES_Formatter_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main,
                                  RQ_WriteCallback write, int32_t resolutionX, int32_t resolutionY, ES_Heap* heap) {
  // Codes without a case go to the device hook, so null for an unknown type is the hook's answer
  // and not decided here.
  switch (config->formatterType) {
    case ES_FORMATTER_PDF: return ES_EdgeSinkPDF_Create(config, pool, main, write, resolutionX, resolutionY, heap);
    case ES_FORMATTER_RAW:
      return ES_EdgeSinkDRASTER_Create(config, pool, main, write, resolutionX, resolutionY, heap);
    case ES_FORMATTER_BMP: return ES_EdgeSinkBMP_Create(config, pool, main, write, resolutionX, resolutionY, heap);
    case ES_FORMATTER_RUNDUMP:
      return ES_EdgeSinkRunDump_Create(config, pool, main, write, resolutionX, resolutionY, heap);
    case ES_FORMATTER_ALLA: return ES_EdgeSinkALLA_Create(config, pool, main, write, resolutionX, resolutionY, heap);
    case ES_FORMATTER_IMAGE:
      return ES_EdgeSinkVolmaImage_Create(config, pool, main, write, resolutionX, resolutionY, heap);
    case ES_FORMATTER_ALLA_SEP:
      return ES_EdgeSinkALLASep_Create(config, pool, main, write, resolutionX, resolutionY, heap);
    case ES_FORMATTER_DQZ: return ES_EdgeSinkDQZ_Create(config, pool, main, write, resolutionX, resolutionY, heap);
    default: return SIF_ES_CreateSink(config, pool, main, write, resolutionX, resolutionY, heap);
  }
}

// The type comes from the caller and is not checked against the formatter, so it must be the one
// the formatter was created with. Built-in types answer 1; for the others the hook's result is
// passed on.
int32_t ES_Formatter_Rebind(ES_Formatter* formatter, int32_t type) {
  switch (type) {
    case ES_FORMATTER_PDF: ES_EdgeSinkPDF_Rebind(formatter); return 1;
    case ES_FORMATTER_RAW: ES_EdgeSinkDRASTER_Rebind(formatter); return 1;
    case ES_FORMATTER_BMP: ES_EdgeSinkBMP_Rebind(formatter); return 1;
    case ES_FORMATTER_RUNDUMP: ES_EdgeSinkRunDump_Rebind(formatter); return 1;
    case ES_FORMATTER_ALLA: ES_EdgeSinkALLA_Rebind(formatter); return 1;
    case ES_FORMATTER_IMAGE: ES_EdgeSinkVolmaImage_Rebind(formatter); return 1;
    case ES_FORMATTER_ALLA_SEP: ES_EdgeSinkALLASep_Rebind(formatter); return 1;
    case ES_FORMATTER_DQZ: ES_EdgeSinkDQZ_Rebind(formatter); return 1;
    default: return SIF_ES_InstallSinkOps(formatter, type);
  }
}

// Adds to sum what the formatter itself needs from the pool, on top of the chain's stages. Answers
// 1 for a known type; for other types the hook only says whether it knows the type, and sum stays
// as it was.
int32_t ES_Formatter_AddRequirements(const ES_SinkConfig* config, ES_Descriptor* sum) {
  switch (config->formatterType) {
    case ES_FORMATTER_ALLA:
    case ES_FORMATTER_IMAGE: {
      // These two formatters take the figures of the ALLA encoder row: one more run line and
      // margins of at least 32 before and 3 after. Alignments are left out without loss, since the
      // row has 1 for both and combining with 1 changes nothing.
      const ES_Descriptor& alla = kEncoders[ES_ENCODER_ALLA];
      sum->runLines += alla.runLines;
      sum->bandBuffers += alla.bandBuffers;
      sum->before = std::max(sum->before, alla.before);
      sum->after = std::max(sum->after, alla.after);
      return 1;
    }
    case ES_FORMATTER_ALLA_SEP:
    case ES_FORMATTER_PDF:
    case ES_FORMATTER_DQZ:
    case ES_FORMATTER_RAW:
    case ES_FORMATTER_BMP:
    case ES_FORMATTER_RUNDUMP: return 1;
    default: return SIF_ES_IsSinkType(config);
  }
}

// --------------------------------------------------------------- encoders

ES_Stage* ES_Encoder_Create(int32_t type, int32_t param1, int32_t param2, int32_t depthA, int32_t extraA,
                            const ES_PlaneFormat* formatA, int32_t depthB, int32_t extraB,
                            const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* output, ES_Stage* extra,
                            ES_Heap* heap) {
  // Device codes must leave before the switch, whose default would turn them into null.
  if (type >= ES_ENCODER_DEVICE)
    return SIF_ES_CreateEncoder(type, param1, param2, depthA, extraA, formatA, depthB, extraB, formatB, pool, output,
                                extra, heap);
  switch (type) {
    case ES_ENCODER_NULL:
      // param2 goes to the null encoder alone, as its input kind. The ALLA and SQ21 encoders take
      // param1 only, and the delta run encoder takes neither parameters nor formats.
      return ES_NullEncoder_Create(param1, param2, depthA, extraA, formatA, depthB, extraB, formatB, pool, output,
                                   extra, heap);
    case ES_ENCODER_DELTARUN: return ES_DeltaRunEncoder_Create(pool, output, extra, heap);
    case ES_ENCODER_ALLA:
      return ES_ALLAEncoder_Create(param1, depthA, extraA, formatA, depthB, extraB, formatB, pool, output, extra, heap);
    case ES_ENCODER_SQ21:
      return ES_SQ21Encoder_Create(param1, depthA, extraA, formatA, depthB, extraB, formatB, pool, output, extra, heap);
    default: return nullptr;
  }
}

// Accepts null, which ES_Filter_RebindChain may pass when a chain ends early. A type with no match
// here, such as 3, leaves the stage's table untouched.
void ES_Encoder_Rebind(ES_Stage* encoder, const ES_SinkConfig* config) {
  if (!encoder) return;
  if (config->encoderType >= ES_ENCODER_DEVICE) return SIF_ES_InstallEncoderOps(encoder, config);
  if (config->encoderType == ES_ENCODER_NULL) ES_NullEncoder_Rebind(encoder);
  if (config->encoderType == ES_ENCODER_DELTARUN) ES_DeltaRunEncoder_Rebind(encoder);
  if (config->encoderType == ES_ENCODER_ALLA) ES_ALLAEncoder_Rebind(encoder);
  if (config->encoderType == ES_ENCODER_SQ21) ES_SQ21Encoder_Rebind(encoder);
}

void ES_Decoder_Rebind(ES_Stage* decoder, const ES_SinkConfig* config) {
  // Only the ALLA decoder reads stored pages.
  if (decoder && config->encoderType == ES_ENCODER_ALLA) ES_ALLADecoder_Rebind(decoder);
}

// The result points into a constant table, or comes from the hook, and is not the caller's to
// free. Type 3 gets a descriptor although ES_Encoder_Create makes nothing for it, so a non-null
// answer doesn't prove that the encoder can be built.
const ES_Descriptor* ES_Encoder_GetDescriptor(int32_t type) {
  if (type >= ES_ENCODER_DEVICE) return SIF_ES_GetEncoderDescriptor(type);
  return type >= 0 && type <= ES_ENCODER_DELTARUN ? &kEncoders[type] : nullptr;
}

// Null for every type but ALLA, device types included; the answer is the very row that
// ES_Encoder_GetDescriptor gives for ALLA.
const ES_Descriptor* ES_Encoder_GetPairDescriptor(int32_t type) {
  return type == ES_ENCODER_ALLA ? &kEncoders[ES_ENCODER_ALLA] : nullptr;
}

// The delta run encoder answers -1 like an unknown type, although it has a descriptor; -1
// therefore can't serve as a test for a missing encoder.
int32_t ES_Encoder_GetInputKind(int32_t type) {
  if (type >= ES_ENCODER_DEVICE) return SIF_ES_GetEncoderInputKind(type);
  if (type == ES_ENCODER_NULL) return 1;
  if (type == ES_ENCODER_ALLA || type == ES_ENCODER_SQ21) return 2;
  return -1;
}

// The value is the descriptor's run line count: 2 for the delta run encoder, -1 for type 3, and 0
// when the type has no descriptor at all.
int32_t ES_Config_GetEncoderParam(const ES_SinkConfig* config) {
  const ES_Descriptor* d = ES_Encoder_GetDescriptor(config->encoderType);
  return d ? d->runLines : 0;
}

// ---------------------------------------------------------------- filters

ES_Stage* ES_Filter_Create(int32_t type, int32_t value1, int32_t value2, int32_t depthA, int32_t,
                           const ES_PlaneFormat* formatA, int32_t depthB, int32_t, const ES_PlaneFormat* formatB,
                           ES_Stage* downstream, ES_LinePool* pool, ES_Heap* heap) {
  if (type >= ES_FILTER_DEVICE)
    return SIF_ES_CreateV1Filter(type, value1, value2, depthA, formatA, depthB, formatB, downstream, pool, heap);
  switch (type) {
    case ES_FILTER_SEP2CONTONE:
      return ES_FilterSep2Contone_Create(value1, value2, depthA, formatA, depthB, formatB, downstream, pool, heap);
    case ES_FILTER_SCREEN: return ES_FilterScreen_Create(value1, value2, formatA, formatB, downstream, pool, heap);
    case ES_FILTER_TRAPPING:
      return ES_FilterTrapping_Create(value1, value2, formatA, formatB, downstream, pool, heap);
    default: return nullptr;
  }
}

const ES_Descriptor* ES_Filter_GetDescriptor(int32_t type) {
  if (type >= ES_FILTER_DEVICE) return SIF_ES_GetV1FilterDescriptor(type);
  return type >= 0 && type <= ES_FILTER_TRAPPING ? &kFilters[type] : nullptr;
}

// Stages don't record their type here, so the walk pairs the i-th stage with the i-th configured
// filter. The configuration must list the filters in the order used to create the chain, or a
// stage gets another one's table.
void ES_Filter_RebindChain(ES_Stage* head, const ES_SinkConfig* config) {
  ES_Stage* stage = head;
  for (int32_t i = 0; i < ES_FILTER_SLOTS && config->filterTypes[i] != 0 && stage; ++i) {
    const int32_t type = config->filterTypes[i];
    if (type == ES_FILTER_SEP2CONTONE) ES_FilterSep2Contone_Rebind(stage);
    if (type == ES_FILTER_SCREEN) ES_FilterScreen_Rebind(stage);
    if (type == ES_FILTER_TRAPPING) ES_FilterTrapping_Rebind(stage);
    if (type >= ES_FILTER_DEVICE) SIF_ES_InstallV1FilterOps(stage, config, type);
    // Reads the link through ES_FilterHead, which holds only for stages that keep downstream right
    // after their table. The encoder is never read this way, because the loop ends with the filter
    // list.
    stage = reinterpret_cast<ES_FilterHead*>(stage)->downstream;
  }
  // Past the last filter, stage is the encoder, or the head itself when no filters are configured.
  ES_Encoder_Rebind(stage, config);
}

// Walks from the encoder back to the head. Neighbours fit when output and accepted share at least
// one bit, but the head must accept run lines and nothing else. For {6, 5} with encoder 0, filter
// 5's output 2 fits the encoder's 7 and filter 6's output 4 fits filter 5's 4, yet the answer is 0
// because filter 6 accepts 7.
int32_t ES_Chain_Check(const int32_t filterTypes[], int32_t encoderType) {
  const ES_Descriptor* after = ES_Encoder_GetDescriptor(encoderType);
  if (!after) return 0;
  for (int32_t i = FilterCount(filterTypes) - 1; i >= 0; --i) {
    const ES_Descriptor* f = ES_Filter_GetDescriptor(filterTypes[i]);
    if (!f || (f->output & after->accepted) == 0) return 0;
    after = f;
  }
  return after->accepted == ES_INPUT_RUNLINES ? 1 : 0;
}

// Builds from the encoder backwards, since a filter needs its downstream stage when it is created,
// and returns the head. values1 and values2 run parallel to filterTypes. ES_Chain_Check is not
// called here, so a caller that wants the rule enforced must call it first.
ES_Stage* ES_Encoder_CreateChain(const int32_t filterTypes[], const int32_t values1[], const int32_t values2[],
                                 int32_t encoderType, int32_t param1, int32_t param2, int32_t depthA, int32_t extraA,
                                 const ES_PlaneFormat* formatA, int32_t depthB, int32_t extraB,
                                 const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* output,
                                 ES_Stage* extra, ES_Heap* heap) {
  const int32_t n = FilterCount(filterTypes);
  ES_Stage* stage = ES_Encoder_Create(encoderType, param1, param2, depthA, extraA, formatA, depthB, extraB, formatB,
                                      pool, output, extra, heap);
  // Nothing has been built yet, so there is no stage to destroy on this path.
  if (!stage) return nullptr;
  for (int32_t i = n - 1; i >= 0; --i) {
    ES_Stage* filter = ES_Filter_Create(filterTypes[i], values1[i], values2[i], depthA, extraA, formatA, depthB,
                                        extraB, formatB, stage, pool, heap);
    if (!filter) {
      // Each stage destroys the one downstream of it; the encoder drops a
      // pool reference it was given, so take one for it first.
      ES_LinePool_AddRef(pool);
      stage->ops.Destroy(stage);
      return nullptr;
    }
    stage = filter;
  }
  return stage;
}
