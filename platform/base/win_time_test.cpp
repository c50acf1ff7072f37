#include <gtest/gtest.h>

#include "velwin/last_error.h"
#include "velwin/win_error.h"
#include "velwin/win_time.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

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

namespace {

class PinnedClock : public velwin::testing::SysRootTest {};

TEST_F(PinnedClock, MachineSettingPinsTheWallClock) {
  ASSERT_TRUE(velwin::SetMachineSetting("clock.utc", "2026-03-04T05:06:07.089Z"));
  SYSTEMTIME st{};
  GetSystemTime(&st);
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDayOfWeek, 3);  // a Wednesday
  EXPECT_EQ(st.wDay, 4);
  EXPECT_EQ(st.wHour, 5);
  EXPECT_EQ(st.wMinute, 6);
  EXPECT_EQ(st.wSecond, 7);
  EXPECT_EQ(st.wMilliseconds, 89);
  FILETIME ft{}, expected{};
  GetSystemTimeAsFileTime(&ft);
  ASSERT_TRUE(SystemTimeToFileTime(&st, &expected));
  EXPECT_EQ(CompareFileTime(&ft, &expected), 0);

  // A later setting moves it; a malformed one falls back to the real clock.
  ASSERT_TRUE(velwin::SetMachineSetting("clock.utc", "2026-03-04T05:06:08Z"));
  FILETIME later{};
  GetSystemTimeAsFileTime(&later);
  EXPECT_EQ(CompareFileTime(&later, &ft), 1);
  ASSERT_TRUE(velwin::SetMachineSetting("clock.utc", "soon"));
  GetSystemTime(&st);
  EXPECT_GE(st.wYear, 2024);
  EXPECT_NE(st.wMilliseconds == 89 && st.wSecond == 7 && st.wMinute == 6, true);
}

}  // namespace
