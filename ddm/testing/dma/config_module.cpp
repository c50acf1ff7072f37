// The foreign driver's configuration module: it hands out the printer-data
// block an older driver version left under "UpgradedPrinterData" (a
// binary printer-data value), when there is one.
#include "velwin/export.h"
#include "velwin/spooler.h"

VEL_EXPORT_C BOOL WINAPI GetUpgradedPrinterData(HANDLE printer, BYTE* buffer, DWORD* size, DWORD) {
  if (!size) return FALSE;
  WCHAR name[] = u"UpgradedPrinterData";
  DWORD type = 0, needed = 0;
  const DWORD error = GetPrinterDataW(printer, name, &type, buffer, buffer ? *size : 0, &needed);
  if (needed == 0 || (error != ERROR_SUCCESS && error != ERROR_MORE_DATA)) return FALSE;
  if (buffer && error != ERROR_SUCCESS) return FALSE;
  *size = needed;
  return TRUE;
}
