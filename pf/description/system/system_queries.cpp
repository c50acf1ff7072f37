#include "description/system/system_queries.h"

#include <array>

#include "velwin/files.h"
#include "velwin/msgbox.h"
#include "velwin/process.h"
#include "velwin/registry.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// DeviceCapabilities indexes.
constexpr WORD kDcPapers = 2, kDcPaperSize = 3, kDcMinExtent = 4, kDcMaxExtent = 5, kDcBins = 6, kDcDuplex = 7,
               kDcBinNames = 12, kDcEnumResolutions = 13, kDcTrueType = 15, kDcPaperNames = 16,
               kDcOrientation = 17, kDcCollate = 22, kDcStaple = 30, kDcColorDevice = 32, kDcNup = 33;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool EqualsFolded(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

bool GetTempFolderFromEnvironment(std::u16string& out) {
  for (const char16_t* pattern : {u"%TMP%\\", u"%TEMP%\\", u"%windir%\\"}) {
    WCHAR buffer[MAX_PATH] = {};
    if (!ExpandEnvironmentStringsForUserW(nullptr, pattern, buffer, MAX_PATH)) continue;
    out = buffer;
    if (out != pattern) return true;
  }
  return false;
}

namespace detail {

bool IsSplwow64CommandLine(LPCWSTR commandLine) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(commandLine, &count);
  if (!args) return false;
  std::u16string_view program = count > 0 ? std::u16string_view(args[0]) : std::u16string_view();
  if (const size_t slash = program.rfind(u'\\'); slash != std::u16string_view::npos) program.remove_prefix(slash + 1);
  const bool match = EqualsFolded(program, u"splwow64") || EqualsFolded(program, u"splwow64.exe");
  LocalFree(args);
  return match;
}

}  // namespace detail

bool IsSplwow64Process() { return detail::IsSplwow64CommandLine(GetCommandLineW()); }

bool GetWinlogonDefaultUserName(std::u16string& out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return false;
  std::array<WCHAR, 129> buffer{};  // 256 bytes and a terminator
  DWORD size = 256;
  DWORD type = 0;
  const LSTATUS status =
      RegQueryValueExW(key, u"DefaultUserName", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || size < 1 || size > 256) return false;
  out.assign(buffer.data(), velwin::WideLength(buffer.data()));
  return true;
}

bool IsDevCapHandledByPlugin(WORD index, BOOL full) {
  switch (index) {
    case kDcPapers:
    case kDcPaperSize:
    case kDcDuplex:
    case kDcPaperNames:
    case kDcCollate:
    case kDcStaple:
      return true;
    case kDcMinExtent:
    case kDcMaxExtent:
    case kDcBins:
    case kDcBinNames:
    case kDcEnumResolutions:
    case kDcTrueType:
    case kDcOrientation:
    case kDcColorDevice:
    case kDcNup:
      return full == 0;
    default:
      return false;
  }
}

}  // namespace Qvpf
