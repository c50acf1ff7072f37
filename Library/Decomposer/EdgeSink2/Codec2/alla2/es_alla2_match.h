#pragma once
// The ALLA2 match finder: at the encoder's position, an image span, or the
// longest run one of five predictors reproduces with the winner's place in
// the encoder's move-to-front list, or no match (a literal).
#include "EdgeSink2/Codec2/alla2/es_alla2_huffman.h"
#include "EdgeSink2/Codec2/es_run_match.h"

struct ES_ALLA2Match;

struct ES_ALLA2MatchOps {
  int32_t (*Select)(ES_ALLA2Match* finder, int32_t width, int32_t height, int32_t flag, uint8_t background);
  int32_t (*BeginLine)(ES_ALLA2Match* finder, ES_RunLine* line, ES_RunLine* previous);
  int32_t (*DataRun)(ES_ALLA2Match* finder, ES_ALLA2PixelRef* pixel);
  int32_t (*Advance)(ES_ALLA2Match* finder, int32_t x);
  int32_t (*FindMatch)(ES_ALLA2Match* finder, int32_t* length, int32_t* place, ES_ALLA2PixelRef* pixel);
  int32_t (*EndLine)(ES_ALLA2Match* finder);
  int32_t (*EndImage)(ES_ALLA2Match* finder);
  int32_t (*Destroy)(ES_ALLA2Match* finder);
};

struct ES_ALLA2Match {
  ES_ALLA2MatchOps ops;
  ES_Heap* memory;
  const ES_Descriptor* descriptor;
  const int32_t* places;  // the encoder's, read only
  const ES_OutputLayout* layoutA;
  const ES_PlaneFormat* formatA;
  const ES_OutputLayout* layoutB;
  const ES_PlaneFormat* formatB;
  const uint8_t* table256;
  const ES_OutputLayout* layout;
  ES_RunMatcher matcher;
};

ES_ALLA2Match* ES_ALLA2Match_Create(void* moveToFront, const int32_t* places, const ES_PlaneFormat* formatA,
                                    const ES_OutputLayout* layoutA, const ES_PlaneFormat* formatB,
                                    const ES_OutputLayout* layoutB, const ES_Descriptor* descriptor,
                                    const uint8_t* table256, ES_Heap* memory);
