// The device layer's side of the second-generation edge sink, as far as it
// exists: descriptors of its encoder types.
#include "sif_es2_hooks.h"


namespace {

constexpr ES_Descriptor kDeviceEncoder{2, 0, 0, 0, 0, 0, 1, 1};

}  // namespace

ES_Encoder2* SIF_ES_CreateEncoder2(int32_t, const ES_Encoder2Args*) { return nullptr; }

// Both types share one descriptor with static storage, so the pointer stays valid and must not be
// freed. A descriptor does not promise an encoder: SIF_ES_CreateEncoder2 still returns null for
// 0x1000.
const ES_Descriptor* SIF_ES_GetEncoder2Descriptor(int32_t type) {
  return type == 0x1000 || type == 0x2101 ? &kDeviceEncoder : nullptr;
}

void SIF_ES_ResetEncoder2Slots(ES_Encoder2*, const ES_SinkConfig*) {}

// Shared by the whole program and kept until the next set, so a test that installs a creator must
// set null again afterwards.
static SIF_ES_FilterCreator g_filterCreator = nullptr;

ES_Encoder2* SIF_ES_CreateFilter(int32_t code, int32_t value, int32_t parameter, int32_t, const ES_PlaneFormat*,
                                 int32_t, const ES_PlaneFormat*, ES_Encoder2* inner, ES_LinePool* pool,
                                 ES_Heap* memory) {
  // The bit counts and plane formats are not passed on. Without a creator, inner is left
  // untouched.
  return g_filterCreator ? g_filterCreator(code, value, parameter, inner, pool, memory) : nullptr;
}

void SIF_ES_SetFilterCreator(SIF_ES_FilterCreator creator) { g_filterCreator = creator; }

const ES_Descriptor* SIF_ES_GetFilterDescriptor(int32_t) { return nullptr; }

void SIF_ES_ResetFilterSlots(ES_Encoder2*, const ES_SinkConfig*, int32_t) {}

// Reads config unchecked, so it must not be null. Type 0x6200 answers 1, yet SIF_ES_CreateSink2
// still returns null for it.
int32_t SIF_ES_IsSink2Type(const ES_SinkConfig* config) { return config->formatterType == 0x6200 ? 1 : 0; }

// Leaves the sum as it was.
int32_t SIF_ES_AddSink2Needs(const ES_SinkConfig*, ES_Descriptor*) { return 0; }

ES_Formatter2* SIF_ES_CreateSink2(const ES_SinkConfig*, ES_LinePool*, int32_t, int32_t, const int32_t*,
                                  SIF_StreamSet* const[4], SIF_OutputWriter*, const uint8_t*, const uint8_t*, ES_Heap*,
                                  SIF_DeviceContext*) {
  return nullptr;
}

