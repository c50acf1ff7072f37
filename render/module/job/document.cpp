/*
 * Takes a print job from its settings to its last sheet, with jobPage.jobFlags recording what is
 * open. PrepareJobSettings clears the job state and BeginDocument opens the document, but no page
 * starts until PrepareDrawing is called for a drawing. EnsurePageStarted then opens the output,
 * the sheet side and the logical page in that order, and FinishDocument closes the pages from the
 * inside out. AbortDocument sets a flag that makes the drawing and finishing calls refuse further
 * work until a new job or a reset clears it.
 */
#include "module/job/document.h"

#include <cstring>

#include "module/colour/color_conversion.h"
#include "module/devicedata/device_data_records.h"
#include "module/entry/escapes/escape_state.h"
#include "module/drawing/images/image_queue.h"
#include "module/entry/module_locks.h"
#include "module/entry/module_services.h"
#include "module/entry/escapes/stamp_mode.h"
#include "module/job/document_objects.h"
#include "module/job/fax/fax_jobs.h"
#include "module/job/fax/fax_transmission.h"
#include "module/job/flow_seams.h"
#include "module/job/job_flow.h"
#include "module/job/jobsettings/job_settings.h"
#include "module/job/jobsettings/print_job_info.h"
#include "module/job/page_setup.h"
#include "module/job/temp_file_registry.h"
#include "module/graphics/page_composer.h"
#include "module/output/output_state.h"
#include "module/pagestore/booklet/booklet_order.h"
#include "module/pagestore/page_store.h"
#include "module/pagestore/paper_type_check.h"
#include "module/placement/page_layout.h"
#include "module/placement/paper_source.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"
#include "velwin/files.h"
#include "velwin/memory.h"

namespace {

// Two separate bits, so tests compare the masked value with the whole constant; a plain non-zero
// test would accept either bit alone.
constexpr uint32_t kStoreRecordingBoth = 0x8001;
constexpr int kPageCompositionHeld = 1;
constexpr int32_t kCoverInterposer = 2;

// True only when all the given bits are set, not just one of them.
bool JobFlagsSet(const DEVDATA* devdata, uint32_t bits) { return (devdata->jobPage.jobFlags & bits) == bits; }

bool OutputHasPrinter(const DEVDATA* devdata) {
  return devdata->output.state != nullptr && devdata->output.state->printer != nullptr;
}

// Without a printer there is nothing to close, which counts as success.
int CloseJobOutput(DEVDATA* devdata) {
  return OutputHasPrinter(devdata) ? CloseOutput(devdata->output.state.get()) : 0;
}

// The job output is held back to the document end: held pages, booklet
// finishing by job control, job-management mode (and manual duplex on the
// Selvor platform).
bool JobOutputDeferred(const DEVDATA* devdata) {
  const JobSettings& s = devdata->jobSettings;
  return s.jobOutputAtEnd != 0 || (IsSelvorPlatform() && s.manualDuplex != 0) || SendsFaxPerDestination(devdata);
}

// The first page's set-up, then the flow's counters as a job starts.
int ReadFirstPageSetup(DEVDATA* devdata) {
  PageSetupInputs inputs;
  inputs.documentForm = FormOfPaper(devdata->documentPaper);
  inputs.outputForm = FormOfPaper(devdata->outputPaper);
  inputs.jobOwnerInfo = devdata->escape.jobOwner.data();
  // The result is kept to the end, so the counters and the paper source are set even when the page
  // setup fails.
  const int result = ReadPageSetup(devdata, inputs);
  JobPageState& job = devdata->jobPage;
  job.sheetCount = 0;
  job.sideNumber = 0;
  job.logicalPageCount = 0;
  job.logicalIndex = 0;
  job.sideIndex = 0;
  job.copyNumber = 0;
  job.noCounting = job.noJobCount = 0;
  job.rotationHint = 0;
  job.sideCounter = 1;
  job.countValid = 1;
  job.firstPaperSource = 0;
  const JobSettings& settings = devdata->jobSettings;
  // The tray is asked about only for cover mode 1; other modes count as able to duplex.
  job.coverTrayDuplexes =
      settings.coverMode != 1 ||
      IsPaperTypeSelectable(devdata, &devdata->pageLayout.outputPaper, settings.coverTray) != FALSE;
  // Also carries a result: firstSource is read back after SelectPaperSource has run.
  PaperSourceContext context{0, job.coverTrayDuplexes != 0};
  devdata->pageLayout.paperSource = SelectPaperSource(devdata, 0, &context);
  job.firstPaperSource = context.firstSource;
  return result;
}

// The document end of a job whose pages wait in the page store.
int FinishStoredDocument(DEVDATA* devdata) {
  int result = 0;
  // Each destination's job starts and ends inside the fax loop.
  if (SendsFaxPerDestination(devdata)) {
    result |= OutputFaxJobs(devdata);
    result |= DiscardPageStore(devdata);
    return result;
  }
  // A job that is not deferred had its output begun with its first page, in BeginPageOutput;
  // beginning it here too would start it twice.
  if (JobOutputDeferred(devdata)) result |= BeginJobOutput(devdata, 0);
  if (devdata->jobSettings.holdPages) {
    result |= OutputHeldJob(devdata);
  } else if (devdata->jobSettings.booklet) {
    result |= FlushBookletPages(devdata);
  } else {
    return -1;
  }
  result |= EndJobOutput(devdata);
  // The store is discarded after the pages have gone out, and also after a failed step, since
  // failures are collected instead of returned at once.
  result |= DiscardPageStore(devdata);
  return result;
}

}  // namespace

