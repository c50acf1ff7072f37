#pragma once
// The device information of a PCL XL device context: the core's, with the
// printer's resident fonts offered to the engine.
#include "velwin/winddi.h"

struct DEVDATA;

// Loads the device context's resident fonts and fills at most `size` bytes
// of the caller's DEVINFO. With resident fonts the default and the two ANSI
// fonts are the device's default font (Helvetica for the variable-pitch
// one, Courier for the fixed-pitch one) and cFonts counts the fonts the
// engine is told about (0 while settings turn resident fonts off). False
// when the default font or the palette cannot be made.
bool FillXlDeviceInfo(DEVDATA* devdata, ULONG size, DEVINFO* devInfo);
