#pragma once
// Winsock (ws2_32.dll, wsock32.dll) of the emulated machine, with the
// Windows structure layouts, constants and error codes, over POSIX sockets.
// A SOCKET is the host's file descriptor.
//
// The host name is the computer name ("machine.name"). The host's own
// addresses are the machine setting "net.addresses" (IPv4 and IPv6 literals
// separated by commas, in adapter order) when it is set, else the addresses
// of the local interfaces that are up, other than loopback (loopback alone
// when there is none; see velwin/iphlpapi.h). Other names go to the host's
// resolver.
//
// Every function whose name the C library also uses is exported as
// velsys_<name>: exporting socket or getaddrinfo themselves would replace
// the C library's for the whole process. GetProcAddress on "ws2_32.dll"
// finds them under their Windows names. Constants whose names the C library
// headers also define carry a WS_ prefix.
#include <cstddef>
#include <cstdint>

#include "velwin/win_error.h"
#include "velwin/win_types.h"

using SOCKET = UINT_PTR;
#define INVALID_SOCKET (~static_cast<SOCKET>(0))
#define SOCKET_ERROR (-1)

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))

// Address families, socket types, protocols.
#define WS_AF_UNSPEC 0
#define WS_AF_INET 2
#define WS_AF_IPX 6
#define WS_AF_INET6 23
#define WS_SOCK_STREAM 1
#define WS_SOCK_DGRAM 2
#define NSPROTO_IPX 1000

// Socket options (levels and names).
#define WS_SOL_SOCKET 0xffff
#define WS_SO_REUSEADDR 0x0004
#define WS_SO_BROADCAST 0x0020
#define WS_SO_SNDBUF 0x1001
#define WS_SO_RCVBUF 0x1002
#define WS_SO_ERROR 0x1007
#define WS_SO_TYPE 0x1008
#define WS_IPPROTO_IP 0
#define WS_IP_MULTICAST_IF 9
#define WS_IP_MULTICAST_TTL 10
#define WS_IP_MULTICAST_LOOP 11
#define WS_IP_ADD_MEMBERSHIP 12
#define WS_IPPROTO_IPV6 41
#define WS_IPV6_MULTICAST_IF 9
#define WS_IPV6_MULTICAST_HOPS 10
#define WS_IPV6_MULTICAST_LOOP 11
#define WS_IPV6_ADD_MEMBERSHIP 12
#define WS_IPV6_V6ONLY 27

// ioctlsocket commands.
#define WS_FIONBIO static_cast<long>(0x8004667Eu)
#define WS_FIONREAD 0x4004667FL

// Resolver flags.
#define WS_AI_PASSIVE 0x00000001
#define WS_AI_CANONNAME 0x00000002
#define WS_AI_NUMERICHOST 0x00000004
#define WS_AI_NUMERICSERV 0x00000008
#define WS_NI_NOFQDN 0x01
#define WS_NI_NUMERICHOST 0x02
#define WS_NI_NAMEREQD 0x04
#define WS_NI_NUMERICSERV 0x08
#define WS_NI_DGRAM 0x10
#define WS_INADDR_NONE 0xffffffffu
#define NI_MAXHOST 1025
#define NI_MAXSERV 32

// Errors (WSAGetLastError and the resolver's results).
#define WSA_NOT_ENOUGH_MEMORY 8L
#define WSAEINTR 10004L
#define WSAEBADF 10009L
#define WSAEACCES 10013L
#define WSAEFAULT 10014L
#define WSAEINVAL 10022L
#define WSAEMFILE 10024L
#define WSAEWOULDBLOCK 10035L
#define WSAENOTSOCK 10038L
#define WSAEMSGSIZE 10040L
#define WSAENOPROTOOPT 10042L
#define WSAEPROTONOSUPPORT 10043L
#define WSAESOCKTNOSUPPORT 10044L
#define WSAEOPNOTSUPP 10045L
#define WSAEAFNOSUPPORT 10047L
#define WSAEADDRINUSE 10048L
#define WSAEADDRNOTAVAIL 10049L
#define WSAENETDOWN 10050L
#define WSAENETUNREACH 10051L
#define WSAECONNRESET 10054L
#define WSAENOBUFS 10055L
#define WSAENOTCONN 10057L
#define WSAETIMEDOUT 10060L
#define WSAEHOSTUNREACH 10065L
#define WSASYSNOTREADY 10091L
#define WSAVERNOTSUPPORTED 10092L
#define WSANOTINITIALISED 10093L
#define WSATYPE_NOT_FOUND 10109L
#define WSAHOST_NOT_FOUND 11001L
#define WSATRY_AGAIN 11002L
#define WSANO_RECOVERY 11003L
#define WSANO_DATA 11004L

