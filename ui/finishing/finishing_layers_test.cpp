// The finishing preview's layers for a table of states: which rows of
// which sub-tables, in what order, and where.
#include "finishing_layers.h"

#include <gtest/gtest.h>

#include <set>

namespace Qvpf {
namespace {

using T = FinishingSubTable;

// A portrait simplex colour page, one a sheet, nothing else.
FinishingPreviewState Plain() {
  FinishingPreviewState s;
  s.orientation = 1;
  s.sheetOrientation = 1;
  s.duplex = 1;
  s.pagesPerSheet = 1;
  s.imageOrder = 3;
  s.posterMode = 0x0202;
  s.bannerSheet = 2;
  return s;
}

int Id(T table, int row) { return FinishingLayerRows(table)[size_t(row)].id; }

std::vector<int> Ids(const FinishingPreviewState& s, const std::string& pdl = "RQTM", bool* ok = nullptr) {
  std::vector<BitmapLayer> layers;
  const bool composed = ComposeFinishingLayers(s, pdl, &layers);
  if (ok) *ok = composed;
  std::vector<int> ids;
  for (const BitmapLayer& layer : layers) ids.push_back(layer.id);
  return ids;
}

TEST(FinishingLayers, EachSubTableHasItsRowsAndFirstId) {
  struct Size {
    T table;
    size_t rows;
    int first;
  };
  for (const Size& s : {Size{T::kPaper, 2, 23301}, Size{T::kPages1, 4, 23303}, Size{T::kPages2, 16, 23307},
                        Size{T::kPages4816, 96, 23323}, Size{T::kPages9, 32, 26181}, Size{T::kPages32, 8, 23419},
                        Size{T::kColourPages1, 4, 23427}, Size{T::kColourPagesN, 48, 23431},
                        Size{T::k32UpPages, 32, 23471}, Size{T::kDuplexBack1, 16, 23503},
                        Size{T::kDuplexBackN, 160, 0}, Size{T::kDuplexBack9, 144, 0},
                        Size{T::kDuplexBindingMark, 8, 23796}, Size{T::kStaple, 26, 23804}, Size{T::kPunch, 24, 23822},
                        Size{T::kBookletDivide, 4, 23834}, Size{T::kBookletDivideFoldStaple, 4, 23838},
                        Size{T::kBookletSheet, 8, 23842}, Size{T::kColourBookletPages, 32, 23958},
                        Size{T::kDqzBooklet2, 16, 23878}, Size{T::kPoster, 32, 23990}, Size{T::kPosterOneRow, 4, 24022},
                        Size{T::kPosterCropMarks, 8, 24026}, Size{T::kIconOrientation, 8, 24157},
                        Size{T::kIconCollation, 2, 24165}, Size{T::kIconSpecialSheets, 72, 0},
                        Size{T::kIconOverlays, 8, 0}, Size{T::kIconMixedSizes, 2, 24245},
                        Size{T::kIconFolding, 9, 24247}}) {
    SCOPED_TRACE(int(s.table));
    ASSERT_EQ(FinishingLayerRows(s.table).size(), s.rows);
    if (s.first) {
      EXPECT_EQ(Id(s.table, 0), s.first);
    }
  }
  EXPECT_EQ(Id(T::kPerfectBinding, 0), 28415);
  EXPECT_EQ(Id(T::kPerfectBinding, 1), 28417);
  EXPECT_EQ(Id(T::kPerfectBinding, 2), 28416);
  EXPECT_EQ(Id(T::kIconSpecialSheets, 0), 0) << "nothing to show";
  EXPECT_EQ(Id(T::kIconOverlays, 0), 0);
  EXPECT_EQ(Id(T::kIconFolding, 8), 24255);
  // Every drawn id is one picture: no two rows share one, and the icons
  // keep to 24157-24255.
  std::set<int> seen;
  size_t drawn = 0;
  for (const BitmapLayer& row : FinishingLayerTable()) {
    if (row.id == 0) continue;
    ++drawn;
    EXPECT_TRUE(seen.insert(row.id).second) << row.id;
    if (row.group == 3) {
      EXPECT_GE(row.id, 24157);
      EXPECT_LE(row.id, 24255);
    }
  }
  EXPECT_GT(FinishingLayerTable().size(), 1200u);
  EXPECT_EQ(seen.size(), drawn);
}

TEST(FinishingLayers, LayersBySettings) {
  struct Case {
    const char* what;
    FinishingPreviewState state;
    std::string pdl;
    std::vector<int> ids;
  };
  auto with = [](auto change) {
    FinishingPreviewState s = Plain();
    change(s);
    return s;
  };
  const int collationOff = 24165, orientationPortrait = 24157;
  const std::vector<Case> cases = {
      {"one colour page", Plain(), "RQTM", {23301, 23303, 23427, orientationPortrait, collationOff}},
      {"monochrome draws no colour layer", with([](auto& s) { s.monochrome = 1; }), "RQTM",
       {23301, 23303, orientationPortrait, collationOff}},
      {"landscape, collated, rotated",
       with([](auto& s) {
         s.orientation = 2;
         s.sheetOrientation = 2;
         s.collate = 1;
         s.imageRotation = 1;
       }),
       "RQTM", {23302, 23303 + 3, 23427 + 3, orientationPortrait + 4 + 1, collationOff + 1}},
      {"long-edge duplex, staple at the top right",
       with([](auto& s) {
         s.duplex = 2;
         s.staplePosition = 4;
         s.monochrome = 1;
       }),
       "RQTM",
       // duplex back e0 O0 D1 T0 = row 2; binding mark e0 S0 D1 = row 1;
       // staple class 3, S0 = row 6.
       {23301, 23303, 23503 + 2, 23796 + 1, 23804 + 6, orientationPortrait, collationOff}},
      {"4-up, Regular_Vert, punch left with 3 holes",
       with([](auto& s) {
         s.pagesPerSheet = 4;
         s.imageOrder = 4;
         s.monochrome = 1;
         s.punchPosition = 1;
         s.punchHoles = 2;
       }),
       "RQTM",
       // pages k0 O0 R1 U0 T0 = row 4; punch class 0, holes 2, S0 = row 4.
       {23301, 23323 + 4, 23822 + 4, orientationPortrait, collationOff}},
      {"poster 1x3: the page picture and its own overlay, no crop marks",
       with([](auto& s) {
         s.pageLayout = 1;
         s.posterMode = 0x0103;
         s.posterCropMarks = 1;
         s.monochrome = 1;
       }),
       "RQTM", {23301, 23303, 24022, orientationPortrait, collationOff}},
      {"poster 2x2 with crop marks",
       with([](auto& s) {
         s.pageLayout = 1;
         s.posterCropMarks = 1;
       }),
       // C1 O0 P1 T0 = row 18; crop O0 P1 = row 1.
       "RQTM", {23990 + 18, 24026 + 1, orientationPortrait, collationOff}},
      {"special sheets: front cover printed and banner",
       with([](auto& s) {
         s.monochrome = 1;
         s.frontCover = 1;
         s.printOnFrontCover = 1;
         s.bannerSheet = 1;
       }),
       // OHP0 sep0 back0 front1 banner1 = row 3.
       "RQTM", {23301, 23303, orientationPortrait, collationOff, Id(T::kIconSpecialSheets, 3)}},
      {"overlays and mixed sizes and a Z fold",
       with([](auto& s) {
         s.monochrome = 1;
         s.watermark = 1;
         s.headerOrFooter = 1;
         s.mixedSizes = 1;
         s.folding = 1;
         s.zFoldHalfSheet = 1;
       }),
       "RQTM",
       {23301, 23303, orientationPortrait, collationOff, Id(T::kIconOverlays, 6), 24245, 24247 + 1}},
      {"perfect binding, right", with([](auto& s) {
         s.perfectBinding = 1;
         s.bindingPosition = 2;
       }),
       "RQTM", {28416, orientationPortrait, collationOff}},
      {"booklet, fold and staple",
       with([](auto& s) {
         s.pageLayout = 2;
         s.monochrome = 1;
         s.bookletFoldAndStaple = 1;
       }),
       // H 0 B 0: sheet row 0, pages row 0, fold and staple row 0.
       "RQTM", {23842, 23850, 24034, orientationPortrait, collationOff}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool ok = false;
    EXPECT_EQ(Ids(c.state, c.pdl, &ok), c.ids);
    EXPECT_TRUE(ok);
  }
}

// A DQZ booklet of 4 pages a sheet with Divide on shows the booklet twice,
// the second shifted by the offsets of H and B.
TEST(FinishingLayers, DividedDqzBookletIsShownTwice) {
  FinishingPreviewState s = Plain();
  s.pageLayout = 2;
  s.pagesPerSheet = 4;
  s.imageOrder = 3;
  s.divide = 1;
  s.monochrome = 1;
  s.bindEdge = 1;  // H 0 (portrait, N-up auto), B 1: dx -35, dy 29
  std::vector<BitmapLayer> layers;
  ASSERT_TRUE(ComposeFinishingLayers(s, "DQZ", &layers));
  ASSERT_GE(layers.size(), 5u);
  const int sheet = Id(T::kBookletSheet, 4 + 1);  // q 1, H 0, B 1
  EXPECT_EQ(layers[0].id, sheet);
  EXPECT_EQ(layers[0].x, 72 - 35);
  EXPECT_EQ(layers[0].y, 4 + 29);
  EXPECT_EQ(layers[1].id, layers[3].id) << "the pages shifted, then in place";
  EXPECT_EQ(layers[2].id, sheet);
  EXPECT_EQ(layers[2].x, 72);
  // Other languages draw no second booklet.
  EXPECT_EQ(Ids(s, "RQTM").front(), Id(T::kBookletSheet, 1));
}

// A digit outside its range fails its step: an unknown page count fails
// the base picture and leaves out the icons; a folding code past 6 fails
// the whole picture's answer.
TEST(FinishingLayers, FailingStepsAppendNothing) {
  FinishingPreviewState s = Plain();
  s.perfectBinding = 1;
  s.bindingPosition = 3;
  bool ok = true;
  EXPECT_TRUE(Ids(s, "RQTM", &ok).empty());
  EXPECT_FALSE(ok);
  s = Plain();
  s.folding = 7;
  const auto ids = Ids(s, "RQTM", &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ids.back(), 24165) << "the icons before folding are drawn";
}

}  // namespace
}  // namespace Qvpf
