#pragma once
// The calling thread's last-error value.
#include "velwin/win_types.h"

VELWIN_API DWORD WINAPI GetLastError();
VELWIN_API void WINAPI SetLastError(DWORD dwErrCode);

namespace velwin {

// Sets the last error and returns the given result, for one-line failure paths:
//   if (!h) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
template <typename T>
inline T Fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

// Maps an errno value to the nearest Windows error code.
VELWIN_EXPORT DWORD ErrorFromErrno(int err);

}  // namespace velwin
