/*
 * Puts out the cover sheet of one fax destination as a page of its own within the job.
 * OutputFaxCoverPage reads the fax paper, derives a plain layout from the live one, picks the
 * sheet to print on and has DrawCover run the page from start to end. The layout in devdata is
 * shared state that the called functions read, so it is swapped while the cover is drawn and put
 * back afterwards, whether drawing worked or not. The job flags for an open side and an open
 * logical page are raised and cleared along the same path.
 */
#include "module/job/fax/fax_cover_page.h"

#include <vector>

#include "module/context/paper_records.h"
#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/entry/module_services.h"
#include "module/graphics/page_composer.h"
#include "module/job/fax/fax_cover_draw.h"
#include "module/job/fax/fax_cover_text.h"
#include "module/job/fax/fax_jobs.h"
#include "module/job/job_flow.h"
#include "module/job/page_setup.h"
#include "module/output/output_state.h"
#include "module/pagestore/page_store.h"
#include "module/placement/page_layout.h"
#include "module/placement/page_matrix.h"
#include "module/placement/paper_feed.h"

namespace {

constexpr int kFaxPaperItem = 10;
constexpr int kCoverFormItem = 28;
constexpr uint16_t kCoverPaperSource = 7;
constexpr uint16_t kCoverResolution = 600;
constexpr int kCoverColour = 1;
constexpr int kCoverPageSetupMode = 2;

}  // namespace

// Starts from a copy, so whatever is not reset here carries over from the job. One upright page
// per sheet at 100 percent remains, without offsets, gutter or rotation; the caller fills in the
// output paper and its source.
PageLayout FaxCoverLayout(const PageLayout& live, const LayoutPaperRecord& faxPaper) {
  PageLayout cover = live;
  cover.pagePaper = faxPaper;
  cover.orientation = 0;
  cover.pagesPerSheet = 1;
  cover.columns = cover.rows = 1;
  cover.rotatedGrid = 0;
  cover.zoomOn = 0;
  cover.zoom = 100;
  cover.customScaleOn = 0;
  cover.duplexBinding = 0;
  cover.offsetMode = 0;
  cover.frontOffset = cover.backOffset = 0;
  cover.nupOrder = 0;
  cover.alignment = 0;
  cover.gutterMode = 0;
  cover.gutterX = cover.gutterY = 0;
  cover.rotate180Mode = 0;
  cover.resolutionX = cover.resolutionY = kCoverResolution;
  return cover;
}

int FaxCoverOutputPaper(DEVDATA* devdata, const FaxPaper& fax, FaxPaper* out) {
  const FaxRequest& request = devdata->faxRequest;
  // A cover sent alone, or one that uses the document name, goes on the fax paper itself.
  // Otherwise a paper given in the request wins over the job's output paper.
  if (request.coverOnly != 0 || request.coverTextKind == kFaxCoverDocumentName) {
    *out = fax;
    return 0;
  }
  if (request.coverPaperGiven != 0) {
    out->paper = request.coverPaper;
    out->kind = request.coverPaperKind;
    // Adding a half before the cut rounds to the nearest millimetre: 215.9 becomes 216.
    out->widthMm = static_cast<uint16_t>(request.coverPaperWidthMm + 0.5f);
    out->heightMm = static_cast<uint16_t>(request.coverPaperHeightMm + 0.5f);
    return 0;
  }
  ReadPaperRecord(FormOfPaper(devdata->outputPaper), nullptr, &out->paper);
  return GetPaperDimensionsMm(devdata, out->paper, &out->kind, &out->widthMm, &out->heightMm);
}

namespace {

// Works from whichever layout devdata holds at the moment, so it has to run again after each
// change to that layout.
int SetLogicalPageTransform(DEVDATA* devdata) {
  const PageLayout& layout = devdata->pageLayout;
  return ApplyNupPageTransform(layout, 0, 0, SideMatrixOptions(devdata, layout, 0), SetPageTransform, devdata);
}

// What the page holds, from its graphics mode to its texts; stops at the
// first failure.
int DrawCoverContent(DEVDATA* devdata, const FaxDestinationRecord& destination, const PageLayout& cover) {
  if (SetPageGraphicsMode(devdata) != 0) return -1;
  devdata->jobPage.jobFlags |= kJobLogicalPageOpen;
  const int textKind = devdata->faxRequest.coverTextKind;
  if (textKind == kFaxCoverDocumentName) {
    // The record names the form the device lays under the page; it draws
    // nothing, so a page the library draws at once goes without it.
    std::vector<uint8_t> name;
    if (BuildDocumentNameRecord(devdata, &name) < 0 || WriteCoverRecords(devdata, name) != 0) return -1;
  }
  // Only the resolution of the live layout is kept here; the caller holds the full copy and
  // restores it.
  const uint16_t resolutionX = devdata->pageLayout.resolutionX, resolutionY = devdata->pageLayout.resolutionY;
  devdata->pageLayout = cover;
  if (SetLogicalPageTransform(devdata) != 0) return -1;
  if (textKind == kFaxCoverFromForm) {
    const std::u16string path = GetFaxCoverFormPath(devdata);
    // A cover form that cannot be found or copied fails the page; it is not replaced by a cover
    // with texts alone.
    if (path.empty() || CopyFaxCoverFile(devdata, path.c_str()) != 0) return -1;
  }
  // The form was copied under the 600 dpi cover layout, while the texts are written at the job's
  // own resolution. The transform set earlier belongs to the old values, hence the second call.
  devdata->pageLayout.resolutionX = resolutionX;
  devdata->pageLayout.resolutionY = resolutionY;
  if (SetLogicalPageTransform(devdata) != 0 ||
      WriteFaxCoverFields(devdata, destination, devdata->faxRequest.destinationCount) != 0)
    return -1;
  // The texts go out ahead of the page the library ends next.
  return FlushOutputBuffer(devdata->output.state.get()) != 0 ? -1 : 0;
}

// The page from its set-up to its end. A page that was started is ended
// whatever became of its content, so the job's next page starts afresh; it
// is shown only when whole.
int DrawCover(DEVDATA* devdata, const FaxDestinationRecord& destination, const PageLayout& cover,
              const FaxPaper& output) {
  JobPageState& job = devdata->jobPage;
  job.pageSetupMode = kCoverPageSetupMode;
  job.pageColourKind = 1;
  if (StartComposerPage(devdata, 0) != 0) return -1;
  if (WritePageSetup(devdata, kCoverColour, 0, output.kind, output.widthMm, output.heightMm, kCoverPageSetupMode) != 0)
    return -1;
  int result = DrawCoverContent(devdata, destination, cover);
  job.jobFlags &= ~kJobLogicalPageOpen;
  if (result == 0) result = ShowComposerPage(devdata);
  // The bitwise or evaluates EndComposerPage even when result is already non-zero, where a logical
  // or would skip it. A failure of either step makes the total non-zero.
  return result | EndComposerPage(devdata);
}

}  // namespace

