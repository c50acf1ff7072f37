#include "module/job/job_flow.h"

#include <cstring>
#include <vector>

#include "module/colour/color_conversion.h"
#include "module/devicedata/device_data_records.h"
#include "module/drawing/images/image_queue.h"
#include "module/entry/common_exports.h"
#include "module/entry/escapes/escape_state.h"
#include "module/entry/escapes/header_footer_data.h"
#include "module/graphics/graphics_session.h"
#include "module/graphics/page_composer.h"
#include "module/job/document.h"
#include "module/job/fax/fax_jobs.h"
#include "module/job/fax/fax_transmission.h"
#include "jobheader/faxblock/fax_block.h"
#include "module/job/flow_seams.h"
#include "module/job/jobsettings/job_settings.h"
#include "module/job/jobsettings/print_job_info.h"
#include "module/output/output_state.h"
#include "module/entry/module_services.h"
#include "module/pagestore/booklet/booklet_layout.h"
#include "module/pagestore/booklet/booklet_order.h"
#include "module/pagestore/page_marks.h"
#include "module/pagestore/page_playback.h"
#include "module/pagestore/page_store.h"
#include "module/pagestore/paper_type_check.h"
#include "module/placement/page_layout.h"
#include "module/placement/page_matrix.h"
#include "module/placement/paper_feed.h"
#include "module/placement/paper_source.h"
#include "module/settings/setting_numbers.h"
#include "velwin/memory.h"

namespace {

constexpr int kJclHeaderKind = 1;
constexpr uint16_t kSideNumberLimit = 0xFFFF;
constexpr uint8_t kSmoothingOn = 2;
constexpr char kUniversalExit[] = "\x1b%-12345X";
constexpr char kEndOfJob[] = "@PJL EOJ\n";
constexpr int32_t kPassCountingOnly = 0x4;

JobPageState& Job(DEVDATA* devdata) { return devdata->jobPage; }
PageComposer* Composer(DEVDATA* devdata) { return devdata->output.composer.get(); }
uint16_t SidesPerSheet(DEVDATA* devdata) { return devdata->jobSettings.duplex == 2 ? 2 : 1; }
uint16_t PagesPerSide(DEVDATA* devdata) {
  return devdata->pageLayout.pagesPerSheet != 0 ? devdata->pageLayout.pagesPerSheet : 1;
}

// The side's colour kind: forced by an escape, else the job's colour mode.
int SelectSheetColourMode(DEVDATA* devdata) {
  JobPageState& job = Job(devdata);
  const int forced = EscapeColourMode(devdata);
  if (forced != 0) {
    if (forced >= 1 && forced <= 3) {
      job.pageColourKind = forced;
    } else if (forced >= 4 && forced <= 9) {
      job.pageColourKind = 0;
    } else {
      return -1;
    }
    job.colourKindForced = 1;
  } else {
    job.pageColourKind = devdata->jobSettings.colorMode;
  }
  job.composerColourWord = job.pageColourKind != 0 ? 2 : 0;
  return 0;
}

// The page set-up's colour code of a normal side.
int SideColourCode(DEVDATA* devdata) {
  const int mode = devdata->jobSettings.colorMode;
  if (mode == kJobColorColor) return 2;
  if (mode == kJobColorMono) return 1;
  if (mode != kJobColorAuto) return 3;
  return Job(devdata).pageColourKind == 2 ? 2 : 1;
}

int StartOutputPage(DEVDATA* devdata, uint16_t paperSource, int colour, int pageSetupMode) {
  Job(devdata).pageSetupMode = pageSetupMode;
  const int source = QueryDeviceDataByte(devdata, paperSource);
  uint8_t kind = 0;
  uint16_t widthMm = 0, heightMm = 0;
  if (GetPaperDimensionsMm(devdata, devdata->pageLayout.outputPaper, &kind, &widthMm, &heightMm) != 0) return -1;
  return WritePageSetup(devdata, colour, static_cast<uint8_t>(source < 0 ? 0 : source), kind, widthMm, heightMm,
                        pageSetupMode);
}

int SetIdentityTransform(DEVDATA* devdata) {
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  return ComposerSetAxis(Composer(devdata), identity);
}

// The paper source and paper of the coming side read again.
int DetectSidePaperChange(DEVDATA* devdata) {
  JobPageState& job = Job(devdata);
  PaperSourceContext context{job.firstPaperSource, job.coverTrayDuplexes != 0};
  const bool customForm = devdata->documentPaper.sizeRecord != nullptr &&
                          devdata->documentPaper.sizeRecord->id == kCustomPaperId;
  const int changed = DetectPaperChange(devdata, job.sideNumber, &context, customForm);
  job.firstPaperSource = context.firstSource;
  return changed;
}

// The side counters after a side went out.
void AdvanceSide(DEVDATA* devdata) {
  JobPageState& job = Job(devdata);
  job.logicalIndex = 0;
  if (job.sideNumber != kSideNumberLimit) ++job.sideNumber;
  ++job.sideIndex;
  job.rotationHint = 0;
  ++job.sideCounter;
}

// Hands a header or trailer to the library and, in the record and dump
// modes, to the output channel as well.
int SendJclBlob(DEVDATA* devdata, const std::vector<uint8_t>& data, bool header) {
  OutputState* state = devdata->output.state.get();
  if (state == nullptr || state->session == nullptr) return -1;
  GraphicsSessionBlock* session = state->session;
  std::vector<uint8_t>& blob = header ? session->jobHeader : session->jobTrailer;
  RQ_DataBlob prefix{static_cast<int32_t>(data.size() + sizeof(RQ_DataBlob)), static_cast<int32_t>(data.size())};
  blob.resize(sizeof prefix + data.size());
  std::memcpy(blob.data(), &prefix, sizeof prefix);
  if (!data.empty()) std::memcpy(blob.data() + sizeof prefix, data.data(), data.size());
  const auto* asBlob = reinterpret_cast<const RQ_DataBlob*>(blob.data());
  bool handed = false;
  if (state->mode == kOutputDirect || state->mode == kOutputDirectAndDump) {
    if (session->functions == nullptr || session->handle == nullptr) return -1;
    const RQFunctionTable& rq = *session->functions;
    const int sent = header ? rq.SendJobHeader(session->handle, asBlob) : rq.SendJobTrailer(session->handle, asBlob);
    // A job whose header or trailer did not reach the library would print
    // without its accounting and secure-print attributes: fail it.
    if (sent != 0) return -1;
    handed = true;
  }
  if (state->mode == kOutputRecord || state->mode == kOutputDump || (state->mode == kOutputDirectAndDump && handed)) {
    if (OutputWriteBytes(state, static_cast<uint32_t>(data.size()), data.data()) < 0) return -1;
  }
  return 0;
}

}  // namespace

