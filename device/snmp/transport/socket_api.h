#pragma once
// Run-time binding of the socket library and the IP helper: each is loaded
// on first need and every function the library uses is bound by name into
// process-wide pointers, so that a system lacking the newer functions still
// runs (the resolver functions decide the IPv6 capability).
#include "velwin/iphlpapi.h"
#include "velwin/win_types.h"
#include "velwin/winsock.h"

// Loads a library from the system folder, respectively by its bare name.
// Mode 1: LoadLibraryW only; 2: LoadLibraryExW with
// LOAD_WITH_ALTERED_SEARCH_PATH only; else the first, then the second.
HMODULE PmcLoadSystemDll(const char* name, int mode);
HMODULE PmcLoadLibrary(const char* name, int mode);
void PmcFreeLibrary(HMODULE module);

namespace NPmcSocketAPI {
int set_api(HMODULE module);

inline LPFN_WSASTARTUP WSAStartup = nullptr;
inline LPFN_WSACLEANUP WSACleanup = nullptr;
inline LPFN_WSAGETLASTERROR WSAGetLastError = nullptr;
inline LPFN_SOCKET socket = nullptr;
inline LPFN_BIND bind = nullptr;
inline LPFN_HTONS htons = nullptr;
inline LPFN_NTOHS ntohs = nullptr;
inline LPFN_GETSOCKNAME getsockname = nullptr;
inline LPFN_GETHOSTNAME gethostname = nullptr;
inline LPFN_GETHOSTBYNAME gethostbyname = nullptr;
inline LPFN_GETSOCKOPT getsockopt = nullptr;
inline LPFN_SETSOCKOPT setsockopt = nullptr;
inline LPFN_INET_ADDR inet_addr = nullptr;
inline LPFN_INET_NTOA inet_ntoa = nullptr;
inline LPFN_SENDTO sendto = nullptr;
inline LPFN_RECVFROM recvfrom = nullptr;
inline LPFN_SELECT select = nullptr;
inline LPFN_CLOSESOCKET closesocket = nullptr;
inline LPFN_GETHOSTBYADDR gethostbyaddr = nullptr;
inline LPFN_GETSERVBYNAME getservbyname = nullptr;
inline LPFN_HTONL htonl = nullptr;
inline LPFN_NTOHL ntohl = nullptr;
inline LPFN_CONNECT connect = nullptr;
inline LPFN_LISTEN listen = nullptr;
inline LPFN_IOCTLSOCKET ioctlsocket = nullptr;
inline LPFN_RECV recv = nullptr;
inline LPFN_SEND send = nullptr;
inline LPFN_ACCEPT accept = nullptr;
inline LPFN_WSAFDISSET WSAFDIsSet = nullptr;
inline LPFN_GETADDRINFO getaddrinfo = nullptr;
inline LPFN_GETNAMEINFO getnameinfo = nullptr;
inline LPFN_FREEADDRINFO freeaddrinfo = nullptr;
}  // namespace NPmcSocketAPI

namespace NPmcIpHelpAPI {
int set_api(HMODULE module);

inline LPFN_GETBESTINTERFACEEX GetBestInterfaceEx = nullptr;
inline LPFN_GETADAPTERSINFO GetAdaptersInfo = nullptr;
inline LPFN_GETADAPTERSADDRESSES GetAdaptersAddresses = nullptr;
}  // namespace NPmcIpHelpAPI

// Loads and binds the socket library once: 0, -10, or the binding's failure.
int PmcSocketApiAvailable();
// Whether the bound socket library has the resolver functions.
bool PmcSocketApiHasIpv6();
// Load and bind once, then start the library at version 2.2 (respectively
// 1.1). Each successful start is paired with one PmcStopWinsock.
int PmcStartWinsock();
int PmcStartWinsock11();
void PmcStopWinsock();
// Loads "iphlpapi.dll" once: 0, or -10.
int PmcLoadIpHelper();

// For tests: the system folder to load from (null: the machine's), the
// lookup the bindings use in place of GetProcAddress (null: GetProcAddress),
// and forgetting both bindings so that the next call loads again.
using PmcProcLookup = FARPROC (*)(HMODULE module, const char* name);
void PmcSetSystemDirectoryForTesting(const WCHAR* directory);
void PmcSetProcLookupForTesting(PmcProcLookup lookup);
void PmcResetSocketApiForTesting();
