#pragma once
// The context every page and dialog of a property sheet asks for: the
// printer, the sheet's kind (computed once), the user's permission, the
// core driver's property-sheet callback and the help file.
#include <string>

#include "velwin/printoemui.h"

namespace Qvpf {

class CSystemUIInfo {
 public:
  // UI kinds.
  enum : int { kDocumentProperties = 1, kDeviceProperties = 2 };
  // Sheet kinds.
  enum : int { kSheetDevice = 0, kSheetSystemPreferences = 1, kSheetPreferences = 2, kSheetApplication = 3,
               kSheetNoParameters = 4, kSheetUnknown = 10 };

  CSystemUIInfo(HANDLE comPropSheet, const OEMUIPSPARAM* parameters, PFNCOMPROPSHEET callback, int uiKind);
  virtual ~CSystemUIInfo() = default;
  virtual bool GetHelpFile(std::u16string* path);

  int GetSheetKind(HWND window, int* detail = nullptr);
  HANDLE Printer() const { return printer_; }
  const std::u16string& PrinterName() const { return printerName_; }
  HWND Window() const { return window_; }
  void SetWindow(HWND window) { window_ = window; }
  bool Permission() const { return permission_; }
  // The sheet becomes read-only.
  void ClearPermission() { permission_ = false; }
  int UiKind() const { return uiKind_; }
  const OEMUIPSPARAM* Parameters() const { return parameters_; }
  HANDLE ComPropSheet() const { return comPropSheet_; }
  // The core driver's callback; null without a parameter block.
  PFNCOMPROPSHEET Callback() const { return parameters_ ? callback_ : nullptr; }

 protected:
  // A context of a printer handle alone (no sheet, no parameter block).
  explicit CSystemUIInfo(HANDLE printer);

 private:
  HANDLE printer_ = nullptr;
  HWND window_ = nullptr;
  std::u16string printerName_;
  bool permission_ = false;
  int sheetKind_ = kSheetUnknown;
  int detail_ = 0;
  int uiKind_;
  HANDLE comPropSheet_;
  const OEMUIPSPARAM* parameters_;
  PFNCOMPROPSHEET callback_;
};

// The context of code that has only a printer handle (the document events'
// prompts): document properties, the printer's name, and the permission to
// change settings when a printer is given.
class CPrintingUIInfo : public CSystemUIInfo {
 public:
  explicit CPrintingUIInfo(HANDLE printer) : CSystemUIInfo(printer) {}
};

}  // namespace Qvpf
