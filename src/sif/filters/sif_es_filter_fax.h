#pragma once
// The fax filter (code 0x3007): every line centred on the fax paper's line
// (scaled from 200 dpi to the output resolution) and 8 mm of lines cut
// from each band, split between its top and its bottom.
#include <cstdint>

#include "EdgeSink2/es_stage2.h"

inline constexpr int32_t SIF_ES_FILTER_FAX = 0x3007;

// The set-up value is not used. Null when the heap has no room or the
// input kind is not accepted.
ES_Encoder2* SIF_ES_FaxFilter_Create(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                                     int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next,
                                     ES_LinePool* pool, ES_Heap* allocator);
// The stage table has no room for the device context at page start: the
// filter takes it from the configuration here (null keeps the one it has).
void SIF_ES_FaxFilter_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config);
