#pragma once
// Size-limiting re-coder: codes a page that is already an ALLA stream once
// more, lossily simplified in 3 x 3 blocks, so that it comes close to a byte
// budget. The caller supplies all memory, input and output through
// callbacks; the re-coder keeps no global state.
//
// The production sink's page-size limiter drives one page through
// SIF_ES_Recoder_RecodePage (below), which runs the passes over its stream
// sets and says which set holds the page to send.
#include <cstdint>

// alloc (size, allocCtx): a block of that size or null; release (block, releaseCtx).
using SIF_ES_RecoderAlloc = void* (*)(uint32_t size, void* ctx);
using SIF_ES_RecoderRelease = void (*)(void* block, void* ctx);
// Fills *buffer with at most size code bytes of one code stream; answers the count.
using SIF_ES_RecoderReadFn = int (*)(uint8_t** buffer, int size, void* ctx);
// Writes size code bytes; answers the count written (anything else is an error).
using SIF_ES_RecoderWriteFn = int (*)(unsigned char* data, int size, void* ctx);

// The stage table: the re-coder reaches its coder stages only through it.
struct SIF_ES_RecoderStageOps {
  void* (*CreateEncoder)(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t fiveReferences,
                         SIF_ES_RecoderAlloc alloc, void* allocCtx, SIF_ES_RecoderRelease release,
                         void* releaseCtx);
  int32_t (*DestroyEncoder)(void* stage);
  int32_t (*PrepareEncoder)(void* stage);
  int32_t (*StartEncoder)(void* stage, SIF_ES_RecoderWriteFn write, void* const* contexts, int32_t lines);
  int32_t (*EncodeLine)(void* stage, const uint8_t* line);
  int32_t (*EncodeFirstLine)(void* stage, const uint8_t* line);
  int32_t (*FinishEncoder)(void* stage);
  int32_t (*EncodedBytesOf)(void* stage, int32_t stream);
  int32_t (*EncodedBytes)(void* stage);
  void* (*CreateDecoder)(SIF_ES_RecoderAlloc alloc, void* allocCtx, SIF_ES_RecoderRelease release,
                         void* releaseCtx);
  int32_t (*DestroyDecoder)(void* stage);
  int32_t (*PrepareDecoder)(void* stage);
  int32_t (*StartDecoder)(void* stage, SIF_ES_RecoderReadFn read, void* const* contexts);
  int32_t (*DecodeLine)(void* stage, uint8_t* line);
  int32_t (*DecodeFirstLine)(void* stage, uint8_t* line);
  int32_t (*FinishDecoder)(void* stage);
  int32_t (*BandLines)(void* stage);
  int32_t (*ConsumedBytes)(void* stage);
  int32_t (*ConsumedBytesOf)(void* stage, int32_t stream);
  int32_t (*ReadAheadBytesOf)(void* stage, int32_t stream);
};

struct SIF_ES_BlockSimplifier;
struct SIF_ES_AllaStage;

struct SIF_ES_Recoder {
  int32_t width;
  int32_t height;
  int32_t bytesPerPixel;
  int32_t inputBytes;
  int32_t targetBytes;
  int32_t step;
  int32_t headroom;
  double ratio;
  double tolerance;
  int32_t type;
  SIF_ES_RecoderAlloc alloc;
  void* allocCtx;
  SIF_ES_RecoderRelease release;
  void* releaseCtx;
  SIF_ES_RecoderStageOps ops;
  uint8_t* lineBlock;
  uint8_t* lines[9];
  void* encoders[4];
  void* decoder;
  SIF_ES_BlockSimplifier* simplifier;
  int32_t choice;
  int32_t resumeLines;
  int32_t resumeAnnounced;
  int32_t markLines;
  int32_t consumedTotal;
  int32_t readAhead[5];
  int32_t interpolatedThreshold;
  int32_t state;
  int32_t status;
  int32_t projected[4];
  int32_t linesEncoded;
  int32_t linesRead;
  int32_t threshold;
  int32_t candidateBytes[4][5];
  int32_t decoderConsumed[5];
};

// The candidate thresholds, index = candidate number.
inline constexpr int32_t SIF_ES_RECODER_THRESHOLDS[4] = {32, 58, 106, 182};

// Status codes of the passes.
enum : int32_t {
  SIF_ES_RECODER_DECODER_FAILED = -1,
  SIF_ES_RECODER_ENCODER_FAILED = -2,
  SIF_ES_RECODER_OVER_BUDGET = -4,
  SIF_ES_RECODER_EXHAUSTED = -5,
};

