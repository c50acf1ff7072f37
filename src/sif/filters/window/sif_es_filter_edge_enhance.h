#pragma once
// The edge enhancement filter (code 0x3002): per component, pixels at a
// strong gradient or on a thin line take the device's output-table value;
// thresholds and table from the device's resource table 105.
#include <cstdint>

#include "EdgeSink2/es_stage2.h"

inline constexpr int32_t SIF_ES_FILTER_EDGE_ENHANCE = 0x3002;

// The set-up value is the entry of table 105 (below 1: entry 1). Null when
// the heap has no room or the input kind is not accepted.
ES_Encoder2* SIF_ES_EdgeEnhance_Create(int32_t value, int32_t inputKind, int32_t depthA,
                                       const ES_PlaneFormat* planeA, int32_t depthB, const ES_PlaneFormat* planeB,
                                       ES_Encoder2* next, ES_LinePool* pool, ES_Heap* allocator);
// Takes the device context from the configuration (null keeps the one it
// has).
void SIF_ES_EdgeEnhance_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config);
