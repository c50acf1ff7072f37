// The re-coder record: creation, destruction, settings and queries. The
// passes are in sif_es_recoder_passes.cpp.
#include "sif/recoder/sif_es_recoder.h"

#include <algorithm>
#include <cstring>

#include "alla/common/core.h"
#include "sif/recoder/sif_es_alla_stage.h"
#include "sif/recoder/sif_es_block_simplifier.h"
#include "sif/recoder/sif_es_recoder_memory.h"

namespace {

// Rebuilt from the record's own fields, so it is valid only while the record exists; Destroy takes
// its copy before freeing r.
sif_recoder::Memory memory_of(const SIF_ES_Recoder* r) { return {r->alloc, r->allocCtx, r->release, r->releaseCtx}; }

// Bytes from one line to the next, with 64 pixels of spare room: width 100 at 4 bytes per pixel
// gives 656. The product is formed in 64 bits.
int64_t stride_of(int32_t width, int32_t bytesPerPixel) { return int64_t{width + 64} * bytesPerPixel; }

}  // namespace

// Answers null for an unknown type, a size that is not positive, a pixel size other than 1 or 4,
// or a failed allocation. After the record exists, failures go through Destroy, which therefore
// has to cope with a half-built record.
SIF_ES_Recoder* SIF_ES_Recoder_Create(int32_t width, int32_t height, int32_t bytesPerPixel, int32_t inputBytes,
                                      int32_t type, SIF_ES_RecoderAlloc alloc, void* allocCtx,
                                      SIF_ES_RecoderRelease release, void* releaseCtx) {
  const SIF_ES_RecoderStageOps* ops = SIF_ES_AllaStage_Table(type);
  if (!ops || width <= 0 || height <= 0 || (bytesPerPixel != 1 && bytesPerPixel != 4)) return nullptr;
  const sif_recoder::Memory memory{alloc, allocCtx, release, releaseCtx};
  auto* r = static_cast<SIF_ES_Recoder*>(memory.allocate(sizeof(SIF_ES_Recoder)));
  if (!r) return nullptr;
  // Destroy tells what was created by testing pointers for null, so the record must be zeroed
  // before the first step that can fail. The release function and the stage table are stored early
  // for the same reason.
  std::memset(r, 0, sizeof *r);
  r->width = width;
  r->height = height;
  r->bytesPerPixel = bytesPerPixel;
  r->inputBytes = inputBytes;
  // Five percent of the input, rounded down: 1010 bytes give 50, and fewer than 20 bytes give 0, a
  // case SetRatio handles separately.
  r->step = static_cast<int32_t>(inputBytes * 0.05);
  r->type = type;
  r->alloc = alloc;
  r->allocCtx = allocCtx;
  r->release = release;
  r->releaseCtx = releaseCtx;
  r->ops = *ops;
  // Marks that no candidate is chosen yet; the queries for chosen bytes then answer 0.
  r->choice = -1;
  for (auto& encoder : r->encoders) {
    encoder = r->ops.CreateEncoder(width, height, bytesPerPixel * 8, 1, alloc, allocCtx, release, releaseCtx);
    if (!encoder) {
      SIF_ES_Recoder_Destroy(r);
      return nullptr;
    }
  }
  r->decoder = r->ops.CreateDecoder(alloc, allocCtx, release, releaseCtx);
  // A failed decoder leaves the simplifier null, and a failed simplifier leaves the line block
  // null, so the one test of lineBlock below covers all three failures.
  if (r->decoder)
    r->simplifier = SIF_ES_BlockSimplifier_Create(width, height, bytesPerPixel, SIF_ES_RECODER_THRESHOLDS[0], 0, 1, 1,
                                                  0, alloc, allocCtx, release, releaseCtx);
  const int64_t stride = stride_of(width, bytesPerPixel);
  if (r->simplifier) r->lineBlock = static_cast<uint8_t*>(memory.allocate(static_cast<size_t>(9 * stride)));
  if (!r->lineBlock) {
    SIF_ES_Recoder_Destroy(r);
    return nullptr;
  }
  auto* decoder = static_cast<SIF_ES_AllaStage*>(r->decoder);
  SIF_ES_AllaStage_SetBandLength(decoder, 60);
  SIF_ES_AllaStage_SetPageGeometry(decoder, width, height, bytesPerPixel * 8);
  std::memset(r->lineBlock, 0, static_cast<size_t>(9 * stride));
  // The lead is 32 bytes, not 32 pixels. At width 100 and 4 bytes per pixel the last line starts
  // at 32 + 8 * 656 = 5280 and its pixels end at 5680, inside the 5904 bytes.
  for (int i = 0; i < 9; ++i) r->lines[i] = r->lineBlock + 32 + i * stride;
  // Must come after the dimensions and step are set, since the byte target and headroom are
  // computed from them.
  SIF_ES_Recoder_SetRatio(r, 5.7, 5.7);
  return r;
}

