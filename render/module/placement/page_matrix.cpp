/*
 * Builds the affine matrix that carries a page onto its sheet. NupPlacement converts the layout's
 * papers, origins and margins from tenths of a millimetre to device units; BuildPageMatrix then
 * multiplies the steps in a fixed order: margin shift, half turn, cell placement, alignment. That
 * work runs with y upward from the lower left, and DevicePageMatrix wraps the result for y
 * downward. NupPageMatrix drives the chain and adds the half-sheet shift or the back-side turn. No
 * state outlives a call, and a refused layout gives -1 with the caller's matrix unwritten.
 */
#include "module/placement/page_matrix.h"

#include "module/pagestore/booklet/booklet_layout.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Bounds the cell index, not the grid: an index past the grid's last cell wraps round in
// PlaceInCell, so index 4 on a 2 by 2 grid is the first cell again.
constexpr int kMaxCells = 32;

PageMatrix Matrix(float a, float b, float c, float d, float e, float f) { return PageMatrix{a, b, c, d, e, f}; }

float Width(const PlacementRect& r) { return r.right - r.left; }
float Height(const PlacementRect& r) { return r.top - r.bottom; }

// The order code of the cells for the pages per sheet, the N-up order and
// the cells' direction. Orders 0 to 2 name no order for four or more
// pages per sheet; they place the pages like order 3 (rows from the top,
// each from the left).
int OrderCode(int pages, int order, bool cellsLandscape) {
  if (pages == 1) return 4;
  if (pages == 2) {
    // On one column of two rows, code 1 starts in the lower cell and code 5 in the upper. Orders
    // 1, 3 and 4 start low when the cells are landscape and high otherwise; the other orders do
    // the reverse.
    const bool group = order == 1 || order == 3 || order == 4;
    return group == cellsLandscape ? 1 : 5;
  }
  static constexpr int kPortrait[] = {4, 4, 4, 4, 5, 6, 7};
  // Landscape cells hold the page turned a quarter to the left, so the reading directions turn
  // with it. Order 3 becomes code 1, columns filled from the bottom up, which read along the
  // turned page is again left to right, then down.
  static constexpr int kLandscape[] = {1, 1, 1, 1, 0, 5, 4};
  const int index = order >= 0 && order <= 6 ? order : 3;
  return cellsLandscape ? kLandscape[index] : kPortrait[index];
}

// Row 0 is the bottom row, because PlaceInCell measures rows up from the target's lower edge;
// codes 4 to 7 subtract from rows - 1 to start at the top. On 2 columns by 4 rows, m = 4 with code
// 1 gives column 1, row 0. Both counts must be at least 1.
void CellOf(int code, int m, int columns, int rows, int* column, int* row) {
  const int acrossCol = m % columns, acrossRow = m / columns;  // filled row by row
  const int downCol = m / rows, downRow = m % rows;            // filled column by column
  switch (code) {
    case 0: *column = acrossCol; *row = acrossRow; break;
    case 1: *column = downCol; *row = downRow; break;
    case 2: *column = columns - 1 - acrossCol; *row = acrossRow; break;
    case 3: *column = columns - 1 - downCol; *row = downRow; break;
    case 4: *column = acrossCol; *row = rows - 1 - acrossRow; break;
    case 5: *column = downCol; *row = rows - 1 - downRow; break;
    case 6: *column = columns - 1 - acrossCol; *row = rows - 1 - acrossRow; break;
    default: *column = columns - 1 - downCol; *row = rows - 1 - downRow; break;
  }
}

// Sides count from 1 here, so side 2 is the first back side. Without a binding no side is treated
// as a back, and neither offsets nor alignment are mirrored.
bool IsEvenDuplexSide(const PlacementParams& p, int side) { return p.duplexBinding != 0 && side % 2 == 0; }

