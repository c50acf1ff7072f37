#pragma once
// The operands of the stretching fallbacks brought to the destination's
// size: which source pixel each visible destination pixel shows (nearest
// pixel, mirrored when one rectangle is given inverted), the source and mask
// copied at that size, so that EngBitBlt draws them.
#include <vector>

#include "ddi/engine.h"
#include "ddi/owned_surface.h"

namespace velwin::ddi {

struct StretchMap {
  RECTL area{};              // the visible destination pixels that show source pixels
  std::vector<LONG> sx, sy;  // the source column of each of area's columns, the source row of each row
};

// Maps dest (either corner first) onto src (either corner first) of source.
// Columns and rows that would read outside source are left out, as are those
// outside the target and the clip's bounds. False when nothing is left.
VELWIN_EXPORT bool MapStretch(const SURFOBJ* target, CLIPOBJ* pco, const RECTL& dest, const RECTL& src,
                              const SURFOBJ* source, StretchMap* map);

// The source pixels the map shows, at area's size in the source's format.
VELWIN_EXPORT bool StretchSource(const SURFOBJ* source, const StretchMap& map, OwnedSurface* out);

// The mask at area's size: mask_at is the mask pixel under src's top left;
// mask pixels outside the mask are 0.
VELWIN_EXPORT bool StretchMask(const SURFOBJ* mask, POINTL mask_at, const RECTL& src, const StretchMap& map,
                               OwnedSurface* out);

}  // namespace velwin::ddi