// The setting is outside input and must not delete anything else.
int DeleteFaxDocumentFile(DEVDATA* devdata) {
  uint16_t type = Qvpf::kSettingString;
  // The setting is fetched as a pointer to the string, so the size is that of a pointer, not of
  // the text.
  uint32_t size = sizeof(const WCHAR*);
  const WCHAR* path = nullptr;
  if (GetSettingValue(SettingId::kFaxFile, devdata, &type, &size, &path) != 0) path = nullptr;
  // An unreadable or empty setting means there is no file to delete, which is success.
  if (path == nullptr || path[0] == 0) return 0;
  if (!IsOwnTempFilePath(path)) return -1;
  return DeleteFileW(path) ? 0 : -1;
}

int PrepareJobSettings(DEVDATA* devdata, HANDLE printer) {
  if (devdata == nullptr) return -1;
  devdata->jobSettings = JobSettings{};
  // A failed read is reported only at the end, so the rest of the job state is still reset.
  const int read = ReadJobSettings(devdata, GetPdlVersion(devdata));
  devdata->pageLayout = PageLayout{};
  devdata->jobPage = JobPageState{};
  devdata->jobFieldFlags = 0;
  devdata->jobFieldBlock = {};
  devdata->jobSettings.jobFile = nullptr;
  // Set after the settings were blanked above, which would otherwise wipe it.
  devdata->jobSettings.printer = printer;
  if (devdata->faxMode) ClearFaxJobData(devdata);
  devdata->output.state.reset(new OutputState);
  devdata->output.state->resourceLibrary = GetResourceDllHandle();
  if (InitOutputState(devdata->output.state.get()) != 0) {
    // Dropping the state lets later calls see that there is no output to close.
    devdata->output.state.reset();
    return -1;
  }
  return read != 0 || InitOutputState(devdata->output.state.get()) != 0 ? -1 : 0;
}

