#include "module/placement/page_layout.h"

#include <algorithm>
#include <utility>

#include "module/placement/setting_or_zero.h"
#include "module/settings/capabilities.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr uint32_t kCapConstBoxPrint = 0xFFFF002A;

int64_t ByteSetting(DEVDATA* devdata, uint16_t id) {
  int64_t value = 0;
  return ReadSettingNumberAs(devdata, id, 8, 1, &value) ? value : 0;
}

// The paper fields common to both records; margins are the caller's.
void FillFromForm(const FormGeometry& form, LayoutPaperRecord* record) {
  record->paperCode = form.paperCode;
  record->width = FormUnitsToTenthMm(form.width);
  record->height = FormUnitsToTenthMm(form.height);
  const uint32_t printableWidth = form.printableRight > form.printableLeft ? form.printableRight - form.printableLeft : 0;
  const uint32_t printableHeight =
      form.printableBottom > form.printableTop ? form.printableBottom - form.printableTop : 0;
  record->printableWidth = FormUnitsToTenthMm(printableWidth);
  record->printableHeight = FormUnitsToTenthMm(printableHeight);
  if (form.landscape) {
    std::swap(record->width, record->height);
    std::swap(record->printableWidth, record->printableHeight);
  }
  record->originX = static_cast<int16_t>((record->width - record->printableWidth + 1) / 2);
  record->originY = static_cast<int16_t>((record->height - record->printableHeight + 1) / 2);
  record->originCorrectionX = 0;
  record->originCorrectionY = 0;
}

// The user's print margins (read at enable; a zeroed record when they
// were not). They name the sheet's sides, as the page record does: the
// record stays upright in landscape and the placement turns both.
bool UserMarginsOfSheet(const InputMarginInfo& info, EscapeMargins* out) {
  if (info.paperId == 0) return false;
  const auto tenths = [](uint16_t v) { return static_cast<int16_t>(std::min<uint16_t>(v, INT16_MAX)); };
  *out = {tenths(info.left), tenths(info.right), tenths(info.top), tenths(info.bottom)};
  return true;
}

void CentredMargins(LayoutPaperRecord* r) {
  r->leftMargin = r->originX;
  r->rightMargin = static_cast<int16_t>(r->width - r->originX - r->printableWidth);
  r->topMargin = r->originY;
  r->bottomMargin = static_cast<int16_t>(r->height - r->originY - r->printableHeight);
}

// 1 portrait, 2 landscape; anything else fails.
bool OrientationOf(int64_t value, int32_t* landscape) {
  if (value != 1 && value != 2) return false;
  *landscape = value == 2 ? 1 : 0;
  return true;
}

// A sheet of the page's own paper keeps the user's margins where the page
// has them: upright alike, or turned back when the page was turned onto it.
void SheetFollowsPageMargins(const LayoutPaperRecord& page, LayoutPaperRecord* sheet) {
  const bool alike = sheet->width == page.width && sheet->height == page.height &&
                     sheet->printableWidth == page.printableWidth && sheet->printableHeight == page.printableHeight;
  const bool turned = sheet->width == page.height && sheet->height == page.width &&
                      sheet->printableWidth == page.printableHeight && sheet->printableHeight == page.printableWidth;
  if (alike) {
    sheet->leftMargin = page.leftMargin;
    sheet->rightMargin = page.rightMargin;
    sheet->topMargin = page.topMargin;
    sheet->bottomMargin = page.bottomMargin;
  } else if (turned) {
    sheet->leftMargin = page.topMargin;
    sheet->rightMargin = page.bottomMargin;
    sheet->topMargin = page.rightMargin;
    sheet->bottomMargin = page.leftMargin;
  } else {
    return;
  }
  sheet->originX = sheet->leftMargin;
  sheet->originY = sheet->topMargin;
  sheet->originCorrectionY = static_cast<int16_t>(sheet->topMargin - sheet->bottomMargin);
}

struct Grid {
  uint16_t pages, columns, rows;
};
constexpr Grid kGrids[] = {{1, 1, 1}, {2, 1, 2}, {4, 2, 2}, {8, 2, 4}, {9, 3, 3}, {16, 4, 4}, {32, 4, 8}};

