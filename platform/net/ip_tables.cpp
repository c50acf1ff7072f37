// The IP helper's MIB-II tables (routes, interfaces, addresses) of the
// machine, from the kernel's route table and the host's interfaces, with
// the Windows buffer-size protocol.
#include <net/if.h>
#include <net/route.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "velwin/iphlpapi.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

namespace velwin::net {

namespace {

// Reads one route per line and keeps those marked up. If the file cannot be opened, both getline
// calls fail and the result is empty.
std::vector<LocalRoute> KernelRoutes() {
  std::vector<LocalRoute> routes;
  std::ifstream file("/proc/net/route");
  std::string line;
  std::getline(file, line);  // the heading
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string name;
    // Addresses and flags are hexadecimal but the counters between them are decimal, and std::hex
    // stays in force until changed, hence the switches in the extraction below.
    unsigned destination = 0, gateway = 0, flags = 0, refs = 0, use = 0, metric = 0, mask = 0;
    in >> name >> std::hex >> destination >> gateway >> flags >> std::dec >> refs >> use >> metric >> std::hex >> mask;
    // A line with too few or malformed fields leaves the stream failed and is skipped, as is a
    // route that is not up.
    if (!in || !(flags & RTF_UP)) continue;
    LocalRoute route;
    // The kernel prints each address as the number its bytes make in this
    // machine's order: copied back, they are in network order again.
    std::memcpy(route.destination, &destination, 4);
    // On a little-endian machine the text 0101A8C0 becomes the bytes C0 A8 01 01, which is
    // 192.168.1.1.
    std::memcpy(route.gateway, &gateway, 4);
    std::memcpy(route.mask, &mask, 4);
    // if_nametoindex gives 0 when the interface no longer exists.
    route.interface_index = if_nametoindex(name.c_str());
    route.metric = metric;
    routes.push_back(route);
  }
  return routes;
}

// Null selects the kernel's table. Being atomic, it can be swapped while another thread queries.
std::atomic<LocalRouteQuery> g_routes{nullptr};

uint32_t Number(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
}

DWORD Network(const uint8_t* b) {
  DWORD value = 0;
  std::memcpy(&value, b, 4);
  return value;
}

DWORD MaskOf(uint8_t prefix) {
  // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined; anything above
  // 32 counts as 32. Prefix 24 shifts by 8 and gives 0xFFFFFF00, stored as the bytes 255, 255,
  // 255, 0.
  const uint32_t mask = prefix ? ~uint32_t{0} << (32 - std::min<uint8_t>(prefix, 32)) : 0;
  const uint8_t bytes[4] = {static_cast<uint8_t>(mask >> 24), static_cast<uint8_t>(mask >> 16),
                            static_cast<uint8_t>(mask >> 8), static_cast<uint8_t>(mask)};
  return Network(bytes);
}

// Checks the buffer a caller gave for a table of count rows.
template <typename Table, typename Row>
DWORD Fits(Table* table, ULONG* size, size_t count) {
  if (!size) return ERROR_INVALID_PARAMETER;
  // Room for at least one row is demanded even when count is 0, so an empty table still needs a
  // buffer for its header and one row.
  const size_t needed = offsetof(Table, table) + std::max<size_t>(count, 1) * sizeof(Row);
  // A null table is the usual way to ask for the size. The needed size is written only on this
  // path; on success the caller's value stays as it was.
  if (!table || *size < needed) {
    *size = static_cast<ULONG>(needed);
    return ERROR_INSUFFICIENT_BUFFER;
  }
  return 0;
}

}  // namespace

std::vector<LocalRoute> QueryLocalRoutes() {
  // Loaded once, so the null test and the call see the same pointer even if it is replaced in
  // between.
  const LocalRouteQuery query = g_routes.load();
  return query ? query() : KernelRoutes();
}

void SetLocalRouteQueryForTesting(LocalRouteQuery query) { g_routes.store(query); }

}  // namespace velwin::net

using velwin::net::LocalAddress;
using velwin::net::LocalInterface;
using velwin::net::LocalRoute;

// Takes a new snapshot of the routes at each call. If routes were added since the caller asked for
// the size, it gets ERROR_INSUFFICIENT_BUFFER again and has to retry with the larger size.
DWORD WINAPI GetIpForwardTable(MIB_IPFORWARDTABLE* pIpForwardTable, ULONG* pdwSize, BOOL bOrder) {
  std::vector<LocalRoute> routes = velwin::net::QueryLocalRoutes();
  if (DWORD r = velwin::net::Fits<MIB_IPFORWARDTABLE, MIB_IPFORWARDROW>(pIpForwardTable, pdwSize, routes.size()))
    return r;
  // Sorting waits until the buffer is known to fit. Being stable, it keeps routes with equal
  // destinations in the order the query gave them.
  if (bOrder)
    std::stable_sort(routes.begin(), routes.end(), [](const LocalRoute& a, const LocalRoute& b) {
      return velwin::net::Number(a.destination) < velwin::net::Number(b.destination);
    });
  pIpForwardTable->dwNumEntries = static_cast<DWORD>(routes.size());
  for (size_t i = 0; i < routes.size(); ++i) {
    MIB_IPFORWARDROW& row = pIpForwardTable->table[i];
    std::memset(&row, 0, sizeof row);
    row.dwForwardDest = velwin::net::Network(routes[i].destination);
    row.dwForwardMask = velwin::net::Network(routes[i].mask);
    row.dwForwardNextHop = velwin::net::Network(routes[i].gateway);
    row.dwForwardIfIndex = routes[i].interface_index;
    // An all-zero gateway means the destination is on the link itself, type 3 (direct); otherwise
    // the next hop is a router, type 4 (indirect).
    row.dwForwardType = velwin::net::Number(routes[i].gateway) == 0 ? 3 : 4;
    row.dwForwardProto = 3;  // network management
    row.dwForwardMetric1 = routes[i].metric;
    // All ones marks a metric that is not used; only the first one carries a value.
    row.dwForwardMetric2 = row.dwForwardMetric3 = row.dwForwardMetric4 = row.dwForwardMetric5 = 0xFFFFFFFF;
  }
  return 0;
}

