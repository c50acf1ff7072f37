#pragma once
// The ALLA2 and LRLE2 page formatters: one encoder each, the page's
// variant, a 16-byte image header in the page streams, and at the end of
// every image the streams' sizes traced and the streams handed to the
// device context's output writer. The two differ only in what a kind
// record holds.
#include "EdgeSink2/es_stage2.h"

struct SIF_StreamSet;
struct SIF_OutputWriter;

// What a kind's header function answers. The first two are the image
// start's own answer as they stand (0 started, 1 refused).
enum ES_PageHeaderResult : int32_t {
  ES_PAGE_HEADER_NONE = 0,     // nothing to write
  ES_PAGE_HEADER_REFUSED = 1,  // the image is refused
  ES_PAGE_HEADER_MADE = 2,     // `bytes` filled
};

struct ES_PageFormatter2Kind {
  int32_t encoderType;  // required: 0x2001 or 0x2002
  const char* path;  // source path in failure reports
  const char* name;  // in the trace: "ALLA2", "LRLE2"
  const char* const* extensions;  // ten entries
  // Header by stream count, colour model and tag (an ES_PageHeaderResult);
  // when made, `toAll` tells whether every stream gets it.
  int32_t (*header)(int32_t streams, int32_t model, bool tag, int32_t width, int32_t height, uint8_t bytes[16],
                    bool* toAll);
};

ES_Formatter2* ES_PageFormatter2_Create(const ES_PageFormatter2Kind* kind, const ES_SinkConfig* config,
                                        ES_LinePool* pool, const int32_t* layouts, SIF_StreamSet* writeStreams,
                                        SIF_StreamSet* readStreams, SIF_StreamSet* spareWrite, SIF_StreamSet* spareRead,
                                        void* spareStream, SIF_OutputWriter* writer, const uint8_t* table16,
                                        const uint8_t* table256, ES_Heap* memory);
int32_t ES_PageFormatter2_CheckConfig(const ES_PageFormatter2Kind* kind, const ES_SinkConfig* config,
                                      ES_Heap* memory);

// The two formatters (es_edge_sink2_alla.cpp, es_edge_sink2_lrle.cpp).
// `layouts` is the output layout record: seven values of A, then of B.
ES_Formatter2* ES_EdgeSink2ALLA_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t resolutionX,
                                       int32_t resolutionY, const int32_t* layouts, SIF_StreamSet* writeStreams,
                                       SIF_StreamSet* readStreams, SIF_StreamSet* spareWrite,
                                       SIF_StreamSet* spareRead, void* spareStream, SIF_OutputWriter* writer,
                                       const uint8_t* table16, const uint8_t* table256, ES_Heap* memory);
ES_Formatter2* ES_EdgeSink2LRLE_Create(const ES_SinkConfig* config, ES_LinePool* pool, int32_t resolutionX,
                                       int32_t resolutionY, const int32_t* layouts, SIF_StreamSet* writeStreams,
                                       SIF_StreamSet* readStreams, SIF_StreamSet* spareWrite,
                                       SIF_StreamSet* spareRead, void* spareStream, SIF_OutputWriter* writer,
                                       const uint8_t* table16, const uint8_t* table256, ES_Heap* memory);
int32_t ES_EdgeSink2ALLA_CheckConfig(const ES_SinkConfig* config, ES_Heap* memory);
int32_t ES_EdgeSink2LRLE_CheckConfig(const ES_SinkConfig* config, ES_Heap* memory);
