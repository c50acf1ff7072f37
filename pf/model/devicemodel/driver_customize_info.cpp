/*
 * Works out whether the driver counts as customized and keeps the result. Detection runs on the
 * first query or save, and again after a failure; only a failed read of the printer's data leaves
 * the state undetermined. Saving writes the kind back to the value that detection falls back to.
 */
#include "model/devicemodel/driver_customize_info.h"

#include "description/driver/printer_data.h"
#include "model/lite/dm_lite_access.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

bool CDriverCustomizeInfo::ReadKeyword(const char* keyword, std::string* out) {
  if (manager_) return manager_->GetDescriptionString(keyword, out) == S_OK;
  if (lite_) return lite_->GetGlobalAttribute(keyword, out) == S_OK;
  return access_->GetNthText(nullptr, keyword, 0, out);
}

bool CDriverCustomizeInfo::DetectCustomizedDriver() {
  kind_ = kNotCustomized;
  if (manager_ || access_ || lite_) {
    std::string text;
    // A non-empty *PDCTID: wins, so *CustomizedDriver: is read only when that one is missing or
    // empty.
    if (ReadKeyword("*PDCTID:", &text) && !text.empty()) {
      kind_ = kPdctId;
    } else if (ReadKeyword("*CustomizedDriver:", &text) && text == "True") {
      kind_ = kCustomizedDriver;
    }
    determined_ = 1;
    return true;
  }
  DWORD value = kNotCustomized;
  if (!GetPrinterDataDword(printer_, u"", u"CustomizedDriver", &value)) return false;
  kind_ = value;
  determined_ = 1;
  return true;
}

bool CDriverCustomizeInfo::GetCustomizedDriverState(bool* determined) {
  bool ok = determined_ != 0;
  if (!ok) ok = DetectCustomizedDriver();
  if (determined) *determined = ok;
  return kind_ != kNotCustomized;
}

void CDriverCustomizeInfo::SaveCustomizedDriverState() {
  if (!determined_ && !DetectCustomizedDriver()) return;
  SetPrinterDataDword(printer_, u"", u"CustomizedDriver", kind_);
}

}  // namespace Qvpf