SIF_ES_Recoder* SIF_ES_Recoder_Create(int32_t width, int32_t height, int32_t bytesPerPixel, int32_t inputBytes,
                                      int32_t type, SIF_ES_RecoderAlloc alloc, void* allocCtx,
                                      SIF_ES_RecoderRelease release, void* releaseCtx);
SIF_ES_Recoder* SIF_ES_Recoder_CreateDefault(int32_t width, int32_t height, int32_t bytesPerPixel,
                                             int32_t inputBytes, int32_t type);
int32_t SIF_ES_Recoder_Destroy(SIF_ES_Recoder* recoder);
void SIF_ES_Recoder_SetBandLines(SIF_ES_Recoder* recoder, int32_t lines);
void SIF_ES_Recoder_SetRatio(SIF_ES_Recoder* recoder, double limitRatio, double targetRatio);
// readCtx: five contexts, one per code stream. writeCtx: 4 x 5 contexts,
// candidate-major (candidate i's stage writes through writeCtx[5 * i ...]).
int32_t SIF_ES_Recoder_EncodePass(SIF_ES_Recoder* recoder, SIF_ES_RecoderReadFn readFn, void* const* readCtx,
                                  SIF_ES_RecoderWriteFn writeFn, void* const* writeCtx);
int32_t SIF_ES_Recoder_GetChoice(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_StartChosen(SIF_ES_Recoder* recoder, int32_t threshold);
int32_t SIF_ES_Recoder_Reestimate(SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_Restart(SIF_ES_Recoder* recoder, int32_t keepTest);
uint32_t SIF_ES_Recoder_ArenaSize(int32_t width, int32_t bytesPerPixel, int32_t type);

// Single-field queries.
int32_t SIF_ES_Recoder_GetLinesEncoded(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetChosenBytes0(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetChosenBytes1(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetDecoderConsumed0(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetDecoderConsumed1(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetDecoderConsumed(const SIF_ES_Recoder* recoder, int32_t stream);
int32_t SIF_ES_Recoder_GetReadAhead0(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetReadAhead1(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetReadAhead(const SIF_ES_Recoder* recoder, int32_t stream);
int32_t SIF_ES_Recoder_GetProjected(const SIF_ES_Recoder* recoder, int32_t candidate);
int32_t SIF_ES_Recoder_GetInterpolatedThreshold(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetStatus(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetTargetBytes(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetInputBytes(const SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_GetThreshold(const SIF_ES_Recoder* recoder);
// Pass through to the block simplifier.
void SIF_ES_Recoder_SetLaneMode1(SIF_ES_Recoder* recoder);
int32_t SIF_ES_Recoder_SetLeftMargin(SIF_ES_Recoder* recoder, int32_t bytes);

// --- The page-size limiter's run over one page -----------------------------
//
// The limiter keeps the page in two sets of plane files: set 0 holds the page
// as the encoder coded it, set 1 takes the re-coded page. A pass reads one
// set from its start and writes the other from empty: the measuring pass
// reads set 0 and writes nothing (target -1), the chosen pass reads set 0
// and writes set 1, a reduced pass reads set 1 and writes set 0 (the chosen
// pass's page in set 1 stays the fallback).
struct SIF_ES_RecoderPageIO {
  // Opens set `source` for reading from its start (the five read contexts
  // then deliver its streams) and, unless target is -1, set `target` for
  // writing, emptied (the five write contexts then write its streams).
  // *codedBytes: the source's size (sum of its streams). 0 or -1.
  int32_t (*beginPass)(void* ctx, int32_t source, int32_t target, int32_t* codedBytes);
  // Closes both sets of the pass.
  void (*endPass)(void* ctx);
  SIF_ES_RecoderReadFn read;
  void* const* readCtx;    // 5
  SIF_ES_RecoderWriteFn write;
  void* const* writeCtx;   // 5: the target set's streams
  void* ctx;
};

// Re-codes one page whose code (codedBytes, in set 0) is over budgetBytes
// (at or under it, nothing is done and the answer is 0). Memory comes from
// alloc/release (null: the C heap; the limiter serves it from an arena of
// SIF_ES_Recoder_ArenaSize (width, 4, 2) + 65536 bytes). Answers the set that
// holds the page to send, 0 or 1: the page as it was when no pass gave a
// whole page, the chosen pass's page, or the reduced pass's page; -1 when a
// set could not be begun or the re-coder could not be created.
int32_t SIF_ES_Recoder_RecodePage(int32_t width, int32_t height, int32_t codedBytes, int32_t budgetBytes,
                                  SIF_ES_RecoderAlloc alloc, void* allocCtx, SIF_ES_RecoderRelease release,
                                  void* releaseCtx, const SIF_ES_RecoderPageIO* io);
