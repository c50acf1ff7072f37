// The local network tables through the machine's IP helper, and the best
// local IPv4 address towards a destination.
#include "transport/local_tables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "message/network_address.h"
#include "transport/net_services.h"
#include "transport/net_test_support.h"

namespace {

using namespace pmc_test;

std::vector<velwin::net::LocalRoute>& Routes() {
  static std::vector<velwin::net::LocalRoute> list;
  return list;
}

velwin::net::LocalRoute Route(std::vector<uint8_t> destination, std::vector<uint8_t> mask, uint32_t index) {
  velwin::net::LocalRoute r;
  std::memcpy(r.destination, destination.data(), 4);
  std::memcpy(r.mask, mask.data(), 4);
  r.interface_index = index;
  return r;
}

// Loopback (1), eth0 (2: 192.168.1.20/24) and eth1 (3: 10.0.0.7), a
// default route over eth0, a /8 and a /16 route over eth1 and eth0, and a
// route over an interface without an IPv4 address (4).
class LocalTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    velwin::net::LocalInterface eth0{"eth0", 2, IF_TYPE_ETHERNET_CSMACD, true, {1, 2, 3, 4, 5, 6}, {V4(192, 168, 1, 20)}};
    velwin::net::LocalInterface eth1{"eth1", 3, IF_TYPE_ETHERNET_CSMACD, true, {}, {V4(10, 0, 0, 7)}};
    machine_.Add(eth0);
    machine_.Add(eth1);
    Routes() = {Route({0, 0, 0, 0}, {0, 0, 0, 0}, 2), Route({10, 0, 0, 0}, {255, 0, 0, 0}, 3),
                Route({10, 1, 0, 0}, {255, 255, 0, 0}, 2), Route({192, 168, 1, 0}, {255, 255, 255, 0}, 2),
                Route({172, 16, 0, 0}, {255, 255, 0, 0}, 4), Route({10, 9, 9, 9}, {255, 255, 255, 255}, 3)};
    velwin::net::SetLocalRouteQueryForTesting([] { return Routes(); });
  }
  void TearDown() override { velwin::net::SetLocalRouteQueryForTesting(nullptr); }

  std::string Source(const char* to, int* result) {
    PmcOwned<CPmcNetworkAddress> target(PmcCreateNetworkAddress(PmcNetworkLookup(), nullptr));
    target->Set(to, IPmcNetworkAddress::kIpv4, 161);
    CPmcNetworkAddress* source = nullptr;
    *result = PmcFindIpv4Source(target.get(), &source);
    if (*result != 0) return {};
    EXPECT_EQ(source->GetPort(), 161);
    std::string text = source->TextData();
    source->Destroy();
    return text;
  }

  FakeMachine machine_;
};

TEST_F(LocalTablesTest, TablesThroughTheIpHelper) {
  PmcLocalTables tables;
  std::vector<PmcRouteRow> routes;
  EXPECT_EQ(tables.RouteTable(&routes), kPmcNothing);  // no source chosen yet
  ASSERT_EQ(tables.ChooseSource(0), 0);
  ASSERT_EQ(tables.RouteTable(&routes), 0);
  ASSERT_EQ(routes.size(), 6u);
  EXPECT_EQ(routes[1].destination, 0x0A000000u);  // sorted, host order
  EXPECT_EQ(routes[1].mask, 0xFF000000u);
  std::vector<PmcInterfaceRow> interfaces;
  ASSERT_EQ(tables.InterfaceTable(&interfaces), 0);
  ASSERT_EQ(interfaces.size(), 3u);
  EXPECT_EQ(interfaces[1].description, "eth0");
  EXPECT_EQ(std::strlen(interfaces[1].description.c_str()), 4u);
  std::vector<PmcAddressRow> addresses;
  ASSERT_EQ(tables.AddressTable(&addresses), 0);
  ASSERT_EQ(addresses.size(), 3u);
  EXPECT_EQ(addresses[0].address, 0x0A000007u);
  uint32_t count = 0;
  EXPECT_EQ(tables.NumberOfInterfaces(&count), 0);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(tables.ChooseSource(7), 0);  // chosen already
  PmcLocalTables none;
  EXPECT_EQ(none.ChooseSource(9), kPmcBadArgument);

  uint32_t n = 0;
  EXPECT_TRUE(PmcDottedToNumber("192.168.1.20", &n));
  EXPECT_EQ(n, 0xC0A80114u);
  EXPECT_EQ(PmcNumberToDotted(n), "192.168.1.20");
  EXPECT_FALSE(PmcDottedToNumber("192.168.1.256", &n));
  EXPECT_EQ(PmcByteSwap(0x11223344u), 0x44332211u);
}

