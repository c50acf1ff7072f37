#pragma once
// The tone-curve filter (code 0x3003): every sample of a line scaled by the
// set-up's percentage (0 to 100), rounded.
#include <cstdint>

#include "EdgeSink2/es_stage2.h"

inline constexpr int32_t SIF_ES_FILTER_TRC = 0x3003;

// Null when the heap has no room or the input kind is not accepted.
ES_Encoder2* SIF_ES_TRC_Create(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                               int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next, ES_LinePool* pool,
                               ES_Heap* allocator);
// The filter reads no device resource; the configuration is not used.
void SIF_ES_TRC_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config);
