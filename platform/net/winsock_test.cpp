/*
 * Runs the Winsock layer against real loopback sockets, the machine's settings and the host's
 * service list. Some calls go through GetProcAddress, as a Windows program's would, and the others
 * go straight to the velsys_ functions behind those names. The start-up count is shared by the
 * whole process, so each test that starts Winsock also cleans up as often as it started. Two tests
 * rely on this, because they begin by expecting WSANOTINITIALISED. Names and addresses are set
 * through SetMachineSetting before the lookups that depend on them.
 */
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
  // Loads the library by its bare name, with no extension, before each test. The fatal assertion
  // keeps a test from running with a null module.
  void SetUp() override {
    ws2_ = LoadLibraryW(u"Ws2_32");
    ASSERT_NE(ws2_, nullptr);
  }
  void TearDown() override { FreeLibrary(ws2_); }
  template <typename Fn>
  Fn Proc(const char* name) {
    // The caller names the function type, and nothing here checks that it fits the function found.
    return velwin::ProcAs<Fn>(GetProcAddress(ws2_, name));
  }
  HMODULE ws2_ = nullptr;
};

TEST_F(WinsockTest, FunctionsAreFoundUnderTheirWindowsNames) {
  for (const char* name :
       {"WSAStartup", "WSACleanup", "WSAGetLastError", "socket", "bind", "htons", "ntohs", "getsockname", "gethostname",
        "gethostbyname", "getsockopt", "setsockopt", "inet_addr", "inet_ntoa", "sendto", "recvfrom", "select",
        "closesocket", "gethostbyaddr", "getservbyname", "htonl", "ntohl", "connect", "listen", "ioctlsocket", "recv",
        "send", "accept", "__WSAFDIsSet", "getaddrinfo", "getnameinfo", "freeaddrinfo"})
    EXPECT_NE(GetProcAddress(ws2_, name), nullptr) << name;
  // Names the C library also has are ours, not the C library's.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(ws2_, "socket")), reinterpret_cast<void*>(&velsys_socket));
  // A name that matches no function has to give null and not some fallback.
  EXPECT_EQ(GetProcAddress(ws2_, "velsys_nothing"), nullptr);
}