int BeginDocument(DEVDATA* devdata, const WCHAR* documentName) {
  if (devdata == nullptr) return -1;
  devdata->jobPage.jobFlags &= ~kJobAborted;
  int fontStream = 0;
  if (ReadSettingNumber(devdata, SettingId::kPrintTypeForm) != 1 && GetFontStreamNumber(devdata, &fontStream) != 0)
    fontStream = 0;
  // Failures are gathered so that the document still gets marked open below. AbortDocument refuses
  // a document that is not open and could not release what had been created.
  int result = 0;
  if (fontStream == 0 || CreatePageComposer(devdata, fontStream) != 0 || devdata->output.composer == nullptr)
    result = -1;
  if (CreateColorObjects(devdata) != 0) result = -1;
  if (CreatePrintJobInfoRecord(devdata) != 0) result = -1;
  devdata->jobScratchInt = static_cast<int32_t*>(HeapAlloc(devdata->heap, HEAP_ZERO_MEMORY, sizeof(int32_t)));
  if (devdata->jobScratchInt == nullptr) result = -1;
  if (CreateImageQueue(devdata) != 0) result = -1;

  WCHAR* userKey = nullptr;
  if (GetCurrentUserRegSubKey(devdata, &userKey) == 0 && userKey != nullptr) {
    ModuleLockScope lock(2);
    SetTempFileRegistryBase(userKey);
    // The key arrives as a new[] array that this function has to free.
    delete[] userKey;
  }
  devdata->imageWork[0] = devdata->imageWork[1] = nullptr;
  // Assigned, not merged, so page, side and output flags of an earlier job disappear.
  devdata->jobPage.jobFlags = kJobDocumentOpen;
  devdata->jobPage.pageStoreState = 0;
  devdata->jobPage.stampMode = devdata->jobPage.headerMode = 0;
  devdata->jobFieldFlags = 0;
  devdata->jobFieldBlock = {};
  auto& name = devdata->jobSettings.documentName;
  name = {};
  // Stops one short of the array, so a long name is cut and the cleared last element ends it. A
  // null name leaves it empty.
  for (std::size_t i = 0; documentName != nullptr && i + 1 < name.size() && documentName[i] != 0; ++i)
    name[i] = documentName[i];
  if (result != 0) return -1;
  return InitOutputForJob(devdata, devdata->printer) != 0 ? -1 : 0;
}

// Called before drawing: 0 means draw, kDrawingIgnored means skip the drawing, and other values
// are failures. Drawing outside an open document also marks the device data as failed, while an
// aborted job just returns -1.
int PrepareDrawing(DEVDATA* devdata) {
  if (devdata == nullptr || (devdata->jobPage.jobFlags & kJobAborted)) return -1;
  if (!(devdata->jobPage.jobFlags & kJobDocumentOpen)) {
    devdata->flags |= kDevDataDocumentFailed;
    return -1;
  }
  devdata->jobPage.jobFlags |= kJobDrawingSeen;
  // A cover-only fax sends its cover with the first page and draws nothing
  // of the document.
  if (IgnoresDocumentDrawing(devdata)) {
    // The flag test makes the output begin once, however many drawings follow.
    if (!(devdata->jobPage.jobFlags & kJobOutputBegun) && BeginPageOutput(devdata) != 0) return -1;
    return kDrawingIgnored;
  }
  // The plug-in's stamp or header drawing belongs to the page it decorates.
  if (IsStampOrHeaderDrawing(devdata)) return 0;
  if (!(devdata->jobPage.jobFlags & kJobLogicalPageOpen)) {
    const int result = EnsurePageStarted(devdata);
    if (result != 0) {
      devdata->flags |= kDevDataDocumentFailed;
      return result;
    }
  }
  // A zero result is not enough; the page has to be marked open as well.
  if (!(devdata->jobPage.jobFlags & kJobLogicalPageOpen)) return -1;
  if (!JobFlagsSet(devdata, kJobDocumentOpen | kJobOutputBegun | kJobSideOpen | kJobLogicalPageOpen)) {
    devdata->flags |= kDevDataDocumentFailed;
    return -1;
  }
  // A page recorded only to learn its colour goes out once the colour is
  // known; the rest of it is drawn directly.
  const JobPageState& job = devdata->jobPage;
  // Both recording bits have to be set, and kStoreKeepRecording is in the mask so that a store to
  // be kept goes on recording.
  if ((job.pageStoreState & (kStoreRecordingBoth | kStoreKeepRecording)) == kStoreRecordingBoth &&
      job.pageColourKind != 0 && !job.colourKindForced)
    return FlushPageStore(devdata) != 0 ? -1 : 0;
  return 0;
}

