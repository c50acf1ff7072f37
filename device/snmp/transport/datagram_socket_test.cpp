// The framework's socket over the machine's loopback: binding, sending and
// receiving with the sender's address, time limits, and the IPv6 text
// reader.
#include "transport/datagram_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "common/pmc_result.h"
#include "transport/net_services.h"
#include "velwin/testing/temp_root.h"

namespace {

using Socket = PmcOwned<DataGramSocket>;

Socket Make(int32_t protocol, const char* local = nullptr, uint16_t port = 0, int* result = nullptr) {
  DataGramSocket* s = nullptr;
  const int r = PmcCreateDataGramSocket(protocol, port, local, &s);
  if (result) *result = r;
  return Socket(s);
}

PmcOwned<CPmcNetworkAddress> Address(const char* text, int32_t protocol, uint16_t port) {
  PmcOwned<CPmcNetworkAddress> a(PmcCreateNetworkAddress(PmcNetworkLookup(), nullptr));
  a->SetProtocol(protocol);
  a->SetPort(port);
  a->Set(text, 0, 0);
  return a;
}

class DataGramSocketTest : public velwin::testing::SysRootTest {};

TEST_F(DataGramSocketTest, PortZeroBindsToASystemPortThatTheLocalAddressReports) {
  int result = -1;
  Socket s = Make(IPmcNetworkAddress::kIpv4, nullptr, 0, &result);
  ASSERT_EQ(result, 0);
  EXPECT_NE(s->LocalAddress()->GetPort(), 0);
  EXPECT_STREQ(s->LocalAddress()->TextData(), "0.0.0.0");
}

TEST_F(DataGramSocketTest, DatagramsArriveWithTheirSender) {
  struct Case {
    int32_t protocol;
    const char* loopback;
  } cases[] = {{IPmcNetworkAddress::kIpv4, "127.0.0.1"}, {IPmcNetworkAddress::kIpv6, "::1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loopback);
    Socket a = Make(c.protocol, c.loopback);
    Socket b = Make(c.protocol, c.loopback);
    if (!a || !b) {
      ASSERT_EQ(c.protocol, IPmcNetworkAddress::kIpv6) << "IPv4 loopback must work";
      GTEST_SKIP() << "no IPv6 loopback on this machine";
    }
    auto to = Address(c.loopback, c.protocol, b->LocalAddress()->GetPort());
    const char message[] = "hello";
    ASSERT_EQ(a->send(message, 5, to.get()), 0);
    char buffer[64] = {};
    size_t length = 0;
    CPmcNetworkAddress* from = nullptr;
    ASSERT_EQ(b->receive(buffer, sizeof buffer, 2000, &length, &from), 0);
    PmcOwned<CPmcNetworkAddress> sender(from);
    EXPECT_EQ(std::string(buffer, length), "hello");
    EXPECT_EQ(sender->GetProtocol(), c.protocol);
    EXPECT_EQ(sender->GetPort(), a->LocalAddress()->GetPort());
    EXPECT_STREQ(sender->TextData(), c.loopback);
  }
}

TEST_F(DataGramSocketTest, WaitingEndsWithTimeOutOrFailure) {
  Socket s = Make(IPmcNetworkAddress::kIpv4, "127.0.0.1");
  char buffer[16];
  size_t length = 0;
  CPmcNetworkAddress* from = nullptr;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(s->receive(buffer, sizeof buffer, 0, &length, &from), -203);
  EXPECT_EQ(s->receive(buffer, sizeof buffer, 150, &length, &from), -203);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(140));
  EXPECT_EQ(from, nullptr);

  // A datagram longer than the buffer is a failed receive, and the socket
  // still works afterwards.
  Socket peer = Make(IPmcNetworkAddress::kIpv4, "127.0.0.1");
  auto to = Address("127.0.0.1", IPmcNetworkAddress::kIpv4, s->LocalAddress()->GetPort());
  const std::vector<char> big(100, 'x');
  ASSERT_EQ(peer->send(big.data(), big.size(), to.get()), 0);
  EXPECT_EQ(s->receive(buffer, sizeof buffer, 2000, &length, &from), -204);
  ASSERT_EQ(peer->send("ok", 2, to.get()), 0);
  ASSERT_EQ(s->receive(buffer, sizeof buffer, 2000, &length, &from), 0);
  PmcOwned<CPmcNetworkAddress> sender(from);
  EXPECT_EQ(length, 2u);

  EXPECT_EQ(s->receive(nullptr, 1, 0, &length, &from), kPmcBadArgument);
  EXPECT_EQ(s->send(nullptr, 1, to.get()), kPmcBadArgument);
  EXPECT_EQ(s->send("x", 1, nullptr), kPmcBadArgument);
}

TEST_F(DataGramSocketTest, ClosedPortIsReportedAsPortUnreachable) {
  Socket s = Make(IPmcNetworkAddress::kIpv4, "127.0.0.1");
  uint16_t closed = 0;
  {
    Socket gone = Make(IPmcNetworkAddress::kIpv4, "127.0.0.1");
    closed = gone->LocalAddress()->GetPort();
  }
  auto to = Address("127.0.0.1", IPmcNetworkAddress::kIpv4, closed);
  ASSERT_EQ(s->send("x", 1, to.get()), 0);
  char buffer[16];
  size_t length = 0;
  CPmcNetworkAddress* from = nullptr;
  EXPECT_EQ(s->receive(buffer, sizeof buffer, 2000, &length, &from), -207);
  // Reported once: then the socket waits again.
  EXPECT_EQ(s->receive(buffer, sizeof buffer, 50, &length, &from), -203);
}

TEST_F(DataGramSocketTest, BadProtocolsAndAddresses) {
  DataGramSocket* s = nullptr;
  EXPECT_EQ(PmcCreateDataGramSocket(3, 0, nullptr, &s), kPmcBadArgument);
  EXPECT_EQ(PmcCreateDataGramSocket(1, 0, nullptr, nullptr), kPmcBadArgument);
  // This machine has no IPX: the socket cannot be made.
  EXPECT_EQ(PmcCreateDataGramSocket(IPmcNetworkAddress::kIpx, 0, nullptr, &s), -201);
  EXPECT_EQ(s, nullptr);
  Socket v4 = Make(IPmcNetworkAddress::kIpv4);
  auto bad = Address("not-an-address", IPmcNetworkAddress::kIpv4, 161);
  EXPECT_EQ(v4->send("x", 1, bad.get()), kPmcBadArgument);
}

TEST_F(DataGramSocketTest, BroadcastAndMulticastOptions) {
  Socket v4 = Make(IPmcNetworkAddress::kIpv4);
  EXPECT_EQ(v4->SetBroadcast(true), 0);
  EXPECT_EQ(v4->SetBroadcast(false), 0);
  EXPECT_EQ(v4->JoinMulticastGroup("not a group"), kPmcSystemError);
  if (Socket v6 = Make(IPmcNetworkAddress::kIpv6)) {
    EXPECT_EQ(v6->SetBroadcast(true), 0);  // IPv6 has no broadcast
    EXPECT_EQ(v6->JoinMulticastGroup("ff02:::"), kPmcBadArgument);
  }
}

TEST(Ipv6TextReader, ExpandsTheDoubleColon) {
  struct Case {
    const char* text;
    int result;
    uint16_t groups[8];
  } cases[] = {
      {"fe80::1", 0, {0xfe80, 0, 0, 0, 0, 0, 0, 1}},
      {"1::2:3", 0, {1, 0, 0, 0, 0, 0, 2, 3}},
      {"::a:b", 0, {0, 0, 0, 0, 0, 0, 0xa, 0xb}},
      {"ff02::1%3", 0, {0xff02, 0, 0, 0, 0, 0, 0, 1}},
      {"2001:db8:0:0:0:0:0:1", 0, {0x2001, 0xdb8, 0, 0, 0, 0, 0, 1}},
      {"1:2:3", -2, {}},
      {"fe80::", -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint8_t bytes[16] = {};
    ASSERT_EQ(PmcReadIpv6Text(c.text, bytes), c.result);
    if (c.result) continue;
    for (int i = 0; i < 8; ++i) EXPECT_EQ((bytes[2 * i] << 8) | bytes[2 * i + 1], c.groups[i]) << i;
  }
  uint8_t bytes[16];
  EXPECT_EQ(PmcReadIpv6Text(nullptr, bytes), kPmcBadArgument);
}

}  // namespace
