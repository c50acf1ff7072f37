#include "transport/net_services.h"

#include <gtest/gtest.h>

#include "common/pmc_octets.h"
#include "common/pmc_pointer_list.h"
#include "common/pmc_result.h"
#include "message/network_address.h"
#include "transport/net_test_support.h"

namespace {

using pmc_test::FakeMachine;
using pmc_test::SocketLibraryWithout;
using pmc_test::V4;
using pmc_test::V6;

std::string Normal(const char* text, int* result) {
  PmcOctets* normal = nullptr;
  *result = PmcNormalizeAddress(text, &normal);
  if (!normal) return {};
  std::string s = normal->Text();
  normal->Destroy();
  return s;
}

TEST(NetServicesTest, Ipv6CapableVariant) {
  SocketLibraryWithout nothing({});
  int32_t protocol = -1;
  EXPECT_EQ(PmcGetAddressProtocol("fe80::1", &protocol), 0);
  EXPECT_EQ(protocol, 4);
  EXPECT_EQ(PmcGetAddressProtocol("10.0.0.1", &protocol), 0);
  EXPECT_EQ(protocol, 1);
  EXPECT_EQ(PmcGetAddressProtocol("00000001:0000c0a80001", &protocol), 0);
  EXPECT_EQ(protocol, 2);
  EXPECT_EQ(PmcGetAddressProtocol("printer.invalid", &protocol), kPmcSystemError);
  EXPECT_EQ(protocol, 0);
  int result = 0;
  EXPECT_EQ(Normal("FE80:0000:0:0::0001", &result), "fe80::1");
  EXPECT_EQ(Normal("00000001:0000c0a80001", &result), "00000001:0000c0a80001");
  bool same = false;
  EXPECT_EQ(PmcSameAddress("::1", "0:0:0:0:0:0:0:1", &same), 0);
  EXPECT_TRUE(same);
  bool numeric = true;
  EXPECT_EQ(PmcIsNumericAddress("127.0.0.1", &numeric), 0);
  EXPECT_TRUE(numeric);
}

TEST(NetServicesTest, LegacyVariantWithoutTheResolver) {
  SocketLibraryWithout no_getaddrinfo({"getaddrinfo"});
  int32_t protocol = -1;
  EXPECT_EQ(PmcGetAddressProtocol("fe80::1", &protocol), kPmcNoValue);
  EXPECT_EQ(protocol, 0);
  bool same = false;
  EXPECT_EQ(PmcSameAddress("010.000.000.001", "10.0.0.1", &same), 0);
  EXPECT_TRUE(same);
  int result = 0;
  EXPECT_EQ(Normal("10.0.0.256", &result), "");
  EXPECT_EQ(result, kPmcNoValue);
  EXPECT_EQ(Normal("1.2.3.4x", &result), "");
  EXPECT_EQ(result, kPmcNoValue);
  PmcNetServices* services = nullptr;
  ASSERT_EQ(PmcSelectTransport(&services), 0);
  PmcAddressList* list = nullptr;
  ASSERT_EQ(services->ResolveName("127.0.0.1", &list), 0);
  ASSERT_EQ(list->Count(), 1u);
  auto* it = list->CreateIterator(nullptr);
  EXPECT_STREQ(list->ElementAt(it)->TextData(), "127.0.0.1");
  list->ReleaseIterator(it);
  list->Destroy();
}

TEST(NetServicesTest, ServicePortsInBothVariants) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy);
    SocketLibraryWithout library(legacy ? std::vector<std::string>{"getaddrinfo"} : std::vector<std::string>{});
    PmcNetServices* services = nullptr;
    ASSERT_EQ(PmcSelectTransport(&services), 0);
    uint16_t port = 0;
    const int result = services->GetServicePort("snmp", 1, &port);
    ASSERT_EQ(result, 0) << "-10: no service entry for snmp in /etc/services (package netbase)";
    EXPECT_EQ(port, 161);
  }
}

