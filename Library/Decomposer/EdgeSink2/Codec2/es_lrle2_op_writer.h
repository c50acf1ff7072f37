#pragma once
// The LRLE2 op writers: grouped symbols to the bytes of the LRLE2 stream,
// in one stream (pixel interleave), one stream per CMYK plane (plane
// interleave) or operations apart from each component's values (symbol
// separation).
#include <cstdint>

#include "EdgeSink2/es_stage2.h"

struct SIF_StreamSet;
struct ES_LRLE2OpWriter;

// Symbol kinds.
enum ES_LRLE2Kind : int32_t {
  ES_LRLE2_REPEAT_LEFT = 0,
  ES_LRLE2_ABOVE = 1,
  ES_LRLE2_ABOVE_LEFT = 2,
  ES_LRLE2_ABOVE_RIGHT = 3,
  ES_LRLE2_FAR = 4,
  ES_LRLE2_LITERAL = 5,
};

inline constexpr int32_t ES_LRLE2_LONGEST_RUN = 2048;

// Values are consecutive 32-bit slots, one per pixel; a writer reads the
// bytes of each slot that the colour model carries.
struct ES_LRLE2OpWriterOps {
  int32_t (*SelectVariant)(ES_LRLE2OpWriter* writer, int32_t flag);
  int32_t (*End)(ES_LRLE2OpWriter* writer);
  int32_t (*PutRun)(ES_LRLE2OpWriter* writer, int32_t kind, int32_t count, const uint8_t* values);
  int32_t (*PutPair)(ES_LRLE2OpWriter* writer, int32_t kind1, int32_t count1, const uint8_t* values1, int32_t kind2,
                     int32_t count2, const uint8_t* values2);
  int32_t (*PutPattern)(ES_LRLE2OpWriter* writer, int32_t code, int32_t total);
  int32_t (*PutValues)(ES_LRLE2OpWriter* writer, int32_t n, const uint8_t* values);
  int32_t (*Destroy)(ES_LRLE2OpWriter* writer);
};

struct ES_LRLE2OpWriter {
  ES_LRLE2OpWriterOps ops;
};

ES_LRLE2OpWriter* ES_LRLE2EncodeHuffman_Create(int32_t bitsA, int32_t tagWordA, const ES_PlaneFormat* formatA,
                                               const ES_OutputLayout* layoutA, int32_t bitsB, int32_t tagWordB,
                                               const ES_PlaneFormat* formatB, const ES_OutputLayout* layoutB,
                                               SIF_StreamSet* streams, const uint8_t* table16, ES_Heap* memory);
