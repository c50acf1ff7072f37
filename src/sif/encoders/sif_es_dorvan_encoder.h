#pragma once
// The pass-through device encoder (first-generation type 0x1000): every run
// line expanded into pixels and its bytes written unchanged into the code
// buffer.
#include <cstdint>

#include "EdgeSink/es_types.h"

inline constexpr int32_t SIF_ES_ENCODER_DORVAN = 0x1000;

// second: an optional further code buffer, flushed at the end of each band.
ES_Stage* SIF_ES_DorvanEncoder_Create(int32_t parameter, int32_t inputKind, int32_t depthA, int32_t extraA,
                                      const ES_PlaneFormat* planeA, int32_t depthB, int32_t extraB,
                                      const ES_PlaneFormat* planeB, ES_LinePool* pool, ES_Buffer* output,
                                      ES_Buffer* second, ES_Heap* heap);
// The configuration is not read.
void SIF_ES_DorvanEncoder_InstallOps(ES_Stage* stage, const ES_SinkConfig* config);
