// The re-coder's passes: lines from the decoder stage, grouped by three,
// simplified and handed to the encoder stages; the choice among the four
// candidates in the measuring pass; the budget check; the reset before a new
// pass and the re-estimation of a stronger threshold.
#include <algorithm>
#include <cstring>
#include <utility>

#include "sif/recoder/sif_es_alla_stage.h"
#include "sif/recoder/sif_es_block_simplifier.h"
#include "sif/recoder/sif_es_recoder.h"
#include "sif/recoder/sif_es_recoder_memory.h"

namespace {

int64_t stride_of(const SIF_ES_Recoder* r) { return int64_t{r->width + 64} * r->bytesPerPixel; }

// Code bytes of candidate c: all finished passes and the present one.
int32_t size_of(const SIF_ES_Recoder* r, int32_t c) {
  int64_t n = r->ops.EncodedBytes(r->encoders[c]);
  for (int32_t k = 0; k < 5; ++k) n += r->candidateBytes[c][k];
  return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

void set_page_geometry(SIF_ES_Recoder* r) {
  SIF_ES_AllaStage_SetPageGeometry(static_cast<SIF_ES_AllaStage*>(r->decoder), r->width, r->height,
                                   r->bytesPerPixel * 8);
}

void reset(SIF_ES_Recoder* r, int32_t keepTest) {
  r->status = 0;
  const int64_t stride = stride_of(r);
  // Each line points 32 bytes into its own buffer of one stride.
  for (int i = 0; i < 8; ++i) std::memset(r->lines[i] - 32, 0, static_cast<size_t>(stride));
  r->linesEncoded = r->linesRead = 0;
  std::memset(r->candidateBytes, 0, sizeof r->candidateBytes);
  SIF_ES_BlockSimplifier_Reset(r->simplifier, r->threshold, keepTest);
  set_page_geometry(r);
}

void interpolate(SIF_ES_Recoder* r, int32_t consumed) {
  const double limit = static_cast<double>(
      sif_recoder::to_int(r->targetBytes * 0.85 * consumed / static_cast<double>(r->inputBytes)));
  const int32_t* t = SIF_ES_RECODER_THRESHOLDS;
  r->interpolatedThreshold = t[3];
  int32_t size[4];
  for (int32_t c = 0; c < 4; ++c) r->projected[c] = size[c] = size_of(r, c);
  r->choice = 3;
  for (int32_t k = 0; k < 4; ++k) {
    if (size[k] < limit) {
      r->choice = k;
      r->interpolatedThreshold =
          k == 0 ? t[0]
                 : t[k - 1] + sif_recoder::to_int((t[k] - t[k - 1]) * (limit - size[k - 1]) / (size[k] - size[k - 1]));
      break;
    }
  }
}

// After a group of the measuring pass: true when a candidate was chosen.
bool decide(SIF_ES_Recoder* r) {
  const int32_t consumed = r->ops.ConsumedBytes(r->decoder) + r->consumedTotal;
  if (consumed <= r->step) return false;
  const double share = static_cast<double>(size_of(r, 3)) / consumed;
  if (share > 0.4 && r->step <= r->headroom) {
    r->step += static_cast<int32_t>(r->inputBytes * 0.05);
    return false;
  }
  interpolate(r, consumed);
  r->threshold = SIF_ES_RECODER_THRESHOLDS[r->choice];
  SIF_ES_BlockSimplifier_Reset(r->simplifier, r->threshold, 1);
  set_page_geometry(r);
  return true;
}

int32_t fail(SIF_ES_Recoder* r, int32_t status) {
  r->status = status;
  return status;
}

// Encodes lines L1 ... L3 of the group (no more than the page has left).
bool encode_group(SIF_ES_Recoder* r, int32_t c, bool first) {
  const int32_t n = std::min(3, r->height - r->linesEncoded);
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* line = r->lines[1 + i];
    const int32_t answer = first && i == 0 ? r->ops.EncodeFirstLine(r->encoders[c], line)
                                           : r->ops.EncodeLine(r->encoders[c], line);
    if (answer != 0) return false;
  }
  return true;
}

int32_t run_pass(SIF_ES_Recoder* r, SIF_ES_RecoderReadFn readFn, void* const* readCtx, SIF_ES_RecoderWriteFn writeFn,
                 void* const* writeCtx, int32_t skip) {
  const int32_t start = r->linesRead;
  bool first_line = true;
  bool first_group = true;
  const size_t line_bytes = static_cast<size_t>(r->width) * r->bytesPerPixel;
  if (r->ops.PrepareDecoder(r->decoder) != 0) return fail(r, -1);
  if (skip == 0)
    for (void* e : r->encoders)
      if (r->ops.PrepareEncoder(e) != 0) return fail(r, -2);
  if (r->ops.StartDecoder(r->decoder, readFn, readCtx) != 0) return fail(r, -1);
  int32_t n = r->ops.BandLines(r->decoder);
  int32_t announced = r->linesRead + n - r->linesEncoded;
  if (r->linesRead + n < r->height) announced -= announced % 3;
  if (skip == 0) {
    for (int32_t c = 0; c < 4; ++c)
      if (r->ops.StartEncoder(r->encoders[c], writeFn, writeCtx + 5 * c, announced) != 0) return fail(r, -2);
  } else {
    n = std::min(r->ops.BandLines(r->decoder) - skip, r->height - r->linesRead);
    for (int32_t i = 0; i < skip; ++i) {
      std::swap(r->lines[2], r->lines[3]);
      const int32_t answer = first_line ? r->ops.DecodeFirstLine(r->decoder, r->lines[3])
                                        : r->ops.DecodeLine(r->decoder, r->lines[3]);
      if (answer != 0) return fail(r, -1);
      first_line = false;
    }
    first_line = false;
    r->resumeLines = 0;
  }
  bool chosen_now = false;
  while (r->linesEncoded < r->height && (n > 0 || r->linesRead >= r->height)) {
    const int32_t k = r->linesRead % 3;
    if (r->linesRead < r->height) {
      uint8_t* line = r->lines[k + 1];
      const int32_t answer =
          first_line ? r->ops.DecodeFirstLine(r->decoder, line) : r->ops.DecodeLine(r->decoder, line);
      if (answer != 0) return fail(r, -1);
      first_line = false;
    } else {
      std::memcpy(r->lines[k + 1], r->lines[k], line_bytes);
    }
    ++r->linesRead;
    --n;
    if (k < 2) continue;
    // The group is complete; L0 keeps this group's last line as read, for
    // the next group's repeat test.
    std::memcpy(r->lines[8], r->lines[3], line_bytes);
    uint8_t* const window[4] = {r->lines[0], r->lines[1], r->lines[2], r->lines[3]};
    SIF_ES_BlockSimplifier_Simplify(r->simplifier, window, r->state == 2);
    std::swap(r->lines[8], r->lines[0]);
    if (r->choice == -1) {
      if (!encode_group(r, 0, first_group)) return fail(r, -2);
      for (int32_t c = 1; c < 4; ++c) {
        uint8_t* const group[4] = {r->lines[0], r->lines[1], r->lines[2], r->lines[3]};
        SIF_ES_BlockSimplifier_Refilter(r->simplifier, group, SIF_ES_RECODER_THRESHOLDS[c]);
        if (!encode_group(r, c, first_group)) return fail(r, -2);
      }
      if (decide(r)) {
        chosen_now = true;
        break;
      }
    } else if (!encode_group(r, r->choice, first_group)) {
      return fail(r, -2);
    }
    r->linesEncoded += 3;
    first_group = false;
  }
  if (!chosen_now && r->ops.FinishDecoder(r->decoder) != 0) return fail(r, -1);
  // A measuring pass that never chose has no candidate to check.
  if (r->choice >= 0) {
    const double size = size_of(r, r->choice);
    if (size > r->targetBytes * r->tolerance && r->threshold < 256) {
      r->resumeLines = std::min(r->linesRead, r->height) - start;
      r->resumeAnnounced = announced;
      r->status = -4;
    }
  }
  for (int32_t c = 0; c < 4; ++c) {
    // The chosen stage's last bytes are written here: if they could not
    // be, its code is cut short and the pass did not go through.
    if (r->ops.FinishEncoder(r->encoders[c]) != 0 && c == r->choice) r->status = -2;
    for (int32_t s = 0; s < 5; ++s) r->candidateBytes[c][s] += r->ops.EncodedBytesOf(r->encoders[c], s);
  }
  for (int32_t s = 0; s < 5; ++s) {
    r->decoderConsumed[s] += r->ops.ConsumedBytesOf(r->decoder, s);
    r->readAhead[s] = r->ops.ReadAheadBytesOf(r->decoder, s);
  }
  r->consumedTotal += r->ops.ConsumedBytes(r->decoder);
  return r->status;
}

}  // namespace

