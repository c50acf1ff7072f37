#pragma once
// The trim filter (code 0x3006): bands wider than the set-up value lose
// half of the excess on the left and the rest on the right.
#include <cstdint>

#include "EdgeSink2/es_stage2.h"

inline constexpr int32_t SIF_ES_FILTER_TRIM = 0x3006;

// Null when the heap has no room, the input kind is not accepted or the
// target width is below 1.
ES_Encoder2* SIF_ES_Trim_Create(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                                int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next, ES_LinePool* pool,
                                ES_Heap* allocator);
// The configuration is not read.
void SIF_ES_Trim_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config);