// Opens whatever is still missing for a page, each step only if the ones before it succeeded.
// Calls in the wrong state return -1 and leave the document alone, while a failed step aborts it.
int EnsurePageStarted(DEVDATA* devdata) {
  if (devdata == nullptr) return -1;
  const uint32_t flags = devdata->jobPage.jobFlags;
  if ((flags & kJobAborted) || devdata->output.composer == nullptr || !(flags & kJobDocumentOpen) ||
      (flags & kJobLogicalPageOpen))
    return -1;
  if (!(devdata->flags & kDevDataCacheValid)) FillSettingCache(devdata, 1);
  int result = 0;
  // Reads the flags afresh, because the local copy dates from before the calls that change them.
  if (!(devdata->jobPage.jobFlags & kJobOutputBegun)) {
    result |= BeginPageOutput(devdata);
    // BeginPageOutput aborts the document itself when it fails, so there is nothing left to abort
    // here.
    if (devdata->jobPage.jobFlags & kJobAborted) return -1;
  }
  if (result == 0 && (devdata->jobPage.jobFlags & kJobPageSettingsChanged)) {
    int customForm = 0;
    result |= ReadCurrentPaper(devdata, FormOfPaper(devdata->documentPaper), nullptr, &devdata->pageLayout, &customForm);
    // With a custom form, the output paper is read again from its own record.
    if (customForm && devdata->jobSettings.customPaper)
      ReadPaperRecord(FormOfPaper(devdata->outputPaper), nullptr, &devdata->pageLayout.outputPaper);
  }
  if (result == 0 && !(devdata->jobPage.jobFlags & kJobSideOpen)) result |= BeginPhysicalSheet(devdata);
  if (result == 0) result |= BeginLogicalPage(devdata);
  if (result != 0) AbortDocument(devdata);
  return result;
}

int BeginPageOutput(DEVDATA* devdata) {
  if (devdata == nullptr) return -1;
  const uint32_t flags = devdata->jobPage.jobFlags;
  if ((flags & kJobAborted) || !(flags & kJobDocumentOpen) ||
      (devdata->jobPage.pageStoreState & kStoreRecordingBoth) == kStoreRecordingBoth)
    return -1;
  // Set before the work starts and kept if a step fails; AbortDocument then clears it.
  devdata->jobPage.jobFlags |= kJobOutputBegun;
  int result = ReadFirstPageSetup(devdata);
  devdata->pageCopy = devdata->pageSetupSource;
  if (result == 0) {
    result |= StartComposerPage(devdata, kPageCompositionHeld);
    // A deferred job only prepares its composer page here; its output begins in
    // FinishStoredDocument.
    if (!JobOutputDeferred(devdata)) {
      result |= BeginJobOutput(devdata, 0);
      if (result == 0) result |= OutputFirstFaxCover(devdata);
    } else if (devdata->faxMode && devdata->faxRequest.coverPage && !SendsFaxPerDestination(devdata)) {
      // A cover drawn now would go out ahead of its job's header.
      result = -1;
    }
    if (devdata->jobSettings.coverMode == kCoverInterposer && !devdata->jobSettings.holdPages) {
      result |= OutputBlankPage(devdata, devdata->jobSettings.coverTray);
      result |= OutputBlankBackIfNeeded(devdata, devdata->jobSettings.coverTray, kBlankBackInsertedSheet);
    }
  }
  if (result != 0) {
    AbortDocument(devdata);
    return -1;
  }
  return 0;
}

