// Winsock's name services over the emulated machine's name and addresses,
// and the C library's resolver for other names.
#include "velwin/winsock.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/sysroot.h"

namespace {

std::atomic<int> g_startups{0};

bool Started() {
  if (g_startups.load() > 0) return true;
  SetLastError(WSANOTINITIALISED);
  return false;
}

struct Address {
  int family = 0;  // Windows value
  BYTE bytes[16] = {};
  ULONG scope = 0;
};

std::optional<Address> ParseLiteral(std::string text) {
  Address a;
  if (inet_pton(AF_INET, text.c_str(), a.bytes) == 1) {
    a.family = WS_AF_INET;
    return a;
  }
  if (const size_t pct = text.find('%'); pct != std::string::npos) {
    const std::string zone = text.substr(pct + 1);
    text.resize(pct);
    char* end = nullptr;
    a.scope = static_cast<ULONG>(std::strtoul(zone.c_str(), &end, 10));
    if (zone.empty() || *end) a.scope = if_nametoindex(zone.c_str());
  }
  if (inet_pton(AF_INET6, text.c_str(), a.bytes) == 1) {
    a.family = WS_AF_INET6;
    return a;
  }
  return std::nullopt;
}

std::vector<Address> MachineAddresses() {
  std::vector<Address> out;
  if (auto setting = velwin::GetMachineSetting("net.addresses")) {
    size_t at = 0;
    while (at <= setting->size()) {
      size_t comma = setting->find(',', at);
      if (comma == std::string::npos) comma = setting->size();
      std::string item = setting->substr(at, comma - at);
      while (!item.empty() && item.front() == ' ') item.erase(0, 1);
      while (!item.empty() && item.back() == ' ') item.pop_back();
      if (auto a = ParseLiteral(item)) out.push_back(*a);
      at = comma + 1;
    }
    return out;
  }
  std::vector<Address> loopback;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* it = list; it; it = it->ifa_next) {
      if (!it->ifa_addr || !(it->ifa_flags & IFF_UP)) continue;
      Address a;
      if (it->ifa_addr->sa_family == AF_INET) {
        a.family = WS_AF_INET;
        std::memcpy(a.bytes, &reinterpret_cast<sockaddr_in*>(it->ifa_addr)->sin_addr, 4);
      } else if (it->ifa_addr->sa_family == AF_INET6) {
        const auto* six = reinterpret_cast<sockaddr_in6*>(it->ifa_addr);
        a.family = WS_AF_INET6;
        std::memcpy(a.bytes, &six->sin6_addr, 16);
        a.scope = six->sin6_scope_id;
      } else {
        continue;
      }
      ((it->ifa_flags & IFF_LOOPBACK) ? loopback : out).push_back(a);
    }
    freeifaddrs(list);
  }
  return out.empty() ? loopback : out;
}

bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool IsOwnName(const char* name) {
  return !name || !*name || EqualNoCaseAscii(name, velwin::EmulatedComputerName());
}

// Addresses a name stands for: our own name gives the machine's, a literal
// itself, anything else what the resolver says.
std::vector<Address> Resolve(const char* name, int family, bool numericOnly) {
  if (name && *name) {
    if (auto literal = ParseLiteral(name)) return {*literal};
    if (numericOnly) return {};
  }
  if (IsOwnName(name)) return MachineAddresses();
  if (EqualNoCaseAscii(name, "localhost")) {
    std::vector<Address> local(2);
    local[0].family = WS_AF_INET;
    inet_pton(AF_INET, "127.0.0.1", local[0].bytes);
    local[1].family = WS_AF_INET6;
    local[1].bytes[15] = 1;
    return local;
  }
  addrinfo hints{};
  hints.ai_family = family == WS_AF_INET ? AF_INET : family == WS_AF_INET6 ? AF_INET6 : AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::vector<Address> out;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0) return out;
  for (addrinfo* it = found; it; it = it->ai_next) {
    Address a;
    if (it->ai_family == AF_INET) {
      a.family = WS_AF_INET;
      std::memcpy(a.bytes, &reinterpret_cast<sockaddr_in*>(it->ai_addr)->sin_addr, 4);
    } else if (it->ai_family == AF_INET6) {
      a.family = WS_AF_INET6;
      std::memcpy(a.bytes, &reinterpret_cast<sockaddr_in6*>(it->ai_addr)->sin6_addr, 16);
      a.scope = reinterpret_cast<sockaddr_in6*>(it->ai_addr)->sin6_scope_id;
    } else {
      continue;
    }
    out.push_back(a);
  }
  freeaddrinfo(found);
  return out;
}

