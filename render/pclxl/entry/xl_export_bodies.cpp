// The PCL XL module's bodies behind the shared exports: its own guard, job
// flow and escapes, and the drawing hook table.
#include "module/entry/export_bodies.h"
#include "pclxl/context/xl_devdata.h"
#include "pclxl/entry/drawing_hooks.h"
#include "pclxl/entry/xl_escapes.h"
#include "pclxl/entry/xl_guard.h"
#include "pclxl/job/start/xl_document.h"

namespace {

// The guard hands on only the module's own records, so the record a job
// call gets is an XlDevData (or null).
XlDevData* Own(DEVDATA* devdata) { return static_cast<XlDevData*>(devdata); }

}  // namespace

const RenderExportBodies kRenderExportBodies{
    .guardSurface = [](SURFOBJ* surface) -> DEVDATA* { return GuardXlSurface(surface); },
    .startDoc = [](DEVDATA* devdata, const WCHAR* documentName,
                   DWORD jobId) { return XlStartDoc(Own(devdata), documentName, jobId); },
    .startPage = [](DEVDATA* devdata) { return XlStartPage(Own(devdata)); },
    .sendPage = [](DEVDATA* devdata) { return XlSendPage(Own(devdata)); },
    .endDoc = [](DEVDATA* devdata, FLONG flags) { return XlEndDoc(Own(devdata), flags); },
    .escape = DispatchEscape,
    .drawing = &kXlDrawingHooks,
};
