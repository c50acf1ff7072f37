#pragma once
// The halftone filter (code 0x3005; the same record serves as the
// first-generation device filter 0x1000, the two stage tables sharing one
// layout): 8-bit run lines screened to 1 bit against a threshold cell of
// the device's resource library (ordered dither).
#include <cstdint>

#include "EdgeSink2/es_stage2.h"

inline constexpr int32_t SIF_ES_FILTER_HALFTONE = 0x3005;
inline constexpr int32_t SIF_ES_V1FILTER_HALFTONE = 0x1000;

// The screen number is the set-up value (in fax mode the output resolution
// chooses it). Null when the heap has no room or the input kind has no
// run lines (bit 0). The filter holds a reference on the pool.
ES_Encoder2* SIF_ES_Halftone_Create(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                                    int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next,
                                    ES_LinePool* pool, ES_Heap* allocator);
// The stage table has no room for the device context at page start: the
// filter takes it from the configuration here (null keeps the one it has).
void SIF_ES_Halftone_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config);

