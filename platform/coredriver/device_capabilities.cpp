// DeviceCapabilities for applications: the printer's UI core and its
// plug-in answer, the core alone for its personality.
#include <cstring>
#include <string>

#include "coredriver/ui/ui_core.h"
#include "velwin/devcaps.h"
#include "velwin/last_error.h"
#include "velwin/spooler.h"

int WINAPI DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR, WORD fwCapability, LPWSTR pOutput, const DEVMODEW* pDevMode) {
  if (!pDevice) return velwin::Fail(ERROR_INVALID_PARAMETER, -1);
  std::u16string name(pDevice);
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return -1;
  int answer = -1;
  if (auto ui = velwin::coredriver::UiCore::Load(printer)) {
    const DWORD size = pDevMode ? DWORD{pDevMode->dmSize} + pDevMode->dmDriverExtra : 0;
    const DWORD result = ui->DeviceCapabilities(fwCapability, pOutput, pDevMode, size);
    if (result != kDevCapsError) {
      answer = static_cast<int>(result);
    } else if (fwCapability == DC_PERSONALITY && ui->IsPostScript()) {
      static constexpr char16_t kPostScript[] = u"PostScript";
      if (pOutput) {
        std::memset(pOutput, 0, kPersonalityChars * sizeof(WCHAR));
        std::memcpy(pOutput, kPostScript, sizeof kPostScript);
      }
      answer = 1;
    }
  }
  ClosePrinter(printer);
  return answer;
}
