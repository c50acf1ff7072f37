// Page placement checked by where a page's corners land on the sheet: the
// cell, the direction the page's top faces, its size and its margins, for
// orientations, N-up counts and orders, zoom and fit, alignment, rotation
// by 180 degrees, edge offsets, gutter and back sides.
#include "module/placement/page_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// At 254 dpi one device unit is 0.1 mm.
constexpr uint16_t kDpi = 254;
// A4 with 4.2 mm printable margins all round.
constexpr LayoutPaperRecord kA4{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};

struct Point {
  float x, y;
};
Point Map(const PageMatrix& m, Point p) { return {m.a * p.x + m.c * p.y + m.e, m.b * p.x + m.d * p.y + m.f}; }

enum class Up { kUp, kDown, kLeft, kRight };
const char* Name(Up up) {
  static const char* const kNames[] = {"up", "down", "left", "right"};
  return kNames[static_cast<int>(up)];
}

// Where the application's printable page lands on the sheet (device
// units, y downward from the sheet's top-left corner).
struct Landing {
  float left, top, right, bottom;
  Up up;
  Point topLeft;
};

PageLayout A4Layout(int orientation = 0, int landscapeSheet = -1) {
  PageLayout layout;
  layout.pagePaper = kA4;
  layout.outputPaper = kA4;
  layout.orientation = orientation;
  layout.landscapeSheet = landscapeSheet < 0 ? orientation : landscapeSheet;
  layout.cellsLandscape = layout.landscapeSheet;
  layout.resolutionX = layout.resolutionY = kDpi;
  return layout;
}

void SetGrid(PageLayout* layout, uint16_t pages, int order) {
  static constexpr struct {
    uint16_t pages, columns, rows;
  } kGrids[] = {{1, 1, 1}, {2, 1, 2}, {4, 2, 2}, {8, 2, 4}, {9, 3, 3}, {16, 4, 4}, {32, 4, 8}};
  for (const auto& g : kGrids) {
    if (g.pages != pages) continue;
    layout->pagesPerSheet = g.pages;
    layout->columns = g.columns;
    layout->rows = g.rows;
  }
  layout->nupOrder = order;
  layout->rotatedGrid = pages == 2 || pages == 8 || pages == 32;
  layout->cellsLandscape = layout->landscapeSheet != layout->rotatedGrid;
}

bool Land(const PageLayout& layout, int cell, int side, Landing* out, NupMatrixOptions options = {}) {
  PageMatrix m;
  if (NupPageMatrix(layout, cell, side, options, &m) != 0) return false;
  const bool landscape = layout.orientation == 1;
  const float w = landscape ? layout.pagePaper.printableHeight : layout.pagePaper.printableWidth;
  const float h = landscape ? layout.pagePaper.printableWidth : layout.pagePaper.printableHeight;
  const Point corners[] = {Map(m, {0, 0}), Map(m, {w, 0}), Map(m, {0, h}), Map(m, {w, h})};
  out->left = out->right = corners[0].x;
  out->top = out->bottom = corners[0].y;
  for (const Point& p : corners) {
    out->left = std::min(out->left, p.x);
    out->right = std::max(out->right, p.x);
    out->top = std::min(out->top, p.y);
    out->bottom = std::max(out->bottom, p.y);
  }
  out->topLeft = corners[0];
  const float dx = corners[0].x - corners[2].x, dy = corners[0].y - corners[2].y;
  out->up = std::fabs(dx) > std::fabs(dy) ? (dx < 0 ? Up::kLeft : Up::kRight) : (dy < 0 ? Up::kUp : Up::kDown);
  return true;
}

// The cell (column, row from the top-left) that holds the landing's centre.
std::pair<int, int> CellOf(const PageLayout& layout, const Landing& l) {
  const float cellW = 2016.0f / layout.columns, cellH = 2886.0f / layout.rows;
  const float cx = (l.left + l.right) / 2 - 42, cy = (l.top + l.bottom) / 2 - 42;
  return {static_cast<int>(cx / cellW), static_cast<int>(cy / cellH)};
}