// The booklet's side count (booklet finishing by job control) and the
// manual-duplex sheet value of the job header, from the held pages.
void HeaderPageCounts(DEVDATA* devdata, int32_t* bookletSides, int16_t* manualDuplexSheet) {
  const JobSettings& s = devdata->jobSettings;
  const OutputState* state = devdata->output.state.get();
  const uint16_t stored = state != nullptr && PageStoreActive(devdata) ? state->storedPageCount : 0;
  if (s.booklet && s.bookletFinishingByJcl && stored > 0)
    *bookletSides = GetBookletSideCount(IsSelvorPlatform() && IsTunmoPlatform(), 0, stored - 1u, s.bookletCoverFlag != 0);
  if (!s.manualDuplex) return;
  JobPageState& job = Job(devdata);
  job.countedSides = 0;
  job.passFlags = kPassCountingOnly;
  if (s.booklet) FlushBookletPages(devdata);
  else OutputStoredPages(devdata);
  job.passFlags = 0;
  const int copies = s.driverCollation && s.copies > 0 ? s.copies : 1;
  *manualDuplexSheet = static_cast<int16_t>(job.countedSides / 2 * copies + 1);
  std::memset(job.savedPaper, 0, sizeof job.savedPaper);
}


int SetPageGraphicsMode(DEVDATA* devdata) {
  PageComposer* composer = Composer(devdata);
  const int line = ReadSettingNumber(devdata, SettingId::kLineGraphicsMode) == 1 ? 1 : 0;
  const int fill = ReadSettingNumber(devdata, SettingId::kFillGraphicsMode) == 1 ? 1 : 0;
  int result = 0;
  const GraphicsStateCache& cache = composer->cache;
  if (!(cache.valid && cache.lineFlag == line && cache.fillFlag == fill)) result = WriteGraphicsMode(composer, line, fill);
  return result | ComposerAdjustStrokeOff(composer);
}

