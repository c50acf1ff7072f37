#pragma once
// The production sink's page-size limiter: holds an arena for one page and
// has a colour page over the byte budget re-coded between the two plane
// file sets (A/B and C/D) of the device context.
#include <cstdint>

#include "EdgeSink/es_types.h"

struct SIF_StreamSet;
struct SIF_FileStream;
struct SIF_ES_PageLimiter;

struct SIF_ES_PageLimiterOps {
  int32_t (*Reserved0)(SIF_ES_PageLimiter* limiter);
  // budget: bytes; 0 means no limit.
  int32_t (*StartBand)(SIF_ES_PageLimiter* limiter, int32_t width, int32_t lineCount, int32_t depth,
                       int32_t planeCount, const int64_t* budget);
  int32_t (*Reserved2)(SIF_ES_PageLimiter* limiter);
  int32_t (*Recode)(SIF_ES_PageLimiter* limiter, SIF_StreamSet* readingSet, SIF_StreamSet* writingSet, int32_t flag);
  int32_t (*EndBand)(SIF_ES_PageLimiter* limiter);
  int32_t (*Destroy)(SIF_ES_PageLimiter* limiter);
};

// A stream and its index, as the re-coder's callbacks get them.
struct SIF_ES_StreamHandle {
  SIF_FileStream* stream;
  int32_t index;
};

struct SIF_ES_PageLimiter {
  SIF_ES_PageLimiterOps ops;
  ES_Heap* allocator;
  SIF_StreamSet* setA;
  SIF_StreamSet* setB;
  SIF_StreamSet* setC;
  SIF_StreamSet* setD;
  SIF_StreamSet* writing;  // the pass's sets
  SIF_StreamSet* reading;
  int64_t arenaLeft;
  uint8_t* arenaCursor;
  uint8_t* arena;
  int32_t width, lineCount, depth, planeCount;
  int32_t codedSize;
  int64_t budget;
  SIF_ES_StreamHandle readers[5];
  SIF_ES_StreamHandle writers[5];
  void* readerList[5];
  void* writerList[5];
};

SIF_ES_PageLimiter* SIF_ES_PageLimiter_Create(ES_Heap* allocator, SIF_StreamSet* setA, SIF_StreamSet* setB,
                                              SIF_StreamSet* setC, SIF_StreamSet* setD);
void SIF_ES_PageLimiter_InstallOps(SIF_ES_PageLimiter* limiter);
int32_t SIF_ES_PageLimiter_StartBand(SIF_ES_PageLimiter* limiter, int32_t width, int32_t lineCount, int32_t depth,
                                     int32_t planeCount, const int64_t* budget);
// The page of set A (read through readingSet B) re-coded when over the
// budget: 0 when the page to send is in set A's files, 1 when it is in set
// C's, -1 on failure.
int32_t SIF_ES_PageLimiter_Recode(SIF_ES_PageLimiter* limiter, SIF_StreamSet* readingSet, SIF_StreamSet* writingSet,
                                  int32_t flag);
int32_t SIF_ES_PageLimiter_EndBand(SIF_ES_PageLimiter* limiter);
int32_t SIF_ES_PageLimiter_Destroy(SIF_ES_PageLimiter* limiter);
