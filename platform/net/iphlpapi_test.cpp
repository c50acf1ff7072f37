/*
 * Exercises the IP helper functions against a made-up machine of three interfaces and, for the
 * tables, three routes. The fixtures install queries that return these lists in place of the
 * host's and remove them in TearDown, since the query pointers are global and would otherwise leak
 * into later tests. Most calls follow the two-step protocol: ask for the size with a null buffer,
 * then call again with a block of that size. One test leaves the queries unset and looks at the
 * real host.
 */
#include "velwin/iphlpapi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "velwin/module.h"
#include "velwin/testing/local_network.h"

namespace {

using velwin::net::LocalAddress;
using velwin::net::LocalInterface;
using velwin::testing::FakeLocalInterfaces;
using velwin::testing::FakeLocalRoutes;
using velwin::testing::Ipv4Route;

// bytes is copied whole, so it must not be longer than LocalAddress::bytes.
LocalAddress Address(int family, std::vector<uint8_t> bytes, uint8_t prefix, uint32_t scope = 0) {
  LocalAddress a;
  a.family = family;
  std::memcpy(a.bytes, bytes.data(), bytes.size());
  a.prefix_length = prefix;
  a.scope_id = scope;
  return a;
}

// A machine with loopback, an Ethernet adapter with two IPv4 and one
// link-local IPv6 address, and an IPv6-only tunnel that is down.
class IpHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalInterface lo{"lo", 1, IF_TYPE_SOFTWARE_LOOPBACK, true, {}, {Address(WS_AF_INET, {127, 0, 0, 1}, 8)}};
    LocalInterface eth{"eth0", 2, IF_TYPE_ETHERNET_CSMACD, true, {0x00, 0x1b, 0x21, 0xaa, 0xbb, 0xcc},
                       {Address(WS_AF_INET, {192, 168, 1, 20}, 24), Address(WS_AF_INET, {10, 0, 0, 7}, 8),
                        Address(WS_AF_INET6, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20}, 64, 2)}};
    LocalInterface sit{"sit0", 3, IF_TYPE_TUNNEL, false, {}, {Address(WS_AF_INET6, {0x20, 0x02}, 16)}};
    FakeLocalInterfaces() = {lo, eth, sit};
    // The lambda captures nothing, so it converts to the plain function pointer that the setter
    // stores. It copies the list at each call, so a test can change FakeLocalInterfaces() and the
    // next call sees it.
    velwin::net::SetLocalInterfaceQueryForTesting([] { return FakeLocalInterfaces(); });
  }
  // Null brings back the host's own interfaces.
  void TearDown() override { velwin::net::SetLocalInterfaceQueryForTesting(nullptr); }
};

TEST_F(IpHelperTest, AdaptersInfoListsIpv4AdaptersWithTheirMasks) {
  ULONG size = 0;
  ASSERT_EQ(GetAdaptersInfo(nullptr, &size), static_cast<ULONG>(ERROR_BUFFER_OVERFLOW));
  std::vector<uint8_t> block(size);
  // One byte too few must be refused; a separate variable keeps size intact, because the refusal
  // writes the needed size back.
  ULONG small = size - 1;
  EXPECT_EQ(GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(block.data()), &small),
            static_cast<ULONG>(ERROR_BUFFER_OVERFLOW));
  // The adapters come in the order of the fake list, loopback first.
  ASSERT_EQ(GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(block.data()), &size), 0u);
  const auto* lo = reinterpret_cast<const IP_ADAPTER_INFO*>(block.data());
  EXPECT_EQ(lo->Type, static_cast<UINT>(IF_TYPE_SOFTWARE_LOOPBACK));
  const IP_ADAPTER_INFO* eth = lo->Next;
  ASSERT_NE(eth, nullptr);
  EXPECT_EQ(eth->Next, nullptr);  // the tunnel has no IPv4 address
  EXPECT_STREQ(eth->AdapterName, "eth0");
  EXPECT_EQ(eth->Index, 2u);
  EXPECT_EQ(eth->AddressLength, 6u);
  EXPECT_EQ(eth->Address[5], 0xcc);
  EXPECT_STREQ(eth->IpAddressList.IpAddress, "192.168.1.20");
  EXPECT_STREQ(eth->IpAddressList.IpMask, "255.255.255.0");
  ASSERT_NE(eth->IpAddressList.Next, nullptr);
  EXPECT_STREQ(eth->IpAddressList.Next->IpAddress, "10.0.0.7");
  EXPECT_STREQ(eth->IpAddressList.Next->IpMask, "255.0.0.0");

  // With no interfaces the function returns before it looks at the buffer. A null size pointer is
  // refused even earlier, so it wins over the missing data.
  FakeLocalInterfaces().clear();
  EXPECT_EQ(GetAdaptersInfo(nullptr, &size), static_cast<ULONG>(ERROR_NO_DATA));
  EXPECT_EQ(GetAdaptersInfo(nullptr, nullptr), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
}

