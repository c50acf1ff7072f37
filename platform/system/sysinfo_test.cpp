#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include <bitset>
#include <string>

#include "velwin/last_error.h"
#include "velwin/sysinfo.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using SystemNames = velwin::testing::SysRootTest;

TEST_F(SystemNames, UserNameSizeProtocol) {
  struct Case {
    const char* setting;  // null: not set
    std::u16string expected;
  };
  const Case cases[] = {{nullptr, u"user"}, {"J\xC3\xBCrgen \xF0\x9D\x84\x9E", u"J\u00FCrgen \U0001D11E"}, {"", u""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(default)");
    if (c.setting) {
      ASSERT_TRUE(velwin::SetMachineSetting("user.name", c.setting));
    }
    const DWORD needed = static_cast<DWORD>(c.expected.size() + 1);
    DWORD size = 0;
    SetLastError(0);
    EXPECT_FALSE(GetUserNameW(nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, needed) << "the count includes the terminator";

    std::u16string buffer(needed + 4, u'#');
    size = needed - 1;
    EXPECT_FALSE(GetUserNameW(buffer.data(), &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, needed);
    EXPECT_EQ(buffer[0], u'#') << "a short buffer is left alone";

    size = static_cast<DWORD>(buffer.size());
    ASSERT_TRUE(GetUserNameW(buffer.data(), &size));
    EXPECT_EQ(size, needed);
    EXPECT_EQ(std::u16string(buffer.c_str()), c.expected);
  }
  EXPECT_FALSE(GetUserNameW(nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(SystemNames, ComputerNameSizeProtocol) {
  struct Case {
    const char* setting;
    std::u16string expected;
  };
  const Case cases[] = {{nullptr, u"VELHOST"},
                        {"PRINTSRV-01", u"PRINTSRV-01"},
                        {"ABCDEFGHIJKLMNOPQRS", u"ABCDEFGHIJKLMNO"},  // NetBIOS names stop at 15
                        {"ABCDEFGHIJKLMN\xF0\x9D\x84\x9E", u"ABCDEFGHIJKLMN"}};  // no half surrogate pair
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(default)");
    if (c.setting) {
      ASSERT_TRUE(velwin::SetMachineSetting("machine.name", c.setting));
    }
    const DWORD length = static_cast<DWORD>(c.expected.size());
    std::u16string buffer(MAX_COMPUTERNAME_LENGTH + 1, u'#');
    DWORD size = length;  // no room for the terminator
    SetLastError(0);
    EXPECT_FALSE(GetComputerNameW(buffer.data(), &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(size, length + 1);
    size = static_cast<DWORD>(buffer.size());
    ASSERT_TRUE(GetComputerNameW(buffer.data(), &size));
    EXPECT_EQ(size, length) << "the length without the terminator";
    EXPECT_EQ(std::u16string(buffer.c_str()), c.expected);
  }
}

TEST(SystemInfo, DescribesTheHost) {
  SYSTEM_INFO info, native;
  std::memset(&info, 0xCC, sizeof info);
  GetSystemInfo(&info);
  GetNativeSystemInfo(&native);
  EXPECT_EQ(std::memcmp(&info, &native, sizeof info), 0);
#if defined(__x86_64__)
  EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  EXPECT_EQ(info.dwProcessorType, static_cast<DWORD>(PROCESSOR_AMD_X8664));
  EXPECT_GE(info.wProcessorLevel, 6);
#endif
  EXPECT_EQ(info.wReserved, 0);
  EXPECT_EQ(info.dwPageSize, static_cast<DWORD>(sysconf(_SC_PAGESIZE)));
  EXPECT_EQ(info.dwNumberOfProcessors, static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_EQ(std::bitset<64>(info.dwActiveProcessorMask).count(), std::min<size_t>(info.dwNumberOfProcessors, 64));
  EXPECT_EQ(info.dwAllocationGranularity, 0x10000u);
  EXPECT_LT(info.lpMinimumApplicationAddress, info.lpMaximumApplicationAddress);
}

}  // namespace
