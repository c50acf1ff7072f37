#include "module/job/temp_file_registry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "module/entry/module_locks.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/registry.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"
#include "velwin/win_time.h"

namespace {

constexpr int kRegistryBaseLock = 2;
constexpr std::size_t kMaxKeyChars = 263;

std::u16string& Base() {
  static std::u16string base = u"Software\\Danoru Brevant\\Print Driver Data\\";
  return base;
}

std::u16string TempFileKey() {
  ModuleLockScope lock(kRegistryBaseLock);
  return Base() + u"TempFile";
}

// A path as a key name: backslashes become slashes, so that the path is
// one name below the key.
std::u16string KeyNameOf(std::u16string_view path) {
  std::u16string name(path);
  std::replace(name.begin(), name.end(), u'\\', u'/');
  return name;
}

std::u16string PathOf(std::u16string_view name) {
  std::u16string path(name);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

// The key of a path, empty when the whole name would be too long.
std::u16string FileKey(const WCHAR* path) {
  std::u16string key = TempFileKey() + u"\\" + KeyNameOf(velwin::WideView(path));
  return key.size() <= kMaxKeyChars ? key : std::u16string();
}

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "QVP", one to four hex digits, ".tmp": the names GetTempFileNameW gives
// for the driver's prefix.
bool IsOwnTempFileName(std::u16string_view name) {
  constexpr std::u16string_view kPrefix = u"QVP";
  constexpr std::u16string_view kSuffix = u".tmp";
  if (name.size() < kPrefix.size() + 1 + kSuffix.size() || name.size() > kPrefix.size() + 4 + kSuffix.size())
    return false;
  if (!velwin::EqualNoCase(name.substr(0, kPrefix.size()), kPrefix) ||
      !velwin::EqualNoCase(name.substr(name.size() - kSuffix.size()), kSuffix))
    return false;
  const std::u16string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  return std::all_of(digits.begin(), digits.end(), IsHexDigit);
}

// The folders the driver makes its temporary files in, each ending with a
// backslash.
std::array<std::u16string, 4> TempFolders() {
  constexpr DWORD kChars = MAX_PATH;
  using FolderQuery = DWORD (*)(WCHAR*);
  const FolderQuery queries[] = {
      [](WCHAR* f) -> DWORD { return GetTempPathW(kChars, f); },
      [](WCHAR* f) -> DWORD { return GetWindowsDirectoryW(f, kChars); },
      [](WCHAR* f) -> DWORD { return GetSystemDirectoryW(f, kChars); },
      [](WCHAR* f) -> DWORD { return GetCurrentDirectoryW(kChars, f); },
  };
  std::array<std::u16string, 4> folders;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    WCHAR folder[kChars] = {};
    const DWORD n = queries[i](folder);
    if (n == 0 || n >= kChars) continue;
    folders[i].assign(folder, n);
    if (folders[i].back() != u'\\') folders[i] += u'\\';
  }
  return folders;
}

bool DeleteFileKey(HKEY key, const WCHAR* name) { return RegDeleteKeyW(key, name) == ERROR_SUCCESS; }

}  // namespace

void SetTempFileRegistryBase(const WCHAR* base) {
  if (base == nullptr || base[0] == 0) return;
  ModuleLockScope lock(kRegistryBaseLock);
  Base() = velwin::WideView(base);
  if (Base().back() != u'\\') Base() += u'\\';
}

bool GetTempFileRegistryBase(WCHAR* buffer, DWORD capacity) {
  ModuleLockScope lock(kRegistryBaseLock);
  if (buffer == nullptr || Base().size() + 1 > capacity) return false;
  std::copy(Base().begin(), Base().end(), buffer);
  buffer[Base().size()] = 0;
  return true;
}

bool IsOwnTempFilePath(const WCHAR* path) {
  const std::u16string_view full = velwin::WideView(path);
  for (const std::u16string& folder : TempFolders()) {
    if (folder.empty() || full.size() <= folder.size()) continue;
    if (!velwin::EqualNoCase(full.substr(0, folder.size()), folder)) continue;
    // Directly in the folder: the name holds no separator of its own.
    if (IsOwnTempFileName(full.substr(folder.size()))) return true;
  }
  return false;
}

int RegisterTempFile(const WCHAR* path) {
  if (path == nullptr || path[0] == 0) return -1;
  const std::u16string key = FileKey(path);
  if (key.empty()) return -1;
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return -1;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[64];
  std::snprintf(text, sizeof text, "[%04d,%02d/%02d,%02d:%02d:%02d]", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  const std::u16string stamp = velwin::ToUtf16(text);
  const LSTATUS status = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(stamp.c_str()),
                                        static_cast<DWORD>((stamp.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(handle);
  return status == ERROR_SUCCESS ? 0 : -1;
}

int UnregisterTempFile(const WCHAR* path) {
  if (path == nullptr || path[0] == 0) return -1;
  const std::u16string key = FileKey(path);
  if (key.empty()) return -1;
  return RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str()) == ERROR_SUCCESS ? 0 : -1;
}

int CleanStaleTempFiles() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, TempFileKey().c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return -1;
  int result = 0;
  DWORD index = 0;
  for (;;) {
    WCHAR name[kMaxKeyChars + 1] = {};
    DWORD chars = kMaxKeyChars + 1;
    const LSTATUS status = RegEnumKeyExW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) {
      result = -1;
      break;
    }
    const std::u16string path = PathOf(std::u16string_view(name, chars));
    // Only the driver's own temporary files are ever deleted; a key that
    // names anything else is dropped and its file left alone.
    if (!IsOwnTempFilePath(path.c_str())) {
      if (!DeleteFileKey(key, name)) {
        result = -1;
        break;
      }
      index = 0;
      continue;
    }
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      // Gone, or still held by a running job: only the key goes.
      if (!DeleteFileKey(key, name)) {
        result = -1;
        break;
      }
      index = 0;
      continue;
    }
    CloseHandle(file);
    if (DeleteFileW(path.c_str())) {
      if (!DeleteFileKey(key, name)) {
        result = -1;
        break;
      }
      index = 0;
    } else {
      ++index;
    }
  }
  RegCloseKey(key);
  return result;
}
