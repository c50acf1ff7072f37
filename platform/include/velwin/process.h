#pragma once
// The command line of the current process, as Windows gives it: the
// program's Windows path (the main module's name, "name.exe") followed by
// the arguments, quoted where they need it, and its splitting into
// arguments by the rules of the C run time.
#include "velwin/win_types.h"

// The same pointer for the life of the process.
VELWIN_API LPWSTR WINAPI GetCommandLineW();

// One LocalAlloc block (free it with LocalFree) holding the argument
// pointers and the texts. The first argument runs to the closing quote or
// the first blank; later ones follow the backslash and quote rules. An
// empty line gives the program path alone.
VELWIN_API LPWSTR* WINAPI CommandLineToArgvW(LPCWSTR lpCmdLine, int* pNumArgs);

// The system's numbers of the calling process and thread.
VELWIN_API DWORD WINAPI GetCurrentProcessId();
VELWIN_API DWORD WINAPI GetCurrentThreadId();
