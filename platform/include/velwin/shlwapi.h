#pragma once
// Path helpers of the shell's light-weight library.
#include "velwin/win_types.h"

// The folder and the file joined with one backslash between them and the
// result made canonical ("." and ".." parts resolved, never above the
// root): a file with a drive or a UNC share stands alone, one starting
// with a backslash goes to the root of the folder's drive. lpszDest holds
// MAX_PATH characters; a longer result leaves it empty and answers null,
// as do two null inputs.
VELWIN_API LPWSTR WINAPI PathCombineW(LPWSTR lpszDest, LPCWSTR lpszDir, LPCWSTR lpszFile);
