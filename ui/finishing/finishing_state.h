#pragma once
// The settings the finishing preview depends on, each reduced to a small
// code, read from the data manager in one pass. Two states compare equal
// exactly when the picture would be the same.
#include <cstdint>
#include <string>

namespace Qvpf {

class IDataMgr;

struct FinishingPreviewState {
  int16_t nupOrientation = 0;   // 0 Auto, 1 Portrait, 2 other
  int16_t orientation = 0;      // 1 Portrait, 2 other
  int16_t sheetOrientation = 0; // 1 Portrait, 2 other
  uint32_t collate = 0;
  int16_t duplex = 0;           // 1 None, 2 long edge, 3 other
  int16_t monochrome = 0;
  uint32_t ohpInterleaving = 0;
  int16_t pagesPerSheet = 0;    // 1, 2, 4, 8, 9, 16, 32
  int16_t imageOrder = 0;       // 2-up 0 to 2, otherwise 3 to 6
  uint32_t drawOutlines = 0;
  int16_t pageLayout = 0;       // 0 None, 1 Poster, 2 booklet
  int16_t posterMode = 0;       // rows << 8 | columns
  uint32_t posterCropMarks = 0;
  uint8_t watermark = 0;
  int16_t staplePosition = 0;   // 0 to 15
  int16_t punchPosition = 0;    // 0 to 5
  int16_t bindEdge = 0;
  uint8_t divide = 0;           // 0 none, 1 auto, 2 other
  uint8_t imageRotation = 0;    // 0 Off, 1 Landscape, 2 Portrait, 3 other
  uint8_t ohpInterleavePrinted = 0;
  uint8_t punchHoles = 0;       // 0 other, 1 four holes, 2 three holes
  uint32_t bookletFoldAndStaple = 0;
  uint8_t reserved = 0;
  uint8_t bannerSheet = 0;      // 0 other, 1 StartPage, 2 None
  int16_t frontCover = 0;
  uint32_t printOnFrontCover = 0;
  int16_t frontCoverSides = 0;  // 3 one-sided, 1 two-sided, 0 other
  int16_t backCover = 0;
  int16_t separators = 0;
  uint8_t formOverlay = 0;
  uint32_t mixedSizes = 0;
  uint8_t folding = 0;          // 0 to 6
  uint8_t zFoldHalfSheet = 0;
  uint8_t singleOutside = 0;
  uint32_t headerOrFooter = 0;
  uint32_t perfectBinding = 0;
  uint8_t bindingPosition = 0;  // 0 other, 1 TopBind, 2 RightBind

  bool operator==(const FinishingPreviewState&) const = default;
};

// The state of the current options; pdl is the value of "PDLKind".
FinishingPreviewState ReadFinishingState(IDataMgr* data, const std::string& pdl);

}  // namespace Qvpf
