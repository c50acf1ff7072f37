/*
 * Offers elapsed-time counters, wall-clock readings and conversions that meet in FILETIME, a count
 * of 100-ns units since 1601.
 */
#pragma once
// Clocks, time conversions and Sleep.
#include "velwin/win_types.h"

// Milliseconds in 32 bits wrap to 0 after about 49.7 days. Subtract two readings as DWORDs to get
// a right interval across the wrap; don't compare them directly.
VELWIN_API DWORD WINAPI GetTickCount();
VELWIN_API ULONGLONG WINAPI GetTickCount64();
VELWIN_API BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
VELWIN_API BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);
VELWIN_API void WINAPI GetLocalTime(LPSYSTEMTIME st);
VELWIN_API void WINAPI GetSystemTime(LPSYSTEMTIME st);
VELWIN_API void WINAPI GetSystemTimeAsFileTime(LPFILETIME ft);
VELWIN_API BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft);
VELWIN_API BOOL WINAPI FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st);
VELWIN_API BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME local);
VELWIN_API BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME ft);
// Gives -1, 0 or 1, with the high halves deciding before the low ones.
VELWIN_API LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b);
VELWIN_API void WINAPI Sleep(DWORD milliseconds);

namespace velwin {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
inline constexpr ULONGLONG kFileTimeUnixEpoch = 116444736000000000ULL;

// Converts Unix time (seconds and nanoseconds since 1970, UTC) to FILETIME and back.
VELWIN_EXPORT FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
// A count of kFileTimeUnixEpoch + 15 stands for 0 seconds and 1500 nanoseconds.
VELWIN_EXPORT void UnixFromFileTime(const FILETIME& ft, int64_t* seconds, int64_t* nanoseconds);

}  // namespace velwin
