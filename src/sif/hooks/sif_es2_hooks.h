#pragma once
// The device layer as the second-generation edge sink sees it: its encoder
// (0x2101 JBIG; descriptors also of 0x1000), its filters (0x3001 to 0x3007),
// its sinks (0x6200 production, 0x6201 JBIG), their descriptors and
// operation installers. Every hook dispatches through the device type table
// (sif_es_dispatch.h); other codes answer null, 0 or nothing.
#include "EdgeSink2/es_stage2.h"
#include "sif_es_hooks.h"

struct SIF_OutputWriter;

ES_Encoder2* SIF_ES_CreateEncoder2(int32_t type, const ES_Encoder2Args* args);
const ES_Descriptor* SIF_ES_GetEncoder2Descriptor(int32_t type);
int32_t SIF_ES_GetEncoder2InputKind(int32_t type);
void SIF_ES_InstallEncoder2Ops(ES_Encoder2* stage, const ES_SinkConfig* config);

ES_Encoder2* SIF_ES_CreateFilter(int32_t code, int32_t value, int32_t inputKind, int32_t depthA,
                                 const ES_PlaneFormat* planeA, int32_t depthB, const ES_PlaneFormat* planeB,
                                 ES_Encoder2* next, ES_LinePool* pool, ES_Heap* memory);
const ES_Descriptor* SIF_ES_GetFilterDescriptor(int32_t code);
// Tests stand in for the device layer's filters; null restores it.
using SIF_ES_FilterCreator = ES_Encoder2* (*)(int32_t code, int32_t value, int32_t parameter, ES_Encoder2* inner,
                                              ES_LinePool* pool, ES_Heap* memory);
using SIF_ES_FilterInstaller = void (*)(ES_Encoder2* stage, const ES_SinkConfig* config, int32_t code);
// The stand-in's stages get its installer (none: they take no installer).
void SIF_ES_SetFilterCreator(SIF_ES_FilterCreator creator, SIF_ES_FilterInstaller installer = nullptr);
void SIF_ES_InstallFilterOps(ES_Encoder2* stage, const ES_SinkConfig* config, int32_t code);

// True for 0x6200 only (0x6201 is created, but not announced).
int32_t SIF_ES_IsSink2Type(const ES_SinkConfig* config);
// The device sink's own needs added to the chain's descriptor.
int32_t SIF_ES_AddSink2Needs(const ES_SinkConfig* config, ES_Descriptor* sum);
// streams: the plane-stream sets A (write), B (read A), C (write), D (read C).
ES_Formatter2* SIF_ES_CreateSink2(const ES_SinkConfig* config, ES_LinePool* pool, int32_t resolutionX,
                                  int32_t resolutionY, const int32_t* encoderParams, SIF_StreamSet* const streams[4],
                                  void* spareStream, SIF_OutputWriter* output, const uint8_t* table16,
                                  const uint8_t* table256, ES_Heap* memory, SIF_DeviceContext* device);
// 1 when the code's operations were installed (0x6200), else 0.
int32_t SIF_ES_InstallSink2Ops(ES_Formatter2* sink, int32_t code);

// The tag tables (SIF_ES_GetTable16, SIF_ES_GetTable256) are the device
// layer's one pair, shared with the first generation.
