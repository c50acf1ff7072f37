#pragma once
// The device type table: every type code that the edge sinks hand to the
// device layer, with its creation function, its operation installer and
// its descriptor. The rows live in sif_es_dispatch.cpp; a type that is not
// built yet has a null create (and installer), so its creation answers null.
#include <cstdint>

#include "EdgeSink2/es_stage2.h"
#include "EdgeSink/es_types.h"

struct SIF_OutputWriter;
struct SIF_StreamSet;

// Second-generation device filters 0x3001 .. 0x3007, and the halftone again
// as the first-generation filter 0x1000 (the two stage tables have one
// layout; the first-generation hooks convert the record pointer).
using SIF_ES_FilterCreateFn = ES_Encoder2* (*)(int32_t value, int32_t inputKind, int32_t depthA,
                                               const ES_PlaneFormat* planeA, int32_t depthB,
                                               const ES_PlaneFormat* planeB, ES_Encoder2* next, ES_LinePool* pool,
                                               ES_Heap* allocator);
using SIF_ES_FilterInstallFn = void (*)(ES_Encoder2* filter, const ES_SinkConfig* config);
struct SIF_ES_FilterType {
  int32_t code;
  SIF_ES_FilterCreateFn create;
  SIF_ES_FilterInstallFn install;
  ES_Descriptor descriptor;
};

// Second-generation device encoders: 0x2101 JBIG stage (created), 0x1000
// (descriptor and installer only: the pass-through encoder).
using SIF_ES_Encoder2CreateFn = ES_Encoder2* (*)(const ES_Encoder2Args* args);
using SIF_ES_Encoder2InstallFn = void (*)(ES_Encoder2* encoder, const ES_SinkConfig* config);
struct SIF_ES_Encoder2Type {
  int32_t type;
  SIF_ES_Encoder2CreateFn create;
  SIF_ES_Encoder2InstallFn install;
  ES_Descriptor descriptor;
};

// First-generation device encoder 0x1000 (pass-through): the factory's
// arguments without the type.
using SIF_ES_EncoderCreateFn = ES_Stage* (*)(int32_t param1, int32_t inputKind, int32_t depthA, int32_t extraA,
                                             const ES_PlaneFormat* formatA, int32_t depthB, int32_t extraB,
                                             const ES_PlaneFormat* formatB, ES_LinePool* pool, ES_Buffer* output,
                                             ES_Buffer* second, ES_Heap* heap);
using SIF_ES_EncoderInstallFn = void (*)(ES_Stage* encoder, const ES_SinkConfig* config);
struct SIF_ES_EncoderType {
  int32_t type;
  SIF_ES_EncoderCreateFn create;
  SIF_ES_EncoderInstallFn install;
  ES_Descriptor descriptor;
};

// Installs a sink's nine operations on an existing record.
using SIF_ES_SinkInstallFn = void (*)(ES_Formatter* sink);

// Second-generation device sinks. 0x6200 takes every argument the sink set
// has; 0x6201 the subset: configuration, pool, resolutions, sets A and B,
// output, tables, allocator, device.
using SIF_ES_Sink2CreateFn = ES_Formatter* (*)(const ES_SinkConfig* config, ES_LinePool* pool, int32_t xResolution,
                                              int32_t yResolution, const int32_t* encoderParams,
                                              SIF_StreamSet* setA, SIF_StreamSet* setB, SIF_StreamSet* setC,
                                              SIF_StreamSet* setD, void* spareStream, SIF_OutputWriter* output,
                                              const uint8_t* smallTable, const uint8_t* largeTable,
                                              ES_Heap* allocator, SIF_DeviceContext* device);
using SIF_ES_Sink2SubsetCreateFn = ES_Formatter* (*)(const ES_SinkConfig* config, ES_LinePool* pool,
                                                    int32_t xResolution, int32_t yResolution, SIF_StreamSet* setA,
                                                    SIF_StreamSet* setB, SIF_OutputWriter* output,
                                                    const uint8_t* smallTable, const uint8_t* largeTable,
                                                    ES_Heap* allocator, SIF_DeviceContext* device);
// Adds the sink's own needs to the chain's descriptor; 1 when it did.
using SIF_ES_Sink2NeedsFn = int32_t (*)(const ES_SinkConfig* config, ES_Descriptor* sum);
struct SIF_ES_Sink2Type {
  int32_t code;
  SIF_ES_Sink2CreateFn create;              // all arguments, or
  SIF_ES_Sink2SubsetCreateFn createSubset;  // the subset
  SIF_ES_SinkInstallFn install;             // null: the hook installs nothing
  SIF_ES_Sink2NeedsFn needs;                // null: none beyond its chain's
};

// First-generation device sinks 8 and 9: the formatter factory's arguments.
using SIF_ES_SinkCreateFn = ES_Formatter* (*)(const ES_SinkConfig* config, ES_LinePool* pool, int32_t flag,
                                             RQ_WriteCallback write, int32_t xResolution, int32_t yResolution,
                                             ES_Heap* allocator);
struct SIF_ES_SinkType {
  int32_t code;
  SIF_ES_SinkCreateFn create;
  SIF_ES_SinkInstallFn install;
};

// The rows of a code, or null when the table has none.
const SIF_ES_FilterType* SIF_ES_FindFilterType(int32_t code);
const SIF_ES_FilterType* SIF_ES_FindV1FilterType(int32_t code);
const SIF_ES_Encoder2Type* SIF_ES_FindEncoder2Type(int32_t type);
const SIF_ES_EncoderType* SIF_ES_FindEncoderType(int32_t type);
const SIF_ES_Sink2Type* SIF_ES_FindSink2Type(int32_t code);
const SIF_ES_SinkType* SIF_ES_FindSinkType(int32_t code);
