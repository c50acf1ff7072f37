// Output of a held job: every copy of the stored pages with its covers and
// inserted sheets.
#include "module/entry/module_services.h"
#include "module/graphics/page_composer.h"
#include "module/job/job_flow.h"
#include "module/pagestore/booklet/booklet_order.h"
#include "module/pagestore/page_playback.h"
#include "module/pagestore/page_store.h"

namespace {

constexpr int32_t kCoverInterposer = 2;

int OutputCopy(DEVDATA* devdata) {
  const JobSettings& s = devdata->jobSettings;
  const bool interposer = s.coverMode == kCoverInterposer;
  int result = 0;
  if (!s.reverseOrder) {
    if (interposer) {
      result |= OutputBlankPage(devdata, s.coverTray);
      result |= OutputBlankBackIfNeeded(devdata, s.coverTray, kBlankBackInsertedSheet);
    }
  } else if (s.closingInsertOn) {
    result |= StartComposerPage(devdata, 0);
    result |= OutputBlankPage(devdata, s.closingInsertTray);
    result |= OutputBlankBackIfNeeded(devdata, s.closingInsertTray, kBlankBackInsertedSheet);
  }
  result |= s.booklet ? FlushBookletPages(devdata) : OutputStoredPages(devdata);
  if (s.reverseOrder) {
    if (interposer) result |= OutputBlankPage(devdata, s.coverTray);
  } else if (s.closingInsertOn) {
    if (s.closingInsertTray == devdata->pageLayout.paperSource)
      result |= OutputBlankBackIfNeeded(devdata, s.closingInsertTray, kBlankBackInsertedSheet);
    result |= OutputBlankPage(devdata, s.closingInsertTray);
  }
  return result;
}

}  // namespace

int OutputHeldJob(DEVDATA* devdata) {
  if (!PageStoreActive(devdata)) return -1;
  PageComposer* composer = devdata->output.composer.get();
  const int32_t cacheWas = composer != nullptr ? composer->cache.valid : 1;
  if (composer != nullptr) composer->cache.valid = 0;
  const JobSettings& s = devdata->jobSettings;
  const int copies = s.driverCollation && s.copies > 0 ? s.copies : 1;
  JobPageState& job = devdata->jobPage;
  const bool passes = IsSelvorPlatform() && s.manualDuplex;
  int result = 0;
  // Manual duplex on the Selvor platform: all fronts (pass 1), then all
  // backs (pass 2).
  const int32_t passList[2] = {passes ? 1 : 0, 2};
  for (int i = 0; i < (passes ? 2 : 1); ++i) {
    job.passFlags = passList[i];
    for (int copy = 1; copy <= copies && result == 0; ++copy) {
      job.copyNumber = copy;
      result |= OutputCopy(devdata);
    }
  }
  job.passFlags = 0;
  if (composer != nullptr) composer->cache.valid = cacheWas;
  return result != 0 ? -1 : 0;
}
