#include "system_ui_info.h"

#include "description/driver/driver_files.h"
#include "description/system/platform_queries.h"

namespace Qvpf {

CSystemUIInfo::CSystemUIInfo(HANDLE comPropSheet, const OEMUIPSPARAM* parameters, PFNCOMPROPSHEET callback,
                             int uiKind)
    : uiKind_(uiKind), comPropSheet_(comPropSheet), parameters_(parameters), callback_(callback) {
  if (!parameters) return;
  printer_ = parameters->hPrinter;
  if (parameters->pPrinterName) printerName_ = parameters->pPrinterName;
  const DWORD noPermission = uiKind == kDocumentProperties ? DM_NOPERMISSION : DPS_NOPERMISSION;
  permission_ = (parameters->dwFlags & noPermission) == 0;
}

int CSystemUIInfo::GetSheetKind(HWND window, int* detail) {
  if (sheetKind_ == kSheetUnknown) {
    DWORD openType = 3;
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
