#include "pclxl/entry/xl_escapes.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "pclxl/encoder/xl_operators.h"
#include "module/graphics/paths/clip_conversion.h"
#include "module/job/job_flow.h"
#include "module/entry/escapes/escape_dispatch.h"
#include "pclxl/entry/xl_direct_blt.h"
#include "pclxl/entry/xl_guard.h"
#include "pclxl/job/held/held_pages.h"
#include "pclxl/job/pages/page_transform.h"
#include "pclxl/job/start/xl_document.h"
#include "module/pagestore/booklet/booklet_layout.h"
#include "module/pagestore/page_store.h"
#include "module/placement/escape_placement.h"
#include "module/settings/setting_numbers.h"
#include "pclxl/state/state_operators.h"
#include "module/trace/trace_log.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

constexpr ULONG kQueryEscSupport = 8;
constexpr uint16_t kPassThrough = 0x13;
constexpr uint16_t kGetTechnology = 0x14;
constexpr uint16_t kStampMode = 0x5003;
constexpr uint16_t kPaperOffset = 0x5004;
constexpr uint16_t kDirectBlt = 0x1072;
constexpr char kTechnology[] = "PCL6";  // with its zero: five bytes

constexpr uint16_t kGetHeaderFooter = 0x5006;
constexpr uint16_t kGetPageNumber = 0x500D;
constexpr ULONG kHeaderFooterSize = 768;
constexpr size_t kPageNumberField = 732;

bool Has(const XlDevData* dev, uint32_t bits) { return (dev->jobPage.jobFlags & bits) == bits; }

// The page number a header or footer prints: this module's side number is
// the side of a duplex sheet (0 or 1), so the sides output so far, counted
// from 1, take its place.
void PutPageNumber(const XlDevData& dev, uint16_t code, ULONG outSize, BYTE* out) {
  if (!out) return;
  const uint32_t sides = dev.jobPage.sheetCount < 0 ? 0u : static_cast<uint32_t>(dev.jobPage.sheetCount);
  const uint16_t page = static_cast<uint16_t>(std::min<uint32_t>(sides + 1, 0xFFFF));
  if (code == kGetHeaderFooter && outSize == kHeaderFooterSize) {
    std::memcpy(out + kPageNumberField, &page, sizeof page);
  } else if (code == kGetPageNumber && outSize >= sizeof(uint32_t)) {
    const uint32_t wide = page;
    std::memcpy(out, &wide, sizeof wide);
  }
}

// A stamp over a layout of several pages a sheet (or a booklet's page
// items switched with it) is drawn on the sheet, not into one page.
bool StampCoversLayout(const JobSettings& job) {
  return (job.bookletHeaderFooterSwitch && job.stampKindA) || (job.booklet && job.stampKindB) ||
         (job.pagesPerSheet > 1 && job.stampKindB);
}

XlMatrix ToXlMatrix(const PageMatrix& m) { return {m.a, m.b, m.c, m.d, m.e, m.f}; }

// 0.1 mm at `dpi` dots an inch.
LONG TenthMmToDots(int32_t tenths, uint16_t dpi) { return static_cast<LONG>(int64_t{tenths} * dpi / 254); }

}  // namespace

int HandleTechnologyEscape(XlDevData*, ULONG outSize, BYTE* out) {
  if (out == nullptr || outSize <= 4) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::memcpy(out, kTechnology, sizeof kTechnology);
  return 1;
}

int HandlePassThroughEscape(XlDevData* dev, ULONG inSize, const BYTE* in) {
  if (ReadSettingNumber(dev, SettingId::kPassThrough) == 0) return 0;
  if (in == nullptr || inSize < 2) return -1;
  // The data belong to a page: after its BeginPage.
  if (!Has(dev, kJobLogicalPageOpen) && XlEnsurePageStarted(dev) != 0) return -1;
  return XlPassThrough(dev, inSize, in);
}

int HandleStampModeEscape(XlDevData* dev, ULONG inSize, const BYTE* in, ULONG outSize, BYTE* out) {
  JobPageState& job = dev->jobPage;
  if (out != nullptr && outSize == sizeof(int32_t)) {
    const int32_t on = job.stampMode != 0 ? 1 : 0;
    std::memcpy(out, &on, sizeof on);
  }
  if (in == nullptr || inSize != sizeof(int32_t)) return 1;
  int32_t value = 0;
  std::memcpy(&value, in, sizeof value);
  if (value != 1) {
    const uint32_t open = kJobDocumentOpen | kJobOutputBegun | kJobSideOpen;
    if ((job.jobFlags & open) != open) return -1;
    job.stampMode = 0;
    return 1;
  }
  int result = 0;
  if (StampCoversLayout(dev->jobSettings)) {
    // The stamp is drawn over the whole sheet, not into the placed page:
    // the page's matrix is kept for later and the clip opened to the sheet.
    XlPageComposer* composer = dev->composer.get();
    if (composer == nullptr) return -1;
    static_assert(sizeof(dev->stampRectangle) == sizeof(composer->matrix.m));
    std::memcpy(dev->stampRectangle.data(), composer->matrix.m.data(), sizeof dev->stampRectangle);
    result |= XlSetClipToPage(dev);
    composer->matrix.valid = 0;
    const PageLayout& layout = dev->pageLayout;
    int32_t width = layout.outputPaper.printableWidth;
    int32_t height = layout.outputPaper.printableHeight;
    if (layout.landscapeSheet) std::swap(width, height);
    const POINTL extent{TenthMmToDots(width, layout.resolutionX), TenthMmToDots(height, layout.resolutionY)};
    result |= XlSetClipRectangle(dev, POINTL{0, 0}, extent);
    // The path layer's clip cache no longer holds what the page has.
    ResetClipState(dev);
  }
  job.stampMode = 1;
  return result != 0 ? -1 : 1;
}

