// The IOemUI object: identity, lifetime, the small methods and the
// preparation steps the larger methods share.
#include "oem_ui.h"

#include <exception>

#include "adc/adc_information_control.h"
#include "com_guard.h"
#include "ddm/server/ddm_server.h"
#include "devcaps/devcaps_handler.h"
#include "description/dxdset/dxd_singleton.h"
#include "doc_event_entry.h"
#include "storage/devmode/private_devmode.h"
#include "ui_classes.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

IOemUI::IOemUI() = default;

IOemUI::~IOemUI() {
  if (psHelper_) psHelper_->Release();
  if (uniHelper_) uniHelper_->Release();
  if (driverUi_) driverUi_->Release();
  propSheet_.reset();
  data_.SetCoreUiHelper(nullptr, nullptr);
  if (coreUi_) coreUi_->Release();
  devmodeHandler_.reset();
  capabilities_.reset();
  // The data manager refers to the handlers: it lets go of them first.
  data_.SetDeviceModelMgr(nullptr);
  data_.SetLayoutHandler(nullptr);
  data_.SetCstHandler(nullptr);
  data_.SetResourceHandler(nullptr);
  layout_.reset();
  constraints_.reset();
  resources_.reset();
}

STDMETHODIMP IOemUI::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IPrintOemUI || riid == IID_IPrintOemUI2) {
    *ppv = static_cast<IPrintOemUI2*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) IOemUI::AddRef() { return static_cast<ULONG>(++refs_); }

STDMETHODIMP_(ULONG) IOemUI::Release() {
  const LONG n = --refs_;
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

STDMETHODIMP IOemUI::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  if (!pcbNeeded) return velwin::Fail(ERROR_INVALID_PARAMETER, E_FAIL);
  DWORD value = 0;
  switch (dwMode) {
    case OEMGI_GETSIGNATURE: value = Qvpf::kPrivateSignature; break;
    case OEMGI_GETVERSION: value = Qvpf::PackVersionString("6.13.0.4"); break;
    case OEMGI_GETREQUESTED_HELPER_INTERFACES: value = OEMPUBLISH_IPRINTCOREHELPER; break;
    case OEMGI_GETPUBLISHERINFO:
      *pcbNeeded = 0;
      return velwin::Fail(ERROR_NOT_SUPPORTED, E_FAIL);
    default:
      return velwin::Fail(ERROR_INVALID_PARAMETER, E_FAIL);
  }
  *pcbNeeded = sizeof(DWORD);
  if (cbSize < sizeof(DWORD) || !pBuffer) return velwin::Fail(ERROR_INSUFFICIENT_BUFFER, E_FAIL);
  *static_cast<DWORD*>(pBuffer) = value;
  return S_OK;
}

STDMETHODIMP IOemUI::PublishDriverInterface(IUnknown* pIUnknown) {
  if (!pIUnknown) return E_FAIL;
  if (!psHelper_ && !uniHelper_) {
    void* helper = nullptr;
    if (SUCCEEDED(pIUnknown->QueryInterface(IID_IPrintCoreHelperPS, &helper)) && helper) {
      psHelper_ = static_cast<IPrintCoreHelperPS*>(helper);
      velui::ProcessCoreKind = velui::kCorePostScript;
      manager_.SetPsHelper(psHelper_);
      psFlag_ = 1;
      return S_OK;
    }
    if (SUCCEEDED(pIUnknown->QueryInterface(IID_IPrintCoreHelperUni, &helper)) && helper) {
      uniHelper_ = static_cast<IPrintCoreHelperUni*>(helper);
      velui::ProcessCoreKind = velui::kCoreUnidrv;
      manager_.SetUniHelper(uniHelper_);
      psFlag_ = 0;
      return S_OK;
    }
  }
  if (driverUi_) return E_FAIL;
  void* driverUi = nullptr;
  if (FAILED(pIUnknown->QueryInterface(IID_IPrintOemDriverUI, &driverUi)) || !driverUi) return E_FAIL;
  driverUi_ = static_cast<IPrintOemDriverUI*>(driverUi);
  void* coreUi = nullptr;
  if (SUCCEEDED(pIUnknown->QueryInterface(IID_IPrintCoreUI2, &coreUi)) && coreUi) {
    coreUi_ = static_cast<IPrintCoreUI2*>(coreUi);
    data_.SetCoreUiHelper(coreUi_, nullptr);
  }
  return S_OK;
}

STDMETHODIMP IOemUI::CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) {
  if (dwMode != OEMCUIP_DOCPROP && dwMode != OEMCUIP_PRNPROP) return velwin::Fail(ERROR_INVALID_PARAMETER, E_FAIL);
  // The plug-in adds no items of its own to the core's pages.
  if (pOemCUIPParam && !pOemCUIPParam->pOEMOptItems) pOemCUIPParam->cOEMOptItems = 0;
  return S_OK;
}

