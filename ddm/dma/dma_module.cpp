#include "dma/dma_module.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "velwin/ini.h"
#include "velwin/module.h"
#include "velwin/resource.h"
#include "velwin/spooler.h"
#include "ansi_text.h"

namespace Qvps::ddm {
namespace {

constexpr UINT kModuleNameString = 32766;
constexpr UINT kResourceCheckString = 1192;
constexpr size_t kProfileNameChars = 13;  // names of at most 12 characters

const char* const kEntryNames[kDmaEntryCount] = {
    "DMA_GetValue",          "DMA_GetStringData",         "DMA_GetLogFontData",
    "DMA_SetValue",          "DMA_SetStringData",         "DMA_SetLogFontData",
    "DMA_GetUserSettingInfo", "DMA_SetUserSettingInfo",   "DMA_ReplaceDocProp",
    "DMA_ExtractDocProp",    "DMA_ExtractOneTime",        "DMA_QueryStructSize",
    "DMA_GetNameFromInfo",   "DMA_AccessibleData",        "DMA_ApplyData",
    "DMA_DeleteData",        "DMA_SetFaxAddressNum",      "DMA_GetFaxAddressNum",
    "DMA_EnumDMAID_ByTargetInfo", "DMA_GetStringData_StrLength", "DMA_SetStringData_StrLength",
    "DMA_ExtractDocPropEx",  "DMA_ExtractOneTimeEx",      "DMA_QueryAttributes",
    "DMA_QuerySWSupportInfo",
};
constexpr int kRequiredEntries = 6;
constexpr int kGetUserSetting = 6;
constexpr int kSetUserSetting = 7;

std::string Extension(const std::string& file) {
  const size_t dot = file.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : file.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  return ext;
}

// The local machine's printer-driver folder, level 1.
std::string DriverDirectory(const std::string& environment) {
  std::u16string env = Wide(environment);
  DWORD needed = 0;
  GetPrinterDriverDirectoryW(nullptr, env.empty() ? nullptr : env.data(), 1, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterDriverDirectoryW(nullptr, env.empty() ? nullptr : env.data(), 1, buffer.data(), needed, &needed))
    return {};
  return Ansi(reinterpret_cast<const WCHAR*>(buffer.data()));
}

std::string StringOf(HMODULE module, UINT id) {
  WCHAR text[261] = {};
  const int n = LoadStringW(module, id, text, 261);
  return n > 0 ? Ansi(std::u16string_view(text, static_cast<size_t>(n))) : std::string();
}

// The module's name: string 32766 of the configuration module, or for
// kind 0 the driver's entry in the module-name file.
std::string ModuleName(const DmaDriverFiles& files, const std::string& directory) {
  if (files.kind != 0) {
    HMODULE config = LoadLibraryExW(Wide(files.configFile).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!config) return {};
    std::string name = StringOf(config, kModuleNameString);
    FreeLibrary(config);
    return name;
  }
  const std::string table = FindModuleNameFile(files, directory);
  if (table.empty()) return {};
  std::string key = files.driverName;
  std::replace(key.begin(), key.end(), ' ', '_');
  char name[kProfileNameChars] = {};
  GetPrivateProfileStringA("DMAccessDLL", key.c_str(), "NotFound", name, sizeof name, table.c_str());
  return std::strcmp(name, "NotFound") == 0 ? std::string() : std::string(name);
}

}  // namespace

bool DdmBindDmaFunctions(HMODULE module, DmaEntries* entries) {
  void* slots[kDmaEntryCount] = {};
  for (int i = 0; i < kDmaEntryCount; ++i) slots[i] = velwin::ProcAs<void*>(GetProcAddress(module, kEntryNames[i]));
  for (int i = 0; i < kRequiredEntries; ++i)
    if (!slots[i]) return false;
  if (slots[kGetUserSetting] && !slots[kSetUserSetting]) return false;
  std::memcpy(entries, slots, sizeof slots);
  return true;
}

std::string FindModuleNameFile(const DmaDriverFiles& files, const std::string& directory) {
  for (const std::string& file : files.dependentFiles) {
    if (Extension(file) != "TBL") continue;
    if (files.kind != 0) return file;
    const size_t slash = file.find_last_of('\\');
    return directory + "\\" + (slash == std::string::npos ? file : file.substr(slash + 1));
  }
  return {};
}

std::string FindResourceModule(const DmaDriverFiles& files) {
  for (const std::string& file : files.dependentFiles) {
    if (Extension(file) != "XRS") continue;
    if (!ModuleString(file, kResourceCheckString).empty()) return file;
  }
  return {};
}

std::string ModuleString(const std::string& file, UINT id) {
  HMODULE module = LoadLibraryExW(Wide(file).c_str(), nullptr, 0);
  if (!module) return {};
  std::string text = StringOf(module, id);
  FreeLibrary(module);
  return text;
}

HMODULE DdmLoadDmAccessModule(const DmaDriverFiles& files) {
  const std::string directory = DriverDirectory(files.environment);
  if (directory.empty()) return nullptr;
  const std::string name = ModuleName(files, directory);
  if (name.empty()) return nullptr;
  const char* sub = files.kind == kKernelModeDriver ? "\\2\\" : files.kind == kUserModeDriver ? "\\3\\" : "\\";
  return LoadLibraryExW(Wide(directory + sub + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace Qvps::ddm
