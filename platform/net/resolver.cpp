// Winsock's name services over the emulated machine's name and addresses,
// and the host's resolver and service table for other names.
#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/net_internal.h"
#include "velwin/iphlpapi.h"
#include "velwin/sysroot.h"

using velwin::net::FailWsa;
using velwin::net::HostAddress;
using velwin::net::Started;
using velwin::net::WsaOfGai;

namespace {

std::optional<HostAddress> ParseLiteral(std::string text) {
  HostAddress a;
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

bool IsOwnAddress(int family, const BYTE* bytes) {
  for (const HostAddress& a : velwin::net::MachineAddresses())
    if (a.family == family && std::memcmp(a.bytes, bytes, family == WS_AF_INET ? 4 : 16) == 0) return true;
  return false;
}

// Addresses a name stands for: our own name gives the machine's, a literal
// itself, anything else what the host's resolver says. 0 or a Windows error.
int Resolve(const char* name, int family, bool numericOnly, std::vector<HostAddress>* out) {
  out->clear();
  if (name && *name) {
    if (auto literal = ParseLiteral(name)) {
      out->push_back(*literal);
      return 0;
    }
    if (numericOnly) return WSAHOST_NOT_FOUND;
  }
  if (IsOwnName(name)) {
    *out = velwin::net::MachineAddresses();
    return 0;
  }
  if (EqualNoCaseAscii(name, "localhost")) {
    out->resize(2);
    (*out)[0].family = WS_AF_INET;
    inet_pton(AF_INET, "127.0.0.1", (*out)[0].bytes);
    (*out)[1].family = WS_AF_INET6;
    (*out)[1].bytes[15] = 1;
    return 0;
  }
  addrinfo hints{};
  hints.ai_family = family == WS_AF_INET ? AF_INET : family == WS_AF_INET6 ? AF_INET6 : AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int e = getaddrinfo(name, nullptr, &hints, &found)) return WsaOfGai(e);
  for (addrinfo* it = found; it; it = it->ai_next) {
    HostAddress a;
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
    out->push_back(a);
  }
  freeaddrinfo(found);
  return 0;
}

// The host name of an address: the computer name for our own, else the
// host's reverse lookup. Empty when there is none.
std::string NameOfAddress(int family, const BYTE* bytes, ULONG scope) {
  if (IsOwnAddress(family, bytes)) return velwin::EmulatedComputerName();
  sockaddr_storage host{};
  socklen_t length = 0;
  if (family == WS_AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&host);
    in->sin_family = AF_INET;
    std::memcpy(&in->sin_addr, bytes, 4);
    length = sizeof *in;
  } else {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&host);
    in6->sin6_family = AF_INET6;
    std::memcpy(&in6->sin6_addr, bytes, 16);
    in6->sin6_scope_id = scope;
    length = sizeof *in6;
  }
  char name[NI_MAXHOST];
  if (getnameinfo(reinterpret_cast<sockaddr*>(&host), length, name, sizeof name, nullptr, 0, NI_NAMEREQD) != 0) return {};
  return name;
}

// The port (network order) of a service name in the host's service table.
std::optional<USHORT> PortOfService(const char* name, const char* protocol) {
  servent entry{};
  servent* found = nullptr;
  char buffer[1024];
  if (getservbyname_r(name, protocol, &entry, buffer, sizeof buffer, &found) != 0 || !found) return std::nullopt;
  return static_cast<USHORT>(found->s_port);
}

struct HostEntry {
  HOSTENT entry{};
  std::string name;
  std::vector<std::array<char, 4>> addresses;
  std::vector<char*> list;
  char* noAliases = nullptr;

  HOSTENT* Publish() {
    list.clear();
    for (auto& bytes : addresses) list.push_back(bytes.data());
    list.push_back(nullptr);
    entry.h_name = name.data();
    entry.h_aliases = &noAliases;
    entry.h_addrtype = WS_AF_INET;
    entry.h_length = 4;
    entry.h_addr_list = list.data();
    return &entry;
  }
};

struct ServiceEntry {
  SERVENT entry{};
  servent host{};
  char buffer[1024];
  char* noAliases = nullptr;
};

// One result per thread, as Winsock keeps it.
thread_local HostEntry t_host;
thread_local ServiceEntry t_service;
thread_local char t_ntoa[16];

// One block per result entry: the entry, its address and its name.
struct AddrInfoBlock {
  ADDRINFOA info;
  SOCKADDR_IN6 address;  // large enough for either family
  char name[NI_MAXHOST];
};

}  // namespace

std::vector<HostAddress> velwin::net::ParseAddressList(std::string_view text) {
  std::vector<HostAddress> out;
  size_t at = 0;
  while (at <= text.size()) {
    size_t comma = text.find(',', at);
    if (comma == std::string_view::npos) comma = text.size();
    std::string item(text.substr(at, comma - at));
    while (!item.empty() && item.front() == ' ') item.erase(0, 1);
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (auto a = ParseLiteral(item)) out.push_back(*a);
    at = comma + 1;
  }
  return out;
}

