// The IP helper over the host's interfaces (getifaddrs).
#include "velwin/iphlpapi.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>

#include "net/net_internal.h"

namespace velwin::net {

namespace {

// Hardware types with no case here become IF_TYPE_OTHER.
uint32_t TypeOfHardware(unsigned short hatype) {
  switch (hatype) {
    case ARPHRD_ETHER: return IF_TYPE_ETHERNET_CSMACD;
    case ARPHRD_LOOPBACK: return IF_TYPE_SOFTWARE_LOOPBACK;
    case ARPHRD_IEEE80211: return IF_TYPE_IEEE80211;
    case ARPHRD_TUNNEL: case ARPHRD_TUNNEL6: case ARPHRD_SIT: case ARPHRD_IPGRE: case ARPHRD_NONE:
      return IF_TYPE_TUNNEL;
    default: return IF_TYPE_OTHER;
  }
}

uint8_t PrefixOf(const sockaddr* mask) {
  if (!mask) return 0;
  const uint8_t* bytes = nullptr;
  size_t n = 0;
  if (mask->sa_family == AF_INET) {
    bytes = reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in*>(mask)->sin_addr);
    n = 4;
  } else if (mask->sa_family == AF_INET6) {
    bytes = reinterpret_cast<const sockaddr_in6*>(mask)->sin6_addr.s6_addr;
    n = 16;
  }
  uint8_t prefix = 0;
  for (size_t i = 0; i < n; ++i) prefix = static_cast<uint8_t>(prefix + __builtin_popcount(bytes[i]));
  return prefix;
}

// getifaddrs lists one record per address, so an interface appears several times. The records are
// gathered by name into one LocalInterface each, in order of first appearance. If the call fails,
// the result is empty, which callers cannot tell from a host without interfaces.
std::vector<LocalInterface> HostInterfaces() {
  std::vector<LocalInterface> result;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return result;
  std::map<std::string, size_t> by_name;
  // Finds the interface of a record or adds it. The returned reference points into result, so it
  // is valid only until the next new interface is added; both uses below finish with it before
  // then.
  const auto entry = [&](const ifaddrs* ifa) -> LocalInterface& {
    // result.size() is taken before the push_back below, so it is the position the new item will
    // get. For a known name emplace changes nothing and returns the stored position.
    auto [it, fresh] = by_name.emplace(ifa->ifa_name, result.size());
    if (fresh) {
      LocalInterface item;
      item.name = ifa->ifa_name;
      item.index = if_nametoindex(ifa->ifa_name);
      // A provisional type from the flags alone. It stays if the interface has no AF_PACKET
      // record, and is replaced by the hardware type if one turns up.
      item.type = (ifa->ifa_flags & IFF_LOOPBACK) ? IF_TYPE_SOFTWARE_LOOPBACK : IF_TYPE_OTHER;
      item.up = (ifa->ifa_flags & IFF_UP) != 0;
      result.push_back(std::move(item));
    }
    return result[it->second];
  };
  for (const ifaddrs* ifa = list; ifa; ifa = ifa->ifa_next) {
    // getifaddrs may report an interface without an address, leaving this pointer null.
    if (!ifa->ifa_addr) continue;
    const int family = ifa->ifa_addr->sa_family;
    if (family == AF_PACKET) {
      const auto* ll = reinterpret_cast<const sockaddr_ll*>(ifa->ifa_addr);
      LocalInterface& item = entry(ifa);
      item.type = TypeOfHardware(ll->sll_hatype);
      // The length is capped at 8, the size of sll_addr.
      item.mac.assign(ll->sll_addr, ll->sll_addr + std::min<size_t>(ll->sll_halen, 8));
    } else if (family == AF_INET || family == AF_INET6) {
      LocalAddress address;
      if (family == AF_INET) {
        address.family = WS_AF_INET;
        std::memcpy(address.bytes, &reinterpret_cast<const sockaddr_in*>(ifa->ifa_addr)->sin_addr, 4);
      } else {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(ifa->ifa_addr);
        address.family = WS_AF_INET6;
        std::memcpy(address.bytes, in6->sin6_addr.s6_addr, 16);
        // The scope names the link that a link-local address belongs to; GetAdaptersAddresses
        // passes it on.
        address.scope_id = in6->sin6_scope_id;
      }
      address.prefix_length = PrefixOf(ifa->ifa_netmask);
      entry(ifa).addresses.push_back(address);
    }
  }
  freeifaddrs(list);
  return result;
}

// Null selects the host's own interfaces.
std::atomic<LocalInterfaceQuery> g_query{nullptr};

}  // namespace

