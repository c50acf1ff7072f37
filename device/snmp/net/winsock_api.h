#pragma once
// The socket library and the IP helper as this library binds them at run
// time: Windows names, signatures, structure layouts and constants. The
// functions behind them (winsock_posix.cpp, ip_helper_posix.cpp) run on
// POSIX sockets and getifaddrs.
#include <cstddef>
#include <cstdint>

#include "velwin/win_types.h"

using SOCKET = uintptr_t;
inline constexpr SOCKET kInvalidSocket = ~SOCKET{0};
inline constexpr int kSocketError = -1;

namespace ws {
// Address families, socket types and protocols.
inline constexpr int kAfUnspec = 0;
inline constexpr int kAfInet = 2;
inline constexpr int kAfIpx = 6;
inline constexpr int kAfInet6 = 23;
inline constexpr int kSockStream = 1;
inline constexpr int kSockDgram = 2;
inline constexpr int kNsprotoIpx = 1000;
// Socket options.
inline constexpr int kSolSocket = 0xFFFF;
inline constexpr int kSoReuseAddr = 0x0004;
inline constexpr int kSoBroadcast = 0x0020;
inline constexpr int kSoSndBuf = 0x1001;
inline constexpr int kSoRcvBuf = 0x1002;
inline constexpr int kSoError = 0x1007;
inline constexpr int kSoType = 0x1008;
inline constexpr int kIpprotoIp = 0;
inline constexpr int kIpMulticastIf = 9;
inline constexpr int kIpMulticastTtl = 10;
inline constexpr int kIpMulticastLoop = 11;
inline constexpr int kIpAddMembership = 12;
inline constexpr int kIpprotoIpv6 = 41;
inline constexpr int kIpv6MulticastIf = 9;
inline constexpr int kIpv6MulticastHops = 10;
inline constexpr int kIpv6MulticastLoop = 11;
inline constexpr int kIpv6AddMembership = 12;
inline constexpr int kIpv6V6Only = 27;
// Resolver flags.
inline constexpr int kAiPassive = 0x01;
inline constexpr int kAiCanonName = 0x02;
inline constexpr int kAiNumericHost = 0x04;
inline constexpr int kAiNumericServ = 0x08;
inline constexpr int kNiNoFqdn = 0x01;
inline constexpr int kNiNumericHost = 0x02;
inline constexpr int kNiNameReqd = 0x04;
inline constexpr int kNiNumericServ = 0x08;
inline constexpr int kNiDgram = 0x10;
// ioctlsocket commands.
inline constexpr long kFionbio = static_cast<long>(0x8004667Eu);
inline constexpr long kFionread = 0x4004667F;
// Errors.
inline constexpr int kWsaEIntr = 10004;
inline constexpr int kWsaEBadf = 10009;
inline constexpr int kWsaEAcces = 10013;
inline constexpr int kWsaEFault = 10014;
inline constexpr int kWsaEInval = 10022;
inline constexpr int kWsaEMfile = 10024;
inline constexpr int kWsaEWouldBlock = 10035;
inline constexpr int kWsaENotSock = 10038;
inline constexpr int kWsaEMsgSize = 10040;
inline constexpr int kWsaENoProtoOpt = 10042;
inline constexpr int kWsaEProtoNoSupport = 10043;
inline constexpr int kWsaESocktNoSupport = 10044;
inline constexpr int kWsaEOpNotSupp = 10045;
inline constexpr int kWsaEAfNoSupport = 10047;
inline constexpr int kWsaEAddrInUse = 10048;
inline constexpr int kWsaEAddrNotAvail = 10049;
inline constexpr int kWsaENetDown = 10050;
inline constexpr int kWsaENetUnreach = 10051;
inline constexpr int kWsaEConnReset = 10054;
inline constexpr int kWsaENoBufs = 10055;
inline constexpr int kWsaENotConn = 10057;
inline constexpr int kWsaETimedOut = 10060;
inline constexpr int kWsaEHostUnreach = 10065;
inline constexpr int kWsaVerNotSupported = 10092;
inline constexpr int kWsaNotInitialised = 10093;
inline constexpr int kWsaTypeNotFound = 10109;
inline constexpr int kWsaHostNotFound = 11001;
inline constexpr int kWsaTryAgain = 11002;
inline constexpr int kWsaNoRecovery = 11003;
inline constexpr int kWsaNoData = 11004;
inline constexpr int kWsaNotEnoughMemory = 8;
// IP helper.
inline constexpr ULONG kIfTypeOther = 1;
inline constexpr ULONG kIfTypeEthernet = 6;
inline constexpr ULONG kIfTypeLoopback = 24;
inline constexpr ULONG kIfTypeIeee80211 = 71;
inline constexpr ULONG kIfTypeTunnel = 131;
inline constexpr ULONG kGaaSkipUnicast = 0x0001;
}  // namespace ws

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[257];
  char szSystemStatus[129];
};

struct SOCKADDR {
  uint16_t sa_family;
  char sa_data[14];
};

struct SOCKADDR_IN {
  int16_t sin_family;
  uint16_t sin_port;
  uint32_t sin_addr;
  char sin_zero[8];
};

