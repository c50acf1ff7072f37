/*
 * Creates the plug-in's COemUni3 objects for COM callers and counts its own references, deleting
 * itself when the last one goes.
 */
#include "class_factory.h"

#include <new>

#include "oem_uni3.h"
#include "plugin_module.h"

namespace Qvpf {

STDMETHODIMP COemCF::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IClassFactory) {
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COemCF::AddRef() { return static_cast<ULONG>(++refs_); }

STDMETHODIMP_(ULONG) COemCF::Release() {
  // The count is kept in a local because refs_ no longer exists after the delete.
  const LONG left = --refs_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

STDMETHODIMP COemCF::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* object = new (std::nothrow) COemUni3();
  if (!object) return E_OUTOFMEMORY;
  CountPluginObject();
  const HRESULT hr = object->QueryInterface(iid, out);
  // Gives up the creator's reference, so only the one QueryInterface handed to the caller remains.
  object->Release();
  return hr;
}

STDMETHODIMP COemCF::LockServer(BOOL lock) {
  LockPluginServer(lock != FALSE);
  return S_OK;
}

}  // namespace Qvpf
