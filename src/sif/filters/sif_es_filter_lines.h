#pragma once
// What the halftone, digital, tone-curve, edge enhancement and trapping
// filters share beyond the filter head: creation and the operation table,
// the check of a run line's runs against the band, the band's set-up,
// giving lines back, the ring of lines the window filters judge a line in,
// and the failure report.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink/es_types.h"
#include "EdgeSink/src/es_stage_forward.h"
#include "sif/filters/sif_es_filter_stage.h"

// True when the line has at most `width` runs and every run lies within
// 0 .. width - 1 with its start not past its end. Lines that fail it are
// refused: their runs would address pixels outside the band.
bool SIF_ES_Filter_RunsFit(const ES_RunLine* line, int32_t width);

// True when the pool's lines hold a band of `width` pixels of
// `components` bytes (a band wider than the pool's lines is refused).
bool SIF_ES_Filter_BandFits(const ES_LinePool* pool, int32_t width, int32_t components);

// Sets the line's copy-run flag from its runs (0 no copy run, 1 only copy
// runs, 2 both), so that copying it takes the pixels of every copy run.
void SIF_ES_Filter_MarkData(ES_RunLine* line);

// Empties the line and puts it back on the pool.
void SIF_ES_Filter_GiveBack(ES_LinePool* pool, ES_RunLine* line);

// Bytes a pixel of the page's plane set (1 to 4), or 0 when no page is
// open or the plane record holds another value.
int32_t SIF_ES_Filter_Components(const ES_FilterStage* stage);

// Little-endian values of a resource block.
inline uint32_t SIF_ES_Filter_LE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t SIF_ES_Filter_LE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// "Fatal Error at %s, %d\n" with the filter's source name.
void SIF_ES_Filter_Report(ES_Heap* heap, const char* source, int line);

// A new filter record with its head filled from the creation arguments;
// null (the failure reported at `line` of `source`) when the edge sink has
// no descriptor of `code`, the input kind is not one the descriptor
// accepts, or a pool is needed and there is none.
template <class Stage>
Stage* SIF_ES_Filter_New(int32_t code, const char* source, int line, bool needsPool, int32_t value,
                         int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA, int32_t depthB,
                         const ES_PlaneFormat* planeB, ES_Encoder2* next, ES_LinePool* pool, ES_Heap* allocator) {
  auto* f = ES_New<Stage>(allocator);
  if (!f) return nullptr;
  // The descriptor of the code, as the edge sink knows it.
  const ES_Descriptor* descriptor = ES_EdgeSink2Mgr_GetFilterDescriptor(code);
  if ((needsPool && !pool) || !descriptor ||
      !ES_FilterStage_Init(&f->head, *descriptor, value, inputKind, depthA, planeA, depthB, planeB, next, pool,
                           allocator)) {
    SIF_ES_Filter_Report(allocator, source, line);
    SIF_Memory_Free(allocator, f);
    return nullptr;
  }
  return f;
}

// The operation table of a filter that works on run lines between the
// head's page operations: its own band start and end, lines taken by
// `putLine` when the filter was created for run lines (refused otherwise),
// band buffers refused.
void SIF_ES_Filter_InstallOps(ES_FilterStage* head, int32_t (*startBand)(ES_Encoder2*, int32_t, int32_t,
                                                                         const ES_PlaneFormat*),
                              int32_t (*endBand)(ES_Encoder2*), int32_t (*putLine)(ES_Encoder2*, ES_RunLine*),
                              int32_t (*destroy)(ES_Encoder2*));

// Bytes a pixel of the band about to start, or 0 when no page is open, no
// plane record came, or the pool's lines cannot hold the band.
int32_t SIF_ES_Filter_BandComponents(const ES_FilterStage* head, int32_t width, const ES_PlaneFormat* plane);

// The line taken from the next stage for the line being emitted, kept in
// `*outLine`; null when the next stage has none with runs and data.
ES_RunLine* SIF_ES_Filter_TakeOutLine(ES_FilterStage* head, ES_RunLine** outLine);

