#pragma once
// The object through which the core drivers call the UI plug-in. Each
// object owns one settings model of its printer and prepares it on demand:
// the description (process-wide cache), the device-model manager, the
// devmode handler, the layout, constraint and resource handlers and the
// data manager that joins them.
#include <atomic>
#include <memory>

#include "constraint/handler/cst_handler.h"
#include "description/layout/layout_handler.h"
#include "description/resource/resource_handler.h"
#include "model/datamgr/cdata_mgr.h"
#include "model/manager/device_model_mgr.h"
#include "devcaps/devcaps_handler.h"
#include "module_state.h"
#include "prop_sheet.h"
#include "storage/handler/devmode_handler.h"
#include "velwin/printoemui.h"

class IOemUI final : public IPrintOemUI2 {
 public:
  IOemUI();
  IOemUI(const IOemUI&) = delete;
  IOemUI& operator=(const IOemUI&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHODIMP DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
  STDMETHODIMP PublishDriverInterface(IUnknown* pIUnknown) override;
  STDMETHODIMP CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) override;
  STDMETHODIMP DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  STDMETHODIMP DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  STDMETHODIMP DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) override { return E_NOTIMPL; }
  STDMETHODIMP DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName, WORD wCapability,
                                  PVOID pOutput, PDEVMODEW pPublicDM, PVOID pOEMDM, DWORD dwOld,
                                  DWORD* dwResult) override;
  STDMETHODIMP UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) override;
  STDMETHODIMP PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM lParam) override;
  STDMETHODIMP DriverEvent(DWORD, DWORD, LPBYTE, LPARAM) override { return E_NOTIMPL; }
  STDMETHODIMP QueryColorProfile(HANDLE, POEMUIOBJ, PDEVMODEW, PVOID, ULONG, VOID*, ULONG*, FLONG*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) override { return E_NOTIMPL; }
  STDMETHODIMP UpdateExternalFonts(HANDLE, HANDLE, PWSTR) override { return E_NOTIMPL; }
  STDMETHODIMP QueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel,
                                  LPBYTE lpAttributeInfo) override;
  // The core's standard pages are hidden for every mode.
  STDMETHODIMP HideStandardUI(DWORD) override { return S_OK; }
  STDMETHODIMP DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                             PINT piResult) override;

  // Preparation steps the methods share.
  void PrepareDescription(HANDLE printer);
  HRESULT InitializeModel(void* privateDevmode, DWORD bytes);
  HRESULT InitializeCoreModel(const OEMUIPSPARAM* param);
  void AttachHandlers();
  bool RefreshCapabilityCache(HANDLE printer);

  Qvpf::CDeviceModelMgr& Manager() { return manager_; }
  Qvpf::CDataMgr& Data() { return data_; }
  bool IsPostScript() const { return psFlag_ != 0; }

 private:
  ~IOemUI();
  IPrintCoreHelper* CoreHelper() const;
  HRESULT DevModeLocked(DWORD dwMode, POEMDMPARAM pOemDMParam);
  HRESULT JobAttributes(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel, LPBYTE lpAttributeInfo);
  HRESULT AnswerCollate(LPBYTE lpAttributeInfo);
  void InitializePrinter(HANDLE printer);
  // The devmode handler for the core that published itself (Unidrv until
  // one has).
  std::unique_ptr<Qvpf::CDevmodeHandler> MakeDevmodeHandler(HANDLE printer) const;
  void RunInitialDeviceQuery(HANDLE printer);
  void BindCallDevmode(const DEVMODEW* publicDm, const void* privateDm);
  HRESULT DeviceCapabilitiesWorker(HANDLE hPrinter, WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM,
                                   PVOID pOEMDM, DWORD dwOld, DWORD* pdwResult);
  // Hands a reason to the open sheet, which goes after DESTROY.
  HRESULT RunSheet(PPROPSHEETUI_INFO info, LPARAM lParam);

  velui::LiveObject live_;
  std::atomic<LONG> refs_{1};
  IPrintCoreHelperPS* psHelper_ = nullptr;
  IPrintCoreHelperUni* uniHelper_ = nullptr;
  IPrintOemDriverUI* driverUi_ = nullptr;
  // The PostScript core's settings interface, where its driver UI has one.
  IPrintCoreUI2* coreUi_ = nullptr;
  std::unique_ptr<Qvpf::CPropSheet> propSheet_;
  Qvpf::CDeviceModelMgr manager_;
  std::unique_ptr<Qvpf::CDevmodeHandler> devmodeHandler_;
  Qvpf::CDeviceDescription_PlugIn* description_ = nullptr;  // the process-wide cache's
  std::unique_ptr<Qvpf::CLayoutHandler> layout_;
  std::unique_ptr<Qvpf::CCstHandler> constraints_;
  std::unique_ptr<Qvpf::CResourceHandler> resources_;
  Qvpf::CDataMgr data_;
  BYTE psFlag_ = 0;
  std::unique_ptr<Qvpf::CDevCaps_Handler> capabilities_;
  // The devmode of the capability answers, copied: the core's lives only
  // for its call, the model and the stored answers outlive it.
  std::vector<BYTE> capsDevmode_;
  // Whether the model was last built over that copy (else over a devmode
  // of an earlier call, which may be gone).
  enum class ModelSource { kNone, kCapsCopy, kCallDevmode } modelSource_ = ModelSource::kNone;
};
