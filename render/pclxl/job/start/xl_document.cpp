#include "pclxl/job/start/xl_document.h"

#include <cstring>

#include "module/colour/compression/image_compression.h"
#include "pclxl/colour/xl_colour_object.h"
#include "pclxl/download/font_download.h"
#include "module/drawing/images/image_queue.h"
#include "pclxl/drawing/blits/xl_queued_images.h"
#include "module/entry/common_exports.h"
#include "pclxl/image/direct/direct_image.h"
#include "pclxl/image/direct/image_jpeg.h"
#include "module/entry/module_locks.h"
#include "module/entry/escapes/escape_state.h"
#include "module/entry/module_services.h"
#include "module/job/document.h"
#include "module/job/document_objects.h"
#include "pclxl/job/held/held_output.h"
#include "module/job/job_flow.h"
#include "pclxl/job/start/job_start.h"
#include "pclxl/job/pages/page_flow.h"
#include "pclxl/job/pages/page_placement.h"
#include "module/job/page_setup.h"
#include "pclxl/job/pages/page_transform.h"
#include "module/job/jobsettings/print_job_info.h"
#include "pclxl/job/fax/stored_document.h"
#include "pclxl/job/start/xl_job_settings.h"
#include "module/output/output_state.h"
#include "module/placement/page_layout.h"
#include "module/pagestore/paper_type_check.h"
#include "module/placement/paper_source.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"
#include "module/devicedata/device_data_records.h"

namespace {

constexpr WORD kJobOwnerSettingId = 850;
constexpr FLONG kEndDocAbort = 1;  // ED_ABORTDOC

// Whether the settings ask for another page layout (pages a sheet, poster
// or booklet) than the job started with: a reset during the document.
bool PageLayoutChanged(XlDevData* dev) {
  const JobSettings& job = dev->jobSettings;
  const int64_t kind = ReadSettingNumber(dev, SettingId::kPageComposeType);
  const int64_t pages = ReadSettingNumber(dev, SettingId::kNupPages);
  return pages != job.pagesPerSheet || (kind == 1) != (job.poster != 0) || (kind == 2) != (job.booklet != 0);
}

}  // namespace

bool JobOutputDeferred(const XlDevData* dev) {
  return dev != nullptr && (dev->jobSettings.jobOutputAtEnd != 0 ||
                            (IsSelvorPlatform() && dev->jobSettings.manualDuplex != 0) || SendsStoredDocument(dev));
}

int PrepareJobState(XlDevData* dev) {
  if (dev == nullptr) return -1;
  dev->jobSettings = JobSettings{};
  dev->xlJob = XlJobExtras{};
  const int read = XlReadJobSettings(dev, XlGetPdlVersion(dev));
  dev->pageLayout = PageLayout{};
  dev->jobPage = JobPageState{};
  dev->output.state.reset(new OutputState);
  dev->output.state->resourceLibrary = GetResourceDllHandle();
  dev->output.state->dumpFailurePolicy = DumpFailurePolicy::kReportOnce;
  if (InitOutputState(dev->output.state.get()) != 0) {
    dev->output.state.reset();
    return -1;
  }
  return read != 0 ? -1 : 0;
}

int XlBeginDocument(XlDevData* dev, const WCHAR* documentName) {
  if (dev == nullptr) return -1;
  dev->jobPage.jobFlags &= ~kJobAborted;
  dev->composer = XlCreatePageComposer(dev);
  dev->output.player = &kXlStoredPagePlayer;
  dev->output.queuedImages = XlOutputQueuedImages;
  // The job's image compression (setting 330) travels with the image
  // scratch file, which the device context made.
  if (auto* scratch = static_cast<ImageScratchFile*>(dev->imageScratchFile); scratch != nullptr)
    scratch->method = XlCompressionModeForSetting(ReadSettingNumber(dev, SettingId::kImageCompression), false);
  int result = 0;
  // Without the record the trailer only lacks its comment lines.
  CreatePrintJobInfoRecord(dev);
  SendLogComment(dev, nullptr, kXlLogRestartClock);
  dev->jobPage.jobFlags = kJobDocumentOpen;
  auto& name = dev->jobSettings.documentName;
  name = {};
  for (std::size_t i = 0; documentName != nullptr && i + 1 < name.size() && documentName[i] != 0; ++i)
    name[i] = documentName[i];
  if (InitOutputForJob(dev, dev->printer) != 0) result = -1;
  if (CreateImageQueue(dev) != 0) result = -1;
  return result;
}

