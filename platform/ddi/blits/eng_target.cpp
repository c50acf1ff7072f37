// The visible rectangles of a fallback and its temporary bitmap on a device surface.
#include "ddi/blits/eng_target.h"

#include "ddi/blits/raster.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace velwin::ddi {
namespace {

// A count followed by rectangles, the layout that CLIPOBJ_bEnum writes into its ULONG buffer, so
// the order of the two members must stay.
struct RectBatch {
  ULONG c;
  RECTL arcl[32];
};

// An engine bitmap deleted on every way out.
struct Temporary {
  HSURF handle = nullptr;
  ~Temporary() {
    if (handle) EngDeleteSurface(handle);
  }
};

}  // namespace

bool VisibleRects(CLIPOBJ* pco, const RECTL& bounds, std::vector<RECTL>* out) {
  out->clear();
  if (IsEmpty(bounds)) return true;
  // A null clip counts as trivial, so the whole of bounds is visible.
  const BYTE complexity = pco ? pco->iDComplexity : BYTE{DC_TRIVIAL};
  switch (complexity) {
    case DC_TRIVIAL:
      out->push_back(bounds);
      return true;
    case DC_RECT:
      if (RECTL r = Intersect(bounds, pco->rclBounds); !IsEmpty(r)) out->push_back(r);
      return true;
    case DC_COMPLEX: {
      const RECTL limit = Intersect(bounds, pco->rclBounds);
      if (IsEmpty(limit)) return true;
      CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_ANY, 0);
      RectBatch batch;
      BOOL more;
      // The last batch arrives together with FALSE, so the body must run before more is tested.
      // Resetting the count means a call that writes nothing adds nothing.
      do {
        batch.c = 0;
        more = CLIPOBJ_bEnum(pco, sizeof(batch), reinterpret_cast<ULONG*>(&batch));
        const ULONG n = std::min<ULONG>(batch.c, std::size(batch.arcl));
        for (ULONG i = 0; i < n; ++i)
          if (RECTL r = Intersect(limit, batch.arcl[i]); !IsEmpty(r)) out->push_back(r);
      } while (more);
      return true;
    }
    default:
      return Fail(ERROR_INVALID_PARAMETER, false);
  }
}

BOOL DrawOnTarget(SURFOBJ* target, const RECTL& bounds, CLIPOBJ* pco, const DrawOnSurface& draw) {
  if (!SurfaceFromObj(target) || !FormatBits(target->iBitmapFormat)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<RECTL> rects;
  if (!VisibleRects(pco, Intersect(bounds, Extent(target)), &rects)) return FALSE;
  if (rects.empty()) return TRUE;
  if (HasBits(target)) {
    if (!draw(target, POINTL{0, 0}, rects)) return FALSE;
    // iUniq tells holders of cached copies that the bits changed, so it moves on after a
    // successful draw.
    ++target->iUniq;
    return TRUE;
  }
  if (target->iType != STYPE_DEVICE) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const auto copy = HookedFunctionAs<PFN_DrvCopyBits>(target, INDEX_DrvCopyBits);
  if (!copy) return Fail(ERROR_NOT_SUPPORTED, FALSE);

  // Grows to the bounding box of the visible rectangles: {10,10,20,20} and {30,5,40,15} give
  // {10,5,40,20}, a bitmap of 30 x 15.
  RECTL area = rects.front();
  for (const RECTL& r : rects)
    area = RECTL{std::min(area.left, r.left), std::min(area.top, r.top), std::max(area.right, r.right),
                 std::max(area.bottom, r.bottom)};
  Temporary temp;
  temp.handle = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{area.right - area.left, area.bottom - area.top}, 0,
                                                         target->iBitmapFormat, BMF_TOPDOWN, nullptr));
  if (!temp.handle) return FALSE;
  SURFOBJ* so = EngLockSurface(temp.handle);
  if (!so) return FALSE;
  RECTL whole = Extent(so);
  // Pixels that draw leaves alone reach the device as white, because the copy below takes the
  // whole area and not just what was drawn.
  EngEraseSurface(so, &whole, RgbToPalette(SurfacePalette(target), 0xFFFFFF));
  // From target to bitmap pixels: with area.left 10, a left edge of 30 becomes 20. The offset
  // given to draw leads back.
  for (RECTL& r : rects) r = RECTL{r.left - area.left, r.top - area.top, r.right - area.left, r.bottom - area.top};
  const bool drawn = draw(so, POINTL{area.left, area.top}, rects);
  EngUnlockSurface(so);
  if (!drawn) return FALSE;
  POINTL origin{0, 0};
  // The clip is applied again because the bounding box can span gaps between the visible
  // rectangles.
  return copy(target, so, pco, nullptr, &area, &origin);
}

}  // namespace velwin::ddi