// The one source of interfaces for the functions below and for the tables, so a query set by a
// test replaces the host for all of them at once.
std::vector<LocalInterface> QueryLocalInterfaces() {
  const LocalInterfaceQuery query = g_query.load();
  return query ? query() : HostInterfaces();
}

void SetLocalInterfaceQueryForTesting(LocalInterfaceQuery query) { g_query.store(query); }

}  // namespace velwin::net

using velwin::net::LocalAddress;
using velwin::net::LocalInterface;
using velwin::net::QueryLocalInterfaces;

namespace {

void FormatIpv4(const uint8_t* b, char* text) { std::snprintf(text, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]); }

void FormatMask(uint8_t prefix, char* text) {
  // Prefix 0 avoids an undefined shift by 32. Prefix 8 shifts by 24 and gives 0xFF000000, printed
  // as 255.0.0.0.
  const uint32_t mask = prefix ? ~uint32_t{0} << (32 - std::min<uint8_t>(prefix, 32)) : 0;
  std::snprintf(text, 16, "%u.%u.%u.%u", mask >> 24, (mask >> 16) & 0xFF, (mask >> 8) & 0xFF, mask & 0xFF);
}

// Room for one socket address, keeping the records after it aligned.
constexpr size_t kAddressSlot = (sizeof(SOCKADDR_IN6) + 7) & ~size_t{7};

}  // namespace