TEST(PagePlacement, OnePagePerSheetLandsOnThePrintableArea) {
  Landing l;
  ASSERT_TRUE(Land(A4Layout(), 0, 0, &l));
  EXPECT_FLOAT_EQ(l.left, 42);
  EXPECT_FLOAT_EQ(l.top, 42);
  EXPECT_FLOAT_EQ(l.right, 2058);
  EXPECT_FLOAT_EQ(l.bottom, 2928);
  EXPECT_EQ(l.up, Up::kUp);

  // The far edge of a turned axis stays on the last pixel.
  PageLayout turned = A4Layout();
  turned.rotate180Mode = 3;
  ASSERT_TRUE(Land(turned, 0, 0, &l));
  EXPECT_EQ(l.up, Up::kDown);
  EXPECT_FLOAT_EQ(l.topLeft.x, 2057);
  EXPECT_FLOAT_EQ(l.topLeft.y, 2927);

  // Without the device conversion the matrix stays in placement space.
  PageMatrix m;
  ASSERT_EQ(NupPageMatrix(A4Layout(), 0, 0, NupMatrixOptions{false, 0, false}, &m), 0);
  const Point p = Map(m, {42, 2928});  // the source's printable top-left, y upward
  EXPECT_FLOAT_EQ(p.x, 42);
  EXPECT_FLOAT_EQ(p.y, 2928);
}

// Uneven print margins, kept on the sheet's sides by the page and sheet
// records alike (20, 15, 10 and 25 mm): the page fills the area between
// them, upright and turned a quarter to the left, its top-left corner at
// the area's top left or bottom left.
TEST(PagePlacement, UnevenMarginsKeepTheirSides) {
  LayoutPaperRecord uneven{9, 2100, 2970, 1750, 2620, 200, 100, 50, -150, 200, 150, 100, 250, 0, 1};
  for (int orientation : {0, 1}) {
    SCOPED_TRACE(orientation);
    PageLayout layout = A4Layout(orientation);
    layout.pagePaper = uneven;
    layout.outputPaper = uneven;
    layout.outputPaper.originCorrectionX = 0;
    Landing l;
    ASSERT_TRUE(Land(layout, 0, 0, &l));
    EXPECT_NEAR(l.left, 200, 1);
    EXPECT_NEAR(l.top, 100, 1);
    EXPECT_NEAR(l.right, 1950, 1);
    EXPECT_NEAR(l.bottom, 2720, 1);
    EXPECT_EQ(l.up, orientation == 0 ? Up::kUp : Up::kLeft);
    EXPECT_NEAR(l.topLeft.x, 200, 1);
    EXPECT_NEAR(l.topLeft.y, orientation == 0 ? 100 : 2720, 1);
  }
}

TEST(PagePlacement, NupCellsAndOrders) {
  struct Case {
    const char* name;
    int orientation;      // the document: 0 portrait, 1 landscape
    uint16_t pages;
    int order;
    int cell;             // index from 0
    std::pair<int, int> expected;
    Up up;
  };
  const Case cases[] = {
      {"1-up", 0, 1, 0, 0, {0, 0}, Up::kUp},
      {"1-up landscape turned to the left", 1, 1, 0, 0, {0, 0}, Up::kLeft},
      {"4-up reading order 1", 0, 4, 3, 0, {0, 0}, Up::kUp},
      {"4-up reading order 2", 0, 4, 3, 1, {1, 0}, Up::kUp},
      {"4-up reading order 3", 0, 4, 3, 2, {0, 1}, Up::kUp},
      {"4-up reading order 4", 0, 4, 3, 3, {1, 1}, Up::kUp},
      {"4-up wraps round", 0, 4, 3, 4, {0, 0}, Up::kUp},
      {"4-up columns first 2", 0, 4, 4, 1, {0, 1}, Up::kUp},
      {"4-up columns first 3", 0, 4, 4, 2, {1, 0}, Up::kUp},
      {"4-up right to left 1", 0, 4, 5, 0, {1, 0}, Up::kUp},
      {"4-up right to left 2", 0, 4, 5, 1, {0, 0}, Up::kUp},
      {"4-up right columns first 2", 0, 4, 6, 1, {1, 1}, Up::kUp},
      {"4-up order 0 reads like 3", 0, 4, 0, 1, {1, 0}, Up::kUp},
      {"9-up centre", 0, 9, 3, 4, {1, 1}, Up::kUp},
      {"9-up last", 0, 9, 3, 8, {2, 2}, Up::kUp},
      {"16-up fifth", 0, 16, 3, 4, {0, 1}, Up::kUp},
      // Portrait pages two to a portrait sheet face the left edge.
      {"2-up order 1 starts below", 0, 2, 1, 0, {0, 1}, Up::kLeft},
      {"2-up order 1 second above", 0, 2, 1, 1, {0, 0}, Up::kLeft},
      {"2-up order 2 starts above", 0, 2, 2, 0, {0, 0}, Up::kLeft},
      {"2-up landscape pages stand upright", 1, 2, 1, 0, {0, 0}, Up::kUp},
      {"2-up landscape second below", 1, 2, 1, 1, {0, 1}, Up::kUp},
      {"8-up starts bottom left", 0, 8, 3, 0, {0, 3}, Up::kLeft},
      {"8-up second above it", 0, 8, 3, 1, {0, 2}, Up::kLeft},
      {"8-up fifth", 0, 8, 3, 4, {1, 3}, Up::kLeft},
      {"32-up ninth", 0, 32, 3, 8, {1, 7}, Up::kLeft},
      {"32-up last", 0, 32, 3, 31, {3, 0}, Up::kLeft},
  };
  for (const Case& c : cases) {
    PageLayout layout = A4Layout(c.orientation);
    SetGrid(&layout, c.pages, c.order);
    Landing l;
    ASSERT_TRUE(Land(layout, c.cell, 0, &l)) << c.name;
    EXPECT_EQ(CellOf(layout, l), c.expected) << c.name;
    EXPECT_EQ(l.up, c.up) << c.name << ": " << Name(l.up);
    // Fitted: inside the cell, touching two of its opposite edges.
    const float cellW = 2016.0f / layout.columns, cellH = 2886.0f / layout.rows;
    const float x0 = 42 + c.expected.first * cellW, y0 = 42 + c.expected.second * cellH;
    EXPECT_GE(l.left, x0 - 1.01f) << c.name;
    EXPECT_GE(l.top, y0 - 1.01f) << c.name;
    EXPECT_LE(l.right, x0 + cellW + 0.01f) << c.name;
    EXPECT_LE(l.bottom, y0 + cellH + 0.01f) << c.name;
    const bool fillsWidth = std::fabs((l.right - l.left) - cellW) < 1.01f;
    const bool fillsHeight = std::fabs((l.bottom - l.top) - cellH) < 1.01f;
    EXPECT_TRUE(fillsWidth || fillsHeight) << c.name;
  }
}

