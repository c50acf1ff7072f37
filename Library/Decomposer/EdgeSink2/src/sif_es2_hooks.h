#pragma once
// What the second-generation edge sink takes from the device layer: its
// encoders, filters and sinks of the second generation, their descriptors
// and default tables, and its two lookup tables. The device layer has no
// encoder, filter or sink of its own yet: every creation answers none and
// every unknown type no descriptor; the lookup tables are complete.
#include "es_stage2.h"
#include "sif_es_hooks.h"

struct SIF_OutputWriter;

ES_Encoder2* SIF_ES_CreateEncoder2(int32_t type, const ES_Encoder2Args* args);
const ES_Descriptor* SIF_ES_GetEncoder2Descriptor(int32_t type);
void SIF_ES_ResetEncoder2Slots(ES_Encoder2* stage, const ES_SinkConfig* config);

ES_Encoder2* SIF_ES_CreateFilter(int32_t code, int32_t value, int32_t parameter, int32_t bitsA,
                                 const ES_PlaneFormat* formatA, int32_t bitsB, const ES_PlaneFormat* formatB,
                                 ES_Encoder2* inner, ES_LinePool* pool, ES_Heap* memory);
const ES_Descriptor* SIF_ES_GetFilterDescriptor(int32_t code);
// Tests stand in for the device layer's filters; null restores it.
using SIF_ES_FilterCreator = ES_Encoder2* (*)(int32_t code, int32_t value, int32_t parameter, ES_Encoder2* inner,
                                              ES_LinePool* pool, ES_Heap* memory);
void SIF_ES_SetFilterCreator(SIF_ES_FilterCreator creator);
void SIF_ES_ResetFilterSlots(ES_Encoder2* stage, const ES_SinkConfig* config, int32_t code);

int32_t SIF_ES_IsSink2Type(const ES_SinkConfig* config);
// The device sink's own needs added to the chain's descriptor.
int32_t SIF_ES_AddSink2Needs(const ES_SinkConfig* config, ES_Descriptor* sum);
ES_Formatter2* SIF_ES_CreateSink2(const ES_SinkConfig* config, ES_LinePool* pool, int32_t resolutionX,
                                  int32_t resolutionY, const int32_t* layouts, SIF_StreamSet* const streams[4],
                                  SIF_OutputWriter* writer, const uint8_t* table16, const uint8_t* table256,
                                  ES_Heap* memory, SIF_DeviceContext* device);

// The tag tables (SIF_ES_GetTable16, SIF_ES_GetTable256) are the device
// layer's one pair, shared with the first generation.
