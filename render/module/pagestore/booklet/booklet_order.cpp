// Booklet sides, half-side pages and signatures.
#include "module/pagestore/booklet/booklet_order.h"

#include <algorithm>

#include "module/context/device_caps.h"
#include "module/entry/module_services.h"
#include "module/job/job_flow.h"
#include "module/output/output_state.h"
#include "module/pagestore/page_playback.h"
#include "module/pagestore/page_store.h"
#include "module/placement/paper_feed.h"

namespace {

constexpr int32_t kCoverFromTray = 1;
constexpr int32_t kSignaturesExact = 2;
constexpr int32_t kSignaturesBalanced = 1;

bool SelvorTunmo() { return IsSelvorPlatform() && IsTunmoPlatform(); }
bool ManualDuplexPasses(const DEVDATA* devdata) { return IsSelvorPlatform() && devdata->jobSettings.manualDuplex; }

}  // namespace

int32_t GetBookletSideCount(bool selvorTunmo, uint32_t first, uint32_t last, bool coverFlag) {
  if (last < first) return 0;
  if (!coverFlag || first != 0) return static_cast<int32_t>(2 * ((last - first + 4) / 4));
  return static_cast<int32_t>(2 * ((last + (selvorTunmo ? 7 : 6)) / 4)) - 1;
}

int32_t BookletPageForSide(bool selvorTunmo, uint32_t first, uint32_t last, uint32_t side, int binding, int half,
                           bool faceDown, bool coverFlag) {
  const int32_t g = GetBookletSideCount(selvorTunmo, first, last, coverFlag);
  const auto c = static_cast<int32_t>(side);
  int32_t p = c;
  if (coverFlag && first == 0 && (faceDown ? c != 0 : c == g - 1)) p = c + 1;
  const bool x = (((p & 1) != 0) != (binding == 1)) != (half == 1);
  const auto f = static_cast<int32_t>(first);
  const int32_t page = faceDown ? (x ? f + 2 * g - c - 1 : f + c) : (x ? f + g - c - 1 : f + g + c);
  return static_cast<uint16_t>(page) > static_cast<uint16_t>(last) ? kNoBookletPage : page;
}

std::vector<std::pair<uint32_t, uint32_t>> SplitBookletSignatures(uint32_t n, uint32_t sheets, bool reverse) {
  std::vector<std::pair<uint32_t, uint32_t>> list;
  if (n == 0) return list;
  const uint32_t total = (n + 3) / 4;
  // No sheet count: the booklet stays one signature.
  const uint32_t k = sheets == 0 ? 1 : (total + sheets - 1) / sheets;
  uint32_t start = 0;
  for (uint32_t i = 0; i < k && start < n; ++i) {
    const uint32_t own = total / k + (i < total % k ? 1 : 0);
    const uint32_t end = std::min(start + 4 * own, n) - 1;
    list.emplace_back(start, end);
    start = end + 1;
  }
  if (reverse) std::reverse(list.begin(), list.end());
  return list;
}

int OutputBookletRange(DEVDATA* devdata, uint32_t first, uint32_t last, uint32_t creepReference) {
  OutputState* state = devdata->output.state.get();
  JobPageState& job = devdata->jobPage;
  const JobSettings& s = devdata->jobSettings;
  if (state == nullptr || !(job.jobFlags & kJobOutputBegun) || last < first) return -1;
  if (state->storedPageCount == 0) return 0;
  const bool cover = s.bookletCoverFlag != 0;
  const int32_t g = GetBookletSideCount(SelvorTunmo(), first, last, cover);
  if (g < 1) return -1;
  uint32_t base = 0;
  auto largest = static_cast<uint32_t>((g - 1) / 2);
  if (largest < creepReference && first != 0 && BookletCreepOn(devdata)) {
    base = creepReference - largest;
    largest = creepReference;
  }
  const uint32_t pass = static_cast<uint32_t>(job.passFlags);
  // The counting pass only counts, whatever the platform: it runs while
  // the job header is made, before any page may go out.
  if (ManualDuplexPasses(devdata) || (pass & kPassCounting)) {
    job.countedSides = static_cast<uint16_t>(job.countedSides + g);
    if (pass & kPassCounting) return 0;
  }
  const int binding = BookletBinding(devdata);
  const bool faceDown = (s.bookletFaceDown != 0) != (s.reverseOrder != 0);
  int result = 0;
  for (int32_t side = 0; side < g && result == 0; ++side) {
    auto c = static_cast<uint32_t>(side);
    if (ManualDuplexPasses(devdata)) {
      c = ManualDuplexOrder(devdata, c, static_cast<uint32_t>(g), static_cast<uint32_t>(g - 1));
      if (((pass & kPassFront) && c % 2 == 0) || ((pass & kPassBack) && c % 2 == 1)) continue;
    }
    job.sideIndex = static_cast<uint16_t>(c % 2);
    const bool backTurned =
        BackSideRotationNeeded(devdata, devdata->pageLayout, devdata->pageLayout.paperSource, job.copyNumber) == 1;
    const int rotate = ((binding == 2) != (backTurned && job.sideIndex == 1)) ? 1 : 0;
    const int32_t u = BookletPageForSide(SelvorTunmo(), first, last, c, binding, 0, faceDown, cover);
    const int32_t v = BookletPageForSide(SelvorTunmo(), first, last, c, binding, 1, faceDown, cover);
    uint16_t sourceByte = kNoPaperSourceByte;
    uint16_t blankSource = devdata->pageLayout.paperSource;
    if (s.coverMode == kCoverFromTray && (u == 0 || v == 0 || (!cover && (u == 1 || v == 1)))) {
      const int byte = QueryDeviceDataByte(devdata, s.coverTray);
      sourceByte = static_cast<uint16_t>(byte < 0 ? 0 : byte);
      blankSource = s.coverTray;
    }
    const auto creep = static_cast<uint16_t>(base + c / 2);
    const auto top = static_cast<uint16_t>(largest);
    if (u == kNoBookletPage && v == kNoBookletPage) {
      if (!faceDown) result |= OutputBlankPage(devdata, blankSource);
    } else if (u == kNoBookletPage || v == kNoBookletPage) {
      const int half = u == kNoBookletPage ? 1 : 0;
      const int32_t page = half == 1 ? v : u;
      result |= OutputBookletSide(devdata, static_cast<uint32_t>(page), half, rotate, 0x1F, kNoSecondPage, top, creep,
                                  sourceByte);
    } else {
      const int highHalf = u > v ? 0 : 1;
      const int32_t high = u > v ? u : v, low = u > v ? v : u;
      result |= OutputBookletSide(devdata, static_cast<uint32_t>(high), highHalf, rotate,
                                  kPlaySetup | kPlayTransform, low, top, creep, sourceByte);
      if (result == 0)
        result |= OutputBookletSide(devdata, static_cast<uint32_t>(low), 1 - highHalf, rotate,
                                    kPlayShowPage | kPlayEndPage | kPlayTransform, high, top, creep, sourceByte);
    }
  }
  if (result == 0 && first == last && s.driverCollation && !s.pclNewSection)
    result |= OutputBlankPage(devdata, devdata->pageLayout.paperSource);
  result |= StartComposerPage(devdata, 0);
  return result != 0 ? -1 : 0;
}

