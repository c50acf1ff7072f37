// The hooks through which the edge sinks reach the device layer: each looks
// its code up in the device type table and calls that row's function.
#include "sif_es_hooks.h"

#include "sif_es2_hooks.h"
#include "sif_es_dispatch.h"

namespace {

// Image pixels (tag 2) travel as code 255, every other tag as 0.
constexpr uint8_t kTable16[16] = {0, 0, 255, 0};

struct Table256 {
  uint8_t entries[256] = {};
  constexpr Table256() { entries[255] = 2; }
};
constexpr Table256 kTable256{};

constexpr int32_t kProductionSink = 0x6200;

SIF_ES_FilterCreator g_filterCreator = nullptr;
SIF_ES_FilterInstaller g_filterInstaller = nullptr;

}  // namespace

// ------------------------------------------------------- first generation

ES_Stage* SIF_ES_CreateEncoder(int32_t type, int32_t param1, int32_t param2, int32_t depthA, int32_t extraA,
                               const ES_PlaneFormat* formatA, int32_t depthB, int32_t extraB,
                               const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* output, ES_Stage* extra,
                               ES_Heap* heap) {
  const SIF_ES_EncoderType* row = SIF_ES_FindEncoderType(type);
  if (!row || !row->create) return nullptr;
  // The factory's extra stage slot carries the optional second code buffer.
  return row->create(param1, param2, depthA, extraA, formatA, depthB, extraB, formatB, pool, output,
                     reinterpret_cast<ES_Buffer*>(extra), heap);
}

const ES_Descriptor* SIF_ES_GetEncoderDescriptor(int32_t type) {
  const SIF_ES_EncoderType* row = SIF_ES_FindEncoderType(type);
  return row ? &row->descriptor : nullptr;
}

int32_t SIF_ES_GetEncoderInputKind(int32_t) { return 1; }

void SIF_ES_InstallEncoderOps(ES_Stage* encoder, const ES_SinkConfig* config) {
  const SIF_ES_EncoderType* row = SIF_ES_FindEncoderType(config->encoderType);
  if (row && row->install) row->install(encoder, config);
}

int32_t SIF_ES_IsSinkType(const ES_SinkConfig* config) { return SIF_ES_FindSinkType(config->formatterType) ? 1 : 0; }

ES_Formatter* SIF_ES_CreateSink(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main, RQ_WriteCallback write,
                                int32_t param1, int32_t param2, ES_Heap* heap) {
  const SIF_ES_SinkType* row = SIF_ES_FindSinkType(config->formatterType);
  if (!row || !row->create) return nullptr;
  return row->create(config, pool, main, write, param1, param2, heap);
}

int32_t SIF_ES_InstallSinkOps(ES_Formatter* formatter, int32_t type) {
  const SIF_ES_SinkType* row = SIF_ES_FindSinkType(type);
  if (!row || !row->install) return 0;
  row->install(formatter);
  return 1;
}

ES_Stage* SIF_ES_CreateV1Filter(int32_t type, int32_t value1, int32_t value2, int32_t depthA,
                                const ES_PlaneFormat* formatA, int32_t depthB, const ES_PlaneFormat* formatB,
                                ES_Stage* downstream, ES_LinePool* pool, ES_Heap* heap) {
  const SIF_ES_FilterType* row = SIF_ES_FindV1FilterType(type);
  if (!row || !row->create) return nullptr;
  // The two stage tables share one layout (es_stage_forward.h).
  return reinterpret_cast<ES_Stage*>(row->create(value1, value2, depthA, formatA, depthB, formatB,
                                                 reinterpret_cast<ES_Encoder2*>(downstream), pool, heap));
}

const ES_Descriptor* SIF_ES_GetV1FilterDescriptor(int32_t type) {
  const SIF_ES_FilterType* row = SIF_ES_FindV1FilterType(type);
  return row ? &row->descriptor : nullptr;
}

void SIF_ES_InstallV1FilterOps(ES_Stage* filter, const ES_SinkConfig* config, int32_t type) {
  const SIF_ES_FilterType* row = SIF_ES_FindV1FilterType(type);
  if (row && row->install) row->install(reinterpret_cast<ES_Encoder2*>(filter), config);
}

const uint8_t* SIF_ES_GetTable16() { return kTable16; }
const uint8_t* SIF_ES_GetTable256() { return kTable256.entries; }
int32_t SIF_ES_LookupTable256(int32_t value) {
  return value >= 0 && value < 256 ? kTable256.entries[value] : -1;
}

