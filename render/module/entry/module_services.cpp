#include "module/entry/module_services.h"

#include <cstring>
#include <string>

#include "module/entry/common_exports.h"
#include "module/entry/module_locks.h"
#include "velwin/files.h"
#include "velwin/memory.h"
#include "velwin/module.h"
#include "velwin/text.h"

namespace {

WCHAR g_driverFolder[kModulePathChars] = {};
HMODULE g_resourceDll = nullptr;
uint32_t g_resourceCount = 0;
int g_selvorPlatform = 0;
int g_tunmoPlatform = 0;

bool IsHexDigit(WCHAR c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

int HexValue(WCHAR c) {
  if (c <= u'9') return c - u'0';
  if (c >= u'a') return c - u'a' + 10;
  return c - u'A' + 10;
}

}  // namespace

int GetDriverFolder(WCHAR* buffer, std::size_t capacity) {
  if (buffer == nullptr || capacity == 0) return 0;
  ModuleLockScope lock(1);
  if (g_driverFolder[0] == 0) {
    WCHAR path[kModulePathChars + 1] = {};
    const DWORD length = GetModuleFileNameW(GetOwnModuleHandle(), path, kModulePathChars + 1);
    if (length == 0 || length > kModulePathChars) return 0;
    std::u16string_view text(path, length);
    const std::size_t slash = text.rfind(u'\\');
    if (slash == std::u16string_view::npos || slash + 1 >= kModulePathChars) return 0;
    std::memcpy(g_driverFolder, path, (slash + 1) * sizeof(WCHAR));
    g_driverFolder[slash + 1] = 0;
  }
  std::size_t i = 0;
  for (; i + 1 < capacity && g_driverFolder[i] != 0; ++i) buffer[i] = g_driverFolder[i];
  buffer[i] = 0;
  return 1;
}

void ResetDriverFolderForTesting() {
  ModuleLockScope lock(1);
  g_driverFolder[0] = 0;
}

void SetDriverFolderForTesting(const WCHAR* folder) {
  ModuleLockScope lock(1);
  std::size_t i = 0;
  for (; folder != nullptr && i + 1 < kModulePathChars && folder[i] != 0; ++i) g_driverFolder[i] = folder[i];
  g_driverFolder[i] = 0;
}

void AcquireResourceDll(void* pdev) {
  ModuleLockScope lock(1);
  if (g_resourceCount == 0 && g_resourceDll == nullptr) {
    auto getFile = CommonExport<PFN_CwrapperGetStringResourceFile>(kGetStringResourceFile);
    WCHAR name[kModulePathChars] = {};
    WCHAR folder[kModulePathChars] = {};
    if (getFile != nullptr && getFile(pdev, name) && GetDriverFolder(folder, kModulePathChars)) {
      const std::size_t folderLength = BoundedWideLength(folder, kModulePathChars);
      const std::size_t nameLength = BoundedWideLength(name, kModulePathChars);
      // The name comes from the description: a bare name inside the driver
      // folder only.
      if (folderLength + nameLength < kModulePathChars)
        g_resourceDll = velwin::LoadLibraryFromFolder(std::u16string_view(folder, folderLength),
                                                      std::u16string_view(name, nameLength),
                                                      DONT_RESOLVE_DLL_REFERENCES | LOAD_WITH_ALTERED_SEARCH_PATH);
    }
  } else if (g_resourceCount == 0) {
    g_resourceCount = 1;
    return;
  }
  if (g_resourceDll != nullptr) ++g_resourceCount;
}

void ReleaseResourceDll() {
  ModuleLockScope lock(1);
  if (g_resourceCount == 0) return;
  if (g_resourceCount == 1 && g_resourceDll != nullptr) {
    FreeLibrary(g_resourceDll);
    g_resourceDll = nullptr;
  }
  --g_resourceCount;
}

HMODULE GetResourceDllHandle() {
  ModuleLockScope lock(1);
  return g_resourceDll;
}

void DetectDevicePlatform(void* pdev) {
  g_selvorPlatform = 0;
  g_tunmoPlatform = 0;
  auto getOption = CommonExport<PFN_CwrapperGetOptionString>(kGetOptionString);
  if (getOption == nullptr) return;
  char buffer[256] = {};
  if (getOption(pdev, "pfsst_DevicePF", sizeof buffer, buffer) && std::strcmp(buffer, "Selvor") == 0)
    g_selvorPlatform = 1;
  std::memset(buffer, 0, sizeof buffer);
  if (getOption(pdev, "pfsst_OEM", sizeof buffer, buffer) && std::strcmp(buffer, "Tunmo") == 0) g_tunmoPlatform = 1;
}

bool IsSelvorPlatform() { return g_selvorPlatform != 0; }
bool IsTunmoPlatform() { return g_tunmoPlatform != 0; }

int ParseNumberText(const WCHAR* text, int* value) {
  if (text == nullptr || value == nullptr || text[0] == 0) return 0;
  unsigned result = 0;
  if (text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    if (text[2] == 0) return 0;
    for (const WCHAR* p = text + 2; *p != 0; ++p) {
      if (!IsHexDigit(*p)) return 0;
      result = result * 16 + static_cast<unsigned>(HexValue(*p));
    }
  } else {
    for (const WCHAR* p = text; *p != 0; ++p) {
      if (*p < u'0' || *p > u'9') return 0;
      result = result * 10 + static_cast<unsigned>(*p - u'0');
    }
  }
  *value = static_cast<int>(result);
  return 1;
}

DWORD GetFileSizeByName(const WCHAR* path) {
  if (path == nullptr) return 0;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  CloseHandle(file);
  if (size == INVALID_FILE_SIZE) return 0;
  return size;
}

int MultiByteToNewWideString(const char* text, WCHAR** out, int* count) {
  if (text == nullptr || out == nullptr || count == nullptr) return 0;
  const int characters = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (characters <= 0) return 0;
  auto* block = static_cast<WCHAR*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(characters - 1) * 2 + 2));
  if (block == nullptr) return 0;
  if (MultiByteToWideChar(CP_ACP, 0, text, -1, block, characters) != characters) {
    GlobalFree(block);
    return 0;
  }
  *out = block;
  *count = characters;
  return 1;
}

std::size_t BoundedWideLength(const WCHAR* text, std::size_t maximum) {
  if (text == nullptr) return 0;
  std::size_t n = 0;
  while (n < maximum && text[n] != 0) ++n;
  return n;
}

int CreateDebugLogFolder(WCHAR* buffer) {
  if (buffer == nullptr) return 0;
  WCHAR windows[kModulePathChars] = {};
  const UINT length = GetWindowsDirectoryW(windows, kModulePathChars);
  if (length == 0 || length >= kModulePathChars) return 0;
  std::u16string path(windows, length);
  const std::size_t slash = path.find(u'\\');
  if (slash != std::u16string::npos) path.resize(slash);
  for (const char16_t* part : {u"\\DEBUG_LOG", u"\\WIN2000"}) {
    path += part;
    if (path.size() >= kModulePathChars) return 0;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(path.c_str(), nullptr))
      return 0;
  }
  std::memcpy(buffer, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
  return 1;
}
