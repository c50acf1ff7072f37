/*
 * Turns the four document calls into changes of two sets of marks, devdata->flags and
 * jobPage.jobFlags, and leaves the output itself to the job functions. DoStartDoc prepares the
 * job, DoStartPage resets what belongs to one page, DoSendPage flushes and closes that page, and
 * DoEndDoc finishes or aborts the job and clears its state. A failed start leaves a mark that
 * makes later DoStartPage calls answer FALSE. A job carried in skips the set-up, because its
 * settings and output already exist.
 */
#include "module/job/document_calls.h"

#include "module/graphics/paths/clip_conversion.h"
#include "module/job/document.h"
#include "module/job/fax/fax_transmission.h"
#include "module/job/job_flow.h"
#include "module/trace/trace_log.h"
#include "velwin/memory.h"

namespace {

constexpr uint32_t kTraceStartDoc = 0x80000;
constexpr uint32_t kTraceStartPage = 0x100000;
constexpr FLONG kEndDocAbort = 1;

// Per-document bits StartDoc clears besides the page marks.
constexpr uint32_t kDocumentPerJobBits = 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x400000;
constexpr uint32_t kPageBandingBit = 0x200000;
constexpr uint32_t kCarriedPageBit = 0x800000;
// kDevDataDocumentFailed is not among these bits, so the mark of a failed start outlives DoEndDoc.
constexpr uint32_t kEndDocClearedBits = kDevDataDocumentOpen | kDevDataCacheValid | kDevDataPageStarted | 0x10000 |
                                        kDevDataJobCarriedIn;

constexpr int32_t kPageTextFirstValue = 3;

void ResetPageText(DEVDATA* devdata) {
  PageTextState& text = devdata->pageText;
  // The block goes back to the heap before the assignment below overwrites the pointer to it.
  if (text.heapBlock != nullptr) HeapFree(devdata->heap, 0, text.heapBlock);
  text = PageTextState{};
  text.first = kPageTextFirstValue;
}

}  // namespace

BOOL DoStartDoc(DEVDATA* devdata, const WCHAR* documentName, DWORD jobId) {
  if (devdata == nullptr) return FALSE;
  TraceSettingValues(kTraceStartDoc, "<INPUT  DEVMODE>", devdata);
  devdata->flags |= kDevDataDocumentOpen;
  // An id of 0 keeps the id already stored.
  if (jobId != 0) devdata->jobId = jobId;
  if (devdata->flags & kDevDataJobCarriedIn) return TRUE;
  const int settings = PrepareJobSettings(devdata, devdata->printer);
  // Runs even when the settings failed; both results are judged together with the session's
  // further down.
  const int document = BeginDocument(devdata, documentName);
  devdata->jobIdCopy = devdata->jobId;
  devdata->flags &= ~(kDevDataPageStarted | kDevDataInsidePage | kDocumentPerJobBits);
  const int session = StartJobGraphicsSession(devdata);
  if ((settings | document) != 0 || session == -1) {
    devdata->flags |= kDevDataDocumentFailed;
    return FALSE;
  }
  return TRUE;
}

BOOL DoStartPage(DEVDATA* devdata) {
  if (devdata == nullptr) return FALSE;
  TraceSettingValues(kTraceStartPage, "<INPUT  DEVMODE>", devdata);
  if (devdata->flags & kDevDataDocumentFailed) return FALSE;
  if (devdata->flags & kDevDataInsidePage) return TRUE;
  const uint32_t open = kJobDocumentOpen | kJobOutputBegun;
  // Both bits must be set for the page to count as a continuation. With the document open but no
  // output begun, the counter restarts at 0; with both set, it keeps its value.
  if ((devdata->jobPage.jobFlags & open) != open) {
    devdata->flags |= kDevDataPageStarted;
    devdata->pageCounters[0] = 0;
  }
  ResetPageText(devdata);
  ResetClipState(devdata);
  devdata->flags &= ~kPageBandingBit;
  devdata->flags |= kDevDataInsidePage;
  if (devdata->flags & kDevDataJobCarriedIn) devdata->flags &= ~(kDevDataJobCarriedIn | kCarriedPageBit);
  return TRUE;
}

BOOL DoSendPage(DEVDATA* devdata) {
  if (devdata == nullptr) return FALSE;
  BOOL result = TRUE;
  const bool aborted = (devdata->jobPage.jobFlags & kJobAborted) != 0;
  if (!aborted && (devdata->jobPage.jobFlags & kJobOutputBegun) && FlushImageQueue(devdata, false) != 0)
    result = FALSE;
  // The flags are read again instead of using the earlier copy, so an abort mark set during the
  // flush counts too.
  if ((devdata->jobPage.jobFlags & kJobAborted) || devdata->output.composer == nullptr) {
    result = FALSE;
  } else if (IgnoresDocumentDrawing(devdata)) {
    // A cover-only fax ends no page: its one page is the cover, sent when
    // the job's first page opens.
    if (devdata->jobPage.logicalPageCount == 0 && !(devdata->jobPage.jobFlags & kJobOutputBegun) &&
        BeginPageOutput(devdata) != 0)
      result = FALSE;
  } else if (EndLogicalPage(devdata) != 0) {
    AbortDocument(devdata);
    result = FALSE;
  }
  // Cleared on failure as well, or the next DoStartPage would take the page for one still open and
  // skip its resets.
  devdata->flags &= ~kDevDataInsidePage;
  return result;
}

BOOL DoEndDoc(DEVDATA* devdata, FLONG flags) {
  if (devdata == nullptr) return FALSE;
  BOOL result = TRUE;
  if (flags & kEndDocAbort) {
    AbortDocument(devdata);
  } else if (devdata->flags & kDevDataPageStarted) {
    // A job whose final output failed is reported, not ended as printed.
    if (FinishDocument(devdata) != 0) result = FALSE;
  }
  // The session ends on every path, so an aborted or empty document does
  // not keep the graphics library and its blocks.
  if (EndJobGraphicsSession(devdata) != 0 && !(flags & kEndDocAbort)) result = FALSE;
  ResetJobState(devdata);
  devdata->flags &= ~kEndDocClearedBits;
  return result;
}