TEST_F(WinsockTest, StartupNegotiatesTheVersion) {
  WSADATA data;
  char name[64];
  // No start-up has happened yet, so even asking for the computer's own name is refused.
  EXPECT_EQ(velsys_gethostname(name, sizeof name), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  // A version above the highest one is not an error: 3.0 is granted as 2.2.
  ASSERT_EQ(WSAStartup(MAKEWORD(3, 0), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 2));
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
  // Three start-ups succeeded and the request for 0.9 was not counted, so three clean-ups work and
  // the fourth finds nothing to release.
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
  // Mixes both families, and one address has a scope, so that the lookups below show which entries
  // each of them picks and in what order.
  ASSERT_TRUE(velwin::SetMachineSetting("net.addresses", "10.0.0.5, fe80::1%3, 192.168.1.9, 2001:db8::7"));
  char name[64];
  ASSERT_EQ(Proc<LPFN_GETHOSTNAME>("gethostname")(name, sizeof name), 0);
  EXPECT_STREQ(name, "PRINTHOST");
  EXPECT_EQ(velsys_gethostname(name, 9), SOCKET_ERROR);  // no room for the zero

  // Asked for in lower case although the setting is in capitals, so the match must ignore case.
  HOSTENT* host = Proc<LPFN_GETHOSTBYNAME>("gethostbyname")("printhost");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->h_addrtype, WS_AF_INET);
  std::vector<std::string> texts;
  for (char** a = host->h_addr_list; *a; ++a) {
    WS_IN_ADDR in;
    // The list holds plain pointers to the four address bytes, so they are copied into the
    // structure. The list ends with a null pointer.
    std::memcpy(&in, *a, 4);
    texts.push_back(velsys_inet_ntoa(in));
  }
  // gethostbyname gives only the IPv4 entries, in the order of the setting.
  EXPECT_EQ(texts, (std::vector<std::string>{"10.0.0.5", "192.168.1.9"}));
  // The octets 1, 2, 3, 4 lie in memory in that order, and a little-endian machine reads them as
  // 0x04030201.
  EXPECT_EQ(velsys_inet_addr("1.2.3.4"), 0x04030201u);
  EXPECT_EQ(velsys_inet_addr("bad"), WS_INADDR_NONE);

  // The family stays unspecified, so the list should hold addresses of both kinds.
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
  // Unlike gethostbyname, all four entries come back, still in the setting's order and with the
  // scope suffix kept.
  EXPECT_EQ(all, (std::vector<std::string>{"10.0.0.5", "fe80::1%3", "192.168.1.9", "2001:db8::7"}));

  hints.ai_flags = WS_AI_NUMERICHOST;
  hints.ai_family = WS_AF_INET6;
  ASSERT_EQ(velsys_getaddrinfo("2001:db8::7", nullptr, &hints, &list), 0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ai_family, WS_AF_INET6);
  // The last of the sixteen address bytes, where the final 7 of the text belongs.
  EXPECT_EQ(reinterpret_cast<SOCKADDR_IN6*>(list->ai_addr)->sin6_addr[15], 7);
  velsys_freeaddrinfo(list);
  // The hints still ask for a numeric host, so even the machine's own name is not looked up.
  EXPECT_EQ(velsys_getaddrinfo("PRINTHOST", nullptr, &hints, &list), WSAHOST_NOT_FOUND);  // not numeric
  // list still held the freed result before the failed call, so a null here shows that the call
  // itself cleared it.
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
  // One family was asked for, so there is one wildcard entry.
  EXPECT_EQ(list->ai_next, nullptr);
  velsys_freeaddrinfo(list);
  WSACleanup();
}

