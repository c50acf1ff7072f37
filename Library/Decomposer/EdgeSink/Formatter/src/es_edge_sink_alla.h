#pragma once
// The record the ALLA, image-language and separated ALLA formatters share.
#include "EdgeSink/src/es_internal.h"

struct ES_EdgeSinkALLA {
  ES_FormatterOps ops;
  ES_Heap* heap;
  ES_Stage* encoder;
  ES_Buffer* output;
  ES_LinePool* pool;
  ES_SinkConfig config;
  int32_t resolutionX;  // separated formatter
  int32_t resolutionY;
  int32_t pages;
  int32_t bufferKind;
  // Selected set.
  int32_t set;
  int32_t depth;  // -999 when none
  int32_t extraCode;
  int32_t extraTop;
  const ES_PlaneFormat* format;
  // Page.
  ES_PlaneFormat input;
  int32_t width;
  int32_t height;
  ES_PlaneFormat output_format;
  int32_t lineBytes;
};

// The ALLA formatters' state behind their formatter handle.
inline ES_EdgeSinkALLA* ES_EdgeSinkALLA_From(ES_Formatter* f) { return reinterpret_cast<ES_EdgeSinkALLA*>(f); }

// Window size of the formatters' output buffers.
int32_t ES_EdgeSinkALLA_BufferSize(const ES_SinkConfig* config, int32_t encoderType, const ES_LinePool* pool);
int32_t ES_EdgeSinkALLA_SelectPlaneSet(ES_Formatter* f, int32_t set, intptr_t value);
int32_t ES_EdgeSinkALLA_ReleasePlaneSet(ES_Formatter* f, int32_t value);
int32_t ES_EdgeSinkALLA_StartJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t);
int32_t ES_EdgeSinkALLA_EndJob(ES_Formatter* f, intptr_t, intptr_t, intptr_t);
ES_RunLine* ES_EdgeSinkALLA_GetLine(ES_Formatter* f);
int32_t ES_EdgeSinkALLA_Destroy(ES_Formatter* f);
// Starts the buffer and the encoder for a page; 0 or the first failure.
int32_t ES_EdgeSinkALLA_BeginPage(ES_EdgeSinkALLA* a, void* area, int32_t size, int32_t width, int32_t height,
                                  const ES_PlaneFormat* format, ES_FilePair output);
// The record with its output buffer (kind, members one a pool byte for
// kind 5) and its encoder (type, first parameter); null when either
// cannot be made.
ES_EdgeSinkALLA* ES_EdgeSinkALLA_Make(const ES_SinkConfig* config, ES_LinePool* pool, int32_t kind,
                                      int32_t encoderType, int32_t encoderForm, RQ_WriteCallback write, int32_t rx,
                                      int32_t ry, ES_Heap* heap);
