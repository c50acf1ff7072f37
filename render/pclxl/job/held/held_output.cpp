#include "pclxl/job/held/held_output.h"

#include "module/entry/module_services.h"
#include "pclxl/job/held/held_pages.h"
#include "pclxl/job/pages/page_flow.h"
#include "pclxl/job/pages/page_transform.h"
#include "module/output/output_state.h"
#include "module/pagestore/booklet/booklet_order.h"
#include "module/pagestore/page_playback.h"
#include "module/pagestore/page_store.h"
#include "module/pagestore/poster/poster_layout.h"
#include "module/settings/capabilities.h"

namespace {

constexpr uint16_t kHeldStoreSlots = 80;
constexpr int kColourCodeFixed = 3;  // the core's code: the job's colour mode is fixed
constexpr uint32_t kCapBookletOrderFaceUp = 0x400;

int Play(DEVDATA* devdata, uint32_t page, uint32_t flags, const PageMatrix* matrix, int colourCode,
         uint16_t paperSourceByte) {
  // The player is installed on this module's device contexts only.
  auto* dev = static_cast<XlDevData*>(devdata);
  // A stored page's clips to the page belong to its drawing.
  int replay = kXlReplayClips;
  if (flags & kPlaySetup) replay |= kXlReplayPageBegins;
  if (flags & (kPlayShowPage | kPlayEndPage)) replay |= kXlReplayPageEnds;
  if (flags & kPlayTransform) replay |= kXlReplayTransforms;
  const XlMatrix player =
      matrix != nullptr ? XlMatrix{matrix->a, matrix->b, matrix->c, matrix->d, matrix->e, matrix->f} : kXlIdentityMatrix;
  // A fixed colour mode keeps the kind the page was set up with.
  const int kind = colourCode == kColourCodeFixed ? kXlReplayRecordedColour : colourCode;
  const int source = paperSourceByte == kNoPaperSourceByte ? -1 : paperSourceByte;
  return ReplayStoredPage(dev, page, replay, kind, player, source);
}

int StartPage(DEVDATA* devdata, int flag) { return XlStartComposerPage(static_cast<XlDevData*>(devdata), flag); }

int BlankPage(DEVDATA* devdata, uint16_t tray) { return InsertBlankSheet(static_cast<XlDevData*>(devdata), tray); }

// The number the next recorded page takes in the store.
uint32_t NextStoredPage(XlDevData* dev) {
  const OutputState* state = XlOutputState(dev);
  return uint32_t{state->firstStoredPage} + state->storedPageCount;
}

int BeginRecording(XlDevData* dev, uint16_t slots, uint32_t kinds) {
  if (XlOutputState(dev) == nullptr || (dev->jobPage.pageStoreState & kStoreRecording)) return -1;
  if (!PageStoreActive(dev) && StartPageStore(dev, 0, slots) != 0) return -1;
  const uint32_t page = NextStoredPage(dev);
  // The page's colour is found while it is drawn.
  if (BeginPageRecording(dev, page, 0, kinds) != 0) return -1;
  return SetStoredPageLayout(dev, page);
}

}  // namespace

const StoredPagePlayer kXlStoredPagePlayer{Play, StartPage, BlankPage};

bool SheetsRecorded(const XlDevData* dev) {
  return dev != nullptr && (dev->jobSettings.poster || dev->jobSettings.booklet || dev->jobSettings.holdPages ||
                            dev->xlJob.formJob || dev->jobSettings.colorMode == kJobColorAuto);
}

