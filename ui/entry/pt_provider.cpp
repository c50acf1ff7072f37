#include "pt_provider.h"

#include <cstring>
#include <string_view>

#include "printschema/print_schema_names.h"
#include "printschema/print_schema_nodes.h"

using namespace velui::printschema;

namespace {

// The marker that the carrying of public devmode fields reads.
constexpr PRINT_FEATURE_OPTION kSetByPrintTicket = {"IsSetByPrintTicket", "True"};
constexpr WCHAR kNUpContiguously[] = u"JobNUpAllDocumentsContiguously";
constexpr WCHAR kJobSetByPrintTicket[] = u"JobIsSetByPrintTicket";

// A BSTR holding exactly the text (no terminator counted in its length).
BSTR NamespaceText() {
  const std::u16string_view uri(kPrivateUri);
  return SysAllocStringLen(uri.data(), static_cast<UINT>(uri.size()));
}

}  // namespace

STDMETHODIMP COemPTProvider::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IPrintOemPrintTicketProvider) {
    *ppv = static_cast<IPrintOemPrintTicketProvider*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COemPTProvider::AddRef() { return ++refs_; }

STDMETHODIMP_(ULONG) COemPTProvider::Release() {
  const ULONG n = --refs_;
  if (n == 0) delete this;
  return n;
}

STDMETHODIMP COemPTProvider::GetSupportedVersions(HANDLE, INT* ppVersions[], INT* cVersions) {
  if (!ppVersions || !cVersions) return E_INVALIDARG;
  INT* versions = static_cast<INT*>(CoTaskMemAlloc(sizeof(INT)));
  if (!versions) return E_OUTOFMEMORY;
  versions[0] = 1;
  *ppVersions = versions;
  *cVersions = 1;
  return S_OK;
}

STDMETHODIMP COemPTProvider::BindPrinter(HANDLE hPrinter, INT version, POEMPTOPTS pOptions, INT* cNamespaces,
                                         BSTR** ppNamespaces) {
  if (!pOptions || !cNamespaces || !ppNamespaces || !hPrinter) return E_INVALIDARG;
  *ppNamespaces = nullptr;
  *cNamespaces = 0;
  if (version != 1) return E_VERSION_NOT_SUPPORTED;
  printer_ = hPrinter;
  *pOptions = OEMPT_DEFAULT;
  BSTR* list = static_cast<BSTR*>(CoTaskMemAlloc(sizeof(BSTR)));
  if (!list) return E_OUTOFMEMORY;
  list[0] = NamespaceText();
  if (!list[0]) {
    CoTaskMemFree(list);
    return E_OUTOFMEMORY;
  }
  *ppNamespaces = list;
  *cNamespaces = 1;
  return S_OK;
}

STDMETHODIMP COemPTProvider::PublishPrintTicketHelper(IUnknown* pHelper) {
  if (!pHelper) return E_INVALIDARG;
  if (helper_) return S_OK;
  void* found = nullptr;
  if (SUCCEEDED(pHelper->QueryInterface(IID_IPrintCoreHelperUni, &found)) && found) {
    helper_ = velwin::ComPtr<IPrintCoreHelper>(static_cast<IPrintCoreHelperUni*>(found));
    postScript_ = false;
    return S_OK;
  }
  if (SUCCEEDED(pHelper->QueryInterface(IID_IPrintCoreHelperPS, &found)) && found) {
    helper_ = velwin::ComPtr<IPrintCoreHelper>(static_cast<IPrintCoreHelperPS*>(found));
    postScript_ = true;
    return S_OK;
  }
  return E_FAIL;
}

STDMETHODIMP COemPTProvider::QueryDeviceDefaultNamespace(BSTR* pbstrNamespaceUri) {
  if (!pbstrNamespaceUri) return E_INVALIDARG;
  *pbstrNamespaceUri = NamespaceText();
  return *pbstrNamespaceUri ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP COemPTProvider::ConvertPrintTicketToDevMode(IXMLDOMDocument2* pPrintTicket, ULONG cbDevmode,
                                                         PDEVMODEW pDevmode, ULONG cbDrvPrivateSize,
                                                         PVOID pPrivateDevmode) {
  if (!pPrintTicket || !cbDevmode || !pDevmode || !cbDrvPrivateSize || !pPrivateDevmode) return E_INVALIDARG;
  if (!helper_) return S_OK;
  // The core settles the ticket's features itself; a failure to mark the
  // devmode leaves the conversion as the core made it.
  DWORD written = 0, result = 0;
  helper_->SetOptions(pDevmode, cbDevmode, TRUE, &kSetByPrintTicket, 1, &written, &result);
  return S_OK;
}

STDMETHODIMP COemPTProvider::ConvertDevModeToPrintTicket(ULONG cbDevmode, PDEVMODEW pDevmode,
                                                         ULONG cbDrvPrivateSize, PVOID pPrivateDevmode,
                                                         IXMLDOMDocument2* pPrintTicket) {
  if (!cbDevmode || !pDevmode || !cbDrvPrivateSize || !pPrivateDevmode || !pPrintTicket) return E_INVALIDARG;
  if (postScript_) return S_OK;
  RemoveCoreFeatures(pPrintTicket);
  return S_OK;
}

STDMETHODIMP COemPTProvider::CompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* pCapabilities) {
  if (!pCapabilities) return E_INVALIDARG;
  if (postScript_) return S_OK;
  RemoveCoreFeatures(pCapabilities);
  return S_OK;
}

STDMETHODIMP COemPTProvider::ExpandIntentOptions(IXMLDOMDocument2*) { return S_OK; }

STDMETHODIMP COemPTProvider::ValidatePrintTicket(IXMLDOMDocument2* pBaseTicket) {
  if (!pBaseTicket) return E_INVALIDARG;
  return S_NO_CONFLICT;
}

void COemPTProvider::RemoveCoreFeatures(IXMLDOMDocument2* document) {
  // Without a helper, a namespace manager or a document element the root
  // holds nothing and removes nothing; the conversion still succeeds.
  CPSRootNode root(document, helper_.Get());
  root.RemoveFeature(kKeywordsUri, kNUpContiguously);
  root.RemoveFeature(kPrivateUri, kJobSetByPrintTicket);
}
