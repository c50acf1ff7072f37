// DocumentProperties without a window: the driver's DEVMODE as its UI core
// builds it, merged with the caller's DEVMODE or the user's default one.
#include <cstring>
#include <vector>

#include "coredriver/ui/ui_core.h"
#include "velwin/last_error.h"
#include "velwin/msgbox.h"
#include "velwin/spooler.h"

LONG WINAPI DocumentPropertiesW(HWND, HANDLE hPrinter, LPWSTR, PDEVMODEW pDevModeOutput, PDEVMODEW pDevModeInput,
                                DWORD fMode) {
  // Prompting needs the property sheet, which has no window to sit in here.
  if (fMode & DM_IN_PROMPT) return velwin::Fail(ERROR_NOT_SUPPORTED, -1L);
  if ((fMode & DM_OUT_BUFFER) && !pDevModeOutput) return velwin::Fail(ERROR_INVALID_PARAMETER, -1L);
  auto ui = velwin::coredriver::UiCore::Load(hPrinter);
  if (!ui) return -1;
  const DEVMODEW* input = (fMode & DM_IN_BUFFER) ? pDevModeInput : nullptr;
  DWORD inputSize = input ? DWORD{input->dmSize} + input->dmDriverExtra : 0;
  // Without one, the user's default: the per-user DEVMODE, else the
  // printer's global one, else the driver's defaults.
  std::vector<BYTE> stored;
  for (DWORD level : {9u, 8u}) {
    if (input) break;
    DWORD needed = 0;
    GetPrinterW(hPrinter, level, nullptr, 0, &needed);
    if (needed == 0) continue;
    stored.assign(needed, 0);
    if (!GetPrinterW(hPrinter, level, stored.data(), needed, &needed)) continue;
    const DEVMODEW* dm = reinterpret_cast<const PRINTER_INFO_9W*>(stored.data())->pDevMode;
    if (!dm) continue;
    input = dm;
    // The packed DEVMODE ends the answer; its own sizes are not trusted.
    inputSize = static_cast<DWORD>(stored.data() + stored.size() - reinterpret_cast<const BYTE*>(dm));
  }
  std::vector<BYTE> devmode;
  if (FAILED(ui->BuildDevmode(input, inputSize, &devmode)) || devmode.empty())
    return velwin::Fail(ERROR_INVALID_PARAMETER, -1L);
  if (fMode == 0) return static_cast<LONG>(devmode.size());
  if (fMode & DM_OUT_BUFFER) std::memcpy(pDevModeOutput, devmode.data(), devmode.size());
  return IDOK;
}
