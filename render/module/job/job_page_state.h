#pragma once
// The job and page flow record of a device context: where the job stands
// (document, job output, side, logical page), what the side is being built
// as, and the page and sheet counters.
#include <cstdint>

// Job flags.
inline constexpr uint32_t kJobDocumentOpen = 0x1;
inline constexpr uint32_t kJobOutputBegun = 0x2;
inline constexpr uint32_t kJobSideOpen = 0x4;
inline constexpr uint32_t kJobLogicalPageOpen = 0x8;
inline constexpr uint32_t kJobPageSettingsChanged = 0x40;
inline constexpr uint32_t kJobDrawingSeen = 0x80;
inline constexpr uint32_t kJobAborted = 0x8000;

// Page-store state bits the flow reads.
inline constexpr uint32_t kStoreActive = 0x8000;
inline constexpr uint32_t kStoreRecording = 0x1;

struct JobPageState {
  uint32_t jobFlags;
  uint32_t pageStoreState;
  int32_t pageColourKind;    // 0 automatic (not known yet), 1 mono, 2 colour, 3 escape-only kind
  int32_t colourKindForced;  // 1: from the escape state
  int32_t composerColourWord;
  int32_t pageSetupMode;     // 2 normal pages, 0 blank pages
  int32_t sheetCount;
  uint16_t sideNumber;
  uint16_t logicalPageCount;
  uint16_t logicalIndex;
  uint16_t sideIndex;
  int32_t countValid;
  int32_t passFlags;
  uint16_t countedSides;  // sides counted in the manual-duplex counting pass
  uint8_t savedPaper[32];
  int32_t copyNumber;
  int32_t noCounting;  // escape switch: no logical-page counting at all
  int32_t noJobCount;  // escape switch: no job page count
  int32_t rotationHint;
  int32_t sideCounter;
  // The paper source kept between sides: the first side's, and whether the
  // cover tray prints both sides.
  uint16_t firstPaperSource;
  int32_t coverTrayDuplexes;
};
