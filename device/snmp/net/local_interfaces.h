#pragma once
// The host's network interfaces as the IP helper stand-in reports them:
// read from getifaddrs, or from a list that a test gives.
#include <cstdint>
#include <string>
#include <vector>

struct PmcLocalAddress {
  int family = 0;  // Windows family number: 2 IPv4, 23 IPv6
  uint8_t bytes[16] = {};
  uint32_t scope_id = 0;
  uint8_t prefix_length = 0;
};

struct PmcLocalInterface {
  std::string name;
  uint32_t index = 0;
  uint32_t type = 0;  // IANA interface type: 6 Ethernet, 24 loopback, 131 tunnel...
  std::vector<uint8_t> mac;
  std::vector<PmcLocalAddress> addresses;
};

using PmcLocalInterfaceQuery = std::vector<PmcLocalInterface> (*)();

std::vector<PmcLocalInterface> PmcQueryLocalInterfaces();
// Null puts the system's own query back.
void PmcSetLocalInterfaceQueryForTesting(PmcLocalInterfaceQuery query);
