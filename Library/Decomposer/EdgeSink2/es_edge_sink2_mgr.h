#pragma once
// The edge-sink set of a device context: line pool, main formatter, the
// store formatter, input buffer and decoder for stored pages, and the
// distributor that takes the job, page and line traffic.
#include "EdgeSink/es_types.h"
#include "Imager/gfx_stages.h"

struct ES_EdgeSinkSet {
  int32_t pageWidth;
  int32_t pageHeight;
  int32_t bytesPerPixel;
  int32_t resolutionX;
  int32_t resolutionY;
  ES_SinkConfig sinkConfig;
  ES_SinkConfig allaConfig;
  ES_Heap* memory;
  ES_LinePool* pool;
  ES_Formatter* formatter;
  ES_Formatter* allaFormatter;
  ES_Buffer* bandBuffer;
  ES_Stage* allaDecoder;
  ES_Distributor* distributor;
};

ES_EdgeSinkSet* ES_EdgeSink2Mgr_Create(const ES_EdgeSink2Args* args);
int32_t ES_EdgeSink2Mgr_Destroy(ES_EdgeSinkSet* set);
int32_t ES_EdgeSink2Mgr_StartJob(ES_EdgeSinkSet* set, intptr_t a, intptr_t b, intptr_t c);
int32_t ES_EdgeSink2Mgr_EndJob(ES_EdgeSinkSet* set, intptr_t a, intptr_t b, intptr_t c);
int32_t ES_EdgeSink2Mgr_StartPage(ES_EdgeSinkSet* set, int32_t flag, intptr_t page);
int32_t ES_EdgeSink2Mgr_EndPage(ES_EdgeSinkSet* set, int32_t a);
// streams: page write, page read, spare write, spare read. layouts: the
// output layout record (seven values of A, then of B), or null.
ES_Formatter* ES_EdgeSink2Mgr_CreateFormatter(const ES_SinkConfig* config, ES_LinePool* pool, int32_t resolutionX,
                                              int32_t resolutionY, const int32_t* layouts,
                                              SIF_StreamSet* const streams[4], void* spareStream,
                                              SIF_OutputWriter* writer, const uint8_t* table16,
                                              const uint8_t* table256, ES_Heap* memory, SIF_DeviceContext* device);
int32_t ES_EdgeSink2Mgr_AddFormatterNeeds(const ES_SinkConfig* config, ES_Descriptor* sum);
int32_t ES_EdgeSink2Mgr_SumDescriptors(ES_Descriptor* sum, const int32_t filterCodes[], int32_t encoderType);

// The sink configuration of the device context as the edge sink reads it.
ES_SinkConfig ES_EdgeSink2Mgr_Config(const SIF_SinkConfig* config);

// The stage table through which the device context reaches the set.
ES_EdgeSink2Stage ES_EdgeSink2Mgr_Stage();
