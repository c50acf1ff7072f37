// Nearest-pixel stretching of a fallback's source and mask to the destination.
#include "ddi/blits/stretch.h"

#include <algorithm>

#include "ddi/blits/eng_target.h"
#include "ddi/blits/raster.h"

namespace velwin::ddi {
namespace {

// For each destination pixel of [vis0, vis1) inside [d0, d1): the source
// coordinate in [s0, s1) it shows, reversed when mirrored. Pixels reading
// outside [0, limit) are trimmed from both ends (the mapping is monotonic).
void MapAxis(LONG d0, LONG d1, LONG s0, LONG s1, bool mirror, LONG vis0, LONG vis1, LONG limit, LONG* first,
             std::vector<LONG>* out) {
  // Samples at pixel centres. Stretching [0, 2) over [0, 4) gives 2 / 8, 6 / 8, 10 / 8 and 14 / 8,
  // hence 0, 0, 1, 1, or 1, 1, 0, 0 when mirrored.
  out->clear();
  const int64_t dn = int64_t{d1} - d0, sn = int64_t{s1} - s0;
  for (LONG x = vis0; x < vis1; ++x) {
    // Counted from d0 and not from vis0, so clipping drops pixels without shifting the ones that
    // remain.
    int64_t j = int64_t{x} - d0;
    if (mirror) j = dn - 1 - j;
    // 128 bits: far-apart rectangles overflow the product in 64.
    out->push_back(static_cast<LONG>(s0 + static_cast<__int128>(2 * j + 1) * sn / (2 * dn)));
  }
  // With coordinates -1, 0, 1, 2, a limit of 2 and vis0 of 10, *first becomes 11 and 0, 1 remain.
  // If none is inside, the list ends up empty.
  auto inside = [limit](LONG v) { return v >= 0 && v < limit; };
  const auto begin = std::find_if(out->begin(), out->end(), inside);
  const auto end = std::find_if(begin, out->end(), [&](LONG v) { return !inside(v); });
  *first = vis0 + static_cast<LONG>(begin - out->begin());
  // The tail goes first, because erasing the head would invalidate end.
  out->erase(end, out->end());
  out->erase(out->begin(), begin);
}

}  // namespace

bool MapStretch(const SURFOBJ* target, CLIPOBJ* pco, const RECTL& dest, const RECTL& src, const SURFOBJ* source,
                StretchMap* map) {
  const RECTL d = Ordered(dest), s = Ordered(src);
  if (IsEmpty(d) || IsEmpty(s)) return false;
  RECTL vis = Intersect(d, Extent(target));
  if (pco && pco->iDComplexity != DC_TRIVIAL) vis = Intersect(vis, pco->rclBounds);
  if (IsEmpty(vis)) return false;
  // Mirrored when exactly one of the two rectangles is reversed; two reversals cancel out.
  const bool mirror_x = (dest.left > dest.right) != (src.left > src.right);
  const bool mirror_y = (dest.top > dest.bottom) != (src.top > src.bottom);
  LONG x0 = 0, y0 = 0;
  MapAxis(d.left, d.right, s.left, s.right, mirror_x, vis.left, vis.right, source->sizlBitmap.cx, &x0, &map->sx);
  MapAxis(d.top, d.bottom, s.top, s.bottom, mirror_y, vis.top, vis.bottom, source->sizlBitmap.cy, &y0, &map->sy);
  map->area = RECTL{x0, y0, x0 + static_cast<LONG>(map->sx.size()), y0 + static_cast<LONG>(map->sy.size())};
  // Can still be empty when all visible pixels would read outside the source.
  return !IsEmpty(map->area);
}

bool StretchSource(const SURFOBJ* source, const StretchMap& map, OwnedSurface* out) {
  const LONG w = map.area.right - map.area.left, h = map.area.bottom - map.area.top;
  if (!MakeBitmap(*out, SIZEL{w, h}, source->iBitmapFormat)) return false;
  // Dereferencing the results needs a non-empty map, so MapStretch must have returned true.
  const auto [lo, hi] = std::minmax_element(map.sx.begin(), map.sx.end());
  // Holds just the source columns from lo to hi. For sx of 5, 5, 4, 4 that is two pixels, read at
  // indices 1, 1, 0, 0, so a mirrored map needs no special case.
  std::vector<ULONG> row(static_cast<size_t>(*hi - *lo + 1)), pixels(static_cast<size_t>(w));
  const FetchRowFn fetch = FetchRowFor(source->iBitmapFormat);
  const PackRowFn pack = PackRowFor(source->iBitmapFormat);
  for (LONG y = 0; y < h; ++y) {
    fetch(ScanLine(source, map.sy[static_cast<size_t>(y)]), *lo, static_cast<LONG>(row.size()), row.data());
    for (LONG x = 0; x < w; ++x) pixels[static_cast<size_t>(x)] = row[static_cast<size_t>(map.sx[static_cast<size_t>(x)] - *lo)];
    // Each row starts on a byte, hence bit offset 0. At 1 and 4 bits a pixel the packing ORs into
    // the bitmap's existing bytes.
    pack(ScanLine(out->so, y), 0, pixels.data(), w);
  }
  return true;
}

bool StretchMask(const SURFOBJ* mask, POINTL mask_at, const RECTL& src, const StretchMap& map, OwnedSurface* out) {
  const LONG w = map.area.right - map.area.left, h = map.area.bottom - map.area.top;
  if (!MakeBitmap(*out, SIZEL{w, h}, BMF_1BPP)) return false;
  const RECTL s = Ordered(src);
  for (LONG y = 0; y < h; ++y) {
    // The map holds source coordinates, so the distance from the source's top is carried over to
    // the mask: with mask_at.y 1, source row 6 and s.top 4, mask row 3 is read.
    const LONG my = mask_at.y + map.sy[static_cast<size_t>(y)] - s.top;
    // Positions outside the mask are skipped instead of read, leaving the bitmap's own value
    // there.
    if (my < 0 || my >= mask->sizlBitmap.cy) continue;
    for (LONG x = 0; x < w; ++x) {
      const LONG mx = mask_at.x + map.sx[static_cast<size_t>(x)] - s.left;
      if (mx >= 0 && mx < mask->sizlBitmap.cx && GetPixel(mask, mx, my)) PutPixel(out->so, x, y, 1);
    }
  }
  return true;
}

}  // namespace velwin::ddi