TEST(PagePlacement, ZoomAndAlignment) {
  // Half size, aligned in each corner and in the middle of the sheet.
  struct Case {
    int alignment;
    float left, top;
  } cases[] = {{0, 42, 42}, {1, 1050, 42}, {2, 1050, 1485}, {3, 42, 1485}, {4, 546, 763.5f}};
  for (const Case& c : cases) {
    PageLayout layout = A4Layout();
    layout.zoomOn = 1;
    layout.zoom = 50;
    layout.alignment = c.alignment;
    Landing l;
    ASSERT_TRUE(Land(layout, 0, 0, &l));
    EXPECT_NEAR(l.right - l.left, 1008, 0.01) << c.alignment;
    EXPECT_NEAR(l.bottom - l.top, 1443, 0.01) << c.alignment;
    EXPECT_NEAR(l.left, c.left, 0.01) << c.alignment;
    EXPECT_NEAR(l.top, c.top, 0.01) << c.alignment;
  }
  // Fit: an A4 page on an A5 sheet shrinks to the sheet's printable width,
  // the tighter of the two.
  PageLayout a5 = A4Layout();
  a5.outputPaper = LayoutPaperRecord{11, 1480, 2100, 1396, 2016, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
  Landing l;
  ASSERT_TRUE(Land(a5, 0, 0, &l));
  EXPECT_NEAR(l.right - l.left, 1396, 0.01);
  EXPECT_NEAR(l.bottom - l.top, 2886 * 1396.0f / 2016, 0.01);
}

TEST(PagePlacement, AlignmentMirrorsOnBackSides) {
  // Right alignment on the front becomes left alignment on a long-edge
  // back side, and moves to the bottom on a short-edge one.
  struct Case {
    int binding, side;
    float left, top;
  } cases[] = {{2, 0, 1050, 42}, {2, 1, 42, 42}, {1, 1, 1050, 1485}, {0, 1, 1050, 42}};
  for (const Case& c : cases) {
    PageLayout layout = A4Layout();
    layout.zoomOn = 1;
    layout.zoom = 50;
    layout.alignment = 1;
    layout.duplexBinding = c.binding;
    Landing l;
    NupMatrixOptions noTurn;
    noTurn.backSideRotation = c.binding == 2 ? 1 : 0;  // keep the back side upright
    ASSERT_TRUE(Land(layout, 0, c.side, &l, noTurn));
    EXPECT_NEAR(l.left, c.left, 0.01) << c.binding << "/" << c.side;
    EXPECT_NEAR(l.top, c.top, 0.01) << c.binding << "/" << c.side;
  }
}

TEST(PagePlacement, RotationBy180) {
  struct Case {
    int mode, orientation;
    Up up;
  } cases[] = {{0, 0, Up::kUp},   {0, 1, Up::kLeft}, {1, 0, Up::kUp},    {1, 1, Up::kRight},
               {2, 0, Up::kDown}, {2, 1, Up::kLeft}, {3, 0, Up::kDown}, {3, 1, Up::kRight}};
  for (const Case& c : cases) {
    PageLayout layout = A4Layout(c.orientation);
    layout.rotate180Mode = c.mode;
    Landing l;
    ASSERT_TRUE(Land(layout, 0, 0, &l));
    EXPECT_EQ(l.up, c.up) << "mode " << c.mode << " orientation " << c.orientation << ": " << Name(l.up);
  }
}

TEST(PagePlacement, BackSideRotation) {
  struct Case {
    int binding, side, answer;
    bool ssf;
    Up up;
  } cases[] = {
      {2, 1, 0, false, Up::kDown}, {2, 1, 1, false, Up::kUp},   {1, 1, 1, false, Up::kDown},
      {1, 1, 0, false, Up::kUp},   {2, 0, 0, false, Up::kUp},   {0, 1, 0, false, Up::kUp},
      {2, 1, 0, true, Up::kUp},    {2, 1, 1, true, Up::kDown},  {1, 1, 0, true, Up::kDown},
  };
  for (const Case& c : cases) {
    PageLayout layout = A4Layout();
    layout.duplexBinding = c.binding;
    Landing l;
    ASSERT_TRUE(Land(layout, 0, c.side, &l, NupMatrixOptions{true, c.answer, c.ssf}));
    EXPECT_EQ(l.up, c.up) << c.binding << "/" << c.side << "/" << c.answer << "/" << c.ssf;
    // A turned back side still covers the printable area.
    EXPECT_NEAR(l.left, 42, 1.01) << c.binding << "/" << c.side;
    EXPECT_NEAR(l.bottom, 2928, 1.01) << c.binding << "/" << c.side;
  }
}

TEST(PagePlacement, EdgeOffsetsAndGutter) {
  constexpr float kAny = -1e9f;
  // 30 mm on the front, 20 mm on the back; the back of a long-edge job
  // mirrors left and right, of a short-edge job top and bottom.
  struct Case {
    const char* name;
    int mode, binding, side, shrink;
    float left, top, right, bottom;  // kAny: not checked
  } cases[] = {
      {"left", 1, 0, 0, 0, 300, kAny, 2316, kAny},
      {"left, shrinking", 1, 0, 0, 1, 300, kAny, 2058, kAny},
      {"left on a long-edge back", 1, 2, 1, 0, kAny, kAny, 1900, kAny},
      {"left on a short-edge back", 1, 1, 1, 0, 200, kAny, 2216, kAny},
      {"right", 2, 0, 0, 0, -216, kAny, 1800, kAny},
      {"top", 3, 0, 0, 0, kAny, 300, kAny, 3186},
      {"top on a short-edge back", 3, 1, 1, 0, kAny, kAny, kAny, 2770},
      {"bottom, shrinking", 4, 0, 0, 1, kAny, 42, kAny, 2670},
  };
  for (const auto& c : cases) {
    PageLayout layout = A4Layout();
    layout.zoomOn = 1;  // no fit: the page moves with the area
    layout.offsetMode = c.mode;
    layout.frontOffset = 300;
    layout.backOffset = 200;
    layout.duplexBinding = c.binding;
    layout.shrinkInsteadOfShift = c.shrink;
    PlacementRect cell;
    ASSERT_EQ(NupCellRect(layout, 0, c.side, &cell), 0) << c.name;
    if (c.left != kAny) {
      EXPECT_NEAR(cell.left, c.left, 0.01) << c.name;
    }
    if (c.top != kAny) {
      EXPECT_NEAR(cell.top, c.top, 0.01) << c.name;
    }
    if (c.right != kAny) {
      EXPECT_NEAR(cell.right, c.right, 0.01) << c.name;
    }
    if (c.bottom != kAny) {
      EXPECT_NEAR(cell.bottom, c.bottom, 0.01) << c.name;
    }
  }
  // Gutter: a portrait sheet moves right and up; a landscape one left and
  // down the other way round.
  PageLayout layout = A4Layout();
  layout.gutterMode = 1;
  layout.gutterX = 100;
  layout.gutterY = 50;
  PlacementRect cell;
  ASSERT_EQ(NupCellRect(layout, 0, 0, &cell), 0);
  EXPECT_NEAR(cell.left, 142, 0.01);
  EXPECT_NEAR(cell.top, -8, 0.01);
  layout.landscapeSheet = layout.cellsLandscape = 1;
  ASSERT_EQ(NupCellRect(layout, 0, 0, &cell), 0);
  EXPECT_NEAR(cell.left, -8, 0.01);
  EXPECT_NEAR(cell.top, -58, 0.01);
}

TEST(PagePlacement, RefusedAndDegenerateLayouts) {
  PageMatrix m;
  const PageLayout a4 = A4Layout();
  EXPECT_EQ(NupPageMatrix(a4, 32, 0, {}, &m), -1);
  EXPECT_EQ(NupPageMatrix(a4, -1, 0, {}, &m), -1);
  EXPECT_EQ(NupPageMatrix(a4, 31, 0, {}, &m), 0);
  EXPECT_EQ(NupPageMatrix(a4, 0, 2, {}, &m), -1);
  EXPECT_EQ(NupPageMatrix(a4, 0, 0, {}, nullptr), -1);
  EXPECT_EQ(BuildPageMatrix(BuildPlacementParams(a4), 0, 1, &m, nullptr), -1);
  // A page without printable area cannot be fitted; a grid without cells
  // has nowhere to go.
  PageLayout empty = a4;
  empty.pagePaper.printableWidth = 0;
  EXPECT_EQ(NupPageMatrix(empty, 0, 0, {}, &m), -1);
  PageLayout noGrid = a4;
  noGrid.rows = 0;
  EXPECT_EQ(NupPageMatrix(noGrid, 0, 0, {}, &m), -1);
  // Resolution 0 gives an empty placement, refused the same way.
  PageLayout noResolution = a4;
  noResolution.resolutionX = 0;
  EXPECT_EQ(NupPageMatrix(noResolution, 0, 0, {}, &m), -1);
}

TEST(PagePlacement, ComposerHandOff) {
  struct Recorder {
    PageMatrix matrix;
    int calls = 0;
    int answer = 0;
  } recorder;
  const auto record = [](void* composer, const PageMatrix& matrix) {
    auto* r = static_cast<Recorder*>(composer);
    r->matrix = matrix;
    ++r->calls;
    return r->answer;
  };
  PageLayout layout = A4Layout();
  layout.rotate180Mode = 3;
  ASSERT_EQ(ApplyNupPageTransform(layout, 0, 0, {}, record, &recorder), 0);
  EXPECT_EQ(recorder.calls, 1);
  EXPECT_FLOAT_EQ(recorder.matrix.a, -1);
  recorder.answer = -2;
  EXPECT_EQ(ApplyNupPageTransform(layout, 0, 0, {}, record, &recorder), -1);
  EXPECT_EQ(ApplyNupPageTransform(layout, 32, 0, {}, record, &recorder), -1);
  EXPECT_EQ(recorder.calls, 2);
  EXPECT_EQ(ApplyNupPageTransform(layout, 0, 0, {}, nullptr, &recorder), -1);
}

TEST(PagePlacement, MatrixHelpers) {
  // M then N maps a point as applying M and then N.
  const PageMatrix m{0, 2, -1, 0, 5, 7};
  const PageMatrix n{3, 1, 0.5f, -2, -4, 9};
  const Point p{11, -3};
  const Point viaBoth = Map(n, Map(m, p));
  const Point composed = Map(ComposeMatrix(m, n), p);
  EXPECT_FLOAT_EQ(composed.x, viaBoth.x);
  EXPECT_FLOAT_EQ(composed.y, viaBoth.y);
  PageMatrix t = m;
  TranslateBefore(&t, 2, 3);
  const Point moved = Map(t, p);
  const Point expected = Map(m, {p.x + 2, p.y + 3});
  EXPECT_FLOAT_EQ(moved.x, expected.x);
  EXPECT_FLOAT_EQ(moved.y, expected.y);
  EXPECT_FLOAT_EQ(TenthMmToDevice(254, 600), 600);
  EXPECT_FLOAT_EQ(TenthMmToDevice(254, 0), 0);

  const struct {
    int64_t a, b, n;
  } hypotenuses[] = {{3, 4, 5}, {0, -7, 7}, {-9, 0, 9}, {1, 1, 2}, {-5, 12, 13}, {2, 3, 4}, {0, 0, 0}};
  for (const auto& h : hypotenuses) EXPECT_EQ(IntegerHypotenuse(h.a, h.b), h.n) << h.a << "," << h.b;
}

}  // namespace
