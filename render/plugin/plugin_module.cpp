// Module entry and class-object exports of the rendering plug-in.
#include "plugin_module.h"

#include <atomic>
#include <clocale>
#include <mutex>

#include "class_factory.h"
#include "rm_dll_handler.h"
#include "velwin/export.h"
#include "velwin/module.h"
#include "velwin/printoem.h"

namespace Qvpf {
namespace {

std::mutex g_pluginModuleLock;  // PluginModuleLock
HMODULE g_pluginModuleHandle = nullptr;
std::atomic<LONG> g_pluginObjectCount{0};
std::atomic<LONG> g_pluginLockCount{0};

}  // namespace

HMODULE GetPluginModuleHandle() {
  std::lock_guard lock(g_pluginModuleLock);
  return g_pluginModuleHandle;
}

void SetPluginModuleHandle(HMODULE module) {
  std::lock_guard lock(g_pluginModuleLock);
  g_pluginModuleHandle = module;
}

void CountPluginObject() { ++g_pluginObjectCount; }

void LockPluginServer(bool lock) {
  if (lock)
    ++g_pluginLockCount;
  else
    --g_pluginLockCount;
}

HRESULT CanUnloadPlugin() { return g_pluginObjectCount == 0 && g_pluginLockCount == 0 ? S_OK : S_FALSE; }

}  // namespace Qvpf

VEL_EXPORT_C BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      Qvpf::SetPluginModuleHandle(instance);
      std::setlocale(LC_CTYPE, "");
      break;
    case DLL_PROCESS_DETACH:
      Qvpf::FreeRenderModules();
      break;
    default:
      break;
  }
  return TRUE;
}

VEL_EXPORT_C HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != CLSID_OEMRENDER) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) Qvpf::COemCF();
  if (!factory) return E_OUTOFMEMORY;
  // The caller's reference is the only one left.
  const HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

VEL_EXPORT_C HRESULT WINAPI DllCanUnloadNow() { return Qvpf::CanUnloadPlugin(); }
