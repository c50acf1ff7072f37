#pragma once
// Clip objects handed to drivers (CLIPOBJ) over an engine region.
//
// DC_TRIVIAL: nothing is clipped inside rclBounds (no region to follow);
// DC_RECT: the clip is the single rectangle rclBounds; DC_COMPLEX: the
// region's rectangles, enumerated with CLIPOBJ_cEnumStart/CLIPOBJ_bEnum or
// traced as an outline with CLIPOBJ_ppoGetPath.
#include <cstddef>
#include <memory>
#include <vector>

#include "ddi/regions/pathobj.h"
#include "ddi/regions/region.h"
#include "ddi/live_record.h"
#include "velwin/export.h"
#include "velwin/winddi.h"

namespace velwin::ddi {

inline constexpr ULONG kClipMagic = 0x434C4950u;  // "CLIP"

struct VELWIN_EXPORT ClipObject {
  CLIPOBJ obj{};  // first member: a driver's CLIPOBJ* leads here
  LiveRecord live{this, kClipMagic};
  const Region region;  // what is drawn into; for DC_TRIVIAL the bound itself

  // The region, intersected with the bound when one is given (a clip handed
  // to a driver is cut to its surface). A region that holds the whole bound
  // clips nothing: DC_TRIVIAL.
  explicit ClipObject(const Region& clip, const RECTL* bound = nullptr);
  // No clipping inside the bound: DC_TRIVIAL.
  static std::unique_ptr<ClipObject> Trivial(const RECTL& bound);

  ClipObject(const ClipObject&) = delete;
  ClipObject& operator=(const ClipObject&) = delete;

  // Enumeration state (CLIPOBJ_cEnumStart; CD_RIGHTDOWN until it is called).
  ULONG direction = CD_RIGHTDOWN;
  size_t next_band = 0;     // bands counted in enumeration order
  size_t next_in_band = 0;  // rectangles done in that band
  std::vector<size_t> band_starts;  // index of each band's first rectangle, plus the end
};

// The record behind a driver's CLIPOBJ, or null when it is not one of ours.
VELWIN_EXPORT ClipObject* ClipFromObj(CLIPOBJ* pco);
// The region's outline as closed figures in FIX 28.4 that do not cross one
// another: filled even-odd (or winding) they cover exactly the region.
VELWIN_EXPORT std::unique_ptr<PathObject> RegionOutline(const Region& region);

}  // namespace velwin::ddi
