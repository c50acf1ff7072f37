#include "velwin/win_time.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "velwin/sysroot.h"

#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace velwin {

FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  const ULONGLONG ticks = static_cast<ULONGLONG>(seconds * 10000000LL + nanoseconds / 100) + kFileTimeUnixEpoch;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

void UnixFromFileTime(const FILETIME& ft, int64_t* seconds, int64_t* nanoseconds) {
  const LONGLONG ticks = static_cast<LONGLONG>((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) -
                                               kFileTimeUnixEpoch);
  LONGLONG s = ticks / 10000000LL;
  LONGLONG rest = ticks % 10000000LL;
  if (rest < 0) {
    rest += 10000000LL;
    --s;
  }
  *seconds = s;
  *nanoseconds = rest * 100;
}

}  // namespace velwin

namespace {

ULONGLONG Ticks(const FILETIME& ft) { return static_cast<ULONGLONG>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime; }

FILETIME FromTicks(ULONGLONG t) { return FILETIME{static_cast<DWORD>(t), static_cast<DWORD>(t >> 32)}; }

int64_t MonotonicNanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

SYSTEMTIME FromTm(const std::tm& tm, long nanoseconds) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(tm.tm_year + 1900);
  st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st.wDay = static_cast<WORD>(tm.tm_mday);
  st.wHour = static_cast<WORD>(tm.tm_hour);
  st.wMinute = static_cast<WORD>(tm.tm_min);
  st.wSecond = static_cast<WORD>(tm.tm_sec);
  st.wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
  return st;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Seconds between the local clock and UTC at the given UTC time.
long UtcOffsetAt(time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

// The wall clock: the real one, unless the machine setting "clock.utc"
// pins it ("YYYY-MM-DDTHH:MM:SS[.mmm]Z", UTC), so that time stamps can be
// tested without waiting.
timespec WallClock() {
  timespec ts{};
  if (const auto pinned = velwin::GetMachineSetting("clock.utc")) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    const int n = std::sscanf(pinned->c_str(), "%d-%d-%dT%d:%d:%d.%d", &year, &month, &day, &hour, &minute,
                              &second, &millis);
    if (n >= 6 && year >= 1601 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour < 24 && minute < 60 &&
        second < 60 && millis >= 0 && millis < 1000) {
      std::tm tm{};
      tm.tm_year = year - 1900;
      tm.tm_mon = month - 1;
      tm.tm_mday = day;
      tm.tm_hour = hour;
      tm.tm_min = minute;
      tm.tm_sec = second;
      ts.tv_sec = timegm(&tm);
      ts.tv_nsec = static_cast<long>(millis) * 1000000L;
      return ts;
    }
  }
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts;
}

}  // namespace

DWORD WINAPI GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

ULONGLONG WINAPI GetTickCount64() { return static_cast<ULONGLONG>(MonotonicNanoseconds() / 1000000); }

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return velwin::Fail(ERROR_NOACCESS, FALSE);
  count->QuadPart = MonotonicNanoseconds() / 100;
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return velwin::Fail(ERROR_NOACCESS, FALSE);
  frequency->QuadPart = 10000000;  // 100-ns units
  return TRUE;
}

void WINAPI GetSystemTime(LPSYSTEMTIME st) {
  const timespec ts = WallClock();
  std::tm tm{};
  gmtime_r(&ts.tv_sec, &tm);
  *st = FromTm(tm, ts.tv_nsec);
}

void WINAPI GetLocalTime(LPSYSTEMTIME st) {
  const timespec ts = WallClock();
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  *st = FromTm(tm, ts.tv_nsec);
}

void WINAPI GetSystemTimeAsFileTime(LPFILETIME ft) {
  const timespec ts = WallClock();
  *ft = velwin::FileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (!st || !ft) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999)
    return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  const int month_days = kDays[st->wMonth - 1] + (st->wMonth == 2 && IsLeap(st->wYear) ? 1 : 0);
  if (st->wDay > month_days) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Days since 1601-01-01.
  int64_t days = 0;
  const int y = st->wYear - 1601;
  days = static_cast<int64_t>(y) * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < st->wMonth; ++m) days += kDays[m - 1] + (m == 2 && IsLeap(st->wYear) ? 1 : 0);
  days += st->wDay - 1;
  const ULONGLONG ms = ((static_cast<ULONGLONG>(days) * 24 + st->wHour) * 60 + st->wMinute) * 60000ULL +
                       st->wSecond * 1000ULL + st->wMilliseconds;
  *ft = FromTicks(ms * 10000ULL);
  return TRUE;
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
  if (!ft || !st) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  const ULONGLONG ticks = Ticks(*ft);
  if (ticks >= 0x8000000000000000ULL) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  int64_t seconds = 0, nanos = 0;
  velwin::UnixFromFileTime(*ft, &seconds, &nanos);
  const time_t t = static_cast<time_t>(seconds);
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  *st = FromTm(tm, static_cast<long>(nanos));
  return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME local) {
  if (!ft || !local) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  int64_t seconds = 0, nanos = 0;
  velwin::UnixFromFileTime(*ft, &seconds, &nanos);
  *local = FromTicks(Ticks(*ft) + static_cast<ULONGLONG>(static_cast<LONGLONG>(UtcOffsetAt(seconds)) * 10000000LL));
  return TRUE;
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME ft) {
  if (!ft || !local) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  int64_t seconds = 0, nanos = 0;
  velwin::UnixFromFileTime(*local, &seconds, &nanos);
  *ft = FromTicks(Ticks(*local) - static_cast<ULONGLONG>(static_cast<LONGLONG>(UtcOffsetAt(seconds)) * 10000000LL));
  return TRUE;
}

LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b) {
  const ULONGLONG x = Ticks(*a), y = Ticks(*b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

void WINAPI Sleep(DWORD milliseconds) {
  timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}
