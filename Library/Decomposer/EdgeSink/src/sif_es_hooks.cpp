// The device layer's first-generation stages are not built: none exists.
// Its tag tables are: the ALLA coders read them.
#include "sif_es_hooks.h"

// Answers the device layer's hooks with fixed results: creators and descriptor getters return
// null, and rebinding changes nothing. SIF_ES_IsSinkType still tells two formatter types from the
// rest, so a true answer does not promise that SIF_ES_CreateSink yields a sink. The two tag tables
// are constant data and need no set-up call.
ES_Stage* SIF_ES_CreateEncoder(int32_t, int32_t, int32_t, int32_t, int32_t, const ES_PlaneFormat*, int32_t, int32_t,
                               const ES_PlaneFormat*, ES_LinePool*, ES_Buffer*, ES_Stage*, ES_Heap*) {
  return nullptr;
}
const ES_Descriptor* SIF_ES_GetEncoderDescriptor(int32_t) { return nullptr; }
int32_t SIF_ES_GetEncoderInputKind(int32_t) { return 1; }
void SIF_ES_RebindEncoder(ES_Stage*, const ES_SinkConfig*) {}
int32_t SIF_ES_IsSinkType(const ES_SinkConfig* config) {
  return config->formatterType == ES_FORMATTER_DEVICE_8 || config->formatterType == ES_FORMATTER_DEVICE_9;
}
ES_Formatter* SIF_ES_CreateSink(const ES_SinkConfig*, ES_LinePool*, int32_t, RQ_WriteCallback, int32_t, int32_t,
                                ES_Heap*) {
  return nullptr;
}
int32_t SIF_ES_RebindSink(ES_Formatter*, int32_t) { return 0; }
ES_Stage* SIF_ES_CreateV1Filter(int32_t, int32_t, int32_t, int32_t, const ES_PlaneFormat*, int32_t,
                                const ES_PlaneFormat*, ES_Stage*, ES_LinePool*, ES_Heap*) {
  return nullptr;
}
const ES_Descriptor* SIF_ES_GetV1FilterDescriptor(int32_t) { return nullptr; }
void SIF_ES_RebindV1Filter(ES_Stage*, const ES_SinkConfig*, int32_t) {}

namespace {

// Image pixels (tag 2) travel as code 255, every other tag as 0.
constexpr uint8_t kTable16[16] = {0, 0, 255, 0};

// Reverse of kTable16: code 255 gives tag 2 and every other code gives 0. Tags 1 and 3 therefore
// come back as 0 after a round trip.
struct Table256 {
  uint8_t entries[256] = {};
  constexpr Table256() { entries[255] = 2; }
};
constexpr Table256 kTable256{};

}  // namespace

const uint8_t* SIF_ES_GetTable16() { return kTable16; }
const uint8_t* SIF_ES_GetTable256() { return kTable256.entries; }
// The unsigned char parameter keeps the index within the 256 entries.
int32_t SIF_ES_LookupTable256(unsigned char code) { return kTable256.entries[code]; }