// Works in two passes over one filtered list: the first adds up the size, the second lays out the
// records and links them by pointers into the caller's buffer. The block is therefore not
// relocatable: copied elsewhere, its pointers still lead to the old place.
ULONG WINAPI GetAdaptersInfo(IP_ADAPTER_INFO* AdapterInfo, ULONG* SizePointer) {
  if (!SizePointer) return ERROR_INVALID_PARAMETER;
  std::vector<LocalInterface> interfaces;
  for (LocalInterface& item : QueryLocalInterfaces()) {
    for (const LocalAddress& a : item.addresses)
      if (a.family == WS_AF_INET) {
        // The item is moved from while its addresses are being walked, so the break must follow at
        // once. Keeping only interfaces with an IPv4 address also guarantees v4 >= 1 below.
        interfaces.push_back(std::move(item));
        break;
      }
  }
  if (interfaces.empty()) return ERROR_NO_DATA;
  size_t needed = 0;
  for (const LocalInterface& item : interfaces) {
    size_t v4 = 0;
    for (const LocalAddress& a : item.addresses) v4 += a.family == WS_AF_INET;
    // The first address lives inside IP_ADAPTER_INFO, so only the others need room of their own:
    // two addresses take one extra IP_ADDR_STRING. Without the filter above, v4 - 1 would wrap
    // around at 0.
    needed += sizeof(IP_ADAPTER_INFO) + (v4 - 1) * sizeof(IP_ADDR_STRING);
  }
  // The old value of *SizePointer is looked at only when a buffer was given, so a caller asking
  // for the size need not set it.
  if (!AdapterInfo || *SizePointer < needed) {
    *SizePointer = static_cast<ULONG>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  // The zeroes also end each Next list, since the last record's pointer is never written.
  std::memset(AdapterInfo, 0, needed);
  auto* at = reinterpret_cast<uint8_t*>(AdapterInfo);
  IP_ADAPTER_INFO* previous = nullptr;
  for (const LocalInterface& item : interfaces) {
    auto* info = reinterpret_cast<IP_ADAPTER_INFO*>(at);
    // at is the next free byte. It passes the adapter record first, so the further addresses of
    // this adapter land right behind it and before the next adapter.
    at += sizeof(IP_ADAPTER_INFO);
    if (previous) previous->Next = info;
    previous = info;
    info->ComboIndex = item.index;
    std::snprintf(info->AdapterName, sizeof info->AdapterName, "%s", item.name.c_str());
    std::snprintf(info->Description, sizeof info->Description, "%s", item.name.c_str());
    info->AddressLength = static_cast<UINT>(std::min<size_t>(item.mac.size(), MAX_ADAPTER_ADDRESS_LENGTH));
    if (info->AddressLength) std::memcpy(info->Address, item.mac.data(), info->AddressLength);
    info->Index = item.index;
    info->Type = item.type;
    IP_ADDR_STRING* last = nullptr;
    for (const LocalAddress& a : item.addresses) {
      if (a.family != WS_AF_INET) continue;
      IP_ADDR_STRING* entry = &info->IpAddressList;
      // The first IPv4 address fills the embedded entry; each later one takes a new entry from the
      // buffer and is linked to the one before.
      if (last) {
        entry = reinterpret_cast<IP_ADDR_STRING*>(at);
        at += sizeof(IP_ADDR_STRING);
        last->Next = entry;
      }
      FormatIpv4(a.bytes, entry->IpAddress);
      FormatMask(a.prefix_length, entry->IpMask);
      last = entry;
    }
    // The embedded entry is filled for each adapter listed, so this points to a real address.
    info->CurrentIpAddress = &info->IpAddressList;
    // Gateway and DHCP server get this fixed text; no route is looked up here.
    std::snprintf(info->GatewayList.IpAddress, 16, "0.0.0.0");
    std::snprintf(info->DhcpServer.IpAddress, 16, "0.0.0.0");
  }
  return 0;
}

ULONG WINAPI GetAdaptersAddresses(ULONG Family, ULONG Flags, void*, IP_ADAPTER_ADDRESSES* AdapterAddresses,
                                  ULONG* SizePointer) {
  if (!SizePointer) return ERROR_INVALID_PARAMETER;
  // Checked before the interfaces are queried, so a wrong family is reported even on a host
  // without any.
  if (Family != WS_AF_UNSPEC && Family != WS_AF_INET && Family != WS_AF_INET6) return ERROR_INVALID_PARAMETER;
  const std::vector<LocalInterface> interfaces = QueryLocalInterfaces();
  // Both the size pass and the fill pass must use this same test; if they differed, the second
  // would write past the size given by the first. Of the flags, only GAA_FLAG_SKIP_UNICAST is
  // looked at.
  const auto wanted = [&](const LocalAddress& a) {
    return !(Flags & GAA_FLAG_SKIP_UNICAST) && (Family == WS_AF_UNSPEC || static_cast<ULONG>(a.family) == Family);
  };
  // Only a host with no interfaces at all gives this error. An adapter without an address of the
  // wanted family is still listed, with a null FirstUnicastAddress.
  if (interfaces.empty()) return ERROR_NO_DATA;
  size_t needed = 0;
  for (const LocalInterface& item : interfaces) {
    // Each adapter takes its record, then a unicast record and an address slot per wanted address,
    // then its name with the terminator. The fill pass below follows this order.
    needed += sizeof(IP_ADAPTER_ADDRESSES) + item.name.size() + 1;
    for (const LocalAddress& a : item.addresses)
      if (wanted(a)) needed += sizeof(IP_ADAPTER_UNICAST_ADDRESS) + kAddressSlot;
    // Names have any length, so the sum is rounded up to keep the next adapter record aligned: 5
    // bytes for eth0 and its terminator are followed by padding.
    needed = (needed + 7) & ~size_t{7};
  }
  if (!AdapterAddresses || *SizePointer < needed) {
    *SizePointer = static_cast<ULONG>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  // Fields not set below, and the Next pointer of each last record, stay zero from here.
  std::memset(AdapterAddresses, 0, needed);
  auto* at = reinterpret_cast<uint8_t*>(AdapterAddresses);
  IP_ADAPTER_ADDRESSES* previous = nullptr;
  for (const LocalInterface& item : interfaces) {
    auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(at);
    at += sizeof(IP_ADAPTER_ADDRESSES);
    if (previous) previous->Next = adapter;
    previous = adapter;
    adapter->Length = sizeof(IP_ADAPTER_ADDRESSES);
    adapter->IfIndex = item.index;
    adapter->Ipv6IfIndex = item.index;
    adapter->IfType = item.type;
    adapter->OperStatus = item.up ? IfOperStatusUp : IfOperStatusDown;
    adapter->PhysicalAddressLength = static_cast<DWORD>(std::min<size_t>(item.mac.size(), MAX_ADAPTER_ADDRESS_LENGTH));
    if (adapter->PhysicalAddressLength)
      std::memcpy(adapter->PhysicalAddress, item.mac.data(), adapter->PhysicalAddressLength);
    IP_ADAPTER_UNICAST_ADDRESS* last = nullptr;
    for (const LocalAddress& a : item.addresses) {
      if (!wanted(a)) continue;
      auto* unicast = reinterpret_cast<IP_ADAPTER_UNICAST_ADDRESS*>(at);
      // The socket address goes straight behind its unicast record, and at moves by a full slot
      // even for the shorter IPv4 form, as the size pass counted it.
      at += sizeof(IP_ADAPTER_UNICAST_ADDRESS);
      auto* address = reinterpret_cast<SOCKADDR*>(at);
      at += kAddressSlot;
      if (a.family == WS_AF_INET) {
        auto* in = reinterpret_cast<SOCKADDR_IN*>(address);
        in->sin_family = WS_AF_INET;
        std::memcpy(&in->sin_addr, a.bytes, 4);
        // The true length of the address and not that of its slot, so a reader can tell the two
        // families apart by it as well.
        unicast->Address.iSockaddrLength = sizeof(SOCKADDR_IN);
      } else {
        auto* in6 = reinterpret_cast<SOCKADDR_IN6*>(address);
        in6->sin6_family = WS_AF_INET6;
        std::memcpy(in6->sin6_addr, a.bytes, 16);
        in6->sin6_scope_id = a.scope_id;
        unicast->Address.iSockaddrLength = sizeof(SOCKADDR_IN6);
      }
      unicast->Length = sizeof(IP_ADAPTER_UNICAST_ADDRESS);
      unicast->Address.lpSockaddr = address;
      unicast->OnLinkPrefixLength = a.prefix_length;
      // The first wanted address hangs off the adapter and the later ones off their predecessor,
      // which keeps the order of item.addresses.
      if (last)
        last->Next = unicast;
      else
        adapter->FirstUnicastAddress = unicast;
      last = unicast;
    }
    adapter->AdapterName = reinterpret_cast<char*>(at);
    std::memcpy(at, item.name.c_str(), item.name.size() + 1);
    at += item.name.size() + 1;
    // Rounds the address itself, whereas the size pass rounded the running total. The two agree
    // when the caller's buffer starts on an 8-byte boundary.
    at = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(at) + 7) & ~uintptr_t{7});
  }
  return 0;
}

