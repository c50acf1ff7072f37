#include "pclxl/job/pages/page_flow.h"

#include <cstdio>

#include "module/devicedata/device_data_records.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_operators.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/forms/form_job.h"
#include "pclxl/forms/form_overlay.h"
#include "pclxl/geometry/coordinate_frame.h"
#include "module/entry/module_services.h"
#include "pclxl/job/held/held_output.h"
#include "pclxl/job/held/held_pages.h"
#include "pclxl/job/start/job_start.h"
#include "pclxl/job/pages/page_placement.h"
#include "pclxl/job/pages/page_transform.h"
#include "module/job/jobsettings/print_job_info.h"
#include "module/job/fax/fax_transmission.h"
#include "pclxl/job/fax/stored_document.h"
#include "pclxl/job/start/xl_document.h"
#include "pclxl/marks/xl_page_marks.h"
#include "pclxl/output/stream_writers.h"
#include "module/pagestore/page_store.h"
#include "module/pagestore/poster/poster_layout.h"
#include "module/pagestore/paper_type_check.h"
#include "module/placement/paper_feed.h"
#include "module/placement/paper_source.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr int32_t kBlankPages = 0;
constexpr int32_t kCoverInterposer = 2;  // cover mode: a blank cover sheet before the job

// The page store records this page with records of the given kind.
bool Recording(const XlDevData* dev, uint32_t marking) {
  const uint32_t state = dev->jobPage.pageStoreState;
  return (state & kStoreRecording) && (state & marking);
}

int Command(XlDevData* dev, const char* format, int value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return SendPclXlComment(dev, text);
}

// The dual-colour comment's colour bits, by the job's colour code.
BYTE DualColourBits(const XlJobExtras& xl) {
  static constexpr BYTE kBits[] = {0x00, 0x01, 0x04, 0x02, 0x08, 0x10, 0x20};  // -, red, blue, green, cyan, ...
  const BYTE bits = xl.dualColourCode >= 0 && xl.dualColourCode < 7 ? kBits[xl.dualColourCode] : 0;
  return static_cast<BYTE>(bits | (xl.dualColourSaturation ? 0x40 : 0));
}

// EndPage in the stream. A recorded page's page begin pushed a graphics
// state (its BeginPage is written at the replay): it is popped first, so
// that no page ends with a state still pushed.
int EndPageOperator(XlDevData* dev) {
  if (dev == nullptr) return -1;
  if (Recording(dev, kStoreSetupRecords)) XlWriteOperator(dev, kXlOpPopGS);
  XlWriteOperator(dev, kXlOpEndPage);
  return XlStreamStatus(dev);
}

// The sheets the page description inserts before this sheet, each from
// the insert tray. Not in form jobs, whose pages become a form.
int InsertListedSheets(XlDevData* dev) {
  JobSettings& s = dev->jobSettings;
  if (!s.insertListOn || dev->xlJob.formJob) return 0;
  int result = 0;
  for (uint16_t& entry : s.insertSheets) {
    if (entry == 0 || entry != dev->jobPage.sheetCount + 1u) continue;
    entry = 0;
    result |= InsertSheetFromTray(dev, s.insertListTray, s.holdPages && !s.booklet);
    // The sheet being begun is open again.
    dev->jobPage.jobFlags |= kJobSideOpen;
  }
  return result != 0 ? -1 : 0;
}

// A poster's cut marks, in the stored page's own bytes: drawn on the poster
// sheet as it is, they stand in the same place on every tile.
int DrawCutMarks(XlDevData* dev) {
  PageMatrix m;
  if (PosterSheetMatrix(dev, &m) != 0) return -1;
  const float sheet[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
  if (SetPageTransformFromMatrix(dev, sheet) != 0) return -1;
  return XlDrawPosterCutMarks(dev);
}

// Frames around the logical pages the sheet holds, drawn in the sheet's
// own coordinates.
int DrawPageFrames(XlDevData* dev) {
  static constexpr float kSheet[6] = {1, 0, 0, 1, 0, 0};
  if (SetPageTransformFromMatrix(dev, kSheet) != 0) return -1;
  return XlDrawNupFrames(dev, dev->jobPage.logicalIndex);
}

// The tray of the sheet about to begin, where the job asks for it again (a
// front cover from the cover tray, a paper source per page): 1 when it
// changed, else 0.
int ChooseSheetTray(XlDevData* dev) {
  JobPageState& job = dev->jobPage;
  PaperSourceContext context{job.firstPaperSource, job.coverTrayDuplexes != 0};
  const bool customForm =
      dev->documentPaper.sizeRecord != nullptr && dev->documentPaper.sizeRecord->id == kCustomPaperId;
  const int changed = DetectPaperChange(dev, job.sideIndex, &context, customForm);
  job.firstPaperSource = context.firstSource;
  return changed;
}

// On the partner's platform a cover marked to be printed by itself (its
// tray could not take both sides of the job's paper) gets a blank back
// from the cover tray where the sheet's paper now lets that tray print
// both sides; a cover whose paper cannot is never duplexed.
bool CoverBackFromCoverTray(XlDevData* dev) {
  const JobSettings& s = dev->jobSettings;
  return IsSelvorPlatform() && IsTunmoPlatform() && !s.booklet && s.duplex == 2 && s.bookletCoverFlag != 0 &&
         IsDuplexPaperOk(dev, kDuplexCoverTray) != 0;
}

}  // namespace

