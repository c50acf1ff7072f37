#pragma once
// The paper and placement of the current page: the 32-byte paper record
// (lengths in 0.1 mm, stored with pages in the page store), the page
// layout read from the job's settings, the float placement record and
// the 2x3 page matrix.
#include <cstddef>
#include <cstdint>

inline constexpr uint16_t kCustomPaperCode = 267;

struct LayoutPaperRecord {
  uint16_t paperCode = 0;
  int16_t width = 0;
  int16_t height = 0;
  int16_t printableWidth = 0;
  int16_t printableHeight = 0;
  int16_t originX = 0;
  int16_t originY = 0;
  // Near minus far margin (left minus right, top minus bottom): 0 unless
  // the margins are uneven.
  int16_t originCorrectionX = 0;
  int16_t originCorrectionY = 0;
  int16_t leftMargin = 0;
  int16_t rightMargin = 0;
  int16_t topMargin = 0;
  int16_t bottomMargin = 0;
  uint16_t reserved = 0;
  int32_t duplexAllowed = 0;
};
static_assert(sizeof(LayoutPaperRecord) == 32);
static_assert(offsetof(LayoutPaperRecord, bottomMargin) == 24);
static_assert(offsetof(LayoutPaperRecord, duplexAllowed) == 28);

struct PageLayout {
  LayoutPaperRecord pagePaper;
  int32_t orientation = 0;        // 0 portrait, 1 landscape
  // A job's paper takes both sides until the paper's device-data entry
  // says otherwise: a paper without an entry would never be duplexed.
  LayoutPaperRecord outputPaper{.duplexAllowed = 1};
  int32_t rotate180Mode = 0;      // 0 never, 1 in landscape, 2 in portrait, 3 always
  int32_t duplexBinding = 0;      // 0 none, 1 short edge (tumble), 2 long edge
  int32_t offsetMode = 0;         // 0 none, 1 left, 2 right, 3 top, 4 bottom
  int16_t frontOffset = 0;        // 0.1 mm
  int16_t backOffset = 0;
  int32_t zoomOn = 0;
  uint16_t zoom = 100;            // percent, 25..400
  int32_t customScaleOn = 0;
  uint16_t customScaleX = 10000;  // hundredths of a percent
  uint16_t customScaleY = 10000;
  int32_t shrinkInsteadOfShift = 0;
  uint16_t paperSource = 0;
  int32_t nupOrder = 0;
  uint16_t pagesPerSheet = 1;
  int32_t rotatedGrid = 0;
  uint16_t columns = 1;
  uint16_t rows = 1;
  int32_t landscapeSheet = 0;
  int32_t cellsLandscape = 0;
  uint16_t resolutionX = 600;
  uint16_t resolutionY = 600;
  uint16_t posterTilesX = 1;
  uint16_t posterTilesY = 1;
  int32_t alignment = 0;          // 0..4; 4 centres
  int32_t customMargins = 0;
  int32_t gutterMode = 0;
  uint16_t gutterX = 0;
  uint16_t gutterY = 0;
  // Booklet jobs: halves of the sheet, binding margin and creep (0.1 mm;
  // the creep amount in 0.01 mm).
  int32_t halfSheetMode = 0;      // booklet with more than one page per sheet
  int32_t creepOn = 0;
  int32_t creepFlag = 0;          // creep narrows the page instead of moving it
  int32_t bindingMarginOn = 0;
  int16_t bindingMargin = 0;
  int32_t bookletBinding = 1;     // 1 or 2
  int32_t creepAmount = 0;
  int32_t creepMargin = 0;
};

// A rectangle of the placement space: y grows upward, so the top edge has
// the larger value.
struct PlacementRect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

// Lengths in device units.
struct PlacementParams {
  float sourceWidth = 0;
  float sourceHeight = 0;
  PlacementRect source;
  // From the source's lower edge to where the device's drawing starts on
  // the page, down from its top: 0 unless the page's margins are uneven.
  float sourceShiftY = 0;
  float targetWidth = 0;
  float targetHeight = 0;
  PlacementRect target;
  int32_t rotate180Mode = 0;
  int32_t zoomOn = 0;
  uint16_t zoom = 100;
  int32_t customScaleOn = 0;
  uint16_t customScaleX = 10000;
  uint16_t customScaleY = 10000;
  int32_t orientation = 0;
  int32_t duplexBinding = 0;
  int32_t nupOrder = 0;
  uint16_t pagesPerSheet = 1;
  int32_t rotatedGrid = 0;
  uint16_t columns = 1;
  uint16_t rows = 1;
  int32_t cellsLandscape = 0;
  int32_t landscapeSheet = 0;
  int32_t offsetMode = 0;
  float frontOffset = 0;
  float backOffset = 0;
  int32_t shrink = 0;
  int32_t alignment = 0;
  float leftMargin = 0;
  float rightMargin = 0;
  float topMargin = 0;
  float bottomMargin = 0;
  int32_t gutterMode = 0;
  float gutterX = 0;
  float gutterY = 0;
};

// x' = a x + c y + e, y' = b x + d y + f.
struct PageMatrix {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};
