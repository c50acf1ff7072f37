#include "velwin/resource.h"

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "module/module_internal.h"
#include "resource/resource_format.h"
#include "resource/resource_table.h"
#include "velwin/last_error.h"
#include "velwin/module.h"

namespace velwin::resource {
namespace {

// The parsed table of one module, or why it has none.
struct ModuleTable {
  DWORD error = ERROR_SUCCESS;
  Table table;
};

// Parsed tables by module handle. Handle values are never reused, and an
// entry goes when its module is unloaded.
struct Cache {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<const ModuleTable>> tables;
};

Cache& TheCache() {
  static auto* cache = new Cache;
  return *cache;
}

void Forget(HMODULE module) {
  auto& cache = TheCache();
  std::lock_guard lock(cache.lock);
  cache.tables.erase(reinterpret_cast<uintptr_t>(module));
}

// The module's table; null with the last error set when there is none.
// The module lock is never taken while the cache lock is held.
std::shared_ptr<const ModuleTable> TableOf(HMODULE module) {
  static std::once_flag observing;
  std::call_once(observing, [] { module::AddUnloadObserver(&Forget); });
  if (!module) module = GetModuleHandleW(nullptr);
  auto& cache = TheCache();
  std::shared_ptr<const ModuleTable> found;
  {
    std::lock_guard lock(cache.lock);
    if (auto it = cache.tables.find(reinterpret_cast<uintptr_t>(module)); it != cache.tables.end()) found = it->second;
  }
  if (!found) {
    std::span<const uint8_t> bytes;
    DWORD error = ERROR_SUCCESS;
    auto made = std::make_shared<ModuleTable>();
    if (!module::FindExportedData(module, resfmt::kResourceTableSymbol, &bytes, &error)) {
      if (error == ERROR_INVALID_HANDLE) return Fail(ERROR_INVALID_HANDLE, nullptr);
      made->error = ERROR_RESOURCE_DATA_NOT_FOUND;
    } else {
      made->error = ParseTable(bytes, &made->table);
    }
    std::lock_guard lock(cache.lock);
    found = cache.tables.emplace(reinterpret_cast<uintptr_t>(module), std::move(made)).first->second;
  }
  if (found->error != ERROR_SUCCESS) return Fail(found->error, nullptr);
  return found;
}

// The table that holds the entry behind a resource handle (the module's, or
// any loaded module's when no module is named).
const Entry* EntryOf(HMODULE module, HRSRC info) {
  auto owns = [info](const ModuleTable& t) {
    const auto* entry = reinterpret_cast<const Entry*>(info);
    const auto& entries = t.table.entries;
    return !entries.empty() && entry >= entries.data() && entry < entries.data() + entries.size();
  };
  if (info && module) {
    auto table = TableOf(module);
    if (table && owns(*table)) return reinterpret_cast<const Entry*>(info);
  } else if (info) {
    auto& cache = TheCache();
    std::lock_guard lock(cache.lock);
    for (const auto& [handle, table] : cache.tables)
      if (owns(*table)) return reinterpret_cast<const Entry*>(info);
  }
  return Fail(ERROR_INVALID_HANDLE, nullptr);
}

// Languages tried when the caller names none: the thread's UI language (a
// thread starts with the user's and nothing here changes it), that
// language with the neutral sublanguage, the neutral ones, then US English.
std::array<WORD, 6> LanguageOrder() {
  const WORD ui = GetUserDefaultUILanguage();
  return {ui, MAKELANGID(PRIMARYLANGID(ui), SUBLANG_NEUTRAL), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
          MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT), 0x0409};
}

HRSRC Find(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, bool choose) {
  if (!type || !name) return Fail(ERROR_INVALID_PARAMETER, static_cast<HRSRC>(nullptr));
  auto table = TableOf(module);
  if (!table) return nullptr;
  bool type_seen = false;
  const Entry* first = nullptr;
  const Entry* best = nullptr;
  const std::array<WORD, 6> order = choose ? LanguageOrder() : std::array<WORD, 6>{};
  size_t best_rank = order.size();
  for (const Entry& entry : table->table.entries) {
    if (!entry.type.Matches(type)) continue;
    type_seen = true;
    if (!entry.name.Matches(name)) continue;
    if (!first) first = &entry;
    if (!choose) {
      if (entry.language == language) return reinterpret_cast<HRSRC>(const_cast<Entry*>(&entry));
      continue;
    }
    for (size_t rank = 0; rank < best_rank; ++rank) {
      if (entry.language == order[rank]) {
        best = &entry;
        best_rank = rank;
      }
    }
  }
  if (!type_seen) return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND, static_cast<HRSRC>(nullptr));
  if (!first) return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, static_cast<HRSRC>(nullptr));
  if (!choose) return Fail(ERROR_RESOURCE_LANG_NOT_FOUND, static_cast<HRSRC>(nullptr));
  return reinterpret_cast<HRSRC>(const_cast<Entry*>(best ? best : first));
}

}  // namespace
}  // namespace velwin::resource

using namespace velwin;
using namespace velwin::resource;

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return Find(hModule, lpType, lpName, 0, true);
}

HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  return Find(hModule, lpType, lpName, wLanguage, wLanguage == MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const Entry* entry = EntryOf(hModule, hResInfo);
  return entry ? const_cast<uint8_t*>(entry->data) : nullptr;
}

// Resource data stays mapped with its module: locking is the identity and
// freeing has nothing to do.
LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const Entry* entry = EntryOf(hModule, hResInfo);
  return entry ? entry->size : 0;
}

int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax < 0) return Fail(ERROR_INVALID_PARAMETER, 0);
  if (cchBufferMax > 0) lpBuffer[0] = 0;
  if (uID > 0xFFFF) return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, 0);
  HRSRC info = FindResourceW(hInstance, MAKEINTRESOURCEW(uID / 16 + 1), RT_STRING);
  if (!info) return 0;
  const auto* entry = reinterpret_cast<const Entry*>(info);
  const WCHAR* text = nullptr;
  size_t length = 0;
  if (!StringInBlock({entry->data, entry->size}, uID % 16, &text, &length) || length == 0)
    return Fail(ERROR_RESOURCE_NAME_NOT_FOUND, 0);
  if (cchBufferMax == 0) {
    const WCHAR* read_only = text;
    std::memcpy(lpBuffer, &read_only, sizeof read_only);
    return static_cast<int>(length);
  }
  const size_t copied = std::min(length, static_cast<size_t>(cchBufferMax) - 1);
  std::memcpy(lpBuffer, text, copied * sizeof(WCHAR));
  lpBuffer[copied] = 0;
  return static_cast<int>(copied);
}
