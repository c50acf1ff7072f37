#pragma once
// The re-coder's coder stages: each wraps one alla coder object with the
// parameter record it is built on and turns the coder's callbacks into the
// re-coder's line-by-line calls. Two stage tables: type 1 (one code stream)
// and type 2 (five code streams).
#include <cstdint>

#include "alla/common/core.h"
#include "sif/recoder/sif_es_recoder.h"

struct SIF_ES_AllaReaderContext {
  SIF_ES_AllaStage* stage;
  int32_t stream;
  void* readCtx;
};

struct SIF_ES_AllaStage {
  alla::Info info;  // first: the stage is the coder's Info
  alla::Core* coder;
  alla::Allocator allocator;
  alla::ErrorRecord error;
  // Decoder: the read callback of the pass. Encoder: the current input line.
  SIF_ES_RecoderReadFn read;
  const uint8_t* inputLine;
  // Decoder: one reader context per code stream. Encoder: &inputLine.
  SIF_ES_AllaReaderContext readers[5];
  const uint8_t** inputLineField;
  uint8_t* outputLine;
  uint8_t** outputLineField;
  uint8_t eightBitFlag;
  SIF_ES_RecoderAlloc alloc;
  void* allocCtx;
  SIF_ES_RecoderRelease release;
  void* releaseCtx;
  // Decoder only.
  int32_t pageWidth;
  int32_t pageHeight;
  int32_t bandLength;
  int32_t bitsPerPixel;
  int32_t remainingLines;
};

// The stage table of type 1 or 2; null for any other type.
const SIF_ES_RecoderStageOps* SIF_ES_AllaStage_Table(int32_t type);

// Decoder operations outside the table.
void SIF_ES_AllaStage_SetBandLength(SIF_ES_AllaStage* stage, int32_t lines);
void SIF_ES_AllaStage_SetPageGeometry(SIF_ES_AllaStage* stage, int32_t width, int32_t height, int32_t bits);
void SIF_ES_AllaStage_AddBand(SIF_ES_AllaStage* stage);
// Stages on the C heap (with or without five streams), and the two 8-bit
// variants whose fifth reference is 8.
SIF_ES_AllaStage* SIF_ES_AllaStage_CreateEncoderHeap(int32_t width, int32_t height, int32_t bits,
                                                      int32_t fiveReferences, int32_t fiveStreams);
SIF_ES_AllaStage* SIF_ES_AllaStage_CreateDecoderHeap(int32_t fiveStreams);
SIF_ES_AllaStage* SIF_ES_AllaStage_CreateDecoder8(int32_t fiveStreams);
SIF_ES_AllaStage* SIF_ES_AllaStage_CreateEncoder8(int32_t width, int32_t height, int32_t bits,
                                                   int32_t fiveReferences, int32_t fiveStreams);

// The background both sides of the re-coder code from: ALLA2 codes pages of
// four-byte pixels in one or five streams from 255, others from 0.
uint8_t SIF_ES_AllaStage_Background(int32_t bitsPerPixel);
