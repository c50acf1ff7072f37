#include "module/placement/escape_placement.h"

#include <utility>

#include "module/placement/page_matrix.h"

bool IsPlacementLandscape(const PageLayout& layout, bool booklet) {
  bool landscape = booklet ? layout.landscapeSheet != 0 : layout.orientation != 0;
  if (layout.rotatedGrid) {
    landscape = layout.landscapeSheet == 0;
  } else if (layout.pagesPerSheet != 1) {
    landscape = layout.landscapeSheet != 0;
  }
  return booklet ? !landscape : landscape;
}

int EscapeOriginMatrix(DEVDATA* devdata, float dx, float dy, PageMatrix* matrix) {
  PageLayout copy = devdata->pageLayout;
  const bool landscape = IsPlacementLandscape(copy, devdata->jobSettings.booklet != 0);
  auto tenths = [](float v, uint16_t resolution) {
    return resolution != 0 ? static_cast<int16_t>(v * 254.0f / resolution) : int16_t{0};
  };
  LayoutPaperRecord& out = copy.outputPaper;
  if (landscape) {
    out.originX = static_cast<int16_t>(out.originX + tenths(dy, copy.resolutionX));
    out.originY = static_cast<int16_t>(out.originY + tenths(dx, copy.resolutionY));
  } else {
    out.originX = static_cast<int16_t>(out.originX + tenths(dx, copy.resolutionX));
    out.originY = static_cast<int16_t>(out.originY - tenths(dy, copy.resolutionY));
  }
  copy.zoomOn = 0;
  copy.zoom = 100;
  copy.pagesPerSheet = 1;
  copy.columns = copy.rows = 1;
  // The whole sheet as one cell in the placement's direction: the grid's
  // turned cells and sheet would scale the drawing down to a cell.
  copy.rotatedGrid = 0;
  copy.cellsLandscape = copy.landscapeSheet = landscape ? 1 : 0;
  copy.nupOrder = 0;
  copy.offsetMode = 0;
  copy.frontOffset = copy.backOffset = 0;
  copy.alignment = 0;
  copy.orientation = landscape ? 1 : 0;
  return NupPageMatrix(copy, 0, 0, NupMatrixOptions{}, matrix);
}

void CellOffsetOnSheet(DEVDATA* devdata, uint32_t page, float move[2]) {
  move[0] = move[1] = 0;
  const PageLayout& layout = devdata->pageLayout;
  if (layout.pagesPerSheet <= 1 || page == 0) return;
  PlacementRect cell{};
  const int index = static_cast<int>((page - 1) % layout.pagesPerSheet);
  if (NupCellRect(layout, index, 0, &cell) != 0) return;
  const float edgeX = TenthMmToDevice(layout.outputPaper.originX, layout.resolutionX);
  const float edgeY = TenthMmToDevice(layout.outputPaper.originY, layout.resolutionY);
  move[0] = cell.left - edgeX;
  move[1] = cell.top - edgeY;
  if (IsPlacementLandscape(layout, devdata->jobSettings.booklet != 0)) std::swap(move[0], move[1]);
}
