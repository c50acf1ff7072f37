// Library entry: keeps the module handle; thread notifications are not needed.
#include "velwin/module.h"

namespace {
HINSTANCE g_module = nullptr;
}

VEL_EXPORT_C BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}
