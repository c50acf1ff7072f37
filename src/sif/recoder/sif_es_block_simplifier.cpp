/*
 * Creates and frees the simplifier's state and drives the block passes over a page, three lines at
 * a time. Simplify pads the right edge, runs a pass and clears the padding; a normal pass leaves
 * activity, means and histogram counts in the state. Refilter flattens more blocks of that same
 * group from the activity and means, and Estimate turns the histogram into a higher threshold.
 * Callers pass their own line window or, with own lines, let ProcessGroup read, simplify and write
 * through callbacks.
 */
#include "sif/recoder/sif_es_block_simplifier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "sif/recoder/sif_es_recoder_memory.h"

namespace {

// Halves until 1 is left, so 10 gives 3; 1, 0 and negative values give 0.
int32_t floor_log2(int32_t v) {
  int32_t n = 0;
  while (v > 1) {
    v >>= 1;
    ++n;
  }
  return n;
}

// Enough for a partial last block: width 7 needs and gets 3 entries, while width 6 needs 2 and has
// one spare.
int32_t blocks_entries(int32_t width) { return width / 3 + 1; }

int32_t round4(int64_t n) { return static_cast<int32_t>((n + 3) / 4 * 4); }

// The last block reaches past the last pixel: its columns repeat that pixel
// while a pass runs, and are cleared afterwards.
void pad_right(const SIF_ES_BlockSimplifier* s, SIF_ES_BlockWindow window) {
  if (s->edgeRest == 0) return;
  const int32_t bpp = s->bytesPerPixel;
  for (int i = 0; i < 4; ++i)
    for (int32_t x = s->width; x <= s->width - s->edgeRest + 2; ++x)
      std::memcpy(window[i] + x * bpp, window[i] + (x - 1) * bpp, static_cast<size_t>(bpp));
}

void clear_right(const SIF_ES_BlockSimplifier* s, SIF_ES_BlockWindow window) {
  if (s->edgeRest == 0) return;
  const int32_t bpp = s->bytesPerPixel;
  for (int i = 0; i < 4; ++i)
    std::memset(window[i] + s->width * bpp, 0, static_cast<size_t>((3 - s->edgeRest) * bpp));
}

// The cap counts a short last group correctly: height 10 goes 3, 6, 9, 10.
void step_lines(SIF_ES_BlockSimplifier* s) { s->linesDone = std::min(s->linesDone + 3, s->height); }

// Counts blocks with activity below t.
int64_t below(const SIF_ES_ThresholdModel& m, int32_t t) {
  int64_t n = 0;
  // Clamping t to 0..256 keeps the index inside the histogram; 256 counts every entry.
  for (int32_t i = 0; i < std::min(std::max(t, 0), 256); ++i) n += m.histogram[i];
  return n;
}

}  // namespace

