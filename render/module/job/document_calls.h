#pragma once
// Bodies of the four document exports, after the device-context guard
// (a null device context answers FALSE; the guard set the last error).
#include "module/context/devdata.h"
#include "velwin/winddi.h"

BOOL DoStartDoc(DEVDATA* devdata, const WCHAR* documentName, DWORD jobId);
BOOL DoStartPage(DEVDATA* devdata);
BOOL DoSendPage(DEVDATA* devdata);
BOOL DoEndDoc(DEVDATA* devdata, FLONG flags);
