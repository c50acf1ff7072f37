#include "net/socket_api.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "common/pmc_result.h"
#include "log/log_manager.h"
#include "velwin/files.h"
#include "velwin/last_error.h"
#include "velwin/module.h"
#include "velwin/utf.h"

std::span<const PmcSystemLibrary> PmcBuiltinSystemLibraries();

struct PmcModule {
  const PmcSystemLibrary* library = nullptr;  // a system library
  HMODULE file = nullptr;                     // else a library file
};

namespace {

std::span<const PmcSystemLibrary> g_libraries_override;
bool g_libraries_overridden = false;
std::u16string g_directory_override;
bool g_directory_overridden = false;

// The system folder as Windows paths name it.
bool SameFolder(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i] == u'/' ? u'\\' : a[i];
    char16_t y = b[i] == u'/' ? u'\\' : b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}

UINT SystemDirectory(WCHAR* buffer, UINT size) {
  if (!g_directory_overridden) return GetSystemDirectoryW(buffer, size);
  const std::u16string& dir = g_directory_override;
  if (dir.size() + 1 > size) return static_cast<UINT>(dir.size() + 1);
  std::memcpy(buffer, dir.c_str(), (dir.size() + 1) * sizeof(WCHAR));
  return static_cast<UINT>(dir.size());
}

const PmcSystemLibrary* FindSystemLibrary(const char* file_name) {
  for (const PmcSystemLibrary& library : PmcSystemLibraries())
    if (EqualNoCase(library.name, file_name)) return &library;
  return nullptr;
}

// Loads a path or bare name: the system libraries by their file name in the
// system folder (or bare), anything else as a library file.
PmcModule* LoadPath(const std::u16string& path, DWORD flags) {
  const size_t slash = path.find_last_of(u"\\/");
  const std::u16string file = slash == std::u16string::npos ? path : path.substr(slash + 1);
  const std::u16string folder = slash == std::u16string::npos ? u"" : path.substr(0, slash);
  WCHAR system[261];
  const UINT n = SystemDirectory(system, 261);
  const bool in_system = folder.empty() || (n > 0 && n < 261 && SameFolder(folder, std::u16string_view(system, n)));
  if (in_system) {
    if (const PmcSystemLibrary* library = FindSystemLibrary(velwin::ToUtf8(file).c_str())) {
      auto* module = new (std::nothrow) PmcModule{library, nullptr};
      if (!module) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return module;
    }
    // A system library this machine lacks.
    if (EqualNoCase(velwin::ToUtf8(file).c_str(), "ws2_32.dll") || EqualNoCase(velwin::ToUtf8(file).c_str(), "wsock32.dll") ||
        EqualNoCase(velwin::ToUtf8(file).c_str(), "iphlpapi.dll")) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
  }
  HMODULE handle = flags == 0xFFFFFFFFu ? LoadLibraryW(path.c_str()) : LoadLibraryExW(path.c_str(), nullptr, flags);
  if (!handle) return nullptr;
  auto* module = new (std::nothrow) PmcModule{nullptr, handle};
  if (!module) FreeLibrary(handle);
  return module;
}

PmcModule* LoadByMode(const std::u16string& path, int mode) {
  if (mode == 1) return LoadPath(path, 0xFFFFFFFFu);
  if (mode == 2) return LoadPath(path, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (PmcModule* module = LoadPath(path, 0xFFFFFFFFu)) return module;
  return LoadPath(path, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

std::span<const PmcSystemLibrary> PmcSystemLibraries() {
  return g_libraries_overridden ? g_libraries_override : PmcBuiltinSystemLibraries();
}

void PmcSetSystemLibrariesForTesting(std::span<const PmcSystemLibrary> libraries) {
  g_libraries_override = libraries;
  g_libraries_overridden = !libraries.empty();
}

void PmcSetSystemDirectoryForTesting(const WCHAR* directory) {
  g_directory_overridden = directory != nullptr;
  g_directory_override = directory ? directory : u"";
}

PmcModule* PmcLoadSystemDll(const char* name, int mode) {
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

PmcModule* PmcLoadLibrary(const char* name, int mode) {
  if (!name) return nullptr;
  return LoadByMode(velwin::ToUtf16(name), mode);
}

void PmcFreeLibrary(PmcModule* module) {
  if (!module) return;
  if (module->file) FreeLibrary(module->file);
  delete module;
}

void (*PmcGetProcAddress(PmcModule* module, const char* name))() {
  if (!module || !name) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (module->file) return reinterpret_cast<void (*)()>(GetProcAddress(module->file, name));
  for (const PmcNamedProc& proc : module->library->procs)
    if (std::strcmp(proc.name, name) == 0) return proc.proc;
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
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
PmcModule* g_socket_module = nullptr;
bool g_ipv6 = false;
std::mutex g_iphelp_lock;
PmcModule* g_iphelp_module = nullptr;

void Unbind(const Entry* entries, size_t n) {
  for (size_t i = 0; i < n; ++i) *entries[i].slot = nullptr;
}

PmcLogger* SocketLogger() { return PmcModuleLogger("socket"); }

int LoadSocketLibrary() {
  std::lock_guard lock(g_socket_lock);
  if (g_socket_module) return 0;
  PmcModule* module = PmcLoadSystemDll("ws2_32.dll", 0);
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

int NPmcSocketAPI::set_api(PmcModule* module) {
  PmcTraceScope trace("NPmcSocketAPI::set_api", SocketLogger());
  for (const Entry& entry : kRequired) {
    *entry.slot = reinterpret_cast<void*>(PmcGetProcAddress(module, entry.name));
    if (!*entry.slot) {
      SocketLogger()->Output(kPmcLogError, "[NPmcSocketAPI::set_api] fail GetProcAddress \"%s\": GetLastError()=%d",
                             entry.name, static_cast<int>(GetLastError()));
      return kPmcSystemError;
    }
  }
  for (const Entry& entry : kOptional) {
    *entry.slot = reinterpret_cast<void*>(PmcGetProcAddress(module, entry.name));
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

int NPmcIpHelpAPI::set_api(PmcModule* module) {
  PmcTraceScope trace("NPmcIpHelpAPI::set_api", SocketLogger());
  for (const Entry& entry : kIpHelper) {
    *entry.slot = reinterpret_cast<void*>(PmcGetProcAddress(module, entry.name));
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
  PmcModule* module = PmcLoadLibrary("iphlpapi.dll", 0);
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
