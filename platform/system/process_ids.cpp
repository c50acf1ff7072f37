// Process and thread numbers: the kernel's own, so that they match what
// other tools show for this process.
#include <sys/types.h>
#include <unistd.h>

#include "velwin/process.h"

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD WINAPI GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }
