#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "velwin/last_error.h"
#include "velwin/sysinfo.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using Version = velwin::testing::SysRootTest;

void SetVersion(const char* major, const char* minor) {
  ASSERT_TRUE(velwin::SetMachineSetting("version.major", major));
  ASSERT_TRUE(velwin::SetMachineSetting("version.minor", minor));
}

TEST_F(Version, DefaultsToWindows10Workstation) {
  OSVERSIONINFOEXW ex{};
  ex.dwOSVersionInfoSize = sizeof ex;
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
  EXPECT_EQ(ex.dwMajorVersion, 10u);
  EXPECT_EQ(ex.dwMinorVersion, 0u);
  EXPECT_EQ(ex.dwBuildNumber, 19045u);
  EXPECT_EQ(ex.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(ex.szCSDVersion[0], 0);
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
  EXPECT_EQ(ex.wServicePackMajor, 0);

  // The plain structure gets the same answer and nothing past its end.
  struct {
    OSVERSIONINFOW info;
    BYTE guard[8];
  } plain;
  std::memset(&plain, 0xAB, sizeof plain);
  plain.info.dwOSVersionInfoSize = sizeof plain.info;
  ASSERT_TRUE(GetVersionExW(&plain.info));
  EXPECT_EQ(plain.info.dwBuildNumber, 19045u);
  for (BYTE b : plain.guard) EXPECT_EQ(b, 0xAB);
}

TEST_F(Version, SizeMustNameAKnownStructure) {
  for (DWORD size : {0u, 148u, 156u, 280u, 300u}) {
    SCOPED_TRACE(size);
    OSVERSIONINFOEXW ex{};
    ex.dwOSVersionInfoSize = size;
    SetLastError(0);
    EXPECT_FALSE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  }
  OSVERSIONINFOA narrow{};
  narrow.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
  SetLastError(0);
  EXPECT_FALSE(GetVersionExA(&narrow));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(Version, PlainAnsiStructure) {
  struct {
    OSVERSIONINFOA info;
    BYTE guard[8];
  } plain;
  static_assert(sizeof(OSVERSIONINFOA) == 148);
  std::memset(&plain, 0xAB, sizeof plain);
  plain.info.dwOSVersionInfoSize = sizeof plain.info;
  ASSERT_TRUE(GetVersionExA(&plain.info));
  EXPECT_EQ(plain.info.dwMajorVersion, 10u);
  EXPECT_EQ(plain.info.dwMinorVersion, 0u);
  EXPECT_EQ(plain.info.dwBuildNumber, 19045u);
  EXPECT_EQ(plain.info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(plain.info.szCSDVersion[0], 0);
  for (BYTE b : plain.guard) EXPECT_EQ(b, 0xAB) << "nothing past its end";
}

TEST_F(Version, SettingsChangeTheAnswer) {
  SetVersion("5", "1");
  ASSERT_TRUE(velwin::SetMachineSetting("version.build", "2600"));
  ASSERT_TRUE(velwin::SetMachineSetting("version.csd", "Service Pack 3"));
  ASSERT_TRUE(velwin::SetMachineSetting("version.sp.major", "3"));
  ASSERT_TRUE(velwin::SetMachineSetting("version.product_type", "3"));
  OSVERSIONINFOEXW ex{};
  ex.dwOSVersionInfoSize = sizeof ex;
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
  EXPECT_EQ(ex.dwMajorVersion, 5u);
  EXPECT_EQ(ex.dwMinorVersion, 1u);
  EXPECT_EQ(ex.dwBuildNumber, 2600u);
  EXPECT_EQ(std::u16string(ex.szCSDVersion), u"Service Pack 3");
  EXPECT_EQ(ex.wServicePackMajor, 3);
  EXPECT_EQ(ex.wProductType, VER_NT_SERVER);

  OSVERSIONINFOEXA narrow{};
  narrow.dwOSVersionInfoSize = sizeof narrow;
  ASSERT_TRUE(GetVersionExA(reinterpret_cast<LPOSVERSIONINFOA>(&narrow)));
  EXPECT_EQ(narrow.dwBuildNumber, 2600u);
  EXPECT_STREQ(narrow.szCSDVersion, "Service Pack 3");
  EXPECT_EQ(narrow.wServicePackMajor, 3);

  // An unreadable value keeps the default rather than answering nonsense.
  ASSERT_TRUE(velwin::SetMachineSetting("version.build", "19045x"));
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
  EXPECT_EQ(ex.dwBuildNumber, 19045u);
}

TEST(VersionMask, ConditionsTakeThreeBitsPerType) {
  ULONGLONG mask = 0;
  VER_SET_CONDITION(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  EXPECT_EQ(mask, 0x3u);
  VER_SET_CONDITION(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  EXPECT_EQ(mask, 0x1Bu);
  VER_SET_CONDITION(mask, VER_PRODUCT_TYPE, VER_EQUAL);
  EXPECT_EQ(mask, 0x1Bu | (1ull << 21));
  EXPECT_EQ(VerSetConditionMask(mask, 0, VER_EQUAL), mask);
  EXPECT_EQ(VerSetConditionMask(mask, VER_BUILDNUMBER, 0), mask);
}

// IsWindowsVersionOrLater as the driver asks it: major and minor, both >=.
bool AtLeast(DWORD major, DWORD minor) {
  OSVERSIONINFOEXW want{};
  want.dwOSVersionInfoSize = sizeof want;
  want.dwMajorVersion = major;
  want.dwMinorVersion = minor;
  ULONGLONG mask = 0;
  VER_SET_CONDITION(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  VER_SET_CONDITION(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  SetLastError(0);
  const BOOL ok = VerifyVersionInfoW(&want, VER_MAJORVERSION | VER_MINORVERSION, mask);
  if (!ok) {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OLD_WIN_VERSION));
  }
  return ok;
}

TEST_F(Version, AtLeastMajorMinor) {
  struct Case {
    const char* major;
    const char* minor;
    DWORD wantMajor, wantMinor;
    bool expected;
  };
  const Case cases[] = {
      {"10", "0", 5, 1, true},  {"10", "0", 6, 0, true},  {"10", "0", 6, 1, true},   {"10", "0", 10, 0, true},
      {"10", "0", 10, 1, false}, {"10", "0", 11, 0, false}, {"6", "2", 6, 1, true},   {"6", "2", 6, 2, true},
      {"6", "2", 6, 3, false},  {"6", "2", 10, 0, false}, {"5", "1", 5, 1, true},    {"5", "1", 6, 0, false},
      {"5", "0", 5, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.major) + "." + c.minor + " >= " + std::to_string(c.wantMajor) + "." +
                 std::to_string(c.wantMinor));
    SetVersion(c.major, c.minor);
    EXPECT_EQ(AtLeast(c.wantMajor, c.wantMinor), c.expected);
  }
}

TEST_F(Version, OtherConditions) {
  SetVersion("6", "1");
  ASSERT_TRUE(velwin::SetMachineSetting("version.build", "7601"));
  ASSERT_TRUE(velwin::SetMachineSetting("version.sp.major", "1"));
  struct Case {
    const char* what;
    DWORD type;
    BYTE condition;
    DWORD value;  // the wanted value of that type
    bool expected;
  };
  const Case cases[] = {
      {"build == 7601", VER_BUILDNUMBER, VER_EQUAL, 7601, true},
      {"build > 7601", VER_BUILDNUMBER, VER_GREATER, 7601, false},
      {"build >= 7600", VER_BUILDNUMBER, VER_GREATER_EQUAL, 7600, true},
      {"build < 7602", VER_BUILDNUMBER, VER_LESS, 7602, true},
      {"build <= 7600", VER_BUILDNUMBER, VER_LESS_EQUAL, 7600, false},
      {"major < 10", VER_MAJORVERSION, VER_LESS, 10, true},
      {"major > 6", VER_MAJORVERSION, VER_GREATER, 6, false},
      {"sp major >= 1", VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL, 1, true},
      {"sp major >= 2", VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL, 2, false},
      {"workstation", VER_PRODUCT_TYPE, VER_EQUAL, VER_NT_WORKSTATION, true},
      {"server", VER_PRODUCT_TYPE, VER_EQUAL, VER_NT_SERVER, false},
      {"platform NT", VER_PLATFORMID, VER_EQUAL, VER_PLATFORM_WIN32_NT, true},
      {"suite has single-user TS", VER_SUITENAME, VER_AND, VER_SUITE_SINGLEUSERTS, true},
      {"suite has TS and more", VER_SUITENAME, VER_AND, VER_SUITE_SINGLEUSERTS | 0x10, false},
      {"suite has any of them", VER_SUITENAME, VER_OR, VER_SUITE_SINGLEUSERTS | 0x10, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OSVERSIONINFOEXW want{};
    want.dwOSVersionInfoSize = sizeof want;
    want.dwBuildNumber = c.value;
    want.dwMajorVersion = c.value;
    want.dwPlatformId = c.value;
    want.wServicePackMajor = static_cast<WORD>(c.value);
    want.wProductType = static_cast<BYTE>(c.value);
    want.wSuiteMask = static_cast<WORD>(c.value);
    EXPECT_EQ(VerifyVersionInfoW(&want, c.type, VerSetConditionMask(0, c.type, c.condition)) != FALSE, c.expected);
  }

  // Several parts of the version: 6.1 SP1 is at least 6.0 SP2 and less than 6.1 SP2.
  OSVERSIONINFOEXW want{};
  want.dwOSVersionInfoSize = sizeof want;
  want.dwMajorVersion = 6;
  want.wServicePackMajor = 2;
  const DWORD types = VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR;
  ULONGLONG ge = 0;
  VER_SET_CONDITION(ge, types, VER_GREATER_EQUAL);
  EXPECT_TRUE(VerifyVersionInfoW(&want, types, ge));
  want.dwMinorVersion = 1;
  EXPECT_FALSE(VerifyVersionInfoW(&want, types, ge));
}

TEST_F(Version, MisusedConditionsAreBadArguments) {
  OSVERSIONINFOEXW want{};
  want.dwOSVersionInfoSize = sizeof want;
  const struct {
    DWORD types;
    ULONGLONG mask;
  } cases[] = {
      {0, VerSetConditionMask(0, VER_MAJORVERSION, VER_EQUAL)},
      {VER_MAJORVERSION, 0},
      {VER_MAJORVERSION | VER_MINORVERSION, VerSetConditionMask(0, VER_MAJORVERSION, VER_EQUAL)},
      {VER_MAJORVERSION, VerSetConditionMask(0, VER_MAJORVERSION, VER_AND)},
      {VER_SUITENAME, VerSetConditionMask(0, VER_SUITENAME, VER_EQUAL)},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(VerifyVersionInfoW(&want, c.types, c.mask));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_ARGUMENTS));
  }
}

}  // namespace
