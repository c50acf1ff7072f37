#pragma once
// The IP helper (iphlpapi.dll) of the emulated machine over the host's
// interfaces (getifaddrs), with the Windows record layouts. None of its
// names clash with the C library's, so they are exported as they are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "velwin/winsock.h"

#define ERROR_NO_DATA 232L

#define IF_TYPE_OTHER 1
#define IF_TYPE_ETHERNET_CSMACD 6
#define IF_TYPE_SOFTWARE_LOOPBACK 24
#define IF_TYPE_IEEE80211 71
#define IF_TYPE_TUNNEL 131

#define GAA_FLAG_SKIP_UNICAST 0x0001
#define GAA_FLAG_INCLUDE_PREFIX 0x0010

#define MAX_ADAPTER_NAME_LENGTH 256
#define MAX_ADAPTER_DESCRIPTION_LENGTH 128
#define MAX_ADAPTER_ADDRESS_LENGTH 8

// Operational status of an adapter.
#define IfOperStatusUp 1
#define IfOperStatusDown 2

#pragma pack(push, 8)

struct IP_ADDR_STRING {
  IP_ADDR_STRING* Next;
  char IpAddress[16];
  char IpMask[16];
  DWORD Context;
};

struct IP_ADAPTER_INFO {
  IP_ADAPTER_INFO* Next;
  DWORD ComboIndex;
  char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
  char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
  UINT AddressLength;
  BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
  DWORD Index;
  UINT Type;
  UINT DhcpEnabled;
  IP_ADDR_STRING* CurrentIpAddress;
  IP_ADDR_STRING IpAddressList;
  IP_ADDR_STRING GatewayList;
  IP_ADDR_STRING DhcpServer;
  BOOL HaveWins;
  IP_ADDR_STRING PrimaryWinsServer;
  IP_ADDR_STRING SecondaryWinsServer;
  int64_t LeaseObtained;
  int64_t LeaseExpires;
};

struct SOCKET_ADDRESS {
  SOCKADDR* lpSockaddr;
  INT iSockaddrLength;
};

struct IP_ADAPTER_UNICAST_ADDRESS {
  ULONG Length;
  DWORD Flags;
  IP_ADAPTER_UNICAST_ADDRESS* Next;
  SOCKET_ADDRESS Address;
  int PrefixOrigin;
  int SuffixOrigin;
  int DadState;
  ULONG ValidLifetime;
  ULONG PreferredLifetime;
  ULONG LeaseLifetime;
  uint8_t OnLinkPrefixLength;
};

// The leading part of the system's record, in its order, up to the prefix
// list; the fields after it are not filled here.
struct IP_ADAPTER_ADDRESSES {
  ULONG Length;
  DWORD IfIndex;
  IP_ADAPTER_ADDRESSES* Next;
  char* AdapterName;
  IP_ADAPTER_UNICAST_ADDRESS* FirstUnicastAddress;
  void* FirstAnycastAddress;
  void* FirstMulticastAddress;
  void* FirstDnsServerAddress;
  WCHAR* DnsSuffix;
  WCHAR* Description;
  WCHAR* FriendlyName;
  BYTE PhysicalAddress[MAX_ADAPTER_ADDRESS_LENGTH];
  DWORD PhysicalAddressLength;
  DWORD Flags;
  DWORD Mtu;
  DWORD IfType;
  int OperStatus;
  DWORD Ipv6IfIndex;
  DWORD ZoneIndices[16];
  void* FirstPrefix;
};

// IPv4 routes, interfaces and addresses (the MIB-II tables).
struct MIB_IPFORWARDROW {
  DWORD dwForwardDest;  // network byte order, as every address here
  DWORD dwForwardMask;
  DWORD dwForwardPolicy;
  DWORD dwForwardNextHop;
  DWORD dwForwardIfIndex;
  DWORD dwForwardType;  // 3 direct, 4 indirect
  DWORD dwForwardProto;
  DWORD dwForwardAge;
  DWORD dwForwardNextHopAS;
  DWORD dwForwardMetric1;
  DWORD dwForwardMetric2;
  DWORD dwForwardMetric3;
  DWORD dwForwardMetric4;
  DWORD dwForwardMetric5;
};
struct MIB_IPFORWARDTABLE {
  DWORD dwNumEntries;
  MIB_IPFORWARDROW table[1];
};

#define MAX_INTERFACE_NAME_LEN 256
#define MAXLEN_PHYSADDR 8
#define MAXLEN_IFDESCR 256

struct MIB_IFROW {
  WCHAR wszName[MAX_INTERFACE_NAME_LEN];
  DWORD dwIndex;
  DWORD dwType;
  DWORD dwMtu;
  DWORD dwSpeed;
  DWORD dwPhysAddrLen;
  BYTE bPhysAddr[MAXLEN_PHYSADDR];
  DWORD dwAdminStatus;
  DWORD dwOperStatus;
  DWORD dwLastChange;
  DWORD dwInOctets;
  DWORD dwInUcastPkts;
  DWORD dwInNUcastPkts;
  DWORD dwInDiscards;
  DWORD dwInErrors;
  DWORD dwInUnknownProtos;
  DWORD dwOutOctets;
  DWORD dwOutUcastPkts;
  DWORD dwOutNUcastPkts;
  DWORD dwOutDiscards;
  DWORD dwOutErrors;
  DWORD dwOutQLen;
  DWORD dwDescrLen;
  BYTE bDescr[MAXLEN_IFDESCR];
};
struct MIB_IFTABLE {
  DWORD dwNumEntries;
  MIB_IFROW table[1];
};