// ------------------------------------------------------ second generation

ES_Encoder2* SIF_ES_CreateEncoder2(int32_t type, const ES_Encoder2Args* args) {
  const SIF_ES_Encoder2Type* row = SIF_ES_FindEncoder2Type(type);
  return row && row->create ? row->create(args) : nullptr;
}

const ES_Descriptor* SIF_ES_GetEncoder2Descriptor(int32_t type) {
  const SIF_ES_Encoder2Type* row = SIF_ES_FindEncoder2Type(type);
  return row ? &row->descriptor : nullptr;
}

int32_t SIF_ES_GetEncoder2InputKind(int32_t) { return 1; }

void SIF_ES_InstallEncoder2Ops(ES_Encoder2* stage, const ES_SinkConfig* config) {
  const SIF_ES_Encoder2Type* row = SIF_ES_FindEncoder2Type(config->encoderType);
  if (row && row->install) row->install(stage, config);
}

ES_Encoder2* SIF_ES_CreateFilter(int32_t code, int32_t value, int32_t inputKind, int32_t depthA,
                                 const ES_PlaneFormat* planeA, int32_t depthB, const ES_PlaneFormat* planeB,
                                 ES_Encoder2* next, ES_LinePool* pool, ES_Heap* memory) {
  if (g_filterCreator) return g_filterCreator(code, value, inputKind, next, pool, memory);
  const SIF_ES_FilterType* row = SIF_ES_FindFilterType(code);
  if (!row || !row->create) return nullptr;
  return row->create(value, inputKind, depthA, planeA, depthB, planeB, next, pool, memory);
}

const ES_Descriptor* SIF_ES_GetFilterDescriptor(int32_t code) {
  const SIF_ES_FilterType* row = SIF_ES_FindFilterType(code);
  return row ? &row->descriptor : nullptr;
}

void SIF_ES_SetFilterCreator(SIF_ES_FilterCreator creator, SIF_ES_FilterInstaller installer) {
  g_filterCreator = creator;
  g_filterInstaller = creator ? installer : nullptr;
}

void SIF_ES_InstallFilterOps(ES_Encoder2* stage, const ES_SinkConfig* config, int32_t code) {
  // Stages made by a stand-in creator need not be the device's records:
  // they take the stand-in's installer, if any, never the device's.
  if (g_filterCreator) {
    if (g_filterInstaller) g_filterInstaller(stage, config, code);
    return;
  }
  const SIF_ES_FilterType* row = SIF_ES_FindFilterType(code);
  if (row && row->install) row->install(stage, config);
}

int32_t SIF_ES_IsSink2Type(const ES_SinkConfig* config) { return config->formatterType == kProductionSink ? 1 : 0; }

int32_t SIF_ES_AddSink2Needs(const ES_SinkConfig* config, ES_Descriptor* sum) {
  const SIF_ES_Sink2Type* row = SIF_ES_FindSink2Type(config->formatterType);
  return row && row->needs ? row->needs(config, sum) : 0;
}

ES_Formatter2* SIF_ES_CreateSink2(const ES_SinkConfig* config, ES_LinePool* pool, int32_t resolutionX,
                                  int32_t resolutionY, const int32_t* encoderParams, SIF_StreamSet* const streams[4],
                                  void* spareStream, SIF_OutputWriter* output, const uint8_t* table16,
                                  const uint8_t* table256, ES_Heap* memory, SIF_DeviceContext* device) {
  const SIF_ES_Sink2Type* row = SIF_ES_FindSink2Type(config->formatterType);
  if (!row) return nullptr;
  if (row->create)
    return row->create(config, pool, resolutionX, resolutionY, encoderParams, streams[0], streams[1], streams[2],
                       streams[3], spareStream, output, table16, table256, memory, device);
  if (row->createSubset)
    return row->createSubset(config, pool, resolutionX, resolutionY, streams[0], streams[1], output, table16,
                             table256, memory, device);
  return nullptr;
}

int32_t SIF_ES_InstallSink2Ops(ES_Formatter2* sink, int32_t code) {
  const SIF_ES_Sink2Type* row = SIF_ES_FindSink2Type(code);
  if (!row || !row->install) return 0;
  row->install(sink);
  return 1;
}
