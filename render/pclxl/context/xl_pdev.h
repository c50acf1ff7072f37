#pragma once
// The life of the PCL XL module's device context: made at EnablePDEV on
// the core's steps with this module's record, carried into a new record at
// ResetPDEV, released at DisablePDEV.
#include "module/context/pdev.h"
#include "pclxl/context/xl_devdata.h"

// The record kind the core's steps build for this module.
const DevDataKind& XlDevDataKind();
// What the module's device contexts answer their private functions by:
// this module's table, PDL version and interface versions.
const PrivateEscapeTable& XlPrivateEscapeTable();

XlDevData* CreateDeviceContext(DEVMODEW* devmode, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize,
                               GDIINFO* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HDEV hdev, HANDLE printer,
                               void* pdev);
// TRUE, or FALSE when the job cannot continue in the new context.
BOOL TransferJobState(void* oldDevData, void* newDevData);
// Always TRUE.
BOOL DestroyDeviceContext(void* devdata);