int PageColourKind(const XlDevData* dev) {
  switch (dev->jobSettings.colorMode) {
    case kJobColorMono: return kXlPageMonochrome;
    case kJobColorColor: return kXlPageColour;
    case kJobColorAuto: return dev->jobPage.pageColourKind == kXlPageColour ? kXlPageColour : kXlPageMonochrome;
    default: return kXlPageOther;
  }
}

int FprsValue(const XlDevData* dev) {
  if (dev->xlJob.fprsA < 0 || dev->xlJob.fprsB < 0) return -1;
  return 4 * dev->xlJob.fprsB + dev->xlJob.fprsA;
}

int BeginSheet(XlDevData* dev) {
  if (dev == nullptr || HasJobFlags(dev, kJobSideOpen) || HasJobFlags(dev, kJobLogicalPageOpen)) return -1;
  // A sheet from another tray or of another paper cannot be the back of
  // the sheet before: that sheet's back face ends first.
  if (ChooseSheetTray(dev) == 1 && SkipBackFace(dev, false) != 0) return -1;
  dev->jobPage.jobFlags |= kJobSideOpen;
  dev->jobPage.logicalIndex = 0;
  dev->jobPage.pageSetupMode = kPageSetupNormalPages;
  if (InsertListedSheets(dev) != 0) return -1;
  // BeginPage starts the printer's graphics state and page transform
  // afresh: nothing cached from the previous sheet may stand for them.
  if (XlStartComposerPage(dev, 0) != 0) return -1;
  if (BeginSheetRecording(dev) != 0) return -1;
  return BeginPageSetup(dev);
}

int BeginPageSetup(XlDevData* dev) {
  if (dev == nullptr || !HasJobFlags(dev, kJobOutputBegun)) return -1;
  int result = 0;
  if (dev->xlJob.orientationComment) result = SendLogComment(dev, u"InformOrientation", 0);
  const int kind = PageColourKind(dev);
  const uint16_t tray = dev->pageLayout.paperSource;
  const int source = QueryDeviceDataByte(dev, tray);
  int size = 0;
  float widthMm = 0.0f, heightMm = 0.0f;
  if (GetXlPaperDimensionsMm(dev, dev->pageLayout.outputPaper, &size, &widthMm, &heightMm) != 0) return -1;
  result |= BeginPageOrRecord(dev, kind, source < 0 ? 0 : source, size, widthMm, heightMm);
  return result != 0 ? -1 : 0;
}

int BeginPageOrRecord(XlDevData* dev, int colourKind, int mediaSource, int mediaSize, float widthMm,
                      float heightMm) {
  if (dev == nullptr || FormOverlayBeforePage(dev) != 0) return -1;
  int result = 0;
  if (Recording(dev, kStoreSetupRecords))
    result = RecordPageBegin(dev, colourKind, mediaSource, mediaSize, widthMm, heightMm);
  else if (!dev->xlJob.formJob)
    result = WriteBeginPage(dev, colourKind, mediaSource, mediaSize, widthMm, heightMm);
  return result != 0 ? -1 : FormOverlayOnPage(dev);
}

