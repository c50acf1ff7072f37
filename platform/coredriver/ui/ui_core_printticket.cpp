// The print system's side of the plug-in's PrintTicket provider.
#include <algorithm>

#include "coredriver/plugin_object.h"
#include "coredriver/ui/ui_core.h"
#include "velwin/com_ptr.h"
#include "velwin/module.h"

namespace velwin::coredriver {

HRESULT UiCore::OpenPrintTicketProvider(IPrintOemPrintTicketProvider** provider,
                                        std::vector<std::u16string>* namespaces) {
  if (!provider || !namespaces) return E_INVALIDARG;
  *provider = nullptr;
  namespaces->clear();
  HMODULE module = nullptr;
  ComPtr<IPrintOemPrintTicketProvider> made;
  // Loads the plug-in a second time, and that extra module reference is dropped again right away,
  // on success and failure alike.
  const bool created = CreatePlugInObjectFor(folder_, plugIn_, CLSID_OEMPTPROVIDER, IID_IPrintOemPrintTicketProvider,
                                             &module, made.PutVoid());
  // The plug-in stays loaded through the first load for as long as this core.
  if (module) FreeLibrary(module);
  if (!created) return HRESULT_FROM_WIN32(GetLastError());
  INT* versions = nullptr;
  INT count = 0;
  HRESULT hr = made->GetSupportedVersions(printer_, &versions, &count);
  if (FAILED(hr)) return hr;
  // The null and count checks come first so that the search never runs over a missing array.
  // Versions 2 and 1 pass, version 2 alone does not.
  const bool one = versions && count > 0 && std::find(versions, versions + count, 1) != versions + count;
  CoTaskMemFree(versions);
  if (!one) return E_VERSION_NOT_SUPPORTED;
  OEMPTOPTS options = OEMPT_DEFAULT;
  BSTR* list = nullptr;
  // `count` is reused: from here on it holds the number of namespaces.
  hr = made->BindPrinter(printer_, 1, &options, &count, &list);
  if (FAILED(hr)) return hr;
  for (INT i = 0; list && i < count; ++i) {
    // The explicit length keeps embedded nulls and turns a null BSTR into an empty string. Each
    // string is freed once copied, the array after the loop.
    namespaces->emplace_back(list[i], SysStringLen(list[i]));
    SysFreeString(list[i]);
  }
  CoTaskMemFree(list);
  // Until this succeeds the ComPtr owns the provider, so a failure releases it and the caller's
  // pointer stays null.
  hr = made->PublishPrintTicketHelper(helper_);
  if (FAILED(hr)) return hr;
  *provider = made.Detach();
  return S_OK;
}

}  // namespace velwin::coredriver
