// Composing the finishing preview: each step computes a row of its
// sub-table as a number of mixed radix from the state and copies it; a
// digit outside its range fails the step, which then appends nothing.
#include "finishing_layers.h"

namespace Qvpf {
namespace {

using T = FinishingSubTable;

// Builds a row number digit by digit, the first digit weighing most: Add(1, 2) then Add(2, 4)
// gives 1 * 4 + 2 = 6. One digit out of range clears ok for good, and value then means nothing.
// The order and bases of the digits must match the layout of the sub-table's rows.
struct Index {
  int value = 0;
  bool ok = true;
  Index& Add(int digit, int base) {
    if (digit < 0 || digit >= base) ok = false;
    value = value * base + digit;
    return *this;
  }
};

// Lives for one ComposeFinishingLayers call, as it keeps a reference to the state and a borrowed
// pointer to the output. Layers are appended in the order of the steps.
class Composer {
 public:
  Composer(const FinishingPreviewState& s, const std::string& pdl, std::vector<BitmapLayer>* out)
      : s_(s), dqz_(pdl == "DQZ"), out_(out) {}

  bool Compose() {
    bool base;
    // Perfect binding wins over the page layout, and a layout other than 0 or 1 is taken as a
    // booklet.
    if (s_.perfectBinding) base = Append(T::kPerfectBinding, Index().Add(s_.bindingPosition, 3));
    else if (s_.pageLayout == 0) base = PlainSheet();
    else if (s_.pageLayout == 1) base = Poster();
    else base = Booklet();
    // A failed base leaves out the icons, but layers already appended by its earlier steps stay in
    // the output.
    if (!base) return false;
    return Icons();
  }

 private:
  int Pages() const { return s_.pagesPerSheet; }
  bool Mono() const { return s_.monochrome != 0; }
  // A duplex value other than 1 counts as two-sided, including 0.
  bool Simplex() const { return s_.duplex == 1; }
  bool DqzLayout() const { return dqz_ && (Pages() == 2 || Pages() == 4 || Pages() == 8); }
  // Digits that have no value make the step fail: -1.
  int O() const { return s_.orientation == 1 ? 0 : s_.orientation == 2 ? 1 : -1; }
  int S() const { return s_.sheetOrientation == 1 ? 0 : s_.sheetOrientation == 2 ? 1 : -1; }
  int C() const { return Mono() ? 0 : 1; }
  int B() const { return s_.bindEdge; }
  // For 1, 4, 9 and 16 pages the digit is 1 for landscape; for 2, 8 and 32 it is 1 for portrait.
  // With more than one page the N-up orientation decides when it is 1 or 2, otherwise the page's
  // own. A portrait page with automatic N-up gives 0 at 4 pages and 1 at 2 pages.
  int H() const {
    const bool portrait = s_.orientation == 1;
    switch (Pages()) {
      case 1: return portrait ? 0 : 1;
      case 2: case 8: case 32: return portrait ? (s_.nupOrientation != 2 ? 1 : 0) : (s_.nupOrientation == 1 ? 1 : 0);
      case 4: case 9: case 16: return portrait ? (s_.nupOrientation == 2 ? 1 : 0) : (s_.nupOrientation != 1 ? 1 : 0);
      default: return -1;
    }
  }
  // In DQZ the 2 and 8 page layouts use the opposite digit. Only the page rows use this one; the
  // sheet, the offsets and the fold marks keep H.
  int HPrime() const {
    const int h = H();
    if (h >= 0 && dqz_ && (Pages() == 2 || Pages() == 8)) return 1 - h;
    return h;
  }
  // An N-up orientation of 0 follows the page and so never counts as different.
  int U() const { return s_.nupOrientation != 0 && s_.nupOrientation != s_.orientation ? 1 : 0; }
  // Image orders 1 and 2 belong to 2-up and 3 to 6 to the other page counts, so order 4 at 4-up is
  // digit 1. An order from the wrong set fails the step.
  void AddR(Index* index) const {
    if (Pages() == 2) index->Add(s_.imageOrder - 1, 2);
    else index->Add(s_.imageOrder - 3, 4);
  }
  // Rotation 1 turns pages that are not portrait and rotation 2 turns portrait ones, judged by the
  // N-up orientation when several pages share a sheet and it is set.
  int T_() const {
    const int effective = Pages() > 1 && s_.nupOrientation != 0 ? s_.nupOrientation : s_.orientation;
    switch (s_.imageRotation) {
      case 0: return 0;
      case 1: return effective != 1 ? 1 : 0;
      case 2: return effective == 1 ? 1 : 0;
      default: return 1;
    }
  }
  int E() const { return s_.duplex == 2 ? 0 : 1; }
  // Tells whether a staple or punch sits on the edge that selects the second variant of the back.
  // Which positions count depends on the duplex kind and the sheet together: staple 4 on a
  // portrait sheet gives 1 with duplex 2 but 0 with duplex 3. Simplex has no value here, so the
  // step would fail.
  int D() const {
    const bool portraitSheet = s_.sheetOrientation == 1;
    const int staple = s_.staplePosition, punch = s_.punchPosition;
    if (Simplex()) return -1;
    if ((s_.duplex == 2) == portraitSheet)
      return staple == 4 || staple == 5 || staple == 6 || staple == 14 || punch == 3 ? 1 : 0;
    return staple == 6 || staple == 7 || staple == 8 || staple == 15 || punch == 4 ? 1 : 0;
  }
  int P() const {
    switch (s_.posterMode) {
      case 0x0102: return 0;
      case 0x0202: return 1;
      case 0x0303: return 2;
      case 0x0404: return 3;
      default: return -1;
    }
  }

