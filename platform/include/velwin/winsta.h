#pragma once
// The process's window station: whether anybody sees its windows and
// answers its message boxes.
//
// There is no screen. The window station counts as interactive
// (WSF_VISIBLE) only while a host or test answers message boxes in the
// user's place (velwin::msgbox::SetPolicy). Without a policy a box still
// answers its default button, but no user chose it: a process that would
// ask the same question again and again (a print host, a service) can tell
// here that nobody is there and stop instead.
#include "velwin/export.h"
#include "velwin/win_types.h"

VEL_DECLARE_HANDLE(HWINSTA);

#define UOI_FLAGS 1
#define WSF_VISIBLE 0x0001u

struct USEROBJECTFLAGS {
  BOOL fInherit;
  BOOL fReserved;
  DWORD dwFlags;
};
static_assert(sizeof(USEROBJECTFLAGS) == 12);

// The process's one window station; never closed.
VELWIN_API HWINSTA WINAPI GetProcessWindowStation();
// UOI_FLAGS of the process's window station only (others:
// ERROR_INVALID_PARAMETER; another handle: ERROR_INVALID_HANDLE). A buffer
// smaller than the information fails with ERROR_INSUFFICIENT_BUFFER and the
// size in *lpnLengthNeeded (optional), copying nothing.
VELWIN_API BOOL WINAPI GetUserObjectInformationW(HANDLE hObj, int nIndex, PVOID pvInfo, DWORD nLength,
                                                 LPDWORD lpnLengthNeeded);