TEST_F(IpHelperTest, AdaptersAddressesByFamily) {
  struct Case {
    ULONG family;
    ULONG flags;
    // The expected number of addresses for lo, eth0 and sit0, in that order. Adapters with 0 still
    // appear in the list.
    std::vector<int> unicastPerAdapter;
  };
  // Without a filter eth0 shows its two IPv4 addresses and its IPv6 one, 3 in all; asking for IPv4
  // leaves 2. The IPv6 case sets flag bits other than GAA_FLAG_SKIP_UNICAST and still expects
  // addresses, while the last case expects none.
  for (const Case& c : {Case{WS_AF_UNSPEC, 0, {1, 3, 1}}, Case{WS_AF_INET, 0, {1, 2, 0}},
                        Case{WS_AF_INET6, 0x1E, {0, 1, 1}}, Case{WS_AF_UNSPEC, GAA_FLAG_SKIP_UNICAST, {0, 0, 0}}}) {
    SCOPED_TRACE(c.family);
    ULONG size = 0;
    ASSERT_EQ(GetAdaptersAddresses(c.family, c.flags, nullptr, nullptr, &size), static_cast<ULONG>(ERROR_BUFFER_OVERFLOW));
    // Elements of 64 bits give the block the 8-byte alignment that the records rely on. Dividing
    // rounds down, so one more element covers the rest.
    std::vector<uint64_t> block(size / 8 + 1);
    auto* first = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(block.data());
    ASSERT_EQ(GetAdaptersAddresses(c.family, c.flags, nullptr, first, &size), 0u);
    std::vector<int> counts;
    for (const IP_ADAPTER_ADDRESSES* a = first; a; a = a->Next) {
      int n = 0;
      for (const IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u; u = u->Next) ++n;
      counts.push_back(n);
    }
    EXPECT_EQ(counts, c.unicastPerAdapter);
  }
  ULONG size = 0;
  GetAdaptersAddresses(WS_AF_INET6, 0, nullptr, nullptr, &size);
  std::vector<uint64_t> block(size / 8 + 1);
  auto* lo = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(block.data());
  ASSERT_EQ(GetAdaptersAddresses(WS_AF_INET6, 0, nullptr, lo, &size), 0u);
  // lo has no IPv6 address but still heads the list, so eth0 is its successor.
  const IP_ADAPTER_ADDRESSES* eth = lo->Next;
  EXPECT_STREQ(eth->AdapterName, "eth0");
  EXPECT_EQ(eth->IfType, static_cast<DWORD>(IF_TYPE_ETHERNET_CSMACD));
  EXPECT_EQ(eth->Ipv6IfIndex, 2u);
  EXPECT_EQ(eth->OperStatus, IfOperStatusUp);
  EXPECT_EQ(eth->Next->OperStatus, IfOperStatusDown);
  const auto* in6 = reinterpret_cast<const SOCKADDR_IN6*>(eth->FirstUnicastAddress->Address.lpSockaddr);
  EXPECT_EQ(in6->sin6_family, WS_AF_INET6);
  EXPECT_EQ(in6->sin6_addr[0], 0xfe);
  // The scope has to survive the way from LocalAddress into the socket address.
  EXPECT_EQ(in6->sin6_scope_id, 2u);
  EXPECT_EQ(eth->FirstUnicastAddress->OnLinkPrefixLength, 64);
  // WS_AF_IPX is a real family but not one that this function accepts.
  EXPECT_EQ(GetAdaptersAddresses(WS_AF_IPX, 0, nullptr, nullptr, &size), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
}

TEST_F(IpHelperTest, BestInterface) {
  DWORD index = 0;
  // A scoped IPv6 address names its interface.
  SOCKADDR_IN6 scoped{};
  scoped.sin6_family = WS_AF_INET6;
  scoped.sin6_addr[0] = 0xfe;
  scoped.sin6_addr[1] = 0x80;
  scoped.sin6_addr[15] = 9;
  // No fake interface has index 7, so getting 7 back shows that the scope is returned without a
  // lookup.
  scoped.sin6_scope_id = 7;
  EXPECT_EQ(GetBestInterfaceEx(reinterpret_cast<SOCKADDR*>(&scoped), &index), 0u);
  EXPECT_EQ(index, 7u);
  // Towards loopback the host routes through loopback, our index 1.
  SOCKADDR_IN loopback{};
  loopback.sin_family = WS_AF_INET;
  loopback.sin_addr.S_addr = 0x0100007f;
  EXPECT_EQ(GetBestInterfaceEx(reinterpret_cast<SOCKADDR*>(&loopback), &index), 0u);
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(GetBestInterfaceEx(nullptr, &index), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Callers may load the library at run time, so the functions must also be found by name through
// the module loader.
TEST_F(IpHelperTest, FoundByNameInTheSystemLibrary) {
  HMODULE iphlp = LoadLibraryW(u"C:\\Windows\\System32\\IPHLPAPI.DLL");
  ASSERT_NE(iphlp, nullptr);
  for (const char* name : {"GetAdaptersInfo", "GetAdaptersAddresses", "GetBestInterfaceEx"})
    EXPECT_NE(GetProcAddress(iphlp, name), nullptr) << name;
  FreeLibrary(iphlp);
}

// Uses no fixture, so the query pointer is null and getifaddrs supplies the list. It assumes only
// that the host has a loopback interface.
TEST(IpHelperHostTest, HostInterfacesHaveLoopback) {
  bool loopback = false;
  for (const LocalInterface& item : velwin::net::QueryLocalInterfaces()) {
    EXPECT_FALSE(item.name.empty());
    EXPECT_NE(item.index, 0u);
    loopback |= item.type == IF_TYPE_SOFTWARE_LOOPBACK;
  }
  EXPECT_TRUE(loopback);
}

}  // namespace

namespace {

// Adds routes to the fake machine of IpHelperTest; the interfaces stay the same.
class IpTablesTest : public IpHelperTest {
 protected:
  void SetUp() override {
    IpHelperTest::SetUp();
    FakeLocalRoutes() = {Ipv4Route({192, 168, 1, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}, 2),
                         Ipv4Route({0, 0, 0, 0}, {0, 0, 0, 0}, {192, 168, 1, 1}, 2),
                         Ipv4Route({10, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 0, 0}, 2)};
    velwin::net::SetLocalRouteQueryForTesting([] { return FakeLocalRoutes(); });
  }
  void TearDown() override {
    velwin::net::SetLocalRouteQueryForTesting(nullptr);
    // Undone in the reverse order of SetUp; the base class resets the interface query.
    IpHelperTest::TearDown();
  }
};

TEST_F(IpTablesTest, RouteTableWithTheBufferSizeProtocol) {
  ULONG size = 0;
  ASSERT_EQ(GetIpForwardTable(nullptr, &size, TRUE), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // The row count in front takes 4 bytes, followed by one row for each of the three routes.
  EXPECT_EQ(size, 4u + 3 * sizeof(MIB_IPFORWARDROW));
  std::vector<uint8_t> block(size);
  auto* table = reinterpret_cast<MIB_IPFORWARDTABLE*>(block.data());
  ULONG small = size - 1;
  EXPECT_EQ(GetIpForwardTable(table, &small, TRUE), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // The refused call has to replace the short size with the needed one.
  EXPECT_EQ(small, size);
  ASSERT_EQ(GetIpForwardTable(table, &size, TRUE), 0u);
  ASSERT_EQ(table->dwNumEntries, 3u);
  // Sorted by destination: 0.0.0.0, 10.0.0.0, 192.168.1.0; addresses in network order.
  const uint8_t* first = reinterpret_cast<const uint8_t*>(&table->table[0].dwForwardNextHop);
  EXPECT_EQ(first[0], 192);
  EXPECT_EQ(first[3], 1);
  EXPECT_EQ(table->table[0].dwForwardType, 4u);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&table->table[1].dwForwardDest)[0], 10);
  EXPECT_EQ(table->table[2].dwForwardType, 3u);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&table->table[2].dwForwardMask)[2], 255);
  EXPECT_EQ(GetIpForwardTable(table, nullptr, TRUE), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(IpTablesTest, InterfaceAndAddressTables) {
  DWORD count = 0;
  ASSERT_EQ(GetNumberOfInterfaces(&count), 0u);
  // sit0 counts too, although it is down and has no IPv4 address.
  EXPECT_EQ(count, 3u);
  ULONG size = 0;
  ASSERT_EQ(GetIfTable(nullptr, &size, TRUE), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<uint8_t> block(size);
  auto* interfaces = reinterpret_cast<MIB_IFTABLE*>(block.data());
  ASSERT_EQ(GetIfTable(interfaces, &size, TRUE), 0u);
  ASSERT_EQ(interfaces->dwNumEntries, 3u);
  // Sorted by index, so position 1 is eth0.
  EXPECT_EQ(interfaces->table[1].dwIndex, 2u);
  // The four letters of eth0 without a terminator, which is why the text below is built with an
  // explicit length.
  EXPECT_EQ(interfaces->table[1].dwDescrLen, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(interfaces->table[1].bDescr), 4), "eth0");
  EXPECT_EQ(interfaces->table[1].dwPhysAddrLen, 6u);

  // Reset so that the size query starts from nothing again and does not carry over the size of the
  // interface table.
  size = 0;
  ASSERT_EQ(GetIpAddrTable(nullptr, &size, TRUE), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<uint8_t> addresses_block(size);
  auto* addresses = reinterpret_cast<MIB_IPADDRTABLE*>(addresses_block.data());
  ASSERT_EQ(GetIpAddrTable(addresses, &size, TRUE), 0u);
  ASSERT_EQ(addresses->dwNumEntries, 3u);  // 10.0.0.7, 127.0.0.1, 192.168.1.20
  const auto* a = reinterpret_cast<const uint8_t*>(&addresses->table[0].dwAddr);
  EXPECT_EQ(a[0], 10);
  EXPECT_EQ(a[3], 7);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&addresses->table[0].dwMask)[1], 0);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&addresses->table[2].dwMask)[2], 255);
  EXPECT_EQ(addresses->table[2].dwIndex, 2u);
}

}  // namespace
