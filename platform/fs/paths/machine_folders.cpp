// The emulated machine's well-known folders, temporary files and
// environment strings.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "fs/fs_common.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"
#include "velwin/win_time.h"

namespace velwin {
namespace {

// Written without a closing backslash, the form GetSystemDirectoryW hands out.
constexpr std::u16string_view kSystemDirectory = u"C:\\Windows\\System32";
// The machine's processes (spooler, drivers, applications) share the
// system's temporary folder.
constexpr std::u16string_view kTempDirectory = u"C:\\Windows\\Temp";
// Shared by the ProgramFiles variable and SHGetFolderPathW, so both name the same folder.
constexpr std::u16string_view kProgramFiles = u"C:\\Program Files";
constexpr std::u16string_view kProgramFilesX86 = u"C:\\Program Files (x86)";

// Folders every Windows machine has; made on first mention in a fresh root.
void EnsureFolder(std::u16string_view windows_path) {
  // The error_code overload reports failure without throwing. The result is dropped, so callers
  // give out the path text even when the folder could not be made.
  std::error_code ec;
  std::filesystem::create_directories(HostPath(windows_path), ec);
}

// The user name goes into folder names, so a setting that is no plain
// Windows name (separators, "..", reserved characters) is not used.
std::u16string UserName() {
  // The setting is taken whole or not at all: "Anna" is kept, while "Anna." ends in a dot and
  // becomes "user". Up to 64 UTF-16 units are accepted.
  const std::u16string name = ToUtf16(EmulatedUserName());
  const bool bad = name.empty() || name.size() > 64 || name == u"." || name == u".." ||
                   name.find_first_of(u"\\/:*?\"<>|") != std::u16string::npos || name.back() == u'.' ||
                   name.back() == u' ' ||
                   std::any_of(name.begin(), name.end(), [](char16_t c) { return c < 0x20; });
  return bad ? u"user" : name;
}

std::u16string ComputerName() { return ToUtf16(EmulatedComputerName()); }

// Replaces each %name% in one pass from left to right. Inserted values are not scanned again, so a
// percent sign inside a value stays literal.
std::u16string Expand(std::u16string_view text) {
  // Built anew for each call, so a changed machine setting shows in the next expansion.
  const auto environment = MachineEnvironment();
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find(u'%', i);
    if (open == std::u16string_view::npos) break;
    const size_t close = text.find(u'%', open + 1);
    // Without a closing percent sign the rest is plain text: "100%" and "a%windir" leave the loop
    // here and are copied by the append at the end.
    if (close == std::u16string_view::npos) break;
    out.append(text.substr(i, open - i));
    const auto name = text.substr(open + 1, close - open - 1);
    const std::u16string* value = nullptr;
    // Names match without regard to case, so %WINDIR% finds windir. The empty name of "%%" matches
    // nothing and is copied as it stands.
    for (const auto& [key, val] : environment)
      if (!name.empty() && EqualNoCase(key, name)) value = &val;
    if (value) {
      out += *value;
    } else {
      out.append(text.substr(open, close - open + 1));  // unknown: left as it is
    }
    // Continues behind the closing percent sign, even for an unknown name. In "%NOPE%\%windir%"
    // the first pair ends at index 5, so the search resumes at 6 and finds %windir% as a pair of
    // its own.
    i = close + 1;
  }
  out.append(text.substr(std::min(i, text.size())));
  return out;
}

}  // namespace

// The one source for variable expansion. USERNAME and the profile paths share one checked user
// name, so they agree even when the setting was replaced by "user".
std::vector<std::pair<std::u16string, std::u16string>> MachineEnvironment() {
  const std::u16string user = UserName();
  const std::u16string profile = u"C:\\Users\\" + user;
  const std::u16string windows = WindowsDirectory();
  return {
      {u"SystemRoot", windows},
      {u"windir", windows},
      {u"SystemDrive", u"C:"},
      {u"TEMP", std::u16string(kTempDirectory)},
      {u"TMP", std::u16string(kTempDirectory)},
      {u"USERPROFILE", profile},
      {u"APPDATA", profile + u"\\AppData\\Roaming"},
      {u"LOCALAPPDATA", profile + u"\\AppData\\Local"},
      {u"ProgramFiles", std::u16string(kProgramFiles)},
      {u"ProgramData", u"C:\\ProgramData"},
      {u"ALLUSERSPROFILE", u"C:\\ProgramData"},
      {u"USERNAME", user},
      {u"COMPUTERNAME", ComputerName()},
  };
}

}  // namespace velwin