TEST_F(LocalTablesTest, TheAgentAnswersWhatTheIpHelperAnswers) {
  // Forty routes, some through a gateway, given out of order.
  Routes().clear();
  for (int i = 39; i >= 0; --i) {
    velwin::net::LocalRoute r = Route({10, static_cast<uint8_t>(i), 0, 0}, {255, 255, 0, 0}, i % 2 ? 2 : 3);
    if (i % 3 == 0) std::memcpy(r.gateway, std::vector<uint8_t>{192, 168, 1, 1}.data(), 4);
    Routes().push_back(r);
  }
  // A 20-byte description becomes a 21-byte text.
  machine_.Add({"abcdefghijklmnopqrst", 7, IF_TYPE_ETHERNET_CSMACD, true, {}, {V4(172, 20, 0, 1)}});

  PmcLocalTables helper, agent;
  ASSERT_EQ(helper.ChooseSource(2), 0);
  ASSERT_EQ(agent.ChooseSource(1), 0);
  std::vector<PmcRouteRow> by_helper, by_agent;
  ASSERT_EQ(helper.RouteTable(&by_helper), 0);
  ASSERT_EQ(agent.RouteTable(&by_agent), 0);
  ASSERT_EQ(by_agent.size(), 40u);
  EXPECT_TRUE(by_agent == by_helper);
  EXPECT_EQ(by_agent[3].destination, 0x0A030000u);
  EXPECT_EQ(by_agent[3].next_hop, 0xC0A80101u);
  EXPECT_EQ(by_agent[3].type, 4u) << "through a gateway";
  EXPECT_EQ(by_agent[4].type, 3u);

  std::vector<PmcInterfaceRow> if_helper, if_agent;
  ASSERT_EQ(helper.InterfaceTable(&if_helper), 0);
  ASSERT_EQ(agent.InterfaceTable(&if_agent), 0);
  EXPECT_TRUE(if_agent == if_helper);
  ASSERT_EQ(if_agent.size(), 4u);
  EXPECT_EQ(std::strlen(if_agent[3].description.c_str()), 20u);
  std::vector<PmcAddressRow> ad_helper, ad_agent;
  ASSERT_EQ(helper.AddressTable(&ad_helper), 0);
  ASSERT_EQ(agent.AddressTable(&ad_agent), 0);
  EXPECT_TRUE(ad_agent == ad_helper);
  uint32_t n_helper = 0, n_agent = 0;
  EXPECT_EQ(helper.NumberOfInterfaces(&n_helper), 0);
  EXPECT_EQ(agent.NumberOfInterfaces(&n_agent), 0);
  EXPECT_EQ(n_agent, n_helper);
  EXPECT_EQ(n_agent, 4u);
}

TEST_F(LocalTablesTest, BestLocalAddressTowardsADestination) {
  struct Case {
    const char* to;
    int result;
    const char* source;
  };
  for (const Case& c : {Case{"10.9.9.9", 0, "10.0.0.7"},        // the exact route
                        Case{"10.1.2.3", 0, "192.168.1.20"},    // the longest mask wins over the /8
                        Case{"10.2.2.3", 0, "10.0.0.7"},        // the /8
                        Case{"8.8.8.8", 0, "192.168.1.20"},     // the default route
                        Case{"172.16.0.1", -2, ""}}) {          // an interface without an address
    int result = 0;
    EXPECT_EQ(Source(c.to, &result), c.source) << c.to;
    EXPECT_EQ(result, c.result) << c.to;
  }
  Routes().clear();
  int result = 0;
  Source("8.8.8.8", &result);
  EXPECT_EQ(result, -1);
}

}  // namespace
