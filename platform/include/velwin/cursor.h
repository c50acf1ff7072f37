#pragma once
// The mouse cursor.
#include "velwin/window.h"

// Where the last mouse input put the cursor, in screen coordinates.
VELWIN_API BOOL WINAPI GetCursorPos(LPPOINT lpPoint);
