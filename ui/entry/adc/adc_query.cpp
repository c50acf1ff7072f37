// The device query's steps: choosing the back end, preparing and connecting
// the device, reading its address back and writing its answers into the
// printer's features.
#include <cstdlib>
#include <cstring>

#include "adc_back_ends.h"
#include "adc_information_control.h"
#include "bare_file_name.h"
#include "constraint/message/numbered.h"
#include "constraint/rule/cst_info.h"
#include "description/customize/customize.h"
#include "description/query/feature_queries.h"
#include "description/text/string_convert.h"
#include "printer_record.h"
#include "velwin/spooler.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

constexpr UINT kLanguageString = 8308;
constexpr UINT kQuerySucceeded = 30107;
constexpr UINT kQueryFailed = 30108;

// The diffusion values the device keeps, and the features they set.
struct Diffusion {
  const char* value;
  const char* feature;
};
constexpr Diffusion kDiffusions[] = {
    {"DiffusionValueOfInitialLightK", "Config_DiffusionValue_BlackLow"},
    {"DiffusionValueOfInitialLightC", "Config_DiffusionValue_CyanLow"},
    {"DiffusionValueOfInitialLightM", "Config_DiffusionValue_MagentaLow"},
    {"DiffusionValueOfInitialNormalK", "Config_DiffusionValue_BlackMid"},
    {"DiffusionValueOfInitialNormalC", "Config_DiffusionValue_CyanMid"},
    {"DiffusionValueOfInitialNormalM", "Config_DiffusionValue_MagentaMid"},
    {"DiffusionValueOfInitialDarkK", "Config_DiffusionValue_BlackHigh"},
    {"DiffusionValueOfInitialDarkC", "Config_DiffusionValue_CyanHigh"},
    {"DiffusionValueOfInitialDarkM", "Config_DiffusionValue_MagentaHigh"},
};

const char* const kCapsFlags[] = {"CapsOtherChanged", "CapsPapersChanged", "CapsInputBinsChanged",
                                  "CapsExtentChanged"};

// The folder (with its closing backslash) of the first dependent file of
// the printer's driver.
bool DriverFileFolder(HANDLE printer, std::string* folder) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
  if (needed < sizeof(DRIVER_INFO_3W)) return false;
  std::vector<BYTE> bytes(needed, 0);
  if (!GetPrinterDriverW(printer, nullptr, 3, bytes.data(), needed, &needed)) return false;
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(bytes.data());
  if (!info->pDependentFiles || info->pDependentFiles[0] == u'\0') return false;
  const std::u16string first(info->pDependentFiles);
  const size_t slash = first.find_last_of(u"\\/");
  if (slash == std::u16string::npos) return false;
  *folder = velwin::ToUtf8(first.substr(0, slash + 1));
  return true;
}

}  // namespace

std::unique_ptr<CADCInterface> CADCInfomationControl::MakeBackEnd(bool local) {
  if (local) return std::make_unique<CADCIFLocal>(data_, data_->GetPrinter());
  return std::make_unique<CADCIFNet>();
}