struct HostEntry {
  HOSTENT entry{};
  std::string name;
  std::vector<std::array<char, 4>> addresses;
  std::vector<char*> list;
  char* noAliases = nullptr;
};

// One result per thread, as Winsock keeps it.
thread_local HostEntry t_host;
thread_local char t_ntoa[16];

// One block per result entry: the entry, its address and its name.
struct AddrInfoBlock {
  ADDRINFOA info;
  SOCKADDR_IN6 address;  // large enough for either family
  char name[NI_MAXHOST];
};

}  // namespace

int WINAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
  const BYTE major = LOBYTE(wVersionRequested);
  const BYTE minor = HIBYTE(wVersionRequested);
  if (major < 1) return WSAVERNOTSUPPORTED;
  if (!lpWSAData) return WSAEFAULT;
  *lpWSAData = WSADATA{};
  const WORD granted = (major > 2 || (major == 2 && minor >= 2)) ? MAKEWORD(2, 2) : wVersionRequested;
  lpWSAData->wVersion = granted;
  lpWSAData->wHighVersion = MAKEWORD(2, 2);
  std::strcpy(lpWSAData->szDescription, "WinSock 2.0");
  std::strcpy(lpWSAData->szSystemStatus, "Running");
  ++g_startups;
  return 0;
}

int WINAPI WSACleanup() {
  int count = g_startups.load();
  while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1)) {
  }
  if (count <= 0) return velwin::Fail(WSANOTINITIALISED, SOCKET_ERROR);
  return 0;
}

int WINAPI WSAGetLastError() { return static_cast<int>(GetLastError()); }

int WINAPI velsys_gethostname(char* name, int namelen) {
  if (!Started()) return SOCKET_ERROR;
  const std::string host = velwin::EmulatedComputerName();
  if (!name || namelen <= 0 || static_cast<size_t>(namelen) <= host.size()) return velwin::Fail(WSAEFAULT, SOCKET_ERROR);
  std::memcpy(name, host.c_str(), host.size() + 1);
  return 0;
}

HOSTENT* WINAPI velsys_gethostbyname(const char* name) {
  if (!Started()) return nullptr;
  HostEntry& h = t_host;
  h = HostEntry{};
  for (const Address& a : Resolve(name, WS_AF_INET, false)) {
    if (a.family != WS_AF_INET) continue;
    std::array<char, 4> bytes;
    std::memcpy(bytes.data(), a.bytes, 4);
    h.addresses.push_back(bytes);
  }
  if (h.addresses.empty()) return velwin::Fail(WSAHOST_NOT_FOUND, static_cast<HOSTENT*>(nullptr));
  h.name = name && *name ? name : velwin::EmulatedComputerName();
  for (auto& bytes : h.addresses) h.list.push_back(bytes.data());
  h.list.push_back(nullptr);
  h.entry.h_name = h.name.data();
  h.entry.h_aliases = &h.noAliases;
  h.entry.h_addrtype = WS_AF_INET;
  h.entry.h_length = 4;
  h.entry.h_addr_list = h.list.data();
  return &h.entry;
}

char* WINAPI velsys_inet_ntoa(WS_IN_ADDR in) {
  in_addr a;
  std::memcpy(&a, &in.S_addr, 4);
  if (!inet_ntop(AF_INET, &a, t_ntoa, sizeof t_ntoa)) return nullptr;
  return t_ntoa;
}

ULONG WINAPI velsys_inet_addr(const char* cp) {
  if (!cp) return WS_INADDR_NONE;
  return static_cast<ULONG>(::inet_addr(cp));
}

