#pragma once
#include "velwin/win_types.h"

// Writes a buffer to a printer opened for a spooled job: the spooler's
// WritePrinter with exactly these arguments, its answer unchanged.
VEL_EXPORT_C BOOL WINAPI SO_WriteSpool(HANDLE printer, LPVOID bytes, DWORD count, LPDWORD written);