bool CADCInfomationControl::IsLocalAdcSupported() {
  std::string platform, oem, support;
  const bool family = (data_->GetOption("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor") ||
                      (data_->GetOption("pfsst_OEM", &oem) == S_OK && oem == "Tunmo");
  return family && data_->GetDescriptionString("*CapSupport_LOCAL_ADC:", &support) == S_OK && support == "True";
}

bool CADCInfomationControl::IsLocalPort() {
  if (backEnd_ || localKnown_) return local_;
  if (!IsLocalAdcSupported()) return false;
  std::vector<BYTE> bytes;
  local_ = false;
  if (ReadPrinterRecord<PRINTER_INFO_2W>(data_->GetPrinter(), 2, &bytes)) {
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(bytes.data());
    const std::u16string port = info->pPortName ? info->pPortName : u"";
    local_ = port == u"LPT1:" || port == u"LPT2:" || port == u"LPT3:" || port.rfind(u"USB", 0) == 0;
  }
  localKnown_ = true;
  return local_;
}

bool CADCInfomationControl::ReadPrinterInfo() {
  std::vector<BYTE> bytes;
  if (!ReadPrinterRecord<PRINTER_INFO_2W>(data_->GetPrinter(), 2, &bytes)) return false;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(bytes.data());
  driverName_ = info->pDriverName ? velwin::ToUtf8(info->pDriverName) : "";
  portName_ = info->pPortName ? velwin::ToUtf8(info->pPortName) : "";
  return true;
}

bool CADCInfomationControl::Prepare() {
  std::u16string strings;
  if (!data_->GetDefaultResourceDlls("String", &strings) || strings.empty()) return false;
  if (data_->GetOption("NetworkAddress", &networkAddress_) != S_OK) networkAddress_.clear();
  language_ = 0;
  std::u16string languageText;
  if (data_->LoadString(strings, kLanguageString, &languageText)) {
    const long number = std::strtol(velwin::ToUtf8(languageText).c_str(), nullptr, 10);
    if (number > 0 && number <= 0xFFFF) language_ = static_cast<uint16_t>(number);
  }
  if (!ReadPrinterInfo()) return false;
  libraryPath_.clear();
  std::string folder, library;
  const char* keyword = local_ ? "*DriverLocalADCDLL:" : "*DriverADCDLL:";
  if (DriverFileFolder(data_->GetPrinter(), &folder) && data_->GetDescriptionString(keyword, &library) == S_OK &&
      IsBareFileName(library))
    libraryPath_ = folder + library;
  if (libraryPath_.empty()) return false;
  auto text = [&](const char* key, std::string* out) {
    if (data_->GetDescriptionString(key, out) != S_OK) out->clear();
  };
  text("*AddResoDLL:", &addressLibrary_);
  text("*DeviceDLL:", &deviceLibrary_);
  text("*SysObjectID:", &objectPrefix_);
  if (data_->GetOption("CommunityName", &community_) != S_OK) community_.clear();
  return true;
}

uint32_t CADCInfomationControl::Connect() {
  if (!backEnd_->SetDllPath(libraryPath_.c_str())) return kADCFailed;
  void* device = backEnd_->OpenDevice(addressLibrary_.c_str(), deviceLibrary_.c_str());
  if (!device) return kADCFailed;
  auto fail = [&](uint32_t result) {
    backEnd_->CloseDevice(device);
    return result;
  };
  uint32_t result = 0;
  if (language_ != 0 && !ADCAnswered(result = backEnd_->SetAttribute(device, "_QVZADC_LangId", &language_)))
    return fail(result);
  result = backEnd_->SetAttribute(device, "_QVZADC_Mode", &mode_);
  if (!ADCAnswered(result)) return fail(result);
  if ((mode_ == kModeAddressOnly || mode_ == kModeSilent) && !networkAddress_.empty() &&
      !ADCAnswered(result = backEnd_->SetAttribute(device, "_QVZADC_EWSTryAddress", networkAddress_.c_str())))
    return fail(result);
  if (!ADCAnswered(result = backEnd_->SetAttribute(device, "_QVZADC_CommunityName", community_.c_str())))
    return fail(result);
  if (connectType_ != 0) backEnd_->SetAttribute(device, "_QVZADC_ADCConnectType", &connectType_);
  std::string platform;
  if (data_->GetOption("pfsst_DevicePF", &platform) == S_OK && platform == "Selvor") {
    mediaInfoType_ = 0;
    backEnd_->SetAttribute(device, "_QVZADC_MediaInfoType", &mediaInfoType_);
  }
  result = backEnd_->SelectDevice(device, owner_, portName_.c_str(), driverName_.c_str(), objectPrefix_.c_str());
  if (!ADCAnswered(result)) return fail(result);
  device_ = device;
  return result;
}

bool CADCInfomationControl::ReadAddress(uint32_t result) {
  std::string address;
  const bool connected = mode_ == kModeAddressOnly ? result == 0 : ADCAnswered(result);
  if (mode_ == kModeAddressOnly && !connected) return false;
  if (connected) {
    char buffer[256] = {};
    if (!ADCAnswered(backEnd_->GetValueString(device_, "_QVZADC_NetworkAddress", 0, buffer, sizeof buffer)))
      return false;
    address = buffer;
    if (mode_ == kModeInteractive) {
      char community[32] = {};
      if (!ADCAnswered(backEnd_->GetValueString(device_, "_QVZADC_CommunityName", 0, community, sizeof community)))
        return false;
      if (community_ != community) {
        community_ = community;
        data_->SetOption("CommunityName", community_);
      }
    }
  }
  // A failed interactive query clears the address.
  if (mode_ == kModeInteractive) data_->SetOption("NetworkAddress", address);
  networkAddress_ = address;
  return true;
}

void CADCInfomationControl::WriteOption(const std::string& feature, const std::string& option) {
  const bool taken = data_->SetOption(feature, option) == S_OK;
  written_.push_back({feature, option, taken});
}

bool CADCInfomationControl::LockedFeatureRefuses() {
  CCustomizeInfo customize(data_->GetDeviceModelMgr());
  for (const auto& [feature, option] : values_) {
    if (!customize.IsLocked(feature.c_str()) || customize.IsLockedToOption(feature.c_str(), option.c_str()))
      continue;
    std::u16string strings;
    if (data_->GetDefaultResourceDlls("String", &strings) && !strings.empty())
      CCstMessage_116(data_, strings, owner_).Show();
    values_.clear();
    return true;
  }
  return false;
}

bool CADCInfomationControl::ApplyDeviceValues() {
  written_.clear();
  std::vector<std::string> installable;
  if (data_->EnumOptions("InstallableOptionList", &installable, 0) != S_OK) installable.clear();
  values_.clear();
  MapInstallableOptions(installable);
  MapDualColorPrint();
  for (const Diffusion& diffusion : kDiffusions) {
    int32_t value = 0;
    if (!ADCAnswered(backEnd_->GetValueInteger(device_, diffusion.value, 0, &value))) continue;
    if (value == -1) value = 0;
    // The features hold at most two characters; a value that needs more is
    // no setting of theirs and is left out.
    if (value < -9 || value > 99) continue;
    values_[diffusion.feature] = std::to_string(value);
  }
  if (LockedFeatureRefuses()) return false;
  for (const auto& [feature, option] : values_)
    if (feature != "MinDigitPasscode") WriteOption(feature, option);
  ValueMap trays;
  if (MapTrayMedia(&trays) == S_OK)
    for (const auto& [feature, option] : trays) WriteOption(feature, option);
  if (mode_ == kModeInteractive) {
    CFinalSolutionsInfo open;
    data_->ChangeOptionWithLockRules(0, 0, "AllProp", "OPEN", &open);
    for (const auto& record : open.GetSolutions()) WriteOption(record->feature, record->option);
  }
  return true;
}

uint32_t CADCInfomationControl::Execute(int16_t mode, std::string* address) {
  local_ = IsLocalPort();
  backEnd_ = MakeBackEnd(local_);
  mode_ = mode;
  uint32_t result = kADCFailed;
  // Without its libraries or the printer's information nothing is written.
  const bool prepared = Prepare();
  if (prepared) result = Connect();
  bool addressSet = false;
  if (mode_ == kModeSilent && address && !address->empty()) {
    *address = networkAddress_;
    addressSet = true;
  } else if (prepared && ReadAddress(result)) {
    if (address) *address = networkAddress_;
    addressSet = true;
  }
  if (addressSet && result == 0 && mode_ != kModeAddressOnly && device_ && !ApplyDeviceValues()) result = kADCFailed;
  if (device_) {
    backEnd_->CloseDevice(device_);
    device_ = nullptr;
  }
  return result;
}

void CADCInfomationControl::SetCapsChanged() {
  for (const char* flag : kCapsFlags) data_->SetOption(flag, "On");
}

void CADCInfomationControl::ExecuteAndReport(std::string* address) {
  const uint32_t result = Execute(kModeInteractive, address);
  if (result == 0) SetCapsChanged();
  if (IsLocalPort() || report_) {
    std::string bidi;
    if (GetDeviceInfoFeature(data_, &bidi) == S_OK && !bidi.empty())
      data_->SetOption(bidi, ADCAnswered(result) ? "On" : "Off");
  }
  std::u16string strings, report;
  if (data_->GetDefaultResourceDlls("String", &strings) &&
      data_->LoadString(strings, result == 0 ? kQuerySucceeded : kQueryFailed, &report))
    data_->SetOptionW("ADCResult", report);
}

uint32_t CADCInfomationControl::QueryDeviceAndUpdate(const std::string& address, const std::string& community) {
  std::string keptAddress, keptCommunity;
  if (data_->GetOption("NetworkAddress", &keptAddress) != S_OK) keptAddress.clear();
  if (data_->GetOption("CommunityName", &keptCommunity) != S_OK) keptCommunity.clear();
  data_->SetOption("NetworkAddress", address);
  data_->SetOption("CommunityName", velwin::ToUtf8(MultiByteToWString(community, CP_ACP)));
  std::string given = address;
  const uint32_t result = Execute(kModeSilent, &given);
  if (result != 0) {
    data_->SetOption("NetworkAddress", keptAddress);
  } else {
    SetCapsChanged();
  }
  data_->SetOption("CommunityName", keptCommunity);
  return result;
}

uint32_t RunDdmDeviceQuery(IDataMgr* data, const std::string& address, const std::string& community) {
  CADCInfomationControl query(nullptr, data, 0, true);
  return query.QueryDeviceAndUpdate(address, community);
}

}  // namespace Qvpf