SIF_ES_BlockSimplifier* SIF_ES_BlockSimplifier_Create(int32_t width, int32_t height, int32_t bytesPerPixel,
                                                      int32_t threshold, int32_t rangeMode, int32_t keepTest,
                                                      int32_t slopeFlag, int32_t ownLines,
                                                      SIF_ES_RecoderAlloc alloc, void* allocCtx,
                                                      SIF_ES_RecoderRelease release, void* releaseCtx) {
  if (width <= 0 || height < 0 || (bytesPerPixel != 1 && bytesPerPixel != 4)) return nullptr;
  const sif_recoder::Memory memory{alloc, allocCtx, release, releaseCtx};
  auto* s = static_cast<SIF_ES_BlockSimplifier*>(memory.allocate(sizeof(SIF_ES_BlockSimplifier)));
  if (!s) return nullptr;
  // Cleared before anything else is allocated, so that Destroy finds null, not garbage, in the
  // members a failed Create never reached. The callbacks are stored next because Destroy releases
  // through them.
  std::memset(s, 0, sizeof *s);
  s->alloc = alloc;
  s->allocCtx = allocCtx;
  s->release = release;
  s->releaseCtx = releaseCtx;
  s->width = width;
  s->height = height;
  s->bytesPerPixel = bytesPerPixel;
  s->lineBytes = width * bytesPerPixel;
  s->edgeRest = width % 3;
  s->stride = (width + 64) * bytesPerPixel;
  s->rangeMode = rangeMode;
  s->keepTest = keepTest;
  s->coarseShift = floor_log2(threshold);
  s->threshold = threshold;
  s->model = static_cast<SIF_ES_ThresholdModel*>(memory.allocate(sizeof(SIF_ES_ThresholdModel)));
  if (!s->model) return SIF_ES_BlockSimplifier_Destroy(s);
  std::memset(s->model, 0, sizeof *s->model);
  // Used by the first estimate alone; later ones derive a slope from their history.
  s->model->slope = slopeFlag ? 6.0 : 9.0;
  if (ownLines) {
    // Five lines: the four of the window and a spare that ProcessGroup swaps with the line above.
    const size_t bytes = static_cast<size_t>(round4(int64_t{5} * s->stride));
    s->ownLines = static_cast<uint8_t*>(memory.allocate(bytes));
    if (!s->ownLines) return SIF_ES_BlockSimplifier_Destroy(s);
    std::memset(s->ownLines, 0, bytes);
    // Starting 32 pixels in leaves 32 spare pixels on either side of the width, which covers the
    // repeat test's read left of pixel 0 and the padding on the right.
    for (int i = 0; i < 5; ++i) s->lines[i] = s->ownLines + bytesPerPixel * 32 + i * s->stride;
  }
  const int32_t entries = round4(blocks_entries(width));
  s->activity = static_cast<uint8_t*>(memory.allocate(static_cast<size_t>(entries)));
  s->means = static_cast<uint8_t*>(memory.allocate(static_cast<size_t>(entries) * bytesPerPixel));
  if (!s->activity || !s->means) return SIF_ES_BlockSimplifier_Destroy(s);
  std::memset(s->activity, 0, static_cast<size_t>(entries));
  std::memset(s->means, 0, static_cast<size_t>(entries) * bytesPerPixel);
  return s;
}

SIF_ES_BlockSimplifier* SIF_ES_BlockSimplifier_CreateDefault(int32_t width, int32_t height, int32_t bytesPerPixel,
                                                             int32_t threshold, int32_t rangeMode,
                                                             int32_t keepTest, int32_t slopeFlag,
                                                             int32_t ownLines) {
  return SIF_ES_BlockSimplifier_Create(width, height, bytesPerPixel, threshold, rangeMode, keepTest, slopeFlag,
                                       ownLines, nullptr, nullptr, nullptr, nullptr);
}

SIF_ES_BlockSimplifier* SIF_ES_BlockSimplifier_Destroy(SIF_ES_BlockSimplifier* s) {
  if (!s) return nullptr;
  // Copies the callbacks out of s, since s itself is released last. The null answer lets Create
  // return this call directly on failure.
  const sif_recoder::Memory memory{s->alloc, s->allocCtx, s->release, s->releaseCtx};
  memory.free(s->ownLines);
  memory.free(s->activity);
  memory.free(s->means);
  memory.free(s->model);
  memory.free(s);
  return nullptr;
}

void SIF_ES_BlockSimplifier_Reset(SIF_ES_BlockSimplifier* s, int32_t threshold, int32_t keepTest) {
  // The coarse test follows the threshold that was in force until now.
  s->coarseShift = floor_log2(s->threshold);
  s->threshold = threshold;
  s->keepTest = keepTest;
  // The model's estimates and history are not cleared, so the next Estimate can still compare with
  // the threshold tried before.
  s->linesDone = s->linesRead = s->linesWritten = 0;
  if (s->ownLines) std::memset(s->ownLines, 0, static_cast<size_t>(round4(int64_t{5} * s->stride)));
  std::memset(s->model->histogram, 0, sizeof s->model->histogram);
}

void SIF_ES_BlockSimplifier_Simplify(SIF_ES_BlockSimplifier* s, SIF_ES_BlockWindow window, int32_t reduced) {
  pad_right(s, window);
  if (reduced) {
    // Stays set through Reset. From then on normal passes flatten a block whose two levels differ
    // by no more than the threshold.
    s->reducedSeen = 1;
    SIF_ES_BlockPass_Reduced(s, window);
  } else {
    SIF_ES_BlockPass_Normal(s, window);
  }
  clear_right(s, window);
  step_lines(s);
}

