#pragma once
// The production device sink (formatter code 0x6200): runs the page through
// its ordered device filters into the ALLA2 or LRLE2 encoder, which writes
// one plane file per stream; at the end of the page it has the page-size
// limiter re-code an over-large colour page and writes the page to the
// device output as a command stream: job header, page header, one data
// record with all planes, page end, job end.
#include <cstdint>

#include "EdgeSink2/es_stage2.h"
#include "EdgeSink/es_types.h"
#include "Imager/rq_types.h"

struct SIF_StreamSet;
struct SIF_OutputWriter;
struct SIF_ES_PageLimiter;

struct SIF_ES_EdgeSink2Brask {
  ES_Formatter head;
  ES_Heap* allocator;
  ES_Encoder2* chain;
  SIF_StreamSet* setA;
  SIF_StreamSet* setB;
  SIF_StreamSet* setC;
  SIF_StreamSet* setD;
  SIF_ES_PageLimiter* limiter;
  SIF_OutputWriter* output;
  ES_LinePool* linePool;
  ES_SinkConfig config;  // with the ordered filter list
  int32_t encoderParamsA[7];
  int32_t encoderParamsB[7];
  int32_t pageKind;
  int32_t depth;  // -999: no page
  const ES_PlaneFormat* plane;
  // Band block: band plane record, width, line count, lines received, the
  // selected plane record.
  ES_PlaneFormat bandPlane;
  int32_t width;
  int32_t lineCount;
  int32_t linesReceived;
  ES_PlaneFormat selectedPlane;
  SIF_PageRecord page;
  int32_t pageNumber;
  int32_t planeCount;
  uint8_t jobValue;
  SIF_DeviceContext* device;
  // Trim value of the ordered list (page width limit), 0 without trim.
  int32_t trimValue;
  // Command-stream writes that failed in this job.
  int32_t failedWrites;
  // Stream sizes of the last page (unused streams 0).
  uint32_t sizes[5];
};

// The filter list in the sink's fixed order, with input kinds; 0, or -1
// when the screen check fails (a screen filter missing at depth 1, or one
// present without a 1-bit depth). trimValue: the rounded trim value, 0
// without trim.
int32_t SIF_ES_EdgeSink2Brask_OrderFilters(ES_SinkConfig* config, int32_t inputKinds[16], int32_t* trimValue);

ES_Formatter* SIF_ES_EdgeSink2Brask_Create(const ES_SinkConfig* config, ES_LinePool* linePool, int32_t xResolution,
                                           int32_t yResolution, const int32_t* encoderParams, SIF_StreamSet* setA,
                                           SIF_StreamSet* setB, SIF_StreamSet* setC, SIF_StreamSet* setD,
                                           void* spareStream, SIF_OutputWriter* output, const uint8_t* smallTable,
                                           const uint8_t* largeTable, ES_Heap* allocator, SIF_DeviceContext* device);
void SIF_ES_EdgeSink2Brask_InstallOps(ES_Formatter* sink);
