// Features answered by the running system: Windows generation, processor
// architecture and the hosting core driver.
#include "model/feature/feature.h"
#include "description/system/platform_queries.h"
#include "velwin/module.h"
#include "velwin/sysinfo.h"

namespace Qvpf {
namespace {

constexpr const char* kOSTypes[] = {"Windows2000", "WindowsXP", "Windows2003", "WindowsVista", "Windows10OrLater"};
constexpr const char* kCPUTypes[] = {"Intelx86", "AMD64"};
constexpr const char* kPluginTypes[] = {"PScript", "UniDrv"};

}  // namespace

HRESULT CFeature_System::GetFeatureAttributeObject(const char*, CDDAttribute*) { return E_FAIL; }
HRESULT CFeature_System::GetOptionAttribute(const char*, const char*, DWORD*, const BYTE**, DWORD*) { return E_FAIL; }
HRESULT CFeature_System::GetOptionAttributeObject(const char*, const char*, CDDAttribute*) { return E_FAIL; }
HRESULT CFeature_System::GetFeatureAttribute(const char*, DWORD*, const BYTE**, DWORD*) { return E_FAIL; }
HRESULT CFeature_System::ReadBinaryValue(BYTE*, DWORD*) { return E_FAIL; }
HRESULT CFeature_System::ReadCurrentOption(const char** option) { return ReadDevmodeOption(nullptr, 0, option); }
HRESULT CFeature_System::ReadDevmodeOption(const DEVMODEW*, DWORD, const char**) { return E_NOTIMPL; }
HRESULT CFeature_System::WriteOptions(DEVMODEW*, DWORD, BOOL, const FeatureOptionPair*, DWORD, DWORD*, DWORD*) {
  return E_FAIL;
}
HRESULT CFeature_System::WriteBinaryValue(const BYTE*, DWORD) { return E_FAIL; }
HRESULT CFeature_System::WriteCurrentOption(const char*, DWORD*) { return E_FAIL; }

HRESULT CFeature_OSType::ReadDevmodeOption(const DEVMODEW*, DWORD, const char** option) {
  const DWORD generation = GetWindowsGeneration();
  if (generation < 1 || generation > 5 || !option) return E_FAIL;
  *option = kOSTypes[generation - 1];
  return S_OK;
}

HRESULT CFeature_OSType::EnumOptions(OptionList* list, DWORD* count) {
  if (!list || !count) return E_FAIL;
  *list = kOSTypes;
  *count = 5;
  return S_OK;
}

HRESULT CFeature_CPUType::ReadDevmodeOption(const DEVMODEW*, DWORD, const char** option) {
  if (!option) return E_FAIL;
  HMODULE kernel = LoadLibraryW(u"Kernel32.dll");
  if (!kernel) return E_FAIL;
  using SystemInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
  FARPROC proc = GetProcAddress(kernel, "GetNativeSystemInfo");
  if (!proc) proc = GetProcAddress(kernel, "GetSystemInfo");
  SYSTEM_INFO info{};
  if (proc) velwin::ProcAs<SystemInfoFn>(proc)(&info);
  FreeLibrary(kernel);
  if (!proc) return E_FAIL;
  switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_INTEL:
      *option = kCPUTypes[0];
      return S_OK;
    case PROCESSOR_ARCHITECTURE_AMD64:
      *option = kCPUTypes[1];
      return S_OK;
    default:
      return E_FAIL;
  }
}

HRESULT CFeature_CPUType::EnumOptions(OptionList* list, DWORD* count) {
  if (!list || !count) return E_FAIL;
  *list = kCPUTypes;
  *count = 2;
  return S_OK;
}

HRESULT CFeature_PluginType::GetOptionList(OptionList* list, DWORD* count, DWORD) { return EnumOptions(list, count); }

HRESULT CFeature_PluginType::ReadDevmodeOption(const DEVMODEW*, DWORD, const char** option) {
  if (!option) return E_FAIL;
  *option = container_->IsGpd() ? kPluginTypes[1] : kPluginTypes[0];
  return S_OK;
}

HRESULT CFeature_PluginType::EnumOptions(OptionList* list, DWORD* count) {
  if (!list || !count) return E_FAIL;
  *list = kPluginTypes;
  *count = 2;
  return S_OK;
}

}  // namespace Qvpf
