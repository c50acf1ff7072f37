#pragma once
// The page store: pages recorded as the module's own command stream into
// the page-store spool file, with control records at the points playback
// may change (page set-up, ShowPage, EndPage, page transform), so that
// pages can be held and played later in another order, colour or place.
// Results: 0, or -1 on a bad state or a failure.
#include <cstdint>

#include "module/context/devdata.h"
#include "module/placement/page_layout_record.h"

struct OutputState;

// The device context's output state, which holds the stored pages.
inline OutputState* StoredPagesState(DEVDATA* devdata) { return devdata->output.state.get(); }

// Page-store state bits beside kStoreActive and kStoreRecording.
inline constexpr uint32_t kStoreKeepRecording = 0x0002;  // played when its page is output, not on colour
inline constexpr uint32_t kStoreSetupRecords = 0x0004;
inline constexpr uint32_t kStoreShowRecords = 0x0008;
inline constexpr uint32_t kStoreEndRecords = 0x0010;
inline constexpr uint32_t kStoreTransformRecords = 0x0020;
inline constexpr uint32_t kStoreKindBits = 0x003E;

// Recording kinds.
inline constexpr uint32_t kRecordColourProbe = 0x04;
inline constexpr uint32_t kRecordHeld = 0x06;
inline constexpr uint32_t kRecordPoster = 0x26;
inline constexpr uint32_t kRecordBooklet = 0x3E;

// Control record types.
inline constexpr uint16_t kControlPageSetup = 0;
inline constexpr uint16_t kControlShowPage = 1;
inline constexpr uint16_t kControlEndPage = 2;
inline constexpr uint16_t kControlTransform = 3;
inline constexpr uint32_t kControlHeaderSize = 8;
inline constexpr uint32_t kControlDistanceOffset = 4;

// The header of a control record, as the spool file keeps it (8 bytes,
// little-endian): type, payload size, and the distance from the record's
// first byte to the next record's (0 for the page's last record). Every
// writer and reader of stored pages goes through these two.
struct ControlRecordHeader {
  uint16_t type = 0;
  uint16_t payloadSize = 0;
  uint32_t distance = 0;
};
void EncodeControlRecordHeader(const ControlRecordHeader& header, uint8_t (&bytes)[kControlHeaderSize]);
ControlRecordHeader DecodeControlRecordHeader(const uint8_t (&bytes)[kControlHeaderSize]);
// Where a record at `at` with this header lets the raw bytes run to: the
// next record, or `pageEnd` for the last one. False for a distance that
// points into the header itself or past the page end.
bool ControlRecordLimit(const ControlRecordHeader& header, uint32_t at, uint32_t pageEnd, uint32_t* limit);
inline constexpr uint16_t kPageSetupPayloadSize = 56;
inline constexpr uint16_t kTransformPayloadSize = 24;

// The page set-up as a control record keeps it (56 bytes, little-endian).
#pragma pack(push, 1)
struct PageSetupPayload {
  uint8_t colourCode;       // 1 monochrome, 2 colour, 3 the job's fixed mode
  uint8_t paperSourceByte;
  uint8_t paperKind;        // 0xFF custom size
  uint8_t zero1;
  float widthMm;
  float heightMm;
  LayoutPaperRecord outputPaper;
  uint16_t paperSource;
  uint16_t zero2;
  int32_t pageSetupMode;
  uint16_t sideIndex;
  uint16_t zero3;
};
#pragma pack(pop)
static_assert(sizeof(LayoutPaperRecord) == 32);
static_assert(sizeof(PageSetupPayload) == kPageSetupPayloadSize);

// The colour block of a stored page's entry.
struct StoredColourBlock {
  int32_t flag;
  uint16_t zero;
  uint16_t count;
  int32_t value;
  uint32_t words[16];
};
static_assert(sizeof(StoredColourBlock) == 76);

// One entry of the page information table (116 bytes).
struct StoredPageInfo {
  LayoutPaperRecord paper;
  int32_t orientation;
  StoredColourBlock colour;
  int32_t colourKind;  // 0 not known, 1 monochrome, 2 colour, 3 escape kind
};
static_assert(sizeof(StoredPageInfo) == 116);

int StartPageStore(DEVDATA* devdata, uint16_t firstPage, uint16_t slots);
int BeginPageRecording(DEVDATA* devdata, uint32_t page, int32_t colourKind, uint32_t kinds);
int EndPageRecording(DEVDATA* devdata, uint32_t page);
int DiscardPageStore(DEVDATA* devdata);
// The colour-probe page recorded so far is played (page set-up only) with
// automatic colour and the store dropped, so the rest goes out directly.
int FlushPageStore(DEVDATA* devdata);
bool PageStoreActive(const DEVDATA* devdata);

// The reasons for recording a side.
int BeginColourProbeRecording(DEVDATA* devdata);
int BeginHeldPageRecording(DEVDATA* devdata);
int BeginPosterRecording(DEVDATA* devdata);
int BeginBookletRecording(DEVDATA* devdata);

// The job flow's start and end of a side's recording: at the start the
// first reason that applies (poster, booklet, colour probe, held pages),
// at most once per side; at the end what that recording asks for.
int BeginSideRecording(DEVDATA* devdata);
int EndSideRecording(DEVDATA* devdata);

// Appends a control record to the page being recorded and links it to the
// page's previous one.
int RecordSpoolCommand(OutputState* state, uint16_t type, uint16_t length, const void* data);

// The page events: a control record when the store asks for one, else
// straight to the composer.
int WritePageSetup(DEVDATA* devdata, int colour, uint8_t paperSourceByte, uint8_t paperKind, uint16_t widthMm,
                   uint16_t heightMm, int pageSetupMode);
// The SetPageTransformFn of the page placement, taking the device context.
int SetPageTransform(void* devdata, const PageMatrix& matrix);
int ShowComposerPage(DEVDATA* devdata);
int EndComposerPage(DEVDATA* devdata);

// The page parameter blocks of the graphics session for a page set-up, and
// the start of that page in the composer.
void FillPageParameters(DEVDATA* devdata, int colour, uint8_t paperSourceByte, uint8_t paperKind, float widthMm,
                        float heightMm, int pageSetupMode);
int StartComposerPageOutput(DEVDATA* devdata, uint8_t paperKind);

int SetStoredPageLayout(DEVDATA* devdata, uint32_t page);
int GetStoredPageLayout(DEVDATA* devdata, uint32_t page, LayoutPaperRecord* paper, int32_t* orientation);
