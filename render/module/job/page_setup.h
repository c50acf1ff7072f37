#pragma once
// The first-page set-up: job settings, resolution and page layout read
// again once the application's escapes and the job-management data are in.
#include "context/devdata.h"
#include "placement/page_layout.h"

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

// ReadPageSetup: 0, or -1 when any step failed (every step still runs).
// The paper source of the coming side and the page flow's counters are
// the caller's to set afterwards.
int ReadPageSetup(DEVDATA* devdata, const PageSetupInputs& inputs);
