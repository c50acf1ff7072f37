// The page store's life cycle, recording and control records.
#include "module/pagestore/page_store.h"

#include <cmath>
#include <cstring>

#include "module/graphics/graphics_session.h"
#include "module/graphics/page_composer.h"
#include "module/job/flow_seams.h"
#include "module/job/jobsettings/print_job_info.h"
#include "module/job/jobsettings/job_settings_record.h"
#include "module/output/output_state.h"
#include "module/output/page_index.h"
#include "module/pagestore/booklet/booklet_order.h"
#include "module/pagestore/page_playback.h"
#include "module/pagestore/paper_type_check.h"
#include "module/placement/paper_feed.h"
#include "module/settings/capabilities.h"
#include "module/settings/setting_numbers.h"
#include "velwin/msgbox.h"
#include "velwin/window.h"

namespace {

// Slots the index is created with for held and booklet jobs, whose length is not known at the
// first page. It is not a page limit; BeginPageRecording checks that.
constexpr uint16_t kHeldStoreSlots = 80;
constexpr uint32_t kCapBookletOrderFaceUp = 0x400;
constexpr uint8_t kCustomPaperByte = 0xFF;
constexpr size_t kColourModeOffset = 54;  // int16 in the colour parameter block
// The kind bits together with the recording bit. Clearing them leaves kStoreActive alone, which is
// the state BeginPageRecording demands.
constexpr uint32_t kRecordedBits = 0x3F;
constexpr uint32_t kEmptyColourWord = 0x00FFFFFF;
constexpr char16_t kTooManyPagesText[] =
    u"This document has more pages than the driver can hold for printing. "
    u"Print it in smaller parts.";

JobPageState& Job(DEVDATA* devdata) { return devdata->jobPage; }

// All of `bits` (with the active and recording bits) are set.
bool Recording(const DEVDATA* devdata, uint32_t bits) {
  // With 0 for `bits` this asks only whether a page is being recorded. With a mask it tells
  // whether that event belongs in a control record, so other kinds of page go on to the composer.
  const uint32_t all = kStoreActive | kStoreRecording | bits;
  return (devdata->jobPage.pageStoreState & all) == all;
}

// An inch is 254 tenths of a millimetre: 2100 tenths at 600 dpi are 4960.6 dots.
float DeviceUnits(int32_t tenths, uint16_t dpi) { return static_cast<float>(tenths) * dpi / 254.0f; }

// Writes the low byte first whatever the byte order of the machine: 0x01020304 becomes 04 03 02
// 01.
void PutLittle32(uint8_t* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Start of a recording for the side about to be built: page = side number.
int BeginSide(DEVDATA* devdata, uint32_t kinds) {
  const uint32_t page = Job(devdata).sideNumber;
  if (BeginPageRecording(devdata, page, Job(devdata).pageColourKind, kinds) != 0) return -1;
  // Has to follow BeginPageRecording, which writes a blank info record and would wipe a layout
  // saved earlier. The layout is kept per page because it can change before the page is played.
  return SetStoredPageLayout(devdata, page);
}

// A one-slot store for a page that is played at the end of its side.
int BeginSinglePage(DEVDATA* devdata, uint32_t kinds) {
  // The end of such a side discards the whole store, so it must not share one with pages that are
  // still waiting.
  if (PageStoreActive(devdata)) return -1;
  if (StartPageStore(devdata, Job(devdata).sideNumber, 1) != 0) return -1;
  return BeginSide(devdata, kinds);
}

// The held store of the job, created at its first page.
int BeginInHeldStore(DEVDATA* devdata, uint32_t kinds) {
  // The current side becomes the store's first page. Later sides find the store active and are
  // appended to it.
  if (!PageStoreActive(devdata) && StartPageStore(devdata, Job(devdata).sideNumber, kHeldStoreSlots) != 0) return -1;
  return BeginSide(devdata, kinds);
}

}  // namespace

bool PageStoreActive(const DEVDATA* devdata) { return (devdata->jobPage.pageStoreState & kStoreActive) != 0; }

int StartPageStore(DEVDATA* devdata, uint16_t firstPage, uint16_t slots) {
  OutputState* state = StoredPagesState(devdata);
  // Refuses a second start, since that would replace the index of pages already stored.
  if (state == nullptr || !(Job(devdata).jobFlags & kJobOutputBegun) || PageStoreActive(devdata)) return -1;
  if (CreatePageIndex(state, firstPage, kStoredPageInfoSize, slots) != 0) return -1;
  // Set only after the index exists, so a failed start leaves the store inactive.
  Job(devdata).pageStoreState = kStoreActive;
  return 0;
}

// Opens the next page of the store for recording. From here until EndPageRecording the state bits
// steer set-up, transform, show and end events into the store.
int BeginPageRecording(DEVDATA* devdata, uint32_t page, int32_t colourKind, uint32_t kinds) {
  OutputState* state = StoredPagesState(devdata);
  JobPageState& job = Job(devdata);
  // The comparison is for equality on purpose: it turns down an inactive store and one that is
  // already recording in a single test.
  if (state == nullptr || job.pageStoreState != kStoreActive || kinds == 0 || (kinds & ~kStoreKindBits) != 0)
    return -1;
  // Pages can only be appended. With first page 4 and two pages stored, 6 is the one number
  // accepted. The sum is 32 bits wide so that it cannot wrap.
  if (page != uint32_t{state->firstStoredPage} + state->storedPageCount) return -1;
  // Page numbers and counts of the store are 16-bit: one page more would
  // wrap them and play the wrong pages, so the job stops here.
  if (page > 0xFFFEu || state->storedPageCount >= 0xFFFEu) {
    // Callers receive nothing but -1, so the reason has to be shown to the user here.
    MessageBoxW(GetActiveWindow(), kTooManyPagesText, u"", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    return -1;
  }
  job.pageColourKind = colourKind;
  job.pageStoreState = kinds | kStoreActive | kStoreRecording;
  if (BeginStoredPage(state, page) != 0) {
    // Takes back the recording bits, so that later events are not sent to a page that was never
    // opened.
    job.pageStoreState = kStoreActive;
    return -1;
  }
  // The record is written at once because SetStoredPageLayout and EndPageRecording read it back,
  // change their own fields and write it again.
  StoredPageInfo info{};
  for (uint32_t& word : info.colour.words) word = kEmptyColourWord;
  return WriteStoredPageInfo(state, page, &info, sizeof info);
}

int EndPageRecording(DEVDATA* devdata, uint32_t page) {
  OutputState* state = StoredPagesState(devdata);
  JobPageState& job = Job(devdata);
  // Bits outside the known set mean a state this function cannot end properly.
  if (state == nullptr || (job.pageStoreState & ~(kStoreActive | kRecordedBits)) != 0) return -1;
  // Ending when nothing is being recorded counts as success, so a caller need not check first.
  if (!Recording(devdata, 0)) return 0;
  StoredPageInfo info{};
  // Reading first keeps the paper and orientation that were saved when the page began.
  int result = ReadStoredPageInfo(state, page, &info, sizeof info);
  // The kind is taken at the end because it may have changed while the page was drawn;
  // DecidePageColour depends on this value.
  info.colourKind = job.pageColourKind;
  info.colour.flag = 0;
  info.colour.count = 0;
  info.colour.value = 0;
  result |= WriteStoredPageInfo(state, page, &info, sizeof info);
  // The bits are cleared and the page is ended even if the info record failed, so later output is
  // not still treated as recorded. Errors are collected and reported at the end.
  job.pageStoreState &= ~kRecordedBits;
  result |= EndStoredPage(state);
  return result != 0 ? -1 : 0;
}

int DiscardPageStore(DEVDATA* devdata) {
  OutputState* state = StoredPagesState(devdata);
  JobPageState& job = Job(devdata);
  // Discarding an inactive store is a success, so clean-up code may call this more than once.
  if (!PageStoreActive(devdata)) return 0;
  // A page still being recorded has to be ended first, as its writer uses the spool file deleted
  // below.
  if ((job.pageStoreState & kStoreRecording) || state == nullptr) return -1;
  FreePageTable(&state->pageInfo);
  FreePageTable(&state->pageOffsets);
  state->firstStoredPage = 0;
  state->storedPageCount = 0;
  state->cursor = PageCursor{};
  // The store becomes inactive even when the file cannot be deleted; the failure shows only in the
  // return value.
  const int deleted = DeleteSpoolFile(&state->spool);
  job.pageStoreState = 0;
  return deleted != 0 ? -1 : 0;
}

// Ends the single recorded page, plays it and drops the store, after which output is direct again.
// It serves both the end of a side and a colour found partway through one.
int FlushPageStore(DEVDATA* devdata) {
  OutputState* state = StoredPagesState(devdata);
  // A page is counted only once it has ended, so a count of 0 means the page being recorded is the
  // first and only one. A store with finished pages is refused, because they would be lost.
  if (state == nullptr || !PageStoreActive(devdata) || state->storedPageCount != 0) return -1;
  const uint16_t page = state->firstStoredPage;
  int result = EndPageRecording(devdata, page);
  if (result == 0) result = PlayStoredPages(devdata, page, kPlaySetup, nullptr, kNoSecondPage, kJobColorAuto,
                                            kNoPaperSourceByte);
  // Runs after a failed playback as well, so that the next side can start a new store. It still
  // fails while the page is being recorded.
  result |= DiscardPageStore(devdata);
  return result != 0 ? -1 : 0;
}

int BeginColourProbeRecording(DEVDATA* devdata) {
  if (Job(devdata).pageStoreState & kStoreRecording) return -1;
  // A held job needs no separate probe: its pages wait in the store anyway and their colour is
  // decided at playback.
  if (devdata->jobSettings.holdPages) return BeginInHeldStore(devdata, kRecordHeld);
  return BeginSinglePage(devdata, kRecordColourProbe);
}

int BeginHeldPageRecording(DEVDATA* devdata) {
  const JobSettings& s = devdata->jobSettings;
  // Booklets and posters need other record kinds and have recording functions of their own.
  if (s.booklet || s.poster) return -1;
  return BeginInHeldStore(devdata, kRecordHeld);
}

int BeginPosterRecording(DEVDATA* devdata) {
  const JobSettings& s = devdata->jobSettings;
  if (s.booklet || devdata->pageLayout.pagesPerSheet > 1) return -1;
  // Held posters share the job's store and wait for its page order; otherwise the page gets a
  // store of its own, which EndSideRecording plays as tiles.
  if (s.holdPages) return BeginInHeldStore(devdata, kRecordPoster);
  return BeginSinglePage(devdata, kRecordPoster);
}

int BeginBookletRecording(DEVDATA* devdata) {
  const JobSettings& s = devdata->jobSettings;
  // Does not create the store itself: BeginSideRecording does, because the stacking direction is
  // settled at that moment.
  if (!s.booklet || s.poster || !PageStoreActive(devdata)) return -1;
  return BeginSide(devdata, kRecordBooklet);
}

// Chooses why a side is recorded, in a fixed order: poster, booklet, automatic colour, held job.
// With none of them it returns 0 without recording, and the side is drawn directly.
int BeginSideRecording(DEVDATA* devdata) {
  if (Job(devdata).pageStoreState & kStoreRecording) return 0;  // once per side
  const JobSettings& s = devdata->jobSettings;
  if (s.poster) return BeginPosterRecording(devdata);
  if (s.booklet) {
    if (!PageStoreActive(devdata)) {
      if (StartPageStore(devdata, Job(devdata).sideNumber, kHeldStoreSlots) != 0) return -1;
      // Sides come out face down unless the device stacks booklets face up.
      devdata->jobSettings.bookletFaceDown = IsCapabilitySupported(devdata, kCapBookletOrderFaceUp) ? 0 : 1;
    }
    return BeginBookletRecording(devdata);
  }
  // Comes before the held case, which loses nothing by it: the probe function checks holdPages
  // itself and then uses the held store.
  if (s.colorMode == kJobColorAuto) return BeginColourProbeRecording(devdata);
  if (s.holdPages) return BeginHeldPageRecording(devdata);
  return 0;
}

int EndSideRecording(DEVDATA* devdata) {
  // Nothing is being recorded when the side was printed directly or when FlushPageStore already
  // sent it out.
  if (!Recording(devdata, 0)) return 0;
  const JobSettings& s = devdata->jobSettings;
  const uint32_t page = Job(devdata).sideNumber;
  // A held page is only closed here; it stays in the store until the job is output.
  if (s.holdPages && !s.booklet && !s.poster) return EndPageRecording(devdata, page);
  if (s.booklet) return EndBookletPage(devdata);
  if (s.poster) {
    // A held job's poster pages stay in its store: the job's output plays
    // each as its tiles, in the job's order.
    if (s.holdPages) return EndPageRecording(devdata, page);
    int result = EndPageRecording(devdata, page);
    if (result == 0) result = OutputPosterTiles(devdata, page);
    // The one-page store is dropped even when a tile failed, so the next side can begin its own.
    result |= DiscardPageStore(devdata);
    return result != 0 ? -1 : 0;
  }
  // A recording that none of the reasons asks for.
  if (s.colorMode != kJobColorAuto) return -1;
  // Only the colour probe is left: the side is complete, so its colour can be decided and the page
  // played.
  return FlushPageStore(devdata);
}

// Type and size are stored low byte first: type 7 with a 4-byte payload starts 07 00 04 00. The
// distance has a fixed offset so that it can be filled in later.
void EncodeControlRecordHeader(const ControlRecordHeader& header, uint8_t (&bytes)[kControlHeaderSize]) {
  bytes[0] = static_cast<uint8_t>(header.type);
  bytes[1] = static_cast<uint8_t>(header.type >> 8);
  bytes[2] = static_cast<uint8_t>(header.payloadSize);
  bytes[3] = static_cast<uint8_t>(header.payloadSize >> 8);
  PutLittle32(bytes + kControlDistanceOffset, header.distance);
}

// Each distance byte is widened to 32 bits before the shift; a top byte of 0x80 or more would
// otherwise be shifted into the sign of an int.
ControlRecordHeader DecodeControlRecordHeader(const uint8_t (&bytes)[kControlHeaderSize]) {
  const uint8_t* d = bytes + kControlDistanceOffset;
  return ControlRecordHeader{static_cast<uint16_t>(bytes[0] | bytes[1] << 8),
                             static_cast<uint16_t>(bytes[2] | bytes[3] << 8),
                             uint32_t{d[0]} | uint32_t{d[1]} << 8 | uint32_t{d[2]} << 16 | uint32_t{d[3]} << 24};
}

// Finds where the stretch belonging to a record ends. At offset 1000 with distance 400 that is
// 1400; if the page ends at 1200 the record is refused.
bool ControlRecordLimit(const ControlRecordHeader& header, uint32_t at, uint32_t pageEnd, uint32_t* limit) {
  // Distance 0 marks the last record of the page, whose stretch runs to the page's end.
  if (header.distance == 0) {
    *limit = pageEnd;
    return true;
  }
  // The lower bound makes each step pass at least the header, so a walk along the chain cannot
  // stand still. The 64-bit sum keeps a huge distance from wrapping below pageEnd.
  if (header.distance < kControlHeaderSize || uint64_t{at} + header.distance > pageEnd) return false;
  *limit = at + header.distance;
  return true;
}

// Adds a control record to the page being recorded and links it to the one before. Type and size
// are not checked against each other here.
int RecordSpoolCommand(OutputState* state, uint16_t type, uint16_t length, const void* data) {
  if (state == nullptr || state->cursor.state != kCursorRecording || (length > 0 && data == nullptr)) return -1;
  // Drawing commands still in the buffer came before this event, so they have to reach the file
  // first or the playback order would change.
  if (FlushOutputBuffer(state) != 0) return -1;
  const int end = SpoolFileSeekToEnd(&state->spool);
  if (end < 0) return -1;
  PageCursor& cursor = state->cursor;
  // The previous record could not know where its successor would start. For records at 1000 and
  // 1400, 400 is now written into the first one's distance field.
  if (cursor.lastRecord >= 0) {
    uint8_t distance[4];
    PutLittle32(distance, static_cast<uint32_t>(end - cursor.lastRecord));
    if (SpoolFileSeek(&state->spool, int64_t{cursor.lastRecord} + kControlDistanceOffset) < 0 ||
        SpoolFileWrite(&state->spool, distance, 4) != 4)
      return -1;
  } else {
    cursor.firstRecord = end;
  }
  uint8_t header[kControlHeaderSize];
  // The distance stays 0, meaning last record, until another control record is added.
  EncodeControlRecordHeader(ControlRecordHeader{type, length, 0}, header);
  if (AppendToSpoolFile(&state->spool, sizeof header, header) != 0 ||
      (length > 0 && AppendToSpoolFile(&state->spool, length, data) != 0))
    return -1;
  // Advanced only after header and payload are both written, so it points to a complete record.
  cursor.lastRecord = end;
  return 0;
}

// Fills the session's page set-up, page size and colour blocks from the layout and the page's own
// values. WritePageSetup calls it for direct and recorded pages alike.
void FillPageParameters(DEVDATA* devdata, int colour, uint8_t paperSourceByte, uint8_t paperKind, float widthMm,
                        float heightMm, int pageSetupMode) {
  GraphicsSessionBlock* session = StoredPagesState(devdata)->session;
  const PageLayout& layout = devdata->pageLayout;
  // When the output paper has the custom code, the measurements come from the page's own paper
  // instead.
  const LayoutPaperRecord& paper =
      layout.outputPaper.paperCode == kCustomPaperKind ? layout.pagePaper : layout.outputPaper;
  const uint16_t dpiX = layout.resolutionX, dpiY = layout.resolutionY;
  int orientation = 0, rotation = 1;
  SelectPageRotation(devdata, layout, layout.paperSource, &orientation, &rotation);

  RQ_PageSetup& p = session->pageParam;
  // Clears what the previous page left, as several fields below are set only in some cases.
  p = RQ_PageSetup{};
  p.size = sizeof(RQ_PageSetup);
  p.turn = static_cast<uint16_t>(orientation);
  p.faxPaperIndex = paperKind == kCustomPaperByte ? 255 : paperKind;
  p.left = DeviceUnits(paper.originX, dpiX);
  p.top = DeviceUnits(paper.originY, dpiY);
  uint8_t* pass = p.passOn1;  // offsets 16..33
  // Offsets count from the start of the structure while the array begins at 16, so offset 26 lands
  // in pass[10] and pass[11], low byte first.
  auto put16 = [&](int offset, uint16_t v) {
    pass[offset - 16] = static_cast<uint8_t>(v);
    pass[offset - 15] = static_cast<uint8_t>(v >> 8);
  };
  auto put32 = [&](int offset, int32_t v) { PutLittle32(pass + offset - 16, static_cast<uint32_t>(v)); };
  if (paperKind == kCustomPaperByte) {
    // Millimetres become tenths, rounded to the nearest: 210 gives 2100.5, which is cut to 2100.
    put32(16, static_cast<int32_t>(widthMm * 10.0 + 0.5));
    put32(20, static_cast<int32_t>(heightMm * 10.0 + 0.5));
    put16(24, 2);
  }
  put16(26, paperSourceByte);
  put16(28, static_cast<uint16_t>(ReadSettingNumber(devdata, SettingId::kPaperType)));
  put16(30, pageSetupMode == 0 ? 1 : 0);
  const bool sided = layout.duplexBinding == 1 || layout.duplexBinding == 2 || devdata->jobSettings.booklet;
  // 0 for one-sided output; otherwise sides with an even index get 1 and those with an odd index
  // get 2.
  p.halfTurn = sided ? (Job(devdata).sideIndex % 2 == 1 ? 2 : 1) : 0;
  p.width = DeviceUnits(paper.printableWidth, dpiX);
  p.height = DeviceUnits(paper.printableHeight, dpiY);

  RQ_PageInfo& s = session->pageSize;
  s = RQ_PageInfo{};
  // The flag is 1 if either the output setting or this page's colour code is 1, and 2 in the
  // remaining cases.
  s.colorFlag = ReadSettingNumber(devdata, SettingId::kOutputColor) == 1 || colour == 1 ? 1 : 2;
  s.width = static_cast<uint16_t>(std::lround(DeviceUnits(paper.width, dpiX)));
  s.height = static_cast<uint16_t>(std::lround(DeviceUnits(paper.height, dpiY)));
  s.orientation = static_cast<uint16_t>(rotation);
  // The extents keep the fraction that the rounded width and height lose: 4960.6 here against 4961
  // above.
  s.extentX = DeviceUnits(paper.width, dpiX);
  s.extentY = DeviceUnits(paper.height, dpiY);
  session->printableOffsetX = paper.originX;
  session->printableOffsetY = paper.originY;

  // The colour-mode code of the colour block follows the page: monochrome
  // pages 4; other pages the red-title index, else the document's own code,
  // so that a colour page after a monochrome one is not left monochrome.
  if (session->colour != nullptr) {
    uint16_t title = 0;
    int16_t mode = 3;
    // A monochrome page takes priority over the red title. A setting of 1 with another page colour
    // tries the red title first and falls back to 4.
    if (s.colorFlag == 1 && colour == 1) mode = 4;
    else if (GetRedTitleColorIndex(devdata, &title)) mode = static_cast<int16_t>(title);
    else if (ReadSettingNumber(devdata, SettingId::kOutputColor) == 1) mode = 4;
    session->colour->bytes[kColourModeOffset] = static_cast<uint8_t>(mode);
    session->colour->bytes[kColourModeOffset + 1] = static_cast<uint8_t>(static_cast<uint16_t>(mode) >> 8);
  }
}

int StartComposerPageOutput(DEVDATA* devdata, uint8_t paperKind) {
  // The page enters the job information only after its start was written, so a failed start is not
  // counted.
  if (WriteStartPage(devdata->output.composer.get()) != 0) return -1;
  AddJobInfoPage(devdata, paperKind == kCustomPaperByte);
  return 0;
}

int WritePageSetup(DEVDATA* devdata, int colour, uint8_t paperSourceByte, uint8_t paperKind, uint16_t widthMm,
                   uint16_t heightMm, int pageSetupMode) {
  OutputState* state = StoredPagesState(devdata);
  if (state == nullptr || state->session == nullptr || !(Job(devdata).jobFlags & kJobOutputBegun)) return -1;
  FillPageParameters(devdata, colour, paperSourceByte, paperKind, widthMm, heightMm, pageSetupMode);
  // A page whose kinds do not store the set-up starts at once through the composer; the rest of
  // the function builds the record.
  if (!Recording(devdata, kStoreSetupRecords)) return StartComposerPageOutput(devdata, paperKind);
  PageSetupPayload payload{};
  payload.colourCode = static_cast<uint8_t>(colour);
  payload.paperSourceByte = paperSourceByte;
  payload.paperKind = paperKind;
  payload.widthMm = widthMm;
  payload.heightMm = heightMm;
  // Paper, source and side index are copied because the job will have moved on to other sides by
  // the time the record is played.
  payload.outputPaper = devdata->pageLayout.outputPaper;
  payload.paperSource = devdata->pageLayout.paperSource;
  payload.pageSetupMode = pageSetupMode;
  payload.sideIndex = Job(devdata).sideIndex;
  return RecordSpoolCommand(state, kControlPageSetup, sizeof payload, &payload);
}

int SetPageTransform(void* context, const PageMatrix& matrix) {
  auto* devdata = static_cast<DEVDATA*>(context);
  // Without an open side there is no page to transform; this is treated as success and not as an
  // error.
  if (!(Job(devdata).jobFlags & kJobSideOpen)) return 0;
  PageComposer* composer = devdata->output.composer.get();
  const float values[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
  if (!Recording(devdata, kStoreTransformRecords)) return ComposerSetAxis(composer, values);
  static_assert(sizeof values == kTransformPayloadSize);
  const int result = RecordSpoolCommand(StoredPagesState(devdata), kControlTransform, sizeof values, values);
  // ComposerSetAxis was not called, so the cache is updated by hand; code that reads it during the
  // recording then sees the current transform.
  if (composer != nullptr) std::memcpy(composer->cache.axis.data(), values, sizeof values);
  return result;
}

int ShowComposerPage(DEVDATA* devdata) {
  // Without the show bit the call goes to the composer even during a recording and is stored there
  // as an ordinary drawing command. EndComposerPage works the same way.
  if (Recording(devdata, kStoreShowRecords)) return RecordSpoolCommand(StoredPagesState(devdata), kControlShowPage, 0, nullptr);
  return ComposerShowPage(devdata->output.composer.get());
}

int EndComposerPage(DEVDATA* devdata) {
  if (Recording(devdata, kStoreEndRecords)) return RecordSpoolCommand(StoredPagesState(devdata), kControlEndPage, 0, nullptr);
  return ComposerEndPage(devdata->output.composer.get());
}

int SetStoredPageLayout(DEVDATA* devdata, uint32_t page) {
  OutputState* state = StoredPagesState(devdata);
  StoredPageInfo info{};
  // Works only after the page's info record exists, and changes just the paper and orientation, so
  // the colour data in it is kept.
  if (state == nullptr || ReadStoredPageInfo(state, page, &info, sizeof info) != 0) return -1;
  info.paper = devdata->pageLayout.pagePaper;
  info.orientation = devdata->pageLayout.orientation;
  return WriteStoredPageInfo(state, page, &info, sizeof info);
}

int GetStoredPageLayout(DEVDATA* devdata, uint32_t page, LayoutPaperRecord* paper, int32_t* orientation) {
  OutputState* state = StoredPagesState(devdata);
  StoredPageInfo info{};
  // On failure neither output is written, so the caller's values stay as they were.
  if (state == nullptr || paper == nullptr || orientation == nullptr ||
      ReadStoredPageInfo(state, page, &info, sizeof info) != 0)
    return -1;
  *paper = info.paper;
  *orientation = info.orientation;
  return 0;
}
