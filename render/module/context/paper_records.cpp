/*
 * Chooses the document's paper and the sheet the printer feeds, and works out size and printable
 * area for both. Answers are sought in turn from the plug-in's exports, the spooler's forms, the
 * DEVMODE settings and the device data, with the printer's default paper as the last resort.
 * InitPaperRecords fills the document paper first because the output paper is chosen by its size
 * and record, and turns the document for landscape only after both are done. Each paper owns its
 * sizeRecord: a record found by a lookup is either handed to KeepRecord or freed on the spot.
 */
#include "module/context/paper_records.h"

#include <cstdlib>
#include <cstring>

#include "module/context/spooler_queries.h"
#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/entry/common_exports.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"
#include "velwin/devmode.h"

namespace {

constexpr uint16_t kDefaultPaperMarker = 256;  // "the input paper": record 262

const PaperSizeRecord* AsPaper(const DeviceDataRecord* record) {
  // A checked downcast: a null record or one of another kind gives null instead of being read as a
  // paper size.
  return record != nullptr && record->kind == kDdPaperKind ? static_cast<const PaperSizeRecord*>(record) : nullptr;
}

void FreeRecord(DeviceDataRecord** record) {
  if (*record != nullptr) FreeDeviceDataRecord(record, kDdPaperKind);
  *record = nullptr;
}

void KeepRecord(PaperRecord* paper, DeviceDataRecord* record, uint32_t spoolerForm) {
  // Ownership passes to the paper here. The old record is freed unless it is the very one being
  // kept, which would otherwise be left dangling.
  if (paper->sizeRecord != nullptr && paper->sizeRecord != record) FreeRecord(&paper->sizeRecord);
  paper->sizeRecord = record;
  paper->spoolerForm = spoolerForm;
}

DeviceDataFile* MainOf(DEVDATA* devdata) {
  return devdata->deviceData != nullptr ? &devdata->deviceData->main : nullptr;
}
DeviceDataFile* CompanionOf(DEVDATA* devdata) {
  return devdata->deviceData != nullptr ? &devdata->deviceData->companion : nullptr;
}

int FindRecord(DEVDATA* devdata, uint16_t id, DeviceDataRecord** record) {
  // A record found here belongs to the caller, who must keep or free it.
  return FindPaperSizeRecord(MainOf(devdata), CompanionOf(devdata), id, record);
}

// The custom paper record through the device data's paper query.
int FindCustomRecord(DEVDATA* devdata, DeviceDataRecord** record) {
  const uint16_t id = kCustomPaperId;
  return QueryDeviceDataValue(false, MainOf(devdata), CompanionOf(devdata), kDdQueryPaper, &id, nullptr, record);
}

// Printable area from the record's margins, paper width and height in 0.1 mm.
void SetPrintableFromMargins(PaperRecord* paper, const uint16_t leading[2], const uint16_t trailing[2], uint32_t width,
                             uint32_t height) {
  paper->left = TenthMmToPaperUnits(leading[0]);
  paper->top = TenthMmToPaperUnits(leading[1]);
  // Edges are measured from the top-left corner, so the trailing margin is taken off the size, and
  // a margin larger than the paper gives 0 instead of wrapping. Width 2100 with trailing margin 42
  // gives 2058 tenths, stored as 149342 units.
  paper->right = TenthMmToPaperUnits(width >= trailing[0] ? width - trailing[0] : 0);
  paper->bottom = TenthMmToPaperUnits(height >= trailing[1] ? height - trailing[1] : 0);
}

void CopyFormName(WCHAR* target, const WCHAR* source) {
  // Clearing all 32 characters and copying at most 31 keeps the name terminated. A null source
  // leaves it empty.
  std::memset(target, 0, 32 * sizeof(WCHAR));
  for (int i = 0; source != nullptr && i < 31 && source[i] != 0; ++i) target[i] = source[i];
}

void CopyFormName(WCHAR* target, const std::u16string& source) { CopyFormName(target, source.c_str()); }

bool HasFormName(const PaperRecord& paper) { return paper.formName[0] != 0; }

// Paper size and area of a size in 0.1 mm; with a form name, the spooler's
// form of that name gives the size.
bool SetPaperFromSize(DEVDATA* devdata, PaperRecord* paper, uint32_t width, uint32_t height, const WCHAR* formName) {
  if (formName != nullptr && formName[0] != 0) {
    FormSize form{};
    if (GetFormSize(devdata->printer, formName, 0, &form) != kFormOk) return false;
    width = form.width;
    height = form.height;
  } else if (width == 0 || height == 0) {
    return false;
  }
  paper->width = TenthMmToPaperUnits(width);
  paper->height = TenthMmToPaperUnits(height);
  // The margins come from the custom paper record even for a named form. The size is already
  // written when this fails, so callers go on to another source that overwrites it, ending with
  // SetDefaultPaper.
  return ComputeUserPaperArea(devdata, paper, width, height) == 1;
}

// The printer's default paper: its size and margins; the record is not kept.
bool SetDefaultPaper(DEVDATA* devdata, PaperRecord* paper) {
  auto getDefault = CommonExport<PFN_CWGetDefaultPaperSize>(kGetDefaultPaperSize);
  if (getDefault == nullptr) return false;
  const WORD id = getDefault(devdata->pdev, nullptr, 0);
  DeviceDataRecord* record = nullptr;
  if (FindRecord(devdata, id, &record) != kDdOk) return false;
  const PaperSizeRecord* p = AsPaper(record);
  paper->width = TenthMmToPaperUnits(p->pairs[0][0].a);
  paper->height = TenthMmToPaperUnits(p->pairs[0][0].b);
  uint16_t leading[2], trailing[2];
  GetFormMargins(record, IsEdgeToEdge(devdata), leading, trailing);
  SetPrintableFromMargins(paper, leading, trailing, p->pairs[0][0].a, p->pairs[0][0].b);
  // Only numbers were taken from the record, so it is released and the paper's own sizeRecord is
  // left as it was.
  FreeRecord(&record);
  return true;
}

// Name, size and area of a paper-size record; the record is kept.
void FillPaperFromRecord(DEVDATA* devdata, PaperRecord* paper, DeviceDataRecord* record, uint32_t spoolerForm) {
  const PaperSizeRecord* p = AsPaper(record);
  CopyFormName(paper->formName, p->name.value_or(u""));
  const SizePair size = p->pairs[0][0];
  paper->width = TenthMmToPaperUnits(size.a);
  paper->height = TenthMmToPaperUnits(size.b);
  // Edge to edge makes the whole sheet printable; otherwise the record's margins apply.
  if (IsEdgeToEdge(devdata)) {
    paper->left = paper->top = 0;
    paper->right = paper->width;
    paper->bottom = paper->height;
  } else {
    uint16_t leading[2], trailing[2];
    GetFormMargins(record, false, leading, trailing);
    SetPrintableFromMargins(paper, leading, trailing, size.a, size.b);
  }
  paper->landscape = 0;
  KeepRecord(paper, record, spoolerForm);
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Step 6 of the document paper: the custom paper record, else the default.
int KeepCustomRecordOrDefault(DEVDATA* devdata, PaperRecord* paper) {
  DeviceDataRecord* record = nullptr;
  // When the custom record exists it is merely attached, and the size and area already in the
  // paper stand. Without it the default paper overwrites them.
  if (FindRecord(devdata, kCustomPaperId, &record) != kDdOk) return SetDefaultPaper(devdata, paper) ? 1 : 0;
  KeepRecord(paper, record, 0);
  return 1;
}

// Tries the sources from the most specific to the least and returns 1 at the first that gives a
// full description, 0 if even the default paper fails. The result is always unturned; landscape is
// applied later by InitPaperRecords.
int InitDocumentPaper(DEVDATA* devdata) {
  PaperRecord* paper = &devdata->documentPaper;
  void* pdev = devdata->pdev;
  const uint32_t mask = GetDevmodeFields(devdata);
  const bool edge = IsEdgeToEdge(devdata);
  auto inputId = CommonExport<PFN_CWGetPaperID>(kGetInputPaperID);
  auto optionName = CommonExport<PFN_CWGetPaperOptionName>(kGetInputPaperOptionName);
  auto formName = CommonExport<PFN_CWGetPaperFormName>(kGetPaperFormName);
  auto dimension = CommonExport<PFN_CWGetPaperDimensionSize>(kGetPaperDimensionSize);
  auto imageable = CommonExport<PFN_CWGetPaperImageableArea>(kGetPaperImageableArea);
  auto idFromSize = CommonExport<PFN_CWGetPaperIDfromSize>(kGetPaperIDfromSize);
  // All six exports are required up front, before the paper is touched.
  if (!inputId || !optionName || !formName || !dimension || !imageable || !idFromSize) return 0;

  const WORD paperId = inputId(pdev);
  optionName(pdev, paper->optionName, sizeof paper->optionName);
  paper->optionName[sizeof paper->optionName - 1] = 0;
  // The DEVMODE's form name stands in only when the plug-in gives none and the DEVMODE marks the
  // field as set.
  if (!formName(pdev, paper->optionName, paper->formName) && (mask & DM_FORMNAME)) {
    CopyFormName(paper->formName,
                 reinterpret_cast<const WCHAR*>(QuerySettingValue(devdata, nullptr, SettingId::kFormName, 6)));
  }
  paper->formName[31] = 0;

  // The paper's own record when the spooler knows its form.
  if (paperId != 0 && paperId != kDefaultPaperMarker) {
    DeviceDataRecord* record = nullptr;
    if (FindRecord(devdata, paperId, &record) == kDdOk) {
      FormSize form{};
      if (HasFormName(*paper) && GetFormSize(devdata->printer, paper->formName, 0, &form) == kFormOk) {
        int w = 0, h = 0;
        // The form's own size stands when the plug-in gives none.
        uint32_t widthTenths = form.width, heightTenths = form.height;
        // The plug-in's dimensions are in microns and give the paper size directly: 215900 is 8.5
        // inches, or 156672 units. The printable area below is still computed from the spooler
        // form's size.
        if (dimension(pdev, paper->optionName, &w, &h) && w > 0 && h > 0) {
          paper->width = MicronsToPaperUnits(static_cast<uint32_t>(w));
          paper->height = MicronsToPaperUnits(static_cast<uint32_t>(h));
        } else {
          paper->width = TenthMmToPaperUnits(widthTenths);
          paper->height = TenthMmToPaperUnits(heightTenths);
        }
        uint16_t leading[2], trailing[2];
        GetFormMargins(record, edge, leading, trailing);
        SetPrintableFromMargins(paper, leading, trailing, widthTenths, heightTenths);
        KeepRecord(paper, record, 0);
        return 1;
      }
      // The record is known but the spooler does not know the form, so the record is released
      // before the next source is tried.
      FreeRecord(&record);
    }
  }

  // The plug-in's dimensions and imageable area.
  int w = 0, h = 0, a = 0, b = 0, c = 0, d = 0;
  // All six numbers must be usable; a single zero sends the search on to the DEVMODE.
  if (dimension(pdev, paper->optionName, &w, &h) && w > 0 && h > 0 &&
      imageable(pdev, paper->optionName, &a, &b, &c, &d) && a != 0 && b != 0 && c != 0 && d != 0) {
    paper->width = MicronsToPaperUnits(static_cast<uint32_t>(w));
    paper->height = MicronsToPaperUnits(static_cast<uint32_t>(h));
    // The area arrives in the order left, bottom, right, top. Taking absolute values keeps a
    // negative coordinate from becoming a huge unsigned length.
    paper->left = MicronsToPaperUnits(static_cast<uint32_t>(std::abs(a)));
    paper->bottom = MicronsToPaperUnits(static_cast<uint32_t>(std::abs(b)));
    paper->right = MicronsToPaperUnits(static_cast<uint32_t>(std::abs(c)));
    paper->top = MicronsToPaperUnits(static_cast<uint32_t>(std::abs(d)));
    // Option names starting with QVC skip the search by size and go straight to the custom record.
    // For the rest, a record matching the size is preferred.
    if (!StartsWith(paper->optionName, "QVC")) {
      const WORD sizeId = idFromSize(pdev, w, h);
      DeviceDataRecord* record = nullptr;
      if (sizeId != 0 && FindRecord(devdata, sizeId, &record) == kDdOk) {
        KeepRecord(paper, record, 0);
        return 1;
      }
    }
    return KeepCustomRecordOrDefault(devdata, paper);
  }

  // The DEVMODE's size, its form, or its paper-size number.
  const int32_t width = ReadSettingNumber(devdata, SettingId::kPaperWidth);
  const int32_t length = ReadSettingNumber(devdata, SettingId::kPaperLength);
  // One of the two field bits is enough, but both lengths must be positive. The null form name
  // makes these numbers count instead of a spooler form.
  bool sized = (mask & (DM_PAPERLENGTH | DM_PAPERWIDTH)) && width > 0 && length > 0 &&
               SetPaperFromSize(devdata, paper, static_cast<uint32_t>(width), static_cast<uint32_t>(length), nullptr);
  // The form name is a second choice, used only when the explicit size was absent or could not be
  // applied.
  if (!sized && (mask & DM_FORMNAME) && HasFormName(*paper)) {
    FormSize form{};
    sized = GetFormSize(devdata->printer, paper->formName, 0, &form) == kFormOk &&
            SetPaperFromSize(devdata, paper, form.width, form.height, paper->formName);
  }
  if (!sized) {
    const int32_t paperSize = ReadSettingNumber(devdata, SettingId::kPaperSize);
    if (!(mask & DM_PAPERSIZE) || paperSize <= 0 || devdata->printer == nullptr)
      return SetDefaultPaper(devdata, paper) ? 1 : 0;
    FormSize form{};
    // With no name given, the spooler's form is looked up by the paper-size number.
    if (GetFormSize(devdata->printer, nullptr, static_cast<DWORD>(paperSize), &form) != kFormOk)
      return SetDefaultPaper(devdata, paper) ? 1 : 0;
    CopyFormName(paper->formName, form.name);
    if (!SetPaperFromSize(devdata, paper, form.width, form.height, paper->formName))
      return SetDefaultPaper(devdata, paper) ? 1 : 0;
  }
  return KeepCustomRecordOrDefault(devdata, paper);
}

// The output paper from the printer's default paper record.
int FillFromDefaultRecord(DEVDATA* devdata, PaperRecord* output) {
  auto getDefault = CommonExport<PFN_CWGetDefaultPaperSize>(kGetDefaultPaperSize);
  auto formName = CommonExport<PFN_CWGetPaperFormName>(kGetPaperFormName);
  if (getDefault == nullptr || formName == nullptr) return 0;
  char option[32] = {};
  const WORD id = getDefault(devdata->pdev, option, sizeof option);
  option[sizeof option - 1] = 0;
  DeviceDataRecord* record = nullptr;
  if (FindRecord(devdata, id, &record) != kDdOk) return 0;
  // This must come before the two copies below: it writes the record's own name, which the
  // plug-in's form name then replaces if there is one. It also takes over the record.
  FillPaperFromRecord(devdata, output, record, 1);
  std::memcpy(output->optionName, option, sizeof option);
  WCHAR name[32] = {};
  if (formName(devdata->pdev, option, name)) CopyFormName(output->formName, name);
  return 1;
}

// Copies the document paper into the output paper, keeping `record`.
void CopyDocumentPaper(DEVDATA* devdata, DeviceDataRecord* record) {
  DeviceDataRecord* old = devdata->outputPaper.sizeRecord;
  devdata->outputPaper = devdata->documentPaper;
  // The structure copy brought along the document's record pointer. Putting the old one back lets
  // KeepRecord free what the output paper owned and stops both papers from owning one record.
  devdata->outputPaper.sizeRecord = old;
  KeepRecord(&devdata->outputPaper, record, 0);
}

// Tries the sheet named by the settings, then the document paper's record, then the custom record,
// then the printer's default. It reads the document paper's size and record, so InitDocumentPaper
// must have run and the paper must not be turned yet.
int InitOutputPaper(DEVDATA* devdata) {
  PaperRecord* output = &devdata->outputPaper;
  const PaperRecord& document = devdata->documentPaper;
  void* pdev = devdata->pdev;
  const bool edge = IsEdgeToEdge(devdata);
  auto outputId = CommonExport<PFN_CWGetPaperID>(kGetOutputPaperID);
  auto optionName = CommonExport<PFN_CWGetPaperOptionName>(kGetOutputPaperOptionName);
  auto dimension = CommonExport<PFN_CWGetPaperDimensionSize>(kGetOutputPaperDimensionSize);
  auto formName = CommonExport<PFN_CWGetPaperFormName>(kGetPaperFormName);
  if (!outputId || !optionName || !dimension || !formName) return 0;

  // The output paper the settings name.
  if (ReadSettingNumber(devdata, SettingId::kOutputPaperSize) != kCustomPaperKind) {
    WORD id = outputId(pdev);
    // The marker is not looked up as an id of its own; it stands for the custom paper record.
    if (id == kDefaultPaperMarker) id = kCustomPaperId;
    DeviceDataRecord* record = nullptr;
    if (FindRecord(devdata, id, &record) == kDdOk) {
      int w = 0, h = 0;
      if (optionName(pdev, output->optionName, sizeof output->optionName) &&
          dimension(pdev, output->optionName, &w, &h) && w > 0 && h > 0) {
        output->optionName[sizeof output->optionName - 1] = 0;
        // Rounding to 0.1 mm comes first, so the paper size and the printable edges derive from
        // the same numbers: 209970 microns becomes 2100.
        const uint32_t widthTenths = ThousandthsMmToTenthMm(static_cast<uint32_t>(w));
        const uint32_t heightTenths = ThousandthsMmToTenthMm(static_cast<uint32_t>(h));
        output->width = TenthMmToPaperUnits(widthTenths);
        output->height = TenthMmToPaperUnits(heightTenths);
        uint16_t leading[2], trailing[2];
        GetFormMargins(record, edge, leading, trailing);
        SetPrintableFromMargins(output, leading, trailing, widthTenths, heightTenths);
        // A local buffer keeps the earlier form name intact when the plug-in has none to give.
        WCHAR name[32] = {};
        if (formName(pdev, output->optionName, name)) CopyFormName(output->formName, name);
        KeepRecord(output, record, 0);
        return 1;
      }
      FreeRecord(&record);
    }
  }

  // The document paper's record.
  DeviceDataRecord* record = nullptr;
  // The record is looked up again by id so that the output paper gets one of its own. A document
  // paper without a record, as SetDefaultPaper can leave it, starts from the custom record.
  const int found = document.sizeRecord != nullptr ? FindRecord(devdata, document.sizeRecord->id, &record)
                                                   : FindRecord(devdata, kCustomPaperId, &record);
  if (found == kDdOk) {
    const PaperSizeRecord* p = AsPaper(record);
    // A record with this selector is not used for the sheet; the printer's default paper takes its
    // place.
    if (p->selector == 0xFFFF) {
      FreeRecord(&record);
      auto getDefault = CommonExport<PFN_CWGetDefaultPaperSize>(kGetDefaultPaperSize);
      if (getDefault == nullptr) return 0;
      DeviceDataRecord* fallback = nullptr;
      if (FindRecord(devdata, getDefault(pdev, nullptr, 0), &fallback) != kDdOk) return 0;
      const SizePair size = AsPaper(fallback)->pairs[0][0];
      // One side too long is enough to choose the default sheet itself. With a default of 2100 by
      // 2970, a document of 2970 by 4200 gets that sheet, while one of 1480 by 2100 keeps its own
      // size.
      if (TenthMmToPaperUnits(size.a) < document.width || TenthMmToPaperUnits(size.b) < document.height) {
        FillPaperFromRecord(devdata, output, fallback, 1);
      } else {
        // The document paper fits on the default sheet: the output paper is
        // the document's size (left zero, it would give placement nothing).
        CopyDocumentPaper(devdata, fallback);
        // Set after the copy, because CopyDocumentPaper stores 0 here.
        output->spoolerForm = 1;
      }
      return 1;
    }
    const SizePair* printable = p->pairs[1];
    // Equal smallest and largest printable sizes mean a fixed format, which is accepted without a
    // range check. Otherwise the document must lie within the record's range.
    const bool fixed = printable[0].a == printable[1].a && printable[0].b == printable[1].b;
    if (fixed || PaperSizeFitsRecord(record, document.width, document.height)) {
      CopyDocumentPaper(devdata, record);
      return 1;
    }
    FreeRecord(&record);
  } else if (found != kDdNotFound) {
    // Only a plain "not found" may go on to the custom record; any other result ends the search as
    // a failure.
    return 0;
  }

  // The custom paper record when the document paper fits it.
  if (FindCustomRecord(devdata, &record) == kDdOk) {
    if (PaperSizeFitsRecord(record, document.width, document.height)) {
      CopyDocumentPaper(devdata, record);
      return 1;
    }
    FreeRecord(&record);
  }
  return FillFromDefaultRecord(devdata, output);
}

}  // namespace

int FindPaperSizeRecord(DeviceDataFile* main, DeviceDataFile* companion, uint16_t id, DeviceDataRecord** record) {
  if (record == nullptr) return kDdFailed;
  *record = nullptr;
  // Records are reached by position, not by id, so they are walked from 1 until the id matches.
  // The lookup's first failure ends the walk and is returned as it is; if none comes, the 16-bit
  // counter wraps to 0 after 65535 and stops the loop.
  for (uint16_t n = 1; n != 0; ++n) {
    DeviceDataRecord* candidate = nullptr;
    const int result = LookupDeviceDataItem(false, main, companion, kDdPaperKind, n, &candidate);
    if (result != kDdOk) return result;
    if (candidate->id == id) {
      *record = candidate;
      return kDdOk;
    }
    // Each record that does not match is released before the next is fetched.
    FreeRecord(&candidate);
  }
  return kDdNotFound;
}

int GetFormMargins(const DeviceDataRecord* record, bool edgeToEdge, uint16_t leading[2], uint16_t trailing[2]) {
  // The margins are zeroed before any check, so they are defined even when 0 is returned. Index 0
  // belongs to the width and index 1 to the height.
  leading[0] = leading[1] = trailing[0] = trailing[1] = 0;
  const PaperSizeRecord* paper = AsPaper(record);
  if (paper == nullptr) return 0;
  if (edgeToEdge) return 1;
  leading[0] = paper->pairs[2][0].a;
  leading[1] = paper->pairs[2][0].b;
  trailing[0] = paper->pairs[2][1].a;
  trailing[1] = paper->pairs[2][1].b;
  return 1;
}

bool PaperSizeFitsRecord(const DeviceDataRecord* record, uint32_t width, uint32_t height) {
  const PaperSizeRecord* paper = AsPaper(record);
  if (paper == nullptr) return false;
  const SizePair smallest = paper->pairs[0][0], largest = paper->pairs[0][1];
  // Both limits are inclusive, and they are converted with the same truncation as the paper's
  // size, so a size equal to a limit in 0.1 mm still fits.
  return width >= TenthMmToPaperUnits(smallest.a) && width <= TenthMmToPaperUnits(largest.a) &&
         height >= TenthMmToPaperUnits(smallest.b) && height <= TenthMmToPaperUnits(largest.b);
}

int ComputeUserPaperArea(DEVDATA* devdata, PaperRecord* paper, uint32_t width, uint32_t height) {
  DeviceDataRecord* record = nullptr;
  if (FindCustomRecord(devdata, &record) != kDdOk) return 0;
  uint16_t leading[2], trailing[2];
  GetFormMargins(record, IsEdgeToEdge(devdata), leading, trailing);
  // Copied by value because the record is freed on the next line.
  const SizePair largest = AsPaper(record)->pairs[1][1];
  FreeRecord(&record);

  auto getAttribute = CommonExport<PFN_CwrapperGetGlobalAttribute>(kGetGlobalAttribute);
  char text[256] = {};
  if (getAttribute == nullptr || !getAttribute(devdata->pdev, "*RMUserPaperUnit:", sizeof text, text)) return 0;
  text[sizeof text - 1] = 0;
  // Text that is not a number gives 0, which turns off the unit adjustment below.
  const long unit = std::strtol(text, nullptr, 10);

  uint32_t left = leading[0], top = leading[1], right = trailing[0], bottom = trailing[1];
  // Paper wider than the largest printable width plus margins gets that width centred, the odd
  // tenth going to the left. With a largest width of 3000 and margins of 42, paper 3201 wide gets
  // 101 on the left and 100 on the right. The condition also ensures the subtractions cannot wrap.
  if (largest.a + right + left < width) {
    left = (width - largest.a + 1) / 2;
    right = width - largest.a - left;
  }
  if (largest.b + bottom + top < height) {
    top = (height - largest.b + 1) / 2;
    bottom = height - largest.b - top;
  }
  if (unit > 1) {
    // What the paper size leaves over after whole units is added to the far margins: width 2105
    // with unit 10 adds 5 on the right.
    right += width % static_cast<uint32_t>(unit);
    bottom += height % static_cast<uint32_t>(unit);
  }
  paper->left = TenthMmToPaperUnits(left);
  paper->top = TenthMmToPaperUnits(top);
  // Until here right and bottom were margins; the record stores them as distances from the
  // top-left corner, with 0 as the floor.
  paper->right = TenthMmToPaperUnits(width > right ? width - right : 0);
  paper->bottom = TenthMmToPaperUnits(height > bottom ? height - bottom : 0);
  return 1;
}

void TurnPaperRecord(PaperRecord* paper) {
  // The old edges are saved first because each assignment below overwrites one that is still
  // needed. Paper of 2100 by 2970 with left 40, top 60, right 2050, bottom 2900 becomes 2970 by
  // 2100 with left 60, top 50, right 2900, bottom 2060.
  const uint32_t left = paper->left, top = paper->top, right = paper->right, bottom = paper->bottom;
  const uint32_t width = paper->width;
  paper->left = top;
  paper->top = width >= right ? width - right : 0;
  paper->right = bottom;
  paper->bottom = width >= left ? width - left : 0;
  paper->width = paper->height;
  paper->height = width;
  paper->landscape = 1;
}

void ReleasePaperRecord(PaperRecord* paper) {
  // The pointer is cleared as well, so a second release does nothing.
  if (paper != nullptr) FreeRecord(&paper->sizeRecord);
}

int InitPaperRecords(DEVDATA* devdata) {
  if (devdata == nullptr || devdata->deviceData == nullptr) return 0;
  if (!InitDocumentPaper(devdata)) return 0;
  // Runs before the turn below, since the fit tests compare the document's size with unturned
  // records. On failure the document paper still holds its record until ReleasePaperRecord.
  if (!InitOutputPaper(devdata)) return 0;
  if (ReadSettingNumber(devdata, SettingId::kOrientation) == kOrientationLandscape)
    TurnPaperRecord(&devdata->documentPaper);
  return 1;
}
