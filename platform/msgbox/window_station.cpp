#include "velwin/winsta.h"

#include <cstring>

#include "msgbox/msgbox_internal.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

// Any fixed value: the handle is only compared, never closed.
HWINSTA ProcessStation() {
  static HWINSTA__ station{};
  return &station;
}

}  // namespace

HWINSTA WINAPI GetProcessWindowStation() { return ProcessStation(); }

BOOL WINAPI GetUserObjectInformationW(HANDLE hObj, int nIndex, PVOID pvInfo, DWORD nLength,
                                      LPDWORD lpnLengthNeeded) {
  if (hObj != static_cast<HANDLE>(ProcessStation())) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  if (nIndex != UOI_FLAGS) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  constexpr DWORD kSize = sizeof(USEROBJECTFLAGS);
  if (lpnLengthNeeded != nullptr) *lpnLengthNeeded = kSize;
  if (pvInfo == nullptr || nLength < kSize) return velwin::Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  USEROBJECTFLAGS flags{};
  flags.dwFlags = velwin::msgbox::Answered() ? WSF_VISIBLE : 0;
  std::memcpy(pvInfo, &flags, kSize);
  return TRUE;
}
