#pragma once
// Booklet placement helpers: the alignment of a half-side by its number
// and the virtual page of one half of a sheet in half-sheet mode.
#include <cstdint>

#include "module/placement/page_layout_record.h"

// The alignment code for an odd or even side or page number: odd numbers
// mirror the code (with the flag end for end, else in pairs); even numbers
// keep 0..4; any other code gives 4 (centred).
int RotationForSide(int number, bool flag, int code);

// One half of the output paper as the page of a booklet half-side, in
// device units: the target rectangle (y upward) and the virtual page that
// is fitted into it.
struct HalfSheetPlacement {
  PlacementRect target;
  float virtualWidth = 0;
  float virtualHeight = 0;
  float scale = 0;  // k: the half-sheet's size over the virtual page's
};

// originX, originY and the shifts in 0.1 mm; -1 for a paper without size
// or a resolution of 0.
int ComputeHalfSheetPlacement(uint16_t resolution, const LayoutPaperRecord& paper, int32_t originX, int32_t originY,
                              int32_t shift1, int32_t shift2, HalfSheetPlacement* out);

// The virtual page of a booklet half in half-sheet mode as a placement
// page (device units; the rectangle as the placement record holds the
// printable area): the N-up cells of a half are laid out on it, and it is
// fitted into its half when the half is played. -1 for an output paper
// without size.
int HalfSheetVirtualPage(const PageLayout& layout, float* width, float* height, PlacementRect* area);

// One stored page on one half of a booklet side.
struct BookletHalfSide {
  int half = 0;               // 0 the left half of the opened sheet, 1 the right
  bool rotate = false;        // the side is turned by 180 degrees
  uint32_t pageNumber = 0;    // decides the alignment of odd and even pages
  uint16_t largestCreepIndex = 0;
  uint16_t creepIndex = 0;    // the sheet's place in its signature
};

// The device matrix of a page on its half of the sheet: the page fitted
// into the half, kept away from the fold by the binding margin and pushed
// out by the creep of the sheets folded around it (or narrowed by it with
// the creep flag); in half-sheet mode the page is the half's virtual page
// holding its N-up cells. -1 for a half other than 0 or 1 or a page that
// cannot be placed.
int BookletSideMatrix(const PageLayout& layout, const BookletHalfSide& side, PageMatrix* matrix);
