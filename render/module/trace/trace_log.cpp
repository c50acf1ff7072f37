#include "module/trace/trace_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "module/context/spooler_queries.h"
#include "module/entry/module_services.h"
#include "velwin/debug.h"
#include "velwin/ini.h"
#include "velwin/memory.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/text.h"
#include "velwin/win_time.h"

namespace {

constexpr std::size_t kFormatChars = 520;
constexpr char16_t kExtraIdPrefix[] = u"LOGOUT.DDMID=";

struct TraceState {
  std::u16string configPath;
  uint32_t flags = 0;
  bool settingsRead = false;
  std::vector<uint16_t> extraIds;
  std::u16string logPath;
  bool logPathBuilt = false;
  int fd = -1;
  bool openFailed = false;
  int openCount = 0;
  bool configLookedUp = false;
  bool callTrace = true;
  bool callTraceDecided = false;
  int64_t frequency = 0;
  int64_t start = 0;
  int64_t end = 0;
};

TraceState g_trace;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

bool ReadExtraLogIds() {
  g_trace.extraIds.clear();
  const DWORD fileSize = GetFileSizeByName(g_trace.configPath.c_str());
  std::vector<WCHAR> section(std::max<DWORD>(fileSize, 2) + 2);
  const DWORD length = GetPrivateProfileSectionW(u"LOG", section.data(), static_cast<DWORD>(section.size()),
                                                 g_trace.configPath.c_str());
  std::size_t considered = 0;
  for (std::size_t i = 0; i < length && section[i] != 0 && considered < 256;) {
    const std::u16string_view line(section.data() + i);
    i += line.size() + 1;
    const std::u16string_view prefix(kExtraIdPrefix);
    if (line.size() <= prefix.size() || !StartsWithNoCase(line, prefix)) continue;
    ++considered;
    const std::u16string value(line.substr(prefix.size()));
    int id = 0;
    if (!ParseNumberText(value.c_str(), &id)) continue;
    const auto id16 = static_cast<uint16_t>(id);
    if (std::find(g_trace.extraIds.begin(), g_trace.extraIds.end(), id16) == g_trace.extraIds.end())
      g_trace.extraIds.push_back(id16);
  }
  return true;
}

// The first call that can know the configuration decides the call trace
// for good. The core asks for the surface size before any device context
// has looked for the ".cfg" file: such calls write nothing and decide
// nothing.
bool IsCallTraceOn() {
  if (!g_trace.callTraceDecided) {
    if (!g_trace.configLookedUp && !g_trace.settingsRead) return false;
    g_trace.callTraceDecided = true;
    g_trace.callTrace = IsLogEnabled() && (g_trace.flags & kLogCalls) != 0;
  }
  return g_trace.callTrace;
}

int64_t Counter() {
  LARGE_INTEGER value{};
  QueryPerformanceCounter(&value);
  return value.QuadPart;
}

// Formats into a fixed buffer; false when the text has 514 characters or
// more.
bool FormatLine(char (&buffer)[kFormatChars], const char* format, va_list args) {
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  return length >= 0 && static_cast<std::size_t>(length) < kTraceLineLimit;
}

int CallLine(const char* prefix, bool isEnter, const char* format, va_list args) {
  if (!IsCallTraceOn()) return 1;
  char text[kFormatChars];
  if (!FormatLine(text, format, args)) return 0;
  if (g_trace.frequency == 0) {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    g_trace.frequency = frequency.QuadPart;
  }
  if (isEnter) {
    if (g_trace.start == 0) g_trace.start = Counter();
  } else {
    g_trace.end = Counter();
  }
  if (std::char_traits<char>::length(text) > 508) return 0;
  return TraceWriteLine(std::string(prefix) + text);
}

void BuildLogPath() {
  if (g_trace.logPathBuilt) return;
  g_trace.logPathBuilt = true;
  WCHAR folder[kModulePathChars] = {};
  if (CreateDebugLogFolder(folder)) g_trace.logPath = std::u16string(folder) + u"\\DDI_UM_TRACE_LOG.txt";
}

}  // namespace

int FindLogConfigFile(HANDLE printer) {
  if (printer != nullptr) {
    std::u16string found;
    bool tooLong = false;
    if (auto* info = static_cast<DRIVER_INFO_3W*>(GetPrinterDriverInfo(printer, 3))) {
      for (const WCHAR* file = info->pDependentFiles; file != nullptr && *file != 0;) {
        const std::u16string_view name(file);
        const std::size_t dot = name.rfind(u'.');
        if (dot != std::u16string_view::npos && name.size() - dot == 4 && StartsWithNoCase(name.substr(dot), u".cfg")) {
          if (name.size() < kModulePathChars)
            found = name;
          else
            tooLong = true;
          break;
        }
        file += name.size() + 1;
      }
      GlobalFree(info);
    }
    if (!tooLong) g_trace.configPath = found;
    g_trace.configLookedUp = true;
  }
  ReadLogSettings();
  return 1;
}