  // The row of a sub-table, or nothing for an index that fails.
  const BitmapLayer* Row(T table, const Index& index) const {
    const auto rows = FinishingLayerRows(table);
    // Both checks are needed: ok catches a bad digit that still lands on an existing row, the size
    // catches an index past the sub-table.
    if (!index.ok || index.value < 0 || size_t(index.value) >= rows.size()) return nullptr;
    return &rows[size_t(index.value)];
  }
  bool AppendShifted(const BitmapLayer* row, int dx, int dy) {
    if (!row) return false;
    // A row with id 0 is a valid state with nothing to draw, such as no special sheets at all; it
    // succeeds without a layer.
    if (row->id != 0) out_->push_back({row->id, row->x + dx, row->y + dy, row->group});
    return true;
  }
  bool Append(T table, const Index& index) { return AppendShifted(Row(table, index), 0, 0); }

  bool PlainSheet() {
    bool result = Append(T::kPaper, Index().Add(S(), 2));
    const int pages = Pages();
    // Counts only for the sub-table shared by 4, 8 and 16 pages; 2 and 9 have their own and take
    // no such digit. A 16-up portrait sheet with order 3 and the other digits 0 gives row 2 * 2 *
    // 4 * 2 * 2 = 64.
    const int k = pages == 4 ? 0 : pages == 8 ? 1 : 2;
    if (pages == 1) result = Append(T::kPages1, Index().Add(O(), 2).Add(T_(), 2));
    else if (pages == 2 || pages == 4 || pages == 8 || pages == 16 || pages == 9) {
      Index index;
      if (pages == 4 || pages == 8 || pages == 16) index.Add(k, 3);
      index.Add(O(), 2);
      AddR(&index);
      index.Add(U(), 2).Add(T_(), 2);
      result = Append(pages == 2 ? T::kPages2 : pages == 9 ? T::kPages9 : T::kPages4816, index);
    } else {
      // The image order is left out here, since the 32-up pages layer below carries it.
      result = Append(T::kPages32, Index().Add(O(), 2).Add(U(), 2).Add(T_(), 2));
    }
    if (!Mono()) {
      if (pages == 1) {
        result = Append(T::kColourPages1, Index().Add(O(), 2).Add(T_(), 2));
      } else {
        // With 9 pages the digit is 5, so the rows start at 5 * 8 = 40, the row from which the
        // layer table takes spare ids.
        const int kc = pages == 2 ? 0 : pages == 4 ? 1 : pages == 8 ? 2 : pages == 16 ? 3 : pages == 32 ? 4 : 5;
        result = Append(T::kColourPagesN, Index().Add(kc, 6).Add(O(), 2).Add(U(), 2).Add(T_(), 2));
      }
    }
    if (pages == 32) {
      Index index;
      index.Add(O(), 2);
      AddR(&index);
      result = Append(T::k32UpPages, index.Add(U(), 2).Add(T_(), 2));
    }
    if (!Simplex()) {
      result = DuplexBack(false);
      if (!Mono()) result = DuplexBack(true);
      result = Append(T::kDuplexBindingMark, Index().Add(E(), 2).Add(S(), 2).Add(D(), 2));
    }
    if (s_.staplePosition != 0) result = Append(T::kStaple, Index().Add(StapleClass(), 13).Add(S(), 2));
    if (s_.punchPosition != 0) {
      const int punch = s_.punchPosition;
      // Positions 1 and 5 share a picture, 2 to 4 become 1 to 3, and others fail. Position 3 with
      // holes 1 on a landscape sheet gives (2 * 3 + 1) * 2 + 1 = row 15.
      const int punchClass = punch == 1 || punch == 5 ? 0 : punch >= 2 && punch <= 4 ? punch - 1 : -1;
      result = Append(T::kPunch, Index().Add(punchClass, 4).Add(s_.punchHoles, 3).Add(S(), 2));
    }
    return result;
  }

