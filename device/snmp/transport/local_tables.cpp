#include "transport/local_tables.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "log/log_manager.h"
#include "log/logger.h"
#include "message/network_address.h"
#include "transport/local_mib.h"
#include "transport/net_services.h"
#include "transport/socket_api.h"
#include "velwin/iphlpapi.h"
#include "velwin/module.h"
#include "velwin/snmp_extension.h"
#include "velwin/win_error.h"
#include "velwin/win_time.h"

namespace {

template <typename F>
F Bound(void* p) {
  return reinterpret_cast<F>(p);
}

// The number the four bytes of a Windows table's address make.
uint32_t HostOrder(DWORD network) {
  uint8_t b[4];
  std::memcpy(b, &network, 4);
  return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
}

// The size call, then the data call, of one IP helper table.
template <typename Table, typename Call>
int ReadTable(Call call, std::vector<uint8_t>* block) {
  ULONG size = 0;
  if (call(nullptr, &size, TRUE) != ERROR_INSUFFICIENT_BUFFER) return kPmcSystemError;
  try {
    block->assign(size, 0);
  } catch (const std::bad_alloc&) {
    return kPmcNoMemory;
  }
  if (call(reinterpret_cast<Table*>(block->data()), &size, TRUE) != 0) return kPmcSystemError;
  return 0;
}

}  // namespace

bool PmcDottedToNumber(const char* text, uint32_t* number) {
  if (!text || !number) return false;
  unsigned a = 0, b = 0, c = 0, d = 0;
  char tail = 0;
  if (std::sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 || b > 255 || c > 255 || d > 255)
    return false;
  *number = a << 24 | b << 16 | c << 8 | d;
  return true;
}

std::string PmcNumberToDotted(uint32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", n >> 24, (n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
  return text;
}

uint32_t PmcByteSwap(uint32_t v) { return __builtin_bswap32(v); }

PmcLocalTables::~PmcLocalTables() {
  if (module_) PmcFreeLibrary(module_);
}

int PmcLocalTables::ChooseSource(int mode) {
  std::lock_guard hold(lock_);
  if (chosen_) return 0;
  if (mode < 0 || mode > 2) return kPmcBadArgument;
  if (mode == 0 || mode == 2) {
    module_ = PmcLoadLibrary("iphlpapi.dll", 0);
    if (module_) {
      const auto bind = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module_, name)); };
      get_forward_table_ = bind("GetIpForwardTable");
      get_if_table_ = bind("GetIfTable");
      get_addr_table_ = bind("GetIpAddrTable");
      get_number_of_interfaces_ = bind("GetNumberOfInterfaces");
      if (get_forward_table_ && get_if_table_ && get_addr_table_ && get_number_of_interfaces_) {
        chosen_ = true;
        return 0;
      }
      PmcFreeLibrary(module_);
      module_ = nullptr;
    }
    if (mode == 2) return kPmcSystemError;
  }
  // The system's MIB-II extension agent, queried in-process.
  module_ = PmcLoadLibrary("inetmib1.dll", 0);
  if (!module_) return kPmcSystemError;
  const auto bind = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module_, name)); };
  void* init = bind("SnmpExtensionInit");
  agent_query_ = bind("SnmpExtensionQuery");
  HANDLE trap_event = nullptr;
  AsnObjectIdentifier region{0, nullptr};
  if (!init || !bind("SnmpExtensionInitEx") || !agent_query_ || !bind("SnmpExtensionTrap") ||
      !Bound<PFNSNMPEXTENSIONINIT>(init)(GetTickCount(), &trap_event, &region)) {
    PmcFreeLibrary(module_);
    module_ = nullptr;
    agent_query_ = nullptr;
    return kPmcSystemError;
  }
  SnmpUtilMemFree(region.ids);
  agent_ = true;
  chosen_ = true;
  return 0;
}

int PmcLocalTables::RouteTable(std::vector<PmcRouteRow>* rows) {
  if (!rows) return kPmcBadArgument;
  if (!chosen_) return kPmcNothing;
  if (agent_) return PmcMibRouteTable(Bound<PFNSNMPEXTENSIONQUERY>(agent_query_), rows);
  std::vector<uint8_t> block;
  if (int r = ReadTable<MIB_IPFORWARDTABLE>(Bound<LPFN_GETIPFORWARDTABLE>(get_forward_table_), &block)) return r;
  const auto* table = reinterpret_cast<const MIB_IPFORWARDTABLE*>(block.data());
  rows->clear();
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    const MIB_IPFORWARDROW& r = table->table[i];
    rows->push_back({HostOrder(r.dwForwardDest), HostOrder(r.dwForwardMask), HostOrder(r.dwForwardNextHop),
                     r.dwForwardType, r.dwForwardIfIndex});
  }
  return 0;
}

