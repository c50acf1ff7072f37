/*
 * Collects what the pages of a property sheet ask about their printer, from a sheet's parameter
 * block or from a bare printer handle. The constructors fill in the handle, name and permission;
 * the sheet kind is worked out at the first GetSheetKind and then reused, while the help file is
 * looked up at each call. The block is held by pointer and read again later, so it must outlive
 * this object.
 */
#include "system_ui_info.h"

#include <vector>

#include "description/driver/driver_files.h"
#include "description/system/platform_queries.h"
#include "velwin/spooler.h"

namespace Qvpf {

CSystemUIInfo::CSystemUIInfo(HANDLE comPropSheet, const OEMUIPSPARAM* parameters, PFNCOMPROPSHEET callback,
                             int uiKind)
    : uiKind_(uiKind), comPropSheet_(comPropSheet), parameters_(parameters), callback_(callback) {
  if (!parameters) return;
  printer_ = parameters->hPrinter;
  if (parameters->pPrinterName) printerName_ = parameters->pPrinterName;
  // The bit that denies permission differs by sheet: DM_NOPERMISSION for document properties,
  // DPS_NOPERMISSION for device properties.
  const DWORD noPermission = uiKind == kDocumentProperties ? DM_NOPERMISSION : DPS_NOPERMISSION;
  permission_ = (parameters->dwFlags & noPermission) == 0;
}

CSystemUIInfo::CSystemUIInfo(HANDLE printer)
    : printer_(printer), uiKind_(kDocumentProperties), comPropSheet_(nullptr), parameters_(nullptr), callback_(nullptr) {
  if (!printer) return;
  DWORD needed = 0;
  // Asks only for the size. The name's characters lie in the same buffer as the structure, so the
  // name is copied out before the buffer goes.
  GetPrinterW(printer, 4, nullptr, 0, &needed);
  if (needed >= sizeof(PRINTER_INFO_4W)) {
    std::vector<BYTE> buffer(needed);
    if (GetPrinterW(printer, 4, buffer.data(), needed, &needed)) {
      const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
      if (info->pPrinterName) printerName_ = info->pPrinterName;
    }
  }
  permission_ = true;
}

int CSystemUIInfo::GetSheetKind(HWND window, int* detail) {
  if (sheetKind_ == kSheetUnknown) {
    DWORD openType = 3;
    // 3 means no parameter block, 0 a device sheet, 1 a document sheet with DM_USER_DEFAULT, 2 a
    // document sheet without it.
    if (parameters_) openType = uiKind_ == kDeviceProperties ? 0 : (parameters_->dwFlags & DM_USER_DEFAULT) ? 1 : 2;
    const std::u16string driver = printer_ ? GetDriverName(printer_) : std::u16string();
    DWORD match = 0;
    sheetKind_ = static_cast<int>(GetPropSheetOpenContext(window, driver.c_str(), openType, &match));
    detail_ = static_cast<int>(match);
  }
  if (detail) *detail = detail_;
  return sheetKind_;
}

bool CSystemUIInfo::GetHelpFile(std::u16string* path) {
  if (!printer_) return false;
  *path = FindDependentFile(printer_, u".chm");
  return !path->empty();
}

}  // namespace Qvpf
