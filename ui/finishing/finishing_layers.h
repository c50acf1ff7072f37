#pragma once
// The layers of the finishing preview: one constant table of bitmap rows
// divided into sub-tables, and the composition that picks rows from it by
// the preview's state.
#include <span>
#include <string>
#include <vector>

#include "finishing_state.h"

namespace Qvpf {

// One bitmap of the layout library, drawn with its top-left corner at
// (x, y) of the control's client area; the group (1 sheet and pages, 2
// marks, 3 icons) is not used by the drawing.
struct BitmapLayer {
  int id = 0;
  int x = 0;
  int y = 0;
  int group = 0;
  bool operator==(const BitmapLayer&) const = default;
};

// The sub-tables, in the table's order.
enum class FinishingSubTable {
  kPerfectBinding, kPaper, kPages1, kPages2, kPages4816, kPages9, kPages32, kColourPages1, kColourPagesN,
  k32UpPages, kDuplexBack1, kDuplexBackN, kDuplexBack9, kColourDuplexBack1, kColourDuplexBackN,
  kColourDuplexBack9, kDuplexBindingMark, kStaple, kPunch, kBookletDivide, kBookletDivideFoldStaple,
  kBookletSheet, kBookletPages, kColourBookletPages, kDqzBooklet2, kDqzBooklet4, kDqzBooklet8,
  kBookletFoldStaple, kPoster, kPosterOneRow, kPosterCropMarks, kIconOrientation, kIconCollation,
  kIconSpecialSheets, kIconOverlays, kIconMixedSizes, kIconFolding, kCount
};

// The rows of one sub-table, and of the whole table.
std::span<const BitmapLayer> FinishingLayerRows(FinishingSubTable table);
std::span<const BitmapLayer> FinishingLayerTable();

// Appends the layers of the state to *layers; false when the base picture
// or the folding icon failed (what failed appends nothing).
bool ComposeFinishingLayers(const FinishingPreviewState& state, const std::string& pdl,
                            std::vector<BitmapLayer>* layers);

// The id of the pattern shown wherever no layer is drawn.
constexpr int kFinishingPatternBitmap = 24257;

}  // namespace Qvpf