// Closes the logical page, then the side, then the job. A failure skips the remaining page steps
// but not the clean-up at the end.
int FinishDocument(DEVDATA* devdata) {
  if (devdata == nullptr) return -1;
  JobPageState& job = devdata->jobPage;
  if ((job.jobFlags & kJobAborted) || !(job.jobFlags & kJobDocumentOpen)) return -1;
  int result = 0;
  if (job.jobFlags & kJobLogicalPageOpen) {
    result |= EndLogicalPage(devdata);
    // The flag still being set means the page did not close, even if the call reported success.
    if (job.jobFlags & kJobLogicalPageOpen) result = -1;
  }
  if (result == 0 && (job.jobFlags & kJobSideOpen)) {
    result |= EndPhysicalPage(devdata);
    if (job.jobFlags & kJobSideOpen) result = -1;
  }
  if (result == 0 && NeedsBlankBackSide(devdata, kBlankBackJobEnd)) result |= CompleteDuplexSheet(devdata, 1);
  ++job.sheetCount;
  // A document without a logical page produces no job trailer, closing sheet or stored output.
  if (result == 0 && job.logicalPageCount != 0) {
    // A cover-only fax sent per destination holds no page, only its covers.
    if ((job.pageStoreState & kStoreActive) || SendsFaxPerDestination(devdata)) {
      result |= FinishStoredDocument(devdata);
    } else {
      if (devdata->jobSettings.closingInsertOn) {
        const uint16_t tray = devdata->jobSettings.closingInsertTray;
        result |= StartComposerPage(devdata, 0);
        if (tray == devdata->pageLayout.paperSource)
          result |= OutputBlankBackIfNeeded(devdata, tray, kBlankBackInsertedSheet);
        result |= OutputBlankPage(devdata, tray);
      }
      result |= EndJobOutput(devdata);
    }
  }
  // From here on the steps run whatever the result so far, so a failed job also gives up its fax
  // file, output and resources.
  if (devdata->faxMode) result |= DeleteFaxDocumentFile(devdata);
  if (CloseJobOutput(devdata) != 0) result = -1;
  ReleaseJobResources(devdata);
  devdata->escape.overridesApplied = 0;
  job.jobFlags &= ~(kJobDocumentOpen | kJobOutputBegun);
  return result != 0 ? -1 : 0;
}

// Works once per open document; a second call returns -1 and releases nothing again. The result
// comes from releasing the resources, and a failure to close the output is not reported.
int AbortDocument(DEVDATA* devdata) {
  if (devdata == nullptr) return -1;
  JobPageState& job = devdata->jobPage;
  if ((job.jobFlags & kJobAborted) || !(job.jobFlags & kJobDocumentOpen)) return -1;
  job.jobFlags |= kJobAborted;
  CloseJobOutput(devdata);
  const int result = ReleaseJobResources(devdata);
  job.jobFlags &= ~(kJobDocumentOpen | kJobOutputBegun);
  return result;
}

// Needs no open document, unlike FinishDocument and AbortDocument, so it can clear up from any
// state.
int ResetJobState(DEVDATA* devdata) {
  if (devdata == nullptr) return -1;
  devdata->jobSettings.jobFile = nullptr;
  devdata->jobPage.jobFlags = 0;
  devdata->jobFieldFlags = 0;
  devdata->jobFieldBlock = {};
  devdata->jobPage.pageStoreState = 0;
  if (devdata->output.state != nullptr) {
    // Closing needs the output state, so it comes before the state is destroyed.
    CloseJobOutput(devdata);
    devdata->output.state.reset();
  }
  ReleaseJobResources(devdata);
  return 0;
}

void EndDeviceContextJob(DEVDATA* devdata) {
  // Comes first, while the output state that ResetJobState destroys still exists.
  EndJobGraphicsSession(devdata);
  ResetJobState(devdata);
}