int BeginSheetRecording(XlDevData* dev) {
  if (!SheetsRecorded(dev)) return 0;
  const JobSettings& s = dev->jobSettings;
  // After a new layout's reset the sheets are no poster, booklet or
  // colour-held sheets any more: only held pages are kept.
  if (dev->xlJob.layoutChanged) return s.holdPages ? BeginHeldRecording(dev) : 0;
  // A form job's pages become the form file at the end: with its page ends
  // recorded, each page's graphics state is popped again in the form.
  if (dev->xlJob.formJob)
    return BeginRecording(dev, kHeldStoreSlots, kRecordHeld | kStoreShowRecords | kStoreEndRecords |
                                                    kStoreTransformRecords);
  // A booklet's pages are played onto the halves of its sides at the end:
  // two pages share one BeginPage and one EndPage there.
  if (s.booklet) {
    if (!PageStoreActive(dev)) {
      if (StartPageStore(dev, 0, kHeldStoreSlots) != 0) return -1;
      // Sides come out face down unless the device stacks booklets face up.
      dev->jobSettings.bookletFaceDown = IsCapabilitySupported(dev, kCapBookletOrderFaceUp) ? 0 : 1;
    }
    return BeginRecording(dev, kHeldStoreSlots, kRecordBooklet);
  }
  if (s.poster || s.holdPages)
    return BeginRecording(dev, s.holdPages ? kHeldStoreSlots : 1, s.poster ? kRecordPoster : kRecordHeld);
  // Automatic colour: the sheet is held until its drawing has shown whether
  // it has colour, so that its BeginPage says so.
  return BeginRecording(dev, 1, kRecordColourProbe);
}

int BeginHeldRecording(XlDevData* dev) {
  // A booklet's store holds its pages alone: they are placed on halves.
  if (dev == nullptr || !dev->jobSettings.holdPages || dev->jobSettings.booklet) return 0;
  return BeginRecording(dev, kHeldStoreSlots, kRecordHeld);
}

int EndSheetRecording(XlDevData* dev) {
  if (dev == nullptr || XlOutputState(dev) == nullptr || !(dev->jobPage.pageStoreState & kStoreRecording)) return 0;
  const JobSettings& s = dev->jobSettings;
  if (!s.poster && !s.booklet && !s.holdPages && !dev->xlJob.formJob) return FlushPageStore(dev);
  const uint32_t page = NextStoredPage(dev);
  if (dev->xlJob.layoutChanged) return EndPageRecording(dev, page) != 0 ? -1 : 0;
  // A full signature of a booklet that is not held goes out at once.
  if (s.booklet) return EndBookletPage(dev, page) != 0 ? -1 : 0;
  int result = EndPageRecording(dev, page);
  if (s.poster && !s.holdPages) {
    if (result == 0) result = OutputPosterTiles(dev, page);
    result |= DiscardPageStore(dev);
  }
  return result != 0 ? -1 : 0;
}

int OutputHeldCopies(XlDevData* dev) {
  if (dev == nullptr) return -1;
  const JobSettings& s = dev->jobSettings;
  const int copies = s.driverCollation && s.copies > 0 ? s.copies : 1;
  int result = 0;
  // Manual duplex on the Selvor platform: the core's first pass prints one
  // half of every copy's sides, the second, once the stack is turned, the
  // other half.
  const bool passes = IsSelvorPlatform() && s.manualDuplex;
  JobPageState& job = dev->jobPage;
  for (int pass = passes ? kPassFront : 0; pass <= (passes ? kPassBack : 0) && result == 0; ++pass) {
    job.passFlags = (job.passFlags & ~(kPassFront | kPassBack)) | pass;
    // Each copy closes with its end sheet: on top of the copy's stack, so
    // first when the sheets go out last first.
    for (int copy = 1; copy <= copies && result == 0; ++copy) {
      job.copyNumber = copy;
      if (copy > 1 && s.reverseOrder) result |= SeparatorStep(dev, dev->pageLayout.paperSource, 1);
      // The end sheet lies on the finished stack: after the second pass.
      const bool endSheet = pass != kPassFront;
      if (s.reverseOrder && endSheet) result |= InsertEndSheet(dev);
      result |= s.booklet ? FlushBookletPages(dev) : OutputStoredPages(dev);
      if (!s.reverseOrder && endSheet) result |= InsertEndSheet(dev);
    }
  }
  job.passFlags &= ~(kPassFront | kPassBack);
  return result != 0 ? -1 : 0;
}
