#include "postscript_check.h"

#include <string>
#include <vector>

#include "ddm_results.h"
#include "dma/dma_record.h"
#include "spooler_query.h"
#include "velwin/devcaps.h"
#include "velwin/spooler.h"

namespace Qvps::ddm {

bool IsPostScriptPrinter(std::u16string_view name) {
  if (name.empty() || name.size() >= kNameCapacity) return false;
  std::u16string printerName(name);
  HANDLE printer = nullptr;
  if (!OpenPrinterW(printerName.data(), &printer, nullptr)) return false;
  const std::vector<BYTE> driver = SpoolerQuery([&](BYTE* out, DWORD size, DWORD* needed) {
    return GetPrinterDriverW(printer, nullptr, 3, out, size, needed);
  });
  const std::vector<BYTE> info = SpoolerQuery([&](BYTE* out, DWORD size, DWORD* needed) {
    return GetPrinterW(printer, 2, out, size, needed);
  });
  ClosePrinter(printer);
  if (driver.empty() || info.empty()) return false;
  if (reinterpret_cast<const DRIVER_INFO_3W*>(driver.data())->cVersion != kUserModeDriver) return false;
  const WCHAR* port = reinterpret_cast<const PRINTER_INFO_2W*>(info.data())->pPortName;
  const int count = DeviceCapabilitiesW(printerName.c_str(), port, DC_PERSONALITY, nullptr, nullptr);
  if (count <= 0) return false;
  std::vector<WCHAR> personalities(static_cast<size_t>(count) * kPersonalityChars, 0);
  if (DeviceCapabilitiesW(printerName.c_str(), port, DC_PERSONALITY, personalities.data(), nullptr) <= 0)
    return false;
  personalities[kPersonalityChars - 1] = 0;
  return std::u16string_view(personalities.data()) == u"PostScript";
}

}  // namespace Qvps::ddm