  // Folds the positions into 13 classes: 10 shares class 0 with 1, 9 shares class 1 with 2, 3 to 8
  // become 2 to 7, and 11 to 15 become 8 to 12.
  int StapleClass() const {
    const int p = s_.staplePosition;
    if (p == 1 || p == 10) return 0;
    if (p == 2 || p == 9) return 1;
    if (p >= 3 && p <= 8) return p - 1;
    if (p >= 11 && p <= 15) return p - 3;
    return -1;
  }

  bool DuplexBack(bool colour) {
    const int pages = Pages();
    if (pages == 1)
      return Append(colour ? T::kColourDuplexBack1 : T::kDuplexBack1,
                    Index().Add(E(), 2).Add(O(), 2).Add(D(), 2).Add(T_(), 2));
    const int k = pages == 2 ? 0 : pages == 4 ? 1 : pages == 8 ? 2 : pages == 9 || pages == 16 ? 3 : pages == 32 ? 4 : -1;
    // An unknown page count is passed on as -1 by hand, because E() * 5 - 1 could be 4, the valid
    // digit of 32-up. At 9 pages the digit is 3 or 8, which are the blocks of 16 rows that have
    // ids in the 9-up tables.
    const Index index = Index().Add(k < 0 ? -1 : E() * 5 + k, 10).Add(O(), 2).Add(D(), 2).Add(U(), 2).Add(T_(), 2);
    const T table = pages == 9 ? (colour ? T::kColourDuplexBack9 : T::kDuplexBack9)
                               : (colour ? T::kColourDuplexBackN : T::kDuplexBackN);
    return Append(table, index);
  }

  bool Poster() {
    const bool oneRow = s_.posterMode == 0x0103 || s_.posterMode == 0x0104;
    // The one-row modes have no digit in P, so they draw the ordinary sheet and lay their own
    // picture over it below.
    bool result = oneRow ? PlainSheet()
                         : Append(T::kPoster, Index().Add(C(), 2).Add(O(), 2).Add(P(), 4).Add(T_(), 2));
    // Append stands left of && so that it runs even after an earlier failure; the one-row and
    // booklet steps do the same.
    if (s_.posterCropMarks && !oneRow) result = Append(T::kPosterCropMarks, Index().Add(O(), 2).Add(P(), 4)) && result;
    if (oneRow)
      result = Append(T::kPosterOneRow, Index().Add(O(), 2).Add(s_.posterMode == 0x0104 ? 1 : 0, 2)) && result;
    return result;
  }

  // The first digit is 0 for ordinary booklets and 1, 2 or 3 for DQZ with 2, 4 or 8 pages. The
  // mono and colour sub-tables share this layout, so one index serves both.
  Index BookletPagesIndex() const {
    const int v = DqzLayout() ? (Pages() == 2 ? 1 : Pages() == 4 ? 2 : 3) : 0;
    return Index().Add(v, 4).Add(HPrime(), 2).Add(B(), 2).Add(T_(), 2);
  }

