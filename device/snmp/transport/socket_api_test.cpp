#include "transport/socket_api.h"

#include <gtest/gtest.h>

#include <string>

#include "common/pmc_result.h"
#include "transport/net_test_support.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/win_error.h"

namespace {

using pmc_test::SocketLibraryWithout;

TEST(SocketApiTest, BindsTheSystemsSocketLibraryByName) {
  SocketLibraryWithout nothing({});
  EXPECT_EQ(PmcSocketApiAvailable(), 0);
  EXPECT_TRUE(PmcSocketApiHasIpv6());
  ASSERT_EQ(PmcStartWinsock(), 0);
  // The pointers are the system library's own exports.
  HMODULE ws2 = LoadLibraryW(u"ws2_32.dll");
  ASSERT_NE(ws2, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(NPmcSocketAPI::getaddrinfo), reinterpret_cast<void*>(GetProcAddress(ws2, "getaddrinfo")));
  EXPECT_EQ(reinterpret_cast<void*>(NPmcSocketAPI::WSAFDIsSet), reinterpret_cast<void*>(GetProcAddress(ws2, "__WSAFDIsSet")));
  FreeLibrary(ws2);
  EXPECT_EQ(NPmcSocketAPI::htons(0x1234), 0x3412);
  const SOCKET s = NPmcSocketAPI::socket(WS_AF_INET, WS_SOCK_DGRAM, 0);
  ASSERT_NE(s, INVALID_SOCKET);
  EXPECT_EQ(NPmcSocketAPI::closesocket(s), 0);
  PmcStopWinsock();
}

TEST(SocketApiTest, LibraryWithoutTheResolverIsIpv4Only) {
  SocketLibraryWithout no_getnameinfo({"getnameinfo"});
  EXPECT_EQ(PmcSocketApiAvailable(), 0);
  EXPECT_FALSE(PmcSocketApiHasIpv6());
  EXPECT_NE(NPmcSocketAPI::getaddrinfo, nullptr);
  EXPECT_EQ(NPmcSocketAPI::freeaddrinfo, nullptr);
}

TEST(SocketApiTest, LibraryWithoutARequiredFunctionIsUnloaded) {
  {
    SocketLibraryWithout no_fdisset({"__WSAFDIsSet"});
    EXPECT_EQ(PmcSocketApiAvailable(), kPmcSystemError);
    EXPECT_EQ(NPmcSocketAPI::WSAStartup, nullptr);
    EXPECT_EQ(PmcStartWinsock(), kPmcSystemError);
  }
  // The next call tries again (now with the full library).
  EXPECT_EQ(PmcSocketApiAvailable(), 0);
  SocketLibraryWithout::Reset();
}

TEST(SocketApiTest, SystemDirectoryLengthLimit) {
  const std::u16string dir = u"C:\\" + std::u16string(247, u'd');  // 250 characters
  PmcSetSystemDirectoryForTesting(dir.c_str());
  EXPECT_EQ(PmcLoadSystemDll("ws2_32.dll", 0), nullptr);  // 10-character name
  PmcSetSystemDirectoryForTesting(nullptr);
  HMODULE module = PmcLoadSystemDll("WS2_32.DLL", 0);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "sendto"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "WSAPoll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  PmcFreeLibrary(module);
  EXPECT_EQ(PmcLoadSystemDll(nullptr, 0), nullptr);
  // A folder that does not hold the system libraries gives no module.
  PmcSetSystemDirectoryForTesting(u"C:\\NoSuchFolder");
  for (int mode : {0, 1, 2}) EXPECT_EQ(PmcLoadSystemDll("ws2_32.dll", mode), nullptr) << mode;
  PmcSetSystemDirectoryForTesting(nullptr);
}

TEST(SocketApiTest, IpHelperFunctionsAreBoundOneByOne) {
  SocketLibraryWithout nothing({});
  EXPECT_EQ(PmcLoadIpHelper(), 0);
  EXPECT_NE(NPmcIpHelpAPI::GetAdaptersAddresses, nullptr);
  EXPECT_NE(NPmcIpHelpAPI::GetBestInterfaceEx, nullptr);
  EXPECT_NE(NPmcIpHelpAPI::GetAdaptersInfo, nullptr);
}

TEST(SocketApiTest, MissingIpHelperFunctionStaysUnbound) {
  SocketLibraryWithout no_best({"GetBestInterfaceEx"});
  EXPECT_EQ(PmcLoadIpHelper(), 0);
  EXPECT_EQ(NPmcIpHelpAPI::GetBestInterfaceEx, nullptr);
  EXPECT_NE(NPmcIpHelpAPI::GetAdaptersAddresses, nullptr);
}

}  // namespace
