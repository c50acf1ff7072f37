#pragma once
// What the device encoders share: the set-up of their record, the page's
// plane set, the band's start against it, the bytes of one line, the line
// handed through uncoded, and the teardown.
#include <cstdint>

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/es_stage2.h"
#include "EdgeSink/es_types.h"

// The chosen plane set of a page; plane null outside a page.
struct SIF_ES_PageChoice {
  int32_t pageKind;
  int32_t depth;
  int32_t extraDepth;
  const ES_PlaneFormat* plane;
};

// Page kind not 0 chooses set A, 0 set B.
inline void SIF_ES_ChoosePlaneSet(SIF_ES_PageChoice* c, int32_t pageKind, const ES_PlaneSet& a, const ES_PlaneSet& b) {
  const ES_PlaneSet& set = pageKind ? a : b;
  *c = SIF_ES_PageChoice{pageKind, set.depth, set.extra, &set.format};
}

// The check number of the first field in which the band's record differs
// from the page's: checks[0] colour kind, [1] components, [2] the rest; 0
// when they agree.
inline int SIF_ES_PlaneMismatch(const ES_PlaneFormat& page, const ES_PlaneFormat& band, const int (&checks)[3]) {
  if (band.colorMode != page.colorMode) return checks[0];
  if (band.bytesPerPixel != page.bytesPerPixel) return checks[1];
  if (band.extraPosition != page.extraPosition || band.order != page.order) return checks[2];
  return 0;
}

// One line's bytes: the width for planar input, else width x components;
// packed eight pixels a byte at depth 1.
inline int32_t SIF_ES_LineBytes(int32_t inputKind, int32_t depth, int32_t width, int32_t components) {
  const int32_t bytes = inputKind == ES_INPUT_PLANAR ? width : width * components;
  return depth == 1 ? (bytes + 7) / 8 : bytes;
}

// The fields both encoders fill alike at creation; no page chosen.
template <class E>
void SIF_ES_Encoder_Init(E* e, const ES_Descriptor& descriptor, ES_LinePool* pool, ES_Heap* heap, int32_t parameter,
                         int32_t inputKind, const ES_PlaneSet& a, const ES_PlaneSet& b) {
  e->descriptor = descriptor;
  e->pool = pool;
  e->heap = heap;
  e->parameter = parameter;
  e->inputKind = inputKind;
  e->setA = a;
  e->setB = b;
  e->page = SIF_ES_PageChoice{ES_NO_VARIANT, 0, 0, nullptr};
}

// The page operations, on a stage of type S whose record is E.
template <class E, class S>
int32_t SIF_ES_Encoder_StartPage(S* s, int32_t pageKind) {
  E* e = reinterpret_cast<E*>(s);
  SIF_ES_ChoosePlaneSet(&e->page, pageKind, e->setA, e->setB);
  return 0;
}
template <class E, class S>
int32_t SIF_ES_Encoder_EndPage(S* s) {
  reinterpret_cast<E*>(s)->page = SIF_ES_PageChoice{ES_NO_VARIANT, 0, 0, nullptr};
  return 0;
}

// The band's block, taken from the pool's heap.
template <class E>
void SIF_ES_Encoder_FreeBlock(E* e, uint8_t** block) {
  if (!*block) return;
  SIF_Memory_Free(e->pool->heap, *block);
  *block = nullptr;
}

// A band starts: its plane record must match the page's (a mismatch is
// reported with its check number, then with `failCheck`: -1), then it is
// kept with the band's size; the bytes of a line otherwise.
template <class E>
int32_t SIF_ES_Encoder_TakeBand(E* e, const char* path, const int (&checks)[3], int failCheck, int32_t width,
                                int32_t lineCount, const ES_PlaneFormat* plane) {
  const ES_PlaneFormat* selected = e->page.plane;
  if (!selected || !plane) return -1;
  if (const int check = SIF_ES_PlaneMismatch(*selected, *plane, checks)) {
    ES_Fatal(e->heap, path, check);
    ES_Fatal(e->heap, path, failCheck);
    return -1;
  }
  e->bandPlane = *plane;
  e->width = width;
  e->lineCount = lineCount;
  return SIF_ES_LineBytes(e->inputKind, e->page.depth, width, selected->bytesPerPixel);
}

// The band's new block of `bytes` (a band that never ended leaves its
// old one), and its counts from 0; false when the heap has no block.
template <class E>
bool SIF_ES_Encoder_NewBlock(E* e, uint8_t** block, uint32_t bytes) {
  SIF_ES_Encoder_FreeBlock(e, block);
  *block = static_cast<uint8_t*>(SIF_Memory_Alloc(e->pool->heap, bytes));
  if (!*block) return false;
  e->total = 0;
  e->linesReceived = 0;
  return true;
}

// A run line handed on uncoded: its `bytes` expanded pixels go to `write`
// (true when they went out whole) and count in the total; false when the
// line could not be expanded or written.
template <class E, class Write>
bool SIF_ES_Encoder_PassLine(E* e, ES_RunLine* line, int32_t bytes, Write write) {
  ++e->linesReceived;
  const bool ok = e->page.plane && ES_RunLine_Expand(line, e->page.plane->bytesPerPixel) == 0 && write(line->data);
  // The line goes back whatever happened: the pool has no other way to get it.
  ES_LinePool_PutRunLine(e->pool, line);
  if (ok) e->total += bytes;
  return ok;
}

// The block, the encoder's hold on the pool, then the record.
template <class E>
int32_t SIF_ES_Encoder_Destroy(E* e, uint8_t** block) {
  SIF_ES_Encoder_FreeBlock(e, block);
  ES_LinePool_Release(e->pool);
  SIF_Memory_Free(e->heap, e);
  return 0;
}
