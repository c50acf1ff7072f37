#pragma once
#include "velwin/win_types.h"

// Closes a file handle (and any other kernel object handle).
VELWIN_API BOOL WINAPI CloseHandle(HANDLE handle);
