#pragma once
// Tests' use of the stand-in job-monitor library: installed in a folder of
// the test's system root and named in the registry; what it recorded.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "velwin/paths.h"
#include "velwin/registry.h"
#include "velwin/testing/temp_root.h"

namespace tavlib_testing {

// Where its installer puts it: the library is only taken from the
// machine's program folders.
inline constexpr const char16_t* kStandInFolder = u"C:\\Program Files\\Danoru Brevant\\Lumbrook";

// Installs it in `where`, names `installedPath` under `hive` and records
// into `record`; false when the library is not built.
inline bool InstallStandIn(HKEY hive, const std::u16string& installedPath, const std::filesystem::path& record,
                           const std::u16string& where = kStandInFolder) {
  const std::filesystem::path folder = velwin::HostPath(where);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::filesystem::copy_file(velwin::testing::BinDir() / "libTavlib64.so", folder / "libTavlib64.so",
                             std::filesystem::copy_options::overwrite_existing, error);
  if (error) return false;
  std::ofstream(folder / "monitor.exe") << "x";
  HKEY key = nullptr;
  if (RegCreateKeyExW(hive, u"SOFTWARE\\Danoru Brevant\\Lumbrook", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const LSTATUS set = RegSetValueExW(key, u"InstalledPath", 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(installedPath.c_str()),
                                     static_cast<DWORD>((installedPath.size() + 1) * 2));
  RegCloseKey(key);
  return set == ERROR_SUCCESS && setenv("VEL_TAVLIB_RECORD", record.c_str(), 1) == 0;
}

// The calls recorded so far (then forgotten).
inline std::vector<std::string> TakeCalls(const std::filesystem::path& record) {
  std::vector<std::string> calls;
  std::ifstream in(record);
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  std::filesystem::remove(record);
  return calls;
}

}  // namespace tavlib_testing