int WriteBeginPage(XlDevData* dev, int colourKind, int mediaSource, int mediaSize, float widthMm, float heightMm) {
  if (dev == nullptr) return -1;
  if (colourKind == kXlPageMonochrome || colourKind == kXlPageColour)
    Command(dev, "FPPC=%02d", colourKind == kXlPageMonochrome ? 1 : 3);
  const int binding = dev->xlJob.bindingDirection;
  Command(dev, "FPDD=%02d", binding >= 1 && binding <= 4 ? binding : 0);
  const bool custom = mediaSize == kXlCustomMediaSize;
  XlBeginPage(dev, static_cast<int16_t>(mediaSource), static_cast<int16_t>(custom ? -1 : mediaSize), widthMm,
              heightMm);
  // A blank sheet is an empty page of the job information.
  JobPageState& job = dev->jobPage;
  const int32_t setupMode = job.pageSetupMode;
  if (HasJobFlags(dev, kJobBlankPage)) job.pageSetupMode = kBlankPages;
  // The entry bills the page in the colour its BeginPage sends: a played
  // page's colour was found while it was recorded, though the state
  // restored for it is the one its recording began with.
  const int32_t colourState = job.pageColourKind;
  if (colourKind == kXlPageColour) job.pageColourKind = kXlPageColour;
  AddJobInfoPage(dev, custom);
  job.pageColourKind = colourState;
  job.pageSetupMode = setupMode;
  if (dev->xlJob.dualColour) {
    const BYTE data[4] = {'E', 'J', 0x02, DualColourBits(dev->xlJob)};
    XlWriteAttr(dev, kXlAttrCommentData, [&] { return XlWriteUByteArray(dev, 4, data); });
    XlWriteOperator(dev, kXlOpComment);
  }
  return XlStreamStatus(dev);
}

int XlBeginLogicalPage(XlDevData* dev) {
  if (dev == nullptr) return -1;
  dev->jobPage.jobFlags |= kJobLogicalPageOpen;
  SendElapsedLogComment(dev, u"StartPage");
  const int placed = SetLogicalPageTransform(dev);
  if (const int fprs = FprsValue(dev); fprs >= 0) Command(dev, "FPSR=%02d", fprs);
  return placed != 0 || XlStreamStatus(dev) != 0 ? -1 : 0;
}

int XlEndLogicalPage(XlDevData* dev) {
  if (dev == nullptr) return -1;
  JobPageState& job = dev->jobPage;
  if (!HasJobFlags(dev, kJobLogicalPageOpen)) {
    if (dev->jobSettings.skipBlankPages) return 0;
    if (XlPrepareDrawing(dev) != 0) return -1;
    job.jobFlags &= ~kJobDrawingSeen;
  }
  SendElapsedLogComment(dev, u"EndPage of Logical");
  job.jobFlags &= ~(kJobLogicalPageOpen | kJobPageSettingsChanged);
  if (!job.noCounting) {
    ++job.logicalPageCount;
    ++job.logicalIndex;
  }
  const uint16_t perSheet = dev->pageLayout.pagesPerSheet == 0 ? 1 : dev->pageLayout.pagesPerSheet;
  const int ended = job.logicalIndex >= perSheet ? EndSheet(dev) : 0;
  return ended != 0 || XlStreamStatus(dev) != 0 ? -1 : 0;
}

int WritePageEnd(XlDevData* dev) {
  if (dev != nullptr && Recording(dev, kStoreShowRecords)) return RecordPageEnd(dev);
  return EndPageOperator(dev);
}

int WritePageEndRecord(XlDevData* dev) {
  return dev != nullptr && Recording(dev, kStoreEndRecords) ? RecordEndMark(dev) : 0;
}

int EndSheet(XlDevData* dev) {
  if (dev == nullptr || HasJobFlags(dev, kJobLogicalPageOpen)) return -1;
  int result = 0;
  if (dev->jobSettings.poster && dev->jobSettings.posterCutMarks) result |= DrawCutMarks(dev);
  if (ReadSettingNumber(dev, SettingId::kNupFrames) == 1) result |= DrawPageFrames(dev);
  // A form job's recorded page ends with its page-end record alone (no
  // EndPage: a form has none).
  if (!dev->xlJob.formJob || Recording(dev, kStoreShowRecords)) result |= WritePageEnd(dev);
  result |= WritePageEndRecord(dev);
  SendElapsedLogComment(dev, u"EndPage of Physical");
  result |= EndSheetRecording(dev);
  JobPageState& job = dev->jobPage;
  const bool firstSheet = job.sideIndex == 0;
  // The job's sheet count counts sides; a front begins a sheet of paper.
  if (dev->jobSettings.duplex != 2 || job.sideNumber == 0) ++dev->xlJob.paperSheets;
  ++job.sideIndex;
  if (dev->jobSettings.duplex == 2) job.sideNumber = static_cast<uint16_t>(job.sideNumber ^ 1);
  ++job.sheetCount;
  job.logicalIndex = 0;
  job.jobFlags &= ~(kJobSideOpen | kJobDrawingSeen);
  if (firstSheet && CoverBackFromCoverTray(dev)) result |= BlankBackFace(dev, dev->jobSettings.coverTray);
  return result != 0 || XlStreamStatus(dev) != 0 ? -1 : 0;
}