std::vector<HostAddress> velwin::net::MachineAddresses() {
  std::vector<HostAddress> out;
  if (auto setting = velwin::GetMachineSetting("net.addresses")) return ParseAddressList(*setting);
  std::vector<HostAddress> loopback;
  for (const LocalInterface& item : QueryLocalInterfaces()) {
    if (!item.up) continue;
    for (const LocalAddress& local : item.addresses) {
      HostAddress a;
      a.family = local.family;
      std::memcpy(a.bytes, local.bytes, 16);
      a.scope = local.scope_id;
      (item.type == IF_TYPE_SOFTWARE_LOOPBACK ? loopback : out).push_back(a);
    }
  }
  return out.empty() ? loopback : out;
}

int WINAPI velsys_gethostname(char* name, int namelen) {
  if (!Started()) return SOCKET_ERROR;
  const std::string host = velwin::EmulatedComputerName();
  if (!name || namelen <= 0 || static_cast<size_t>(namelen) <= host.size()) return FailWsa(WSAEFAULT, SOCKET_ERROR);
  std::memcpy(name, host.c_str(), host.size() + 1);
  return 0;
}

HOSTENT* WINAPI velsys_gethostbyname(const char* name) {
  if (!Started()) return nullptr;
  HostEntry& h = t_host;
  h = HostEntry{};
  std::vector<HostAddress> found;
  if (int e = Resolve(name, WS_AF_INET, false, &found)) return FailWsa(e, static_cast<HOSTENT*>(nullptr));
  for (const HostAddress& a : found) {
    if (a.family != WS_AF_INET) continue;
    std::array<char, 4> bytes;
    std::memcpy(bytes.data(), a.bytes, 4);
    h.addresses.push_back(bytes);
  }
  if (h.addresses.empty()) return FailWsa(WSAHOST_NOT_FOUND, static_cast<HOSTENT*>(nullptr));
  h.name = name && *name ? name : velwin::EmulatedComputerName();
  return h.Publish();
}

HOSTENT* WINAPI velsys_gethostbyaddr(const char* addr, int len, int type) {
  if (!Started()) return nullptr;
  if (type != WS_AF_INET) return FailWsa(WSAEAFNOSUPPORT, static_cast<HOSTENT*>(nullptr));
  if (!addr || len < 4) return FailWsa(WSAEFAULT, static_cast<HOSTENT*>(nullptr));
  std::string name = NameOfAddress(WS_AF_INET, reinterpret_cast<const BYTE*>(addr), 0);
  if (name.empty()) return FailWsa(WSAHOST_NOT_FOUND, static_cast<HOSTENT*>(nullptr));
  HostEntry& h = t_host;
  h = HostEntry{};
  h.name = std::move(name);
  std::array<char, 4> bytes;
  std::memcpy(bytes.data(), addr, 4);
  h.addresses.push_back(bytes);
  return h.Publish();
}

