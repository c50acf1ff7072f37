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

// An operation's two bytes.
struct ES_LRLE2Op {
  uint8_t first;
  uint8_t second;
};
inline ES_LRLE2Op ES_LRLE2_RunOp(int32_t kind, int32_t count) {
  const int32_t n = count - 1;
  return {uint8_t(kind * 32 + 0x18 + (n >> 8)), uint8_t(n & 0xFF)};
}
inline ES_LRLE2Op ES_LRLE2_PairOp(int32_t kind1, int32_t count1, int32_t kind2, int32_t count2) {
  const int32_t a = count1 - 1;
  const int32_t b = count2 - 1;
  return {uint8_t(kind1 * 32 + kind2 * 4 + (a >> 3)), uint8_t((a & 7) * 32 + b)};
}
inline ES_LRLE2Op ES_LRLE2_PatternOp(int32_t code, int32_t total) { return {uint8_t(code), uint8_t(total - 1)}; }

// The streams' ends, for a caller that writes a group of operations
// itself: operations to one stream, one value byte a pixel (byte `source`
// of each 32-bit slot), the values to the same stream (`shared`) or
// another.
struct ES_LRLE2Direct {
  uint8_t* op;
  uint8_t* value;
  int32_t source;
  bool shared;
};
// The ends when the writer's arrangement is such and its streams have
// room for `bytes` more without a buffer filling up; false, and nothing
// changes, otherwise.
bool ES_LRLE2OpWriter_Direct(ES_LRLE2OpWriter* writer, int32_t bytes, ES_LRLE2Direct* direct);
// Takes the bytes written from the ends handed out to the ends given.
void ES_LRLE2OpWriter_Commit(ES_LRLE2OpWriter* writer, const ES_LRLE2Direct& direct);

ES_LRLE2OpWriter* ES_LRLE2EncodeHuffman_Create(int32_t bitsA, int32_t tagWordA, const ES_PlaneFormat* formatA,
                                               const ES_OutputLayout* layoutA, int32_t bitsB, int32_t tagWordB,
                                               const ES_PlaneFormat* formatB, const ES_OutputLayout* layoutB,
                                               SIF_StreamSet* streams, const uint8_t* table16, ES_Heap* memory);
