#pragma once
// The guard of every entry point of the PCL XL module: the module's record
// with all three magics, or null with the last error 87.
#include "pclxl/context/xl_devdata.h"
#include "velwin/winddi.h"

// From the core driver's device object (through the plug-in's Get_DEVDATA).
XlDevData* ValidateXlDevData(void* deviceHandle);
// From a surface the core driver passes.
XlDevData* GuardXlSurface(SURFOBJ* surface);
// From a pointer the caller holds directly.
XlDevData* ValidateXlDevDataPointer(void* devdata);
