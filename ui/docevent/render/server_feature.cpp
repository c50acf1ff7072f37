#include "server_feature.h"

#include "velwin/wbem.h"

namespace Qvpf {
namespace {

// Releases what a step obtained, whichever step ends the query.
template <class Interface>
struct Held {
  Interface* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
};

struct Text {
  explicit Text(const char16_t* text) : value(SysAllocString(text)) {}
  ~Text() { SysFreeString(value); }
  BSTR value;
};

HRESULT Query(bool* found) {
  HRESULT hr = CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT,
                                    RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE, nullptr);
  // The process's security is set once; whoever set it first, the query
  // can still be made.
  if (FAILED(hr) && hr != RPC_E_TOO_LATE) return hr;
  Held<IWbemLocator> locator;
  hr = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                        reinterpret_cast<void**>(&locator.p));
  if (FAILED(hr)) return hr;
  const Text name(u"ROOT\\CIMV2");
  Held<IWbemServices> services;
  hr = locator.p->ConnectServer(name.value, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services.p);
  if (FAILED(hr)) return hr;
  hr = CoSetProxyBlanket(services.p, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                         RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  if (FAILED(hr)) return hr;
  const Text language(u"WQL"), query(u"SELECT * FROM Win32_ServerFeature WHERE ID=130");
  Held<IEnumWbemClassObject> rows;
  hr = services.p->ExecQuery(language.value, query.value, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                             nullptr, &rows.p);
  if (FAILED(hr)) return hr;
  Held<IWbemClassObject> row;
  ULONG returned = 0;
  rows.p->Next(WBEM_INFINITE, 1, &row.p, &returned);
  if (returned == 1 && row.p) *found = true;
  return hr;
}

}  // namespace

HRESULT HasServerFeature130(bool* found) {
  const HRESULT hr = Query(found);
  CoUninitialize();
  return hr;
}

}  // namespace Qvpf
