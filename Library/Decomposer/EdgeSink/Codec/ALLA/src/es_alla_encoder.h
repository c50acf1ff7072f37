#pragma once
// The ALLA encoder stage's record, shared by the stage (es_alla_encoder.cpp)
// and its line search (es_alla_line_search.cpp).
#include "es_alla_token_writer.h"
#include "EdgeSink/src/es_internal.h"

// One pixel as the search compares it: value and tag in one key, the run's
// flags byte, and where a run carrying the renderer's mark ends (-1: none).
struct ES_ALLAPixel {
  uint64_t key;  // value bytes 0..3 in bits 0..31, tag in bits 32..33
  int32_t markEnd;
  uint8_t flags;
};

struct ES_ALLAEncoder {
  ES_StageOps ops;
  ES_LinePool* pool;
  ES_Buffer* output;
  ES_Stage* extra;
  ES_Heap* heap;
  int32_t form;  // 0 plain, 1 separated
  ES_ALLATokenWriter* writer;
  int32_t pagesCoded;
  ES_PlaneSet setA;
  ES_PlaneSet setB;
  // Chosen set.
  int32_t marker;  // -999 when none
  int32_t depth;
  int32_t tagWidth;
  int32_t tagFirst;
  const ES_PlaneFormat* format;
  // Page.
  ES_PlaneFormat incoming;
  int32_t width;
  int32_t height;
  int32_t linesCoded;
  int32_t bytesPerLine;
  uint8_t defaultTag;
  uint8_t tagMask;
  const uint8_t* tagCodes;
  int32_t colorMode;
  int32_t pixelBytes;  // 1 or 4 in the lines coded
  int32_t componentOffset;
  int32_t componentCount;  // values of a literal before the tag
  uint32_t defaultValue;
  // Coder state.
  int32_t pendingLength;
  int32_t pendingPosition;
  int32_t continuation;
  int32_t kinds[5];
  ES_RunLine* reference;
  // The two lines as pixels, from position -8 on (page-long scratch).
  int32_t capacity;
  ES_ALLAPixel* scratch;
  ES_ALLAPixel* current;  // pixel 0 of the current line
  ES_ALLAPixel* above;  // pixel 0 of the reference line
};

inline constexpr int32_t ES_ALLA_GUARD = 8;

// Codes the current pixels against the reference pixels; 0, or 1 when the
// token writer refuses a run.
int32_t ES_ALLAEncoder_CodeLine(ES_ALLAEncoder* e);
// The longest match at x and, in *position, its kind's place in the kind
// list (1 to 5); 0 when no kind reaches one pixel.
int32_t ES_ALLAEncoder_BestRun(ES_ALLAEncoder* e, int32_t x, int32_t* position, int32_t tag);
// The pixels of a run line into row (ES_ALLAPixel from position 0).
void ES_ALLAEncoder_LoadPixels(ES_ALLAEncoder* e, const ES_RunLine* line, ES_ALLAPixel* row);
// The default pixel's key and flags.
ES_ALLAPixel ES_ALLAEncoder_DefaultPixel(const ES_ALLAEncoder* e);