using velwin::Fail;

UINT WINAPI GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) {
  const std::u16string windows = velwin::WindowsDirectory();
  // The folder is made before its name is handed out, so that a caller can go on to use it in a
  // fresh root.
  velwin::EnsureFolder(windows);
  return velwin::fs::CopyOut(windows, lpBuffer, uSize);
}

// Reads the host process's own current folder and translates it: a folder under the emulated C
// drive becomes a C: path, any other a Z: path.
DWORD WINAPI GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
  std::error_code ec;
  const auto current = std::filesystem::current_path(ec);
  if (ec) return velwin::Fail(velwin::ErrorFromErrno(ec.value()), DWORD{0});
  return velwin::fs::CopyOut(velwin::WindowsPath(current), lpBuffer, nBufferLength);
}

BOOL WINAPI SetCurrentDirectoryW(LPCWSTR lpPathName) {
  if (!lpPathName || !*lpPathName) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::error_code ec;
  const auto host = velwin::HostPath(std::u16string_view(lpPathName));
  // A missing folder and a file both end here, before anything changes, so a refusal leaves the
  // current folder as it was.
  if (!std::filesystem::is_directory(host, ec)) return velwin::Fail(ERROR_DIRECTORY, FALSE);
  // This changes the folder of the whole process, so all threads see it, and relative host paths
  // resolve from it afterwards.
  std::filesystem::current_path(host, ec);
  if (ec) return velwin::Fail(velwin::ErrorFromErrno(ec.value()), FALSE);
  return TRUE;
}

UINT WINAPI GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize) {
  velwin::EnsureFolder(velwin::kSystemDirectory);
  return velwin::fs::CopyOut(velwin::kSystemDirectory, lpBuffer, uSize);
}

DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
  velwin::EnsureFolder(velwin::kTempDirectory);
  // This call returns the folder with a closing backslash, while TEMP and TMP carry it without
  // one.
  return velwin::fs::CopyOut(std::u16string(velwin::kTempDirectory) + u"\\", lpBuffer, nBufferLength);
}

HRESULT WINAPI SHGetFolderPathW(HWND, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath) {
  if (!pszPath) return E_INVALIDARG;
  // Emptied before the other checks, so each later failure leaves an empty string and not the
  // caller's old text.
  pszPath[0] = 0;
  if (hToken || (dwFlags != SHGFP_TYPE_CURRENT && dwFlags != SHGFP_TYPE_DEFAULT)) return E_INVALIDARG;
  std::u16string folder;
  switch (csidl & 0xFF) {  // the high byte carries flags such as CSIDL_FLAG_CREATE
    case CSIDL_PERSONAL: folder = u"C:\\Users\\" + velwin::UserName() + u"\\Documents"; break;
    case CSIDL_COMMON_DOCUMENTS: folder = u"C:\\Users\\Public\\Documents"; break;
    case CSIDL_PROGRAM_FILES: folder = velwin::kProgramFiles; break;
    case CSIDL_PROGRAM_FILESX86: folder = velwin::kProgramFilesX86; break;
    default: return E_INVALIDARG;
  }
  // The call takes no buffer size; by its contract the buffer holds MAX_PATH characters, so at
  // most 259 and the zero may be written.
  if (folder.size() >= MAX_PATH) return E_FAIL;
  velwin::EnsureFolder(folder);
  std::copy(folder.begin(), folder.end(), pszPath);
  pszPath[folder.size()] = 0;
  return S_OK;
}

