#pragma once
// A printer's device context: the printer handle its jobs run on, the core
// driver with the rendering plug-in, the enabled device, and the state of
// the running document.
#include <memory>
#include <string>

#include "coredriver/unidrv_core.h"

namespace velwin::gdi {

struct PrinterDc {
  std::u16string name;
  HANDLE printer = nullptr;  // owned
  std::unique_ptr<coredriver::UnidrvDriver> driver;
  std::unique_ptr<coredriver::CorePdev> pdev;
  DWORD jobId = 0;  // 0 outside a document
  bool inPage = false;

  PrinterDc() = default;
  PrinterDc(const PrinterDc&) = delete;
  PrinterDc& operator=(const PrinterDc&) = delete;
  // Aborts an open document, disables the device and the driver.
  ~PrinterDc();
};

// GetDeviceCaps of a printer's context; false for any other context.
bool PrinterDeviceCaps(HDC hdc, int index, int* value);

}  // namespace velwin::gdi
