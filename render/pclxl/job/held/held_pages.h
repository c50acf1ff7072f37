#pragma once
// Held pages: the PCL XL bytes of a page recorded into the core's page
// store with records at the places the replay writes for the page's final
// position (page begin and end, transform, clip to page), and the replay
// that turns a stored page back into stream bytes. 0, or -1 on failure.
#include <array>
#include <cstdint>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/job/pages/page_transform.h"

// Record types of a stored PCL XL page.
inline constexpr uint16_t kXlRecordPageBegin = 0;
inline constexpr uint16_t kXlRecordPageEnd = 1;
inline constexpr uint16_t kXlRecordEndMark = 2;
inline constexpr uint16_t kXlRecordTransform = 3;
inline constexpr uint16_t kXlRecordClipToPage = 4;

inline constexpr uint16_t kXlPageBeginPayloadSize = 52;
inline constexpr uint16_t kXlTransformPayloadSize = 76;

// The colour kind of a replay that keeps each page's recorded kind.
inline constexpr int kXlReplayRecordedColour = 0;

// Replay flags.
inline constexpr int kXlReplayPageBegins = 0x1;
inline constexpr int kXlReplayPageEnds = 0x2;
inline constexpr int kXlReplayTransforms = 0x8;
inline constexpr int kXlReplayClips = 0x10;

// The page-begin payload (little-endian, as the page store keeps it).
#pragma pack(push, 1)
struct XlPageBeginPayload {
  uint8_t colourKind;
  uint8_t mediaSource;
  uint8_t mediaSize;  // 'Q' for a custom size
  uint8_t blankPage;  // 1: a blank sheet's page
  float widthMm;
  float heightMm;
  std::array<uint16_t, 16> paper;  // the layout's device paper block
  uint16_t trayValue;
  uint16_t reserved2;
  uint32_t colourState;
};
#pragma pack(pop)
static_assert(sizeof(XlPageBeginPayload) == kXlPageBeginPayloadSize);

// The record of a page begin, then PushGS (the replay's BeginPage goes
// where the record is).
int RecordPageBegin(XlDevData* dev, int colourKind, int mediaSource, int mediaSize, float widthMm, float heightMm);
// PopGS, then the record of the page end.
int RecordPageEnd(XlDevData* dev);
int RecordEndMark(XlDevData* dev);
// The record of a clip opened to the page.
int RecordClipToPage(XlDevData* dev);
// The matrix as a transform record.
int RecordPageTransform(XlDevData* dev, const XlMatrix& matrix);

// Plays stored page `page` into the stream: its raw bytes unchanged, its
// records as `flags` ask; `player` is applied after every recorded
// transform; `mediaSource` -1 takes each page begin's own, `colourKind`
// kXlReplayRecordedColour the kind each page was set up with.
int ReplayStoredPage(XlDevData* dev, uint32_t page, int flags, int colourKind, const XlMatrix& player,
                     int mediaSource);