struct SOCKADDR_IN6 {
  int16_t sin6_family;
  uint16_t sin6_port;
  uint32_t sin6_flowinfo;
  uint8_t sin6_addr[16];
  uint32_t sin6_scope_id;
};

struct SOCKADDR_IPX {
  int16_t sa_family;
  uint8_t sa_netnum[4];
  uint8_t sa_nodenum[6];
  uint16_t sa_socket;
};

// Large enough for every address kind (the library passes 128 bytes).
struct SOCKADDR_STORAGE_WS {
  int16_t ss_family;
  char data[126];
};

struct ADDRINFOA {
  int ai_flags;
  int ai_family;
  int ai_socktype;
  int ai_protocol;
  size_t ai_addrlen;
  char* ai_canonname;
  SOCKADDR* ai_addr;
  ADDRINFOA* ai_next;
};

struct HOSTENT {
  char* h_name;
  char** h_aliases;
  short h_addrtype;
  short h_length;
  char** h_addr_list;
};

struct SERVENT {
  char* s_name;
  char** s_aliases;
  char* s_proto;
  short s_port;
};

struct WS_FD_SET {
  unsigned int fd_count;
  SOCKET fd_array[64];
};

struct WS_TIMEVAL {
  LONG tv_sec;
  LONG tv_usec;
};

struct IN_ADDR_WS {
  uint32_t s_addr;
};

// ---- IP helper records ----

struct IP_ADDR_STRING {
  IP_ADDR_STRING* Next;
  char IpAddress[16];
  char IpMask[16];
  DWORD Context;
};

struct IP_ADAPTER_INFO {
  IP_ADAPTER_INFO* Next;
  DWORD ComboIndex;
  char AdapterName[260];
  char Description[132];
  UINT AddressLength;
  BYTE Address[8];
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

// The leading part of the system's record, in its order, as far as the
// library reads it.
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
  BYTE PhysicalAddress[8];
  DWORD PhysicalAddressLength;
  DWORD Flags;
  DWORD Mtu;
  DWORD IfType;
  int OperStatus;
  DWORD Ipv6IfIndex;
  DWORD ZoneIndices[16];
  void* FirstPrefix;
};

// ---- function types, as bound by name ----
namespace ws {
using WSAStartupFn = int (*)(WORD, WSADATA*);
using WSACleanupFn = int (*)();
using WSAGetLastErrorFn = int (*)();
using SocketFn = SOCKET (*)(int, int, int);
using BindFn = int (*)(SOCKET, const SOCKADDR*, int);
using HtonsFn = uint16_t (*)(uint16_t);
using NtohsFn = uint16_t (*)(uint16_t);
using GetSockNameFn = int (*)(SOCKET, SOCKADDR*, int*);
using GetHostNameFn = int (*)(char*, int);
using GetHostByNameFn = HOSTENT* (*)(const char*);
using GetSockOptFn = int (*)(SOCKET, int, int, char*, int*);
using SetSockOptFn = int (*)(SOCKET, int, int, const char*, int);
using InetAddrFn = ULONG (*)(const char*);
using InetNtoaFn = char* (*)(IN_ADDR_WS);
using SendToFn = int (*)(SOCKET, const char*, int, int, const SOCKADDR*, int);
using RecvFromFn = int (*)(SOCKET, char*, int, int, SOCKADDR*, int*);
using SelectFn = int (*)(int, WS_FD_SET*, WS_FD_SET*, WS_FD_SET*, const WS_TIMEVAL*);
using CloseSocketFn = int (*)(SOCKET);
using GetHostByAddrFn = HOSTENT* (*)(const char*, int, int);
using GetServByNameFn = SERVENT* (*)(const char*, const char*);
using HtonlFn = ULONG (*)(ULONG);
using NtohlFn = ULONG (*)(ULONG);
using ConnectFn = int (*)(SOCKET, const SOCKADDR*, int);
using ListenFn = int (*)(SOCKET, int);
using IoctlSocketFn = int (*)(SOCKET, long, ULONG*);
using RecvFn = int (*)(SOCKET, char*, int, int);
using SendFn = int (*)(SOCKET, const char*, int, int);
using AcceptFn = SOCKET (*)(SOCKET, SOCKADDR*, int*);
using WSAFDIsSetFn = int (*)(SOCKET, WS_FD_SET*);
using GetAddrInfoFn = int (*)(const char*, const char*, const ADDRINFOA*, ADDRINFOA**);
using GetNameInfoFn = int (*)(const SOCKADDR*, int, char*, DWORD, char*, DWORD, int);
using FreeAddrInfoFn = void (*)(ADDRINFOA*);
using GetBestInterfaceExFn = DWORD (*)(SOCKADDR*, DWORD*);
using GetAdaptersInfoFn = ULONG (*)(IP_ADAPTER_INFO*, ULONG*);
using GetAdaptersAddressesFn = ULONG (*)(ULONG, ULONG, void*, IP_ADAPTER_ADDRESSES*, ULONG*);
}  // namespace ws
