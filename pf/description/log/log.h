#pragma once
// The diagnostic log of the user-interface plug-in: an 8-bit text stream
// into files under DEBUG_LOG at the root of the Windows drive. It stays off
// unless the driver's pre-configuration file holds a non-zero number in
// section "Log", key "Log"; that number is also the set of trace switches
// the core-driver entry points test.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "velwin/devmode.h"
#include "velwin/win_types.h"

namespace Qvpf {

// Level bits the entry points test.
inline constexpr DWORD kLogPublicDevmode = 0x1;
inline constexpr DWORD kLogDmFields = 0x2;
inline constexpr DWORD kLogPrivateDevmode = 0x4;
inline constexpr DWORD kLogMerge = 0x1000000;
inline constexpr DWORD kLogConvert = 0x2000000;
inline constexpr DWORD kLogPropertySheets = 0x4000000;
inline constexpr DWORD kLogCallTrace = 0x10000000;

inline constexpr char16_t kDefaultLogName[] = u"DEBUG_LOG.txt";
inline constexpr char16_t kTraceLogName[] = u"DDI_UM_TRACE_LOG.txt";

class CLog : public std::ostream {
 public:
  // The default log, "DEBUG_LOG.txt".
  CLog();
  // The trace of one entry-point call: "IN <<" or "OUT>>", timed.
  CLog(const char16_t* fileName, bool out);
  ~CLog() override;
  CLog(const CLog&) = delete;
  CLog& operator=(const CLog&) = delete;

  static void Open(const char16_t* fileName);
  // Seconds between the outermost "IN <<" and the last "OUT>>"; both
  // counts are consumed.
  static float GetElapsedSeconds();
  // The level as read (0 until the first log was made).
  static DWORD Level();

  static void DumpPublicDevmode(std::ostream& log, const DEVMODEW& devmode);
  static void DumpDmFields(std::ostream& log, const DEVMODEW& devmode);
  // The private part's four features as the model answers them: the log
  // stays below the model, which hands in how to read an option and the
  // PDL kind's default option (model/manager/private_devmode_log.h).
  using GetOption = std::function<bool(const char* feature, const char** option)>;
  using GetPdlDefault = std::function<bool(std::string* pdl)>;
  static void DumpPrivateDevmode(std::ostream& log, const GetOption& getOption, const GetPdlDefault& getPdlDefault);

  // One "name =  value" line of a setting; values of secret settings
  // (password, passcode, PIN) are written masked.
  static void WriteSetting(std::ostream& log, std::string_view name, std::string_view value);

 private:
  std::streambuf* previous_ = nullptr;
};

// Root of the Windows drive ("C:\"), cached for the process.
std::u16string GetSystemDriveRoot();
// Folder of a log file, with a trailing "\" when it exists or was made.
std::u16string GetLogFolder(std::u16string_view fileName);

// Whether a setting's name names a secret that a log must not show.
bool IsSecretSettingName(std::string_view name);

namespace log_testing {
// Forgets the level, the drive root and the timer, as a new process would.
void ResetProcessState();
}  // namespace log_testing

}  // namespace Qvpf
