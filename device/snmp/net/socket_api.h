#pragma once
// Run-time binding of the socket library and the IP helper: each is loaded
// on first need and every function the library uses is bound by name into
// process-wide pointers, so that a system lacking the newer functions still
// runs (the resolver functions decide the IPv6 capability).
#include <cstddef>
#include <span>

#include "net/winsock_api.h"
#include "velwin/win_types.h"

// A function that a system library exports, by name.
struct PmcNamedProc {
  const char* name;
  void (*proc)();
};

// A system library of this machine: its file name and its functions.
struct PmcSystemLibrary {
  const char* name;
  std::span<const PmcNamedProc> procs;
};

// A loaded module: one of the system libraries, or a library file.
struct PmcModule;

PmcModule* PmcLoadSystemDll(const char* name, int mode);
PmcModule* PmcLoadLibrary(const char* name, int mode);
void PmcFreeLibrary(PmcModule* module);
// A function of a module by name; null with ERROR_PROC_NOT_FOUND when absent.
void (*PmcGetProcAddress(PmcModule* module, const char* name))();

namespace NPmcSocketAPI {
int set_api(PmcModule* module);

inline ws::WSAStartupFn WSAStartup = nullptr;
inline ws::WSACleanupFn WSACleanup = nullptr;
inline ws::WSAGetLastErrorFn WSAGetLastError = nullptr;
inline ws::SocketFn socket = nullptr;
inline ws::BindFn bind = nullptr;
inline ws::HtonsFn htons = nullptr;
inline ws::NtohsFn ntohs = nullptr;
inline ws::GetSockNameFn getsockname = nullptr;
inline ws::GetHostNameFn gethostname = nullptr;
inline ws::GetHostByNameFn gethostbyname = nullptr;
inline ws::GetSockOptFn getsockopt = nullptr;
inline ws::SetSockOptFn setsockopt = nullptr;
inline ws::InetAddrFn inet_addr = nullptr;
inline ws::InetNtoaFn inet_ntoa = nullptr;
inline ws::SendToFn sendto = nullptr;
inline ws::RecvFromFn recvfrom = nullptr;
inline ws::SelectFn select = nullptr;
inline ws::CloseSocketFn closesocket = nullptr;
inline ws::GetHostByAddrFn gethostbyaddr = nullptr;
inline ws::GetServByNameFn getservbyname = nullptr;
inline ws::HtonlFn htonl = nullptr;
inline ws::NtohlFn ntohl = nullptr;
inline ws::ConnectFn connect = nullptr;
inline ws::ListenFn listen = nullptr;
inline ws::IoctlSocketFn ioctlsocket = nullptr;
inline ws::RecvFn recv = nullptr;
inline ws::SendFn send = nullptr;
inline ws::AcceptFn accept = nullptr;
inline ws::WSAFDIsSetFn WSAFDIsSet = nullptr;
inline ws::GetAddrInfoFn getaddrinfo = nullptr;
inline ws::GetNameInfoFn getnameinfo = nullptr;
inline ws::FreeAddrInfoFn freeaddrinfo = nullptr;
}  // namespace NPmcSocketAPI

namespace NPmcIpHelpAPI {
int set_api(PmcModule* module);

inline ws::GetBestInterfaceExFn GetBestInterfaceEx = nullptr;
inline ws::GetAdaptersInfoFn GetAdaptersInfo = nullptr;
inline ws::GetAdaptersAddressesFn GetAdaptersAddresses = nullptr;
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

// The system libraries of this machine (ws2_32.dll, wsock32.dll,
// iphlpapi.dll) and its system folder; tests replace them.
std::span<const PmcSystemLibrary> PmcSystemLibraries();
void PmcSetSystemLibrariesForTesting(std::span<const PmcSystemLibrary> libraries);
void PmcSetSystemDirectoryForTesting(const WCHAR* directory);
// Forgets both bindings so that the next call loads again.
void PmcResetSocketApiForTesting();

// The functions of this machine's socket library and IP helper, for tests
// that build a system lacking some of them.
std::span<const PmcNamedProc> PmcBuiltinSocketFunctions();
std::span<const PmcNamedProc> PmcBuiltinIpHelperFunctions();