// A band of run lines starts: lines go to `putLine` (when the filter was
// created for run lines), buffers are refused, the band ends in `endBand`,
// and the band's plane record, width and line count are kept.
template <class Stage>
void SIF_ES_Filter_SetBand(Stage* f, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane,
                           int32_t (*putLine)(ES_Encoder2*, ES_RunLine*), int32_t (*endBand)(ES_Encoder2*)) {
  f->head.ops.PutRunLine = f->head.inputKind == ES_INPUT_RUNLINES ? putLine : SIF_ES_Filter_Refuse;
  f->head.ops.PutBuffer = ES_Stage_RefusePutBand;
  f->head.ops.End = endBand;
  f->bandPlane = *plane;
  f->width = width;
  f->lineCount = lineCount;
  f->linesReceived = 0;
}

// A line of a filter that works line by line: `process` judges it (kept
// in `inLine` meanwhile), then it goes back to the pool and is counted.
template <class Stage, class Process>
int32_t SIF_ES_Filter_TakeLine(Stage* f, ES_RunLine* line, Process process) {
  f->inLine = line;
  const int32_t answer = process(f, line);
  SIF_ES_Filter_GiveBack(f->head.pool, line);
  f->inLine = nullptr;
  ++f->linesReceived;
  return answer;
}

// The ring of the window filters (edge enhancement, trapping): the last
// lines in run-line heads over one band block, each also laid out as a
// pixel line with `border` zero pixels on either side, and one more pixel
// line that stays blank for the lines above and below the band. A line
// leaves once the lines its window reaches below it are in.
template <class Stage>
inline constexpr int32_t SIF_ES_RingSlots = int32_t(std::extent_v<decltype(Stage::ring)>);

template <class Stage>
void SIF_ES_Ring_Free(Stage* f) {
  if (f->storage) SIF_Memory_Free(f->head.allocator, f->storage);
  f->storage = nullptr;
  for (auto& p : f->pixelLines) p = nullptr;
  for (auto& r : f->ring) r = ES_RunLine{};
}

template <class Stage>
bool SIF_ES_Ring_Allocate(Stage* f, int32_t components, int32_t border) {
  constexpr size_t kSlots = size_t(SIF_ES_RingSlots<Stage>);
  const size_t w = size_t(f->width);
  const size_t c = size_t(components);
  const size_t runs = kSlots * w * sizeof(ES_Run);
  const size_t data = kSlots * w * c;
  const size_t line = (w + 2 * size_t(border)) * c;
  f->storage = ES_New<uint8_t>(f->head.allocator, runs + data + (kSlots + 1) * line + 1);
  if (!f->storage) return false;
  uint8_t* p = f->storage;
  for (size_t k = 0; k < kSlots; ++k) f->ring[k].runs = reinterpret_cast<ES_Run*>(p + k * w * sizeof(ES_Run));
  p += runs;
  for (size_t k = 0; k < kSlots; ++k) f->ring[k].data = p + k * w * c;
  p += data;
  for (size_t k = 0; k <= kSlots; ++k) f->pixelLines[k] = p + k * line;
  return true;
}

// The band's set-up after its checks: the operations and band values, a
// new block (a band that failed keeps its block; the new band starts
// afresh), an empty ring, then `load` (the filter's resource) and the next
// stage's band start.
template <class Stage, class Load>
int32_t SIF_ES_Ring_StartBand(Stage* f, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane,
                              int32_t components, int32_t border, int32_t (*putLine)(ES_Encoder2*, ES_RunLine*),
                              int32_t (*endBand)(ES_Encoder2*), Load load) {
  SIF_ES_Filter_SetBand(f, width, lineCount, plane, putLine, endBand);
  SIF_ES_Ring_Free(f);
  if (!SIF_ES_Ring_Allocate(f, components, border)) return -1;
  f->writeSlot = f->ringCount = f->emitSlot = f->emitCount = 0;
  for (auto& k : f->lineClass) k = 0;
  if (!load(f)) {
    SIF_ES_Ring_Free(f);
    return -1;
  }
  return f->head.next->ops.Start(f->head.next, width, lineCount, plane);
}

