/*
 * Sends the transform of a page to the printer stream or, while the page is recorded, to its
 * records. The composer from XlCreatePageComposer has to be in dev->composer first, as
 * XlStartComposerPage and XlSetPageTransform return -1 without it. Starting a page clears the
 * graphics state cache and the remembered matrix before new transforms arrive.
 */
#include "pclxl/job/pages/page_transform.h"

#include <cstring>

#include "module/entry/module_services.h"
#include "pclxl/geometry/coordinate_frame.h"
#include "pclxl/job/held/held_pages.h"
#include "module/pagestore/page_store.h"
#include "pclxl/state/state_operators.h"

namespace {


bool SheetOpen(const XlDevData* dev) {
  const uint32_t open = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
  return (dev->jobPage.jobFlags & open) == open;
}

}  // namespace

std::unique_ptr<XlPageComposer> XlCreatePageComposer(XlDevData* dev) {
  auto composer = std::make_unique<XlPageComposer>();
  composer->owner = dev;
  composer->output = XlOutputState(dev);
  return composer;
}

int XlStartComposerPage(XlDevData* dev, int reset) {
  if (dev == nullptr || dev->composer == nullptr) return -1;
  XlPageComposer* composer = dev->composer.get();
  if (reset) {
    ResetGraphicsStateCache(dev);
    const JobSettings& job = dev->jobSettings;
    // Settled on a reset start alone; later starts with `reset` 0 reuse the value.
    composer->pagesHeld = job.poster || job.booklet || dev->jobSettings.reverseOrder ||
                          (IsSelvorPlatform() && job.manualDuplex);
    composer->pageOpen = 1;
  }
  return ComposerPageStart(composer);
}

int ComposerPageStart(XlPageComposer* composer) {
  if (composer == nullptr || composer->owner == nullptr) return -1;
  if (composer->pagesHeld) ResetGraphicsStateCache(composer->owner);
  ResetGraphicsStateCache(composer->owner);
  composer->matrix.m = {};
  return 0;
}

int XlSetPageTransform(XlDevData* dev, const XlMatrix& matrix) {
  if (dev == nullptr || dev->composer == nullptr) return -1;
  // No open side is not an error: nothing is sent and the remembered matrix stays as it was.
  if (!SheetOpen(dev)) return 0;
  const uint32_t store = dev->jobPage.pageStoreState;
  // A recorded page gets its transform at the replay, for its final place.
  if ((store & kStoreRecording) && (store & kStoreTransformRecords)) return RecordPageTransform(dev, matrix);
  return SetPageMatrix(dev->composer.get(), matrix);
}

int SetPageMatrix(XlPageComposer* composer, const XlMatrix& matrix) {
  if (composer == nullptr) return -1;
  XlPageMatrix& last = composer->matrix;
  if (last.valid && std::memcmp(last.m.data(), matrix.data(), sizeof matrix) == 0) return 0;
  if (SetPageTransformFromMatrix(composer->owner, matrix.data()) != 0) return -1;
  // Stored after the send succeeds, so a failed one leaves the old matrix remembered.
  last.m = matrix;
  return 0;
}

// Applies `a` first, then `b`, so the order matters: a shift by 10 followed by a scale of 2 ends
// at 20, the reverse at 10.
XlMatrix MultiplyPageMatrix(const XlMatrix& a, const XlMatrix& b) {
  return {b[0] * a[0] + b[2] * a[1],
          b[1] * a[0] + b[3] * a[1],
          a[2] * b[0] + a[3] * b[2],
          a[2] * b[1] + a[3] * b[3],
          a[4] * b[0] + a[5] * b[2] + b[4],
          a[4] * b[1] + a[5] * b[3] + b[5]};
}
