// Customized defaults pushed into a DEVMODE: into the core driver's features
// through its helper, else into the private part.
#include <cstring>
#include <string>
#include <vector>

#include "description/customize/customize.h"
#include "description/text/string_convert.h"
#include "model/devicemodel/driver_customize_info.h"
#include "model/lite/dm_lite_access.h"
#include "model/manager/device_model_mgr.h"
#include "storage/handler/devmode_handler.h"
#include "storage/modify/modify_devmode.h"

namespace Qvpf {
namespace {

const char* const kFirstUseFeatures[] = {"PaperSize", "PaperType",    "Resolution", "Duplex", "Collate",
                                         "Orientation", "ColorMode",  "InputBin",   "AppZoomValue",
                                         "TTOption",  "Copies",       "ICMMethod",  "ICMIntent"};
const char* const kLaterMergeFeatures[] = {"InputBin", "ColorMode", "TTOption", "PaperType"};
const char* const kPsJobFeatures[] = {"MetafileSpool", "MirroringImage", "NegativeImage",   "Orientation",
                                      "OutputPSFormat", "OutputPSLevel", "PageOrder",       "MultipleUp",
                                      "PSErrorHandler", "TTDownloadFormat", "ImageOrder"};
const char* const kPsPrinterFeatures[] = {"AddEuro",          "SendCtrlDAfter", "SendCtrlDBefore",
                                          "ConvertGraphicsTrueGray", "InstalledMemory", "JobTimeOut",
                                          "MaxFontSizeAsBitmap", "MinFontSizeAsOutline", "OutputProtocol",
                                          "UsedPSMemory",     "ConvertTextTrueGray", "WaitTimeOut"};

std::string FirstOf(const std::vector<std::string>& values) { return values.empty() ? std::string() : values[0]; }

HRESULT SendToCore(IPrintCoreHelper* helper, DEVMODEW* devmode, const std::string& feature,
                   const std::string& option) {
  if (!helper || !devmode) return E_FAIL;
  const PRINT_FEATURE_OPTION pair{feature.c_str(), option.c_str()};
  DWORD written = 0, result = 0;
  return helper->SetOptions(devmode, DWORD{devmode->dmSize} + devmode->dmDriverExtra, TRUE, &pair, 1, &written,
                            &result);
}

}  // namespace

bool CDevmodeHandler::IsCustomized(const char* feature, CDMLiteAccess* lite, bool firstUse) {
  CCustomizeInfo info(lite);
  return firstUse ? info.HasCustomDefault(feature) : info.IsLocked(feature);
}

bool CDevmodeHandler::ApplyCustomization(DEVMODEW* publicDevmode, void* privatePart, IPrintCoreHelper* helper) {
  bool determined = false;
  CDriverCustomizeInfo state(nullptr, nullptr, printer_);
  const bool customized = state.GetCustomizedDriverState(&determined);
  if (determined && !customized) return false;
  CDMLiteAccess* lite = PointLite(publicDevmode, privatePart, helper, false);
  if (!lite || !lite->IsDriverCustomized()) return false;
  const bool defaults = ApplyCustomDefaults(lite, helper, false);
  if (coreKind_ == kCoreUnidrv) return ApplyCustomInputBin(publicDevmode, lite, helper, false);
  return defaults;
}

bool CDevmodeHandler::ApplyCustomDefaults(CDMLiteAccess* lite, IPrintCoreHelper* helper, bool firstUse) {
  bool ok = true;
  if (firstUse) {
    for (const char* f : kFirstUseFeatures) ok = ApplyCustomDefault(lite, f, helper, true, false) && ok;
  } else {
    for (const char* f : kLaterMergeFeatures) ok = ApplyCustomDefault(lite, f, helper, false, false) && ok;
  }
  if (coreKind_ == kCoreUnidrv) {
    ok = ApplyCustomResolution(lite, firstUse) && ok;
    if (IsCustomized("TrueTypeFont", lite, firstUse)) {
      CModifyDevmode modify(lite);
      ok = modify.SyncTrueType("TTOption") && ok;
    }
  } else {
    for (const char* f : kPsJobFeatures) ok = ApplyCustomDefault(lite, f, helper, firstUse, true) && ok;
    ok = ApplyCustomResolution(lite, firstUse) && ok;
  }
  return ok;
}

bool CDevmodeHandler::ApplyCustomDefault(CDMLiteAccess* lite, const char* feature, IPrintCoreHelper* helper,
                                         bool firstUse, bool psJob) {
  const bool ps = coreKind_ == kCorePostScript;
  std::string f = feature;
  if (!ps && f == "InputBin") f = "DefaultSource";
  if (!IsCustomized(f.c_str(), lite, firstUse)) return true;
  std::string o;
  if (!CCustomizeInfo(lite).GetCustomDefault(f.c_str(), &o)) return false;
  const char* map = ps ? "*PPDKeywordMap:" : "*GPDKeywordMap:";
  std::vector<std::string> values;
  std::string k, v;
  if (lite->GetFeatureAttribute(f.c_str(), map, &values) == S_OK) k = FirstOf(values);
  values.clear();
  if (lite->GetOptionAttribute(f.c_str(), o.c_str(), map, &values) == S_OK) v = FirstOf(values);
  if (ps) {
    if (f == "MultipleUp") {
      k = "%PagePerSheet";
      values.clear();
      if (lite->GetOptionAttribute(f.c_str(), o.c_str(), "*DdmMap:", &values) == S_OK && !values.empty())
        v = IntToString(static_cast<LONG>(ParseUnsignedAuto(values[0].c_str())));
    } else if (f == "InputBin") {
      k = "InputSlot";
    }
    if (v.empty()) v = o;
  }
  const HRESULT hr = SendToCore(helper, lite->GetPublicDevmode(), k, v);
  if (SUCCEEDED(hr)) return true;
  if (k == "InputBin") {
    values.clear();
    if (lite->GetOptionAttribute(f.c_str(), v.c_str(), "*DdmMap:", &values) == S_OK && !values.empty())
      o = IntToString(static_cast<LONG>(ParseUnsignedAuto(values[0].c_str())));
  }
  if (f == "PaperType" || k == "InputSlot" || psJob) return false;
  return lite->SetOption(f.c_str(), o.c_str()) == S_OK;
}

bool CDevmodeHandler::ApplyCustomResolution(CDMLiteAccess* lite, bool firstUse) {
  const bool ps = coreKind_ == kCorePostScript;
  const char* feature = ps ? "Resolution" : "DriverResolution";
  std::string option;
  if (!IsCustomized(feature, lite, firstUse) || lite->GetOption(feature, &option) != S_OK) return true;
  int dpi = 0;
  if (ps) {
    if (option == "DPI600") dpi = 600;
    else if (option == "DPI1200") dpi = 1200;
    else return false;
  } else {
    if (option == "Auto") return true;
    static const std::pair<const char*, int> kUni[] = {
        {"dpi200", 200}, {"dpi300", 300}, {"dpi400", 400}, {"dpi600", 600}, {"dpi1200", 1200}};
    for (const auto& [name, value] : kUni)
      if (option == name) dpi = value;
    if (dpi == 0) return false;
  }
  const bool quality = lite->SetValue("PrintQuality", dpi) == S_OK;
  const bool y = lite->SetValue("YResolution", dpi) == S_OK;
  return quality && y;
}

bool CDevmodeHandler::ApplyCustomInputBin(DEVMODEW* publicDevmode, CDMLiteAccess* lite, IPrintCoreHelper* helper,
                                          bool firstUse) {
  if (coreKind_ == kCorePostScript) return true;
  std::string method;
  if (lite->GetOption("PaperTraySelectionMethod", &method) != S_OK || method != "Application") return true;
  std::vector<std::string> flags;
  CCustomizeState state;
  if (lite->GetFeatureAttribute("InputBin", "*CustomizeFlag:", &flags) == S_OK && !flags.empty())
    CCustomizeState::ParseFlags(&state, flags[0].c_str());
  std::string o;
  if (!(((firstUse && (state.flags & CCustomizeState::kDefault)) || (state.flags & CCustomizeState::kFixed)) &&
        CCustomizeInfo(lite).GetCustomDefault("InputBin", &o)))
    return true;
  if (SendToCore(helper, publicDevmode, "InputBin", o) == S_OK) return true;
  std::vector<std::string> map;
  if (lite->GetOptionAttribute("InputBin", o.c_str(), "*DdmMap:", &map) != S_OK || map.empty()) return true;
  return lite->SetValue("InputBin", static_cast<int>(ParseUnsignedAuto(map[0].c_str()))) == S_OK;
}

bool CDevmodeHandler::ApplyCustomizedPrinterSticky(IDeviceModelMgr* manager) {
  bool determined = false;
  CDriverCustomizeInfo state(nullptr, nullptr, printer_);
  if (!manager || coreKind_ != kCorePostScript || !state.GetCustomizedDriverState(&determined)) return false;
  CCustomizeInfo info(manager);
  bool last = true;
  for (const char* feature : kPsPrinterFeatures) {
    std::string option;
    if (!info.HasCustomDefault(feature) || !info.GetCustomDefault(feature, &option)) continue;
    last = manager->SetOption(feature, option) == S_OK;
  }
  return last;
}

}  // namespace Qvpf