  bool Booklet() {
    static constexpr int kDx[] = {35, -35, 29, 29};
    static constexpr int kDy[] = {29, 29, 35, -35};
    const Index hb = Index().Add(H(), 2).Add(B(), 2);
    const int q = DqzLayout() ? 1 : 0;
    // The rows are looked up once here because a divided DQZ booklet draws them twice. A failed
    // lookup gives null, which AppendShifted turns into a failed step.
    const BitmapLayer* sheet = Row(T::kBookletSheet, Index().Add(q, 2).Add(H(), 2).Add(B(), 2));
    const BitmapLayer* pages = Row(T::kBookletPages, BookletPagesIndex());
    const BitmapLayer* colour = Row(T::kColourBookletPages, BookletPagesIndex());
    // The check on hb.ok keeps a bad digit from indexing outside the two offset arrays.
    const int dx = hb.ok ? kDx[hb.value] : 0, dy = hb.ok ? kDy[hb.value] : 0;
    bool result = true;
    // The shifted copy is appended before the booklet in its normal place. DQZ with another page
    // count gets a single divide picture instead, and other languages get at most the fold and
    // staple mark.
    if (s_.divide != 0) {
      if (DqzLayout()) {
        result = hb.ok && AppendShifted(sheet, dx, dy);
        result = hb.ok && AppendShifted(pages, dx, dy) && result;
        if (!Mono()) result = hb.ok && AppendShifted(colour, dx, dy) && result;
      } else if (dqz_) {
        result = Append(T::kBookletDivide, hb);
      }
      if (s_.bookletFoldAndStaple) result = Append(T::kBookletDivideFoldStaple, hb) && result;
    }
    result = AppendShifted(sheet, 0, 0) && result;
    result = AppendShifted(pages, 0, 0) && result;
    if (!Mono()) result = AppendShifted(colour, 0, 0) && result;
    if (DqzLayout()) {
      Index index = Index().Add(HPrime(), 2).Add(B(), 2);
      AddR(&index);
      index.Add(T_(), 2);
      const T table = Pages() == 2 ? T::kDqzBooklet2 : Pages() == 4 ? T::kDqzBooklet4 : T::kDqzBooklet8;
      result = Append(table, index) && result;
    }
    if (s_.bookletFoldAndStaple) result = Append(T::kBookletFoldStaple, hb) && result;
    return result;
  }

  // Only the folding icon decides the answer; another icon whose index fails is just left out.
  bool Icons() {
    Append(T::kIconOrientation, Index().Add(O(), 2).Add(s_.imageRotation, 4));
    Append(T::kIconCollation, Index().Add(int(s_.collate), 2));
    const int ohp = s_.ohpInterleaving == 0 ? 0 : s_.ohpInterleavePrinted == 0 ? 1 : 2;
    const bool printedCover = s_.frontCoverSides != 0 || s_.printOnFrontCover == 1;
    const int front = s_.frontCover == 0 ? 0 : printedCover ? 1 : 2;
    // OHP 2, separators 1, no back cover, front 2 and a banner give 2, 5, 10, 32, then row 65.
    // With all digits 0 it is row 0, which draws nothing.
    Append(T::kIconSpecialSheets, Index()
                                      .Add(ohp, 3)
                                      .Add(s_.separators, 2)
                                      .Add(s_.backCover, 2)
                                      .Add(front, 3)
                                      .Add(s_.bannerSheet == 1 ? 1 : 0, 2));
    Append(T::kIconOverlays, Index().Add(int(s_.headerOrFooter), 2).Add(s_.watermark, 2).Add(s_.formOverlay, 2));
    // Some staple, punch and folding codes bring up this icon even when mixedSizes is off.
    if (s_.mixedSizes || s_.staplePosition == 9 || s_.staplePosition == 10 || s_.punchPosition == 5 || s_.folding == 6)
      Append(T::kIconMixedSizes, Index().Add(O(), 2));
    const int code = s_.folding;
    if (code == 0) return true;
    if (code > 6) return false;
    int row;
    // Codes 1 and 6 share rows 0 and 1, codes 2 to 4 take two rows each from row 2, and code 5 has
    // row 8. Code 3 with singleOutside gives (3 - 1) * 2 + 1 = 5.
    if (code == 1 || code == 6) row = s_.zFoldHalfSheet ? 1 : 0;
    else if (code == 5) row = 8;
    else row = (code - 1) * 2 + (s_.singleOutside ? 1 : 0);
    return Append(T::kIconFolding, Index().Add(row, 9));
  }

  const FinishingPreviewState& s_;
  const bool dqz_;
  std::vector<BitmapLayer>* out_;
};

}  // namespace

// Appends without clearing, so a caller that reuses the vector must empty it first. A null vector
// answers false.
bool ComposeFinishingLayers(const FinishingPreviewState& state, const std::string& pdl,
                            std::vector<BitmapLayer>* layers) {
  if (!layers) return false;
  return Composer(state, pdl, layers).Compose();
}

}  // namespace Qvpf
