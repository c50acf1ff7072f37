/*
 * Creates, resets and destroys the PCL XL device context on top of the core's. A DevDataKind tells
 * the core the record's size and how to construct, destroy and describe it, so the core can handle
 * a record whose tail it doesn't know. TransferJobState carries an open document from an old
 * context to its successor. Both it and DestroyDeviceContext validate the raw pointers before
 * using them.
 */
#include "pclxl/context/xl_pdev.h"

#include <new>
#include <utility>

#include "pclxl/context/xl_device_info.h"
#include "module/entry/module_services.h"
#include "pclxl/entry/xl_guard.h"
#include "pclxl/image/direct/private_escape_table.h"
#include "pclxl/job/start/xl_document.h"
#include "pclxl/job/start/xl_job_settings.h"
#include "pclxl/state/state_operators.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

constexpr PrivateEscapeTable kXlPrivateEscapes{
    [](DEVDATA* devdata, uint16_t function, PrivateEscapeFunction* row) {
      return XlLookupPrivateEscapeEntry(static_cast<XlDevData*>(devdata), function, row);
    },
    [](DEVDATA* devdata) { return XlGetPdlVersion(static_cast<XlDevData*>(devdata)); }, kXlEscapeVersionLowest,
    kXlEscapeVersionHighest};

DEVDATA* ConstructXlDevData(void* block) {
  // Placement new in a block the caller provides, which must hold sizeof(XlDevData) bytes; the
  // member defaults, closing magic included, are set here.
  auto* dev = new (block) XlDevData{};
  dev->privateEscapes = &kXlPrivateEscapes;
  return dev;
}
// Runs the destructor alone; the block itself is not freed here.
void DestroyXlDevData(DEVDATA* devdata) { static_cast<XlDevData*>(devdata)->~XlDevData(); }

}  // namespace

const PrivateEscapeTable& XlPrivateEscapeTable() { return kXlPrivateEscapes; }

const DevDataKind& XlDevDataKind() {
  static constexpr DevDataKind kXl{sizeof(XlDevData), ConstructXlDevData, DestroyXlDevData, FillXlDeviceInfo};
  return kXl;
}

XlDevData* CreateDeviceContext(DEVMODEW* devmode, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize,
                               GDIINFO* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV hdev, HANDLE printer,
                               void* pdev) {
  DEVDATA* devdata = EnablePdev(devmode, patternCount, patterns, gdiInfoSize, gdiInfo, devInfoSize, devInfo, hdev,
                                printer, pdev, XlDevDataKind());
  if (devdata == nullptr) return nullptr;
  auto* dev = static_cast<XlDevData*>(devdata);
  ResetGraphicsStateCache(dev);
  return dev;
}

BOOL TransferJobState(void* oldDevData, void* newDevData) {
  XlDevData* from = ValidateXlDevDataPointer(oldDevData);
  XlDevData* to = ValidateXlDevDataPointer(newDevData);
  if (from == nullptr || to == nullptr) return FALSE;
  // Kept from before ResetPdev runs, since the last test needs the old record's state on entry.
  const bool documentOpen = (from->flags & kDevDataDocumentOpen) != 0;
  if (documentOpen) {
    // Fonts, cover sheet and composer are moved, so that just one record refers to them; the
    // graphics state and job settings are plain copies.
    to->fonts = std::exchange(from->fonts, XlDownloadedFonts{});
    to->gs = from->gs;
    to->xlJob = from->xlJob;
    to->coverSheet = std::exchange(from->coverSheet, nullptr);
    to->logClock = from->logClock;
    to->composer = std::move(from->composer);
    // The composer points back at its context and would otherwise keep naming the old record.
    if (to->composer != nullptr) to->composer->owner = to;
  }
  if (!ResetPdev(from, to)) return FALSE;
  // A page cut in two by a reset cannot go on in the new record.
  return documentOpen && (to->jobPage.jobFlags & kJobLogicalPageOpen) ? FALSE : TRUE;
}

BOOL DestroyDeviceContext(void* devdata) {
  XlDevData* dev = ValidateXlDevDataPointer(devdata);
  if (dev != nullptr) {
    // A job marked as moved away is no longer this record's to reset.
    if (dev->jobPage.jobFlags != 0 && !(dev->flags & kDevDataJobMovedAway)) XlResetJobState(dev);
    // The palette and job state are dealt with while the record is still alive; after
    // FreePdevResources `dev` must not be used.
    if (dev->palette != nullptr) EngDeletePalette(static_cast<HPALETTE>(dev->palette));
    dev->palette = nullptr;
    FreePdevResources(dev, XlDevDataKind());
  }
  // Runs for an invalid pointer as well, and the answer is TRUE either way.
  ReleaseResourceDll();
  return TRUE;
}
