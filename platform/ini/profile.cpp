// The private-profile calls over profile_text: file access, name lookup and
// the buffer rules of Windows.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "ini/profile_text.h"
#include "velwin/ini.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin::ini {
namespace {

// A bare file name lives in the Windows folder; anything with a folder part
// is taken as it is. No name at all is win.ini; an empty name resolves to
// the Windows folder itself, which no profile can be read from or written to.
std::filesystem::path ResolveFile(const WCHAR* file) {
  const std::u16string_view name = file ? WideView(file) : u"win.ini";
  if (name.find_first_of(u"\\/:") == std::u16string_view::npos) {
    std::error_code ec;
    std::filesystem::create_directories(HostPath(WindowsDirectory()), ec);  // there on every machine
    return HostPath(WindowsDirectory() + u"\\" + std::u16string(name));
  }
  return HostPath(name);
}

bool ReadAll(int fd, std::string* out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out->append(buffer, static_cast<size_t>(n));
  }
}

// Readers share the file's lock; writers hold it alone, so a reader in
// another process never sees half a rewrite.
std::optional<Profile> Load(const WCHAR* name) {
  const auto path = ResolveFile(name);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  flock(fd, LOCK_SH);
  const bool ok = ReadAll(fd, &bytes);
  close(fd);
  if (!ok) return std::nullopt;
  return Profile::Parse(Decode(bytes).text);
}

// Applies an edit under the file's exclusive lock and writes the result back
// when it changed. A new file is made only when create is set.
BOOL Modify(const WCHAR* name, bool create, const std::function<bool(Profile&)>& edit) {
  const auto path = ResolveFile(name);
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
  if (fd < 0) {
    if (errno == ENOENT && !create) return TRUE;  // nothing there to delete
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno), FALSE);
  }
  flock(fd, LOCK_EX);
  std::string bytes;
  BOOL result = TRUE;
  if (!ReadAll(fd, &bytes)) {
    result = Fail(ErrorFromErrno(errno), FALSE);
  } else {
    const Decoded decoded = Decode(bytes);
    Profile profile = Profile::Parse(decoded.text);
    if (edit(profile)) {
      const std::string out = Encode(profile.Serialize(), decoded.encoding);
      size_t done = 0;
      while (done < out.size()) {
        const ssize_t n = pwrite(fd, out.data() + done, out.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      if (done < out.size() || ftruncate(fd, static_cast<off_t>(out.size())) != 0)
        result = Fail(ERROR_WRITE_FAULT, FALSE);
    }
  }
  close(fd);
  return result;
}

template <typename C>
using Text = std::basic_string<C>;

// One string: cut to nSize - 1 characters when it does not fit.
template <typename C>
DWORD CopyString(const Text<C>& text, C* buffer, DWORD size) {
  if (text.size() < size) {
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<DWORD>(text.size());
  }
  std::copy_n(text.begin(), size - 1, buffer);
  buffer[size - 1] = 0;
  SetLastError(ERROR_MORE_DATA);
  return size - 1;
}

// A list of zero-terminated strings ending in an empty one. When it does not
// fit it is cut to nSize - 2 characters and still ends in two zeros.
template <typename C>
DWORD CopyList(const std::vector<Text<C>>& items, C* buffer, DWORD size) {
  Text<C> joined;
  for (const auto& item : items) {
    if (item.empty()) continue;  // would end the list early
    joined += item;
    joined += C(0);
  }
  if (joined.size() < size) {
    std::copy(joined.begin(), joined.end(), buffer);
    buffer[joined.size()] = 0;
    if (joined.empty() && size >= 2) buffer[1] = 0;
    return static_cast<DWORD>(joined.size());
  }
  if (size < 2) {
    buffer[0] = 0;
    SetLastError(ERROR_MORE_DATA);
    return 0;
  }
  std::copy_n(joined.begin(), size - 2, buffer);
  buffer[size - 2] = 0;
  buffer[size - 1] = 0;
  SetLastError(ERROR_MORE_DATA);
  return size - 2;
}

std::u16string Widen(const char* text) { return text ? AnsiToWide(text) : std::u16string(); }
std::string Narrow(const std::u16string& text) { return WideToAnsi(text); }
std::vector<std::string> Narrow(const std::vector<std::u16string>& items) {
  std::vector<std::string> out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(WideToAnsi(item));
  return out;
}

// What a string query yields before it is copied out: a single string, or
// a list (section names, key names).
struct StringResult {
  bool is_list = false;
  std::u16string text;
  std::vector<std::u16string> list;
};

StringResult QueryString(const WCHAR* app, const WCHAR* key, const WCHAR* fallback, const WCHAR* file) {
  StringResult result;
  const auto profile = Load(file);
  if (!app || !key) {
    result.is_list = true;
    if (!profile) {
      SetLastError(ERROR_FILE_NOT_FOUND);
    } else if (!app) {
      result.list = profile->SectionNames();
    } else if (auto keys = profile->Keys(WideView(app))) {
      result.list = std::move(*keys);
    }
    return result;
  }
  if (auto value = profile ? profile->Value(WideView(app), WideView(key)) : std::nullopt) {
    result.text = std::move(*value);
    SetLastError(ERROR_SUCCESS);
    return result;
  }
  // The default, without its trailing blanks.
  std::u16string_view text = WideView(fallback);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  result.text = text;
  SetLastError(ERROR_FILE_NOT_FOUND);
  return result;
}

std::optional<std::vector<std::u16string>> QuerySection(const WCHAR* app, const WCHAR* file) {
  if (!app) return std::nullopt;
  const auto profile = Load(file);
  if (!profile) return std::nullopt;
  return profile->SectionLines(WideView(app));
}

// Numbers as Windows reads them: blanks, a sign, then decimal or a 0x / 0o /
// 0b prefix; reading stops at the first character that is no digit.
UINT ParseInt(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  unsigned base = 10;
  if (i + 1 < text.size() && text[i] == u'0') {
    const char16_t p = text[i + 1] | 0x20;
    base = p == u'x' ? 16 : p == u'o' ? 8 : p == u'b' ? 2 : 10;
    if (base != 10) i += 2;
  }
  UINT value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    unsigned digit = c >= u'0' && c <= u'9'   ? c - u'0'
                     : c >= u'a' && c <= u'f' ? c - u'a' + 10
                     : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                              : 99;
    if (digit >= base) break;
    value = value * base + digit;  // wraps like the 32-bit original
  }
  return negative ? 0u - value : value;
}