// Lets the host's routing choose a source address, then finds the interface that owns it. It
// combines the real routing table with QueryLocalInterfaces, so an address missing from that list
// gives ERROR_NOT_FOUND.
DWORD WINAPI GetBestInterfaceEx(SOCKADDR* pDestAddr, DWORD* pdwBestIfIndex) {
  if (!pDestAddr || !pdwBestIfIndex) return ERROR_INVALID_PARAMETER;
  sockaddr_storage host;
  socklen_t host_length = 0;
  // The caller passes no length, so it is inferred from the family: the buffer must hold a full
  // SOCKADDR_IN6 for IPv6 and a SOCKADDR_IN for any other family.
  const int length = pDestAddr->sa_family == WS_AF_INET6 ? sizeof(SOCKADDR_IN6) : sizeof(SOCKADDR_IN);
  if (!velwin::net::ToHost(pDestAddr, length, &host, &host_length)) return ERROR_INVALID_PARAMETER;
  if (host.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&host);
    // A scope id already is an interface index. It is returned as given, without checking that
    // such an interface exists.
    if (in6->sin6_scope_id) {
      *pdwBestIfIndex = in6->sin6_scope_id;
      return 0;
    }
  }
  // A connected datagram socket learns the source address the routing
  // table picks, without sending anything.
  if (reinterpret_cast<sockaddr_in*>(&host)->sin_port == 0) reinterpret_cast<sockaddr_in*>(&host)->sin_port = htons(9);
  const int fd = ::socket(host.ss_family, SOCK_DGRAM, 0);
  if (fd < 0) return ERROR_NOT_FOUND;
  sockaddr_storage local;
  socklen_t local_length = sizeof local;
  const bool routed = ::connect(fd, reinterpret_cast<sockaddr*>(&host), host_length) == 0 &&
                      ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_length) == 0;
  ::close(fd);
  // The socket is closed before this test, so neither outcome leaks it.
  if (!routed) return ERROR_NOT_FOUND;
  const uint8_t* bytes = local.ss_family == AF_INET6
                             ? reinterpret_cast<const sockaddr_in6*>(&local)->sin6_addr.s6_addr
                             : reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in*>(&local)->sin_addr);
  // Turns the host's family constant into the Windows one that LocalAddress carries; the two need
  // not have the same value for IPv6.
  const int family = local.ss_family == AF_INET6 ? WS_AF_INET6 : WS_AF_INET;
  for (const LocalInterface& item : QueryLocalInterfaces()) {
    for (const LocalAddress& a : item.addresses) {
      // Family is compared first, so that the 4 bytes of an IPv4 address are never matched against
      // the start of an IPv6 one. The first interface holding the address wins.
      if (a.family == family && std::memcmp(a.bytes, bytes, family == WS_AF_INET6 ? 16 : 4) == 0) {
        *pdwBestIfIndex = item.index;
        return 0;
      }
    }
  }
  return ERROR_NOT_FOUND;
}
