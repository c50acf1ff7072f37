#include "net/local_interfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if_arp.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>

#include <atomic>
#include <cstring>
#include <map>

#include "net/winsock_api.h"

namespace {

uint32_t TypeOfHardware(unsigned short hatype) {
  switch (hatype) {
    case ARPHRD_ETHER: return ws::kIfTypeEthernet;
    case ARPHRD_LOOPBACK: return ws::kIfTypeLoopback;
    case ARPHRD_IEEE80211: return ws::kIfTypeIeee80211;
    case ARPHRD_TUNNEL: case ARPHRD_TUNNEL6: case ARPHRD_SIT: case ARPHRD_IPGRE: case ARPHRD_NONE:
      return ws::kIfTypeTunnel;
    default: return ws::kIfTypeOther;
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

std::vector<PmcLocalInterface> SystemInterfaces() {
  std::vector<PmcLocalInterface> result;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return result;
  std::map<std::string, size_t> by_name;
  const auto entry = [&](const ifaddrs* ifa) -> PmcLocalInterface& {
    auto [it, fresh] = by_name.emplace(ifa->ifa_name, result.size());
    if (fresh) {
      PmcLocalInterface item;
      item.name = ifa->ifa_name;
      item.index = if_nametoindex(ifa->ifa_name);
      item.type = (ifa->ifa_flags & IFF_LOOPBACK) ? ws::kIfTypeLoopback : ws::kIfTypeOther;
      result.push_back(std::move(item));
    }
    return result[it->second];
  };
  for (const ifaddrs* ifa = list; ifa; ifa = ifa->ifa_next) {
    if (!ifa->ifa_addr) continue;
    const int family = ifa->ifa_addr->sa_family;
    if (family == AF_PACKET) {
      const auto* ll = reinterpret_cast<const sockaddr_ll*>(ifa->ifa_addr);
      PmcLocalInterface& item = entry(ifa);
      item.type = TypeOfHardware(ll->sll_hatype);
      item.mac.assign(ll->sll_addr, ll->sll_addr + std::min<size_t>(ll->sll_halen, 8));
    } else if (family == AF_INET || family == AF_INET6) {
      PmcLocalAddress address;
      if (family == AF_INET) {
        address.family = ws::kAfInet;
        std::memcpy(address.bytes, &reinterpret_cast<const sockaddr_in*>(ifa->ifa_addr)->sin_addr, 4);
      } else {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(ifa->ifa_addr);
        address.family = ws::kAfInet6;
        std::memcpy(address.bytes, in6->sin6_addr.s6_addr, 16);
        address.scope_id = in6->sin6_scope_id;
      }
      address.prefix_length = PrefixOf(ifa->ifa_netmask);
      entry(ifa).addresses.push_back(address);
    }
  }
  freeifaddrs(list);
  return result;
}

std::atomic<PmcLocalInterfaceQuery> g_query{nullptr};

}  // namespace

std::vector<PmcLocalInterface> PmcQueryLocalInterfaces() {
  const PmcLocalInterfaceQuery query = g_query.load();
  return query ? query() : SystemInterfaces();
}

void PmcSetLocalInterfaceQueryForTesting(PmcLocalInterfaceQuery query) { g_query.store(query); }
