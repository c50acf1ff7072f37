#pragma once
// A made-up machine network for tests of the IP helper and what sits on it:
// the lists a test fills, which the query hooks hand out in place of the
// host's own interfaces and routes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "velwin/iphlpapi.h"

namespace velwin::testing {

inline std::vector<net::LocalInterface>& FakeLocalInterfaces() {
  static std::vector<net::LocalInterface> list;
  return list;
}

inline std::vector<net::LocalRoute>& FakeLocalRoutes() {
  static std::vector<net::LocalRoute> list;
  return list;
}

// An IPv4 route; the three addresses are four bytes each.
inline net::LocalRoute Ipv4Route(std::vector<uint8_t> destination, std::vector<uint8_t> mask,
                                 std::vector<uint8_t> gateway, uint32_t index) {
  net::LocalRoute r;
  std::memcpy(r.destination, destination.data(), 4);
  std::memcpy(r.mask, mask.data(), 4);
  std::memcpy(r.gateway, gateway.data(), 4);
  r.interface_index = index;
  return r;
}

}  // namespace velwin::testing