int WINAPI velsys_getaddrinfo(const char* pNodeName, const char* pServiceName, const ADDRINFOA* pHints,
                              PADDRINFOA* ppResult) {
  if (!ppResult) return WSAEINVAL;
  *ppResult = nullptr;
  if (!Started()) return WSANOTINITIALISED;
  const int family = pHints ? pHints->ai_family : WS_AF_UNSPEC;
  if (family != WS_AF_UNSPEC && family != WS_AF_INET && family != WS_AF_INET6) return WSAEAFNOSUPPORT;
  const int flags = pHints ? pHints->ai_flags : 0;
  USHORT port = 0;
  if (pServiceName && *pServiceName) {
    char* end = nullptr;
    const unsigned long p = std::strtoul(pServiceName, &end, 10);
    if (*end || p > 0xFFFF) return WSAHOST_NOT_FOUND;
    port = htons(static_cast<uint16_t>(p));
  }
  if (!pNodeName && !pServiceName) return WSAHOST_NOT_FOUND;
  // Without a node: the wildcard addresses to bind, else loopback.
  std::vector<Address> addresses;
  if (!pNodeName) {
    addresses.resize(2);
    addresses[0].family = WS_AF_INET6;
    addresses[1].family = WS_AF_INET;
    if (!(flags & WS_AI_PASSIVE)) {
      addresses[0].bytes[15] = 1;
      inet_pton(AF_INET, "127.0.0.1", addresses[1].bytes);
    }
  } else {
    addresses = Resolve(pNodeName, family, (flags & WS_AI_NUMERICHOST) != 0);
  }
  ADDRINFOA* head = nullptr;
  ADDRINFOA** tail = &head;
  for (const Address& a : addresses) {
    if (family != WS_AF_UNSPEC && a.family != family) continue;
    auto* block = new AddrInfoBlock{};
    block->info.ai_flags = flags;
    block->info.ai_family = a.family;
    block->info.ai_socktype = pHints ? pHints->ai_socktype : 0;
    block->info.ai_protocol = pHints ? pHints->ai_protocol : 0;
    if (a.family == WS_AF_INET) {
      auto* four = reinterpret_cast<SOCKADDR_IN*>(&block->address);
      four->sin_family = WS_AF_INET;
      four->sin_port = port;
      std::memcpy(&four->sin_addr, a.bytes, 4);
      block->info.ai_addrlen = sizeof(SOCKADDR_IN);
    } else {
      block->address.sin6_family = WS_AF_INET6;
      block->address.sin6_port = port;
      std::memcpy(block->address.sin6_addr, a.bytes, 16);
      block->address.sin6_scope_id = a.scope;
      block->info.ai_addrlen = sizeof(SOCKADDR_IN6);
    }
    block->info.ai_addr = reinterpret_cast<SOCKADDR*>(&block->address);
    if ((flags & WS_AI_CANONNAME) && !head && pNodeName) {
      std::strncpy(block->name, pNodeName, sizeof block->name - 1);
      block->info.ai_canonname = block->name;
    }
    *tail = &block->info;
    tail = &block->info.ai_next;
  }
  if (!head) return WSAHOST_NOT_FOUND;
  *ppResult = head;
  return 0;
}

void WINAPI velsys_freeaddrinfo(PADDRINFOA pAddrInfo) {
  while (pAddrInfo) {
    ADDRINFOA* next = pAddrInfo->ai_next;
    delete reinterpret_cast<AddrInfoBlock*>(pAddrInfo);  // info is the block's first member
    pAddrInfo = next;
  }
}

int WINAPI velsys_getnameinfo(const SOCKADDR* pSockaddr, int SockaddrLength, char* pNodeBuffer, DWORD NodeBufferSize,
                              char* pServiceBuffer, DWORD ServiceBufferSize, int Flags) {
  if (!pSockaddr || SockaddrLength < static_cast<int>(sizeof(SOCKADDR_IN))) return WSAEFAULT;
  std::string host;
  USHORT port = 0;
  char text[INET6_ADDRSTRLEN + 16] = {};
  if (pSockaddr->sa_family == WS_AF_INET) {
    const auto* four = reinterpret_cast<const SOCKADDR_IN*>(pSockaddr);
    inet_ntop(AF_INET, &four->sin_addr, text, sizeof text);
    host = text;
    port = four->sin_port;
  } else if (pSockaddr->sa_family == WS_AF_INET6) {
    if (SockaddrLength < static_cast<int>(sizeof(SOCKADDR_IN6))) return WSAEFAULT;
    const auto* six = reinterpret_cast<const SOCKADDR_IN6*>(pSockaddr);
    inet_ntop(AF_INET6, six->sin6_addr, text, sizeof text);
    host = text;
    if (six->sin6_scope_id) host += "%" + std::to_string(six->sin6_scope_id);
    port = six->sin6_port;
  } else {
    return WSAEAFNOSUPPORT;
  }
  // Only numeric answers: the machine has no reverse lookup of its own.
  if (pNodeBuffer && NodeBufferSize) {
    if (!(Flags & WS_NI_NUMERICHOST)) return WSAHOST_NOT_FOUND;
    if (host.size() >= NodeBufferSize) return WSAEFAULT;
    std::memcpy(pNodeBuffer, host.c_str(), host.size() + 1);
  }
  if (pServiceBuffer && ServiceBufferSize) {
    const std::string service = std::to_string(ntohs(port));
    if (service.size() >= ServiceBufferSize) return WSAEFAULT;
    std::memcpy(pServiceBuffer, service.c_str(), service.size() + 1);
  }
  return 0;
}
