#include "message/network_address.h"

#include <gtest/gtest.h>

#include "common/pmc_result.h"
#include "transport/net_services.h"
#include "transport/net_test_support.h"

namespace {

PmcOwned<CPmcNetworkAddress> Address() {
  return PmcOwned<CPmcNetworkAddress>(PmcCreateNetworkAddress(PmcNetworkLookup(), nullptr));
}

TEST(NetworkAddressTest, TextForms) {
  EXPECT_TRUE(PmcIsIpv4Text("010.000.000.001"));
  for (const char* bad : {"10.0.0.256", "1.2.3.4x", "1.2.3", "1.2.3.4.5", " 1.2.3.4", "1.2.-3.4"})
    EXPECT_FALSE(PmcIsIpv4Text(bad)) << bad;
  EXPECT_TRUE(PmcIsIpxText("00000001:0000c0a80001"));
  EXPECT_FALSE(PmcIsIpxText("00000001:0000c0a8001"));
  EXPECT_TRUE(PmcIsLinkLocalIpv6Text("fe80::1"));
  EXPECT_TRUE(PmcIsLinkLocalIpv6Text("FEBF::1"));
  EXPECT_FALSE(PmcIsLinkLocalIpv6Text("fec0::1"));
  EXPECT_FALSE(PmcIsLinkLocalIpv6Text("fe8::1"));
  EXPECT_EQ(PmcProtocolOfFamily(23), 4);
  EXPECT_EQ(PmcProtocolOfFamily(17), 0);
  EXPECT_EQ(PmcFamilyOfProtocol(2), 6);
  EXPECT_EQ(PmcFamilyOfProtocol(0), 0);
}

TEST(NetworkAddressTest, SetTextFindsTheProtocol) {
  auto address = Address();
  EXPECT_EQ(address->SetText(nullptr), kPmcBadArgument);
  EXPECT_EQ(address->SetText("FE80::1"), 0);
  EXPECT_STREQ(address->TextData(), "fe80::1");
  EXPECT_EQ(address->GetProtocol(), 4);
  EXPECT_EQ(address->SetText("10.0.0.1"), kPmcBadArgument);  // protocol differs
  EXPECT_STREQ(address->TextData(), "fe80::1");

  auto ipx = Address();
  ipx->SetProtocol(2);
  EXPECT_EQ(ipx->SetText("10.0.0.1"), kPmcBadArgument);
  EXPECT_EQ(ipx->SetText("0000000A:0000C0A80001"), 0);
  EXPECT_STREQ(ipx->TextData(), "0000000a:0000c0a80001");
}

TEST(NetworkAddressTest, SetKeepsProtocolAndPort) {
  auto address = Address();
  address->Set("10.0.0.1", 1, 161);
  EXPECT_EQ(address->Set("FE80::1", 0, 0), 0);
  EXPECT_STREQ(address->TextData(), "fe80::1");
  EXPECT_EQ(address->GetProtocol(), 1);
  EXPECT_EQ(address->GetPort(), 161);
  PmcOctets* text = nullptr;
  int32_t protocol = 0;
  EXPECT_EQ(address->Get(nullptr, &protocol, nullptr), kPmcBadArgument);
  EXPECT_EQ(address->Get(&text, &protocol, nullptr), 0);
  EXPECT_STREQ(text->Text(), "fe80::1");
  text->Destroy();
}

TEST(NetworkAddressTest, EqualityThroughNormalForms) {
  auto with_port = Address();
  with_port->Set("10.0.0.1", 1, 161);
  auto without = Address();
  without->Set("10.0.0.1", 1, 0);
  EXPECT_TRUE(with_port->Equals(without.get()));
  EXPECT_FALSE(without->Equals(with_port.get()));
  auto v6 = Address();
  v6->Set("fe80:0:0:0:0:0:0:1", 4, 0);
  auto short_v6 = Address();
  short_v6->Set("fe80::1", 4, 0);
  EXPECT_TRUE(v6->Equals(short_v6.get()));
  EXPECT_FALSE(v6->Equals(nullptr));
  CPmcNetworkAddress* copy = nullptr;
  EXPECT_EQ(v6->Clone(&copy), 0);
  EXPECT_TRUE(copy->Equals(v6.get()));
  copy->Destroy();
  EXPECT_TRUE(v6->IsNumeric());
  EXPECT_EQ(v6->Normalise(), 0);
  EXPECT_STREQ(v6->TextData(), "fe80::1");
}

TEST(NetworkAddressTest, CreationFromText) {
  int result = 0;
  PmcOwned<CPmcNetworkAddress> address(
      PmcCreateNetworkAddressFromText(PmcNetworkLookup(), "192.168.0.9", 161, &result));
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->GetProtocol(), 1);
  EXPECT_EQ(address->GetPort(), 161);
  EXPECT_EQ(PmcCreateNetworkAddressFromText(PmcNetworkLookup(), "not an address", 0, &result), nullptr);
  EXPECT_NE(result, 0);
}

}  // namespace