struct MIB_IPADDRROW {
  DWORD dwAddr;
  DWORD dwIndex;
  DWORD dwMask;
  DWORD dwBCastAddr;
  DWORD dwReasmSize;
  unsigned short unused1;
  unsigned short wType;
};
struct MIB_IPADDRTABLE {
  DWORD dwNumEntries;
  MIB_IPADDRROW table[1];
};

#pragma pack(pop)

static_assert(sizeof(MIB_IPFORWARDROW) == 56);
static_assert(sizeof(MIB_IFROW) == 860);
static_assert(sizeof(MIB_IPADDRROW) == 24);
static_assert(offsetof(MIB_IFTABLE, table) == 4);

// The tables of the machine's IPv4 routes (the kernel's), interfaces and
// addresses. With no table or a size below what is needed: the size needed
// and ERROR_INSUFFICIENT_BUFFER. bOrder sorts routes by destination,
// interfaces by index and addresses by address (as numbers).
VELWIN_API DWORD WINAPI GetIpForwardTable(MIB_IPFORWARDTABLE* pIpForwardTable, ULONG* pdwSize, BOOL bOrder);
VELWIN_API DWORD WINAPI GetIfTable(MIB_IFTABLE* pIfTable, ULONG* pdwSize, BOOL bOrder);
VELWIN_API DWORD WINAPI GetIpAddrTable(MIB_IPADDRTABLE* pIpAddrTable, ULONG* pdwSize, BOOL bOrder);
// The number of interfaces (every interface, as GetIfTable lists them).
VELWIN_API DWORD WINAPI GetNumberOfInterfaces(DWORD* pdwNumIf);

using LPFN_GETIPFORWARDTABLE = DWORD(WINAPI*)(MIB_IPFORWARDTABLE*, ULONG*, BOOL);
using LPFN_GETIFTABLE = DWORD(WINAPI*)(MIB_IFTABLE*, ULONG*, BOOL);
using LPFN_GETIPADDRTABLE = DWORD(WINAPI*)(MIB_IPADDRTABLE*, ULONG*, BOOL);
using LPFN_GETNUMBEROFINTERFACES = DWORD(WINAPI*)(DWORD*);

// Adapters with an IPv4 address, each with its IPv4 addresses and masks.
// ERROR_NO_DATA without any; ERROR_BUFFER_OVERFLOW with the size needed.
VELWIN_API ULONG WINAPI GetAdaptersInfo(IP_ADAPTER_INFO* AdapterInfo, ULONG* SizePointer);
// Every adapter, with its unicast addresses of the family (WS_AF_UNSPEC,
// WS_AF_INET or WS_AF_INET6) unless GAA_FLAG_SKIP_UNICAST; the other flags
// are accepted and change nothing. Adapter names are the host's interface
// names; descriptions, DNS and prefixes are left empty.
VELWIN_API ULONG WINAPI GetAdaptersAddresses(ULONG Family, ULONG Flags, void* Reserved,
                                             IP_ADAPTER_ADDRESSES* AdapterAddresses, ULONG* SizePointer);
// The index of the interface the host would send from towards the address
// (a scoped IPv6 address names it itself); ERROR_NOT_FOUND when no route.
VELWIN_API DWORD WINAPI GetBestInterfaceEx(SOCKADDR* pDestAddr, DWORD* pdwBestIfIndex);

using LPFN_GETADAPTERSINFO = ULONG(WINAPI*)(IP_ADAPTER_INFO*, ULONG*);
using LPFN_GETADAPTERSADDRESSES = ULONG(WINAPI*)(ULONG, ULONG, void*, IP_ADAPTER_ADDRESSES*, ULONG*);
using LPFN_GETBESTINTERFACEEX = DWORD(WINAPI*)(SOCKADDR*, DWORD*);

namespace velwin::net {

struct LocalAddress {
  int family = 0;  // WS_AF_INET or WS_AF_INET6
  uint8_t bytes[16] = {};
  uint32_t scope_id = 0;
  uint8_t prefix_length = 0;
};

struct LocalInterface {
  std::string name;
  uint32_t index = 0;
  uint32_t type = 0;  // IF_TYPE_...
  bool up = true;
  std::vector<uint8_t> mac;
  std::vector<LocalAddress> addresses;
};

using LocalInterfaceQuery = std::vector<LocalInterface> (*)();

// One IPv4 route of the host: addresses as their four bytes in order.
struct LocalRoute {
  uint8_t destination[4] = {};
  uint8_t mask[4] = {};
  uint8_t gateway[4] = {};
  uint32_t interface_index = 0;
  uint32_t metric = 0;
};
using LocalRouteQuery = std::vector<LocalRoute> (*)();

// The host's interfaces, as the IP helper and the host's own addresses see
// them: getifaddrs, or what a test put in its place.
VELWIN_EXPORT std::vector<LocalInterface> QueryLocalInterfaces();
// Null puts the host's own query back.
VELWIN_EXPORT void SetLocalInterfaceQueryForTesting(LocalInterfaceQuery query);
// The host's IPv4 routes (/proc/net/route), or what a test put in place.
VELWIN_EXPORT std::vector<LocalRoute> QueryLocalRoutes();
VELWIN_EXPORT void SetLocalRouteQueryForTesting(LocalRouteQuery query);

}  // namespace velwin::net
