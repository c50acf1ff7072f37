// The MIB-II agent walked the way an SNMP caller walks it, loaded by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velwin/iphlpapi.h"
#include "velwin/module.h"
#include "velwin/snmp_extension.h"
#include "velwin/testing/local_network.h"
#include "velwin/win_time.h"

namespace {

using velwin::net::LocalAddress;
using velwin::testing::FakeLocalInterfaces;
using velwin::testing::FakeLocalRoutes;
using velwin::testing::Ipv4Route;

LocalAddress V4(uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint8_t prefix) {
  LocalAddress x;
  x.family = WS_AF_INET;
  x.bytes[0] = a, x.bytes[1] = b, x.bytes[2] = c, x.bytes[3] = d;
  x.prefix_length = prefix;
  return x;
}

std::vector<UINT> Ids(const AsnObjectIdentifier& oid) { return std::vector<UINT>(oid.ids, oid.ids + oid.idLength); }

class MibAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeLocalInterfaces() = {{"lo", 1, IF_TYPE_SOFTWARE_LOOPBACK, true, {}, {V4(127, 0, 0, 1, 8)}},
                             {"eth0", 2, IF_TYPE_ETHERNET_CSMACD, true, {1, 2, 3, 4, 5, 6}, {V4(192, 168, 1, 20, 24)}}};
    FakeLocalRoutes() = {Ipv4Route({0, 0, 0, 0}, {0, 0, 0, 0}, {192, 168, 1, 1}, 2),
                         Ipv4Route({192, 168, 1, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}, 2)};
    velwin::net::SetLocalInterfaceQueryForTesting([] { return FakeLocalInterfaces(); });
    velwin::net::SetLocalRouteQueryForTesting([] { return FakeLocalRoutes(); });
    module_ = LoadLibraryW(u"inetmib1.dll");
    ASSERT_NE(module_, nullptr);
    init_ = reinterpret_cast<PFNSNMPEXTENSIONINIT>(reinterpret_cast<void*>(GetProcAddress(module_, "SnmpExtensionInit")));
    query_ =
        reinterpret_cast<PFNSNMPEXTENSIONQUERY>(reinterpret_cast<void*>(GetProcAddress(module_, "SnmpExtensionQuery")));
    ASSERT_NE(init_, nullptr);
    ASSERT_NE(query_, nullptr);
    ASSERT_NE(GetProcAddress(module_, "SnmpExtensionInitEx"), nullptr);
    ASSERT_NE(GetProcAddress(module_, "SnmpExtensionTrap"), nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    velwin::net::SetLocalInterfaceQueryForTesting(nullptr);
    velwin::net::SetLocalRouteQueryForTesting(nullptr);
  }

  // A varbind list of column names with NULL values.
  static SnmpVarBindList Columns(const std::vector<std::vector<UINT>>& names) {
    SnmpVarBindList list{static_cast<SnmpVarBind*>(SnmpUtilMemAlloc(static_cast<UINT>(names.size() * sizeof(SnmpVarBind)))),
                         static_cast<UINT>(names.size())};
    for (size_t i = 0; i < names.size(); ++i) {
      auto* ids = static_cast<UINT*>(SnmpUtilMemAlloc(static_cast<UINT>(names[i].size() * sizeof(UINT))));
      std::copy(names[i].begin(), names[i].end(), ids);
      list.list[i].name = {static_cast<UINT>(names[i].size()), ids};
      list.list[i].value.asnType = ASN_NULL;
    }
    return list;
  }
  static void Free(SnmpVarBindList* list) {
    for (UINT i = 0; i < list->len; ++i) {
      SnmpUtilMemFree(list->list[i].name.ids);
      const AsnAny& v = list->list[i].value;
      if ((v.asnType == ASN_OCTETSTRING || v.asnType == ASN_IPADDRESS) && v.asnValue.string.dynamic)
        SnmpUtilMemFree(v.asnValue.string.stream);
    }
    SnmpUtilMemFree(list->list);
  }

  HMODULE module_ = nullptr;
  PFNSNMPEXTENSIONINIT init_ = nullptr;
  PFNSNMPEXTENSIONQUERY query_ = nullptr;
};

TEST_F(MibAgentTest, InitAnswersMib2AndNoTrapEvent) {
  HANDLE event = reinterpret_cast<HANDLE>(1);
  AsnObjectIdentifier region{};
  ASSERT_TRUE(init_(GetTickCount(), &event, &region));
  EXPECT_EQ(event, nullptr);
  EXPECT_EQ(Ids(region), (std::vector<UINT>{1, 3, 6, 1, 2, 1}));
  SnmpUtilMemFree(region.ids);
  AsnObjectIdentifier next{};
  EXPECT_FALSE(SnmpExtensionInitEx(&next));
}