TEST(NetServicesTest, InterfacesOfTheMachine) {
  SocketLibraryWithout nothing({});
  FakeMachine machine;
  PmcNetServices* services = nullptr;
  ASSERT_EQ(PmcSelectTransport(&services), 0);
  bool has = true;
  int count = -1;
  EXPECT_EQ(services->HasInterface(1, &has), 0);
  EXPECT_FALSE(has);  // the loopback only
  EXPECT_EQ(services->HasInterface(4, &has), 0);
  EXPECT_FALSE(has);
  EXPECT_EQ(services->CountInterfaces(1, &count), 0);
  EXPECT_EQ(count, 0);

  velwin::net::LocalInterface eth;
  eth.name = "eth0";
  eth.index = 2;
  eth.type = 6;
  eth.mac = {0x00, 0x1b, 0x21, 0xaa, 0xbb, 0xcc};
  eth.addresses = {V4(192, 168, 1, 20), V6({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20}),
                   V6({0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20}, 2)};
  machine.Add(eth);
  velwin::net::LocalInterface tunnel;
  tunnel.name = "sit0";
  tunnel.index = 3;
  tunnel.type = 131;
  tunnel.addresses = {V6({0x20, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})};
  machine.Add(tunnel);

  EXPECT_EQ(services->HasInterface(1, &has), 0);
  EXPECT_TRUE(has);
  EXPECT_EQ(services->HasInterface(4, &has), 0);
  EXPECT_TRUE(has);
  EXPECT_EQ(services->CountInterfaces(4, &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(services->CountInterfaces(2, &count), kPmcBadArgument);

  PmcOctets* mac = nullptr;
  EXPECT_EQ(services->GetMacOfAddress(1, "192.168.1.20", &mac), 0);
  EXPECT_STREQ(mac->Text(), "00-1B-21-AA-BB-CC");
  mac->Destroy();
  EXPECT_EQ(services->GetMacOfAddress(4, "FE80:0000:0000:0000:0000:0000:0000:0020%2", &mac), 0);
  mac->Destroy();
  EXPECT_EQ(services->GetMacOfAddress(1, "192.168.1.21", &mac), kPmcNoValue);
  EXPECT_EQ(services->GetMacOfAddress(2, "x", &mac), kPmcBadArgument);
  bool local = false;
  EXPECT_EQ(services->IsLocalMac("00-1b-21-aa-bb-cc", &local), 0);
  EXPECT_TRUE(local);
  EXPECT_EQ(services->IsLocalMac("00-1b-21-aa-bb-cd", &local), 0);
  EXPECT_FALSE(local);
}

TEST(NetServicesTest, LinkLocalSource) {
  SocketLibraryWithout nothing({});
  PmcNetServices* services = nullptr;
  ASSERT_EQ(PmcSelectTransport(&services), 0);
  CPmcNetworkAddress* source = nullptr;
  for (auto [protocol, result] : {std::pair{2, -5}, {0, -2}, {3, -2}}) {
    PmcOwned<CPmcNetworkAddress> target(PmcCreateNetworkAddress(PmcNetworkLookup(), nullptr));
    target->Set("00000001:0000c0a80001", protocol, 0);
    EXPECT_EQ(services->GetLinkLocalSource(target.get(), &source), result) << protocol;
  }
  // Towards the IPv6 loopback the loopback itself is the source.
  PmcOwned<CPmcNetworkAddress> target(PmcCreateNetworkAddress(PmcNetworkLookup(), nullptr));
  target->Set("::1", 4, 161);
  const int result = services->GetLinkLocalSource(target.get(), &source);
  if (result == -10) GTEST_SKIP() << "no IPv6 on this machine";
  ASSERT_EQ(result, 0);
  EXPECT_STREQ(source->TextData(), "::1");
  EXPECT_EQ(source->GetPort(), 161);
  source->Destroy();
}

TEST(NetServicesTest, TransportAvailability) {
  SocketLibraryWithout nothing({});
  bool available = true;
  // No IPX on this system: its transport is not available.
  EXPECT_EQ(PmcTransportAvailable(2, &available), 0);
  EXPECT_FALSE(available);
  EXPECT_EQ(PmcTransportAvailable(3, &available), 0);
  EXPECT_FALSE(available);
}

}  // namespace
