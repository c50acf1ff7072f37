// Booklet half-sides: a stored page played on one half of a sheet side.
#include <algorithm>
#include <cmath>

#include "module/pagestore/booklet/booklet_layout.h"
#include "module/pagestore/booklet/booklet_order.h"
#include "module/pagestore/page_playback.h"
#include "module/pagestore/page_store.h"
#include "module/placement/page_matrix.h"

int BookletSideMatrix(const PageLayout& layout, const BookletHalfSide& side, PageMatrix* matrix) {
  if (matrix == nullptr || (side.half != 0 && side.half != 1)) return -1;
  PageLayout one = layout;
  one.pagesPerSheet = 1;
  one.columns = one.rows = 1;
  one.rotatedGrid = 0;
  one.nupOrder = 0;
  one.zoomOn = 0;
  one.zoom = 100;
  one.customScaleOn = 0;
  one.duplexBinding = 0;
  one.cellsLandscape = layout.landscapeSheet != 0;
  const bool halves = layout.halfSheetMode != 0;
  const int alignment = halves ? (layout.bookletBinding == 1 ? 0 : 2) : layout.alignment;
  one.alignment = RotationForSide(static_cast<int>(side.pageNumber), layout.landscapeSheet != 0, alignment);
  if (halves) {
    // The half's cells already stand on its virtual page, upright.
    one.orientation = 0;
    one.rotate180Mode = 0;
    if (layout.creepAmount == 0 || !layout.creepOn) {
      one.gutterMode = 0;
      one.gutterX = one.gutterY = 0;
    }
  }
  PlacementParams p = BuildPlacementParams(one);
  float k = 1;
  if (halves) {
    if (HalfSheetVirtualPage(layout, &p.sourceWidth, &p.sourceHeight, &p.source) != 0) return -1;
    const float tw = p.target.right - p.target.left, th = std::abs(p.target.top - p.target.bottom);
    if (!(tw > 0) || !(th > 0)) return -1;
    k = std::min(tw / th, (th / 2) / tw);
    if (layout.creepFlag) {
      // Narrowed pages give up the binding and creep margins on the page.
      const float cut = TenthMmToDevice(static_cast<float>(layout.bindingMargin + layout.creepMargin),
                                        layout.resolutionX) / k;
      p.source.right -= cut;
      p.sourceWidth -= cut;
    }
  }
  const float sheetWidth = p.targetWidth, sheetHeight = p.targetHeight;
  const PlacementRect sheet = p.target;
  // The opened sheet: turned by a quarter, so that its long edge runs
  // across and the fold stands at the middle of it.
  p.targetWidth = sheetHeight;
  p.targetHeight = sheetWidth;
  PlacementRect target{sheet.bottom, sheetWidth - sheet.left, sheet.top, sheetWidth - sheet.right};
  const float fold = sheetHeight / 2;
  if (side.half == 1) {
    target.left = fold;
    p.offsetMode = 1;
  } else {
    target.right = fold;
    p.offsetMode = 2;
  }
  p.target = target;
  // Sheets folded around this one push it out from the fold; the
  // innermost sheet (the largest index) is not pushed.
  const int32_t creep = layout.creepOn ? layout.creepAmount : 0;
  const int32_t push = side.creepIndex <= side.largestCreepIndex ? side.largestCreepIndex - side.creepIndex : 0;
  const float fromFold = static_cast<float>(layout.bindingMargin) + static_cast<float>(push * creep) / 10.0f;
  p.frontOffset = p.backOffset = fold + TenthMmToDevice(fromFold, layout.resolutionY);
  p.shrink = halves && (layout.creepAmount == 0 || !layout.creepOn) ? 0 : layout.creepFlag;
  PageMatrix m;
  if (BuildPageMatrix(p, 1, 1, &m, nullptr) != 0) return -1;
  if (side.rotate) m = ComposeMatrix(m, PageMatrix{-1, 0, 0, -1, sheetHeight, sheetWidth});
  m = ComposeMatrix(m, PageMatrix{0, 1, -1, 0, sheetWidth, 0});
  *matrix = DevicePageMatrix(p, m, sheetHeight);
  return 0;
}

int OutputBookletSide(DEVDATA* devdata, uint32_t page, int half, int rotate, uint32_t flags, int32_t secondPage,
                      uint16_t largestCreepIndex, uint16_t creepIndex, uint16_t paperSourceByte) {
  if (devdata == nullptr) return -1;
  PageLayout layout = devdata->pageLayout;
  if (GetStoredPageLayout(devdata, page, &layout.pagePaper, &layout.orientation) != 0) return -1;
  const BookletHalfSide side{half, rotate != 0, page, largestCreepIndex, creepIndex};
  PageMatrix m;
  if (BookletSideMatrix(layout, side, &m) != 0) return -1;
  return PlayStoredPages(devdata, page, flags, &m, secondPage, devdata->jobSettings.colorMode, paperSourceByte);
}

int BookletBinding(DEVDATA* devdata) { return devdata->pageLayout.bookletBinding; }
bool BookletCreepOn(DEVDATA* devdata) { return devdata->pageLayout.creepOn != 0; }
