#include "net/socket_api.h"

#include <gtest/gtest.h>

#include <string>

#include "net/net_test_support.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

using pmc_test::SocketLibraryWithout;

TEST(SocketApiTest, BindsTheSystemsSocketLibrary) {
  SocketLibraryWithout nothing({});
  EXPECT_EQ(PmcSocketApiAvailable(), 0);
  EXPECT_TRUE(PmcSocketApiHasIpv6());
  ASSERT_EQ(PmcStartWinsock(), 0);
  EXPECT_NE(NPmcSocketAPI::getaddrinfo, nullptr);
  EXPECT_EQ(NPmcSocketAPI::htons(0x1234), 0x3412);
  // Windows numbers in, POSIX sockets behind.
  const SOCKET s = NPmcSocketAPI::socket(ws::kAfInet, ws::kSockDgram, 0);
  ASSERT_NE(s, kInvalidSocket);
  const int on = 1;
  EXPECT_EQ(NPmcSocketAPI::setsockopt(s, ws::kSolSocket, ws::kSoBroadcast, reinterpret_cast<const char*>(&on), 4), 0);
  EXPECT_EQ(NPmcSocketAPI::setsockopt(s, ws::kSolSocket, 0x7777, reinterpret_cast<const char*>(&on), 4), kSocketError);
  EXPECT_EQ(NPmcSocketAPI::WSAGetLastError(), ws::kWsaENoProtoOpt);
  EXPECT_EQ(NPmcSocketAPI::closesocket(s), 0);
  PmcStopWinsock();
}

TEST(SocketApiTest, IpxSocketsDoNotExistHere) {
  SocketLibraryWithout nothing({});
  ASSERT_EQ(PmcStartWinsock11(), 0);
  EXPECT_EQ(NPmcSocketAPI::socket(ws::kAfIpx, ws::kSockDgram, ws::kNsprotoIpx), kInvalidSocket);
  EXPECT_EQ(NPmcSocketAPI::WSAGetLastError(), ws::kWsaEAfNoSupport);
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
    EXPECT_EQ(PmcSocketApiAvailable(), -10);
    EXPECT_EQ(NPmcSocketAPI::WSAStartup, nullptr);
    EXPECT_EQ(PmcStartWinsock(), -10);
  }
  // The next call tries again (now with the full library).
  EXPECT_EQ(PmcSocketApiAvailable(), 0);
  SocketLibraryWithout::Reset();
}

TEST(SocketApiTest, SystemDirectoryLengthLimit) {
  const std::u16string dir = u"C:\\" + std::u16string(247, u'd');  // 250 characters
  PmcSetSystemDirectoryForTesting(dir.c_str());
  EXPECT_EQ(PmcLoadSystemDll("ws2_32.dll", 0), nullptr);  // 10-character name
  PmcSetSystemDirectoryForTesting(u"C:\\Windows\\System32");
  PmcModule* module = PmcLoadSystemDll("WS2_32.DLL", 0);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(PmcGetProcAddress(module, "sendto"), nullptr);
  EXPECT_EQ(PmcGetProcAddress(module, "WSAPoll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  PmcFreeLibrary(module);
  PmcSetSystemDirectoryForTesting(nullptr);
  EXPECT_EQ(PmcLoadSystemDll(nullptr, 0), nullptr);
}

TEST(SocketApiTest, IpHelperFunctionsAreBoundOneByOne) {
  SocketLibraryWithout nothing({});
  EXPECT_EQ(PmcLoadIpHelper(), 0);
  EXPECT_NE(NPmcIpHelpAPI::GetAdaptersAddresses, nullptr);
  ULONG size = 0;
  EXPECT_EQ(NPmcIpHelpAPI::GetAdaptersInfo(nullptr, &size), static_cast<ULONG>(ERROR_BUFFER_OVERFLOW));
  EXPECT_GT(size, 0u);
}

}  // namespace
