#pragma once
// The trapping filter (code 0x3001): on colour pages, the colours next to
// a dark area spread under its edge, and dark pixels with little colour
// may get fixed colour values; parameters from the device's table 104.
#include <cstdint>

#include "EdgeSink2/es_stage2.h"

inline constexpr int32_t SIF_ES_FILTER_TRAPPING = 0x3001;

// The set-up value is not used. Null when the heap has no room or the
// input kind is not accepted.
ES_Encoder2* SIF_ES_Trapping_Create(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                                    int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next,
                                    ES_LinePool* pool, ES_Heap* allocator);
// Takes the device context from the configuration (null keeps the one it
// has).
void SIF_ES_Trapping_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config);
