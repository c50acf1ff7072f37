#include "description/log/log.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <iomanip>
#include <vector>

#include "description/globals/module_globals.h"
#include "description/log/devmode_field_bits.h"
#include "description/text/string_convert.h"
#include "velwin/files.h"
#include "velwin/ini.h"
#include "velwin/paths.h"
#include "velwin/utf.h"
#include "velwin/win_time.h"

namespace Qvpf {
namespace {

DWORD g_logLevel = 0;
bool g_logLevelRead = false;
std::u16string g_driveRoot;
LONGLONG g_timerFrequency = 0;
LONGLONG g_timerStart = 0;
LONGLONG g_timerEnd = 0;

// Lines of the log end with CR LF, as the Windows text mode writes them.
class CrLfBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    std::streambuf* sink = g_LogStream.rdbuf();
    if (!g_LogStream.is_open()) return traits_type::eof();
    if (traits_type::to_char_type(c) == '\n' && traits_type::eq_int_type(sink->sputc('\r'), traits_type::eof()))
      return traits_type::eof();
    return sink->sputc(traits_type::to_char_type(c));
  }
  int sync() override { return g_LogStream.is_open() ? g_LogStream.rdbuf()->pubsync() : 0; }
};

CrLfBuffer g_logBuffer;

void ReadLevelOnce() {
  if (g_logLevelRead) return;
  g_logLevelRead = true;
  // Before the devmode handler has found the file there is nothing to read.
  if (g_ConfigFilePath.empty()) return;
  std::u16string fallback = velwin::ToUtf16(std::to_string(g_logLevel));
  WCHAR text[261] = {};
  const DWORD length = GetPrivateProfileStringW(u"Log", u"Log", fallback.c_str(), text, 261,
                                                g_ConfigFilePath.c_str());
  if (length != 0) g_logLevel = ParseUnsignedAuto(velwin::ToUtf8(std::u16string_view(text, length)).c_str());
}

bool IsFolder(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Logs may hold paths and settings of other users' jobs: folders the log
// makes are the owner's alone.
void MakeOwnerOnly(const std::u16string& folder) {
  std::error_code ignored;
  std::filesystem::permissions(velwin::HostPath(folder), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ignored);
}

std::string Narrow(const WCHAR* text, size_t capacity) {
  size_t length = 0;
  while (length < capacity && text[length] != 0) ++length;
  return velwin::ToUtf8(std::u16string_view(text, length));
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Words of a keyword: split at '_', '-', blanks, digits and camel-case steps.
std::vector<std::string> Words(std::string_view name) {
  std::vector<std::string> words;
  std::string current;
  const auto flush = [&] {
    if (!current.empty()) words.push_back(Lower(current));
    current.clear();
  };
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalpha(c)) {
      flush();
      continue;
    }
    if (std::isupper(c) && !current.empty()) {
      const unsigned char previous = static_cast<unsigned char>(current.back());
      const bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
      if (std::islower(previous) || (std::isupper(previous) && nextLower)) flush();
    }
    current.push_back(static_cast<char>(c));
  }
  flush();
  return words;
}

}  // namespace

CLog::CLog() : std::ostream(nullptr) {
  previous_ = rdbuf(&g_logBuffer);
  Open(kDefaultLogName);
  setf(std::ios::left, std::ios::adjustfield);
}

CLog::CLog(const char16_t* fileName, bool out) : std::ostream(nullptr) {
  setf(std::ios::fixed, std::ios::floatfield);
  precision(6);
  previous_ = rdbuf(&g_logBuffer);
  Open(fileName);
  *this << (out ? "OUT>>" : "IN <<");
  if (g_timerFrequency == 0) {
    LARGE_INTEGER frequency{};
    if (QueryPerformanceFrequency(&frequency)) g_timerFrequency = frequency.QuadPart;
  }
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  if (out) {
    g_timerEnd = now.QuadPart;
  } else if (g_timerStart == 0) {
    g_timerStart = now.QuadPart;
  }
  setf(std::ios::left, std::ios::adjustfield);
}

CLog::~CLog() {
  rdbuf(previous_);
  unsetf(std::ios::left);
  if (g_LogStream.is_open()) {
    g_LogStream.flush();
    g_LogStream.close();
  }
}

void CLog::Open(const char16_t* fileName) {
  ReadLevelOnce();
  if (g_logLevel == 0 || !fileName) return;
  const std::u16string name(fileName);
  const std::u16string folder = GetLogFolder(name);
  // Only into a folder other users cannot plant files or links in.
  if (folder.empty() || folder.back() != u'\\' || !velwin::IsPrivateFolder(folder)) return;
  if (g_LogStream.is_open()) g_LogStream.close();
  g_LogStream.clear();
  g_LogStream.open(velwin::HostPath(folder + name), std::ios::out | std::ios::app | std::ios::binary);
}

float CLog::GetElapsedSeconds() {
  float seconds = 0.0f;
  if (g_timerFrequency != 0) {
    seconds = static_cast<float>(g_timerEnd - g_timerStart) / static_cast<float>(g_timerFrequency);
  }
  g_timerStart = 0;
  g_timerEnd = 0;
  return seconds;
}

DWORD CLog::Level() { return g_logLevel; }

bool IsSecretSettingName(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower.find("password") != std::string::npos || lower.find("passcode") != std::string::npos) return true;
  for (const std::string& word : Words(name)) {
    if (word == "pin" || word == "pwd" || word == "passwd") return true;
  }
  return false;
}

