#include "module/job/temp_file_registry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "module/context/work_files.h"
#include "module/entry/module_locks.h"
#include "velwin/files.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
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

// The length of the job's name at the start of a graphics library file's
// name ("QVP1A2F.tmp" of "QVP1A2F.tmptmprq_0123456789ab"); 0 for any other
// name.
size_t LibraryFileClaimLength(std::u16string_view name) {
  constexpr std::u16string_view kKinds[] = {u"tmprq_", u"tmpsif_"};
  constexpr size_t kRandomChars = 12;
  for (size_t claim = 8; claim <= 11 && claim < name.size(); ++claim) {
    if (!IsOwnTempFileName(name.substr(0, claim))) continue;
    const std::u16string_view rest = name.substr(claim);
    for (std::u16string_view kind : kKinds) {
      if (rest.size() != kind.size() + kRandomChars || rest.substr(0, kind.size()) != kind) continue;
      const std::u16string_view random = rest.substr(kind.size());
      if (std::all_of(random.begin(), random.end(),
                      [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }))
        return claim;
    }
  }
  return 0;
}

// Whether a job still holds the claim: the claim's file cannot be deleted
// while it is held. A claim nobody holds goes with its key.
bool ClaimHeld(const std::u16string& claim) {
  if (GetFileAttributesW(claim.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  if (DeleteFileW(claim.c_str())) {
    UnregisterTempFile(claim.c_str());
    return false;
  }
  // Held, or not this job's to judge: its files stay.
  return true;
}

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

HANDLE ClaimTempName(WCHAR* buffer) {
  if (buffer == nullptr) return INVALID_HANDLE_VALUE;
  // Another job's clean-up may take a new empty file before it is held
  // (when a dead job's files carried the same name): a new name then.
  for (int tries = 0; tries < 3; ++tries) {
    if (!CreateTempFileName(buffer)) break;
    const HANDLE claim = CreateFileW(buffer, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (claim != INVALID_HANDLE_VALUE) {
      RegisterTempFile(buffer);
      return claim;
    }
    DeleteFileW(buffer);
  }
  buffer[0] = 0;
  return INVALID_HANDLE_VALUE;
}

void ReleaseTempName(const WCHAR* name, HANDLE claim) {
  if (claim != INVALID_HANDLE_VALUE) CloseHandle(claim);
  if (name == nullptr || name[0] == 0) return;
  if (DeleteFileW(name) || GetLastError() == ERROR_FILE_NOT_FOUND) UnregisterTempFile(name);
}

void CleanStaleLibraryFiles() {
  for (const std::u16string& folder : TempFolders()) {
    if (folder.empty()) continue;
    // The names first, then the deletions: a folder is not changed while
    // it is being read.
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + u"QVP*.tmptmp*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::u16string judged;
    bool held = true;
    std::sort(names.begin(), names.end());
    for (const std::u16string& name : names) {
      const size_t claim = LibraryFileClaimLength(name);
      if (claim == 0) continue;
      // A claim is judged once for all its files.
      if (judged != name.substr(0, claim)) {
        judged = name.substr(0, claim);
        held = ClaimHeld(folder + judged);
      }
      if (!held) DeleteFileW((folder + name).c_str());
    }
  }
}
