#pragma once
// The life of a device context: made at EnablePDEV (record, paper,
// capabilities), carried into a new record at ResetPDEV, released at
// DisablePDEV; and the size-only query without a device context.
#include <cstddef>

#include "module/context/devdata.h"
#include "velwin/winddi.h"

// How a render module makes, describes and ends its record: the PCL XL
// module's record extends the core's and fills its own device information.
struct DevDataKind {
  std::size_t size;
  DEVDATA* (*construct)(void* block);  // on a zeroed block of `size` bytes
  void (*destroy)(DEVDATA* devdata);   // the record only; the heap is the caller's
  bool (*fillDevInfo)(DEVDATA* devdata, ULONG size, DEVINFO* devInfo);
};
// The core's own record.
const DevDataKind& CoreDevDataKind();

DEVDATA* EnablePdev(DEVMODEW* devmode, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize, GDIINFO* gdiInfo,
                    ULONG devInfoSize, DEVINFO* devInfo, HDEV hdev, HANDLE printer, void* pdev,
                    const DevDataKind& kind = CoreDevDataKind());
BOOL ResetPdev(void* oldDevData, void* newDevData);
BOOL DisablePdev(void* devdata);
int GetSurfaceSize(HANDLE hdev, HANDLE printer, void* pdev, LONG* printableWidth, LONG* printableHeight,
                   LONG* paperSize);

// Frees the font substitution table, the device data and the paper
// records' device-data records, then the private heap with the record.
void FreePdevResources(DEVDATA* devdata, const DevDataKind& kind = CoreDevDataKind());

// Device-context flags ResetPDEV carries from the old context into the one
// that takes its running job: document open and page started.
inline constexpr uint32_t kCarriedDevDataFlags = kDevDataDocumentOpen | kDevDataPageStarted;
