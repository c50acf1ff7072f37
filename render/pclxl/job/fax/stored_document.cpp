#include "pclxl/job/fax/stored_document.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "pclxl/encoder/xl_operators.h"
#include "pclxl/forms/form_overlay.h"
#include "module/job/fax/fax_cover_page.h"
#include "module/job/fax/fax_jobs.h"
#include "module/job/fax/fax_transmission.h"
#include "pclxl/job/held/held_output.h"
#include "pclxl/job/start/job_start.h"
#include "pclxl/job/pages/page_flow.h"
#include "pclxl/job/pages/page_paper.h"
#include "pclxl/job/pages/page_transform.h"
#include "pclxl/output/stream_writers.h"
#include "module/job/jobsettings/print_job_info.h"
#include "pclxl/job/start/xl_document.h"
#include "module/placement/page_matrix.h"
#include "module/placement/paper_feed.h"
#include "pclxl/text/runs/fax_cover_runs.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

constexpr uint16_t kCoverPaperSource = 7;  // the automatic tray, as the core's cover
constexpr int kCoverMediaSource = 0;       // the printer's default source
constexpr char kCoverStreamName[] = "COVER";

// The cover's page on its sheet: the single-page matrix of the cover's
// layout, on the front whatever side the job stands on.
int SetCoverTransform(XlDevData* dev) {
  const PageLayout& layout = dev->pageLayout;
  PageMatrix m;
  if (NupPageMatrix(layout, 0, 0, SideMatrixOptions(dev, layout, 0), &m) != 0) return -1;
  return XlSetPageTransform(dev, XlMatrix{m.a, m.b, m.c, m.d, m.e, m.f});
}

// What the page holds: the cover form, then the destination's texts.
int DrawCoverContent(XlDevData* dev, const FaxDestinationRecord& destination) {
  const int textKind = dev->faxRequest.coverTextKind;
  // The form's name is a record of the host-based language: PCL XL has no
  // place for it, and a cover without its form would be a wrong one.
  if (textKind == kFaxCoverDocumentName) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return -1;
  }
  const PageLayout& layout = dev->pageLayout;
  if (textKind == kFaxCoverFromForm) {
    // The form file must be a PCL XL form: checked whole and adapted before
    // a byte of it goes out, as an overlay form is.
    const std::u16string path = GetFaxCoverFormPath(dev);
    if (path.empty() || DrawFormFile(dev, path.c_str(), kCoverStreamName) != 0) return -1;
  }
  std::vector<FaxCoverTextItem> items;
  if (BuildFaxCoverTextItems(dev, destination, dev->faxRequest.destinationCount, &items) != 0) return -1;
  return DrawFaxCoverTexts(dev, items, layout.resolutionX, layout.resolutionY);
}

// The sheet from BeginPage to its end; the page is ended once begun.
int WriteCoverSheet(XlDevData* dev, const FaxDestinationRecord& destination) {
  JobPageState& job = dev->jobPage;
  int size = 0;
  float widthMm = 0.0f, heightMm = 0.0f;
  if (XlStartComposerPage(dev, 0) != 0 ||
      GetXlPaperDimensionsMm(dev, dev->pageLayout.outputPaper, &size, &widthMm, &heightMm) != 0)
    return -1;
  job.pageSetupMode = kPageSetupNormalPages;
  job.pageColourKind = kXlPageMonochrome;
  if (BeginPageOrRecord(dev, kXlPageMonochrome, kCoverMediaSource, size, widthMm, heightMm) != 0) return -1;
  if (const int fprs = FprsValue(dev); fprs >= 0) {
    char text[16];
    std::snprintf(text, sizeof text, "FPSR=%02d", fprs);
    SendPclXlComment(dev, text);
  }
  job.jobFlags |= kJobLogicalPageOpen;
  SendElapsedLogComment(dev, u"StartPage");
  // The content is drawn only onto a page whose start went out; its own
  // refusals (a form that cannot be used, a missing font) count as well.
  int result = XlStreamStatus(dev);
  if (result == 0) result = SetCoverTransform(dev);
  if (result == 0) result = DrawCoverContent(dev, destination);
  SendElapsedLogComment(dev, u"EndPage of Logical");
  job.jobFlags &= ~kJobLogicalPageOpen;
  result |= WritePageEnd(dev);
  result |= WritePageEndRecord(dev);
  SendElapsedLogComment(dev, u"EndPage of Physical");
  if (XlStreamStatus(dev) < 0) result = -1;
  if (result == 0 && job.logicalPageCount != 0xFFFF) ++job.logicalPageCount;
  // The cover is a sheet of paper of its own.
  if (result == 0) ++dev->xlJob.paperSheets;
  return result != 0 ? -1 : 0;
}

