#pragma once
// Winsock name services of the emulated machine: start-up, the host's own
// name and addresses, and name/address translation, with the Windows
// structure layouts and constants (AF_INET6 is 23 here).
//
// The host's addresses are the machine setting "net.addresses" (IPv4 and
// IPv6 literals separated by commas, in adapter order) when it is set, else
// the real interfaces' addresses other than loopback (loopback alone when
// there is none). The host name is the computer name ("machine.name").
//
// The functions whose names the C library also uses are exported as
// velsys_<name>: exporting gethostname or getaddrinfo themselves would
// replace the C library's for the whole process. GetProcAddress on
// "ws2_32.dll" finds them under their Windows names.
#include "velwin/win_error.h"
#include "velwin/win_types.h"

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))

#define WS_AF_UNSPEC 0
#define WS_AF_INET 2
#define WS_AF_INET6 23
#define WS_AI_PASSIVE 0x00000001
#define WS_AI_CANONNAME 0x00000002
#define WS_AI_NUMERICHOST 0x00000004
#define WS_NI_NUMERICHOST 0x02
#define WS_NI_NUMERICSERV 0x08
#define WS_INADDR_NONE 0xffffffffu
#define NI_MAXHOST 1025
#define SOCKET_ERROR (-1)

#define WSAEFAULT 10014L
#define WSAEINVAL 10022L
#define WSAEAFNOSUPPORT 10047L
#define WSASYSNOTREADY 10091L
#define WSAVERNOTSUPPORTED 10092L
#define WSANOTINITIALISED 10093L
#define WSAHOST_NOT_FOUND 11001L
#define WSANO_DATA 11004L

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

#pragma pack(pop)

static_assert(sizeof(void*) != 8 || sizeof(WSADATA) == 408);
static_assert(sizeof(SOCKADDR_IN) == 16);
static_assert(sizeof(SOCKADDR_IN6) == 28);
static_assert(sizeof(void*) != 8 || sizeof(ADDRINFOA) == 48);
static_assert(sizeof(void*) != 8 || sizeof(HOSTENT) == 32);

// Versions 1.0 to 2.2 are granted (the lower of the asked and 2.2); each
// successful start-up needs one clean-up.
VELWIN_API int WINAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData);
VELWIN_API int WINAPI WSACleanup();
VELWIN_API int WINAPI WSAGetLastError();

// ws2_32's gethostname, gethostbyname, inet_ntoa, inet_addr, getaddrinfo,
// getnameinfo and freeaddrinfo. The HOSTENT and inet_ntoa's text live per
// thread until its next call. getnameinfo answers numeric hosts only
// (NI_NUMERICHOST); asked for a name it fails with WSAHOST_NOT_FOUND.
VELWIN_API int WINAPI velsys_gethostname(char* name, int namelen);
VELWIN_API HOSTENT* WINAPI velsys_gethostbyname(const char* name);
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
using LPFN_GETHOSTNAME = int(WINAPI*)(char*, int);
using LPFN_GETHOSTBYNAME = HOSTENT*(WINAPI*)(const char*);
using LPFN_INET_NTOA = char*(WINAPI*)(WS_IN_ADDR);
using LPFN_INET_ADDR = ULONG(WINAPI*)(const char*);
using LPFN_GETADDRINFO = int(WINAPI*)(const char*, const char*, const ADDRINFOA*, PADDRINFOA*);
using LPFN_GETNAMEINFO = int(WINAPI*)(const SOCKADDR*, int, char*, DWORD, char*, DWORD, int);
using LPFN_FREEADDRINFO = void(WINAPI*)(PADDRINFOA);