namespace {

int FinishJob(XlDevData* dev) {
  JobPageState& job = dev->jobPage;
  int result = 0;
  if (HasJobFlags(dev, kJobLogicalPageOpen)) {
    result |= SendElapsedLogComment(dev, u"EndJob without EndPage");
    result |= XlEndLogicalPage(dev);
  }
  if (HasJobFlags(dev, kJobSideOpen)) {
    result |= SendElapsedLogComment(dev, u"EndJob with left Nup");
    result |= EndSheet(dev);
    if (HasJobFlags(dev, kJobSideOpen)) return -1;
  }
  if (IsDuplexPaperOk(dev, kDuplexJobEnd)) result |= SkipBackFace(dev, true);
  if (!HasJobFlags(dev, kJobOutputBegun)) return result != 0 ? -1 : 0;
  // A form job's page goes into the form file; nothing reaches the printer.
  if (dev->xlJob.formJob) {
    if (PageStoreActive(dev)) {
      result |= FinishFormJob(dev);
      result |= DiscardPageStore(dev);
    }
    return result != 0 ? -1 : 0;
  }
  // Each destination's job starts and ends in the loop.
  if (SendsStoredDocument(dev)) {
    result |= OutputStoredDocumentJobs(dev);
    if (PageStoreActive(dev)) result |= DiscardPageStore(dev);
    return result != 0 ? -1 : 0;
  }
  // A job kept for the end starts here, held pages or not; so does one
  // kept for manual duplex that a change of paper cancelled.
  const bool cancelled = IsSelvorPlatform() && (job.passFlags & kPassManualDuplexCancelled);
  if (JobOutputDeferred(dev) || cancelled) {
    result |= XlBeginJobOutput(dev, 0);
    if (!InterposerCoverHeld(dev)) result |= WriteInterposerCover(dev);
  }
  const bool stored = dev->jobSettings.holdPages || dev->jobSettings.booklet;
  if (stored && PageStoreActive(dev)) {
    result |= OutputHeldCopies(dev);
    result |= DiscardPageStore(dev);
  }
  // Held pages end each copy with the end sheet.
  if (!dev->jobSettings.holdPages) result |= InsertEndSheet(dev);
  result |= XlEndJobOutput(dev);
  return result != 0 ? -1 : 0;
}

}  // namespace

int XlFinishDocument(XlDevData* dev) {
  if (dev == nullptr) return -1;
  const uint32_t flags = dev->jobPage.jobFlags;
  if ((flags & kJobAborted) || !(flags & kJobDocumentOpen)) return -1;
  int result = FinishJob(dev);
  if (dev->faxMode) result |= DeleteFaxDocumentFile(dev);
  return result;
}

int InsertSheetFromTray(XlDevData* dev, uint16_t tray, bool held) {
  if (dev == nullptr) return -1;
  const JobSettings& s = dev->jobSettings;
  int result = held ? BeginHeldRecording(dev) : 0;
  result |= InsertBlankSheet(dev, tray);
  if (s.pclNewSection)
    SendPclXlComment(dev, "FPSN=00");
  else if (s.duplex == 2 && IsPaperTypeSelectable(dev, &dev->pageLayout.outputPaper, tray))
    result |= InsertBlankSheet(dev, tray);
  if (held) result |= EndSheetRecording(dev);
  return result != 0 || XlStreamStatus(dev) != 0 ? -1 : 0;
}

bool InterposerCoverHeld(const XlDevData* dev) { return dev->jobSettings.holdPages && !dev->jobSettings.booklet; }

int WriteInterposerCover(XlDevData* dev) {
  if (dev == nullptr) return -1;
  const JobSettings& s = dev->jobSettings;
  if (s.coverMode != kCoverInterposer || dev->xlJob.formJob) return 0;
  return InsertSheetFromTray(dev, s.coverTray, InterposerCoverHeld(dev));
}

