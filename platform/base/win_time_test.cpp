#include <gtest/gtest.h>

#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "velwin/win_time.h"

namespace {

TEST(WinTime, SystemTimeAndFileTimeRoundTrip) {
  struct Case {
    SYSTEMTIME st;
    ULONGLONG ticks;
  };
  const Case cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0ULL},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, velwin::kFileTimeUnixEpoch},
      {{2000, 2, 2, 29, 12, 30, 15, 250}, 125963010152500000ULL},
      {{2026, 12, 3, 16, 23, 59, 59, 999}, 134419391999990000ULL},
  };
  for (const auto& c : cases) {
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft)) << c.st.wYear;
    EXPECT_EQ((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, c.ticks) << c.st.wYear;
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, c.st.wYear);
    EXPECT_EQ(back.wMonth, c.st.wMonth);
    EXPECT_EQ(back.wDay, c.st.wDay);
    EXPECT_EQ(back.wDayOfWeek, c.st.wDayOfWeek);
    EXPECT_EQ(back.wHour, c.st.wHour);
    EXPECT_EQ(back.wSecond, c.st.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
  }
}

TEST(WinTime, InvalidSystemTimesAreRefused) {
  const SYSTEMTIME bad[] = {
      {2023, 2, 0, 29, 0, 0, 0, 0},   // not a leap year
      {2024, 13, 0, 1, 0, 0, 0, 0},   // month
      {1600, 12, 0, 31, 0, 0, 0, 0},  // before 1601
      {2024, 1, 0, 1, 24, 0, 0, 0},   // hour
  };
  for (const auto& st : bad) {
    FILETIME ft{};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&st, &ft));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(WinTime, ClocksMoveForward) {
  LARGE_INTEGER f{}, a{}, b{};
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  EXPECT_EQ(f.QuadPart, 10000000);
  QueryPerformanceCounter(&a);
  const DWORD t0 = GetTickCount();
  Sleep(20);
  QueryPerformanceCounter(&b);
  EXPECT_GE(b.QuadPart - a.QuadPart, 200000);
  EXPECT_GE(GetTickCount() - t0, 19u);

  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_GE(st.wYear, 2024);
  FILETIME now{}, from_st{};
  GetSystemTimeAsFileTime(&now);
  ASSERT_TRUE(SystemTimeToFileTime(&st, &from_st));
  EXPECT_LE(CompareFileTime(&from_st, &now), 0);
}

}  // namespace