int PmcLocalTables::NumberOfInterfaces(uint32_t* count) {
  if (!count) return kPmcBadArgument;
  if (!chosen_) return kPmcNothing;
  if (agent_) return PmcMibNumberOfInterfaces(Bound<PFNSNMPEXTENSIONQUERY>(agent_query_), count);
  DWORD n = 0;
  const DWORD r = Bound<LPFN_GETNUMBEROFINTERFACES>(get_number_of_interfaces_)(&n);
  *count = n;
  return r == 0 ? 0 : kPmcSystemError;
}

int PmcLocalTables::InterfaceTable(std::vector<PmcInterfaceRow>* rows) {
  if (!rows) return kPmcBadArgument;
  if (!chosen_) return kPmcNothing;
  if (agent_) return PmcMibInterfaceTable(Bound<PFNSNMPEXTENSIONQUERY>(agent_query_), rows);
  std::vector<uint8_t> block;
  if (int r = ReadTable<MIB_IFTABLE>(Bound<LPFN_GETIFTABLE>(get_if_table_), &block)) return r;
  const auto* table = reinterpret_cast<const MIB_IFTABLE*>(block.data());
  rows->clear();
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    const MIB_IFROW& r = table->table[i];
    const size_t length = std::min<size_t>(r.dwDescrLen, MAXLEN_IFDESCR);
    rows->push_back({std::string(reinterpret_cast<const char*>(r.bDescr), length), r.dwIndex, r.dwType});
  }
  return 0;
}

int PmcLocalTables::AddressTable(std::vector<PmcAddressRow>* rows) {
  if (!rows) return kPmcBadArgument;
  if (!chosen_) return kPmcNothing;
  if (agent_) return PmcMibAddressTable(Bound<PFNSNMPEXTENSIONQUERY>(agent_query_), rows);
  std::vector<uint8_t> block;
  if (int r = ReadTable<MIB_IPADDRTABLE>(Bound<LPFN_GETIPADDRTABLE>(get_addr_table_), &block)) return r;
  const auto* table = reinterpret_cast<const MIB_IPADDRTABLE*>(block.data());
  rows->clear();
  for (DWORD i = 0; i < table->dwNumEntries; ++i) {
    const MIB_IPADDRROW& r = table->table[i];
    rows->push_back({r.dwIndex, HostOrder(r.dwMask), r.dwBCastAddr, HostOrder(r.dwAddr)});
  }
  return 0;
}

int PmcLocalTables::ForgetTables() {
  address_cache_.clear();
  route_cache_.clear();
  have_addresses_ = false;
  return ChooseSource(0);
}

int PmcLocalTables::FindLocalAddress(const CPmcNetworkAddress* destination, CPmcNetworkAddress** out) {
  if (!destination || !out) return kPmcBadArgument;
  if (destination->GetProtocol() != IPmcNetworkAddress::kIpv4) return kPmcNotSupported;
  if (int r = ForgetTables()) return r;
  if (int r = RouteTable(&route_cache_)) return r;
  uint32_t d = 0;
  if (!PmcDottedToNumber(destination->TextData(), &d)) return kPmcBadArgument;
  // The address of an interface, from the address table read on first need.
  const auto address_of = [&](uint32_t index, uint32_t* address) -> int {
    if (!have_addresses_) {
      if (int r = AddressTable(&address_cache_)) return r;
      have_addresses_ = true;
    }
    for (const PmcAddressRow& row : address_cache_)
      if (row.interface_index == index) {
        *address = row.address;
        return 0;
      }
    return kPmcBadArgument;
  };
  bool found = false;
  uint32_t answer = 0;
  for (const PmcRouteRow& route : route_cache_)
    if (route.destination == d) {
      if (int r = address_of(route.interface_index, &answer)) return r;
      found = true;
      break;
    }
  if (!found) {
    uint32_t best_mask = 0;
    for (const PmcRouteRow& route : route_cache_) {
      if (route.mask == 0 || route.mask <= best_mask || (route.destination & route.mask) != (d & route.mask)) continue;
      if (int r = address_of(route.interface_index, &answer)) return r;
      best_mask = route.mask;
      found = true;
    }
  }
  if (!found)
    for (const PmcRouteRow& route : route_cache_)
      if (route.destination == 0) {
        if (int r = address_of(route.interface_index, &answer)) return r;
        found = true;
        break;
      }
  address_cache_.clear();
  route_cache_.clear();
  have_addresses_ = false;
  if (!found) return -1;
  int result = 0;
  CPmcNetworkAddress* made = PmcCreateNetworkAddress(PmcNetworkLookup(), &result);
  if (!made) return result;
  if (int r = made->Set(PmcNumberToDotted(answer).c_str(), destination->GetProtocol(), destination->GetPort())) {
    made->Destroy();
    return r;
  }
  *out = made;
  return 0;
}

int PmcFindIpv4Source(const CPmcNetworkAddress* destination, CPmcNetworkAddress** out) {
  static std::mutex lock;
  static PmcLocalTables tables;
  std::lock_guard hold(lock);
  return tables.FindLocalAddress(destination, out);
}