SIF_ES_Recoder* SIF_ES_Recoder_CreateDefault(int32_t width, int32_t height, int32_t bytesPerPixel,
                                             int32_t inputBytes, int32_t type) {
  return SIF_ES_Recoder_Create(width, height, bytesPerPixel, inputBytes, type, nullptr, nullptr, nullptr, nullptr);
}

// The stages and the simplifier go first, because the table that destroys the stages lives in the
// record. After a failed Create, both the simplifier and the line block can still be null here.
int32_t SIF_ES_Recoder_Destroy(SIF_ES_Recoder* r) {
  if (!r) return 0;
  for (auto& encoder : r->encoders) {
    if (encoder) r->ops.DestroyEncoder(encoder);
    encoder = nullptr;
  }
  SIF_ES_BlockSimplifier_Destroy(r->simplifier);
  if (r->decoder) r->ops.DestroyDecoder(r->decoder);
  const sif_recoder::Memory memory = memory_of(r);
  memory.free(r->lineBlock);
  memory.free(r);
  return 0;
}

void SIF_ES_Recoder_SetBandLines(SIF_ES_Recoder* r, int32_t lines) {
  SIF_ES_AllaStage_SetBandLength(static_cast<SIF_ES_AllaStage*>(r->decoder), lines);
}

// Both ratios must be positive. The byte target follows the larger one, and tolerance, at least 1,
// leads back from it to the target ratio. With 32000 raw bytes, limit 8 and target 4, targetBytes
// is 4000 and tolerance 2. At a step of 2000 that leaves 4000 * 2 / 2000 - 1 = 3 steps, a headroom
// of 6000; a step of 1000 would give 7, capped at 4.
void SIF_ES_Recoder_SetRatio(SIF_ES_Recoder* r, double limitRatio, double targetRatio) {
  const double limit = std::max(limitRatio, targetRatio);
  r->ratio = targetRatio;
  r->tolerance = limit / targetRatio;
  r->targetBytes = sif_recoder::to_int(double(r->width) * r->height * r->bytesPerPixel / limit);
  // Dividing by a zero step would hand to_int an infinity or NaN.
  if (r->step == 0) {
    r->headroom = 0;
  } else {
    const int32_t steps = sif_recoder::to_int(r->targetBytes * r->tolerance / r->step - 1.0);
    r->headroom = std::min(steps, 4) * r->step;
  }
}