int BeginPhysicalSheet(DEVDATA* devdata) {
  JobPageState& job = Job(devdata);
  if (job.jobFlags & (kJobSideOpen | kJobLogicalPageOpen)) return -1;
  job.jobFlags |= kJobSideOpen;
  int result = SelectSheetColourMode(devdata);
  result |= StartComposerPage(devdata, 0);
  if (DetectSidePaperChange(devdata) == 1 && devdata->jobSettings.duplex == 2)
    result |= CompleteDuplexSheet(devdata, NeedsBlankBackSide(devdata, kBlankBackPage));
  if (job.sideNumber != 0 && job.sideIndex >= SidesPerSheet(devdata)) {
    ++job.sheetCount;
    job.sideIndex = 0;
  }
  const JobSettings& settings = devdata->jobSettings;
  if (settings.insertListOn) {
    for (uint16_t& entry : devdata->jobSettings.insertSheets) {
      if (entry == 0 || entry != job.sheetCount + 1) continue;
      result |= BeginSideRecording(devdata);
      result |= StartComposerPage(devdata, 0);
      result |= OutputBlankPage(devdata, settings.insertListTray);
      if (NeedsBlankBackSide(devdata, kBlankBackInsertedSheet)) result |= OutputBlankPage(devdata, settings.insertListTray);
      entry = 0;
    }
  }
  result |= BeginSideRecording(devdata);
  result |= StartOutputPage(devdata, devdata->pageLayout.paperSource, SideColourCode(devdata), 2);
  return result != 0 ? -1 : 0;
}

int StartComposerPage(DEVDATA* devdata, int flag) {
  if (const StoredPagePlayer* player = devdata->output.player; player != nullptr) return player->startPage(devdata, flag);
  PageComposer* composer = Composer(devdata);
  if (composer == nullptr) return -1;
  if (flag != 0 || devdata->jobSettings.logicalPageHook) {
    const JobSettings& s = devdata->jobSettings;
    composer->layout = s.poster || s.booklet || s.reverseOrder || s.manualDuplex || PagesPerSide(devdata) > 1;
  }
  ComposerResetState(composer);
  return 0;
}

int BeginLogicalPage(DEVDATA* devdata) {
  JobPageState& job = Job(devdata);
  if (job.jobFlags & kJobLogicalPageOpen) return -1;
  job.jobFlags |= kJobLogicalPageOpen;
  PageLayout layout = devdata->pageLayout;
  // A poster's page and a booklet's page of one page a half are placed on
  // their tiles or half when they are played: they are recorded as drawn.
  if (devdata->jobSettings.poster || (devdata->jobSettings.booklet && !layout.halfSheetMode)) {
    const int placed = SetPageTransform(devdata, PageMatrix{});
    return (placed < 0 ? -1 : 0) | SetPageGraphicsMode(devdata);
  }
  // A booklet half's pages keep to its side of the fold: the alignment
  // follows the half-side's number.
  if (layout.halfSheetMode)
    layout.alignment = RotationForSide(job.logicalPageCount / PagesPerSide(devdata), layout.cellsLandscape != 0,
                                       layout.alignment);
  const NupMatrixOptions options = SideMatrixOptions(devdata, layout, job.copyNumber);
  int result = ApplyNupPageTransform(layout, job.logicalIndex, job.sideIndex % 2, options, SetPageTransform, devdata);
  result |= SetPageGraphicsMode(devdata);
  return result != 0 ? -1 : 0;
}

