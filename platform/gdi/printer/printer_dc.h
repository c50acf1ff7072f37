#pragma once
// A printer's device context: the printer handle its jobs run on, the core
// driver with the rendering plug-in, the enabled device, and the state of
// the running document.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coredriver/rendering/unidrv_core.h"
#include "ddi/regions/pathobj.h"
#include "ddi/regions/region.h"
#include "gdi/document_events.h"
#include "velwin/gdi.h"

namespace velwin::gdi {

// What SaveDC keeps and RestoreDC gives back.
struct DrawState {
  int rop2 = R2_COPYPEN;
  int fillMode = ALTERNATE;
  COLORREF bkColor = RGB(255, 255, 255);
  POINT position{0, 0};
  std::optional<ddi::Region> clip;  // none: the whole surface
  // The context's selections when saved.
  HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr;
  COLORREF textColor = 0;
};

struct PrinterDc {
  std::u16string name;
  HANDLE printer = nullptr;  // owned
  // Both null for a PostScript driver's context: this machine has no
  // PostScript render core, so such a context takes the driver's document
  // events and escapes but draws and prints nothing (ERROR_NOT_SUPPORTED).
  std::unique_ptr<coredriver::UnidrvDriver> driver;
  std::unique_ptr<coredriver::CorePdev> pdev;
  // The user-interface side's document events; null without a UI plug-in.
  std::unique_ptr<DocumentEvents> events;
  DWORD jobId = 0;  // 0 outside a document
  bool inPage = false;

  DrawState draw;
  std::vector<DrawState> saved;
  // The path: built inside BeginPath/EndPath, used up by the call that takes it.
  std::unique_ptr<ddi::PathObject> path;
  bool inPath = false;

  PrinterDc() = default;
  PrinterDc(const PrinterDc&) = delete;
  PrinterDc& operator=(const PrinterDc&) = delete;
  // Aborts an open document, disables the device and the driver.
  ~PrinterDc();
};

// The printer context behind a handle, taken out of the GDI lock; null
// (ERROR_NOT_SUPPORTED for another context or one without a render core,
// ERROR_INVALID_HANDLE for none).
std::shared_ptr<PrinterDc> DrawingDc(HDC hdc);

// Hands a path to the driver: filled with the selected brush, stroked with
// the selected pen, or both (DrvFillPath, DrvStrokePath, DrvStrokeAndFillPath).
BOOL DrawPath(HDC hdc, PrinterDc& p, ddi::PathObject& path, bool fill, bool stroke);

// Hands a string to the driver's DrvTextOut in the selected font and text
// colour (ETO_OPAQUE: the rectangle in the background colour; ETO_CLIPPED:
// clipped to it); FALSE with ERROR_NOT_SUPPORTED when the driver does not
// hook text.
BOOL DrawText(HDC hdc, PrinterDc& p, int x, int y, UINT options, const RECT* rect, std::u16string_view text,
              const INT* dx);

// DELETEDC to the driver of a printer's context; nothing for another.
void RaiseDeleteDc(HDC hdc);

// GetDeviceCaps of a printer's context; false for any other context.
bool PrinterDeviceCaps(HDC hdc, int index, int* value);

}  // namespace velwin::gdi
