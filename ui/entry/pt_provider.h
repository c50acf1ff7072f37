#pragma once
// The plug-in's PrintTicket provider. The core driver maps features between
// PrintTickets and DEVMODEs; the provider marks a DEVMODE made from a
// PrintTicket and, with the Unidrv core, takes two features out of the
// documents the core produces.
#include <atomic>

#include "module_state.h"
#include "velwin/com_ptr.h"
#include "velwin/coredriver.h"
#include "velwin/printticket_provider.h"

class COemPTProvider final : public IPrintOemPrintTicketProvider {
 public:
  COemPTProvider() = default;
  COemPTProvider(const COemPTProvider&) = delete;
  COemPTProvider& operator=(const COemPTProvider&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetSupportedVersions(HANDLE hPrinter, INT* ppVersions[], INT* cVersions) override;
  STDMETHODIMP BindPrinter(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* cNamespaces,
                           BSTR** ppNamespaces) override;
  STDMETHODIMP PublishPrintTicketHelper(IUnknown* pHelper) override;
  STDMETHODIMP QueryDeviceDefaultNamespace(BSTR* pbstrNamespaceUri) override;
  STDMETHODIMP ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode, PDEVMODEW pDevmode,
                                           ULONG cbDrvPrivateSize, PVOID pPrivateDevmode) override;
  STDMETHODIMP ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODEW pDevmode, ULONG cbDrvPrivateSize,
                                           PVOID pPrivateDevmode, IXMLDOMDocument2* pPrintTicket) override;
  STDMETHODIMP CompletePrintCapabilities(IXMLDOMDocument2* pPrintTicket, IXMLDOMDocument2* pCapabilities) override;
  STDMETHODIMP ExpandIntentOptions(IXMLDOMDocument2* pPrintTicket) override;
  STDMETHODIMP ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) override;

 private:
  ~COemPTProvider() = default;
  // Takes the core's own features out of a document it produced.
  void RemoveCoreFeatures(IXMLDOMDocument2* document);

  velui::LiveObject live_;
  std::atomic<ULONG> refs_{1};
  HANDLE printer_ = nullptr;
  velwin::ComPtr<IPrintCoreHelper> helper_;
  bool postScript_ = false;
};