int GetFaxPaperRecord(DEVDATA* devdata, FaxPaper* paper) {
  if (devdata == nullptr || paper == nullptr) return -1;
  DeviceDataScope data(devdata->deviceData, devdata->printer);
  DeviceDataSet* set = data.get();
  if (set == nullptr) return -1;
  const int32_t id = GetPropertyInt(&set->main, kFaxPaperItem, 2, 0);
  // Paper IDs are 16 bits wide, so a value that would change in the cast below is refused, as is
  // 0.
  if (id <= 0 || id > 0xFFFF) return -1;
  DeviceDataRecord* record = nullptr;
  if (FindPaperSizeRecord(&set->main, &set->companion, static_cast<uint16_t>(id), &record) != kDdOk) return -1;
  const auto* size = static_cast<const PaperSizeRecord*>(record);
  // Copied out first, because size points into the record that is freed next.
  const SizePair sheet = size->pairs[0][0], printable = size->pairs[1][0];
  FreeDeviceDataRecord(&record, -1);
  // A printable area larger than the sheet would give negative origins and margins below.
  if (sheet.a == 0 || sheet.b == 0 || printable.a > sheet.a || printable.b > sheet.b) return -1;
  LayoutPaperRecord& p = paper->paper;
  p = LayoutPaperRecord{};
  p.paperCode = static_cast<uint16_t>(id);
  p.width = static_cast<int16_t>(sheet.a);
  p.height = static_cast<int16_t>(sheet.b);
  p.printableWidth = static_cast<int16_t>(printable.a);
  p.printableHeight = static_cast<int16_t>(printable.b);
  // Centres the printable area. The right and bottom margins take what is left, so an odd
  // difference still adds up: 2101 less 2000 gives an origin of 50 and a right margin of 51.
  p.originX = static_cast<int16_t>((sheet.a - printable.a) / 2);
  p.originY = static_cast<int16_t>((sheet.b - printable.b) / 2);
  p.leftMargin = p.originX;
  p.topMargin = p.originY;
  p.rightMargin = static_cast<int16_t>(p.width - p.printableWidth - p.originX);
  p.bottomMargin = static_cast<int16_t>(p.height - p.printableHeight - p.originY);
  return GetPaperDimensionsMm(devdata, p, &paper->kind, &paper->widthMm, &paper->heightMm);
}

std::u16string GetFaxCoverFormPath(DEVDATA* devdata) {
  if (devdata == nullptr) return {};
  DeviceDataScope data(devdata->deviceData, devdata->printer);
  if (data.get() == nullptr) return {};
  const std::optional<std::u16string> name = GetPropertyString(&data.get()->main, kCoverFormItem, 0);
  // The name comes from a data file: a file of the driver's folder only.
  if (!name || name->empty() || *name == u"." || *name == u".." ||
      name->find_first_of(u"\\/:") != std::u16string::npos)
    return {};
  WCHAR folder[kModulePathChars] = {};
  if (!GetDriverFolder(folder, kModulePathChars)) return {};
  // Joined as they are, so the folder text has to bring its own trailing separator.
  return std::u16string(folder) + *name;
}

int OutputFaxCoverPage(DEVDATA* devdata, const FaxDestinationRecord& destination) {
  if (devdata == nullptr || devdata->output.state == nullptr || devdata->output.composer == nullptr) return -1;
  FaxPaper fax;
  if (GetFaxPaperRecord(devdata, &fax) != 0) return -1;
  // A full copy, taken before the first change to devdata; the returns above it therefore have
  // nothing to undo.
  const PageLayout live = devdata->pageLayout;
  PageLayout cover = FaxCoverLayout(live, fax.paper);
  JobPageState& job = devdata->jobPage;
  job.jobFlags |= kJobSideOpen;
  FaxPaper output;
  int result = FaxCoverOutputPaper(devdata, fax, &output);
  if (result == 0) {
    cover.outputPaper = output.paper;
    cover.paperSource = kCoverPaperSource;
    // The page set-up reads the sheet and its tray from the live layout.
    devdata->pageLayout.outputPaper = output.paper;
    devdata->pageLayout.paperSource = kCoverPaperSource;
    result = DrawCover(devdata, destination, cover, output);
  }
  devdata->pageLayout = live;
  // Clears the logical page flag too, so both are down whichever step failed.
  job.jobFlags &= ~(kJobSideOpen | kJobLogicalPageOpen);
  return result != 0 ? -1 : 0;
}