// Each destination's trailer counts the pages of its own job.
void RestoreJobCounts(XlDevData* dev) {
  const XlStoredDocumentStart& start = dev->storedDocument;
  if (PrintJobInfoRecord* record = dev->jobInformation; record != nullptr) {
    record->pages = start.pages;
    record->nextItem = 0;
    record->missing = 0;
  }
  dev->jobPage.logicalPageCount = start.logicalPageCount;
  dev->jobPage.sheetCount = start.sheetCount;
  dev->xlJob.paperSheets = start.paperSheets;
}

XlDevData* Xl(DEVDATA* devdata) { return static_cast<XlDevData*>(devdata); }

int BeginDestination(DEVDATA* devdata, int index) {
  RestoreJobCounts(Xl(devdata));
  return XlBeginJobOutput(Xl(devdata), index);
}
int CoverOfDestination(DEVDATA* devdata, const FaxDestinationRecord& destination) {
  return WriteStoredDocumentPage(Xl(devdata), destination);
}
int HeldPagesOfDestination(DEVDATA* devdata) { return OutputHeldCopies(Xl(devdata)); }
int EndDestination(DEVDATA* devdata) { return XlEndJobOutput(Xl(devdata)); }

}  // namespace

bool SendsStoredDocument(const XlDevData* dev) { return SendsFaxPerDestination(dev); }

bool FirstCoverRefused(const XlDevData* dev) {
  if (dev == nullptr || dev->faxMode == 0 || dev->faxRequest.coverPage == 0 || SendsStoredDocument(dev)) return false;
  if (dev->faxRequest.coverOnly == 0 && !JobOutputDeferred(dev)) return false;
  SetLastError(ERROR_NOT_SUPPORTED);
  return true;
}

int WriteFirstCoverPage(XlDevData* dev) {
  if (dev == nullptr || dev->faxMode == 0 || dev->faxRequest.coverPage == 0 || SendsStoredDocument(dev)) return 0;
  if (FirstCoverRefused(dev)) return -1;
  FaxDestinationRecord destination;
  if (GetFaxDestination(dev, 0, &destination) != 0) return -1;
  return WriteStoredDocumentPage(dev, destination);
}

int WriteStoredDocumentPage(XlDevData* dev, const FaxDestinationRecord& destination) {
  if (dev == nullptr || XlOutputState(dev) == nullptr || dev->composer == nullptr || HasJobFlags(dev, kJobSideOpen) ||
      !HasJobFlags(dev, kJobOutputBegun))
    return -1;
  FaxPaper fax;
  FaxPaper output;
  if (GetFaxPaperRecord(dev, &fax) != 0 || FaxCoverOutputPaper(dev, fax, &output) != 0) return -1;
  const PageLayout live = dev->pageLayout;
  PageLayout& cover = dev->pageLayout;
  cover = FaxCoverLayout(live, fax.paper);
  // The texts stand at the device's resolution, the page's units.
  cover.resolutionX = live.resolutionX;
  cover.resolutionY = live.resolutionY;
  cover.outputPaper = output.paper;
  cover.paperSource = kCoverPaperSource;
  JobPageState& job = dev->jobPage;
  const JobPageState kept = job;
  job.jobFlags |= kJobSideOpen;
  const int result = WriteCoverSheet(dev, destination);
  dev->pageLayout = live;
  job.pageSetupMode = kept.pageSetupMode;
  job.pageColourKind = kept.pageColourKind;
  job.jobFlags &= ~(kJobSideOpen | kJobLogicalPageOpen);
  return result;
}

int OutputStoredDocumentJobs(XlDevData* dev) {
  if (dev == nullptr || dev->composer == nullptr) return -1;
  XlStoredDocumentStart& start = dev->storedDocument;
  start.pages = dev->jobInformation != nullptr ? dev->jobInformation->pages : std::vector<PrintJobInfoPageEntry>{};
  start.logicalPageCount = dev->jobPage.logicalPageCount;
  start.sheetCount = dev->jobPage.sheetCount;
  start.paperSheets = dev->xlJob.paperSheets;
  // Every destination's pages write their transforms afresh.
  XlPageMatrix& matrix = dev->composer->matrix;
  const int32_t valid = matrix.valid;
  matrix.valid = 0;
  // The module draws without a graphics library: nothing to bind per job.
  const FaxJobSteps steps{BeginDestination, CoverOfDestination, HeldPagesOfDestination, EndDestination, nullptr,
                          nullptr};
  const int result = OutputFaxJobs(dev, steps);
  matrix.valid = valid;
  start = XlStoredDocumentStart{};
  return result;
}
