#include "rm_dll_handler.h"

#include <memory>
#include <mutex>

#include "description/text/string_convert.h"
#include "plugin_module.h"
#include "velwin/module.h"

namespace Qvpf {
namespace {

constexpr size_t kMaxPath = 260;

std::mutex g_handlerSingletonLock;  // HandlerSingletonLock
std::unique_ptr<CRMDllHandler> g_pcl;
std::unique_ptr<CRMDllHandler> g_dqz;
std::unique_ptr<CRMDllHandler> g_rqtm;

template <typename Handler>
CRMDllHandler* InstanceOf(std::unique_ptr<CRMDllHandler>& slot, SettingsModel* model) {
  std::lock_guard lock(g_handlerSingletonLock);
  if (slot) return slot.get();
  auto handler = std::make_unique<Handler>();
  // A module that does not load leaves no handler: the next device context
  // tries again.
  if (!handler->Load(model)) return nullptr;
  slot = std::move(handler);
  return slot.get();
}

std::string DescriptionKeyword(SettingsModel* model, const char* keyword) {
  std::string value;
  if (!model || model->GetDescriptionString(keyword, &value) != S_OK) return {};
  return value;
}

}  // namespace

CRMDllHandler::~CRMDllHandler() {
  if (module_) FreeLibrary(module_);
}

BOOL CRMDllHandler::Load(SettingsModel* model) {
  HMODULE plugIn = GetPluginModuleHandle();
  WCHAR path[kMaxPath + 1] = {};
  const DWORD length = GetModuleFileNameW(plugIn, path, kMaxPath);
  if (!plugIn || length == 0 || length >= kMaxPath) return FALSE;
  if (model) model->GetOption("PDLKind", &pdlName_);
  const std::string name = GetModuleName(model);
  // Each refusal leaves its own last error: the caller's message is built
  // from it, and an older one (a size query's) would name the wrong cause.
  if (name.empty()) {
    SetLastError(ERROR_INVALID_DATA);  // the description names no module
    return FALSE;
  }
  std::u16string folder(path, length);
  folder.erase(folder.find_last_of(u'\\') + 1);
  const std::u16string file = Utf8ToWString(name);
  if (folder.size() + file.size() > kMaxPath - 1) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  // The name comes from the description: a bare file name in the plug-in's
  // own folder, never a path (loading runs the library's constructors).
  HMODULE module = velwin::LoadLibraryFromFolder(folder, file, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return FALSE;
  RMEntryPoints entries{};
  auto* slots = reinterpret_cast<FARPROC*>(&entries);
  for (size_t i = 0; i < kRMEntryPointNames.size(); ++i) {
    slots[i] = GetProcAddress(module, kRMEntryPointNames[i]);
    if (!slots[i]) {
      FreeLibrary(module);
      SetLastError(ERROR_PROC_NOT_FOUND);
      return FALSE;
    }
  }
  module_ = module;
  entries_ = entries;
  if (entries_.IF_SetupCommonDLL(plugIn) == 0) {
    FreeLibrary(module_);
    module_ = nullptr;
    entries_ = {};
    SetLastError(ERROR_DLL_INIT_FAILED);
    return FALSE;
  }
  return TRUE;
}

std::string CRMDllHandlerPCL::GetModuleName(SettingsModel* model) { return DescriptionKeyword(model, "*RMPCLDLL:"); }
std::string CRMDllHandlerDQZ::GetModuleName(SettingsModel*) { return "velrendu.dll"; }
std::string CRMDllHandlerRQTM::GetModuleName(SettingsModel* model) {
  return DescriptionKeyword(model, "*RMRQTMDLL:");
}

CRMDllHandler* CRMDllHandlerPCL::GetInstance(SettingsModel* model) {
  return InstanceOf<CRMDllHandlerPCL>(g_pcl, model);
}
CRMDllHandler* CRMDllHandlerDQZ::GetInstance(SettingsModel* model) {
  return InstanceOf<CRMDllHandlerDQZ>(g_dqz, model);
}
CRMDllHandler* CRMDllHandlerRQTM::GetInstance(SettingsModel* model) {
  return InstanceOf<CRMDllHandlerRQTM>(g_rqtm, model);
}

CRMDllHandler* ChooseRenderModule(SettingsModel* model) {
  std::string kind;
  if (model && model->GetOption("PDLKind", &kind) == S_OK) {
    if (kind == "PCL") return CRMDllHandlerPCL::GetInstance(model);
    if (kind == "DQZ") return CRMDllHandlerDQZ::GetInstance(model);
    if (kind == "RQTM") return CRMDllHandlerRQTM::GetInstance(model);
  }
  SetLastError(ERROR_INVALID_DATA);  // no page description language this driver renders
  return nullptr;
}

void FreeRenderModules() {
  for (auto* slot : {&g_pcl, &g_dqz, &g_rqtm}) {
    std::lock_guard lock(g_handlerSingletonLock);
    slot->reset();
  }
}

}  // namespace Qvpf