// Moves the target so that the chosen edge keeps at least the offset from
// the sheet's edge; with the shrink flag only the near edge moves.
void ApplyEdgeOffset(const PlacementParams& p, int side, PlacementRect* t) {
  int edge = p.offsetMode;
  float offset = p.frontOffset;
  if (IsEvenDuplexSide(p, side)) {
    offset = p.backOffset;
    // Edges 1 to 4 are left, right, top and bottom. Binding 2 exchanges left and right on the
    // back, binding 1 top and bottom, so the offset stays at the same physical edge of the paper.
    const bool sideways = edge == 1 || edge == 2;
    if (sideways && p.duplexBinding == 2) edge = edge == 1 ? 2 : 1;
    // Mode 0 would turn into edge 3 here, so the caller has to skip this function for it, as
    // BuildPageMatrix does.
    if (!sideways && p.duplexBinding == 1) edge = edge == 3 ? 4 : 3;
  }
  const bool moveBoth = p.shrink == 0;
  switch (edge) {
    case 1:
      // A target already far enough in stays put. With left 42, right 2058 and offset 300, both
      // edges move by 258, to 300 and 2316; when shrinking, right stays at 2058. The right edge
      // moves first because the distance is taken from the old left.
      if (offset > t->left) {
        if (moveBoth) t->right += offset - t->left;
        t->left = offset;
      }
      break;
    case 2:
      if (const float over = offset - (p.targetWidth - t->right); over > 0) {
        t->right -= over;
        if (moveBoth) t->left -= over;
      }
      break;
    case 3:
      if (const float over = offset - (p.targetHeight - t->top); over > 0) {
        t->top -= over;
        if (moveBoth) t->bottom -= over;
      }
      break;
    case 4:
      if (offset > t->bottom) {
        if (moveBoth) t->top += offset - t->bottom;
        t->bottom = offset;
      }
      break;
    default: break;
  }
}

// Shifts the whole target without resizing it. On a landscape sheet the two gutters change axes:
// with gutterX 100 and gutterY 50, a left edge of 42 becomes 142 on a portrait sheet and -8 on a
// landscape one. A rotated grid swaps the two cases.
void ApplyGutter(const PlacementParams& p, PlacementRect* t) {
  bool portraitSheet = p.landscapeSheet == 0;
  if (p.rotatedGrid) portraitSheet = !portraitSheet;
  if (portraitSheet) {
    t->left += p.gutterX;
    t->right += p.gutterX;
    t->top += p.gutterY;
    t->bottom += p.gutterY;
  } else {
    t->left -= p.gutterY;
    t->right -= p.gutterY;
    t->top += p.gutterX;
    t->bottom += p.gutterX;
  }
}

bool Rotates180(const PlacementParams& p) {
  return p.rotate180Mode == 3 || (p.rotate180Mode == 1 && p.orientation == 1) ||
         (p.rotate180Mode == 2 && p.orientation == 0);
}

// The fit factor is kept beside the matrix because AlignInCell needs the drawn size again to find
// the room left in the cell.
struct CellPlacement {
  PageMatrix matrix;
  PlacementRect cell;
  float fit = 1;
};

// PlaceInCell: the source turned to the sheet, scaled, and fitted into
// its cell; false when the grid or the source is empty.
bool PlaceInCell(const PlacementParams& p, const PlacementRect& target, int n, float scale, CellPlacement* out) {
  const PlacementRect& src = p.source;
  PageMatrix m;
  // Each branch brings the source's top left corner, as seen after the turn, to the origin, with
  // the area running right and down from it. The cell matrix below relies on that position.
  if (p.orientation == 1 && p.landscapeSheet == 0)
    m = Matrix(0, 1, -1, 0, src.top, -src.right);
  else if (p.landscapeSheet != 0 && p.orientation == 0)
    m = Matrix(0, -1, 1, 0, -src.bottom, src.left);
  else
    m = TranslateMatrix(-src.left, -src.top);
  float sx = scale, sy = scale;
  // The custom scale replaces the zoom scale in the matrix; 5000 gives a factor of 0.5.
  if (p.customScaleOn) {
    sx = p.customScaleX / 10000.0f;
    sy = p.customScaleY / 10000.0f;
    if (p.orientation == 0) std::swap(sx, sy);
  }
  m = ComposeMatrix(m, Matrix(sx, 0, 0, sy, 0, 0));

  const int columns = p.columns, rows = p.rows;
  // Has to come before the remainder and the divisions below, and also covers AlignInCell, which
  // divides by the same counts without checking them.
  if (columns < 1 || rows < 1) return false;
  const int cellIndex = (n - 1) % (columns * rows);
  int column = 0, row = 0;
  CellOf(OrderCode(p.pagesPerSheet, p.nupOrder, p.cellsLandscape != 0), cellIndex, columns, rows, &column, &row);
  const float w = Width(target) / static_cast<float>(columns);
  const float h = Height(target) / static_cast<float>(rows);
  PlacementRect& cell = out->cell;
  cell.left = target.left + static_cast<float>(column) * w;
  cell.right = cell.left + w;
  cell.bottom = target.bottom + static_cast<float>(row) * h;
  cell.top = cell.bottom + h;

  float f = 1;
  if (!p.zoomOn) {
    const float s1 = p.orientation == 1 ? Width(src) : Height(src);
    const float s2 = p.orientation == 1 ? Height(src) : Width(src);
    // A source without printable area has nothing to fit.
    if (!(s1 > 0) || !(s2 > 0)) return false;
    // Picks the cell side that each source side will lie along. Two portrait A4 pages on a
    // portrait sheet have landscape cells of 2016 by 1443, so the page height 2886 is measured
    // against 2016 and the width 2016 against 1443; the smaller ratio, about 0.699, wins.
    const bool across = (p.landscapeSheet != 0) != (p.cellsLandscape != 0);
    const float c1 = across ? w : h;
    const float c2 = across ? h : w;
    f = std::min(c1 / s1, c2 / s2);
  }
  out->fit = f;
  // In a landscape cell the page gets a quarter turn to the left and hangs from the cell's lower
  // left corner, growing right and up; otherwise it hangs from the upper left, growing right and
  // down.
  const PageMatrix cellMatrix = p.cellsLandscape ? Matrix(0, f, -f, 0, cell.left, cell.bottom)
                                                 : Matrix(f, 0, 0, f, cell.left, cell.top);
  out->matrix = ComposeMatrix(m, cellMatrix);
  return true;
}