int SetUpJobPage(XlDevData* dev) {
  if (dev == nullptr) return -1;
  bool ok = true;
  // What the application asked through the private escapes (pages a
  // sheet, duplex, layout) stands in the settings the job reads.
  ApplyEscapeOverrides(dev);
  auto setJobInfo = CommonExport<PFN_CwrapperSetValueToJobInfo>(kSetValueToJobInfo);
  if (setJobInfo == nullptr || setJobInfo(dev->pdev, kJobOwnerSettingId, dev->escape.jobOwner.data()) == 0)
    ok = false;
  const JobSettings kept = dev->jobSettings;
  dev->jobSettings = JobSettings{};
  dev->xlJob = XlJobExtras{};
  FillJobManagement(dev);
  {
    const ScopedTmbMode tmbMode(dev);
    if (XlReadJobSettings(dev, XlGetPdlVersion(dev)) != 0) ok = false;
  }
  dev->jobSettings.documentName = kept.documentName;
  // A fax sent once per destination plays all its pages for each.
  if (SendsStoredDocument(dev)) dev->jobSettings.holdPages = 1;
  PageLayout& layout = dev->pageLayout;
  int64_t resolution = 0;
  ReadSettingNumber(dev, SettingId::kResolutionX, &resolution);
  layout.resolutionX = layout.resolutionY = resolution < 1 ? 600 : static_cast<uint16_t>(resolution);
  if (ReadCurrentPaper(dev, FormOfPaper(dev->documentPaper), nullptr, &layout, nullptr) != 0) ok = false;
  ReadPaperRecord(FormOfPaper(dev->outputPaper), nullptr, &layout.outputPaper);
  // A fax with its own cover paper starts on that paper.
  if (SendsStoredDocument(dev)) layout.outputPaper = dev->faxRequest.coverPaper;
  if (ReadPageLayout(dev, &layout) != 0) ok = false;
  dev->xlJob.bindingDirection = BindingDirection(dev);
  JobPageState& job = dev->jobPage;
  job.logicalPageCount = 0;
  job.sheetCount = 0;
  job.sideCounter = 1;
  // A front cover whose tray cannot print both sides has its other side
  // printed separately.
  PaperSourceContext context{0, true};
  if (IsFrontCoverMode(dev->jobSettings))
    context.coverTrayDuplexes = IsPaperTypeSelectable(dev, &layout.outputPaper, dev->jobSettings.coverTray) != FALSE;
  layout.paperSource = SelectPaperSource(dev, 0, &context);
  job.firstPaperSource = context.firstSource;
  job.coverTrayDuplexes = context.coverTrayDuplexes ? 1 : 0;
  if (CreateColorObject(dev) != 0) ok = false;
  return ok ? 0 : -1;
}

int XlBeginPageOutput(XlDevData* dev) {
  if (dev == nullptr || HasJobFlags(dev, kJobAborted) || !HasJobFlags(dev, kJobDocumentOpen)) return -1;
  dev->jobPage.jobFlags |= kJobOutputBegun;
  int result = SetUpJobPage(dev);
  // A job kept for the end holds its pages until then.
  const bool stored = dev->jobSettings.holdPages || dev->jobSettings.booklet;
  if (result == 0 && JobOutputDeferred(dev) && !stored) result = -1;
  if (result == 0) result |= XlStartComposerPage(dev, 1);
  // A form job writes its job start into the form file at the end.
  if (result == 0 && FirstCoverRefused(dev)) result = -1;
  if (result == 0 && !JobOutputDeferred(dev) && !dev->xlJob.formJob) {
    result |= XlBeginJobOutput(dev, 0);
    if (result == 0) result |= WriteFirstCoverPage(dev);
  }
  if (result == 0 && (!JobOutputDeferred(dev) || InterposerCoverHeld(dev))) result |= WriteInterposerCover(dev);
  if (result != 0) {
    XlAbortDocument(dev);
    return -1;
  }
  return 0;
}

