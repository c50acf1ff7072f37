/*
 * Spreads one stored page over a grid of sheets by playing it once per tile, with the same
 * enlarged matrix moved a different distance each time. OutputPosterTiles takes the page's own
 * paper and orientation from the store, has PosterTileLayout compute the matrix, tile size and
 * walk, then gets each tile's matrix and hands it to the playback. The cut marks take a separate
 * path: they are drawn under the plain sheet matrix, which must not contain any tile's shift.
 */
#include "module/pagestore/poster/poster_layout.h"

#include <limits>

#include "module/graphics/page_composer.h"
#include "module/job/job_flow.h"
#include "module/pagestore/page_marks.h"
#include "module/pagestore/page_playback.h"
#include "module/pagestore/page_store.h"
#include "module/placement/page_matrix.h"
#include "module/placement/paper_feed.h"

namespace {

int Sign(float v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// v x n + 2 x origin as a paper-record length; false when it does not fit.
bool Enlarge(int16_t printable, uint16_t count, int16_t origin, int16_t* enlarged, int16_t* paper) {
  // Widened before multiplying so that the range check sees the true product: 9000 x 4 = 36000 is
  // over the 32767 limit and is refused. A printable 2016 over 3 sheets gives 6048, and 6132 with
  // an origin of 42 at both edges.
  const int64_t size = static_cast<int64_t>(printable) * count;
  const int64_t total = size + 2 * static_cast<int64_t>(origin);
  constexpr int64_t kMax = std::numeric_limits<int16_t>::max();
  if (size <= 0 || size > kMax || total > kMax) return false;
  *enlarged = static_cast<int16_t>(size);
  *paper = static_cast<int16_t>(total);
  return true;
}

}  // namespace

// Reads columns and rows, so the caller must have set them before.
int PosterTileOrder(const PageMatrix& poster, PosterTiles* tiles) {
  if (tiles == nullptr) return -1;
  // Exactly one of each pair may be nonzero. An oblique turn sets both and a collapsed axis
  // neither, and neither case has a tile order.
  const bool oneOfAB = (poster.a != 0) != (poster.b != 0);
  const bool oneOfCD = (poster.c != 0) != (poster.d != 0);
  if (!oneOfAB || !oneOfCD) return -1;
  // Only an unmirrored quarter turn has b and c of opposite sign. Upright pages give 0 and
  // mirrored quarter turns a positive product, and both walk row by row.
  tiles->columnFirst = Sign(poster.b) * Sign(poster.c) < 0;
  tiles->xStart = 0;
  tiles->xEnd = tiles->columns - 1;
  tiles->xStep = 1;
  if (tiles->columnFirst) {
    tiles->yStart = tiles->rows - 1;
    tiles->yEnd = 0;
    tiles->yStep = -1;
  } else {
    tiles->yStart = 0;
    tiles->yEnd = tiles->rows - 1;
    tiles->yStep = 1;
  }
  return 0;
}

int PosterTileLayout(const PageLayout& layout, PosterTiles* tiles) {
  if (tiles == nullptr || layout.posterTilesX < 1 || layout.posterTilesY < 1) return -1;
  // A copy, because the enlarged sizes overwrite its paper while the sheet reference still reads
  // the original ones.
  PageLayout poster = layout;
  LayoutPaperRecord& paper = poster.outputPaper;
  const LayoutPaperRecord& sheet = layout.outputPaper;
  // Two sheets across, one down: the page is enlarged upright onto a paper
  // as wide as a sheet is high and twice as high as it is wide, which lies
  // turned a quarter across the two sheets side by side.
  const bool acrossTwo = layout.posterTilesX == 2 && layout.posterTilesY == 1;
  // For an A4 sheet with printable 2016 x 2886, two across gives a printable area of 2886 x 4032,
  // whereas a 2 x 2 grid gives 4032 x 5772.
  const bool fits =
      acrossTwo
          ? Enlarge(sheet.printableHeight, 1, paper.originX, &paper.printableWidth, &paper.width) &&
                Enlarge(sheet.printableWidth, 2, paper.originY, &paper.printableHeight, &paper.height)
          : Enlarge(sheet.printableWidth, layout.posterTilesX, paper.originX, &paper.printableWidth, &paper.width) &&
                Enlarge(sheet.printableHeight, layout.posterTilesY, paper.originY, &paper.printableHeight,
                        &paper.height);
  if (!fits) return -1;
  PosterTiles result;
  if (NupPageMatrix(poster, 0, 0, NupMatrixOptions{}, &result.poster) != 0) return -1;
  if (acrossTwo) {
    // The page's top to the left sheet; a landscape page turns the other
    // way, its top to the right.
    const float high = TenthMmToDevice(sheet.printableHeight, layout.resolutionY);
    const float wide = 2 * TenthMmToDevice(sheet.printableWidth, layout.resolutionX);
    // Upright, a point (x, y) goes to (y, high - x), so the page's top edge becomes the left edge;
    // landscape, it goes to (wide - y, x).
    const PageMatrix turn = layout.orientation == 0 ? PageMatrix{0, -1, 1, 0, 0, high} : PageMatrix{0, 1, -1, 0, wide, 0};
    result.poster = ComposeMatrix(result.poster, turn);
  }
  result.tileWidth = TenthMmToDevice(layout.outputPaper.printableWidth, layout.resolutionX);
  result.tileHeight = TenthMmToDevice(layout.outputPaper.printableHeight, layout.resolutionY);
  result.columns = layout.posterTilesX;
  result.rows = layout.posterTilesY;
  // Comes last because the walk depends on the final, possibly turned matrix and on the grid size.
  // The caller's tiles are written only after it succeeds.
  if (PosterTileOrder(result.poster, &result) != 0) return -1;
  *tiles = result;
  return 0;
}

int PosterTilePosition(const PosterTiles& tiles, int tile, int* x, int* y) {
  if (x == nullptr || y == nullptr || tiles.columns < 1 || tiles.rows < 1 || tile < 0 ||
      tile >= tiles.columns * tiles.rows)
    return -1;
  // In a column walk over 2 columns and 3 rows, tile 4 has xi = 1 and yi = 1; y starts at 2 and
  // falls, so the position is (1, 1).
  const int xi = tiles.columnFirst ? tile / tiles.rows : tile % tiles.columns;
  const int yi = tiles.columnFirst ? tile % tiles.rows : tile / tiles.columns;
  *x = tiles.xStart + xi * tiles.xStep;
  *y = tiles.yStart + yi * tiles.yStep;
  return 0;
}

int PosterTileMatrix(const PosterTiles& tiles, int tile, PageMatrix* matrix) {
  int x = 0, y = 0;
  if (matrix == nullptr || PosterTilePosition(tiles, tile, &x, &y) != 0) return -1;
  *matrix = tiles.poster;
  // Moves the page back by whole printable tiles, so the part belonging to this tile lands where
  // tile (0, 0) shows its own.
  matrix->e -= static_cast<float>(x) * tiles.tileWidth;
  matrix->f -= static_cast<float>(y) * tiles.tileHeight;
  return 0;
}

int PosterSheetMatrix(DEVDATA* devdata, PageMatrix* matrix) {
  if (devdata == nullptr || matrix == nullptr) return -1;
  // Works on a copy, so the side's real layout keeps its N-up, zoom and offsets.
  PageLayout sheet = devdata->pageLayout;
  sheet.pagePaper = sheet.outputPaper;
  // The origins become the margins, so that the page's printable area coincides with the sheet's.
  sheet.pagePaper.leftMargin = sheet.pagePaper.rightMargin = sheet.outputPaper.originX;
  sheet.pagePaper.topMargin = sheet.pagePaper.bottomMargin = sheet.outputPaper.originY;
  sheet.rotate180Mode = 0;
  sheet.pagesPerSheet = 1;
  sheet.columns = sheet.rows = 1;
  sheet.rotatedGrid = 0;
  sheet.cellsLandscape = sheet.landscapeSheet;
  sheet.zoomOn = 0;
  sheet.zoom = 100;
  sheet.nupOrder = 0;
  sheet.offsetMode = 0;
  sheet.frontOffset = sheet.backOffset = 0;
  const JobPageState& job = devdata->jobPage;
  const int side = job.sideIndex % 2;
  return NupPageMatrix(sheet, job.logicalIndex, side, SideMatrixOptions(devdata, sheet, 0), matrix);
}

int OutputPosterCutMarks(DEVDATA* devdata) {
  PageMatrix m;
  if (PosterSheetMatrix(devdata, &m) != 0) return -1;
  const float values[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
  PageComposer* composer = devdata->output.composer.get();
  if (composer == nullptr) return -1;
  // Sent whatever the cache holds: a poster page is played once per tile
  // under the tile's transform, and the marks must not take it.
  const int32_t cacheWas = composer->cache.valid;
  composer->cache.valid = 0;
  const int sent = ComposerSetAxis(composer, values);
  // Put back before the result is tested, so a failed send also leaves the flag as it was.
  composer->cache.valid = cacheWas;
  if (sent != 0) return -1;
  return DrawPosterCutMarks(devdata);
}

int OutputPosterTiles(DEVDATA* devdata, uint32_t page) {
  if (devdata == nullptr) return -1;
  // The stored page may differ from the current side, so its paper and orientation replace the
  // side's in this copy.
  PageLayout layout = devdata->pageLayout;
  if (GetStoredPageLayout(devdata, page, &layout.pagePaper, &layout.orientation) != 0) return -1;
  PosterTiles tiles;
  if (PosterTileLayout(layout, &tiles) != 0) return -1;
  const int count = tiles.columns * tiles.rows;
  const bool reverse = devdata->jobSettings.reverseOrder != 0;
  int result = 0;
  for (int i = 0; i < count; ++i) {
    PageMatrix m;
    // Reverse order mirrors the index: with 4 tiles, i = 0 plays tile 3. A failed matrix ends the
    // loop, but a failed playback is only noted and the remaining tiles are still played.
    if (PosterTileMatrix(tiles, reverse ? count - 1 - i : i, &m) != 0) {
      result = -1;
      break;
    }
    // ShowPage and EndPage are in the stream: each tile is a sheet.
    result |= PlayStoredPages(devdata, page, kPlaySetup | kPlayTransform, &m, kNoSecondPage,
                              devdata->jobSettings.colorMode, kNoPaperSourceByte);
  }
  // Runs after a failed tile as well; the gathered results are then reduced to 0 or -1.
  result |= StartComposerPage(devdata, 0);
  return result != 0 ? -1 : 0;
}
