#pragma once
// The first-page set-up: job settings, resolution and page layout read
// again once the application's escapes and the job-management data are in.
#include "module/context/devdata.h"
#include "module/placement/page_layout.h"

// What the device context holds for the first page that other parts of
// the job flow own: the forms of the two papers, the escape margins, the
// escape state's hold request and its 850-byte job-owner block (required:
// a job whose owner cannot be handed on fails its first page).
struct PageSetupInputs {
  FormGeometry documentForm;
  FormGeometry outputForm;
  const PaperDuplexEntry* outputDuplexEntry = nullptr;
  const EscapeMargins* escapeMargins = nullptr;
  bool holdRequested = false;
  const BYTE* jobOwnerInfo = nullptr;  // the 850-byte block, null: none
};

// A paper of the device context as the page set-up reads it.
FormGeometry FormOfPaper(const PaperRecord& paper);

// ReadPageSetup: 0, or -1 when any step failed (every step still runs).
// The paper source of the coming side and the page flow's counters are
// the caller's to set afterwards.
int ReadPageSetup(DEVDATA* devdata, const PageSetupInputs& inputs);

// The job-management (TMB) blocks of the plug-in into devdata->jobManagement
// and its two values into the job settings; empty blocks when it has none.
void FillJobManagement(DEVDATA* devdata);

// While it lives, setting 1339 reads 1 when the second job-management block
// exists, so that the job settings see job-management interaction; the
// setting's value is restored when it ends.
class ScopedTmbMode {
 public:
  explicit ScopedTmbMode(DEVDATA* devdata);
  ~ScopedTmbMode();
  ScopedTmbMode(const ScopedTmbMode&) = delete;
  ScopedTmbMode& operator=(const ScopedTmbMode&) = delete;

 private:
  DEVDATA* devdata_;
  bool forced_ = false;
  int saved_ = 0;
};
