// Making a plug-in's object as the core drivers do.
#include "coredriver/plugin_object.h"

#include "velwin/module.h"

namespace velwin::coredriver {

namespace {

IClassFactory* LoadFactory(const std::u16string& folder, const std::u16string& plugIn, REFCLSID clsid,
                           HMODULE* module) {
  *module = LoadLibraryFromFolder(folder, plugIn);
  if (!*module) return nullptr;
  auto getClassObject = ProcAs<PFN_DLLGETCLASSOBJECT>(GetProcAddress(*module, "DllGetClassObject"));
  if (!getClassObject) return Fail(ERROR_PROC_NOT_FOUND, nullptr);
  IClassFactory* factory = nullptr;
  if (FAILED(getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))) || !factory)
    return Fail(ERROR_INVALID_FUNCTION, nullptr);
  return factory;
}

}  // namespace

bool CreatePlugInObjectFor(const std::u16string& folder, const std::u16string& plugIn, REFCLSID clsid, REFIID iid,
                           HMODULE* module, void** object) {
  *object = nullptr;
  IClassFactory* factory = LoadFactory(folder, plugIn, clsid, module);
  if (!factory) return false;
  const HRESULT created = factory->CreateInstance(nullptr, iid, object);
  factory->Release();
  if (FAILED(created) || !*object) {
    *object = nullptr;
    return Fail(created == E_NOINTERFACE ? ERROR_NOT_SUPPORTED : ERROR_INVALID_FUNCTION, false);
  }
  return true;
}

bool CreatePlugInObject(const std::u16string& folder, const std::u16string& plugIn, REFCLSID clsid, REFIID iid,
                        HMODULE* module, void** object) {
  *object = nullptr;
  IClassFactory* factory = LoadFactory(folder, plugIn, clsid, module);
  if (!factory) return false;
  IUnknown* made = nullptr;
  const HRESULT created = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&made));
  factory->Release();
  if (FAILED(created) || !made) return Fail(ERROR_INVALID_FUNCTION, false);
  const HRESULT queried = made->QueryInterface(iid, object);
  made->Release();
  if (FAILED(queried) || !*object) {
    *object = nullptr;
    return Fail(ERROR_NOT_SUPPORTED, false);
  }
  return true;
}

}  // namespace velwin::coredriver
