#pragma once
// Poster placement: one page enlarged over a grid of sheets. The page is
// fitted to a paper as large as the whole grid; each tile is that matrix
// moved by the tile's place in the grid, walked in the order that keeps
// the tiles in reading order of the turned or upright page.
#include <cstdint>

#include "module/context/devdata.h"
#include "module/placement/page_layout_record.h"

struct PosterTiles {
  PageMatrix poster;        // the page on the whole poster
  float tileWidth = 0;      // the output paper's printable size, device units
  float tileHeight = 0;
  int columns = 1;
  int rows = 1;
  bool columnFirst = false;
  int xStart = 0, xEnd = 0, xStep = 1;
  int yStart = 0, yEnd = 0, yStep = 1;
};

// The walk over the grid for the poster matrix; -1 when the matrix turns
// the page by anything but quarter turns.
int PosterTileOrder(const PageMatrix& poster, PosterTiles* tiles);

// The tile grid of a page with this layout; -1 when the layout has no
// grid, the enlarged paper does not fit the paper record or the walk
// fails.
int PosterTileLayout(const PageLayout& layout, PosterTiles* tiles);

// Grid position (x, y) of tile n in walk order, and its matrix; -1 for a
// tile outside the grid.
int PosterTilePosition(const PosterTiles& tiles, int tile, int* x, int* y);
int PosterTileMatrix(const PosterTiles& tiles, int tile, PageMatrix* matrix);

// The matrix of the poster sheet itself (the output paper as the page, no
// N-up, zoom, turn or offsets): where the cut marks are drawn.
int PosterSheetMatrix(DEVDATA* devdata, PageMatrix* matrix);

// Sets the sheet matrix and draws the cut marks. 0 or -1.
int OutputPosterCutMarks(DEVDATA* devdata);

// OutputPosterTiles (declared with the playback): the stored page played
// once per tile, in walk order or from the last tile in reverse order.