void SIF_ES_BlockSimplifier_Refilter(SIF_ES_BlockSimplifier* s, SIF_ES_BlockWindow window, int32_t threshold) {
  // Takes back the last group, which may be short: 9 becomes 6, but 10 at height 10 becomes 9.
  // step_lines adds it again at the end. The activity and means must still be those of a normal
  // pass over this group.
  s->linesDone -= (s->linesDone - 1) % 3 + 1;
  const int32_t bpp = s->bytesPerPixel;
  for (int32_t b = 0; 3 * b < s->width; ++b) {
    const uint8_t a = s->activity[b];
    // Activity 0 means already flat. Blocks kept for their repeats carry 255, so thresholds below
    // that leave them alone.
    if (a == 0 || a > threshold) continue;
    for (int line = 1; line <= 3; ++line) {
      uint8_t* p = window[line] + 3 * b * bpp;
      for (int x = 0; x < 3; ++x, p += bpp) {
        if (bpp == 4) {
          uint32_t mean;
          uint32_t pixel;
          std::memcpy(&mean, s->means + 4 * b, 4);
          std::memcpy(&pixel, p, 4);
          // Bits in laneMask stay the pixel's own; the rest come from the block mean.
          pixel = (pixel & s->laneMask) | (mean & ~s->laneMask);
          std::memcpy(p, &pixel, 4);
        } else {
          std::memset(p, s->means[b], static_cast<size_t>(bpp));
        }
      }
    }
    // Marks the block flat, so a further refilter skips it.
    s->activity[b] = 0;
  }
  clear_right(s, window);
  step_lines(s);
}

int32_t SIF_ES_BlockSimplifier_Estimate(SIF_ES_BlockSimplifier* s, int32_t threshold, double achieved,
                                        double wanted) {
  SIF_ES_ThresholdModel& m = *s->model;
  // History is a ring of four; (i + 3) % 4 below is the entry before this one, slot 3 when i is 0.
  const int32_t i = m.estimates % 4;
  m.history[i] = {threshold, achieved};
  const bool first = m.estimates == 0;
  ++m.estimates;
  const int64_t all = below(m, 256);
  int64_t target;
  if (first) {
    // With 800 blocks counted, 300 of them below the threshold, slope 6, achieved 2.5 and wanted
    // 1.0, the target is 300 + 200 = 500 blocks.
    target = below(m, threshold) - sif_recoder::to_int((wanted - achieved) / m.slope * static_cast<double>(all));
  } else {
    const SIF_ES_ThresholdEntry& p = m.history[(i + 3) % 4];
    // u and v count blocks at or above the latest and the previous threshold, both in the present
    // histogram. With 900 blocks, v = 600 at 3.0 and u = 500 at 2.5, the slope is 200 blocks per
    // unit; wanting 2.0 leaves 400, so the target is 500.
    const int64_t u = all - below(m, m.history[i].threshold);
    const int64_t v = all - below(m, p.threshold);
    const double slope = static_cast<double>(v - u) / (p.bits - achieved);
    target = all - (sif_recoder::to_int(slope * (wanted - achieved)) + u);
  }
  int32_t t = 256;
  int64_t sum = 0;
  for (int32_t k = 0; k < 256; ++k) {
    sum += m.histogram[k];
    if (sum > target) {
      t = k;
      break;
    }
  }
  // Always above the given threshold, so repeated calls make progress. An answer of 256 is still
  // accepted; 257 sets the status.
  const int32_t answer = t > threshold ? t : threshold + 1;
  if (answer > 256) s->status = -3;
  return answer;
}

void SIF_ES_BlockSimplifier_SetLaneMode1(SIF_ES_BlockSimplifier* s) {
  s->laneMode = 1;
  // Leaves out the lowest byte of a four-byte pixel; one-byte pixels ignore the mask.
  s->laneMask = 0x000000FFu;
}

void SIF_ES_BlockSimplifier_SetLaneMode2(SIF_ES_BlockSimplifier* s) {
  s->laneMode = 2;
  s->laneMask = 0xFF000000u;
}