// The window's rows around the slot to emit, `half` lines above and below
// it; a slot without content reads as the blank line.
template <class Stage>
void SIF_ES_Ring_Rows(const Stage* f, int32_t half, const uint8_t** rows) {
  constexpr int32_t kSlots = SIF_ES_RingSlots<Stage>;
  for (int32_t d = -half; d <= half; ++d) {
    const int32_t r = (f->emitSlot + d + kSlots) % kSlots;
    rows[d + half] = f->lineClass[r] != 0 ? f->pixelLines[r] : f->pixelLines[kSlots];
  }
}

// Emits the line of the emit slot into the out line: one fill run of 0
// over the band for a line without content, else what `fill` writes from
// the ring line; then the next slot, and the line to the next stage.
template <class Stage, class Fill>
int32_t SIF_ES_Ring_Emit(Stage* f, Fill fill) {
  const int32_t j = f->emitSlot;
  ES_RunLine* out = f->outLine;
  if (f->lineClass[j] == 0) {
    ES_Run r{};
    r.start = 0;
    r.end = int16_t(f->width - 1);
    out->runs[0] = r;
    out->count = f->width > 0 ? 1 : 0;
    out->hasData = 0;
  } else {
    fill(out, f->ring[j], f->lineClass[j]);
  }
  ++f->emitCount;
  f->emitSlot = (f->emitSlot + 1) % SIF_ES_RingSlots<Stage>;
  return f->head.next->ops.PutRunLine(f->head.next, out);
}

// An input line enters the ring's write slot (`expand` lays it out), and
// the line `delay` lines above it is judged by `process`; the input line
// goes back to the pool. Past the announced lines (or outside a band) a
// line is not taken, but given back so that the pool keeps it.
template <class Stage, class Expand, class Process>
int32_t SIF_ES_Ring_PutLine(Stage* f, ES_RunLine* line, int32_t components, int32_t delay, Expand expand,
                            Process process) {
  if (!f->storage || f->ringCount == f->lineCount) {
    SIF_ES_Filter_GiveBack(f->head.pool, line);
    return f->storage ? 0 : -1;
  }
  if (f->writeSlot == SIF_ES_RingSlots<Stage>) f->writeSlot = 0;
  const bool fits = SIF_ES_Filter_RunsFit(line, f->width);
  ES_RunLine& ring = f->ring[f->writeSlot];
  if (fits) {
    SIF_ES_Filter_MarkData(line);
    ES_RunLine_Copy(line, &ring, components);
  } else {
    // A line whose runs leave the band stands in the window as blank.
    ring.count = 0;
    ring.hasData = 0;
  }
  expand(f, f->writeSlot);
  int32_t answer = f->ringCount >= delay ? process(f) : 0;
  ++f->writeSlot;
  ++f->ringCount;
  SIF_ES_Filter_GiveBack(f->head.pool, line);
  ++f->linesReceived;
  if (!fits) answer = -1;
  return answer;
}

// Every line still in the ring leaves, with blank lines below the band's
// last; then the block goes and the next stage's band ends.
template <class Stage, class Process>
int32_t SIF_ES_Ring_EndBand(Stage* f, Process process) {
  if (f->linesReceived != f->lineCount || !f->storage) return -1;
  const int32_t n = f->ringCount - f->emitCount;
  for (int32_t t = 0; t < n; ++t) {
    if (f->writeSlot == SIF_ES_RingSlots<Stage>) f->writeSlot = 0;
    f->lineClass[f->writeSlot] = 0;
    const int32_t answer = process(f);
    if (answer != 0) return answer;
    ++f->writeSlot;
  }
  SIF_ES_Ring_Free(f);
  f->writeSlot = f->emitSlot = f->ringCount = f->emitCount = 0;
  return f->head.next->ops.End(f->head.next);
}