// A datagram socket bound to a free loopback port.
SOCKET BoundUdp(SOCKADDR_IN* address) {
  const SOCKET s = velsys_socket(WS_AF_INET, WS_SOCK_DGRAM, 0);
  if (s == INVALID_SOCKET) return s;
  *address = SOCKADDR_IN{};
  address->sin_family = WS_AF_INET;
  // The loopback address in host order, turned into network order. The port stays zero, which lets
  // the host choose a free one.
  address->sin_addr.S_addr = velsys_htonl(0x7f000001);
  int length = sizeof *address;
  // getsockname writes over the address that was bound, so the caller gets the chosen port along
  // with it and can send there.
  if (velsys_bind(s, reinterpret_cast<SOCKADDR*>(address), length) != 0 ||
      velsys_getsockname(s, reinterpret_cast<SOCKADDR*>(address), &length) != 0) {
    // The caller gets no handle on failure, so the socket has to be closed here.
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

TEST_F(WinsockTest, SocketsTakeWindowsNumbersAndGiveWindowsErrors) {
  // Has to run before WSAStartup, as it shows that a socket is refused until then.
  EXPECT_EQ(velsys_socket(WS_AF_INET, WS_SOCK_DGRAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(velsys_socket(WS_AF_IPX, WS_SOCK_DGRAM, NSPROTO_IPX), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);

  SOCKADDR_IN to{};
  const SOCKET receiver = BoundUdp(&to);
  ASSERT_NE(receiver, INVALID_SOCKET);
  EXPECT_EQ(to.sin_family, WS_AF_INET);
  EXPECT_NE(to.sin_port, 0);
  const SOCKET sender = velsys_socket(WS_AF_INET, WS_SOCK_DGRAM, 0);
  ASSERT_NE(sender, INVALID_SOCKET);
  const int on = 1;
  EXPECT_EQ(velsys_setsockopt(sender, WS_SOL_SOCKET, WS_SO_BROADCAST, reinterpret_cast<const char*>(&on), 4), 0);
  // HostOption has no entry for this number, so the call fails before it reaches the host.
  EXPECT_EQ(velsys_setsockopt(sender, WS_SOL_SOCKET, 0x7777, reinterpret_cast<const char*>(&on), 4), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
  int type = 0, length = sizeof type;
  ASSERT_EQ(velsys_getsockopt(sender, WS_SOL_SOCKET, WS_SO_TYPE, reinterpret_cast<char*>(&type), &length), 0);
  EXPECT_EQ(type, WS_SOCK_DGRAM);

  // Nothing waiting: select times out, a non-blocking read would block.
  ULONG yes = 1;
  // Without this the read below would wait for ever, since nothing has been sent yet.
  ASSERT_EQ(ioctlsocket(receiver, WS_FIONBIO, &yes), 0);
  char buffer[8];
  EXPECT_EQ(velsys_recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  WS_FD_SET reads{1, {receiver}};
  const WS_TIMEVAL none{0, 0};
  EXPECT_EQ(velsys_select(0, &reads, nullptr, nullptr, &none), 0);
  // The select that timed out emptied the set. This is why reads is filled again before later
  // calls.
  EXPECT_EQ(__WSAFDIsSet(receiver, &reads), 0);

  const char text[] = "0123456789";
  ASSERT_EQ(velsys_sendto(sender, text, 10, 0, reinterpret_cast<SOCKADDR*>(&to), sizeof to), 10);
  reads = WS_FD_SET{1, {receiver}};
  const WS_TIMEVAL second{1, 0};
  EXPECT_EQ(velsys_select(0, &reads, nullptr, nullptr, &second), 1);
  EXPECT_EQ(__WSAFDIsSet(receiver, &reads), 1);
  ULONG waiting = 0;
  ASSERT_EQ(ioctlsocket(receiver, WS_FIONREAD, &waiting), 0);
  // For a datagram socket this is the size of the waiting datagram, all of it, although the buffer
  // holds only 8 bytes.
  EXPECT_EQ(waiting, 10u);
  // Longer than the buffer: the datagram is lost and the call fails.
  EXPECT_EQ(velsys_recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
  // The next read has to return these 4 bytes, which shows that nothing of the longer datagram was
  // left behind.
  ASSERT_EQ(velsys_sendto(sender, text, 4, 0, reinterpret_cast<SOCKADDR*>(&to), sizeof to), 4);
  SOCKADDR_IN from{};
  int fromLength = sizeof from;
  // reads still holds the receiver, because the last select found it ready and kept it.
  ASSERT_EQ(velsys_select(0, &reads, nullptr, nullptr, &second), 1);
  EXPECT_EQ(velsys_recvfrom(receiver, buffer, sizeof buffer, 0, reinterpret_cast<SOCKADDR*>(&from), &fromLength), 4);
  EXPECT_EQ(from.sin_family, WS_AF_INET);
  EXPECT_EQ(fromLength, static_cast<int>(sizeof from));

  // A datagram to a closed port comes back as a reset connection.
  EXPECT_EQ(closesocket(receiver), 0);
  ASSERT_EQ(velsys_connect(sender, reinterpret_cast<SOCKADDR*>(&to), sizeof to), 0);
  ASSERT_EQ(velsys_send(sender, text, 4, 0), 4);
  reads = WS_FD_SET{1, {sender}};
  // Gives the refusal time to arrive. The result is not checked, because the receive that follows
  // decides.
  velsys_select(0, &reads, nullptr, nullptr, &second);
  EXPECT_EQ(velsys_recv(sender, buffer, sizeof buffer, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  EXPECT_EQ(closesocket(sender), 0);

  // Unconnected too, as on Windows; once reported, the socket waits again.
  const SOCKET unconnected = velsys_socket(WS_AF_INET, WS_SOCK_DGRAM, 0);
  // This socket is never connected, so it learns of the refusal only through the error queue that
  // velsys_socket switched on.
  ASSERT_EQ(velsys_sendto(unconnected, text, 4, 0, reinterpret_cast<SOCKADDR*>(&to), sizeof to), 4);
  reads = WS_FD_SET{1, {unconnected}};
  EXPECT_EQ(velsys_select(0, &reads, nullptr, nullptr, &second), 1);
  EXPECT_EQ(velsys_recvfrom(unconnected, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  reads = WS_FD_SET{1, {unconnected}};
  const WS_TIMEVAL brief{0, 100000};
  // The failed receive emptied the error queue. A report left there would keep POLLERR set, and
  // select would return 1 instead of waiting out its 100 ms.
  EXPECT_EQ(velsys_select(0, &reads, nullptr, nullptr, &brief), 0);
  EXPECT_EQ(closesocket(unconnected), 0);
  // sender was closed above and no socket has been opened since the last close, so its number
  // cannot belong to another one.
  EXPECT_EQ(closesocket(sender), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  WSACleanup();
}

TEST_F(WinsockTest, MachinePortMapSendsToAnotherPortAndAnswersComeFromTheFirst) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  SOCKADDR_IN agent{};
  const SOCKET receiver = BoundUdp(&agent);
  ASSERT_NE(receiver, INVALID_SOCKET);
  // The port is in network order, and swapping its bytes gives the number on a little-endian
  // machine.
  const unsigned real_port = __builtin_bswap16(agent.sin_port);
  // The entry for port 9 does not match and has to be passed over, and the blank after the comma
  // has to be accepted.
  ASSERT_TRUE(velwin::SetMachineSetting("net.udp_ports", "9=1, 161=" + std::to_string(real_port)));
  const SOCKET sender = velsys_socket(WS_AF_INET, WS_SOCK_DGRAM, 0);
  SOCKADDR_IN to = agent;
  // Nothing is bound to 161 here. The datagram reaches the receiver only if the map turns 161 into
  // its real port.
  to.sin_port = __builtin_bswap16(161);
  ASSERT_EQ(velsys_sendto(sender, "ping", 4, 0, reinterpret_cast<SOCKADDR*>(&to), sizeof to), 4);
  char buffer[8];
  SOCKADDR_IN from{};
  int length = sizeof from;
  WS_FD_SET reads{1, {receiver}};
  const WS_TIMEVAL second{1, 0};
  ASSERT_EQ(velsys_select(0, &reads, nullptr, nullptr, &second), 1);
  // The sender was never bound, so the host gave it a port when it sent. The answer goes to that
  // port, taken from this address.
  ASSERT_EQ(velsys_recvfrom(receiver, buffer, sizeof buffer, 0, reinterpret_cast<SOCKADDR*>(&from), &length), 4);
  // The answer from the real port reads as from 161.
  ASSERT_EQ(velsys_sendto(receiver, "pong", 4, 0, reinterpret_cast<SOCKADDR*>(&from), length), 4);
  reads = WS_FD_SET{1, {sender}};
  ASSERT_EQ(velsys_select(0, &reads, nullptr, nullptr, &second), 1);
  // The length is both input and output, so it is set to the full size again before it is reused.
  length = sizeof from;
  ASSERT_EQ(velsys_recvfrom(sender, buffer, sizeof buffer, 0, reinterpret_cast<SOCKADDR*>(&from), &length), 4);
  // Without the mapping on receipt this would be the receiver's real port.
  EXPECT_EQ(__builtin_bswap16(from.sin_port), 161);
  closesocket(sender);
  closesocket(receiver);
  WSACleanup();
}

TEST_F(WinsockTest, ServicesAndReverseLookups) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  ASSERT_TRUE(velwin::SetMachineSetting("machine.name", "PRINTHOST"));
  ASSERT_TRUE(velwin::SetMachineSetting("net.addresses", "10.0.0.5"));

  const SERVENT* snmp = velsys_getservbyname("snmp", "udp");
  ASSERT_NE(snmp, nullptr) << "no service entry for snmp in /etc/services (package netbase)";
  // s_port is an int that holds the port in network order, so it is narrowed to 16 bits before the
  // swap.
  EXPECT_EQ(velsys_ntohs(static_cast<USHORT>(snmp->s_port)), 161);
  EXPECT_EQ(velsys_getservbyname("no-such-service", "udp"), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSANO_DATA);

  // Service names in getaddrinfo, unless numeric ones are asked for.
  ADDRINFOA hints{};
  hints.ai_flags = WS_AI_PASSIVE;
  hints.ai_family = WS_AF_INET;
  hints.ai_socktype = WS_SOCK_DGRAM;
  ADDRINFOA* list = nullptr;
  ASSERT_EQ(velsys_getaddrinfo(nullptr, "snmp", &hints, &list), 0);
  char host[NI_MAXHOST], service[NI_MAXSERV];
  // No room is given for a host name, so only the service is asked for.
  ASSERT_EQ(velsys_getnameinfo(list->ai_addr, static_cast<int>(list->ai_addrlen), nullptr, 0, service, sizeof service,
                               WS_NI_NUMERICSERV),
            0);
  EXPECT_STREQ(service, "161");
  // Services are named per protocol, and this flag asks for the UDP name.
  ASSERT_EQ(velsys_getnameinfo(list->ai_addr, static_cast<int>(list->ai_addrlen), nullptr, 0, service, sizeof service,
                               WS_NI_DGRAM),
            0);
  EXPECT_STREQ(service, "snmp");
  velsys_freeaddrinfo(list);
  EXPECT_EQ(velsys_getaddrinfo(nullptr, "no-such-service", &hints, &list), WSATYPE_NOT_FOUND);
  // The error is both returned and recorded as the last error, so callers may look in either
  // place.
  EXPECT_EQ(WSAGetLastError(), WSATYPE_NOT_FOUND);
  hints.ai_flags |= WS_AI_NUMERICSERV;
  // With the numeric flag a service name is not looked up, although the same name worked above.
  EXPECT_EQ(velsys_getaddrinfo(nullptr, "snmp", &hints, &list), WSAHOST_NOT_FOUND);

  // Our own address is known by the computer name.
  SOCKADDR_IN own{};
  own.sin_family = WS_AF_INET;
  own.sin_addr.S_addr = velsys_inet_addr("10.0.0.5");
  ASSERT_EQ(velsys_getnameinfo(reinterpret_cast<SOCKADDR*>(&own), sizeof own, host, sizeof host, nullptr, 0,
                               WS_NI_NAMEREQD),
            0);
  EXPECT_STREQ(host, "PRINTHOST");
  const HOSTENT* entry = velsys_gethostbyaddr(reinterpret_cast<const char*>(&own.sin_addr), 4, WS_AF_INET);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->h_name, "PRINTHOST");
  // An address nobody names: numeric unless a name is required.
  SOCKADDR_IN other{};
  other.sin_family = WS_AF_INET;
  // This address is from a block reserved for documentation, so no real host should have a name
  // for it.
  other.sin_addr.S_addr = velsys_inet_addr("192.0.2.1");
  ASSERT_EQ(velsys_getnameinfo(reinterpret_cast<SOCKADDR*>(&other), sizeof other, host, sizeof host, nullptr, 0, 0), 0);
  EXPECT_STREQ(host, "192.0.2.1");
  EXPECT_EQ(velsys_getnameinfo(reinterpret_cast<SOCKADDR*>(&other), sizeof other, host, sizeof host, nullptr, 0,
                               WS_NI_NAMEREQD),
            WSAHOST_NOT_FOUND);
  // Four address bytes do not make an IPv6 address, so the family is refused.
  EXPECT_EQ(velsys_gethostbyaddr(reinterpret_cast<const char*>(&other.sin_addr), 4, WS_AF_INET6), nullptr);
  EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
  WSACleanup();
}

}  // namespace
