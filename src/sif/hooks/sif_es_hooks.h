#pragma once
// The device layer as the first-generation edge sink sees it: its sinks
// (formatter codes 8 and 9), its encoder (type 0x1000) and its filter (the
// halftone, code 0x1000), their descriptors and operation installers, and
// the two tag tables. Every hook dispatches through the device type table
// (sif_es_dispatch.h); a code that the table does not know answers null,
// 0 or nothing, and the caller reports the failure.
#include "EdgeSink/es_types.h"

ES_Stage* SIF_ES_CreateEncoder(int32_t type, int32_t param1, int32_t param2, int32_t depthA, int32_t extraA,
                               const ES_PlaneFormat* formatA, int32_t depthB, int32_t extraB,
                               const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* output, ES_Stage* extra,
                               ES_Heap* heap);
const ES_Descriptor* SIF_ES_GetEncoderDescriptor(int32_t type);
int32_t SIF_ES_GetEncoderInputKind(int32_t type);
void SIF_ES_InstallEncoderOps(ES_Stage* encoder, const ES_SinkConfig* config);
int32_t SIF_ES_IsSinkType(const ES_SinkConfig* config);
ES_Formatter* SIF_ES_CreateSink(const ES_SinkConfig* config, ES_LinePool* pool, int32_t main, RQ_WriteCallback write,
                                int32_t param1, int32_t param2, ES_Heap* heap);
// 1 when the code's operations were installed, else 0.
int32_t SIF_ES_InstallSinkOps(ES_Formatter* formatter, int32_t type);
ES_Stage* SIF_ES_CreateV1Filter(int32_t type, int32_t value1, int32_t value2, int32_t depthA,
                                const ES_PlaneFormat* formatA, int32_t depthB, const ES_PlaneFormat* formatB,
                                ES_Stage* downstream, ES_LinePool* pool, ES_Heap* heap);
const ES_Descriptor* SIF_ES_GetV1FilterDescriptor(int32_t type);
void SIF_ES_InstallV1FilterOps(ES_Stage* filter, const ES_SinkConfig* config, int32_t type);

// The device layer's tag tables: object tag to tag code (16 entries) and
// tag code back to object tag (256 entries). Constant for the process.
const uint8_t* SIF_ES_GetTable16();
const uint8_t* SIF_ES_GetTable256();
// Entry of the 256-entry table; -1 for an index of 256 or more.
int32_t SIF_ES_LookupTable256(int32_t value);