int OutputBookletSignatures(DEVDATA* devdata) {
  OutputState* state = devdata->output.state.get();
  const JobSettings& s = devdata->jobSettings;
  if (state == nullptr || !(devdata->jobPage.jobFlags & kJobOutputBegun)) return -1;
  const uint32_t n = state->storedPageCount;
  if (n == 0) return 0;
  const uint32_t first = state->firstStoredPage;
  const uint32_t last = first + n - 1;
  const uint32_t sheets = s.sheetsPerSignature;
  const uint32_t creep = sheets != 0 ? sheets - 1 : 0;
  const bool cover = s.bookletCoverFlag != 0;
  bool reverse = s.reverseOrder != 0;
  if (ManualDuplexPasses(devdata) && (devdata->jobPage.passFlags & kPassFront) &&
      devdata->pageLayout.paperSource != kBypassTray)
    reverse = true;
  int result = 0;
  if (s.signatureMode == kSignaturesExact && s.holdPages && sheets > 0) {
    const uint32_t pages = 4 * sheets;
    const uint32_t count = cover ? (n + pages - 3) / pages : (n + pages - 1) / pages;
    std::vector<std::pair<uint32_t, uint32_t>> list;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t j = first + i * pages;
      if (j != 0 && cover) j -= 2;
      uint32_t end = (i == 0 && cover && first == 0) ? pages - 3 : j + pages - 1;
      if (i + 1 == count || end > last) end = last;
      list.emplace_back(j, end);
    }
    if (reverse) std::reverse(list.begin(), list.end());
    for (const auto& [from, to] : list)
      if (result == 0) result |= OutputBookletRange(devdata, from, to, creep);
  } else if (s.signatureMode == kSignaturesBalanced) {
    const auto list = SplitBookletSignatures(n, sheets, reverse);
    const uint32_t reference = list.empty() ? 0 : (list.front().second - list.front().first) / 4;
    for (const auto& [from, to] : list)
      if (result == 0) result |= OutputBookletRange(devdata, first + from, first + to, reference);
  } else {
    result |= OutputBookletRange(devdata, first, last, creep);
  }
  return result;
}

int EndBookletPage(DEVDATA* devdata) { return EndBookletPage(devdata, devdata->jobPage.sideNumber); }

int EndBookletPage(DEVDATA* devdata, uint32_t page) {
  OutputState* state = devdata->output.state.get();
  const JobSettings& s = devdata->jobSettings;
  if (state == nullptr) return -1;
  if (EndPageRecording(devdata, page) != 0) return -1;
  if (s.holdPages || s.signatureMode != kSignaturesExact || s.sheetsPerSignature == 0) return 0;
  const uint32_t first = state->firstStoredPage;
  const uint32_t last = first + state->storedPageCount - 1;
  const uint32_t pages = 4u * s.sheetsPerSignature;
  const bool full = s.bookletCoverFlag && first == 0 ? last + 1 >= pages - 2 : last - first + 1 >= pages;
  if (!full) return 0;
  int result = FlushBookletPages(devdata);
  result |= DiscardPageStore(devdata);
  return result != 0 ? -1 : 0;
}

int FlushBookletPages(DEVDATA* devdata) {
  if (!devdata->jobSettings.booklet || !PageStoreActive(devdata)) return 0;
  return OutputBookletSignatures(devdata);
}
