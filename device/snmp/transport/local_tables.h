#pragma once
// The host's own IPv4 network tables (routes, interfaces, addresses), read
// through the IP helper or, where that is missing, the MIB-II agent, and the best local address towards an IPv4
// destination. Addresses are host-order numbers: the four address bytes
// read high byte first.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "common/pmc_result.h"
#include "velwin/win_types.h"

class CPmcNetworkAddress;

struct PmcRouteRow {
  uint32_t destination = 0;
  uint32_t mask = 0;
  uint32_t next_hop = 0;
  uint32_t type = 0;
  uint32_t interface_index = 0;
  bool operator==(const PmcRouteRow&) const = default;
};
struct PmcInterfaceRow {
  std::string description;  // the description's bytes (a terminator follows in c_str)
  uint32_t interface_index = 0;
  uint32_t type = 0;
  bool operator==(const PmcInterfaceRow&) const = default;
};
struct PmcAddressRow {
  uint32_t interface_index = 0;
  uint32_t mask = 0;
  uint32_t broadcast = 0;  // as the source gives it
  uint32_t address = 0;
  bool operator==(const PmcAddressRow&) const = default;
};

class PmcLocalTables {
 public:
  PmcLocalTables() = default;
  ~PmcLocalTables();
  PmcLocalTables(const PmcLocalTables&) = delete;
  PmcLocalTables& operator=(const PmcLocalTables&) = delete;

  // Mode 0: the IP helper, else the MIB-II agent; 1: the agent; 2: the IP
  // helper; others -2. 0 when a source is chosen already.
  int ChooseSource(int mode);
  // -8 before a source is chosen; -10 when the source fails, -3 on memory.
  int RouteTable(std::vector<PmcRouteRow>* rows);
  int NumberOfInterfaces(uint32_t* count);
  int InterfaceTable(std::vector<PmcInterfaceRow>* rows);
  int AddressTable(std::vector<PmcAddressRow>* rows);
  // Drops the cached tables and chooses a source with mode 0.
  int ForgetTables();

  // The local address a datagram to the IPv4 destination leaves from: 0,
  // -2 (no destination or out, or the route's interface has no address),
  // -5 (not IPv4), -1 (no route), or the tables' failure.
  int FindLocalAddress(const CPmcNetworkAddress* destination, CPmcNetworkAddress** out);

 private:
  std::mutex lock_;
  HMODULE module_ = nullptr;
  bool chosen_ = false;
  bool agent_ = false;  // the MIB-II agent is the source
  void* agent_query_ = nullptr;
  void* get_forward_table_ = nullptr;
  void* get_if_table_ = nullptr;
  void* get_addr_table_ = nullptr;
  void* get_number_of_interfaces_ = nullptr;
  std::vector<PmcAddressRow> address_cache_;
  std::vector<PmcRouteRow> route_cache_;
  bool have_addresses_ = false;
};

// "a.b.c.d" to a host-order number and back; false for another text.
bool PmcDottedToNumber(const char* text, uint32_t* number);
std::string PmcNumberToDotted(uint32_t number);
uint32_t PmcByteSwap(uint32_t value);

// The process-wide tables of the link-local source lookup.
int PmcFindIpv4Source(const CPmcNetworkAddress* destination, CPmcNetworkAddress** out);
