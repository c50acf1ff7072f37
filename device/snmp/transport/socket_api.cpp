#include "transport/socket_api.h"

#include <cstring>
#include <iterator>
#include <mutex>
#include <string>

#include "common/pmc_result.h"
#include "log/log_manager.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/utf.h"

namespace {

std::u16string g_directory_override;
bool g_directory_overridden = false;
PmcProcLookup g_lookup = nullptr;

UINT SystemDirectory(WCHAR* buffer, UINT size) {
  if (!g_directory_overridden) return GetSystemDirectoryW(buffer, size);
  const std::u16string& dir = g_directory_override;
  if (dir.size() + 1 > size) return static_cast<UINT>(dir.size() + 1);
  std::memcpy(buffer, dir.c_str(), (dir.size() + 1) * sizeof(WCHAR));
  return static_cast<UINT>(dir.size());
}

HMODULE LoadByMode(const std::u16string& path, int mode) {
  if (mode == 1) return LoadLibraryW(path.c_str());
  if (mode == 2) return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (HMODULE module = LoadLibraryW(path.c_str())) return module;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC Lookup(HMODULE module, const char* name) {
  return g_lookup ? g_lookup(module, name) : GetProcAddress(module, name);
}

}  // namespace

void PmcSetSystemDirectoryForTesting(const WCHAR* directory) {
  g_directory_overridden = directory != nullptr;
  g_directory_override = directory ? directory : u"";
}

void PmcSetProcLookupForTesting(PmcProcLookup lookup) { g_lookup = lookup; }

HMODULE PmcLoadSystemDll(const char* name, int mode) {
  if (!name) return nullptr;
  WCHAR system[261];
  const UINT n = SystemDirectory(system, 261);
  if (n == 0 || n > 261) return nullptr;
  std::u16string path(system, n);
  path += u'\\';
  path += velwin::ToUtf16(name);
  if (path.size() >= 260) return nullptr;
  return LoadByMode(path, mode);
}

HMODULE PmcLoadLibrary(const char* name, int mode) {
  if (!name) return nullptr;
  return LoadByMode(velwin::ToUtf16(name), mode);
}

void PmcFreeLibrary(HMODULE module) {
  if (module) FreeLibrary(module);
}

// ---- the socket library ----

namespace {

struct Entry {
  const char* name;
  void** slot;
};

#define PMC_SLOT(ns, member, text) Entry{text, reinterpret_cast<void**>(&ns::member)}

const Entry kRequired[] = {
    PMC_SLOT(NPmcSocketAPI, WSAStartup, "WSAStartup"),     PMC_SLOT(NPmcSocketAPI, WSACleanup, "WSACleanup"),
    PMC_SLOT(NPmcSocketAPI, WSAGetLastError, "WSAGetLastError"), PMC_SLOT(NPmcSocketAPI, socket, "socket"),
    PMC_SLOT(NPmcSocketAPI, bind, "bind"),                 PMC_SLOT(NPmcSocketAPI, htons, "htons"),
    PMC_SLOT(NPmcSocketAPI, ntohs, "ntohs"),               PMC_SLOT(NPmcSocketAPI, getsockname, "getsockname"),
    PMC_SLOT(NPmcSocketAPI, gethostname, "gethostname"),   PMC_SLOT(NPmcSocketAPI, gethostbyname, "gethostbyname"),
    PMC_SLOT(NPmcSocketAPI, getsockopt, "getsockopt"),     PMC_SLOT(NPmcSocketAPI, setsockopt, "setsockopt"),
    PMC_SLOT(NPmcSocketAPI, inet_addr, "inet_addr"),       PMC_SLOT(NPmcSocketAPI, inet_ntoa, "inet_ntoa"),
    PMC_SLOT(NPmcSocketAPI, sendto, "sendto"),             PMC_SLOT(NPmcSocketAPI, recvfrom, "recvfrom"),
    PMC_SLOT(NPmcSocketAPI, select, "select"),             PMC_SLOT(NPmcSocketAPI, closesocket, "closesocket"),
    PMC_SLOT(NPmcSocketAPI, gethostbyaddr, "gethostbyaddr"), PMC_SLOT(NPmcSocketAPI, getservbyname, "getservbyname"),
    PMC_SLOT(NPmcSocketAPI, htonl, "htonl"),               PMC_SLOT(NPmcSocketAPI, ntohl, "ntohl"),
    PMC_SLOT(NPmcSocketAPI, connect, "connect"),           PMC_SLOT(NPmcSocketAPI, listen, "listen"),
    PMC_SLOT(NPmcSocketAPI, ioctlsocket, "ioctlsocket"),   PMC_SLOT(NPmcSocketAPI, recv, "recv"),
    PMC_SLOT(NPmcSocketAPI, send, "send"),                 PMC_SLOT(NPmcSocketAPI, accept, "accept"),
    PMC_SLOT(NPmcSocketAPI, WSAFDIsSet, "__WSAFDIsSet"),
};
static_assert(std::size(kRequired) == 29);

const Entry kOptional[] = {
    PMC_SLOT(NPmcSocketAPI, getaddrinfo, "getaddrinfo"),
    PMC_SLOT(NPmcSocketAPI, getnameinfo, "getnameinfo"),
    PMC_SLOT(NPmcSocketAPI, freeaddrinfo, "freeaddrinfo"),
};

const Entry kIpHelper[] = {
    PMC_SLOT(NPmcIpHelpAPI, GetBestInterfaceEx, "GetBestInterfaceEx"),
    PMC_SLOT(NPmcIpHelpAPI, GetAdaptersInfo, "GetAdaptersInfo"),
    PMC_SLOT(NPmcIpHelpAPI, GetAdaptersAddresses, "GetAdaptersAddresses"),
};

#undef PMC_SLOT

std::mutex g_socket_lock;
HMODULE g_socket_module = nullptr;
bool g_ipv6 = false;
std::mutex g_iphelp_lock;
HMODULE g_iphelp_module = nullptr;

void Unbind(const Entry* entries, size_t n) {
  for (size_t i = 0; i < n; ++i) *entries[i].slot = nullptr;
}

void* Bind(HMODULE module, const char* name) { return reinterpret_cast<void*>(Lookup(module, name)); }

PmcLogger* SocketLogger() { return PmcModuleLogger("socket"); }

int LoadSocketLibrary() {
  std::lock_guard lock(g_socket_lock);
  if (g_socket_module) return 0;
  HMODULE module = PmcLoadSystemDll("ws2_32.dll", 0);
  if (!module) module = PmcLoadSystemDll("wsock32.dll", 0);
  if (!module) return kPmcSystemError;
  if (int r = NPmcSocketAPI::set_api(module)) {
    Unbind(kRequired, std::size(kRequired));
    Unbind(kOptional, std::size(kOptional));
    PmcFreeLibrary(module);
    return r;
  }
  g_socket_module = module;
  return 0;
}

int Start(WORD version, const char* text) {
  if (int r = LoadSocketLibrary()) return r;
  WSADATA data;
  if (NPmcSocketAPI::WSAStartup(version, &data) != 0) {
    SocketLogger()->Output(kPmcLogError, "fail WSAStartup(%s). WSAGetLastError()=%d", text,
                           NPmcSocketAPI::WSAGetLastError());
    return kPmcSystemError;
  }
  return 0;
}

}  // namespace

int NPmcSocketAPI::set_api(HMODULE module) {
  PmcTraceScope trace("NPmcSocketAPI::set_api", SocketLogger());
  for (const Entry& entry : kRequired) {
    *entry.slot = Bind(module, entry.name);
    if (!*entry.slot) {
      SocketLogger()->Output(kPmcLogError, "[NPmcSocketAPI::set_api] fail GetProcAddress \"%s\": GetLastError()=%d",
                             entry.name, static_cast<int>(GetLastError()));
      return kPmcSystemError;
    }
  }
  for (const Entry& entry : kOptional) {
    *entry.slot = Bind(module, entry.name);
    if (!*entry.slot) {
      const DWORD error = GetLastError();
      if (error == ERROR_MOD_NOT_FOUND || error == ERROR_PROC_NOT_FOUND) {
        g_ipv6 = false;
        return 0;
      }
      SocketLogger()->Output(kPmcLogError, "[NPmcSocketAPI::set_api] fail GetProcAddress \"%s\": GetLastError()=%d",
                             entry.name, static_cast<int>(error));
      return kPmcSystemError;
    }
  }
  g_ipv6 = true;
  return 0;
}

int NPmcIpHelpAPI::set_api(HMODULE module) {
  PmcTraceScope trace("NPmcIpHelpAPI::set_api", SocketLogger());
  for (const Entry& entry : kIpHelper) {
    *entry.slot = Bind(module, entry.name);
    if (!*entry.slot)
      SocketLogger()->Output(kPmcLogError, "[NPmcIpHelpAPI::set_api] fail GetProcAddress \"%s\": GetLastError()=%d",
                             entry.name, static_cast<int>(GetLastError()));
  }
  return 0;
}

int PmcSocketApiAvailable() { return LoadSocketLibrary(); }

bool PmcSocketApiHasIpv6() { return LoadSocketLibrary() == 0 && g_ipv6; }

int PmcStartWinsock() { return Start(0x0202, "2.2"); }
int PmcStartWinsock11() { return Start(0x0101, "1.1"); }

void PmcStopWinsock() {
  if (g_socket_module && NPmcSocketAPI::WSACleanup) NPmcSocketAPI::WSACleanup();
}

int PmcLoadIpHelper() {
  std::lock_guard lock(g_iphelp_lock);
  if (g_iphelp_module) return 0;
  HMODULE module = PmcLoadLibrary("iphlpapi.dll", 0);
  if (!module) return kPmcSystemError;
  NPmcIpHelpAPI::set_api(module);
  g_iphelp_module = module;
  return 0;
}

void PmcResetSocketApiForTesting() {
  {
    std::lock_guard lock(g_socket_lock);
    PmcFreeLibrary(g_socket_module);
    g_socket_module = nullptr;
    g_ipv6 = false;
    Unbind(kRequired, std::size(kRequired));
    Unbind(kOptional, std::size(kOptional));
  }
  std::lock_guard lock(g_iphelp_lock);
  PmcFreeLibrary(g_iphelp_module);
  g_iphelp_module = nullptr;
  Unbind(kIpHelper, std::size(kIpHelper));
}
