#include "description/system/platform_queries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "velwin/registry.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using PlatformQueriesTest = velwin::testing::SysRootTest;

void SetVersion(const char* major, const char* minor) {
  ASSERT_TRUE(velwin::SetMachineSetting("version.major", major));
  ASSERT_TRUE(velwin::SetMachineSetting("version.minor", minor));
}

TEST_F(PlatformQueriesTest, VersionTestsAndGenerations) {
  EXPECT_TRUE(IsWindowsVersionOrLater(6, 1));
  EXPECT_TRUE(IsWindowsVersionOrLater(10, 0));
  EXPECT_FALSE(IsWindowsVersionOrLater(10, 1));
  EXPECT_TRUE(IsWindowsVistaOrLater());
  EXPECT_EQ(GetWindowsGeneration(), 5u);
  struct Case {
    const char* major;
    const char* minor;
    DWORD generation;
  } cases[] = {{"6", "2", 4}, {"6", "0", 4}, {"5", "0", 1}, {"5", "1", 2}, {"5", "2", 3}, {"5", "3", 0}, {"4", "0", 0}};
  for (const auto& c : cases) {
    SetVersion(c.major, c.minor);
    EXPECT_EQ(GetWindowsGeneration(), c.generation) << c.major << "." << c.minor;
  }
  SetVersion("6", "0");
  EXPECT_TRUE(IsWindowsVersionOrLater(5, 1));
  EXPECT_FALSE(IsWindowsVersionOrLater(6, 1));
}

TEST_F(PlatformQueriesTest, UserNameAndProtectedMode) {
  std::u16string name;
  ASSERT_TRUE(velwin::SetMachineSetting("user.name", "Ken"));
  ASSERT_TRUE(GetCurrentUserName(name));
  EXPECT_EQ(name, u"Ken");
  EXPECT_FALSE(IsIEProtectedModeProcess());  // no browser frame library here
}

TEST_F(PlatformQueriesTest, PrintingDefaultsTitleFromThePrintUiResources) {
  WCHAR title[260];
  EXPECT_FALSE(LoadPrintingDefaultsTitle(title));  // no resource file yet

  // Windows 10 looks in System32\<UI language>\ for string 15382.
  const auto resources = velwin::testing::BinDir() / "libpf_printui_test.so";
  std::filesystem::create_directories(root() / "c/Windows/System32/en-US");
  std::filesystem::copy_file(resources, root() / "c/Windows/System32/en-US/libprintui.dll.mui.so");
  ASSERT_TRUE(LoadPrintingDefaultsTitle(title));
  EXPECT_EQ(std::u16string(title), u"Printing Defaults");

  // A language chosen in the desktop settings takes the fallback folder.
  HKEY desktop = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &desktop, nullptr),
            ERROR_SUCCESS);
  const std::u16string id = u"0411";
  RegSetValueExW(desktop, u"MultiUILanguageID", 0, REG_SZ, reinterpret_cast<const BYTE*>(id.c_str()), 10);
  RegCloseKey(desktop);
  EXPECT_FALSE(LoadPrintingDefaultsTitle(title));
  std::filesystem::create_directories(root() / "c/Windows/MUI/Fallback/0411");
  std::filesystem::copy_file(resources, root() / "c/Windows/MUI/Fallback/0411/libprintui.dll.mui.so");
  ASSERT_TRUE(LoadPrintingDefaultsTitle(title));
  EXPECT_EQ(std::u16string(title), u"Printing Preferences Defaults");
}

TEST(MatchTitleText, TheDriverNameDoesNotCount) {
  DWORD match = 0;
  EXPECT_FALSE(detail::MatchTitleText(u"Printing Defaults", u"Model X", u"", &match));
  EXPECT_EQ(match, 2u);
  EXPECT_FALSE(detail::MatchTitleText(u"Model X 標準の設定", u"Model X", u"", &match));
  EXPECT_EQ(match, 2u);
  EXPECT_FALSE(detail::MatchTitleText(u"Model X Druckstandards", u"Model X", u"Druckstandards", &match));
  EXPECT_EQ(match, 3u);
  // A driver named "... Printing Defaults": its name alone is no match.
  EXPECT_TRUE(detail::MatchTitleText(u"Model Printing Defaults", u"Model Printing Defaults", u"", &match));
  EXPECT_EQ(match, 1u);
  EXPECT_FALSE(detail::MatchTitleText(u"Model Printing Defaults Printing Defaults", u"Model Printing Defaults", u"",
                                      &match));
  EXPECT_EQ(match, 2u);
  EXPECT_TRUE(detail::MatchTitleText(u"Model X Properties", u"Model X", u"", &match));
  EXPECT_EQ(match, 1u);
}

struct AddressCase {
  const char* addresses;
  int result;
  WORD code;
  const char* text;
};

TEST_F(PlatformQueriesTest, LocalIPv4Address) {
  const AddressCase cases[] = {
      {"169.254.1.2,127.0.0.1", 1, 0, "169.254.1.2"},
      {"127.0.0.1", 0, kAddrLoopbackOnly, ""},
      {"127.0.0.1,10.1.2.3", 1, 0, "10.1.2.3"},
      {"169.254.1.2,169.254.9.9", 1, 0, "169.254.9.9"},  // a second link-local is a candidate
      {"192.168.0.4,10.1.2.3", 1, 0, "192.168.0.4"},
      {"169.254.7.7", 1, 0, "169.254.7.7"},
      {"fe80::5", 0, kAddrHostNotResolved, ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(velwin::SetMachineSetting("net.addresses", c.addresses));
    std::string out = "stale";
    WORD code = 77;
    EXPECT_EQ(GetLocalIPv4Address(out, &code), c.result) << c.addresses;
    EXPECT_EQ(code, c.code) << c.addresses;
    EXPECT_EQ(out, c.text) << c.addresses;
  }
}

TEST_F(PlatformQueriesTest, LocalIPv6Address) {
  const AddressCase cases[] = {
      {"::1,fe80::1", 0, kAddrLoopbackOnly, ""},
      {"10.0.0.1,2001:db8::1", 1, 0, "20010db8000000000000000000000001"},
      {"::1,fe80::1234", 1, 0, "fe800000000000000000000000001234"},
      {"fe80::1234%2,::1,2001:db8::9", 1, 0, "20010db8000000000000000000000009"},
      {"fe80::ffff:ffff:fffd", 0, kAddrLoopbackOnly, ""},
      {"fe80::1,fe80::77", 0, kAddrLoopbackOnly, ""},  // the reserved one was seen first
      {"fe80::77,fe80::1", 1, 0, "fe800000000000000000000000000077"},
      {"10.0.0.1", 0, kAddrNoAddress, ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(velwin::SetMachineSetting("net.addresses", c.addresses));
    std::string out = "stale";
    WORD code = 77;
    EXPECT_EQ(GetLocalIPv6Address(out, &code), c.result) << c.addresses;
    EXPECT_EQ(code, c.code) << c.addresses;
    EXPECT_EQ(out, c.text) << c.addresses;
  }
}

}  // namespace
}  // namespace Qvpf
