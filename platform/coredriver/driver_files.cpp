#include "coredriver/driver_files.h"

#include <vector>

#include "velwin/last_error.h"
#include "velwin/spooler.h"

namespace velwin::coredriver {

bool EndsWithNoCase(std::u16string_view name, std::u16string_view suffix) {
  if (name.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char16_t c = name[name.size() - suffix.size() + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

bool FindDriverFiles(HANDLE printer, DriverFiles* files) {
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
  if (needed == 0) return false;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterDriverW(printer, nullptr, 3, buffer.data(), needed, &needed)) return false;
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  if (!info->pDriverPath) return Fail(ERROR_INVALID_DATA, false);
  const std::u16string driver = info->pDriverPath;
  files->folder = driver.substr(0, driver.find_last_of(u'\\') + 1);
  std::vector<std::u16string> candidates;
  if (info->pDataFile) candidates.emplace_back(info->pDataFile);
  for (LPCWSTR p = info->pDependentFiles; p && *p; p += candidates.back().size() + 1) candidates.emplace_back(p);
  for (const auto& file : candidates) {
    if (files->gpd.empty() && EndsWithNoCase(file, u".gpd")) files->gpd = file;
    if (files->ppd.empty() && EndsWithNoCase(file, u".ppd")) files->ppd = file;
    if (files->ini.empty() && EndsWithNoCase(file, u".ini")) files->ini = file;
  }
  return true;
}

}  // namespace velwin::coredriver