// The sheet object is made by the first of the two calls whose model can
// be built, and serves both from then on.
STDMETHODIMP IOemUI::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return static_cast<HRESULT>(velui::Guarded([&]() -> HRESULT {
    if (!propSheet_ && pPSUIInfo && pPSUIInfo->lParamInit) {
      const auto* p = reinterpret_cast<const OEMUIPSPARAM*>(pPSUIInfo->lParamInit);
      PrepareDescription(p->hPrinter);
      manager_.SetPublicDevmode(p->pPublicDM);
      manager_.SetPrinter(p->hPrinter);
      if (SUCCEEDED(InitializeCoreModel(p))) {
        AttachHandlers();
        propSheet_ = std::make_unique<Qvpf::CDocumentPropSheet>(pPSUIInfo->hComPropSheet, p,
                                                                pPSUIInfo->pfnComPropSheet,
                                                                Qvpf::CSystemUIInfo::kDocumentProperties, &data_);
      }
    }
    return RunSheet(pPSUIInfo, lParam);
  }));
}

STDMETHODIMP IOemUI::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return static_cast<HRESULT>(velui::Guarded([&]() -> HRESULT {
    if (!propSheet_ && pPSUIInfo && pPSUIInfo->lParamInit) {
      const auto* p = reinterpret_cast<const OEMUIPSPARAM*>(pPSUIInfo->lParamInit);
      PrepareDescription(p->hPrinter);
      // A device sheet has no DEVMODE: none of an earlier sheet is kept.
      manager_.SetPublicDevmode(p->pPublicDM);
      manager_.SetPrinter(p->hPrinter);
      if (SUCCEEDED(InitializeCoreModel(p))) {
        // The sheet shows, and at OK stores back, the printer's device
        // settings: read from their stores first, or the defaults would be
        // shown and then written over what the printer had.
        manager_.LoadSettings(p->hPrinter, Qvpf::CSystemUIInfo::kSheetDevice, false, false);
        AttachHandlers();
        propSheet_ = std::make_unique<Qvpf::CDevicePropSheet>(pPSUIInfo->hComPropSheet, p, pPSUIInfo->pfnComPropSheet,
                                                              Qvpf::CSystemUIInfo::kDeviceProperties, &data_);
      }
    }
    return RunSheet(pPSUIInfo, lParam);
  }));
}

HRESULT IOemUI::RunSheet(PPROPSHEETUI_INFO info, LPARAM lParam) {
  if (!propSheet_) return 0;
  const auto result = static_cast<HRESULT>(propSheet_->PropertySheets(info, lParam));
  // The sheet ends here: the next one (of either kind) starts afresh with
  // its own DEVMODE, never with this sheet's.
  if (info && info->Reason == PROPSHEETUI_REASON_DESTROY) propSheet_.reset();
  return result;
}

STDMETHODIMP IOemUI::DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                   PVOID pvOut, PINT piResult) {
  // A settings-management server of a device context saves through the
  // capability handler of this module.
  static const bool renewalInstalled = [] {
    Qvpf::SetDdmCapabilityRenewal(&Qvpf::RenewDdmCapabilities);
    Qvpf::SetDdmDeviceQuery(&Qvpf::RunDdmDeviceQuery);
    return true;
  }();
  (void)renewalInstalled;
  // The prompts of a job (user details, job type boxes) are the sheets'
  // dialogs, with their own classes.
  velui::RegisterUiClasses();
  if (piResult) {
    IPrintCoreHelper* helper = CoreHelper();
    *piResult = DocumentEventEntry(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, helper, psFlag_ ? 1 : 3);
  }
  return S_OK;
}

IPrintCoreHelper* IOemUI::CoreHelper() const {
  if (psHelper_) return psHelper_;
  return uniHelper_;
}

void IOemUI::PrepareDescription(HANDLE printer) {
  if (description_) return;
  // A description that cannot be read leaves the object without one; the
  // steps that need it then fail.
  try {
    description_ = Qvpf::CDXDSingleton::GetInstance()->GetDescription(printer);
  } catch (const std::exception&) {
    description_ = nullptr;
  }
}

HRESULT IOemUI::InitializeCoreModel(const OEMUIPSPARAM* param) {
  // The core's part: bounded by the DEVMODE around it when it lies inside.
  const Qvpf::PrivatePart part = Qvpf::BoundPrivatePart(param->pOEMDM, param->pPublicDM, 0xFFFF);
  return InitializeModel(part.part, part.usable);
}

HRESULT IOemUI::InitializeModel(void* privateDevmode, DWORD bytes) {
  if (!description_) return E_FAIL;
  manager_.SetPrivateDevmode(privateDevmode, bytes);
  manager_.SetDescription(description_);
  // A model over a caller's devmode must not be read after the call.
  const bool overCallerMemory = manager_.GetPublicDevmode() != nullptr || privateDevmode != nullptr;
  modelSource_ = overCallerMemory ? ModelSource::kCallDevmode : ModelSource::kNone;
  return manager_.Initialize(1);
}

void IOemUI::AttachHandlers() {
  if (description_) {
    if (!layout_) {
      layout_ = std::make_unique<Qvpf::CLayoutHandler>();
      layout_->Init(description_, &manager_);
    }
    if (!constraints_) constraints_ = Qvpf::CCstHandler::Create(description_, &manager_);
    if (!resources_) {
      const std::u16string folder = description_->GetFolder();
      resources_ = std::make_unique<Qvpf::CResourceHandler>(folder.substr(0, folder.find_last_of(u'\\')));
    }
  }
  data_.SetDeviceModelMgr(&manager_);
  data_.SetLayoutHandler(layout_.get());
  data_.SetCstHandler(constraints_.get());
  data_.SetResourceHandler(resources_.get());
}

