// IOemUI::PrinterEvent and IOemUI::UpgradePrinter: the data a printer
// keeps outside its devmodes, set up at its creation, cleaned at its
// removal and carried over at a driver upgrade.
#include <string>
#include <string_view>
#include <vector>

#include "adc/adc_information_control.h"
#include "com_guard.h"
#include "description/driver/printer_data.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/resource/resource_handler.h"
#include "model/devicemodel/driver_customize_info.h"
#include "oem_ui.h"
#include "storage/devmode/private_devmode.h"
#include "storage/userreg/printer_user_keys.h"
#include "watermark/font_substitute.h"
#include "velwin/spooler.h"

namespace {

constexpr DWORD kStorageInitialize = 7;
constexpr DWORD kStorageUpgrade = 8;
constexpr DWORD kStorageDeviceSettings = 9;

// An open printer for the scope; null when it cannot be opened.
class OpenedPrinter {
 public:
  OpenedPrinter(LPWSTR name, DWORD access) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    if (!name || !OpenPrinterW(name, &handle_, access ? &defaults : nullptr)) handle_ = nullptr;
  }
  ~OpenedPrinter() {
    if (handle_) ClosePrinter(handle_);
  }
  OpenedPrinter(const OpenedPrinter&) = delete;
  OpenedPrinter& operator=(const OpenedPrinter&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// The last entry of a comma-separated list.
std::u16string LastOfList(const std::u16string& list) {
  const size_t comma = list.rfind(u',');
  return comma == std::u16string::npos ? list : list.substr(comma + 1);
}

}  // namespace

STDMETHODIMP IOemUI::PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD, LPARAM) {
  return velui::Guarded([&]() -> HRESULT {
    switch (iDriverEvent) {
      case PRINTER_EVENT_DELETE_CONNECTION:
      case PRINTER_EVENT_DELETE: {
        OpenedPrinter printer(pPrinterName, 0);
        if (printer.get()) Qvpf::RemovePrinterUserData(printer.get());
        return S_OK;
      }
      case PRINTER_EVENT_INITIALIZE: {
        OpenedPrinter printer(pPrinterName, PRINTER_ALL_ACCESS);
        if (printer.get()) InitializePrinter(printer.get());
        return S_OK;
      }
      default:
        return E_NOTIMPL;
    }
  });
}

void IOemUI::InitializePrinter(HANDLE printer) {
  std::u16string id;
  Qvpf::GetOrCreatePrinterId(printer, &id);
  const std::u16string subKey = Qvpf::CDXDSingleton::GetInstance()->GetUserRegistrySubKey(printer);
  Qvpf::SetPrinterDataString(printer, u"", u"UserEntrySubPath", subKey + u"\\" + id);
  if (!devmodeHandler_)
    devmodeHandler_ = MakeDevmodeHandler(printer);
  devmodeHandler_->EnsureStoredDefault();
  const BYTE* stored = devmodeHandler_->LoadStoredDefault();
  PrepareDescription(printer);
  manager_.SetPrinter(printer);
  // The stored part was accepted only with its size within what was read.
  const Qvpf::PrivatePart part = Qvpf::BoundPrivatePart(const_cast<BYTE*>(stored), nullptr, 0xFFFF);
  InitializeModel(part.part, part.usable);
  manager_.LoadSettings(printer, kStorageInitialize, false, false);
  manager_.SaveSettings(printer, kStorageInitialize);
  if (!psFlag_) {
    // The Unidrv core keeps the substitution table in the printer's data:
    // a new printer gets the description's defaults.
    AttachHandlers();
    if (const auto table = Qvpf::CFontSubstitute::Create(&data_, printer)) table->SetDefaults();
  }
  Qvpf::CDriverCustomizeInfo customize(&manager_, nullptr, printer);
  customize.SaveCustomizedDriverState();
  if (psFlag_ && customize.GetCustomizedDriverState()) devmodeHandler_->ApplyCustomizedPrinterSticky(&manager_);
  std::u16string libraries;
  if (description_ && Qvpf::GetResourceDllList(description_, "String", &libraries) && !libraries.empty())
    Qvpf::SetPrinterDataString(printer, u"", u"ResourseStringdll", LastOfList(libraries));
  std::string platform, oem;
  if (manager_.GetOption("pfsst_DevicePF", &platform) == S_OK && manager_.GetOption("pfsst_OEM", &oem) == S_OK &&
      platform == "Selvor" && oem != "Tunmo")
    RunInitialDeviceQuery(printer);
  RefreshCapabilityCache(printer);
}

void IOemUI::RunInitialDeviceQuery(HANDLE printer) {
  // A printer on a USB port is asked when a user queries it, not at set-up.
  DWORD needed = 0;
  GetPrinterW(printer, 5, nullptr, 0, &needed);
  if (needed >= sizeof(PRINTER_INFO_5W)) {
    std::vector<BYTE> bytes(needed, 0);
    if (GetPrinterW(printer, 5, bytes.data(), needed, &needed)) {
      const auto* info = reinterpret_cast<const PRINTER_INFO_5W*>(bytes.data());
      if (info->pPortName && std::u16string_view(info->pPortName).substr(0, 3) == u"USB") return;
    }
  }
  AttachHandlers();
  manager_.SetPrinter(printer);
  Qvpf::CADCInfomationControl query(nullptr, &data_, 0, true);
  if (query.QueryDeviceAndUpdate("", "") == 0) manager_.SaveSettings(printer, kStorageDeviceSettings);
}

STDMETHODIMP IOemUI::UpgradePrinter(DWORD, PBYTE pDriverUpgradeInfo) {
  return velui::Guarded([&]() -> HRESULT {
    if (manager_.GetStorageIndex() == 10 || !pDriverUpgradeInfo) return E_NOTIMPL;
    auto* info = reinterpret_cast<DRIVER_UPGRADE_INFO_1W*>(pDriverUpgradeInfo);
    OpenedPrinter printer(info->pPrinterName, PRINTER_ALL_ACCESS);
    if (!printer.get()) return E_NOTIMPL;
    manager_.LoadSettings(printer.get(), kStorageUpgrade, false, false);
    manager_.SaveSettings(printer.get(), kStorageUpgrade);
    Qvpf::DeletePrinterDataValue(printer.get(), u"", u"DeviceFontTable");
    RefreshCapabilityCache(printer.get());
    return E_NOTIMPL;
  });
}
