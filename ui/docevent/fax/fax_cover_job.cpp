/*
 * Builds the cover page as a finished piece of the print job and packs it for the render side. The
 * texts are first drawn into a spooler of their own, which also yields the device resolution; the
 * result buffer then receives the opening commands, that drawing and the closing commands. Until
 * the opening commands succeed, the result stays empty, so an early exit hands back an empty
 * buffer.
 */
#include "fax_cover_job.h"

#include <cstring>

#include "description/driver/printer_data.h"
#include "fax_cover_canvas.h"
#include "fax_cover_injection.h"
#include "mini_dc.h"
#include "velwin/gdi.h"
#include "velwin/spooler.h"

namespace Qvpf {
namespace {

// The drawing of the texts into the spooler of a print context over a
// memory context compatible with the printer.
bool DrawIntoSpooler(IDeviceModelMgr* manager, HANDLE printer, const FaxCoverSheet& sheet,
                     const CoverSheetLabels& labels, const DEVMODEW* devmode, const GDIInfo& screen,
                     CXSpooler& drawing, POINT* resolution) {
  PrinterInfoHolder info{nullptr, printer, 2};
  if (!LoadPrinterInfo(info)) return false;
  const auto* p2 = reinterpret_cast<const PRINTER_INFO_2W*>(info.buffer.get());
  HDC printerDc = CreateDCW(u"WINSPOOL", p2->pPrinterName, nullptr, p2->pDevMode);
  // The printer name and the DEVMODE passed to CreateDCW lie in this buffer, so it is freed after
  // that call.
  FreePrinterInfo(info);
  if (!printerDc) return false;
  HDC memory = CreateCompatibleDC(printerDc);
  DeleteDC(printerDc);
  if (!memory) return false;
  bool made = false;
  // The inner scope destroys the canvas, the graphics object and the print context before DeleteDC
  // takes away the memory context they were built on.
  if (CXSpooler::Open(drawing.buffer)) {
    CPrintDC dc(memory, manager, devmode);
    dc.spooler = &drawing;
    CGraphics graphics(&dc);
    *resolution = POINT{graphics.resolution[0], graphics.resolution[1]};
    HDC measuring = GetDC(nullptr);
    CCoverSheetPathCanvas canvas(graphics, measuring, screen.logPixelsX, screen.logPixelsY);
    // A text that drew nothing still leaves a page with what was drawn.
    DrawCoverSheet(canvas, sheet, labels, screen.logPixelsX, screen.logPixelsY);
    ReleaseDC(nullptr, measuring);
    // Success depends on a driver being present, not on what DrawCoverSheet returned.
    made = graphics.driver() != nullptr;
  }
  DeleteDC(memory);
  return made;
}

}  // namespace

template <class Manager>
XSpoolBuffer* CFaxCoverSheetJobGenerator<Manager>::MakeJob(IDeviceModelMgr* manager, HANDLE printer,
                                                           const FaxCoverSheet& sheet,
                                                           const CoverSheetLabels& labels, const DEVMODEW* devmode) {
  XSpoolBuffer* result = nullptr;
  CXSpooler::Open(result);
  if (!result || !dynamic_cast<Manager*>(manager) || !printer || !devmode) return result;
  std::string pdl;
  SIZE paper{};
  auto wrapper = manager->GetOption("PDLKind", &pdl) == S_OK ? MakeFaxCoverSheetInjection(pdl) : nullptr;
  if (!wrapper || !GetPageSize(manager, sheet, &paper)) return result;
  // BeginPage needs the resolution that comes out of the drawing, so the drawing is kept apart and
  // appended after it.
  CXSpooler drawing;
  POINT resolution{};
  if (!DrawIntoSpooler(manager, printer, sheet, labels, devmode, *screen_, drawing, &resolution)) return result;
  if (!wrapper->BeginPage(GetCoverPaperName(sheet), paper, resolution, result)) return result;
  CXSpooler::Append(result, drawing.buffer->Data(), drawing.buffer->length);
  wrapper->EndPage(result);
  return result;
}

template class CFaxCoverSheetJobGenerator<CDeviceModelMgr>;

std::vector<BYTE> CoverPagePayload(const XSpoolBuffer& page) {
  std::vector<BYTE> payload(sizeof(XSpoolBuffer) + page.capacity + 4, 0);
  std::memcpy(payload.data(), &page, sizeof(XSpoolBuffer));
  // Bytes between length and capacity stay zero: with length 10 and capacity 64, 54 zeros follow
  // the data, then the closing 4.
  std::memcpy(payload.data() + sizeof(XSpoolBuffer), page.Data(), page.length);
  return payload;
}

}  // namespace Qvpf
