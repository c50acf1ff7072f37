#pragma once
// The life of a device context: made at EnablePDEV (record, paper,
// capabilities), carried into a new record at ResetPDEV, released at
// DisablePDEV; and the size-only query without a device context.
#include "context/devdata.h"
#include "velwin/winddi.h"

DEVDATA* EnablePdev(DEVMODEW* devmode, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize, GDIINFO* gdiInfo,
                    ULONG devInfoSize, DEVINFO* devInfo, HDEV hdev, HANDLE printer, void* pdev);
BOOL ResetPdev(void* oldDevData, void* newDevData);
BOOL DisablePdev(void* devdata);
int GetSurfaceSize(HANDLE hdev, HANDLE printer, void* pdev, LONG* printableWidth, LONG* printableHeight,
                   LONG* paperSize);

// Frees the font substitution table, the device data and the paper
// records' device-data records, then the private heap with the record.
void FreePdevResources(DEVDATA* devdata);

// Device-context flags ResetPDEV carries from the old context into the one
// that takes its running job: document open and page started.
inline constexpr uint32_t kCarriedDevDataFlags = kDevDataDocumentOpen | kDevDataPageStarted;
