/*
 * Answers whether a paper source may be used with the job's paper type and the given paper.
 * PaperSourceAllowsDuplex passes the current side's source and paper to IsPaperTypeSelectable,
 * which tests the tray first and the type setting last, both through IsSettingOptionEnabled. Where
 * the device data has no matching entry the answer is yes, so only an explicit entry switches
 * something off.
 */
#include "module/pagestore/paper_type_check.h"

#include <memory>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/entry/common_exports.h"
#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr uint16_t kInterposerSource = 7;
constexpr uint16_t kBypassSource = 4;
constexpr uint32_t kEnabledByteVersion = 0x200;  // tray and type entries carry it from this format on
constexpr char kBypassTypeFeature[] = "BypassPaperType";
constexpr char kDuplexTypeMacro[] = "@CM_PaperType_CanSelectWhen_Duplex";

struct RecordFree {
  // The callee wants the pointer's address; it gets the deleter's own parameter, so the unique_ptr
  // itself is not touched.
  void operator()(DeviceDataRecord* record) const { FreeDeviceDataRecord(&record, -1); }
};

bool RefusesDuplex(const LayoutPaperRecord* paper) { return paper != nullptr && paper->duplexAllowed == 0; }

// The bypass tray's paper type is one the description lets through with
// duplex; a type that cannot be read is not checked.
bool BypassTypeAllowsDuplex(DEVDATA* devdata) {
  char type[256];
  if (!ReadOptionString(devdata, kBypassTypeFeature, type, sizeof type)) return true;
  auto inMacro = CommonExport<PFN_CwrapperIsExistTargetInMacro>(kIsExistTargetInMacro);
  // A plug-in without this export refuses the type, whereas an unreadable option above lets it
  // pass.
  return inMacro != nullptr && inMacro(devdata->pdev, kDuplexTypeMacro, kBypassTypeFeature, type) != 0;
}

}  // namespace

BOOL IsSettingOptionEnabled(DEVDATA* devdata, uint16_t value, uint16_t query) {
  if (devdata == nullptr || devdata->deviceData == nullptr) return TRUE;
  DeviceDataRecord* found = nullptr;
  uint16_t kind = 0;
  if (QueryDeviceDataValue(false, &devdata->deviceData->main, &devdata->deviceData->companion, query, &value, &kind,
                           &found) != kDdOk ||
      found == nullptr)
    return TRUE;
  const std::unique_ptr<DeviceDataRecord, RecordFree> record(found);
  // Only these two kinds are PaperSourceRecord, so this test must stay ahead of the cast below.
  if (record->kind != kDdSourceKind && record->kind != kDdSecondSourceKind) return TRUE;
  // The version of the device data this record came from: another
  // printer's files opened since must not decide for this one.
  if (devdata->deviceData->main.formatVersion < kEnabledByteVersion) return TRUE;
  const auto& entry = static_cast<const PaperSourceRecord&>(*record);
  // An entry without the attribute counts as on; only a stored 0 means off.
  return !entry.attribute || *entry.attribute != 0 ? TRUE : FALSE;
}

BOOL IsPaperTypeSelectable(DEVDATA* devdata, const LayoutPaperRecord* paper, uint16_t paperSource) {
  if (devdata == nullptr) return FALSE;
  // The interposer is not looked up in the device data; its paper alone decides, and a null paper
  // passes.
  if (paperSource == kInterposerSource) {
    if (RefusesDuplex(paper)) return FALSE;
  } else {
    if (paperSource != 0 && !IsSettingOptionEnabled(devdata, paperSource, kOptionQuerySource)) return FALSE;
    if (paperSource == kBypassSource && (RefusesDuplex(paper) || !BypassTypeAllowsDuplex(devdata))) return FALSE;
  }
  // Stays 0, meaning nothing to check, when the read stores no value.
  int64_t type = 0;
  ReadSettingNumber(devdata, SettingId::kPaperType, &type);
  if (type == 0) return TRUE;
  return IsSettingOptionEnabled(devdata, static_cast<uint16_t>(type), kOptionQueryPaperType);
}

bool PaperSourceAllowsDuplex(DEVDATA* devdata) {
  if (devdata == nullptr) return false;
  const PageLayout& layout = devdata->pageLayout;
  return IsPaperTypeSelectable(devdata, &layout.outputPaper, layout.paperSource) != FALSE;
}