bool ReadLogSettings() {
  if (g_trace.configPath.empty()) return false;
  WCHAR value[261] = {};
  GetPrivateProfileStringW(u"LOG", u"Log", u"0", value, 261, g_trace.configPath.c_str());
  g_trace.settingsRead = true;
  const std::size_t length = BoundedWideLength(value, 261);
  if (length == 0 || length > 10) {
    g_trace.flags = 0;
    return false;
  }
  int flags = 0;
  if (!ParseNumberText(value, &flags)) {
    g_trace.flags = 0;
    return false;
  }
  g_trace.flags = static_cast<uint32_t>(flags);
  return ReadExtraLogIds();
}

bool IsLogEnabled() {
  if (!g_trace.settingsRead && !ReadLogSettings()) return false;
  return (g_trace.flags & kLogOn) != 0;
}

int TraceEnter(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = CallLine("IN <<", true, format, args);
  va_end(args);
  return result;
}

int TraceLeave(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int result = CallLine("OUT>>", false, format, args);
  va_end(args);
  return result;
}

int TraceCallTime(const char* callName) {
  if (!IsCallTraceOn()) return 1;
  if (g_trace.frequency == 0) return 0;
  const __int128 ticks = static_cast<__int128>(g_trace.end - g_trace.start) * 1000000000;
  const int64_t nanoseconds = static_cast<int64_t>(ticks / g_trace.frequency);
  char time[96];
  if (nanoseconds == 0)
    std::snprintf(time, sizeof time, " -> Calling Time is less than 1 nanosecond.");
  else
    // Written in full: a long call must not read as a negative time.
    std::snprintf(time, sizeof time, " -> Calling Time is %lld nanoseconds.", static_cast<long long>(nanoseconds));
  g_trace.start = g_trace.end = 0;
  const std::string line = std::string("OUT>>") + callName + time + "\n";
  if (line.size() > kTraceLineLimit) return 0;
  return TraceWriteLine(line);
}

int TraceWrite(const char* format, ...) {
  char text[kFormatChars];
  va_list args;
  va_start(args, format);
  const bool fits = FormatLine(text, format, args);
  va_end(args);
  if (!fits) return 0;
  return TraceWriteLine(text);
}

int TraceWriteLine(const std::string& line) {
  if (line.size() >= kTraceLineLimit + 1) return 0;
  if (!IsLogEnabled()) return 1;
  if (g_trace.flags & kLogToDebugger) {
    std::u16string wide(line.begin(), line.end());
    wide += u'\n';
    OutputDebugStringW(wide.c_str());
    return 1;
  }
  const bool opened = g_trace.fd < 0;
  if (opened && !TraceOpenFile()) return 0;
  std::string bytes = line.substr(0, 513);
  bytes += '\n';
  const ssize_t written = ::write(g_trace.fd, bytes.data(), bytes.size());
  if (opened) TraceCloseFile();
  return written == static_cast<ssize_t>(bytes.size()) ? 1 : 0;
}

bool TraceOpenFile() {
  if (!IsLogEnabled() || (g_trace.flags & kLogToDebugger)) return false;
  if (g_trace.fd >= 0) {
    ++g_trace.openCount;
    return true;
  }
  if (g_trace.openFailed) return false;
  BuildLogPath();
  if (g_trace.logPath.empty()) {
    g_trace.openFailed = true;
    return false;
  }
  // The file is shared by every user and process of the machine: open it
  // without following a link someone may have put in its place.
  const std::filesystem::path host = velwin::HostPath(g_trace.logPath);
  g_trace.fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (g_trace.fd < 0) {
    g_trace.openFailed = true;
    return false;
  }
  return true;
}

void TraceCloseFile() {
  if (g_trace.openCount > 0) {
    --g_trace.openCount;
    return;
  }
  if (g_trace.fd >= 0) ::close(g_trace.fd);
  g_trace.fd = -1;
}

uint32_t GetLogFlags() { return g_trace.flags; }
const std::vector<uint16_t>& GetExtraLogIds() { return g_trace.extraIds; }
std::u16string GetLogConfigPath() { return g_trace.configPath; }
std::u16string GetTraceLogPath() {
  BuildLogPath();
  return g_trace.logPath;
}

void ResetTraceStateForTesting() {
  if (g_trace.fd >= 0) ::close(g_trace.fd);
  g_trace = TraceState();
}