// AlignInCell: the page moved inside its cell by the alignment code.
PageMatrix AlignInCell(const PlacementParams& p, const PlacementRect& target, int side, float scale, float fit) {
  int q = p.alignment;
  const bool cellsLandscape = p.cellsLandscape != 0;
  if (IsEvenDuplexSide(p, side) && q != 4) {
    static constexpr int kSwapPairs[] = {1, 0, 3, 2};  // 0<->1, 2<->3
    static constexpr int kSwapEnds[] = {3, 2, 1, 0};   // 0<->3, 1<->2
    if (q >= 0 && q <= 3) {
      // Which pair swaps depends on the cells as well as the binding, since the codes name corners
      // of the page and a landscape cell turns the page by a quarter. Code 4, the centre, needs no
      // mirroring.
      if ((p.duplexBinding == 2 && !cellsLandscape) || (p.duplexBinding == 1 && cellsLandscape))
        q = kSwapPairs[q];
      else if ((p.duplexBinding == 1 && !cellsLandscape) || (p.duplexBinding == 2 && cellsLandscape))
        q = kSwapEnds[q];
    }
  }
  struct Factor {
    float dx, dy;
  };
  // The signs follow the corner the page hangs from: spare height is taken downward in portrait
  // cells and upward in landscape ones.
  static constexpr Factor kPortraitCells[] = {{0, 0}, {1, 0}, {1, -1}, {0, -1}, {1, -1}};
  static constexpr Factor kLandscapeCells[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, 1}};
  if (q < 0 || q > 4) q = 0;
  const Factor factor = cellsLandscape ? kLandscapeCells[q] : kPortraitCells[q];
  const bool portraitDocument = p.orientation == 0;
  const float m = scale * (portraitDocument ? Width(p.source) : Height(p.source));
  const float l = scale * (portraitDocument ? Height(p.source) : Width(p.source));
  // The spare room in the cell. A4 at 50 percent leaves 2016 - 1008 = 1008 across, so code 1 moves
  // the page by 1008 and the centre by 504. A page larger than its cell gives a negative gap,
  // which still lines up the chosen edges.
  float gx = Width(target) / static_cast<float>(p.columns) - (p.rotatedGrid ? l : m) * fit;
  float gy = Height(target) / static_cast<float>(p.rows) - (p.rotatedGrid ? m : l) * fit;
  if (q == 4) {
    gx /= 2;
    gy /= 2;
  }
  return TranslateMatrix(factor.dx * gx, factor.dy * gy);
}

