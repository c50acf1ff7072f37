#include "docprop_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "description/dxdset/dxd_singleton.h"
#include "description/file/qv_file.h"
#include "velwin/files.h"
#include "velwin/registry.h"
#include "velwin/win_time.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

struct Record {
  uint64_t window;
  uint64_t instance;
};
static_assert(sizeof(Record) == 16);

// About 4.97 days: 1000 units of 2^32 × 100 ns on the high part.
constexpr DWORD kStaleHighUnits = 1000;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

HWND TopLevel(HWND window) {
  for (HWND parent = window ? GetParent(window) : nullptr; parent; parent = GetParent(parent)) window = parent;
  return window;
}

}  // namespace

CDocPropFile::CDocPropFile(HANDLE printer) {
  try {
    key_ = CDXDSingleton::GetInstance()->GetUserRegistrySubKey(printer);
  } catch (const std::exception&) {
    key_.clear();
  }
  if (key_.empty()) key_ = u"Software\\Undefined\\Print Driver Data";
  key_ += u"\\TempFile";
}

bool CDocPropFile::IsOwnTempFile(const std::u16string& path) {
  std::array<WCHAR, MAX_PATH> folder{};
  const DWORD n = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (n == 0 || n >= folder.size()) return false;
  const std::u16string_view temp(folder.data(), n);
  if (!StartsWithNoCase(path, temp)) return false;
  const std::u16string_view name = std::u16string_view(path).substr(temp.size());
  // Directly in the folder: no further separator, no way up.
  if (name.empty() || name.find_first_of(u"\\/:") != std::u16string_view::npos || name.find(u"..") != name.npos)
    return false;
  return StartsWithNoCase(name, u"qv") || StartsWithNoCase(name, u"ddm");
}

std::u16string CDocPropFile::CreateTempFile(HWND window) {
  std::array<WCHAR, MAX_PATH> folder{};
  const DWORD n = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  if (n == 0 || n >= folder.size()) return {};
  std::array<WCHAR, MAX_PATH> path{};
  if (GetTempFileNameW(folder.data(), u"qv", 0, path.data()) == 0) return {};
  std::u16string made(path.data());
  if (!RegisterFile(made, window)) {
    DeleteFileW(made.c_str());
    return {};
  }
  return made;
}

bool CDocPropFile::RegisterFile(const std::u16string& path, HWND window) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return false;
  const HWND top = TopLevel(window);
  const Record record{reinterpret_cast<uint64_t>(top),
                      static_cast<uint64_t>(top ? GetWindowLongPtrW(top, GWLP_HINSTANCE) : 0)};
  const LSTATUS status = RegSetValueExW(key, path.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&record),
                                        sizeof record);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool CDocPropFile::UnregisterFile(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return false;
  const LSTATUS status = RegDeleteValueW(key, path.c_str());
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool CDocPropFile::ReadList(std::map<std::u16string, Owner>* list) {
  list->clear();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  std::vector<std::u16string> names;
  for (DWORD index = 0;; ++index) {
    std::array<WCHAR, MAX_PATH + 1> name{};
    DWORD chars = static_cast<DWORD>(name.size());
    if (RegEnumValueW(key, index, name.data(), &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name.data(), chars);
  }
  for (const auto& name : names) {
    WIN32_FIND_DATAW found{};
    // A path that is not one of ours is dropped unlooked at.
    if (!IsOwnTempFile(name) || !FileExists(name.c_str(), &found)) {
      UnregisterFile(name);
      continue;
    }
    Record record{};
    DWORD type = 0, size = sizeof record;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&record), &size) !=
            ERROR_SUCCESS ||
        type != REG_BINARY || size != sizeof record)
      continue;
    (*list)[name] = {reinterpret_cast<HWND>(record.window), reinterpret_cast<HINSTANCE>(record.instance)};
  }
  RegCloseKey(key);
  return !list->empty();
}

void CDocPropFile::RemoveStaleFiles() {
  std::map<std::u16string, Owner> list;
  if (!ReadList(&list)) return;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  for (const auto& [path, owner] : list) {
    const bool gone = !IsWindow(owner.window) ||
                      GetWindowLongPtrW(owner.window, GWLP_HINSTANCE) != reinterpret_cast<LONG_PTR>(owner.instance);
    WIN32_FIND_DATAW found{};
    if (!gone || !FileExists(path.c_str(), &found)) continue;
    const DWORD written = found.ftLastWriteTime.dwHighDateTime;
    if (now.dwHighDateTime < written || now.dwHighDateTime - written <= kStaleHighUnits) continue;
    DeleteFileW(path.c_str());
    UnregisterFile(path);
  }
}

}  // namespace Qvpf
