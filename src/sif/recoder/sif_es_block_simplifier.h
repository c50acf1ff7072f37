#pragma once
// Block simplifier: makes a page cheaper to code at the cost of detail. Works
// on groups of three lines in blocks of 3 x 3 pixels; a block whose value
// range does not exceed the threshold is flattened to its mean, a wider one
// reduced to two levels, a block of repeated pixels kept. A threshold model
// proposes stronger thresholds from the block statistics of the page.
#include <cstdint>
#include <cstdio>

#include "sif/recoder/sif_es_recoder.h"

struct SIF_ES_ThresholdEntry {
  int32_t threshold;
  double bits;
};

struct SIF_ES_ThresholdModel {
  int32_t histogram[256];
  int32_t estimates;
  SIF_ES_ThresholdEntry history[4];
  double slope;
};

// Standalone mode's line callbacks: answer the byte count handled.
using SIF_ES_BlockLineFn = int32_t (*)(uint8_t* line, int32_t bytes, void* ctx);

struct SIF_ES_BlockSimplifier {
  int32_t width;
  int32_t lineBytes;
  int32_t height;
  int32_t stride;
  int32_t bytesPerPixel;
  int32_t leftMargin;
  int32_t rangeMode;
  int32_t keepTest;
  int32_t coarseShift;
  SIF_ES_RecoderAlloc alloc;
  void* allocCtx;
  SIF_ES_RecoderRelease release;
  void* releaseCtx;
  int32_t status;
  int32_t edgeRest;
  int32_t laneMode;
  uint32_t laneMask;
  uint8_t* ownLines;
  uint8_t* lines[5];
  uint8_t* means;
  uint8_t* activity;
  SIF_ES_ThresholdModel* model;
  SIF_ES_BlockLineFn reader;
  SIF_ES_BlockLineFn writer;
  void* readerCtx;
  void* writerCtx;
  int32_t reducedSeen;
  int32_t threshold;
  int32_t linesDone;
  int32_t linesRead;
  int32_t linesWritten;
};

// The group window: the line above, then the three lines of the group. Each
// line needs room for one pixel before it and seven after it.
using SIF_ES_BlockWindow = uint8_t* const[4];

SIF_ES_BlockSimplifier* SIF_ES_BlockSimplifier_Create(int32_t width, int32_t height, int32_t bytesPerPixel,
                                                      int32_t threshold, int32_t rangeMode, int32_t keepTest,
                                                      int32_t slopeFlag, int32_t ownLines,
                                                      SIF_ES_RecoderAlloc alloc, void* allocCtx,
                                                      SIF_ES_RecoderRelease release, void* releaseCtx);
SIF_ES_BlockSimplifier* SIF_ES_BlockSimplifier_CreateDefault(int32_t width, int32_t height, int32_t bytesPerPixel,
                                                             int32_t threshold, int32_t rangeMode,
                                                             int32_t keepTest, int32_t slopeFlag,
                                                             int32_t ownLines);
SIF_ES_BlockSimplifier* SIF_ES_BlockSimplifier_Destroy(SIF_ES_BlockSimplifier* s);
void SIF_ES_BlockSimplifier_Reset(SIF_ES_BlockSimplifier* s, int32_t threshold, int32_t keepTest);
void SIF_ES_BlockSimplifier_Simplify(SIF_ES_BlockSimplifier* s, SIF_ES_BlockWindow window, int32_t reduced);
void SIF_ES_BlockSimplifier_Refilter(SIF_ES_BlockSimplifier* s, SIF_ES_BlockWindow window, int32_t threshold);
int32_t SIF_ES_BlockSimplifier_Estimate(SIF_ES_BlockSimplifier* s, int32_t threshold, double achieved,
                                        double wanted);
void SIF_ES_BlockSimplifier_SetLaneMode1(SIF_ES_BlockSimplifier* s);
void SIF_ES_BlockSimplifier_SetLaneMode2(SIF_ES_BlockSimplifier* s);
int32_t SIF_ES_BlockSimplifier_SetLeftMargin(SIF_ES_BlockSimplifier* s, int32_t bytes);
int32_t SIF_ES_BlockSimplifier_GetStatus(const SIF_ES_BlockSimplifier* s);
int32_t SIF_ES_BlockSimplifier_GetLinesDone(const SIF_ES_BlockSimplifier* s);
void SIF_ES_BlockSimplifier_DumpHistogram(const SIF_ES_BlockSimplifier* s, FILE* out);
uint32_t SIF_ES_BlockSimplifier_MemorySize(int32_t width, int32_t bytesPerPixel, int32_t ownLines);

// Standalone mode (needs own lines): reads and simplifies one group, writes
// it; the second re-filters the last group with a threshold and writes it
// again. Both answer the status.
void SIF_ES_BlockSimplifier_SetLineCallbacks(SIF_ES_BlockSimplifier* s, SIF_ES_BlockLineFn reader,
                                             void* readerCtx, SIF_ES_BlockLineFn writer, void* writerCtx);
int32_t SIF_ES_BlockSimplifier_ProcessGroup(SIF_ES_BlockSimplifier* s);
int32_t SIF_ES_BlockSimplifier_RefilterGroup(SIF_ES_BlockSimplifier* s, int32_t threshold);

// The per-block passes (one group; padding and linesDone are the caller's).
void SIF_ES_BlockPass_Normal(SIF_ES_BlockSimplifier* s, SIF_ES_BlockWindow window);
void SIF_ES_BlockPass_Reduced(SIF_ES_BlockSimplifier* s, SIF_ES_BlockWindow window);
// The four-byte grouping rule on its own: the low level when the sum over
// the lanes of (p - mid) x d is not above 0, else the high level.
uint32_t SIF_ES_BlockPass_Split4(const SIF_ES_BlockSimplifier* s, uint32_t pixel, const int32_t mid[4],
                                 const int32_t d[4], uint32_t low, uint32_t high);