#define FD_SETSIZE_WS 64

#pragma pack(push, 8)

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
using LPWSADATA = WSADATA*;

struct WS_IN_ADDR {
  ULONG S_addr;  // network byte order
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
  short s_port;  // network byte order
};

struct SOCKADDR {
  USHORT sa_family;
  CHAR sa_data[14];
};

struct SOCKADDR_IN {
  USHORT sin_family;
  USHORT sin_port;
  WS_IN_ADDR sin_addr;
  CHAR sin_zero[8];
};

struct SOCKADDR_IN6 {
  USHORT sin6_family;
  USHORT sin6_port;
  ULONG sin6_flowinfo;
  BYTE sin6_addr[16];
  ULONG sin6_scope_id;
};

struct SOCKADDR_IPX {
  SHORT sa_family;
  BYTE sa_netnum[4];
  BYTE sa_nodenum[6];
  USHORT sa_socket;
};

struct SOCKADDR_STORAGE {
  SHORT ss_family;
  CHAR ss_pad1[6];
  LONGLONG ss_align;
  CHAR ss_pad2[112];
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
using PADDRINFOA = ADDRINFOA*;

struct WS_FD_SET {
  UINT fd_count;
  SOCKET fd_array[FD_SETSIZE_WS];
};

struct WS_TIMEVAL {
  LONG tv_sec;
  LONG tv_usec;
};

#pragma pack(pop)

static_assert(sizeof(void*) != 8 || sizeof(WSADATA) == 408);
static_assert(sizeof(SOCKADDR_IN) == 16);
static_assert(sizeof(SOCKADDR_IN6) == 28);
static_assert(sizeof(SOCKADDR_IPX) == 14);
static_assert(sizeof(SOCKADDR_STORAGE) == 128);
static_assert(sizeof(void*) != 8 || sizeof(ADDRINFOA) == 48);
static_assert(sizeof(void*) != 8 || sizeof(HOSTENT) == 32);
static_assert(sizeof(void*) != 8 || sizeof(SERVENT) == 32);
static_assert(sizeof(void*) != 8 || sizeof(WS_FD_SET) == 520);

// Versions 1.0 to 2.2 are granted (the lower of the asked and 2.2); each
// successful start-up needs one clean-up. Until then socket() and the name
// functions fail with WSANOTINITIALISED.
VELWIN_API int WINAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
VELWIN_API int WINAPI WSACleanup();
// The thread's last error (GetLastError): the host's errno and resolver
// codes are mapped to the Windows codes above.
VELWIN_API int WINAPI WSAGetLastError();

// Sockets. Windows address families and option numbers in, host ones
// behind. IPX sockets do not exist here (WSAEAFNOSUPPORT). A datagram longer
// than recvfrom's buffer fails with WSAEMSGSIZE; a refused datagram shows as
// WSAECONNRESET; nothing raises SIGPIPE.
VELWIN_API SOCKET WINAPI velsys_socket(int af, int type, int protocol);
VELWIN_API int WINAPI velsys_bind(SOCKET s, const SOCKADDR* name, int namelen);
VELWIN_API int WINAPI velsys_connect(SOCKET s, const SOCKADDR* name, int namelen);
VELWIN_API int WINAPI velsys_listen(SOCKET s, int backlog);
VELWIN_API SOCKET WINAPI velsys_accept(SOCKET s, SOCKADDR* addr, int* addrlen);
VELWIN_API int WINAPI velsys_getsockname(SOCKET s, SOCKADDR* name, int* namelen);
VELWIN_API int WINAPI velsys_getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
VELWIN_API int WINAPI velsys_setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
VELWIN_API int WINAPI ioctlsocket(SOCKET s, long cmd, ULONG* argp);
VELWIN_API int WINAPI velsys_send(SOCKET s, const char* buf, int len, int flags);
VELWIN_API int WINAPI velsys_recv(SOCKET s, char* buf, int len, int flags);
VELWIN_API int WINAPI velsys_sendto(SOCKET s, const char* buf, int len, int flags, const SOCKADDR* to, int tolen);
VELWIN_API int WINAPI velsys_recvfrom(SOCKET s, char* buf, int len, int flags, SOCKADDR* from, int* fromlen);
VELWIN_API int WINAPI velsys_select(int nfds, WS_FD_SET* readfds, WS_FD_SET* writefds, WS_FD_SET* exceptfds,
                                    const WS_TIMEVAL* timeout);
VELWIN_API int WINAPI __WSAFDIsSet(SOCKET fd, WS_FD_SET* set);
VELWIN_API int WINAPI closesocket(SOCKET s);
VELWIN_API USHORT WINAPI velsys_htons(USHORT hostshort);
VELWIN_API USHORT WINAPI velsys_ntohs(USHORT netshort);
VELWIN_API ULONG WINAPI velsys_htonl(ULONG hostlong);
VELWIN_API ULONG WINAPI velsys_ntohl(ULONG netlong);

// Names and addresses. The HOSTENT, SERVENT and inet_ntoa's text live per
// thread until its next call. getnameinfo asked for a name gives the
// computer name for the host's own addresses and asks the host's resolver
// for others.
VELWIN_API int WINAPI velsys_gethostname(char* name, int namelen);
VELWIN_API HOSTENT* WINAPI velsys_gethostbyname(const char* name);
VELWIN_API HOSTENT* WINAPI velsys_gethostbyaddr(const char* addr, int len, int type);
VELWIN_API SERVENT* WINAPI velsys_getservbyname(const char* name, const char* proto);
VELWIN_API char* WINAPI velsys_inet_ntoa(WS_IN_ADDR in);
VELWIN_API ULONG WINAPI velsys_inet_addr(const char* cp);
VELWIN_API int WINAPI velsys_getaddrinfo(const char* pNodeName, const char* pServiceName, const ADDRINFOA* pHints,
                                         PADDRINFOA* ppResult);
VELWIN_API int WINAPI velsys_getnameinfo(const SOCKADDR* pSockaddr, int SockaddrLength, char* pNodeBuffer,
                                         DWORD NodeBufferSize, char* pServiceBuffer, DWORD ServiceBufferSize, int Flags);
VELWIN_API void WINAPI velsys_freeaddrinfo(PADDRINFOA pAddrInfo);

// The Windows function types, for callers that bind them at run time.
using LPFN_WSASTARTUP = int(WINAPI*)(WORD, LPWSADATA);
using LPFN_WSACLEANUP = int(WINAPI*)();
using LPFN_WSAGETLASTERROR = int(WINAPI*)();
using LPFN_SOCKET = SOCKET(WINAPI*)(int, int, int);
using LPFN_BIND = int(WINAPI*)(SOCKET, const SOCKADDR*, int);
using LPFN_CONNECT = int(WINAPI*)(SOCKET, const SOCKADDR*, int);
using LPFN_LISTEN = int(WINAPI*)(SOCKET, int);
using LPFN_ACCEPT = SOCKET(WINAPI*)(SOCKET, SOCKADDR*, int*);
using LPFN_GETSOCKNAME = int(WINAPI*)(SOCKET, SOCKADDR*, int*);
using LPFN_GETSOCKOPT = int(WINAPI*)(SOCKET, int, int, char*, int*);
using LPFN_SETSOCKOPT = int(WINAPI*)(SOCKET, int, int, const char*, int);
using LPFN_IOCTLSOCKET = int(WINAPI*)(SOCKET, long, ULONG*);
using LPFN_SEND = int(WINAPI*)(SOCKET, const char*, int, int);
using LPFN_RECV = int(WINAPI*)(SOCKET, char*, int, int);
using LPFN_SENDTO = int(WINAPI*)(SOCKET, const char*, int, int, const SOCKADDR*, int);
using LPFN_RECVFROM = int(WINAPI*)(SOCKET, char*, int, int, SOCKADDR*, int*);
using LPFN_SELECT = int(WINAPI*)(int, WS_FD_SET*, WS_FD_SET*, WS_FD_SET*, const WS_TIMEVAL*);
using LPFN_WSAFDISSET = int(WINAPI*)(SOCKET, WS_FD_SET*);
using LPFN_CLOSESOCKET = int(WINAPI*)(SOCKET);
using LPFN_HTONS = USHORT(WINAPI*)(USHORT);
using LPFN_NTOHS = USHORT(WINAPI*)(USHORT);
using LPFN_HTONL = ULONG(WINAPI*)(ULONG);
using LPFN_NTOHL = ULONG(WINAPI*)(ULONG);
using LPFN_GETHOSTNAME = int(WINAPI*)(char*, int);
using LPFN_GETHOSTBYNAME = HOSTENT*(WINAPI*)(const char*);
using LPFN_GETHOSTBYADDR = HOSTENT*(WINAPI*)(const char*, int, int);
using LPFN_GETSERVBYNAME = SERVENT*(WINAPI*)(const char*, const char*);
using LPFN_INET_NTOA = char*(WINAPI*)(WS_IN_ADDR);
using LPFN_INET_ADDR = ULONG(WINAPI*)(const char*);
using LPFN_GETADDRINFO = int(WINAPI*)(const char*, const char*, const ADDRINFOA*, PADDRINFOA*);
using LPFN_GETNAMEINFO = int(WINAPI*)(const SOCKADDR*, int, char*, DWORD, char*, DWORD, int);
using LPFN_FREEADDRINFO = void(WINAPI*)(PADDRINFOA);