int EndLogicalPage(DEVDATA* devdata) {
  JobPageState& job = Job(devdata);
  if (!(job.jobFlags & kJobLogicalPageOpen)) {
    // Nothing was drawn since StartPage: an empty page, unless blank pages
    // are skipped.
    if (ReadSettingNumber(devdata, SettingId::kSkipBlankPages) == 1) return 0;
    if (PrepareDrawing(devdata) != 0) return -1;
  }
  job.jobFlags &= ~(kJobLogicalPageOpen | kJobPageSettingsChanged);
  if (!job.noCounting) {
    if (!job.noJobCount) {
      if (job.logicalPageCount == 0xFFFF) {
        job.countValid = 0;
      } else {
        ++job.logicalPageCount;
      }
    }
    ++job.logicalIndex;
  }
  if (job.logicalIndex >= PagesPerSide(devdata)) return EndPhysicalPage(devdata);
  return 0;
}

int EndPhysicalPage(DEVDATA* devdata) {
  JobPageState& job = Job(devdata);
  if (job.jobFlags & kJobLogicalPageOpen) return -1;
  int result = DrawSideMarks(devdata);
  result |= ShowComposerPage(devdata);
  result |= EndComposerPage(devdata);
  result |= EndSideRecording(devdata);
  if (result != 0) return -1;
  AdvanceSide(devdata);
  job.jobFlags &= ~kJobSideOpen;
  return 0;
}

int CompleteDuplexSheet(DEVDATA* devdata, int flag) {
  JobPageState& job = Job(devdata);
  if (job.sideIndex != 1) return 0;
  int result = 0;
  const JobSettings& s = devdata->jobSettings;
  if (s.holdPages && !PageStoreActive(devdata)) return -1;
  // A held job keeps the blank back as a stored page of its own.
  if (s.holdPages) result |= BeginPageRecording(devdata, job.sideNumber, job.pageColourKind, kRecordHeld);
  if (s.reverseOrder || s.manualDuplex || flag) result |= OutputBlankPage(devdata, devdata->pageLayout.paperSource);
  if (s.holdPages) result |= EndPageRecording(devdata, job.sideNumber);
  if (job.sideNumber != kSideNumberLimit) ++job.sideNumber;
  ++job.sideIndex;
  job.logicalIndex = 0;
  job.rotationHint = 0;
  return result;
}

int NeedsBlankBackSide(DEVDATA* devdata, int kind) {
  const JobSettings& s = devdata->jobSettings;
  if (s.duplex != 2) return 0;
  if (kind == kBlankBackInsertedSheet) return PaperSourceAllowsDuplex(devdata) ? 1 : 0;
  if (Job(devdata).sideIndex != 1 || !PaperSourceAllowsDuplex(devdata) || s.booklet) return 0;
  return s.reverseOrder || s.manualDuplex ? 1 : 0;
}

int OutputBlankPage(DEVDATA* devdata, uint16_t paperSource) {
  if (const StoredPagePlayer* player = devdata->output.player; player != nullptr && player->blankPage != nullptr)
    return player->blankPage(devdata, paperSource);
  JobPageState& job = Job(devdata);
  // A blank side put out while a side is being opened (the back that
  // completes a sheet, an inserted sheet) leaves that side open.
  const bool sideWasOpen = (job.jobFlags & kJobSideOpen) != 0;
  job.jobFlags |= kJobSideOpen;
  int result = 0;
  if (job.jobFlags & kJobOutputBegun) {
    const int colour = devdata->jobSettings.colorMode == kJobColorAuto ? 1 : 3;
    result |= StartOutputPage(devdata, paperSource, colour, 0);
  } else {
    result = -1;
  }
  result |= SetIdentityTransform(devdata);
  if (devdata->jobSettings.manualDuplex) result |= ShowComposerPage(devdata);
  result |= EndComposerPage(devdata);
  if (!sideWasOpen) job.jobFlags &= ~kJobSideOpen;
  return result != 0 ? -1 : 0;
}

int OutputBlankBackIfNeeded(DEVDATA* devdata, uint16_t paperSource, int kind) {
  if (kind == kBlankBackJobEnd || devdata->jobSettings.pclNewSection) return 0;
  return NeedsBlankBackSide(devdata, kind) ? OutputBlankPage(devdata, paperSource) : 0;
}