int ApplyPageGeometry(XlDevData* dev) {
  if (dev == nullptr) return -1;
  JobPageState& job = dev->jobPage;
  if (!HasJobFlags(dev, kJobPageSettingsChanged)) return 0;
  // The reset's paper and orientation hold from this page on.
  PageLayout& layout = dev->pageLayout;
  int customForm = 0;
  if (ReadCurrentPaper(dev, FormOfPaper(dev->documentPaper), nullptr, &layout, &customForm) != 0) return -1;
  if (customForm && dev->jobSettings.customPaper)
    ReadPaperRecord(FormOfPaper(dev->outputPaper), nullptr, &layout.outputPaper);
  if (!PageLayoutChanged(dev)) return 0;
  // A layout cannot change inside the job: a sheet with pages left on it
  // ends, and the rest of the job prints one page a sheet.
  int result = 0;
  if (HasJobFlags(dev, kJobSideOpen) && job.logicalIndex > 0) {
    SendLogComment(dev, u"EndJob with left Nup", kXlLogElapsed);
    // The sheet's end fails too once the comment's write has failed.
    result = EndSheet(dev);
  }
  dev->xlJob.layoutChanged = 1;
  layout.pagesPerSheet = layout.columns = layout.rows = 1;
  layout.rotatedGrid = 0;
  layout.cellsLandscape = layout.landscapeSheet;
  layout.posterTilesX = layout.posterTilesY = 1;
  layout.halfSheetMode = 0;
  return result != 0 ? -1 : 0;
}

int XlEnsurePageStarted(XlDevData* dev) {
  if (dev == nullptr || dev->composer == nullptr || HasJobFlags(dev, kJobAborted) || !HasJobFlags(dev, kJobDocumentOpen) ||
      HasJobFlags(dev, kJobLogicalPageOpen))
    return -1;
  if (!(dev->flags & kDevDataCacheValid)) FillSettingCache(dev, 1);
  int result = 0;
  if (!HasJobFlags(dev, kJobOutputBegun)) {
    result |= XlBeginPageOutput(dev);
    if (HasJobFlags(dev, kJobAborted)) return -1;
  }
  if (result == 0) result |= ApplyPageGeometry(dev);
  if (result == 0 && !HasJobFlags(dev, kJobSideOpen)) result |= BeginSheet(dev);
  if (result == 0) result |= XlBeginLogicalPage(dev);
  if (result != 0) XlAbortDocument(dev);
  return result != 0 ? -1 : 0;
}

int XlPrepareDrawing(XlDevData* dev) {
  if (dev == nullptr || HasJobFlags(dev, kJobAborted) || !HasJobFlags(dev, kJobDocumentOpen)) {
    if (dev != nullptr) dev->flags |= kDevDataDocumentFailed;
    return -1;
  }
  dev->jobPage.jobFlags |= kJobDrawingSeen;
  if (dev->jobPage.stampMode) return 0;
  if (!HasJobFlags(dev, kJobLogicalPageOpen) && XlEnsurePageStarted(dev) != 0) {
    dev->flags |= kDevDataDocumentFailed;
    return -1;
  }
  return 0;
}