UINT QueryInt(const WCHAR* app, const WCHAR* key, INT fallback, const WCHAR* file) {
  if (!app || !key) return static_cast<UINT>(fallback);
  const auto profile = Load(file);
  const auto value = profile ? profile->Value(WideView(app), WideView(key)) : std::nullopt;
  if (!value || value->empty()) return static_cast<UINT>(fallback);
  return ParseInt(*value);
}

bool HasLineBreak(std::u16string_view text) { return text.find_first_of(u"\r\n") != std::u16string_view::npos; }

}  // namespace
}  // namespace velwin::ini

using velwin::Fail;
using velwin::WideView;
namespace ini = velwin::ini;

DWORD WINAPI GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault,
                                      LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  const auto result = ini::QueryString(lpAppName, lpKeyName, lpDefault, lpFileName);
  return result.is_list ? ini::CopyList(result.list, lpReturnedString, nSize)
                        : ini::CopyString(result.text, lpReturnedString, nSize);
}

DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                      DWORD nSize, LPCSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  const std::u16string app = ini::Widen(lpAppName), key = ini::Widen(lpKeyName), fallback = ini::Widen(lpDefault),
                       file = ini::Widen(lpFileName);
  const auto result = ini::QueryString(lpAppName ? app.c_str() : nullptr, lpKeyName ? key.c_str() : nullptr,
                                       fallback.c_str(), lpFileName ? file.c_str() : nullptr);
  return result.is_list ? ini::CopyList(ini::Narrow(result.list), lpReturnedString, nSize)
                        : ini::CopyString(ini::Narrow(result.text), lpReturnedString, nSize);
}

DWORD WINAPI GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  const auto lines = ini::QuerySection(lpAppName, lpFileName);
  if (!lines) SetLastError(ERROR_FILE_NOT_FOUND);
  return ini::CopyList(lines ? *lines : std::vector<std::u16string>(), lpReturnedString, nSize);
}