int BeginJobOutput(DEVDATA* devdata, int jobIndex) {
  PageComposer* composer = Composer(devdata);
  if (composer == nullptr) return -1;
  const uint16_t smoothing = ReadSettingNumber(devdata, SettingId::kRasterSmoothing) == 1 ? kSmoothingOn : 0;
  int result = ComposerStartJob(composer, static_cast<uint8_t>(devdata->colorDeviceKind), smoothing);
  result |= SendJobHeaderOrTrailer(devdata, kJobHeader, SendsFaxPerDestination(devdata) ? jobIndex : -1);
  result |= ComposerSetPatternResolution(composer, static_cast<uint16_t>(GetPatternResolution(devdata)));
  return result != 0 ? -1 : 0;
}

int EndJobOutput(DEVDATA* devdata) {
  FillPrintJobInfoRecord(devdata);
  int result = SendJobHeaderOrTrailer(devdata, kJobTrailer);
  result |= ComposerEndJob(Composer(devdata));
  return result != 0 ? -1 : 0;
}

int SendJobHeaderOrTrailer(DEVDATA* devdata, int kind, int faxDestination) {
  std::vector<uint8_t> text;
  text.reserve(4096);
  if (kind == kJobHeader) {
    struct {
      int32_t bookletSides;
      int16_t manualDuplexSheet;
    } extra{0, -1};
    HeaderPageCounts(devdata, &extra.bookletSides, &extra.manualDuplexSheet);
    auto makeJcl = CommonExport<PFN_CwrapperMakeJCL>(kMakeJCL);
    auto deleteJcl = CommonExport<PFN_CwrapperDeleteJCL>(kDeleteJCL);
    if (makeJcl == nullptr || deleteJcl == nullptr) return -1;
    BYTE* jcl = nullptr;
    DWORD length = 0;
    // Without its header a job would lose secure print, accounting and
    // mailbox attributes and print openly: no header, no job.
    if (!makeJcl(devdata->pdev, &jcl, &length, kJclHeaderKind, &extra) || jcl == nullptr || length == 0) {
      if (jcl != nullptr) deleteJcl(jcl);
      return -1;
    }
    text.assign(jcl, jcl + length);
    deleteJcl(jcl);
    if (faxDestination >= 0) Qvpf::KeepFaxRecipientLine(static_cast<std::size_t>(faxDestination), &text);
  } else {
    text.insert(text.end(), kUniversalExit, kUniversalExit + sizeof kUniversalExit - 1);
    AppendJobInfoComment(devdata->jobInformation, &text);
    text.insert(text.end(), kEndOfJob, kEndOfJob + sizeof kEndOfJob - 1);
  }
  return SendJclBlob(devdata, text, kind == kJobHeader);
}

int ReleaseJobResources(DEVDATA* devdata) {
  FreeImageQueue(devdata);
  devdata->output.composer.reset();
  if (devdata->jobScratchInt != nullptr) HeapFree(devdata->heap, 0, devdata->jobScratchInt);
  devdata->jobScratchInt = nullptr;
  devdata->jobManagement = JobManagementData{};
  FreePrintJobInfoRecord(devdata);
  FreeHeaderFooterData(devdata);
  FreeColorConversion(ColorObjectsOf(devdata));
  devdata->colourObjects = nullptr;
  if (devdata->faxMode) ClearFaxJobData(devdata);
  return 0;
}

int FlushImageQueue(DEVDATA* devdata, bool keepHolding) {
  ImageQueue* queue = ImageQueueOf(devdata);
  if (queue == nullptr || queue->count == 0) return 0;
  auto output = devdata->output.queuedImages != nullptr ? devdata->output.queuedImages : OutputQueuedImages;
  if (ConvertQueuedImageColors(ColorObjectsOf(devdata), queue, devdata, keepHolding) == 0 && output(devdata) == 1) return 0;
  DiscardQueuedImages(queue);
  return -1;
}

int StartJobGraphicsSession(DEVDATA* devdata) {
  if (devdata->output.state == nullptr) return -1;
  return StartGraphicsSession(devdata);
}

int EndJobGraphicsSession(DEVDATA* devdata) {
  if (devdata->output.state == nullptr) return 0;
  return EndGraphicsSession(devdata->output.state.get());
}