// The binding margin and creep of a booklet job; false on an invalid
// binding or a creep margin outside its option's limits. Limits that the
// description does not give leave the values as set.
bool ReadBookletLayout(DEVDATA* devdata, PageLayout* layout) {
  layout->halfSheetMode = layout->pagesPerSheet > 1;
  layout->creepOn = SettingOrZero(devdata, SettingId::kCreepOn) != 0;
  layout->creepFlag = SettingOrZero(devdata, SettingId::kCenterMarginAuto) != 0;
  layout->bindingMarginOn = SettingOrZero(devdata, SettingId::kCenterMargin) != 0;
  layout->bindingMargin = layout->bindingMarginOn ? static_cast<int16_t>(SettingOrZero(devdata, SettingId::kBindingMargin)) : 0;
  const int64_t binding = SettingOrZero(devdata, SettingId::kBinding);
  if (binding != 0 && binding != 1) return false;
  layout->bookletBinding = binding == 0 ? 1 : 2;
  static constexpr struct {
    uint16_t id;
    const char* limits;
  } kCreepByThickness[] = {{4370, "NormalPaperCreepSize"}, {4371, "ThickPaperCreepSize"}, {481, "CreepSize"}};
  const int64_t thickness = ByteSetting(devdata, SettingId::kCreepThickness);
  layout->creepAmount = 0;
  if (thickness >= 0 && thickness <= 2) {
    const auto& source = kCreepByThickness[thickness];
    int64_t amount = SettingOrZero(devdata, source.id);
    int low = 0, high = 0;
    if (GetFeatureValueRange(devdata->pdev, source.limits, &low, &high)) amount = std::clamp<int64_t>(amount, low, high);
    layout->creepAmount = static_cast<int32_t>(amount);
  }
  const int64_t margin = SettingOrZero(devdata, SettingId::kCreepMargin);
  int low = 0, high = 0;
  if (GetFeatureValueRange(devdata->pdev, "CreepMarginSize", &low, &high) && (margin < low || margin > high))
    return false;
  layout->creepMargin = static_cast<int32_t>(margin);
  return true;
}

}  // namespace

int16_t FormUnitsToTenthMm(uint32_t value) {
  return static_cast<int16_t>((static_cast<uint64_t>(value) * 254 + 9216) / 18432);
}

int ReadCurrentPaper(DEVDATA* devdata, const FormGeometry& form, const EscapeMargins* margins, PageLayout* layout,
                     int* customForm) {
  if (devdata == nullptr || layout == nullptr) return -1;
  LayoutPaperRecord& r = layout->pagePaper;
  FillFromForm(form, &r);
  r.duplexAllowed = 1;
  if (devdata->jobSettings.borderless) {
    r.originX = r.originY = 0;
    r.printableWidth = r.width;
    r.printableHeight = r.height;
  }
  CentredMargins(&r);
  EscapeMargins user{};
  if (margins == nullptr && UserMarginsOfSheet(devdata->marginInfo, &user)) margins = &user;
  if (devdata->jobSettings.customMargins && margins != nullptr && margins->left + margins->right < r.width &&
      margins->top + margins->bottom < r.height) {
    r.leftMargin = margins->left;
    r.rightMargin = margins->right;
    r.topMargin = margins->top;
    r.bottomMargin = margins->bottom;
    // The printable area shrank by these margins already; its corner is
    // where they end, not the centre of the paper.
    r.originX = margins->left;
    r.originY = margins->top;
    r.originCorrectionX = static_cast<int16_t>(margins->left - margins->right);
    r.originCorrectionY = static_cast<int16_t>(margins->top - margins->bottom);
  }
  if (customForm != nullptr) *customForm = form.customForm;
  return OrientationOf(SettingOrZero(devdata, SettingId::kOrientation), &layout->orientation) ? 0 : -1;
}

void ReadPaperRecord(const FormGeometry& form, const PaperDuplexEntry* entry, LayoutPaperRecord* record) {
  if (record == nullptr) return;
  FillFromForm(form, record);
  record->leftMargin = record->rightMargin = record->originX;
  record->topMargin = record->bottomMargin = record->originY;
  if (entry == nullptr) return;
  if (entry->duplex == 0) {
    record->duplexAllowed = 0;
  } else if (entry->duplex == 2) {
    record->duplexAllowed = record->width >= entry->minWidth && record->width <= entry->maxWidth &&
                            record->height >= entry->minHeight && record->height <= entry->maxHeight;
  } else {
    record->duplexAllowed = 1;
  }
}

