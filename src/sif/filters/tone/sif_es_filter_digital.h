#pragma once
// The digital filter (code 0x3004): a seven-tap symmetric kernel run along
// every line, one kernel set for image pixels (object class 2) and one for
// the rest, both fetched from the device's resource library at every band.
#include <cstdint>

#include "EdgeSink2/es_stage2.h"

inline constexpr int32_t SIF_ES_FILTER_DIGITAL = 0x3004;

// The set-up value names the two kernel resources: bits 8 and up the one
// of other pixels, the low byte (signed) the one of image pixels. Null
// when the heap has no room or the input kind is not accepted.
ES_Encoder2* SIF_ES_DigitalFilter_Create(int32_t value, int32_t inputKind, int32_t depthA,
                                         const ES_PlaneFormat* planeA, int32_t depthB, const ES_PlaneFormat* planeB,
                                         ES_Encoder2* next, ES_LinePool* pool, ES_Heap* allocator);
// Takes the device context from the configuration (null keeps the one it
// has).
void SIF_ES_DigitalFilter_InstallOps(ES_Encoder2* stage, const ES_SinkConfig* config);