// Pixel edges: where the device matrix turns an axis round, the page's
// far edge lands on the first pixel outside; one unit back keeps it on
// the sheet.
void CorrectEdges(PageMatrix* m) {
  // Exact comparison with zero works because the matrices composed here are shifts, scales and
  // quarter or half turns, whose zero entries stay exactly zero.
  if (m->b == 0 && m->c == 0) {
    if (m->a < 0 && m->d < 0) {
      m->e -= 1;
      m->f -= 1;
    } else if (m->a > 0 && m->d < 0) {
      m->e -= 1;
    } else if (m->a < 0 && m->d > 0) {
      m->f -= 1;
    }
  } else if (m->a == 0 && m->d == 0) {
    if (m->b > 0 && m->c < 0) {
      m->e -= 1;
    } else if (m->b < 0 && m->c > 0) {
      m->f -= 1;
    } else if (m->b > 0 && m->c > 0) {
      m->e -= 1;
      m->f -= 1;
    }
  }
}

// The bypass flag inverts the answer for bindings 1 and 2; with another binding the result is
// false either way.
bool RotatesBackSide(int binding, int answer, bool bypassSsf) {
  if (bypassSsf) return (binding == 1 && answer == 0) || (binding == 2 && answer == 1);
  return (binding == 2 && answer == 0) || (binding == 1 && answer == 1);
}

}  // namespace

PageMatrix ComposeMatrix(const PageMatrix& m, const PageMatrix& n) {
  // The order of the arguments matters: a shift by 5 followed by a scale of 2 gives e = 10, while
  // the scale followed by the shift gives 5.
  return PageMatrix{n.a * m.a + n.c * m.b,       n.b * m.a + n.d * m.b,       n.a * m.c + n.c * m.d,
                    n.b * m.c + n.d * m.d,       n.a * m.e + n.c * m.f + n.e, n.b * m.e + n.d * m.f + n.f};
}

PageMatrix TranslateMatrix(float dx, float dy) { return Matrix(1, 0, 0, 1, dx, dy); }

void TranslateBefore(PageMatrix* m, float dx, float dy) {
  m->e += m->a * dx + m->c * dy;
  m->f += m->b * dx + m->d * dy;
}

// Equals negating y before the matrix acts, so e and f stay and the line y = 0 keeps its place.
void MirrorVertically(PageMatrix* m) {
  m->c = -m->c;
  m->d = -m->d;
}

float TenthMmToDevice(float value, uint16_t resolution) {
  // An inch is 254 tenths of a millimetre: 2100 at 600 dpi gives about 4960.6, left unrounded.
  return resolution == 0 ? 0.0f : value * static_cast<float>(resolution) / 254.0f;
}

int64_t IntegerHypotenuse(int64_t a, int64_t b) {
  a = std::llabs(a);
  b = std::llabs(b);
  if (a == 0) return b;
  if (b == 0) return a;
  const int64_t square = a * a + b * b;
  // Counts up from the larger side, so the number of steps grows with the inputs. For 2 and 3 the
  // sum is 13: 3 is too small, 4 is returned. The sum of the squares has to fit in 64 bits.
  int64_t n = std::max(a, b);
  while (n * n < square) ++n;
  return n;
}

