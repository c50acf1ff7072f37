// The module's entry points: DllMain, DllGetClassObject, DllCanUnloadNow.
#include <clocale>
#include <new>

#include "class_factory.h"
#include "module_state.h"
#include "velwin/debug.h"
#include "velwin/module.h"
#include "velwin/printoemui.h"
#include "velwin/printticket_provider.h"
#include "velwin/win_error.h"

VEL_EXPORT_C BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      OutputDebugStringW(u"UI Process attach.\n");
      velui::g_module = instance;
      std::setlocale(LC_CTYPE, "");
      break;
    case DLL_PROCESS_DETACH:
      OutputDebugStringW(u"UI Process detach.\n");
      break;
    default:
      break;
  }
  return TRUE;
}

VEL_EXPORT_C HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (rclsid != CLSID_OEMUI && rclsid != CLSID_OEMPTPROVIDER) return CLASS_E_CLASSNOTAVAILABLE;
  COemUICF* factory = new (std::nothrow) COemUICF;
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(riid, ppv);
  factory->Release();
  return hr;
}

// Systems before 6.1 would also want the module held for a moment after
// this answer (a delayed unload); that is not made here. The answer itself
// does not depend on it.
VEL_EXPORT_C HRESULT DllCanUnloadNow() {
  return (velui::ServerLockCount != 0 || velui::LiveObjectCount != 0) ? S_FALSE : S_OK;
}