// Works in two modes. With non-zero low 16 bits in uUnique it only composes a name; otherwise it
// searches for a free number and creates an empty file to hold the name. Zero is returned for
// failure and so is never used as a number.
UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) return Fail(ERROR_INVALID_PARAMETER, 0u);
  // Only the first three characters count: "DXDXYZ" becomes "DXD". Cutting comes before the
  // separator check, so a separator further on does no harm.
  const std::u16string_view prefix = velwin::WideView(lpPrefixString).substr(0, 3);
  // The prefix names a file in the given folder and nothing else.
  if (prefix.find_first_of(u"\\/:") != std::u16string_view::npos) return Fail(ERROR_INVALID_NAME, 0u);
  std::u16string folder(velwin::WideView(lpPathName));
  // An empty folder stays empty and means the current one; a separator here would turn it into a
  // rooted path.
  if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
  // Leaves room for the longest name: 246 for the folder, 3 for the prefix, 4 hex digits and 4 for
  // ".tmp" make 257, or 258 with the zero, within MAX_PATH (260).
  if (folder.size() > MAX_PATH - 14) return Fail(ERROR_BUFFER_OVERFLOW, 0u);

  const auto compose = [&](UINT number) {
    // Numbers passed in are at most 0xFFFF, so four digits and the zero fit.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", number);
    return folder + std::u16string(prefix) + velwin::ToUtf16(hex) + u".tmp";
  };
  const auto give = [&](const std::u16string& name) {
    std::copy(name.begin(), name.end(), lpTempFileName);
    lpTempFileName[name.size()] = 0;
  };
  if (const UINT number = uUnique & 0xFFFF; number != 0) {
    give(compose(number));  // a caller's number: the name only, no file
    return number;
  }

  struct stat st;
  const auto host_folder = folder.empty() ? std::filesystem::path(".") : velwin::HostPath(folder);
  // Checked up front so that a missing folder or a file in its place gives ERROR_DIRECTORY.
  if (stat(host_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY, 0u);
  // Claim the first free number from a start that differs between calls;
  // O_EXCL makes the claim safe against other processes doing the same.
  const UINT start = (GetTickCount() ^ static_cast<UINT>(getpid()) * 0x9E37u) & 0xFFFF;
  for (UINT i = 0; i < 0xFFFF; ++i) {
    // Keeps the number in 1 to 0xFFFF and visits each value once: a start of 0xFFFE gives 0xFFFF
    // first, then wraps to 1.
    const UINT number = (start + i) % 0xFFFF + 1;
    const std::u16string name = compose(number);
    const int fd = open(velwin::HostPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // Only the empty file is needed, as its presence keeps the name taken. Removing it is left
      // to the caller.
      close(fd);
      give(name);
      return number;
    }
    if (errno != EEXIST) return Fail(velwin::fs::PathError(errno, velwin::HostPath(name)), 0u);
  }
  return Fail(ERROR_FILE_EXISTS, 0u);
}

DWORD WINAPI ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize) {
  if (!lpSrc) return Fail(ERROR_INVALID_PARAMETER, 0u);
  const std::u16string expanded = velwin::Expand(velwin::WideView(lpSrc));
  // The count includes the closing zero and is returned whether or not the text fits. A buffer
  // that is too small is not written to.
  const DWORD needed = static_cast<DWORD>(expanded.size() + 1);
  if (lpDst && nSize >= needed) {
    std::copy(expanded.begin(), expanded.end(), lpDst);
    lpDst[expanded.size()] = 0;
  }
  return needed;
}

BOOL WINAPI ExpandEnvironmentStringsForUserW(HANDLE hToken, LPCWSTR lpSrc, LPWSTR lpDest, DWORD dwSize) {
  if (hToken) return Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!lpSrc || !lpDest) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Both pointers are known to be non-null here, so the result is a real count, and one above
  // dwSize means that nothing was written.
  const DWORD needed = ExpandEnvironmentStringsW(lpSrc, lpDest, dwSize);
  if (needed > dwSize) return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  return TRUE;
}