PlacementParams BuildPlacementParams(const PageLayout& layout) {
  PlacementParams p;
  const uint16_t rx = layout.resolutionX, ry = layout.resolutionY;
  const auto x = [rx](float v) { return TenthMmToDevice(v, rx); };
  const auto y = [ry](float v) { return TenthMmToDevice(v, ry); };
  const LayoutPaperRecord& page = layout.pagePaper;
  const bool landscape = layout.orientation == 1;
  const float width = landscape ? page.height : page.width;
  const float height = landscape ? page.width : page.height;
  // The record is the upright sheet's, its origin the area's top left.
  // The placement measures from the page's lower left: upright, from the
  // sheet's left and bottom edges; a page turned a quarter to the left,
  // from the sheet's bottom and right edges. The corrections turn a
  // distance from the near edge into one from the far edge.
  const float fromBottom = static_cast<float>(page.originY - page.originCorrectionY);
  const float fromRight = static_cast<float>(page.originX - page.originCorrectionX);
  // For an originX of 200 with a correction of 50, the distance from the right edge is 150.
  const float originX = landscape ? fromBottom : static_cast<float>(page.originX);
  const float originY = landscape ? fromRight : fromBottom;
  const float printableWidth = landscape ? page.printableHeight : page.printableWidth;
  const float printableHeight = landscape ? page.printableWidth : page.printableHeight;
  p.sourceWidth = x(width);
  p.sourceHeight = y(height);
  p.source = PlacementRect{x(originX), y(originY + printableHeight), x(originX + printableWidth), y(originY)};
  // Added back to source.bottom in DevicePageMatrix, this cancels the correction and leaves the
  // distance from the page's top edge: 250 from the bottom with a correction of -150 gives 100.
  p.sourceShiftY = y(landscape ? page.originCorrectionX : page.originCorrectionY);

  const LayoutPaperRecord& out = layout.outputPaper;
  p.targetWidth = x(out.width);
  p.targetHeight = y(out.height);
  const float left = static_cast<float>(out.originX - out.originCorrectionX);
  const float bottom = static_cast<float>(out.originY - out.originCorrectionY);
  p.target = PlacementRect{x(left), y(bottom + out.printableHeight), x(left + out.printableWidth), y(bottom)};

  p.rotate180Mode = layout.rotate180Mode;
  p.zoomOn = layout.zoomOn;
  p.zoom = layout.zoom;
  p.customScaleOn = layout.customScaleOn;
  p.customScaleX = layout.customScaleX;
  p.customScaleY = layout.customScaleY;
  p.orientation = layout.orientation;
  p.duplexBinding = layout.duplexBinding;
  p.nupOrder = layout.nupOrder;
  p.pagesPerSheet = layout.pagesPerSheet;
  p.rotatedGrid = layout.rotatedGrid;
  p.columns = layout.columns;
  p.rows = layout.rows;
  p.cellsLandscape = layout.cellsLandscape;
  p.landscapeSheet = layout.landscapeSheet;
  p.offsetMode = layout.offsetMode;
  const bool sideways = layout.offsetMode == 1 || layout.offsetMode == 2;
  p.frontOffset = sideways ? x(layout.frontOffset) : y(layout.frontOffset);
  p.backOffset = sideways ? x(layout.backOffset) : y(layout.backOffset);
  p.shrink = layout.shrinkInsteadOfShift;
  p.alignment = layout.alignment;
  // The page paper's left and right margins lie on the document's x axis
  // in portrait and on its y axis in landscape.
  const uint16_t acrossResolution = landscape ? ry : rx;
  const uint16_t alongResolution = landscape ? rx : ry;
  const auto across = [acrossResolution](float v) { return TenthMmToDevice(v, acrossResolution); };
  const auto along = [alongResolution](float v) { return TenthMmToDevice(v, alongResolution); };
  p.leftMargin = across(page.leftMargin);
  p.rightMargin = across(page.rightMargin);
  p.topMargin = along(page.topMargin);
  p.bottomMargin = along(page.bottomMargin);
  p.gutterMode = layout.gutterMode;
  p.gutterX = x(layout.gutterX);
  p.gutterY = y(layout.gutterY);
  return p;
}

int BuildPageMatrix(const PlacementParams& params, int cell, int side, PageMatrix* matrix, PlacementRect* cellRect) {
  if (matrix == nullptr || cell < 1) return -1;
  const PlacementParams& p = params;
  const PlacementRect& src = p.source;
  PageMatrix m;
  const bool portrait = p.orientation == 0;
  // On a landscape page the sheet's bottom margin lies at the page's left and the sheet's left
  // margin at its top. The shift below is zero when the margins agree with the source rectangle.
  const float x0 = portrait ? p.leftMargin : p.bottomMargin;
  const float y0 = portrait ? p.topMargin : p.leftMargin;
  m = ComposeMatrix(m, TranslateMatrix(x0 - src.left, p.sourceHeight - src.top - y0));

  PlacementRect target = p.target;
  // The edge offset is a minimum and the gutter an addition, so their order counts: left 42 with
  // offset 300 and a portrait gutter of 100 ends at 400, but would end at 300 the other way round.
  if (p.offsetMode != 0) ApplyEdgeOffset(p, side, &target);
  if (p.gutterMode != 0) ApplyGutter(p, &target);
  // Turns the page about the centre of its source area, which maps onto itself, so the cell
  // placement that follows is unaffected.
  if (Rotates180(p)) m = ComposeMatrix(m, Matrix(-1, 0, 0, -1, src.left + src.right, src.bottom + src.top));
  const float scale = p.zoomOn ? static_cast<float>(p.zoom) / 100.0f : 1.0f;

  CellPlacement placement;
  if (!PlaceInCell(p, target, cell, scale, &placement)) return -1;
  m = ComposeMatrix(m, placement.matrix);
  m = ComposeMatrix(m, AlignInCell(p, target, side, scale, placement.fit));
  *matrix = m;
  if (cellRect != nullptr) {
    *cellRect = PlacementRect{placement.cell.left, p.targetHeight - placement.cell.top, placement.cell.right,
                              p.targetHeight - placement.cell.bottom};
  }
  return 0;
}