int32_t SIF_ES_BlockSimplifier_SetLeftMargin(SIF_ES_BlockSimplifier* s, int32_t bytes) {
  // Rounds up to whole pixels: 10 bytes at 4 per pixel give 3. The passes leave a block unchanged
  // when it starts left of the margin, so margin 4 also spares the block at pixel 3.
  s->leftMargin = (bytes + s->bytesPerPixel - 1) / s->bytesPerPixel;
  return s->leftMargin;
}

int32_t SIF_ES_BlockSimplifier_GetStatus(const SIF_ES_BlockSimplifier* s) { return s->status; }

int32_t SIF_ES_BlockSimplifier_GetLinesDone(const SIF_ES_BlockSimplifier* s) { return s->linesDone; }

void SIF_ES_BlockSimplifier_DumpHistogram(const SIF_ES_BlockSimplifier* s, FILE* out) {
  for (int v = 255; v >= 0; --v) std::fprintf(out, "%d,%d\n", v, s->model->histogram[v]);
}

// Mirrors the allocations in Create; a change to a buffer size there must be made here too.
uint32_t SIF_ES_BlockSimplifier_MemorySize(int32_t width, int32_t bytesPerPixel, int32_t ownLines) {
  const int64_t stride = int64_t{width + 64} * bytesPerPixel;
  const int64_t lines = ownLines ? round4(5 * stride) : 0;
  const int64_t b = round4(blocks_entries(width));
  return static_cast<uint32_t>(lines + b + b * bytesPerPixel + sizeof(SIF_ES_BlockSimplifier) +
                               sizeof(SIF_ES_ThresholdModel));
}

void SIF_ES_BlockSimplifier_SetLineCallbacks(SIF_ES_BlockSimplifier* s, SIF_ES_BlockLineFn reader,
                                             void* readerCtx, SIF_ES_BlockLineFn writer, void* writerCtx) {
  s->reader = reader;
  s->readerCtx = readerCtx;
  s->writer = writer;
  s->writerCtx = writerCtx;
}

namespace {

int32_t write_group(SIF_ES_BlockSimplifier* s) {
  // Stops at the page height, so lines added to fill up the last group are not written.
  for (int i = 1; i <= 3 && s->linesWritten < s->height; ++i) {
    if (!s->writer || s->writer(s->lines[i], s->lineBytes, s->writerCtx) != s->lineBytes) {
      s->status = -2;
      return s->status;
    }
    ++s->linesWritten;
  }
  return s->status;
}

}  // namespace

int32_t SIF_ES_BlockSimplifier_ProcessGroup(SIF_ES_BlockSimplifier* s) {
  if (!s->ownLines) return -1;
  for (int i = 1; i <= 3; ++i) {
    if (s->linesRead < s->height) {
      // A short read or absent reader is only recorded here; the loop goes on, and the status
      // check after it stops the group before any pixel changes.
      if (!s->reader || s->reader(s->lines[i], s->lineBytes, s->readerCtx) != s->lineBytes) s->status = -1;
      ++s->linesRead;
    } else {
      std::memcpy(s->lines[i], s->lines[i - 1], static_cast<size_t>(s->lineBytes));
    }
  }
  if (s->status != 0) return s->status;
  // The spare holds the previous group's last line as it was read: it is
  // the line above; this group's last line is kept the same way.
  std::swap(s->lines[0], s->lines[4]);
  // Must come before Simplify, which may change the last line, while the next group's repeat test
  // compares with the line as read.
  std::memcpy(s->lines[4], s->lines[3], static_cast<size_t>(s->lineBytes));
  uint8_t* const window[4] = {s->lines[0], s->lines[1], s->lines[2], s->lines[3]};
  SIF_ES_BlockSimplifier_Simplify(s, window, 0);
  return write_group(s);
}

int32_t SIF_ES_BlockSimplifier_RefilterGroup(SIF_ES_BlockSimplifier* s, int32_t threshold) {
  if (!s->ownLines) return -1;
  uint8_t* const window[4] = {s->lines[0], s->lines[1], s->lines[2], s->lines[3]};
  SIF_ES_BlockSimplifier_Refilter(s, window, threshold);
  // Steps back over the last group as Refilter does for linesDone, so the writer receives those
  // lines a second time.
  s->linesWritten -= (s->linesWritten - 1) % 3 + 1;
  return write_group(s);
}
