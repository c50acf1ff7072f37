/*
 * Creates the objects COM clients ask this module for. CreateInstance offers the requested
 * interface to the UI object first and, unless the core is PostScript, then to the PrintTicket
 * provider. The factory deletes itself at its last Release, while LockServer keeps a separate
 * module-wide count.
 */
#include "class_factory.h"

#include <new>

#include "module_state.h"
#include "oem_ui.h"
#include "pt_provider.h"
#include "velwin/win_error.h"

STDMETHODIMP COemUICF::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IClassFactory) {
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COemUICF::AddRef() { return static_cast<ULONG>(++refs_); }

STDMETHODIMP_(ULONG) COemUICF::Release() {
  const LONG n = --refs_;
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

STDMETHODIMP COemUICF::CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  IOemUI* ui = new (std::nothrow) IOemUI;
  if (!ui) return E_OUTOFMEMORY;
  const HRESULT hr = ui->QueryInterface(riid, ppv);
  // Drops the creation reference: after a successful query the caller's remains, otherwise the
  // object goes away.
  ui->Release();
  // With the PostScript core a failed query is the final answer.
  if (SUCCEEDED(hr) || velui::ProcessCoreKind == velui::kCorePostScript) return hr;
  // Any other interface is the PrintTicket provider's to answer.
  COemPTProvider* provider = new (std::nothrow) COemPTProvider;
  if (!provider) return E_OUTOFMEMORY;
  const HRESULT answered = provider->QueryInterface(riid, ppv);
  provider->Release();
  return answered;
}

STDMETHODIMP COemUICF::LockServer(BOOL fLock) {
  if (fLock)
    ++velui::ServerLockCount;
  else
    --velui::ServerLockCount;
  return S_OK;
}
