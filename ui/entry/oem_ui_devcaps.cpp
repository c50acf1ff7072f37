// IOemUI::DeviceCapabilities: answered from the stores when they hold the
// answer, else from the settings model prepared for the call; and the
// refresh of the printer's stored answers.
#include "com_guard.h"
#include "description/log/log.h"
#include "description/system/system_queries.h"
#include "oem_ui.h"
#include "storage/devmode/private_devmode.h"

namespace velui {
extern std::atomic<bool> g_callTrace;
}  // namespace velui

namespace {

const char* const kCapabilityNames[] = {
    "DC_FIELDS",        "DC_PAPERS",          "DC_PAPERSIZE",      "DC_MINEXTENT",      "DC_MAXEXTENT",
    "DC_BINS",          "DC_DUPLEX",          "DC_SIZE",           "DC_EXTRA",          "DC_VERSION",
    "DC_DRIVER",        "DC_BINNAMES",        "DC_ENUMRESOLUTIONS", "DC_FILEDEPENDENCIES", "DC_TRUETYPE",
    "DC_PAPERNAMES",    "DC_ORIENTATION",     "DC_COPIES",         "DC_BINADJUST",      "DC_EMF_COMPLIANT",
    "DC_DATATYPE_PRODUCED", "DC_COLLATE",     "DC_MANUFACTURER",   "DC_MODEL",          "DC_PERSONALITY",
    "DC_PRINTRATE",     "DC_PRINTRATEUNIT",   "DC_PRINTERMEM",     "DC_MEDIAREADY",     "DC_STAPLE",
    "DC_PRINTRATEPPM",  "DC_COLORDEVICE",     "DC_NUP",            "DC_MEDIATYPENAMES", "DC_MEDIATYPES"};

void TraceLine(bool out, const std::string& text) { Qvpf::CLog(Qvpf::kTraceLogName, out) << text << '\n'; }

}  // namespace

STDMETHODIMP IOemUI::DeviceCapabilities(POEMUIOBJ, HANDLE hPrinter, PWSTR, WORD wCapability, PVOID pOutput,
                                        PDEVMODEW pPublicDM, PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) {
  const bool trace = velui::g_callTrace;
  if (trace) {
    TraceLine(false, "IOemUI::DeviceCapabilities");
    const bool known = wCapability >= 1 && wCapability <= std::size(kCapabilityNames);
    TraceLine(false, std::string("Capability = ") + (known ? kCapabilityNames[wCapability - 1] : "UNKNOWN"));
  }
  HRESULT hr = E_NOTIMPL;
  if (Qvpf::IsDevCapHandledByPlugin(wCapability, psFlag_)) {
    hr = velui::Guarded(
        [&] { return DeviceCapabilitiesWorker(hPrinter, wCapability, pOutput, pPublicDM, pOEMDM, dwOld, dwResult); });
  }
  if (trace) {
    char text[64];
    std::snprintf(text, sizeof text, "IOemUI::DeviceCapabilities RetValue = 0X%x", static_cast<unsigned>(hr));
    TraceLine(true, text);
    Qvpf::CLog line(Qvpf::kTraceLogName, true);
    line << "IOemUI::DeviceCapabilities -> Calling Time is " << Qvpf::CLog::GetElapsedSeconds() * 1000000.0f
         << " microseconds.\n\n";
  }
  return hr;
}

HRESULT IOemUI::DeviceCapabilitiesWorker(HANDLE hPrinter, WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM,
                                         PVOID pOEMDM, DWORD dwOld, DWORD* pdwResult) {
  if (!pdwResult) return E_NOTIMPL;
  if (!capabilities_) {
    manager_.SetPrinter(hPrinter);
    manager_.SetDescription(description_);
    BindCallDevmode(pPublicDM, pOEMDM);
    capabilities_ = std::make_unique<Qvpf::CDevCaps_Handler>(&manager_, psFlag_ != 0, hPrinter, true);
  }
  Qvpf::CDevCaps* caps = capabilities_->FindCaps(wCapability);
  if (!caps) return E_NOTIMPL;
  const HRESULT result = caps->GetResultCode(wCapability);
  if (result == E_NOTIMPL) return E_NOTIMPL;
  // Answers from the stores need no model, but some read it: only one built
  // over this object's own copy may still be read.
  if (modelSource_ != ModelSource::kCallDevmode && capabilities_->Answer(0, wCapability, pOutput, dwOld, pdwResult))
    return result;
  if (hPrinter) {
    PrepareDescription(hPrinter);
    manager_.SetPrinter(hPrinter);
  }
  if (pPublicDM) BindCallDevmode(pPublicDM, pOEMDM);
  const HRESULT initialized = InitializeModel(manager_.GetPrivateDevmode(), manager_.GetPrivateDevmodeBytes());
  modelSource_ = ModelSource::kCapsCopy;
  if (FAILED(initialized)) return E_NOTIMPL;
  manager_.LoadSettings(hPrinter, 0, false, false);
  return capabilities_->Answer(1, wCapability, pOutput, dwOld, pdwResult) ? result : E_NOTIMPL;
}

void IOemUI::BindCallDevmode(const DEVMODEW* publicDm, const void* privateDm) {
  capsDevmode_.clear();
  if (!publicDm) {
    manager_.SetPublicDevmode(nullptr);
    manager_.SetPrivateDevmode(nullptr, 0);
    return;
  }
  const size_t total = size_t{publicDm->dmSize} + publicDm->dmDriverExtra;
  const auto* begin = reinterpret_cast<const BYTE*>(publicDm);
  capsDevmode_.assign(begin, begin + total);
  manager_.SetPublicDevmode(reinterpret_cast<DEVMODEW*>(capsDevmode_.data()));
  // The plug-in's part lies inside the devmode; one elsewhere is not read.
  const auto* part = static_cast<const BYTE*>(privateDm);
  const bool inside = part && part >= begin + publicDm->dmSize && part < begin + total;
  const Qvpf::PrivatePart copy =
      inside ? Qvpf::PrivatePartIn(capsDevmode_.data() + (part - begin), capsDevmode_.data(), capsDevmode_.size())
             : Qvpf::PrivatePart{};
  manager_.SetPrivateDevmode(copy.part, copy.usable);
}

bool IOemUI::RefreshCapabilityCache(HANDLE printer) {
  if (!capabilities_) capabilities_ = std::make_unique<Qvpf::CDevCaps_HandlerForDevice>(&manager_, psFlag_ != 0, printer);
  manager_.LoadSettings(printer, 0, false, false);
  capabilities_->Precompute(Qvpf::kPrecomputeEight, std::size(Qvpf::kPrecomputeEight), Qvpf::kStorePrinter, false);
  return false;
}
