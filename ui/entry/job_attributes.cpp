// IOemUI::QueryJobAttributes: duplex pages for the Unidrv core, and copies
// made by the spooler when the device cannot collate the job.
#include "com_guard.h"
#include "description/query/model_queries.h"
#include "oem_ui.h"
#include "storage/devmode/private_devmode.h"
#include "velwin/win_error.h"

namespace {

// The option of a setting through the data manager; false when unreadable.
bool Read(Qvpf::IDataMgr& data, const char* feature, std::string* out) {
  return data.GetOption(feature, out) == S_OK;
}

void CopiesBySpooler(LPBYTE info) { reinterpret_cast<ATTRIBUTE_INFO_1*>(info)->dwDrvNumberOfCopies = 1; }

}  // namespace

STDMETHODIMP IOemUI::QueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel, LPBYTE lpAttributeInfo) {
  return velui::Guarded([&] { return JobAttributes(hPrinter, pDevmode, dwLevel, lpAttributeInfo); });
}

HRESULT IOemUI::JobAttributes(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel, LPBYTE lpAttributeInfo) {
  HRESULT result = S_OK;
  if (dwLevel == 4) {
    if (lpAttributeInfo) {
      reinterpret_cast<ATTRIBUTE_INFO_4*>(lpAttributeInfo)->dwDuplexFlags |= DONT_SEND_EXTRA_PAGES_FOR_DUPLEX;
      result = S_OK;
    } else {
      result = E_NOTIMPL;
    }
    if (!psFlag_) return result;
  }
  PrepareDescription(hPrinter);
  if (!devmodeHandler_) return S_FALSE;
  if (!pDevmode) return S_FALSE;
  const Qvpf::PrivatePart part = Qvpf::GetPrivatePart(pDevmode, Qvpf::kCorePostScript);
  if (!part) return S_FALSE;
  const Qvpf::PrivateDevmodeHeader& header = *part.Header();
  if (header.signature != Qvpf::kPrivateSignature || header.version != Qvpf::PackVersionString("6.13.0.4") ||
      header.size != devmodeHandler_->GetPrivateSize(nullptr))
    return S_FALSE;
  if (!lpAttributeInfo) return S_FALSE;
  manager_.SetPrinter(hPrinter);
  manager_.SetPublicDevmode(pDevmode);
  InitializeModel(nullptr, 0);
  AttachHandlers();
  if (!data_.IsChanged()) data_.LoadSettings(hPrinter, 4, true, false);
  const HRESULT answer = AnswerCollate(lpAttributeInfo);
  // The caller's devmode is gone after the call.
  manager_.SetPublicDevmode(nullptr);
  return answer;
}

HRESULT IOemUI::AnswerCollate(LPBYTE lpAttributeInfo) {
  std::string platform, collate, hardDisk, ramDisk;
  if (!Read(data_, "pfsst_DevicePF", &platform)) return S_OK;
  if (!Read(data_, "Collate", &collate)) return E_NOTIMPL;
  if (collate == "Off") return S_OK;
  if (!Read(data_, "HardDisk", &hardDisk) || !Read(data_, "RamDisk", &ramDisk)) return S_OK;
  if (platform != "Selvor") {
    if (hardDisk == "False" && ramDisk == "False") CopiesBySpooler(lpAttributeInfo);
    return S_OK;
  }
  std::string memory, deviceCollate, electronicSort;
  if (!Read(data_, "InstalledMemory", &memory) || !Read(data_, "DeviceCollate", &deviceCollate) ||
      !Read(data_, "ElectronicSort", &electronicSort))
    return S_OK;
  if (!Qvpf::IsModelAttributeTrue(&manager_, "*CapSupport_PSNEW_DRIVERCOLLATE:")) {
    if (deviceCollate == "False" || electronicSort == "Off") CopiesBySpooler(lpAttributeInfo);
    return S_OK;
  }
  if (hardDisk != "False") return S_OK;
  std::vector<std::string> defaults;
  manager_.GetFeatureAttribute("InstalledMemory", "DefaultOption", &defaults);
  if (defaults.empty() || defaults.front() != memory) return S_OK;
  if (ramDisk == "True") {
    std::string jobType;
    if (!Read(data_, "JobType", &jobType)) return S_OK;
    if (jobType == "NormalPrint") CopiesBySpooler(lpAttributeInfo);
  } else if (ramDisk == "False") {
    CopiesBySpooler(lpAttributeInfo);
  }
  return S_OK;
}