int ReadPageLayout(DEVDATA* devdata, PageLayout* layout) {
  if (devdata == nullptr || layout == nullptr) return -1;
  const JobSettings& job = devdata->jobSettings;
  const bool posterOrBooklet = job.poster || job.booklet;
  const bool mailbox = job.jobType == kJobTypeMailbox;
  bool valid = true;
  if (job.customMargins && devdata->marginInfo.paperId != 0) SheetFollowsPageMargins(layout->pagePaper, &layout->outputPaper);

  const int64_t rotate = ByteSetting(devdata, SettingId::kRotatePage);
  valid = valid && rotate >= 0 && rotate <= 3;
  layout->rotate180Mode = static_cast<int32_t>(rotate);

  const int64_t duplex = SettingOrZero(devdata, SettingId::kDuplex);
  layout->duplexBinding = 0;
  if (layout->outputPaper.duplexAllowed && duplex != 1) {
    if (duplex == 2) layout->duplexBinding = 2;
    else if (duplex == 3) layout->duplexBinding = 1;
    else valid = false;
  }
  if (posterOrBooklet || mailbox) layout->duplexBinding = 0;

  static constexpr int32_t kOffsetModes[] = {0, 1, 2, 1, 4, 3, 3, 2, 4};  // by setting 267
  const int64_t offset = SettingOrZero(devdata, SettingId::kBindingEdge);
  layout->offsetMode = offset >= 0 && offset <= 8 ? kOffsetModes[offset] : 0;
  valid = valid && offset >= 0 && offset <= 8;
  if (posterOrBooklet || (mailbox && IsCapabilitySupported(devdata, kCapConstBoxPrint))) layout->offsetMode = 0;
  layout->frontOffset = layout->offsetMode ? static_cast<int16_t>(SettingOrZero(devdata, SettingId::kFrontOffset)) : 0;
  layout->backOffset = layout->offsetMode ? static_cast<int16_t>(SettingOrZero(devdata, SettingId::kBackOffset)) : 0;

  layout->zoomOn = SettingOrZero(devdata, SettingId::kZoomOn) != 0;
  const int64_t zoom = layout->zoomOn ? SettingOrZero(devdata, SettingId::kZoom) : 100;
  valid = valid && zoom >= 25 && zoom <= 400;
  layout->zoom = static_cast<uint16_t>(zoom);
  layout->customScaleOn = 0;
  layout->customScaleX = layout->customScaleY = 10000;
  layout->shrinkInsteadOfShift = layout->zoomOn ? 0 : SettingOrZero(devdata, SettingId::kShrinkInsteadOfShift) != 0;

  const int64_t order = SettingOrZero(devdata, SettingId::kNupType);
  valid = valid && order >= 0 && order <= 6;
  layout->nupOrder = job.poster ? 0 : static_cast<int32_t>(order);
  const int64_t pages = SettingOrZero(devdata, SettingId::kNupPages);
  const Grid* grid = nullptr;
  for (const Grid& g : kGrids)
    if (g.pages == pages) grid = &g;
  valid = valid && grid != nullptr;
  if (job.poster || grid == nullptr) grid = &kGrids[0];
  layout->pagesPerSheet = grid->pages;
  layout->columns = grid->columns;
  layout->rows = grid->rows;
  layout->rotatedGrid = grid->pages == 2 || grid->pages == 8 || grid->pages == 32;

  int64_t sheet = SettingOrZero(devdata, SettingId::kSheetOrientation);
  if (sheet == 0) sheet = SettingOrZero(devdata, SettingId::kOrientation);
  valid = OrientationOf(sheet, &layout->landscapeSheet) && valid;
  layout->cellsLandscape = layout->landscapeSheet != layout->rotatedGrid;

  const int64_t resolution = SettingOrZero(devdata, SettingId::kResolutionX);
  layout->resolutionX = layout->resolutionY = resolution < 1 ? 600 : static_cast<uint16_t>(resolution);
  layout->posterTilesX = job.poster ? job.posterTilesX : 1;
  layout->posterTilesY = job.poster ? job.posterTilesY : 1;

  const int64_t alignment = SettingOrZero(devdata, SettingId::kPageAlignment);
  layout->alignment = !job.poster && alignment >= 1 && alignment <= 4 ? static_cast<int32_t>(alignment) : 0;
  layout->customMargins = job.customMargins;
  const int64_t gutter = ByteSetting(devdata, SettingId::kGutterMode);
  layout->gutterMode = gutter == 1 || gutter == 2 ? static_cast<int32_t>(gutter) : 0;
  layout->gutterX = layout->gutterMode == 1 ? static_cast<uint16_t>(SettingOrZero(devdata, SettingId::kGutterX)) : 0;
  layout->gutterY = layout->gutterMode == 1 ? static_cast<uint16_t>(SettingOrZero(devdata, SettingId::kGutterY)) : 0;
  if (job.booklet) valid = ReadBookletLayout(devdata, layout) && valid;
  return valid ? 0 : -1;
}
