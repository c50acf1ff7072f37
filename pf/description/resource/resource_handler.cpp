#include "description/resource/resource_handler.h"

#include <memory>
#include <vector>

#include "description/dxd/lookup/dxd_access.h"
#include "description/globals/module_globals.h"
#include "description/text/string_convert.h"
#include "velwin/module.h"
#include "velwin/resource.h"

namespace Qvpf {

namespace {

constexpr int kStringBufferChars = 8192;

// Blanks (0x20) around a name are not part of it.
std::u16string_view TrimSpaces(std::u16string_view text) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

std::vector<std::u16string_view> SplitLibraries(std::u16string_view list) {
  std::vector<std::u16string_view> names;
  for (size_t at = 0;;) {
    const size_t comma = list.find(u',', at);
    names.push_back(TrimSpaces(list.substr(at, comma == std::u16string_view::npos ? comma : comma - at)));
    if (comma == std::u16string_view::npos) break;
    at = comma + 1;
  }
  return names;
}

CResourceAccess& SharedTable() {
  CCriticalSection2::Guard guard(g_ResourceLock);
  // Freed at process exit, before the lock that guards it.
  static std::unique_ptr<CResourceAccess> table = std::make_unique<CResourceAccess>();
  return *table;
}

// The two default lists, one of each kind for the process.
std::u16string g_defaultStringDlls;
std::u16string g_defaultLayoutDlls;

bool ReadDefaultDllList(CDXDAccess* access, const char* keyword, std::u16string* out) {
  std::string option, names;
  DxdNodeRef feature, choice;
  if (!access->GetNthText(nullptr, keyword, 0, &option)) return false;
  if (!access->FindNodeByValue(nullptr, "*Feature:", "RESDLL", &feature)) return false;
  if (!access->FindNodeByValue(&feature, "*Option:", option.c_str(), &choice)) return false;
  if (!access->GetNthText(&choice, "*Name:", 0, &names)) return false;
  *out = Utf8ToWString(names);
  return true;
}

}  // namespace

CResourceAccess::~CResourceAccess() {
  CCriticalSection2::Guard guard(g_ResourceLock);
  for (auto& [name, module] : modules_)
    if (module) FreeLibrary(module);
  modules_.clear();
}

HMODULE CResourceAccess::GetModule(std::u16string_view name) {
  CCriticalSection2::Guard guard(g_ResourceLock);
  const auto found = modules_.find(std::u16string(name));
  if (found != modules_.end()) return found->second;
  // Names come from the description: bare file names, loaded from the
  // driver's folder only and only for their resources.
  HMODULE module =
      velwin::LoadLibraryFromFolder(folder_, name, DONT_RESOLVE_DLL_REFERENCES | LOAD_WITH_ALTERED_SEARCH_PATH);
  modules_.emplace(std::u16string(name), module);
  return module;
}

void CResourceAccess::SetFolder(std::u16string_view folder) {
  CCriticalSection2::Guard guard(g_ResourceLock);
  folder_ = folder;
}

CResourceHandler::CResourceHandler(std::u16string_view folder) : table_(SharedTable()) { table_.SetFolder(folder); }

HMODULE CResourceHandler::FindModule(std::u16string_view libraries, WORD id, LPCWSTR type, DWORD) {
  for (std::u16string_view name : SplitLibraries(libraries)) {
    HMODULE module = table_.GetModule(name);
    if (module && (id == 0 || FindResourceW(module, MAKEINTRESOURCEW(id), type))) return module;
  }
  return nullptr;
}

void CResourceHandler::SetModuleFolder(std::u16string_view folder) { table_.SetFolder(folder); }

bool CResourceHandler::GetString(CDeviceDescription_PlugIn* description, UINT id, std::u16string* out) {
  if (stringLibraries_.empty() && !GetResourceDllList(description, "String", &stringLibraries_)) return false;
  return LoadString(stringLibraries_, id, out);
}

bool CResourceHandler::LoadString(std::u16string_view libraries, UINT id, std::u16string* out) {
  std::u16string buffer(kStringBufferChars, u'\0');
  for (std::u16string_view name : SplitLibraries(libraries)) {
    HMODULE module = FindModule(name, 0, nullptr, 0);
    if (!module) continue;
    const int length = LoadStringW(module, id, buffer.data(), kStringBufferChars);
    if (length > 0) {
      if (out) out->assign(buffer.data(), static_cast<size_t>(length));
      return true;
    }
  }
  return false;
}

bool FindDefaultResourceDlls(CDXDAccess* access, std::string_view kind, std::u16string* out) {
  std::u16string* cached = kind == "String" ? &g_defaultStringDlls : kind == "Layout" ? &g_defaultLayoutDlls : nullptr;
  if (!cached || !access) return false;
  {
    CCriticalSection2::Guard guard(g_ResourceLock);
    if (!cached->empty()) {
      if (out) *out = *cached;
      return true;
    }
  }
  // Read outside the resource lock (the description takes its own), kept
  // under it: threads that get here first together store one text.
  const char* keyword = kind == "String" ? "*DefaultStringDLL:" : "*DefaultLayoutDLL:";
  std::u16string list;
  if (!ReadDefaultDllList(access, keyword, &list) || list.empty()) return false;
  CCriticalSection2::Guard guard(g_ResourceLock);
  if (cached->empty()) *cached = std::move(list);
  if (out) *out = *cached;
  return true;
}

bool GetResourceDllList(CDeviceDescription_PlugIn* description, std::string_view kind, std::u16string* out) {
  if (!description) return false;
  CDXDAccess access(description);
  return FindDefaultResourceDlls(&access, kind, out);
}

}  // namespace Qvpf
