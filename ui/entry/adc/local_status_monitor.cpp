// Starting the status monitor that an installed program registers for a
// printer on a local port.
#include <vector>

#include "adc_information_control.h"
#include "printer_record.h"
#include "velwin/handle.h"
#include "velwin/process_start.h"
#include "velwin/registry.h"
#include "velwin/spooler.h"
#include "velwin/utf.h"
#include "velwin/window_pos.h"

namespace Qvpf {
namespace {

// The string value's text up to its NUL; false when it is missing or no
// string.
bool ReadMachineString(const std::u16string& key, const std::u16string& name, std::u16string* value) {
  HKEY handle = nullptr;
  if (RegOpenKeyW(HKEY_LOCAL_MACHINE, key.c_str(), &handle) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  DWORD size = 0;
  bool read = RegQueryValueExW(handle, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
              (type == REG_SZ || type == REG_EXPAND_SZ) && size >= sizeof(WCHAR);
  if (read) {
    std::u16string text(size / sizeof(WCHAR), u'\0');
    read = RegQueryValueExW(handle, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) ==
           ERROR_SUCCESS;
    if (read) *value = text.substr(0, velwin::WideLength(text.c_str()));
  }
  RegCloseKey(handle);
  return read;
}

}  // namespace

bool CADCInfomationControl::LaunchLocalStatusMonitor() {
  std::u16string parts[3];
  const char* const keywords[] = {"*LEWSMonitorRegKey:", "*LEWSMonitorRegPrn:", "*LEWSMonitorRegVal:"};
  for (size_t i = 0; i < 3; ++i) {
    std::string text;
    if (data_->GetDescriptionString(keywords[i], &text) != S_OK) return false;
    parts[i] = velwin::ToUtf16(text);
  }
  std::vector<BYTE> bytes;
  if (!ReadPrinterRecord<PRINTER_INFO_2W>(data_->GetPrinter(), 2, &bytes)) return false;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(bytes.data());
  const std::u16string driver = info->pDriverName ? info->pDriverName : u"";
  const std::u16string printer = info->pPrinterName ? info->pPrinterName : u"";

  // The monitor's installer registers it for each printer and driver.
  HKEY probe = nullptr;
  if (RegOpenKeyW(HKEY_LOCAL_MACHINE, (parts[0] + parts[1] + driver).c_str(), &probe) != ERROR_SUCCESS) return false;
  RegCloseKey(probe);
  std::u16string program;
  if (!ReadMachineString(parts[0], parts[2], &program)) return false;

  // Program and printer are one argument each, whatever they hold.
  std::u16string line = velwin::QuoteArgument(program) + u" /L:" + velwin::QuoteArgument(printer);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return true;
}

}  // namespace Qvpf
