#pragma once
// What the device encoders share: the page's plane set, the check of a
// band's plane record against it, and the bytes of one line.
#include <cstdint>

#include "es_types.h"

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
