#include "module/job/fax/fax_transmission.h"

#include "module/graphics/page_composer.h"
#include "module/job/fax/fax_cover_page.h"
#include "module/job/fax/fax_jobs.h"
#include "module/job/job_flow.h"
#include "module/job/jobsettings/print_job_info.h"
#include "module/output/output_state.h"

namespace {

int OutputFaxDestination(DEVDATA* devdata, const FaxJobSteps& steps, int index, bool library) {
  const bool cover = devdata->faxRequest.coverPage != 0;
  FaxDestinationRecord destination;
  // A destination that cannot be read is not sent: its cover would carry
  // the name and number of the one before.
  bool ready = !cover || GetFaxDestination(devdata, index, &destination) == 0;
  const bool ownJob = index == 0;
  // Without a job of its own nothing is written and nothing is closed: the
  // output may still name the previous destination's job.
  if (ready && !ownJob) ready = OpenFaxTransmissionJob(devdata) == 0;
  int result = ready ? 0 : -1;
  // Without a library of its own the job gets no drawing: the library
  // would still write into the job before it.
  bool drawn = ready;
  if (ready && !ownJob && library) drawn = steps.bindLibrary(devdata) == 0;
  if (drawn) {
    result |= steps.beginJob(devdata, index);
    if (cover) result |= steps.coverPage != nullptr ? steps.coverPage(devdata, destination) : -1;
    // A cover-only job holds no pages.
    if (devdata->faxRequest.coverOnly == 0) result |= steps.heldJob(devdata);
    result |= steps.endJob(devdata);
  } else {
    result = -1;
  }
  if (ready && !ownJob && library) {
    // The module's own bytes go ahead of what the library still holds.
    result |= FlushOutputBuffer(devdata->output.state.get());
    result |= steps.releaseLibrary(devdata);
  }
  if (ready || ownJob) result |= CloseFaxTransmissionJob(devdata);
  return result != 0 ? -1 : 0;
}

}  // namespace

FaxJobSteps DefaultFaxJobSteps() {
  return FaxJobSteps{BeginJobOutput, OutputFaxCoverPage, OutputHeldJob, EndJobOutput, StartJobGraphicsSession,
                     EndJobGraphicsSession};
}

int OutputFirstFaxCover(DEVDATA* devdata) {
  if (devdata == nullptr || devdata->faxMode == 0 || devdata->faxRequest.coverPage == 0) return 0;
  // Sent per destination, a cover-only job's one page is its cover: the
  // document end sends it once its page is counted.
  if (SendsFaxPerDestination(devdata)) {
    if (devdata->faxRequest.coverOnly != 0 && devdata->jobPage.logicalPageCount == 0)
      devdata->jobPage.logicalPageCount = 1;
    return 0;
  }
  FaxDestinationRecord destination;
  if (GetFaxDestination(devdata, 0, &destination) != 0 || OutputFaxCoverPage(devdata, destination) != 0) return -1;
  if (devdata->faxRequest.coverOnly != 0 && devdata->jobPage.logicalPageCount != 0xFFFF)
    ++devdata->jobPage.logicalPageCount;
  return 0;
}

bool IgnoresDocumentDrawing(const DEVDATA* devdata) {
  return devdata != nullptr && devdata->faxMode != 0 && devdata->faxRequest.coverOnly != 0;
}

bool SendsFaxPerDestination(const DEVDATA* devdata) {
  return devdata != nullptr && devdata->faxMode != 0 && devdata->faxRequest.coverPaperGiven != 0;
}

int OutputFaxJobs(DEVDATA* devdata) { return OutputFaxJobs(devdata, DefaultFaxJobSteps()); }

int OutputFaxJobs(DEVDATA* devdata, const FaxJobSteps& steps) {
  if (devdata == nullptr || devdata->output.state == nullptr) return -1;
  PageComposer* composer = devdata->output.composer.get();
  const int32_t cacheWas = composer != nullptr ? composer->cache.valid : 1;
  if (composer != nullptr) composer->cache.valid = 0;
  const bool library = devdata->output.state->session != nullptr && steps.bindLibrary != nullptr &&
                       steps.releaseLibrary != nullptr;
  // Each destination's trailer lists and counts the pages of its own job.
  PrintJobInfoRecord* info = devdata->jobInformation;
  const std::vector<PrintJobInfoPageEntry> pagesBefore =
      info != nullptr ? info->pages : std::vector<PrintJobInfoPageEntry>{};
  int result = 0;
  for (int i = 0; i < devdata->faxRequest.destinationCount; ++i) {
    RestartJobInfoRecord(info, pagesBefore);
    result |= OutputFaxDestination(devdata, steps, i, library);
  }
  if (composer != nullptr) composer->cache.valid = cacheWas;
  return result != 0 ? -1 : 0;
}