PageMatrix DevicePageMatrix(const PlacementParams& p, const PageMatrix& m, float sheetHeight) {
  // The input has y downward from the printable corner. The last line moves that corner to its
  // place on the page, then the first flip leads into placement space and the second back out to
  // the sheet.
  PageMatrix x =
      ComposeMatrix(ComposeMatrix(Matrix(1, 0, 0, -1, 0, p.sourceHeight), m), Matrix(1, 0, 0, -1, 0, sheetHeight));
  CorrectEdges(&x);
  return ComposeMatrix(TranslateMatrix(p.source.left, p.source.bottom + p.sourceShiftY), x);
}

int NupPageMatrix(const PageLayout& layout, int cellIndex, int sideIndex, const NupMatrixOptions& options,
                  PageMatrix* matrix) {
  if (matrix == nullptr || cellIndex < 0 || cellIndex >= kMaxCells || (sideIndex != 0 && sideIndex != 1)) return -1;
  PlacementParams p;
  if (NupPlacement(layout, &p) != 0) return -1;
  // The half turns its own back sides.
  const bool halves = layout.halfSheetMode != 0;
  PageMatrix m;
  // The builder counts cells and sides from 1, hence the added ones.
  if (BuildPageMatrix(p, cellIndex + 1, sideIndex + 1, &m, nullptr) != 0) return -1;
  if (options.deviceConversion) m = DevicePageMatrix(p, m, p.targetHeight);
  if (halves) m = ComposeMatrix(m, HalfSheetOrigin(layout));
  if (!halves && sideIndex == 1 && RotatesBackSide(layout.duplexBinding, options.backSideRotation, options.bypassSsf)) {
    const float w = TenthMmToDevice(layout.outputPaper.width, layout.resolutionX);
    const float h = TenthMmToDevice(layout.outputPaper.height, layout.resolutionY);
    // A half turn about the centre of the output paper, sending x to w - x and y to h - y.
    m = ComposeMatrix(m, Matrix(-1, 0, 0, -1, w, h));
  }
  *matrix = m;
  return 0;
}

int NupCellRect(const PageLayout& layout, int cellIndex, int sideIndex, PlacementRect* rect) {
  if (rect == nullptr || cellIndex < 0 || cellIndex >= kMaxCells || (sideIndex != 0 && sideIndex != 1)) return -1;
  PlacementParams p;
  if (NupPlacement(layout, &p) != 0) return -1;
  PageMatrix m;
  // The rectangle includes edge offset and gutter, but not the back-side turn or half-sheet shift
  // that NupPageMatrix adds.
  return BuildPageMatrix(p, cellIndex + 1, sideIndex + 1, &m, rect);
}

int NupPlacement(const PageLayout& layout, PlacementParams* params) {
  *params = BuildPlacementParams(layout);
  // A booklet's cells stand on the virtual page of their half, which the
  // half is played onto.
  if (layout.halfSheetMode == 0) return 0;
  // Only the target side is replaced; the source still describes the page paper.
  return HalfSheetVirtualPage(layout, &params->targetWidth, &params->targetHeight, &params->target);
}

PageMatrix HalfSheetOrigin(const PageLayout& layout) {
  // The half plays its virtual page as a page drawn from its printable
  // corner, as an application's page is.
  const float r = layout.resolutionX;
  return TranslateMatrix(-static_cast<float>(layout.outputPaper.leftMargin) * r / 254.0f,
                         -static_cast<float>(layout.outputPaper.topMargin) * r / 254.0f);
}

int ApplyNupPageTransform(const PageLayout& layout, int cellIndex, int sideIndex, const NupMatrixOptions& options,
                          SetPageTransformFn setPageTransform, void* composer) {
  PageMatrix m;
  // The composer is called only once the matrix is built, so a refused layout never reaches it.
  if (setPageTransform == nullptr || NupPageMatrix(layout, cellIndex, sideIndex, options, &m) != 0) return -1;
  return setPageTransform(composer, m) < 0 ? -1 : 0;
}
