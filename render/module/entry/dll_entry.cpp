// Library entry and the binding exports of both render modules (each
// library compiles this file). Attach creates the module locks and never
// fails; detach deletes them.
#include <clocale>

#include "module/context/devdata.h"
#include "module/entry/common_exports.h"
#include "module/entry/module_locks.h"
#include "module/settings/setting_access.h"
#include "velwin/module.h"

VEL_EXPORT_C BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    SetOwnModuleHandle(instance);
    CreateModuleLocks();
    std::setlocale(LC_CTYPE, "");
  } else if (reason == DLL_PROCESS_DETACH) {
    DeleteModuleLocks();
  }
  return TRUE;
}

VEL_EXPORT_C int WINAPI IF_SetupCommonDLL(HMODULE plugin) { return BindCommonDll(plugin); }

VEL_EXPORT_C void WINAPI IF_dmm_InitCache(void* devdata, int prefetch) {
  FillSettingCache(static_cast<DEVDATA*>(devdata), prefetch);
}