int XlReleaseJobResources(XlDevData* dev) {
  if (dev == nullptr) return -1;
  ReleaseJobResources(static_cast<DEVDATA*>(dev));
  dev->composer.reset();
  // The fax request's destinations belong to this document alone.
  if (dev->faxData != nullptr && dev->heap != nullptr) HeapFree(dev->heap, 0, dev->faxData);
  dev->faxData = nullptr;
  return 0;
}

int XlAbortDocument(XlDevData* dev) {
  if (dev == nullptr || HasJobFlags(dev, kJobAborted) || !HasJobFlags(dev, kJobDocumentOpen)) return -1;
  dev->jobPage.jobFlags |= kJobAborted;
  if (OutputState* state = XlOutputState(dev); state != nullptr) FlushOutputBuffer(state);
  const int result = XlReleaseJobResources(dev);
  dev->jobPage.jobFlags &= ~(kJobDocumentOpen | kJobOutputBegun | kJobSideOpen | kJobLogicalPageOpen);
  return result;
}

int XlResetJobState(XlDevData* dev) {
  if (dev == nullptr) return -1;
  DropPendingDirectImage(dev);
  dev->jobPage.jobFlags = 0;
  dev->jobPage.pageStoreState = 0;
  if (OutputState* state = XlOutputState(dev); state != nullptr) {
    // What waits in the buffer goes out before the state does.
    if (state->mode != kOutputNone) CloseOutput(state);
    dev->output.state.reset();
  }
  return XlReleaseJobResources(dev);
}

BOOL XlStartDoc(XlDevData* dev, const WCHAR* documentName, DWORD jobId) {
  if (dev == nullptr) return FALSE;
  dev->flags |= kDevDataDocumentOpen;
  if (jobId != 0) dev->jobId = jobId;
  if (dev->flags & kDevDataJobCarriedIn) return TRUE;
  if (PrepareJobState(dev) != 0 || XlBeginDocument(dev, documentName) != 0) {
    dev->flags |= kDevDataDocumentFailed;
    return FALSE;
  }
  return TRUE;
}

BOOL XlStartPage(XlDevData* dev) {
  if (dev == nullptr) return FALSE;
  dev->flags |= kDevDataPageStarted;
  if (!HasJobFlags(dev, kJobOutputBegun)) dev->fonts = XlDownloadedFonts{0, 0, nullptr, kXlFontBudget};
  return TRUE;
}

BOOL XlSendPage(XlDevData* dev) {
  if (dev == nullptr) return FALSE;
  // Character codes start again at 0 on every page.
  BOOL ok = RemoveAllDownloadedFonts(dev) == 0 ? TRUE : FALSE;
  // A direct image whose data did not all arrive is not printed.
  DropPendingDirectImage(dev);
  // The images the colour library held back go out on their page.
  if (HasJobFlags(dev, kJobOutputBegun) && FlushImageQueue(dev, false) != 0) ok = FALSE;
  if (HasJobFlags(dev, kJobAborted) || dev->composer == nullptr) {
    ok = FALSE;
  } else if (XlEndLogicalPage(dev) != 0) {
    XlAbortDocument(dev);
    ok = FALSE;
  }
  dev->flags &= ~kDevDataPageStarted;
  return ok;
}

BOOL XlEndDoc(XlDevData* dev, FLONG flags) {
  if (dev == nullptr) return FALSE;
  RemoveAllDownloadedFonts(dev);  // a failed write shows in the document's end
  BOOL result = TRUE;
  if (flags & kEndDocAbort) {
    XlAbortDocument(dev);
  } else if ((dev->flags & kDevDataPageStarted) || HasJobFlags(dev, kJobDrawingSeen) || HasJobFlags(dev, kJobOutputBegun)) {
    // A job whose end failed (a form file that could not be written, the
    // last pages lost) is reported, not left as printed.
    if (XlFinishDocument(dev) != 0) {
      XlAbortDocument(dev);
      result = FALSE;
    }
  }
  XlResetJobState(dev);
  dev->flags &= ~(kDevDataDocumentOpen | kDevDataPageStarted | kDevDataJobCarriedIn);
  return result;
}