// Adds up what Create allocates: four encoders, one decoder, nine lines, the simplifier without
// its own lines, and the record. A change to Create's allocations has to be repeated here. An
// unknown type gives 0.
uint32_t SIF_ES_Recoder_ArenaSize(int32_t width, int32_t bytesPerPixel, int32_t type) {
  if (type != 1 && type != 2) return 0;
  const int32_t bits = bytesPerPixel * 8;
  const bool five = type == 2;
  const int64_t e =
      alla::estimate_encoder_bytes(width, bits, 0, true, false, five, 4) + int64_t{sizeof(SIF_ES_AllaStage)};
  const int64_t d =
      alla::estimate_decoder_bytes(width, bits, 0, true, false, five, 4) + int64_t{sizeof(SIF_ES_AllaStage)};
  // Rounded up to a multiple of four: width 101 at one byte per pixel needs 1485 bytes and is
  // counted as 1488.
  const int64_t s = (stride_of(width, bytesPerPixel) * 9 + 3) / 4 * 4;
  const int64_t f = SIF_ES_BlockSimplifier_MemorySize(width, bytesPerPixel, 0);
  return static_cast<uint32_t>(4 * e + d + s + f + int64_t{sizeof(SIF_ES_Recoder)});
}

int32_t SIF_ES_Recoder_GetChoice(const SIF_ES_Recoder* r) { return r->choice; }
int32_t SIF_ES_Recoder_GetLinesEncoded(const SIF_ES_Recoder* r) { return r->linesEncoded; }
int32_t SIF_ES_Recoder_GetChosenBytes0(const SIF_ES_Recoder* r) {
  // choice is -1 until a candidate is chosen and must not be used as an index before that.
  return r->choice < 0 ? 0 : r->candidateBytes[r->choice][0];
}
int32_t SIF_ES_Recoder_GetChosenBytes1(const SIF_ES_Recoder* r) {
  return r->choice < 0 ? 0 : r->candidateBytes[r->choice][1];
}
int32_t SIF_ES_Recoder_GetDecoderConsumed0(const SIF_ES_Recoder* r) { return r->decoderConsumed[0]; }
int32_t SIF_ES_Recoder_GetDecoderConsumed1(const SIF_ES_Recoder* r) { return r->decoderConsumed[1]; }
int32_t SIF_ES_Recoder_GetDecoderConsumed(const SIF_ES_Recoder* r, int32_t stream) {
  // An index out of range answers 0, which a caller can't tell from a stream whose count is 0.
  return stream >= 0 && stream < 5 ? r->decoderConsumed[stream] : 0;
}
int32_t SIF_ES_Recoder_GetReadAhead0(const SIF_ES_Recoder* r) { return r->readAhead[0]; }
int32_t SIF_ES_Recoder_GetReadAhead1(const SIF_ES_Recoder* r) { return r->readAhead[1]; }
int32_t SIF_ES_Recoder_GetReadAhead(const SIF_ES_Recoder* r, int32_t stream) {
  return stream >= 0 && stream < 5 ? r->readAhead[stream] : 0;
}
int32_t SIF_ES_Recoder_GetProjected(const SIF_ES_Recoder* r, int32_t candidate) {
  return candidate >= 0 && candidate < 4 ? r->projected[candidate] : 0;
}
int32_t SIF_ES_Recoder_GetInterpolatedThreshold(const SIF_ES_Recoder* r) { return r->interpolatedThreshold; }
int32_t SIF_ES_Recoder_GetStatus(const SIF_ES_Recoder* r) { return r->status; }
int32_t SIF_ES_Recoder_GetTargetBytes(const SIF_ES_Recoder* r) { return r->targetBytes; }
int32_t SIF_ES_Recoder_GetInputBytes(const SIF_ES_Recoder* r) { return r->inputBytes; }
int32_t SIF_ES_Recoder_GetThreshold(const SIF_ES_Recoder* r) { return r->threshold; }

void SIF_ES_Recoder_SetLaneMode1(SIF_ES_Recoder* r) { SIF_ES_BlockSimplifier_SetLaneMode1(r->simplifier); }
int32_t SIF_ES_Recoder_SetLeftMargin(SIF_ES_Recoder* r, int32_t bytes) {
  return SIF_ES_BlockSimplifier_SetLeftMargin(r->simplifier, bytes);
}
