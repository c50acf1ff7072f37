// Clip objects: complexity, rectangle enumeration and the outline path.
#include "ddi/regions/clipobj.h"

#include <atomic>
#include <cstring>
#include <new>

#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;

namespace velwin::ddi {
namespace {

// Answers two situations, a count the limit does not cover and a refused call. The last error
// tells them apart, since only the refusal sets it.
constexpr ULONG kMoreThanLimit = 0xFFFFFFFFu;

ULONG NextClipUniq() {
  static std::atomic<ULONG> counter{0};
  ULONG v;
  do v = ++counter; while (v == 0);  // 0 tells a driver not to cache the clip
  return v;
}

}  // namespace

ClipObject::ClipObject(const Region& clip, const RECTL* bound)
    : region(bound ? clip.Intersect(Region(*bound)) : clip) {
  // The Empty test matters when the bound itself is empty: both sides would then compare equal,
  // yet nothing can be drawn. For example, a region cut to {21,0,25,3} that still equals that
  // rectangle is trivial, while a bound of {18,0,25,3} that leaves {20,0,25,3} is not.
  const bool trivial = bound && !region.Empty() && region == Region(*bound);
  const size_t n = region.Count();
  obj.iUniq = NextClipUniq();
  obj.rclBounds = region.Bounds();
  // An empty region (n is 0) ends up as DC_RECT and FC_RECT, so there is no separate code for
  // "nothing visible".
  obj.iDComplexity = trivial ? DC_TRIVIAL : n > 1 ? DC_COMPLEX : DC_RECT;
  obj.iFComplexity = n <= 1 ? FC_RECT : n <= 4 ? FC_RECT4 : FC_COMPLEX;
  obj.iMode = TC_RECTANGLES;
  obj.fjOptions = 0;
  // A new band starts wherever top changes, which relies on the rectangles coming grouped by top.
  // Tops 0,0,5,5,5,9 give {0,2,5,6}; the closing entry lets CLIPOBJ_bEnum take any band's end from
  // the next element. An empty region gives just {0}, meaning zero bands.
  const auto& rects = region.Rects();
  for (size_t i = 0; i < rects.size(); ++i)
    if (i == 0 || rects[i].top != rects[i - 1].top) band_starts.push_back(i);
  band_starts.push_back(rects.size());
}

std::unique_ptr<ClipObject> ClipObject::Trivial(const RECTL& bound) {
  return std::make_unique<ClipObject>(Region(bound), &bound);
}

ClipObject* ClipFromObj(CLIPOBJ* pco) {
  return LiveRecord::Find<ClipObject>(pco, kClipMagic);
}

}  // namespace velwin::ddi

using namespace velwin::ddi;

// The clip object's rectangles are already cut to its bounds, so the whole
// region and the part that matters to the drawing are the same (bAll).
ULONG APIENTRY CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL /*bAll*/, ULONG iType, ULONG iDirection, ULONG cLimit) {
  ClipObject* c = ClipFromObj(pco);
  if (!c || iType != CT_RECTANGLES || iDirection > CD_ANY) return Fail(ERROR_INVALID_PARAMETER, kMoreThanLimit);
  c->direction = iDirection == CD_ANY ? CD_RIGHTDOWN : iDirection;
  c->next_band = 0;
  c->next_in_band = 0;
  const size_t count = c->region.Count();
  // The cursor is already reset here, whatever the answer. With six rectangles a limit of 6
  // returns 6, while 5 or 0 returns kMoreThanLimit.
  return cLimit != 0 && count <= cLimit ? static_cast<ULONG>(count) : kMoreThanLimit;
}

BOOL APIENTRY CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul) {
  ClipObject* c = ClipFromObj(pco);
  if (!c || !pul) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (cj < sizeof(ULONG)) return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  *pul = 0;
  // A buffer without room for one rectangle would make a driver's loop spin.
  if (cj < sizeof(ENUMRECTS)) return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  // Rounds down to whole rectangles: 64 bytes less the 4 before arcl leave room for 3. The check
  // above guarantees at least 1.
  const size_t room = (cj - offsetof(ENUMRECTS, arcl)) / sizeof(RECTL);
  auto* out = reinterpret_cast<BYTE*>(pul) + offsetof(ENUMRECTS, arcl);

  const auto& rects = c->region.Rects();
  const size_t bands = c->band_starts.size() - 1;
  const bool up = c->direction == CD_RIGHTUP || c->direction == CD_LEFTUP;
  const bool left = c->direction == CD_LEFTDOWN || c->direction == CD_LEFTUP;
  size_t written = 0;
  // The cursor lives in the clip object, so a batch may stop inside a band and the next call
  // resumes there.
  while (written < room && c->next_band < bands) {
    // The cursor counts up in every direction; only the mapping to an index is mirrored. With
    // band_starts {0,2,5,6} and CD_LEFTUP the indices run 5, then 4,3,2, then 1,0.
    const size_t band = up ? bands - 1 - c->next_band : c->next_band;
    const size_t first = c->band_starts[band], last = c->band_starts[band + 1];
    const size_t index = left ? last - 1 - c->next_in_band : first + c->next_in_band;
    std::memcpy(out + written * sizeof(RECTL), &rects[index], sizeof(RECTL));
    ++written;
    if (++c->next_in_band == last - first) {
      ++c->next_band;
      c->next_in_band = 0;
    }
  }
  *pul = static_cast<ULONG>(written);
  // FALSE can accompany the final rectangles, so a caller has to use the count before looking at
  // the answer.
  return c->next_band < bands ? TRUE : FALSE;
}

PATHOBJ* APIENTRY CLIPOBJ_ppoGetPath(CLIPOBJ* pco) {
  ClipObject* c = ClipFromObj(pco);
  if (!c) return Fail(ERROR_INVALID_PARAMETER, static_cast<PATHOBJ*>(nullptr));
  std::unique_ptr<PathObject> outline = RegionOutline(c->region);
  if (!outline) return nullptr;  // last error set
  // Ownership moves to the table of driver paths; the caller gets a bare pointer to give back
  // through EngDeletePath.
  PathObject* path = CreateDriverPath(std::move(outline));
  return path ? &path->obj : nullptr;
}
