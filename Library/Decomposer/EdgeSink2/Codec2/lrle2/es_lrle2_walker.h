#pragma once
// The LRLE2 line walker: image spans, and otherwise the longest run that
// repeats the pixel to the left or copies one of four reference positions
// (ties keep the earlier candidate).
#include "EdgeSink2/Codec2/es_run_match.h"

struct ES_LRLE2Walker;

struct ES_LRLE2WalkerOps {
  int32_t (*Select)(ES_LRLE2Walker* walker, int32_t width, int32_t height, int32_t flag, uint8_t background);
  int32_t (*BeginLine)(ES_LRLE2Walker* walker, ES_RunLine* line, ES_RunLine* previous);
  int32_t (*DataRun)(ES_LRLE2Walker* walker, ES_RunMatchPixels* info);
  int32_t (*Advance)(ES_LRLE2Walker* walker, int32_t position);
  int32_t (*FindMatch)(ES_LRLE2Walker* walker, int32_t* length, int32_t* kind, ES_RunMatchPixels* info);
  int32_t (*EndLine)(ES_LRLE2Walker* walker);
  int32_t (*EndImage)(ES_LRLE2Walker* walker);
  int32_t (*Destroy)(ES_LRLE2Walker* walker);
};

struct ES_LRLE2Walker {
  ES_LRLE2WalkerOps ops;
  ES_Heap* memory;
  const ES_Descriptor* descriptor;
  const ES_PlaneFormat* formatA;
  const ES_OutputLayout* layoutA;
  const ES_PlaneFormat* formatB;
  const ES_OutputLayout* layoutB;
  const uint8_t* table256;
  int32_t height;
  int32_t flag;
  const ES_OutputLayout* layout;
  const ES_PlaneFormat* format;
  ES_RunMatcher matcher;
};

ES_LRLE2Walker* ES_LRLE2EncodeStrictMatch_Create(const ES_PlaneFormat* formatA, const ES_OutputLayout* layoutA,
                                                 const ES_PlaneFormat* formatB, const ES_OutputLayout* layoutB,
                                                 const ES_Descriptor* descriptor, const uint8_t* table256,
                                                 ES_Heap* memory);