void CLog::WriteSetting(std::ostream& log, std::string_view name, std::string_view value) {
  const auto flags = log.flags();
  log << std::left << std::setw(25) << name << "=  ";
  log.flags(flags);
  if (IsSecretSettingName(name) && !value.empty()) {
    log << "********";
  } else {
    log << value;
  }
  log << '\n';
}

void CLog::DumpPublicDevmode(std::ostream& log, const DEVMODEW& dm) {
  const auto flags = log.flags();
  const auto line = [&](const char* name, const auto& value) {
    log << std::left << std::setw(25) << name << "=  " << value << '\n';
  };
  const auto u16 = [](WORD v) { return static_cast<unsigned>(v); };
  const auto s16 = [](short v) { return static_cast<int>(v); };
  log << "<PublicDevmode>" << '\n';
  line("dmDeviceName", Narrow(dm.dmDeviceName, CCHDEVICENAME));
  line("dmSpecVersion", u16(dm.dmSpecVersion));
  line("dmDriverVersion", u16(dm.dmDriverVersion));
  line("dmSize", u16(dm.dmSize));
  line("dmDriverExtra", u16(dm.dmDriverExtra));
  line("dmFields", dm.dmFields);
  line("dmOrientation", s16(dm.dmOrientation));
  line("dmPaperSize", s16(dm.dmPaperSize));
  line("dmPaperLength", s16(dm.dmPaperLength));
  line("dmPaperWidth", s16(dm.dmPaperWidth));
  line("dmScale", s16(dm.dmScale));
  line("dmCopies", s16(dm.dmCopies));
  line("dmDefaultSource", s16(dm.dmDefaultSource));
  line("dmPrintQuality", s16(dm.dmPrintQuality));
  line("dmColor", s16(dm.dmColor));
  line("dmDuplex", s16(dm.dmDuplex));
  line("dmYResolution", s16(dm.dmYResolution));
  line("dmTTOption", s16(dm.dmTTOption));
  line("dmCollate", s16(dm.dmCollate));
  line("dmFormName", Narrow(dm.dmFormName, CCHFORMNAME));
  line("dmLogPixels", u16(dm.dmLogPixels));
  line("dmBitsPerPel", dm.dmBitsPerPel);
  line("dmPelsWidth", dm.dmPelsWidth);
  line("dmPelsHeight", dm.dmPelsHeight);
  line("dmDisplayFlags", dm.dmDisplayFlags);
  line("dmDisplayFrequency", dm.dmDisplayFrequency);
  line("dmICMMethod", dm.dmICMMethod);
  line("dmICMIntent", dm.dmICMIntent);
  line("dmMediaType", dm.dmMediaType);
  line("dmDitherType", dm.dmDitherType);
  line("dmReserved1", dm.dmReserved1);
  line("dmReserved2", dm.dmReserved2);
  line("dmPanningWidth", dm.dmPanningWidth);
  line("dmPanningHeight", dm.dmPanningHeight);
  log.flags(flags);
}

void CLog::DumpDmFields(std::ostream& log, const DEVMODEW& dm) {
  const auto flags = log.flags();
  log << "<dmFields>" << '\n';
  for (const DevmodeFieldBit& row : kDevmodeFieldBits) {
    log << std::left << std::setw(25) << row.name << "=  " << ((dm.dmFields & row.bit) ? "ON" : "OFF") << '\n';
  }
  log.flags(flags);
}

void CLog::DumpPrivateDevmode(std::ostream& log, const GetOption& getOption, const GetPdlDefault& getPdlDefault) {
  log << "<PrivateDevmode>" << '\n';
  for (const char* feature : {"OutputBin", "OutputMethod", "OutputColor", "BypassPaperType"}) {
    if (std::string_view(feature) == "BypassPaperType") {
      std::string pdl;
      if (getPdlDefault(&pdl) && pdl == "PS") continue;
    }
    const char* option = nullptr;
    if (!getOption(feature, &option) || !option) {
      log << "Failed to get the setting of " << feature << '\n';
      continue;
    }
    WriteSetting(log, feature, option);
  }
}

std::u16string GetSystemDriveRoot() {
  if (g_driveRoot.empty()) {
    WCHAR folder[260] = {};
    const UINT length = GetWindowsDirectoryW(folder, 260);
    const std::u16string_view text(folder, length < 260 ? length : 0);
    const size_t slash = text.find(u'\\');
    if (slash != std::u16string_view::npos) g_driveRoot = std::u16string(text.substr(0, slash + 1));
  }
  return g_driveRoot;
}

std::u16string GetLogFolder(std::u16string_view fileName) {
  const std::u16string base = GetSystemDriveRoot() + u"DEBUG_LOG";
  const std::u16string folder = fileName == kDefaultLogName ? base : base + u"\\WIN2000";
  if (IsFolder(folder)) return folder + u"\\";
  const bool baseWasThere = IsFolder(base);
  if (SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr) != ERROR_SUCCESS) return folder;
  if (!baseWasThere) MakeOwnerOnly(base);
  MakeOwnerOnly(folder);
  return folder + u"\\";
}

namespace log_testing {
void ResetProcessState() {
  if (g_LogStream.is_open()) g_LogStream.close();
  g_LogStream.clear();
  g_logLevel = 0;
  g_logLevelRead = false;
  g_driveRoot.clear();
  g_timerFrequency = 0;
  g_timerStart = 0;
  g_timerEnd = 0;
}
}  // namespace log_testing

}  // namespace Qvpf
