/*
 * Picks the tray for a side and tells the caller whether that changes the feed. DetectPaperChange
 * asks SelectPaperSource for the tray when it may vary, stores it in the layout, then brings the
 * output paper up to date and checks it for manual duplex. Cover progress lives in the job
 * settings and the first tray in the context, so calls have side effects. Side 0 must come first,
 * because later sides of booklets and N-up jobs reuse the tray it stored.
 */
#include "module/placement/paper_source.h"

#include <cstring>

#include "module/entry/module_services.h"
#include "module/placement/setting_or_zero.h"
#include "module/settings/capabilities.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr int64_t kSourceFromSecondTray = 15;   // setting 13: take setting 265
constexpr int64_t kSourceFromFirstTray = 258;   // setting 265: take setting 13
constexpr int32_t kFrontCover = 1;
constexpr int32_t kSelvorFrontCover = 3;
constexpr uint16_t kInterposerSource = 7;
constexpr uint32_t kCapInterposerByPdl = 0xFFFF0026;

static_assert(sizeof(LayoutPaperRecord) <= sizeof(JobPageState::savedPaper));

// Manual duplex on the Selvor platform prints all fronts, then all backs
// on the same sheets: the job's first output paper is kept, and a page on
// another paper cancels the manual duplex.
void KeepManualDuplexPaper(DEVDATA* devdata) {
  JobPageState& state = devdata->jobPage;
  const LayoutPaperRecord& out = devdata->pageLayout.outputPaper;
  static constexpr uint8_t kNone[sizeof state.savedPaper] = {};
  // All zero bytes mean that no paper is kept yet; the first call stores one and cannot cancel.
  if (std::memcmp(state.savedPaper, kNone, sizeof kNone) == 0) {
    std::memcpy(state.savedPaper, &out, sizeof out);
    return;
  }
  LayoutPaperRecord saved;
  std::memcpy(&saved, state.savedPaper, sizeof saved);
  // Only code and size count; papers that differ in other fields still match.
  if (saved.paperCode == out.paperCode && saved.width == out.width && saved.height == out.height) return;
  // Clearing the setting also stops further calls from DetectPaperChange while it stays 0; the
  // flag records the cancellation.
  devdata->jobSettings.manualDuplex = 0;
  state.passFlags |= kPassManualDuplexCancelled;
}

}  // namespace

bool IsFrontCoverMode(const JobSettings& job) {
  return job.coverMode == kFrontCover || (IsSelvorPlatform() && job.coverMode == kSelvorFrontCover);
}

uint16_t SelectPaperSource(DEVDATA* devdata, int side, PaperSourceContext* context) {
  if (devdata == nullptr || context == nullptr) return 0;
  JobSettings& job = devdata->jobSettings;
  int64_t selection = 0;
  ReadSettingNumberAs(devdata, SettingId::kSourceSelection, 8, 1, &selection);
  int64_t source = 0;
  // Front-cover mode survives only if the tray comes from setting 265. With setting 13 at 15 the
  // tray is read from 265 and the cover stays; at 4, tray 4 is used and the cover is dropped.
  if (selection != 2) {
    source = SettingOrZero(devdata, SettingId::kDefaultSource);
    if (source == kSourceFromSecondTray)
      source = SettingOrZero(devdata, SettingId::kPaperSource);
    else if (IsFrontCoverMode(job))
      job.coverMode = 0;
  } else {
    source = SettingOrZero(devdata, SettingId::kPaperSource);
    if (source == kSourceFromFirstTray) {
      source = SettingOrZero(devdata, SettingId::kDefaultSource);
      if (IsFrontCoverMode(job)) job.coverMode = 0;
    }
  }
  if (side == 0) {
    // Stored before the cover tray is put in, so later sides get the body's tray.
    context->firstSource = static_cast<uint16_t>(source);
    if (IsFrontCoverMode(job) && !context->coverTrayDuplexes) job.bookletCoverFlag = 1;
  }
  if (job.booklet || job.pagesPerSheet > 1) source = context->firstSource;
  if (IsFrontCoverMode(job)) {
    // The cover tray serves side 0, and side 1 only as the back of the same sheet. The first side
    // past that ends cover mode and keeps the body tray.
    if (side == 0 || (side == 1 && job.duplex == 2 && !job.bookletCoverFlag))
      source = job.coverTray;
    else
      job.coverMode = 0;
  }
  return static_cast<uint16_t>(source);
}

int DetectPaperChange(DEVDATA* devdata, int side, PaperSourceContext* context, bool customForm) {
  if (devdata == nullptr || context == nullptr) return 0;
  JobSettings& job = devdata->jobSettings;
  PageLayout& layout = devdata->pageLayout;
  int changed = 0;
  if (job.paperSourcePerPage || IsFrontCoverMode(job)) {
    // This call may clear the cover mode, so the interposer test below sees the updated value.
    const uint16_t source = SelectPaperSource(devdata, side, context);
    if (source != layout.paperSource) changed = 1;
    layout.paperSource = source;
  }
  const LayoutPaperRecord& page = layout.pagePaper;
  LayoutPaperRecord& out = layout.outputPaper;
  if (job.customPaper &&
      (page.paperCode != out.paperCode || page.width != out.width || page.height != out.height)) {
    // A custom form keeps its output paper; otherwise the page's paper is taken over whole,
    // margins included.
    if (!customForm) out = page;
    const bool interposerCover = job.coverMode == kFrontCover && IsCapabilitySupported(devdata, kCapInterposerByPdl) &&
                                 SettingOrZero(devdata, SettingId::kInterposerCover) == 1;
    // The interposer feeds the cover's back: a sheet of its own. Source 7
    // read from the tray setting is the automatic tray, which stays on the
    // sheet it started (a change there would print every back alone).
    if (interposerCover && side == 1 && job.duplex == 2 && SettingOrZero(devdata, SettingId::kPaperSource) == kInterposerSource) {
      layout.paperSource = kInterposerSource;
      changed = 1;
    }
  }
  // Runs last, so the comparison sees the output paper just updated.
  if (IsSelvorPlatform() && job.manualDuplex) KeepManualDuplexPaper(devdata);
  return changed;
}