int InsertEndSheet(XlDevData* dev) {
  if (dev == nullptr) return -1;
  const JobSettings& s = dev->jobSettings;
  if (!s.closingInsertOn || dev->xlJob.formJob) return 0;
  int result = XlStartComposerPage(dev, 0);
  result |= SeparatorStep(dev, s.closingInsertTray, kDuplexBackFace);
  result |= InsertBlankSheet(dev, s.closingInsertTray);
  return result != 0 ? -1 : 0;
}

int InsertBlankSheet(XlDevData* dev, uint16_t tray) {
  if (dev == nullptr) return -1;
  JobPageState& job = dev->jobPage;
  job.jobFlags |= kJobSideOpen;
  // The sheet starts the printer's page state afresh, as every sheet does.
  int result = XlStartComposerPage(dev, 0);
  if (HasJobFlags(dev, kJobOutputBegun)) {
    job.jobFlags |= kJobBlankPage;
    const int source = QueryDeviceDataByte(dev, tray);
    int size = 0;
    float widthMm = 0.0f, heightMm = 0.0f;
    if (GetXlPaperDimensionsMm(dev, dev->pageLayout.outputPaper, &size, &widthMm, &heightMm) != 0) {
      result = -1;
    } else {
      const int kind = dev->jobSettings.colorMode == kJobColorAuto ? kXlPageMonochrome : kXlPageOther;
      result |= BeginPageOrRecord(dev, kind, source < 0 ? 0 : source, size, widthMm, heightMm);
    }
    job.jobFlags &= ~kJobBlankPage;
  } else {
    result = -1;
  }
  result |= XlSetPageTransform(dev, kXlIdentityMatrix);
  SendPclXlComment(dev, "FPCC=00");
  EndPageOperator(dev);
  result |= WritePageEndRecord(dev);
  job.jobFlags &= ~kJobSideOpen;
  return result != 0 || XlStreamStatus(dev) != 0 ? -1 : 0;
}

namespace {

// The back face of a duplex sheet whose front is printed: a blank page
// from `tray` when asked, the comment when `comment`; held with the pages.
int EndBackFace(XlDevData* dev, uint16_t tray, bool blank, bool comment) {
  JobPageState& job = dev->jobPage;
  if (dev->jobSettings.duplex != 2 || job.sideNumber != 1) return 0;
  const bool held = dev->jobSettings.holdPages;
  int result = held ? BeginHeldRecording(dev) : 0;
  if (blank) result |= InsertBlankSheet(dev, tray);
  if (comment) result |= SendElapsedLogComment(dev, u"skip backface of duplex");
  if (held) result |= EndSheetRecording(dev);
  ++job.sideIndex;
  job.sideNumber = 0;
  return result != 0 ? -1 : 0;
}

}  // namespace

int SkipBackFace(XlDevData* dev, bool force) {
  if (dev == nullptr) return -1;
  const bool blank = dev->jobSettings.reverseOrder || force || (IsSelvorPlatform() && dev->jobSettings.manualDuplex);
  return EndBackFace(dev, dev->pageLayout.paperSource, blank, true);
}

int BlankBackFace(XlDevData* dev, uint16_t tray) {
  if (dev == nullptr) return -1;
  return EndBackFace(dev, tray, true, false);
}

int IsDuplexPaperOk(XlDevData* dev, int kind) {
  if (dev == nullptr) return 0;
  const JobSettings& s = dev->jobSettings;
  if (s.duplex != 2) return 0;
  const PageLayout& layout = dev->pageLayout;
  if (kind == kDuplexCoverTray) return IsPaperTypeSelectable(dev, &layout.outputPaper, s.coverTray) ? 1 : 0;
  if (dev->jobPage.sideNumber != 1 || s.booklet || !IsPaperTypeSelectable(dev, &layout.outputPaper, layout.paperSource))
    return 0;
  if (dev->jobSettings.reverseOrder || (IsSelvorPlatform() && s.manualDuplex)) return 1;
  return kind == kDuplexJobEnd && s.driverCollation ? 1 : 0;
}

int SeparatorStep(XlDevData* dev, uint16_t tray, int kind) {
  if (dev == nullptr) return -1;
  if (dev->jobSettings.pclNewSection) return SendPclXlComment(dev, "FPSN=00");
  return IsDuplexPaperOk(dev, kind) ? InsertBlankSheet(dev, tray) : 0;
}