// Follows the same steps as GetIpForwardTable: query, check the size, sort on request, then fill
// the rows.
DWORD WINAPI GetIfTable(MIB_IFTABLE* pIfTable, ULONG* pdwSize, BOOL bOrder) {
  std::vector<LocalInterface> interfaces = velwin::net::QueryLocalInterfaces();
  if (DWORD r = velwin::net::Fits<MIB_IFTABLE, MIB_IFROW>(pIfTable, pdwSize, interfaces.size())) return r;
  if (bOrder)
    std::stable_sort(interfaces.begin(), interfaces.end(),
                     [](const LocalInterface& a, const LocalInterface& b) { return a.index < b.index; });
  pIfTable->dwNumEntries = static_cast<DWORD>(interfaces.size());
  for (size_t i = 0; i < interfaces.size(); ++i) {
    const LocalInterface& item = interfaces[i];
    MIB_IFROW& row = pIfTable->table[i];
    std::memset(&row, 0, sizeof row);
    const std::u16string name = velwin::ToUtf16(item.name);
    // The length is in UTF-16 units and the copy in bytes, hence the factor 2. Stopping one unit
    // short of the array leaves a zero from the memset as terminator, even for a name that is cut.
    std::memcpy(row.wszName, name.data(), std::min<size_t>(name.size(), MAX_INTERFACE_NAME_LEN - 1) * 2);
    row.dwIndex = item.index;
    row.dwType = item.type;
    row.dwPhysAddrLen = static_cast<DWORD>(std::min<size_t>(item.mac.size(), MAXLEN_PHYSADDR));
    // An interface without a hardware address may have a null data pointer, which memcpy must not
    // be given even for zero bytes.
    if (row.dwPhysAddrLen) std::memcpy(row.bPhysAddr, item.mac.data(), row.dwPhysAddrLen);
    row.dwAdminStatus = item.up ? 1 : 2;
    row.dwOperStatus = item.up ? 5 : 1;  // operational / non-operational
    // The description: the interface's name, without a terminator.
    row.dwDescrLen = static_cast<DWORD>(std::min<size_t>(item.name.size(), MAXLEN_IFDESCR));
    std::memcpy(row.bDescr, item.name.data(), row.dwDescrLen);
  }
  return 0;
}

DWORD WINAPI GetIpAddrTable(MIB_IPADDRTABLE* pIpAddrTable, ULONG* pdwSize, BOOL bOrder) {
  // The rows are built before the size check because their number is not the number of interfaces:
  // one interface may hold several IPv4 addresses or none.
  std::vector<MIB_IPADDRROW> rows;
  for (const LocalInterface& item : velwin::net::QueryLocalInterfaces())
    for (const LocalAddress& a : item.addresses) {
      if (a.family != WS_AF_INET) continue;
      MIB_IPADDRROW row{};
      row.dwAddr = velwin::net::Network(a.bytes);
      row.dwIndex = item.index;
      row.dwMask = velwin::net::MaskOf(a.prefix_length);
      row.dwBCastAddr = 1;  // the low bit of the broadcast address, as Windows gives it
      row.dwReasmSize = 65535;
      row.wType = 1;  // primary
      rows.push_back(row);
    }
  if (DWORD r = velwin::net::Fits<MIB_IPADDRTABLE, MIB_IPADDRROW>(pIpAddrTable, pdwSize, rows.size())) return r;
  if (bOrder)
    std::stable_sort(rows.begin(), rows.end(), [](const MIB_IPADDRROW& a, const MIB_IPADDRROW& b) {
      // dwAddr holds network-order bytes, so they are read back through Number. Comparing the
      // DWORDs directly would, on a little-endian machine, order by the last byte first.
      return velwin::net::Number(reinterpret_cast<const uint8_t*>(&a.dwAddr)) <
             velwin::net::Number(reinterpret_cast<const uint8_t*>(&b.dwAddr));
    });
  pIpAddrTable->dwNumEntries = static_cast<DWORD>(rows.size());
  std::memcpy(pIpAddrTable->table, rows.data(), rows.size() * sizeof(MIB_IPADDRROW));
  return 0;
}

// Counts the same list that GetIfTable turns into rows, so interfaces that are down or have no
// IPv4 address are included.
DWORD WINAPI GetNumberOfInterfaces(DWORD* pdwNumIf) {
  if (!pdwNumIf) return ERROR_INVALID_PARAMETER;
  *pdwNumIf = static_cast<DWORD>(velwin::net::QueryLocalInterfaces().size());
  return 0;
}
