// The IUnknown half of the objects of an in-process server and the class
// factory that makes them, for servers whose objects answer one interface.
#pragma once

#include <new>

#include "velwin/com.h"
#include "velwin/sync.h"

namespace velwin {

// QueryInterface answers IUnknown and Interface (whose id is *Iid); the
// count starts at 1 and the last Release deletes the Derived object (the
// interfaces have no virtual destructor, so it is deleted as what it is).
template <class Derived, class Interface, const IID* Iid>
class SingleInterfaceObject : public Interface {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == *Iid) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete static_cast<Derived*>(this);
    return static_cast<ULONG>(left);
  }

 private:
  LONG refs_ = 1;
};

// The class factory of a server of one class: CreateInstance makes an
// Object (no aggregation) and hands out the interface asked for.
template <class Object>
class ClassFactory final : public SingleInterfaceObject<ClassFactory<Object>, IClassFactory, &IID_IClassFactory> {
 public:
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) Object;
    if (!object) return E_OUTOFMEMORY;
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

// DllGetClassObject of a server whose one class is `served`.
template <class Object>
HRESULT GetClassObject(REFCLSID rclsid, const CLSID& served, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != served) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) ClassFactory<Object>;
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

}  // namespace velwin