int HandlePaperOffsetEscape(XlDevData* dev, ULONG inSize, const BYTE* in) {
  if (in == nullptr || inSize != 2 * sizeof(int32_t)) return 1;
  if (!Has(dev, kJobLogicalPageOpen) && XlEnsurePageStarted(dev) != 0) return -1;
  int result = FlushImageQueue(dev, false);
  int32_t offset[2] = {};
  std::memcpy(offset, in, sizeof offset);
  XlPageComposer* composer = dev->composer.get();
  if (composer == nullptr) return -1;
  const JobSettings& job = dev->jobSettings;
  // A stamp over a booklet's half sheets is kept to its half.
  const bool halfSheetStamp = dev->pageLayout.halfSheetMode && job.stampKindA && dev->jobPage.stampMode;
  if (halfSheetStamp) {
    PageMatrix sheet;
    if (EscapeOriginMatrix(dev, 0.0f, 0.0f, &sheet) != 0) return -1;
    result |= XlSetPageTransform(dev, ToXlMatrix(sheet));
    result |= XlSetClipToPage(dev);
    const PageLayout& layout = dev->pageLayout;
    const LayoutPaperRecord& paper = layout.outputPaper;
    HalfSheetPlacement half;
    if (ComputeHalfSheetPlacement(layout.resolutionX, paper, paper.originX, paper.originY, 0, 0, &half) != 0)
      return -1;
    const POINTL extent{static_cast<LONG>(half.target.right - half.target.left),
                        static_cast<LONG>(half.target.top - half.target.bottom)};
    result |= XlSetClipRectangle(dev, POINTL{0, 0}, extent);
    ResetClipState(dev);
  }
  // The page's own placement with its origin moved: the whole sheet as one
  // page, as the drawing of a stamp or header expects, wherever the page's
  // cell lies.
  PageMatrix placed;
  if (EscapeOriginMatrix(dev, static_cast<float>(offset[0]), static_cast<float>(offset[1]), &placed) != 0)
    return -1;
  const XlMatrix matrix = ToXlMatrix(placed);
  if ((halfSheetStamp ? XlSetPageTransform(dev, matrix) : SetPageMatrix(composer, matrix)) != 0) return -1;
  if (halfSheetStamp) {
    if (!Has(dev, kJobOutputBegun)) return -1;
    const uint32_t store = dev->jobPage.pageStoreState;
    // A held page's clip is opened where it is played, in its final place.
    if (store & kStoreRecording) {
      result |= RecordClipToPage(dev);
      dev->gs.clipState = kXlClipPage;
    } else {
      result |= XlSetClipToPage(dev);
    }
    ResetClipState(dev);
  } else if (!(job.bookletHeaderFooterSwitch && job.stampKindA)) {
    result |= XlSetClipToPage(dev);
    // The next page transform is sent again, whatever the matrix was.
    composer->matrix.valid = 0;
    // The path layer's clip cache would still hold the clip it set: it
    // starts again from the page at its next drawing.
    ResetClipState(dev);
  }
  return result != 0 ? -1 : 1;
}

ULONG DispatchEscape(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out) {
  const auto code = static_cast<uint16_t>(escape & 0xFFFF);
  const bool own = code == kGetTechnology || code == kPassThrough || code == kStampMode || code == kPaperOffset ||
                   code == kDirectBlt;
  if (surface != nullptr && escape != kQueryEscSupport && (code == kGetHeaderFooter || code == kGetPageNumber)) {
    const ULONG result = DispatchDrvEscape(surface, escape, inSize, in, outSize, out);
    if (const XlDevData* dev = GuardXlSurface(surface)) PutPageNumber(*dev, code, outSize, static_cast<BYTE*>(out));
    return result;
  }
  if (surface == nullptr || escape == kQueryEscSupport || !own)
    return DispatchDrvEscape(surface, escape, inSize, in, outSize, out);
  XlDevData* dev = GuardXlSurface(surface);
  if (dev == nullptr) return 0;
  TraceWrite("Escape = %s\n", EscapeName(code));
  const auto* input = static_cast<const BYTE*>(in);
  auto* output = static_cast<BYTE*>(out);
  int result = 0;
  switch (code) {
    case kGetTechnology: result = HandleTechnologyEscape(dev, outSize, output); break;
    case kPassThrough: result = HandlePassThroughEscape(dev, inSize, input); break;
    case kStampMode: result = HandleStampModeEscape(dev, inSize, input, outSize, output); break;
    case kDirectBlt: result = XlEscapeDirectBlt(EscapeCall{dev, inSize, input, outSize, output, false}); break;
    default: result = HandlePaperOffsetEscape(dev, inSize, input); break;
  }
  return static_cast<ULONG>(result);
}
