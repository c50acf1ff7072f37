#pragma once
// The first-generation device sinks: the line-framing sink (formatter code
// 8), which frames every coded line as a data record and runs of blank
// lines as skip records, and its predecessor of the production sink (code
// 9), which writes each plane of a page as one data record.
#include <cstdint>

#include "EdgeSink/es_types.h"

ES_Formatter* SIF_ES_EdgeSinkLine_Create(const ES_SinkConfig* config, ES_LinePool* linePool, int32_t unusedFlag,
                                         RQ_WriteCallback write, int32_t xResolution, int32_t yResolution,
                                         ES_Heap* allocator);
void SIF_ES_EdgeSinkLine_InstallOps(ES_Formatter* sink);

ES_Formatter* SIF_ES_EdgeSinkBrask_Create(const ES_SinkConfig* config, ES_LinePool* linePool, int32_t unusedFlag,
                                          RQ_WriteCallback write, int32_t xResolution, int32_t yResolution,
                                          ES_Heap* allocator);
void SIF_ES_EdgeSinkBrask_InstallOps(ES_Formatter* sink);
// The first-generation filter list in the order 9, 7, 8 with input kinds;
// -1 when the screen check fails (8 missing at depth 1, or present without).
int32_t SIF_ES_EdgeSinkBrask_OrderFilters(ES_SinkConfig* config, int32_t inputKinds[16], int32_t* lastKind);