DWORD WINAPI GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  if (!lpReturnedString || nSize == 0) return 0;
  const std::u16string app = ini::Widen(lpAppName), file = ini::Widen(lpFileName);
  const auto lines = ini::QuerySection(lpAppName ? app.c_str() : nullptr, lpFileName ? file.c_str() : nullptr);
  if (!lines) SetLastError(ERROR_FILE_NOT_FOUND);
  return ini::CopyList(lines ? ini::Narrow(*lines) : std::vector<std::string>(), lpReturnedString, nSize);
}

DWORD WINAPI GetPrivateProfileSectionNamesW(LPWSTR lpszReturnBuffer, DWORD nSize, LPCWSTR lpFileName) {
  return GetPrivateProfileStringW(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

UINT WINAPI GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName) {
  return ini::QueryInt(lpAppName, lpKeyName, nDefault, lpFileName);
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  const std::u16string app = ini::Widen(lpAppName), key = ini::Widen(lpKeyName), file = ini::Widen(lpFileName);
  return ini::QueryInt(lpAppName ? app.c_str() : nullptr, lpKeyName ? key.c_str() : nullptr, nDefault,
                       lpFileName ? file.c_str() : nullptr);
}

BOOL WINAPI WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName) {
  if (!lpAppName) {
    // All null asks to flush cached profiles; writes here are never cached.
    return !lpKeyName && !lpString ? TRUE : Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  const std::u16string app(WideView(lpAppName));
  const std::u16string key(WideView(lpKeyName));
  const std::u16string value(WideView(lpString));
  // A line break would plant further keys or sections in the file.
  if (ini::HasLineBreak(app) || ini::HasLineBreak(key) || ini::HasLineBreak(value))
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const WCHAR* file = lpFileName;
  if (!lpKeyName) return ini::Modify(file, false, [&](ini::Profile& p) { return p.DeleteSection(app); });
  if (!lpString) return ini::Modify(file, false, [&](ini::Profile& p) { return p.DeleteKey(app, key); });
  return ini::Modify(file, true, [&](ini::Profile& p) { return p.Set(app, key, value); });
}

BOOL WINAPI GetPrivateProfileStructW(LPCWSTR lpszSection, LPCWSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct,
                                     LPCWSTR szFile) {
  if (!lpszSection || !lpszKey || (!lpStruct && uSizeStruct)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const auto profile = ini::Load(szFile);
  const auto value = profile ? profile->Value(WideView(lpszSection), WideView(lpszKey)) : std::nullopt;
  if (!value) return Fail(ERROR_FILE_NOT_FOUND, FALSE);
  if (value->size() != (static_cast<size_t>(uSizeStruct) + 1) * 2) return Fail(ERROR_BAD_LENGTH, FALSE);
  std::vector<BYTE> bytes(uSizeStruct + 1);
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned byte = 0;
    for (char16_t c : value->substr(i * 2, 2)) {
      const unsigned digit = c >= u'0' && c <= u'9'   ? c - u'0'
                             : c >= u'A' && c <= u'F' ? c - u'A' + 10
                             : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                      : 16;
      if (digit == 16) return Fail(ERROR_INVALID_DATA, FALSE);
      byte = byte * 16 + digit;
    }
    bytes[i] = static_cast<BYTE>(byte);
  }
  BYTE sum = 0;
  for (UINT i = 0; i < uSizeStruct; ++i) sum = static_cast<BYTE>(sum + bytes[i]);
  if (sum != bytes[uSizeStruct]) return Fail(ERROR_INVALID_DATA, FALSE);
  std::copy_n(bytes.begin(), uSizeStruct, static_cast<BYTE*>(lpStruct));
  return TRUE;
}

BOOL WINAPI WritePrivateProfileStructW(LPCWSTR lpszSection, LPCWSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct,
                                       LPCWSTR szFile) {
  if (!lpszSection || !lpszKey) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!lpStruct) return WritePrivateProfileStringW(lpszSection, lpszKey, nullptr, szFile);
  std::u16string hex;
  hex.reserve((static_cast<size_t>(uSizeStruct) + 1) * 2);
  const auto put = [&hex](BYTE b) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  };
  BYTE sum = 0;
  for (UINT i = 0; i < uSizeStruct; ++i) {
    const BYTE b = static_cast<const BYTE*>(lpStruct)[i];
    put(b);
    sum = static_cast<BYTE>(sum + b);
  }
  put(sum);
  return WritePrivateProfileStringW(lpszSection, lpszKey, hex.c_str(), szFile);
}