SERVENT* WINAPI velsys_getservbyname(const char* name, const char* proto) {
  if (!Started()) return nullptr;
  if (!name) return FailWsa(WSAEFAULT, static_cast<SERVENT*>(nullptr));
  ServiceEntry& s = t_service;
  servent* found = nullptr;
  if (getservbyname_r(name, proto, &s.host, s.buffer, sizeof s.buffer, &found) != 0 || !found)
    return FailWsa(WSANO_DATA, static_cast<SERVENT*>(nullptr));
  s.entry.s_name = found->s_name;
  s.entry.s_aliases = &s.noAliases;
  s.entry.s_proto = found->s_proto;
  s.entry.s_port = static_cast<short>(found->s_port);
  return &s.entry;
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
  // The result is also the thread's last error, as on Windows.
  if (!ppResult) return FailWsa(WSAEINVAL, WSAEINVAL);
  *ppResult = nullptr;
  if (!Started()) return WSANOTINITIALISED;
  const int family = pHints ? pHints->ai_family : WS_AF_UNSPEC;
  if (family != WS_AF_UNSPEC && family != WS_AF_INET && family != WS_AF_INET6)
    return FailWsa(WSAEAFNOSUPPORT, WSAEAFNOSUPPORT);
  const int flags = pHints ? pHints->ai_flags : 0;
  const int socktype = pHints ? pHints->ai_socktype : 0;
  if (!pNodeName && !pServiceName) return FailWsa(WSAHOST_NOT_FOUND, WSAHOST_NOT_FOUND);
  USHORT port = 0;
  if (pServiceName && *pServiceName) {
    char* end = nullptr;
    const unsigned long number = std::strtoul(pServiceName, &end, 10);
    if (!*end && number <= 0xFFFF) {
      port = htons(static_cast<uint16_t>(number));
    } else if (flags & WS_AI_NUMERICSERV) {
      return FailWsa(WSAHOST_NOT_FOUND, WSAHOST_NOT_FOUND);
    } else {
      // A service name: its port for the socket type asked for.
      std::optional<USHORT> found;
      if (socktype != WS_SOCK_DGRAM) found = PortOfService(pServiceName, "tcp");
      if (!found && socktype != WS_SOCK_STREAM) found = PortOfService(pServiceName, "udp");
      if (!found) return FailWsa(WSATYPE_NOT_FOUND, WSATYPE_NOT_FOUND);
      port = *found;
    }
  }
  // Without a node: the wildcard addresses to bind, else loopback.
  std::vector<HostAddress> addresses;
  if (!pNodeName) {
    addresses.resize(2);
    addresses[0].family = WS_AF_INET6;
    addresses[1].family = WS_AF_INET;
    if (!(flags & WS_AI_PASSIVE)) {
      addresses[0].bytes[15] = 1;
      inet_pton(AF_INET, "127.0.0.1", addresses[1].bytes);
    }
  } else if (int e = Resolve(pNodeName, family, (flags & WS_AI_NUMERICHOST) != 0, &addresses)) {
    return FailWsa(e, e);
  }
  ADDRINFOA* head = nullptr;
  ADDRINFOA** tail = &head;
  for (const HostAddress& a : addresses) {
    if (family != WS_AF_UNSPEC && a.family != family) continue;
    auto* block = new AddrInfoBlock{};
    block->info.ai_flags = flags;
    block->info.ai_family = a.family;
    block->info.ai_socktype = socktype;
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
      std::snprintf(block->name, sizeof block->name, "%s", pNodeName);
      block->info.ai_canonname = block->name;
    }
    *tail = &block->info;
    tail = &block->info.ai_next;
  }
  if (!head) return FailWsa(WSAHOST_NOT_FOUND, WSAHOST_NOT_FOUND);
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
  if (!pSockaddr || SockaddrLength < static_cast<int>(sizeof(SOCKADDR_IN))) return FailWsa(WSAEFAULT, WSAEFAULT);
  std::string host;
  USHORT port = 0;
  char text[INET6_ADDRSTRLEN + 16] = {};
  const BYTE* bytes = nullptr;
  ULONG scope = 0;
  if (pSockaddr->sa_family == WS_AF_INET) {
    const auto* four = reinterpret_cast<const SOCKADDR_IN*>(pSockaddr);
    inet_ntop(AF_INET, &four->sin_addr, text, sizeof text);
    host = text;
    port = four->sin_port;
    bytes = reinterpret_cast<const BYTE*>(&four->sin_addr);
  } else if (pSockaddr->sa_family == WS_AF_INET6) {
    if (SockaddrLength < static_cast<int>(sizeof(SOCKADDR_IN6))) return FailWsa(WSAEFAULT, WSAEFAULT);
    const auto* six = reinterpret_cast<const SOCKADDR_IN6*>(pSockaddr);
    inet_ntop(AF_INET6, six->sin6_addr, text, sizeof text);
    host = text;
    // A scoped address names its scope by number, as on Windows.
    if (six->sin6_scope_id) {
      host += '%';
      host += std::to_string(six->sin6_scope_id);
    }
    port = six->sin6_port;
    bytes = six->sin6_addr;
    scope = six->sin6_scope_id;
  } else {
    return FailWsa(WSAEAFNOSUPPORT, WSAEAFNOSUPPORT);
  }
  if (pNodeBuffer && NodeBufferSize) {
    if (!(Flags & WS_NI_NUMERICHOST)) {
      std::string name = NameOfAddress(pSockaddr->sa_family, bytes, scope);
      if (!name.empty())
        host = std::move(name);
      else if (Flags & WS_NI_NAMEREQD)
        return FailWsa(WSAHOST_NOT_FOUND, WSAHOST_NOT_FOUND);
    }
    if (host.size() >= NodeBufferSize) return FailWsa(WSAEFAULT, WSAEFAULT);
    std::memcpy(pNodeBuffer, host.c_str(), host.size() + 1);
  }
  if (pServiceBuffer && ServiceBufferSize) {
    std::string service = std::to_string(ntohs(port));
    if (!(Flags & WS_NI_NUMERICSERV)) {
      servent entry{};
      servent* found = nullptr;
      char buffer[1024];
      if (getservbyport_r(port, (Flags & WS_NI_DGRAM) ? "udp" : "tcp", &entry, buffer, sizeof buffer, &found) == 0 && found)
        service = found->s_name;
    }
    if (service.size() >= ServiceBufferSize) return FailWsa(WSAEFAULT, WSAEFAULT);
    std::memcpy(pServiceBuffer, service.c_str(), service.size() + 1);
  }
  return 0;
}
