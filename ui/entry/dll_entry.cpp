// The module's entry points: DllMain, DllGetClassObject, DllCanUnloadNow.
#include <clocale>
#include <new>

#include "class_factory.h"
#include "module_state.h"
#include "velwin/debug.h"
#include "velwin/handle.h"
#include "velwin/module.h"
#include "velwin/printoemui.h"
#include "velwin/printticket_provider.h"
#include "velwin/sync.h"
#include "velwin/sysinfo.h"
#include "velwin/thread.h"
#include "velwin/win_time.h"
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

namespace {

// 1 while a delayed-unload thread holds the extra reference.
volatile LONG g_unloadPending = 0;

bool RunsOnWindows7OrLater() {
  // Computed once; a race computes the same answer twice.
  static const bool later = [] {
    OSVERSIONINFOEXW want{};
    want.dwOSVersionInfoSize = sizeof want;
    want.dwMajorVersion = 6;
    want.dwMinorVersion = 1;
    ULONGLONG mask = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
    mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&want, VER_MAJORVERSION | VER_MINORVERSION, mask) != FALSE;
  }();
  return later;
}

DWORD WINAPI DelayedUnloadThread(LPVOID) {
  Sleep(2000);
  InterlockedExchange(&g_unloadPending, 0);
  FreeLibraryAndExitThread(velui::g_module, 0);
}

// Older systems unload the module as soon as this answer allows it, while
// a call may still be on its way out of the module's code: one more
// reference, dropped two seconds later, keeps it a little longer.
void HoldModuleForAMoment() {
  if (!velui::g_module || InterlockedCompareExchange(&g_unloadPending, 0, 0) != 0) return;
  WCHAR path[MAX_PATH] = {};
  if (GetModuleFileNameW(velui::g_module, path, MAX_PATH - 1) == 0) return;
  if (!LoadLibraryW(path)) return;
  InterlockedExchange(&g_unloadPending, 1);
  if (HANDLE thread = CreateThread(nullptr, 0, DelayedUnloadThread, nullptr, 0, nullptr)) CloseHandle(thread);
}

}  // namespace

VEL_EXPORT_C HRESULT DllCanUnloadNow() {
  if (!RunsOnWindows7OrLater()) HoldModuleForAMoment();
  return (velui::ServerLockCount != 0 || velui::LiveObjectCount != 0) ? S_FALSE : S_OK;
}