TEST_F(MibAgentTest, RouteTableWalkedRowByRowThenPastTheColumn) {
  // ipRouteDest, ipRouteIfIndex, ipRouteNextHop, ipRouteType, ipRouteMask.
  SnmpVarBindList list = Columns({{1, 3, 6, 1, 2, 1, 4, 21, 1, 1},
                                  {1, 3, 6, 1, 2, 1, 4, 21, 1, 2},
                                  {1, 3, 6, 1, 2, 1, 4, 21, 1, 7},
                                  {1, 3, 6, 1, 2, 1, 4, 21, 1, 8},
                                  {1, 3, 6, 1, 2, 1, 4, 21, 1, 11}});
  AsnInteger32 status = -1, index = -1;
  struct Row {
    std::vector<BYTE> dest, hop, mask;
    int ifIndex, type;
  };
  const Row expected[] = {{{0, 0, 0, 0}, {192, 168, 1, 1}, {0, 0, 0, 0}, 2, 4},
                          {{192, 168, 1, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}, 2, 3}};
  const auto bytes = [](const AsnAny& v) {
    return std::vector<BYTE>(v.asnValue.string.stream, v.asnValue.string.stream + v.asnValue.string.length);
  };
  for (const Row& row : expected) {
    ASSERT_TRUE(query_(SNMP_PDU_GETNEXT, &list, &status, &index));
    EXPECT_EQ(status, 0);
    std::vector<UINT> name = {1, 3, 6, 1, 2, 1, 4, 21, 1, 1};
    name.insert(name.end(), row.dest.begin(), row.dest.end());
    EXPECT_EQ(Ids(list.list[0].name), name) << "indexed by destination";
    ASSERT_EQ(list.list[0].value.asnType, ASN_IPADDRESS);
    EXPECT_EQ(bytes(list.list[0].value), row.dest);
    EXPECT_EQ(list.list[1].value.asnValue.number, row.ifIndex);
    EXPECT_EQ(bytes(list.list[2].value), row.hop);
    EXPECT_EQ(list.list[3].value.asnValue.number, row.type);
    EXPECT_EQ(bytes(list.list[4].value), row.mask);
  }
  // The next answer leaves the first column; the last column runs off the
  // end of what the agent serves.
  ASSERT_TRUE(query_(SNMP_PDU_GETNEXT, &list, &status, &index));
  EXPECT_EQ(Ids(list.list[0].name)[9], 2u) << "ipRouteIfIndex follows ipRouteDest";
  EXPECT_EQ(status, SNMP_ERRORSTATUS_NOSUCHNAME);
  EXPECT_EQ(index, 5);
  Free(&list);
}

TEST_F(MibAgentTest, InterfacesAddressesAndExactGets) {
  SnmpVarBindList list = Columns({{1, 3, 6, 1, 2, 1, 2, 1}, {1, 3, 6, 1, 2, 1, 2, 2, 1, 2}, {1, 3, 6, 1, 2, 1, 4, 20, 1, 3}});
  AsnInteger32 status = -1, index = -1;
  ASSERT_TRUE(query_(SNMP_PDU_GETNEXT, &list, &status, &index));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Ids(list.list[0].name), (std::vector<UINT>{1, 3, 6, 1, 2, 1, 2, 1, 0}));
  EXPECT_EQ(list.list[0].value.asnValue.number, 2) << "ifNumber";
  const AsnOctetString& descr = list.list[1].value.asnValue.string;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(descr.stream), descr.length), "lo");
  // ipAdEntNetMask of 127.0.0.1, the lower address.
  EXPECT_EQ(Ids(list.list[2].name), (std::vector<UINT>{1, 3, 6, 1, 2, 1, 4, 20, 1, 3, 127, 0, 0, 1}));
  const AsnOctetString& mask = list.list[2].value.asnValue.string;
  ASSERT_EQ(mask.length, 4u);
  EXPECT_EQ(mask.stream[0], 255);
  EXPECT_EQ(mask.stream[1], 0);
  Free(&list);

  SnmpVarBindList get = Columns({{1, 3, 6, 1, 2, 1, 2, 2, 1, 3, 2}, {1, 3, 6, 1, 2, 1, 2, 2, 1, 3, 9}});
  ASSERT_TRUE(query_(SNMP_PDU_GET, &get, &status, &index));
  EXPECT_EQ(get.list[0].value.asnValue.number, IF_TYPE_ETHERNET_CSMACD);
  EXPECT_EQ(status, SNMP_ERRORSTATUS_NOSUCHNAME) << "no interface 9";
  EXPECT_EQ(index, 2);
  ASSERT_TRUE(query_(SNMP_PDU_SET, &get, &status, &index));
  EXPECT_EQ(status, SNMP_ERRORSTATUS_READONLY);
  EXPECT_FALSE(query_(0xA4, &get, &status, &index));
  Free(&get);
}

}  // namespace
