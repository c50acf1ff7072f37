#include "velwin/winsock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "velwin/module.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

class WinsockTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ws2_ = LoadLibraryW(u"Ws2_32");
    ASSERT_NE(ws2_, nullptr);
  }
  void TearDown() override { FreeLibrary(ws2_); }
  template <typename Fn>
  Fn Proc(const char* name) {
    return velwin::ProcAs<Fn>(GetProcAddress(ws2_, name));
  }
  HMODULE ws2_ = nullptr;
};

TEST_F(WinsockTest, FunctionsAreFoundUnderTheirWindowsNames) {
  for (const char* name : {"WSAStartup", "WSACleanup", "gethostname", "gethostbyname", "inet_ntoa", "inet_addr",
                           "getaddrinfo", "getnameinfo", "freeaddrinfo"})
    EXPECT_NE(GetProcAddress(ws2_, name), nullptr) << name;
  EXPECT_EQ(GetProcAddress(ws2_, "velsys_nothing"), nullptr);
}

TEST_F(WinsockTest, StartupNegotiatesTheVersion) {
  WSADATA data;
  char name[64];
  EXPECT_EQ(velsys_gethostname(name, sizeof name), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  ASSERT_EQ(WSAStartup(MAKEWORD(3, 0), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST_F(WinsockTest, OwnNameAndAddressesComeFromTheMachine) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  ASSERT_TRUE(velwin::SetMachineSetting("machine.name", "PRINTHOST"));
  ASSERT_TRUE(velwin::SetMachineSetting("net.addresses", "10.0.0.5, fe80::1%3, 192.168.1.9, 2001:db8::7"));
  char name[64];
  ASSERT_EQ(Proc<LPFN_GETHOSTNAME>("gethostname")(name, sizeof name), 0);
  EXPECT_STREQ(name, "PRINTHOST");
  EXPECT_EQ(velsys_gethostname(name, 9), SOCKET_ERROR);  // no room for the zero

  HOSTENT* host = Proc<LPFN_GETHOSTBYNAME>("gethostbyname")("printhost");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->h_addrtype, WS_AF_INET);
  std::vector<std::string> texts;
  for (char** a = host->h_addr_list; *a; ++a) {
    WS_IN_ADDR in;
    std::memcpy(&in, *a, 4);
    texts.push_back(velsys_inet_ntoa(in));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"10.0.0.5", "192.168.1.9"}));
  EXPECT_EQ(velsys_inet_addr("1.2.3.4"), 0x04030201u);
  EXPECT_EQ(velsys_inet_addr("bad"), WS_INADDR_NONE);

  ADDRINFOA hints{};
  hints.ai_flags = WS_AI_PASSIVE;
  ADDRINFOA* list = nullptr;
  ASSERT_EQ(velsys_getaddrinfo("PRINTHOST", nullptr, &hints, &list), 0);
  std::vector<std::string> all;
  for (ADDRINFOA* it = list; it; it = it->ai_next) {
    char text[NI_MAXHOST];
    ASSERT_EQ(velsys_getnameinfo(it->ai_addr, static_cast<int>(it->ai_addrlen), text, sizeof text, nullptr, 0,
                                 WS_NI_NUMERICHOST),
              0);
    all.push_back(text);
  }
  velsys_freeaddrinfo(list);
  EXPECT_EQ(all, (std::vector<std::string>{"10.0.0.5", "fe80::1%3", "192.168.1.9", "2001:db8::7"}));

  hints.ai_flags = WS_AI_NUMERICHOST;
  hints.ai_family = WS_AF_INET6;
  ASSERT_EQ(velsys_getaddrinfo("2001:db8::7", nullptr, &hints, &list), 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ai_family, WS_AF_INET6);
  EXPECT_EQ(reinterpret_cast<SOCKADDR_IN6*>(list->ai_addr)->sin6_addr[15], 7);
  velsys_freeaddrinfo(list);
  EXPECT_EQ(velsys_getaddrinfo("PRINTHOST", nullptr, &hints, &list), WSAHOST_NOT_FOUND);  // not numeric
  EXPECT_EQ(list, nullptr);

  // No node: the wildcard addresses for a passive socket, with the port.
  hints = ADDRINFOA{};
  hints.ai_flags = WS_AI_PASSIVE;
  hints.ai_family = WS_AF_INET;
  ASSERT_EQ(velsys_getaddrinfo(nullptr, "9100", &hints, &list), 0);
  ASSERT_NE(list, nullptr);
  const auto* any = reinterpret_cast<SOCKADDR_IN*>(list->ai_addr);
  EXPECT_EQ(any->sin_addr.S_addr, 0u);
  EXPECT_EQ(any->sin_port, 0x8c23);  // 9100 in network order
  EXPECT_EQ(list->ai_next, nullptr);
  velsys_freeaddrinfo(list);
  WSACleanup();
}

}  // namespace