int32_t SIF_ES_Recoder_EncodePass(SIF_ES_Recoder* r, SIF_ES_RecoderReadFn readFn, void* const* readCtx,
                                  SIF_ES_RecoderWriteFn writeFn, void* const* writeCtx) {
  const bool reduced = r->state == 2;
  if (!reduced) r->markLines = r->linesEncoded;
  const int32_t status = run_pass(r, readFn, readCtx, writeFn, writeCtx, reduced ? 0 : r->resumeLines);
  if (reduced && std::min(r->linesRead, r->height) == r->markLines) r->state = 3;
  return status;
}

int32_t SIF_ES_Recoder_StartChosen(SIF_ES_Recoder* r, int32_t threshold) {
  r->choice = 0;
  r->threshold = threshold;
  r->state = r->state == 0 ? 1 : 2;
  // The chosen pass codes the page from its first line with freshly started
  // encoders: what a measuring pass left over the budget was thrown away.
  r->resumeLines = 0;
  reset(r, 1);
  return r->status;
}

int32_t SIF_ES_Recoder_Restart(SIF_ES_Recoder* r, int32_t keepTest) {
  r->choice = 0;
  r->threshold = 255;
  r->state = r->state == 0 ? 1 : 2;
  r->resumeLines = 0;
  reset(r, keepTest);
  return r->status;
}

int32_t SIF_ES_Recoder_Reestimate(SIF_ES_Recoder* r) {
  // Without a chosen pass there are no statistics to estimate from.
  if (r->choice < 0 || r->linesEncoded <= 0) return fail(r, -5);
  int64_t bytes = 0;
  for (int32_t s = 0; s < 5; ++s) bytes += r->candidateBytes[r->choice][s];
  const double achieved = static_cast<double>(bytes) / r->linesEncoded / r->width * 8.0;
  const double wanted = r->bytesPerPixel * 8.0 / r->ratio;
  r->threshold = SIF_ES_BlockSimplifier_Estimate(r->simplifier, r->threshold, achieved, wanted);
  if (r->threshold > 256) return fail(r, -5);
  r->resumeLines = 0;
  reset(r, 1);
  r->state = 2;
  return r->status;
}
