/*
 * Answers address, host name, port, adapter and MAC questions for the datagram transport through
 * one shared PmcNetServices object. PmcSelectTransport creates it on first use, as Ipv6Services
 * when the socket library offers IPv6 and as LegacyServices otherwise, and the free functions at
 * the end fetch it there and forward to it. The variants differ in how they parse and resolve
 * text; the adapter queries sit in the shared base and read the IP helper tables. Results are int
 * codes with 0 for success, and the octets, addresses and lists handed out through an out pointer
 * are the caller's to destroy.
 */
#include "transport/net_services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "common/pmc_octets.h"
#include "common/pmc_pointer_list.h"
#include "common/pmc_string.h"
#include "log/log_manager.h"
#include "message/network_address.h"
#include "transport/local_tables.h"
#include "transport/socket_api.h"
#include "transport/socket_log.h"
#include "velwin/win_error.h"

namespace {

namespace S = NPmcSocketAPI;
namespace H = NPmcIpHelpAPI;

// Brackets a piece of work with a start and a stop of the socket library.
class Winsock {
 public:
  // Callers that use getaddrinfo or getnameinfo pass true; those that stay with the gethostbyname
  // family pass false.
  explicit Winsock(bool v2) : result_(v2 ? PmcStartWinsock() : PmcStartWinsock11()) {}
  // Only a start that succeeded is paired with a stop, because the library counts starts and an
  // extra stop would take one away from another user. Declare a Winsock before any AddrInfo in the
  // same scope: locals go in reverse order, so the result list is freed while the library is still
  // running.
  ~Winsock() {
    if (result_ == 0) PmcStopWinsock();
  }
  int result() const { return result_; }

 private:
  int result_;
};

// freeaddrinfo releases the whole chain linked by ai_next, so no entry and no ai_addr taken from
// it may be used once the owning AddrInfo is gone.
struct AddrInfoDeleter {
  void operator()(ADDRINFOA* p) const {
    if (p) S::freeaddrinfo(p);
  }
};
using AddrInfo = std::unique_ptr<ADDRINFOA, AddrInfoDeleter>;

// Writes *out only on success. A failed AssignText destroys the half-made object and comes back as
// kPmcNoMemory, whatever code it gave.
int NewOctets(const char* text, PmcOctets** out) {
  int result = 0;
  PmcOctets* octets = PmcCreateOctets(&result);
  if (!octets) return result;
  if (octets->AssignText(text) != 0) {
    octets->Destroy();
    return kPmcNoMemory;
  }
  *out = octets;
  return 0;
}

// The new address gets PmcNetworkLookup() as its lookup, and that lookup leads back into
// PmcSelectTransport. NewAddress must therefore not be called with g_choice_lock held, as the
// mutex is not recursive. As in NewOctets, *out stays untouched on failure and a failed Set is
// reported as kPmcNoMemory.
int NewAddress(const char* text, int32_t protocol, uint16_t port, CPmcNetworkAddress** out) {
  int result = 0;
  CPmcNetworkAddress* address = PmcCreateNetworkAddress(PmcNetworkLookup(), &result);
  if (!address) return result;
  if (address->Set(text, protocol, port) != 0) {
    address->Destroy();
    return kPmcNoMemory;
  }
  *out = address;
  return 0;
}

// getaddrinfo with datagram hints; logs its failure.
int Resolve(const char* node, const char* service, int flags, int family, AddrInfo* out) {
  ADDRINFOA hints{};
  hints.ai_flags = flags;
  hints.ai_family = family;
  // Without a socket type getaddrinfo may return the same address once per type, and ResolveName
  // would then list it more than once. The hint also makes a service name resolve to its UDP port.
  hints.ai_socktype = WS_SOCK_DGRAM;
  ADDRINFOA* found = nullptr;
  if (S::getaddrinfo(node, service, &hints, &found) != 0) {
    PmcSocketLogger()->Output(kPmcLogError, "fail getaddrinfo(). WSAGetLastError()=%d", S::WSAGetLastError());
    return kPmcSystemError;
  }
  out->reset(found);
  return 0;
}

// Either host or service may be null when the caller does not want it; getnameinfo then gets a
// null buffer of size 0 and skips that half. The flags decide whether the text is numeric or a
// looked-up name.
int NameOf(const ADDRINFOA* a, int flags, std::string* host, std::string* service) {
  char host_text[1025] = {};
  char service_text[32] = {};
  if (S::getnameinfo(a->ai_addr, static_cast<int>(a->ai_addrlen), host ? host_text : nullptr, host ? sizeof host_text : 0,
                     service ? service_text : nullptr, service ? sizeof service_text : 0, flags) != 0) {
    PmcSocketLogger()->Output(kPmcLogError, "fail getnameinfo(). WSAGetLastError()=%d", S::WSAGetLastError());
    return kPmcSystemError;
  }
  if (host) *host = host_text;
  if (service) *service = service_text;
  return 0;
}

// ---- the IP helper tables ----

struct AdapterInfoTable {
  // Raw bytes filled by the IP helper. The records in it are chained by Next pointers that point
  // into this same block, so the table has to outlive every walk over it, and a copied table would
  // still link into the first one's memory.
  std::vector<uint8_t> block;
  const IP_ADAPTER_INFO* first() const { return block.empty() ? nullptr : reinterpret_cast<const IP_ADAPTER_INFO*>(block.data()); }
};

struct AdapterAddressTable {
  std::vector<uint8_t> block;
  const IP_ADAPTER_ADDRESSES* first() const {
    return block.empty() ? nullptr : reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(block.data());
  }
};

// PmcAdapterTables: -10 without the IP helper or the function, -7 when a
// call fails, -3 on memory.
int ReadAdaptersInfo(AdapterInfoTable* table, uint32_t level, bool fail_texts) {
  // level and fail_texts change only what is logged. HasInterface passes the info level and the
  // mild texts, since it can carry on without the table, while the other callers log errors.
  if (PmcLoadIpHelper() != 0 || !H::GetAdaptersInfo) {
    PmcSocketLogger()->Output(level, "GetAdaptersInfo() is not loaded.");
    return kPmcSystemError;
  }
  ULONG size = 0;
  // The first call passes no buffer and serves only to learn the size, so ERROR_BUFFER_OVERFLOW is
  // the expected answer here and anything else ends the read.
  ULONG r = H::GetAdaptersInfo(nullptr, &size);
  if (r != ERROR_BUFFER_OVERFLOW) {
    if (r == 232 && !fail_texts)
      PmcSocketLogger()->Output(kPmcLogInfo, "1st GetAdaptersInfo(). result=ERROR_NO_DATA");
    else
      PmcSocketLogger()->Output(level, fail_texts ? "fail 1st GetAdaptersInfo(). result=%ld" : "1st GetAdaptersInfo(). result=%ld",
                    static_cast<long>(r));
    // 232 is ERROR_NO_DATA: the machine has no adapters to list. It gets its own code,
    // kPmcNothing, so that callers can tell an empty machine from a failed call.
    return r == 232 ? kPmcNothing : kPmcNoValue;
  }
  try {
    table->block.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return kPmcNoMemory;
  }
  r = H::GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO*>(table->block.data()), &size);
  if (r != 0) {
    PmcSocketLogger()->Output(level, fail_texts ? "fail 2nd GetAdaptersInfo(). result=%ld" : "2nd GetAdaptersInfo(). result=%ld",
                  static_cast<long>(r));
    // Emptying the block makes first() return null, so a failed read cannot be walked as if it
    // held adapters.
    table->block.clear();
    return kPmcNoValue;
  }
  return 0;
}

// Uses the same two steps as ReadAdaptersInfo, a call for the size and a call for the data. It
// asks for WS_AF_INET6, so the unicast lists hold IPv6 addresses only. There is no separate code
// for an empty machine: any unexpected result of either call becomes kPmcNoValue.
int ReadAdapterAddresses(AdapterAddressTable* table, uint32_t level, bool fail_texts) {
  if (PmcLoadIpHelper() != 0 || !H::GetAdaptersAddresses) {
    PmcSocketLogger()->Output(level, "GetAdaptersAddresses() is not loaded.");
    return kPmcSystemError;
  }
  ULONG size = 0;
  ULONG r = H::GetAdaptersAddresses(WS_AF_INET6, 0x1E, nullptr, nullptr, &size);
  if (r != ERROR_BUFFER_OVERFLOW) {
    PmcSocketLogger()->Output(level, fail_texts ? "fail 1st GetAdaptersAddresses(). result=%ld" : "1st GetAdaptersAddresses(). result=%ld",
                  static_cast<long>(r));
    return kPmcNoValue;
  }
  try {
    table->block.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return kPmcNoMemory;
  }
  r = H::GetAdaptersAddresses(WS_AF_INET6, 0x1E, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(table->block.data()),
                              &size);
  if (r != 0) {
    PmcSocketLogger()->Output(level, fail_texts ? "fail 2nd GetAdaptersAddresses(). result=%ld" : "2nd GetAdaptersAddresses(). result=%ld",
                  static_cast<long>(r));
    table->block.clear();
    return kPmcNoValue;
  }
  return 0;
}

// A missing address counts as all zero. IPv6 is judged by its 16 bytes; any other family is read
// as IPv4 with 4 bytes, so pass only these two.
bool AllZero(const SOCKADDR* address) {
  if (!address) return true;
  const uint8_t* bytes = address->sa_family == WS_AF_INET6 ? reinterpret_cast<const SOCKADDR_IN6*>(address)->sin6_addr
                                                             : reinterpret_cast<const uint8_t*>(&reinterpret_cast<const SOCKADDR_IN*>(address)->sin_addr);
  const size_t n = address->sa_family == WS_AF_INET6 ? 16 : 4;
  for (size_t i = 0; i < n; ++i)
    if (bytes[i]) return false;
  return true;
}

// Adapters that count: a first unicast address, neither loopback nor tunnel.
bool Counts(const IP_ADAPTER_ADDRESSES* a) {
  return a->FirstUnicastAddress && a->IfType != IF_TYPE_SOFTWARE_LOOPBACK && a->IfType != IF_TYPE_TUNNEL;
}

// Reads exactly six bytes, whatever length the adapter reports. The text is 17 characters, such as
// 00-1A-2B-3C-4D-5E, and with its terminator fills the 18 bytes of the buffer.
std::string MacText(const BYTE* b) {
  char text[18];
  std::snprintf(text, sizeof text, "%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
  return text;
}

// Folds only the ASCII letters A to Z, so the outcome does not depend on the locale. IsLocalMac
// needs this because MacText writes upper case while a caller may pass 00-1a-2b-3c-4d-5e.
bool EqualNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Writes all eight groups with leading zeros and no "::", always 39 characters. fe80::1 becomes
// fe80:0000:0000:0000:0000:0000:0000:0001. The scope id is left to the caller.
std::string FullIpv6(const SOCKADDR_IN6* in6) {
  const uint8_t* b = in6->sin6_addr;
  char text[64];
  std::snprintf(text, sizeof text, "%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

// Whether a datagram socket of the protocol can be opened.
bool CanOpenSocket(int32_t protocol) {
  // Kept in scope until the return, so the socket is opened and closed before the library is
  // stopped.
  Winsock winsock(protocol == IPmcNetworkAddress::kIpv6);
  if (winsock.result() != 0) return false;
  const int family = PmcFamilyOfProtocol(protocol);
  if (family == kPmcAfUnspec) return false;
  const SOCKET s = S::socket(family, WS_SOCK_DGRAM, protocol == IPmcNetworkAddress::kIpx ? NSPROTO_IPX : 0);
  if (s == INVALID_SOCKET) return false;
  S::closesocket(s);
  return true;
}

}  // namespace

// ---- the operations both variants share ----

int PmcNetServices::GetLinkLocalSource(const CPmcNetworkAddress* target, CPmcNetworkAddress** out) {
  // For IPv6, asks the system which interface leads to the target, finds that interface in the
  // adapter table and returns one of its addresses together with the target's port. If the target
  // is link-local, the source must be link-local too.
  if (!target || !out) return kPmcBadArgument;
  const int32_t protocol = target->GetProtocol();
  // IPX has no route to find; the IPv4 source comes from the local route
  // tables.
  if (protocol == IPmcNetworkAddress::kIpx) return kPmcNotSupported;
  if (protocol == IPmcNetworkAddress::kIpv4) return PmcFindIpv4Source(target, out);
  if (protocol != IPmcNetworkAddress::kIpv6) return kPmcBadArgument;

  Winsock winsock(true);
  if (winsock.result() != 0) return winsock.result();
  if (PmcLoadIpHelper() != 0 || !H::GetBestInterfaceEx) {
    PmcSocketLogger()->Output(kPmcLogError, "GetBestInterfaceEx() is not loaded.");
    return kPmcNotSupported;
  }
  if (!H::GetAdaptersAddresses) {
    PmcSocketLogger()->Output(kPmcLogError, "GetAdaptersAddresses() is not loaded.");
    return kPmcNotSupported;
  }
  AddrInfo found;
  // WS_AI_NUMERICHOST keeps this to parsing: a host name fails here and is never sent to a name
  // server.
  if (int r = Resolve(target->TextData(), nullptr, WS_AI_NUMERICHOST, WS_AF_UNSPEC, &found)) return r;
  DWORD best = 0;
  if (const DWORD r = H::GetBestInterfaceEx(found->ai_addr, &best)) {
    PmcSocketLogger()->Output(kPmcLogError, "fail GetBestInterfaceEx(). result=%ld", static_cast<long>(r));
    return kPmcSystemError;
  }
  AdapterAddressTable table;
  // Apart from a lack of memory, failures to read the table are folded into kPmcSystemError, so
  // kPmcNoValue does not reach the caller from here.
  if (int r = ReadAdapterAddresses(&table, kPmcLogError, true)) return r == kPmcNoMemory ? r : kPmcSystemError;
  const int family = found->ai_family;
  for (const IP_ADAPTER_ADDRESSES* a = table.first(); a; a = a->Next) {
    const IP_ADAPTER_UNICAST_ADDRESS* unicast = a->FirstUnicastAddress;
    // Adapters without an address, or whose first address is of another family, are passed over
    // before the index is compared.
    if (!unicast || unicast->Address.lpSockaddr->sa_family != family) continue;
    // An adapter carries separate indexes for IPv4 and IPv6, and they can differ, so the one
    // compared with best has to match the family of the target.
    if ((family == WS_AF_INET6 ? a->Ipv6IfIndex : a->IfIndex) != best) continue;
    ADDRINFOA entry{};
    entry.ai_addr = unicast->Address.lpSockaddr;
    entry.ai_addrlen = static_cast<size_t>(unicast->Address.iSockaddrLength);
    std::string host;
    if (int r = NameOf(&entry, WS_NI_NUMERICHOST, &host, nullptr)) return r;
    // The adapter's first address is the default choice. For a target such as fe80::5, a first
    // address such as 2001:db8::7 will not do, so the rest of the chain is searched for a
    // link-local one. An entry whose text cannot be read is skipped, and the search fails only
    // when none is left.
    if (PmcIsLinkLocalIpv6Text(target->TextData()) && !PmcIsLinkLocalIpv6Text(host.c_str())) {
      bool found_local = false;
      for (const IP_ADAPTER_UNICAST_ADDRESS* u = unicast->Next; u && !found_local; u = u->Next) {
        entry.ai_addr = u->Address.lpSockaddr;
        entry.ai_addrlen = static_cast<size_t>(u->Address.iSockaddrLength);
        std::string other;
        if (NameOf(&entry, WS_NI_NUMERICHOST, &other, nullptr) == 0 && PmcIsLinkLocalIpv6Text(other.c_str())) {
          host = other;
          found_local = true;
        }
      }
      if (!found_local) {
        PmcSocketLogger()->Output(kPmcLogError, "LinkLocal Address is not found.");
        return kPmcSystemError;
      }
    }
    return NewAddress(host.c_str(), protocol, target->GetPort(), out);
  }
  PmcSocketLogger()->Output(kPmcLogError, "fail 1st GetAdaptersAddresses(). result=%ld", 0L);
  return kPmcSystemError;
}

// The answer is in *has; once has is non-null the result is 0 even when the tables cannot be read.
// IPv4 falls back to opening a socket if its table fails, IPv6 then simply reports false, and
// other protocols are judged by the socket test alone.
int PmcNetServices::HasInterface(int32_t protocol, bool* has) {
  if (!has) return kPmcBadArgument;
  *has = false;
  if (protocol == IPmcNetworkAddress::kIpv4) {
    AdapterInfoTable table;
    const int r = ReadAdaptersInfo(&table, kPmcLogInfo, false);
    // No adapters at all is a definite no, so the socket test is not tried.
    if (r == kPmcNothing) return 0;
    if (r != 0) {
      *has = CanOpenSocket(protocol);
      return 0;
    }
    for (const IP_ADAPTER_INFO* a = table.first(); a; a = a->Next) {
      if (a->Type == IF_TYPE_SOFTWARE_LOOPBACK) continue;
      for (const IP_ADDR_STRING* s = &a->IpAddressList; s; s = s->Next)
        if (std::strcmp(s->IpAddress, "0.0.0.0") != 0 && s->IpAddress[0]) *has = true;
    }
    return 0;
  }
  if (protocol == IPmcNetworkAddress::kIpv6) {
    AdapterAddressTable table;
    if (ReadAdapterAddresses(&table, kPmcLogInfo, false) != 0) return 0;
    for (const IP_ADAPTER_ADDRESSES* a = table.first(); a; a = a->Next)
      if (Counts(a) && !AllZero(a->FirstUnicastAddress->Address.lpSockaddr)) *has = true;
    return 0;
  }
  *has = CanOpenSocket(protocol);
  return 0;
}

// IPv4 counts every adapter that is not a loopback, with or without an address, so the count can
// be above zero while HasInterface says false. IPv6 counts what Counts accepts. IPX and unknown
// protocols are refused.
int PmcNetServices::CountInterfaces(int32_t protocol, int* count) {
  if (!count) return kPmcBadArgument;
  *count = 0;
  if (protocol == IPmcNetworkAddress::kIpv4) {
    AdapterInfoTable table;
    const int r = ReadAdaptersInfo(&table, kPmcLogError, true);
    if (r == kPmcNothing) return kPmcNoValue;
    if (r != 0) return r;
    // The comparison adds 1 for true and 0 for false.
    for (const IP_ADAPTER_INFO* a = table.first(); a; a = a->Next) *count += a->Type != IF_TYPE_SOFTWARE_LOOPBACK;
    return 0;
  }
  if (protocol == IPmcNetworkAddress::kIpv6) {
    AdapterAddressTable table;
    if (int r = ReadAdapterAddresses(&table, kPmcLogError, true)) return r;
    for (const IP_ADAPTER_ADDRESSES* a = table.first(); a; a = a->Next) *count += Counts(a);
    return 0;
  }
  return kPmcBadArgument;
}

int PmcNetServices::GetMacOfAddress(int32_t protocol, const char* text, PmcOctets** mac) {
  if (!text || !mac) return kPmcBadArgument;
  if (protocol == IPmcNetworkAddress::kIpv4) {
    AdapterInfoTable table;
    const int r = ReadAdaptersInfo(&table, kPmcLogError, true);
    if (r == kPmcNothing) return kPmcNoValue;
    if (r != 0) return r;
    for (const IP_ADAPTER_INFO* a = table.first(); a; a = a->Next) {
      if (a->Type == IF_TYPE_SOFTWARE_LOOPBACK) continue;
      if (std::strcmp(a->IpAddressList.IpAddress, text) == 0) return NewOctets(MacText(a->Address).c_str(), mac);
    }
    return kPmcNoValue;
  }
  if (protocol == IPmcNetworkAddress::kIpv6) {
    AdapterAddressTable table;
    if (int r = ReadAdapterAddresses(&table, kPmcLogError, true)) return r;
    for (const IP_ADAPTER_ADDRESSES* a = table.first(); a; a = a->Next) {
      if (!Counts(a)) continue;
      // Empty text asks for no particular address and yields the MAC of the first adapter that
      // counts.
      if (!*text) return NewOctets(MacText(a->PhysicalAddress).c_str(), mac);
      for (const IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u; u = u->Next) {
        const SOCKADDR* address = u->Address.lpSockaddr;
        if (address->sa_family != WS_AF_INET6 || AllZero(address)) continue;
        const auto* in6 = reinterpret_cast<const SOCKADDR_IN6*>(address);
        const std::string full = FullIpv6(in6);
        // The text is compared with the form FullIpv6 writes, so a caller has to pass all eight
        // groups in full; fe80::1 would not match. Letter case is ignored.
        bool same = EqualNoCase(full, text);
        // An address with a scope id also matches with the id appended in decimal, so for scope 12
        // both the bare text and the text ending in %12 are accepted.
        if (!same && in6->sin6_scope_id) same = EqualNoCase(full + "%" + std::to_string(in6->sin6_scope_id), text);
        if (same) return NewOctets(MacText(a->PhysicalAddress).c_str(), mac);
      }
    }
    return kPmcNoValue;
  }
  return kPmcBadArgument;
}

// The IPv4 adapter table decides whenever it can be read, and the IPv6 table is consulted only
// when that read fails or lists nothing. The text must use the dashed form of MacText, in either
// letter case.
int PmcNetServices::IsLocalMac(const char* mac, bool* local) {
  if (!mac || !local) return kPmcBadArgument;
  *local = false;
  AdapterInfoTable info;
  const int r = ReadAdaptersInfo(&info, kPmcLogError, true);
  if (r == 0) {
    for (const IP_ADAPTER_INFO* a = info.first(); a; a = a->Next)
      if (a->Type != IF_TYPE_SOFTWARE_LOOPBACK && EqualNoCase(MacText(a->Address), mac)) *local = true;
    return 0;
  }
  AdapterAddressTable addresses;
  if (int e = ReadAdapterAddresses(&addresses, kPmcLogError, true)) return e;
  for (const IP_ADAPTER_ADDRESSES* a = addresses.first(); a; a = a->Next)
    if (Counts(a) && EqualNoCase(MacText(a->PhysicalAddress), mac)) *local = true;
  return 0;
}

namespace {

// ---- the IPv6-capable variant ----

class Ipv6Services final : public PmcNetServices {
 public:
  // Parses the text and prints it back, so that different spellings of one address end up the
  // same: FE80:0::1 and fe80::1 both give fe80::1. IPX text is returned unchanged because
  // getaddrinfo is not used for it.
  int NormalizeAddress(const char* text, PmcOctets** out) override {
    if (!text || !out) return kPmcBadArgument;
    int32_t protocol = 0;
    if (int r = GetProtocol(text, &protocol)) return r;
    if (protocol == IPmcNetworkAddress::kIpx) return NewOctets(text, out);
    Winsock winsock(true);
    if (winsock.result() != 0) return winsock.result();
    AddrInfo found;
    if (int r = Resolve(text, nullptr, WS_AI_PASSIVE | WS_AI_NUMERICHOST, WS_AF_UNSPEC, &found)) return r;
    std::string host;
    if (int r = NameOf(found.get(), WS_NI_NUMERICHOST, &host, nullptr)) return r;
    return NewOctets(host.c_str(), out);
  }

  // IPX is recognised from the text alone, before the socket library is started. Everything else
  // must parse as a numeric address; a host name gives kPmcSystemError and leaves *protocol at 0.
  int GetProtocol(const char* text, int32_t* protocol) override {
    if (!text || !protocol) return kPmcBadArgument;
    if (PmcIsIpxText(text)) {
      *protocol = IPmcNetworkAddress::kIpx;
      return 0;
    }
    *protocol = 0;
    Winsock winsock(true);
    if (winsock.result() != 0) return winsock.result();
    AddrInfo found;
    if (int r = Resolve(text, nullptr, WS_AI_PASSIVE | WS_AI_NUMERICHOST, WS_AF_UNSPEC, &found)) return r;
    *protocol = PmcProtocolOfFamily(found->ai_family);
    return 0;
  }

  // Builds one address for each entry getaddrinfo returns, in its order. An entry whose text
  // cannot be produced is skipped, so a successful call can hand out an empty list.
  int ResolveName(const char* host, PmcAddressList** out) override {
    if (!host || !out) return kPmcBadArgument;
    Winsock winsock(true);
    if (winsock.result() != 0) return winsock.result();
    AddrInfo found;
    if (int r = Resolve(host, nullptr, WS_AI_PASSIVE, WS_AF_UNSPEC, &found)) return r;
    auto* list = new (std::nothrow) PmcAddressList();
    if (!list) return kPmcNoMemory;
    for (const ADDRINFOA* a = found.get(); a; a = a->ai_next) {
      std::string text, service;
      if (NameOf(a, WS_NI_NUMERICHOST | WS_NI_NUMERICSERV, &text, &service) != 0) continue;
      CPmcNetworkAddress* address = nullptr;
      if (NewAddress(text.c_str(), PmcProtocolOfFamily(a->ai_family),
                     static_cast<uint16_t>(std::atoi(service.c_str())), &address) != 0 ||
          list->PushBack(address) != 0) {
        // An address that did not get into the list is destroyed separately; the pointer is still
        // null when NewAddress itself failed.
        if (address) address->Destroy();
        list->Destroy();
        return kPmcNoMemory;
      }
    }
    *out = list;
    return 0;
  }

  int ReverseLookup(const char* text, PmcOctets** out) override {
    if (!text || !out) return kPmcBadArgument;
    Winsock winsock(true);
    if (winsock.result() != 0) return winsock.result();
    AddrInfo found;
    if (int r = Resolve(text, nullptr, WS_AI_PASSIVE | WS_AI_NUMERICHOST, WS_AF_UNSPEC, &found)) return r;
    std::string host;
    // WS_NI_NAMEREQD turns a missing name into an error. Without it getnameinfo would hand back
    // the numeric address as if it were the host's name.
    if (int r = NameOf(found.get(), WS_NI_NAMEREQD, &host, nullptr)) return r;
    return NewOctets(host.c_str(), out);
  }

  // Resolves the machine's own host name and takes the first entry in the family of the wanted
  // protocol. No service is asked for, so the port is 0.
  int GetLocalAddress(int32_t protocol, CPmcNetworkAddress** out) override {
    if (!out) return kPmcBadArgument;
    if (protocol == IPmcNetworkAddress::kIpx) return kPmcNotSupported;
    Winsock winsock(true);
    if (winsock.result() != 0) return winsock.result();
    char host[1025];
    if (S::gethostname(host, sizeof host) != 0) {
      PmcSocketLogger()->Output(kPmcLogError, "fail gethostname(). WSAGetLastError()=%d", S::WSAGetLastError());
      return kPmcSystemError;
    }
    AddrInfo found;
    if (int r = Resolve(host, nullptr, WS_AI_PASSIVE, PmcFamilyOfProtocol(protocol), &found)) return r;
    std::string text, service;
    if (int r = NameOf(found.get(), WS_NI_NUMERICHOST | WS_NI_NUMERICSERV, &text, &service)) return r;
    return NewAddress(text.c_str(), PmcProtocolOfFamily(found->ai_family), static_cast<uint16_t>(std::atoi(service.c_str())),
                      out);
  }

  // With no node given, getaddrinfo returns a wildcard address carrying the port, and
  // WS_NI_NUMERICSERV prints that port in decimal, already in host order. "snmp" gives the text
  // "161" and then the number 161.
  int GetServicePort(const char* service, int32_t protocol, uint16_t* port) override {
    if (!service || !port) return kPmcBadArgument;
    Winsock winsock(true);
    if (winsock.result() != 0) return winsock.result();
    AddrInfo found;
    if (int r = Resolve(nullptr, service, WS_AI_PASSIVE, PmcFamilyOfProtocol(protocol), &found)) return r;
    std::string number;
    if (int r = NameOf(found.get(), WS_NI_NUMERICSERV, nullptr, &number)) return r;
    *port = static_cast<uint16_t>(std::atoi(number.c_str()));
    return 0;
  }
};

// ---- the legacy variant ----

class LegacyServices final : public PmcNetServices {
 public:
  int NormalizeAddress(const char* text, PmcOctets** out) override {
    if (!text || !out) return kPmcBadArgument;
    int32_t protocol = 0;
    if (int r = GetProtocol(text, &protocol)) return r;
    if (protocol == IPmcNetworkAddress::kIpx) return NewOctets(text, out);
    unsigned a, b, c, d;
    std::sscanf(text, "%u.%u.%u.%u", &a, &b, &c, &d);
    char normal[16];
    std::snprintf(normal, sizeof normal, "%u.%u.%u.%u", a, b, c, d);
    return NewOctets(normal, out);
  }

  // Decides by the shape of the text alone, without the socket library. Text that is neither IPv4
  // nor IPX gives kPmcNoValue and protocol 0.
  int GetProtocol(const char* text, int32_t* protocol) override {
    if (!text || !protocol) return kPmcBadArgument;
    if (PmcIsIpv4Text(text)) {
      *protocol = IPmcNetworkAddress::kIpv4;
    } else if (PmcIsIpxText(text)) {
      *protocol = IPmcNetworkAddress::kIpx;
    } else {
      *protocol = 0;
      return kPmcNoValue;
    }
    return 0;
  }

  int ResolveName(const char* host, PmcAddressList** out) override {
    if (!host || !out) return kPmcBadArgument;
    Winsock winsock(false);
    if (winsock.result() != 0) return winsock.result();
    const HOSTENT* entry = S::gethostbyname(host);
    if (!entry) {
      PmcSocketLogger()->Output(kPmcLogError, "fail gethostbyname(). WSAGetLastError()=%d", S::WSAGetLastError());
      return kPmcSystemError;
    }
    auto* list = new (std::nothrow) PmcAddressList();
    if (!list) return kPmcNoMemory;
    // The list ends with a null pointer. gethostbyname yields IPv4 addresses, hence the four bytes
    // copied from each entry.
    for (char** a = entry->h_addr_list; a && *a; ++a) {
      WS_IN_ADDR in;
      std::memcpy(&in.S_addr, *a, 4);
      // The text sits in a buffer of the library that the next inet_ntoa call on this thread
      // overwrites, so it is turned into an address within the same pass.
      const char* text = S::inet_ntoa(in);
      if (!text) {
        PmcSocketLogger()->Output(kPmcLogError, "fail inet_ntoa(). result=NULL");
        list->Destroy();
        return kPmcSystemError;
      }
      CPmcNetworkAddress* address = nullptr;
      if (NewAddress(text, PmcProtocolOfFamily(entry->h_addrtype), 0, &address) != 0 || list->PushBack(address) != 0) {
        if (address) address->Destroy();
        list->Destroy();
        return kPmcNoMemory;
      }
    }
    *out = list;
    return 0;
  }

  int ReverseLookup(const char* text, PmcOctets** out) override {
    if (!text || !out) return kPmcBadArgument;
    Winsock winsock(false);
    if (winsock.result() != 0) return winsock.result();
    const ULONG address = S::inet_addr(text);
    if (address == 0xFFFFFFFFu && std::strcmp(text, "255.255.255.255") != 0) {
      PmcSocketLogger()->Output(kPmcLogError, "fail inet_addr(). result=%ld", static_cast<long>(address));
      return kPmcSystemError;
    }
    const HOSTENT* entry = S::gethostbyaddr(reinterpret_cast<const char*>(&address), 4, WS_AF_INET);
    if (!entry) {
      PmcSocketLogger()->Output(kPmcLogError, "fail gethostbyaddr(). WSAGetLastError()=%d", S::WSAGetLastError());
      return kPmcSystemError;
    }
    // The name lives in memory owned by the socket library, so the octets are made before winsock
    // goes out of scope.
    return NewOctets(entry->h_name, out);
  }

  int GetLocalAddress(int32_t protocol, CPmcNetworkAddress** out) override {
    if (!out) return kPmcBadArgument;
    if (protocol == IPmcNetworkAddress::kIpx) return kPmcNotSupported;
    Winsock winsock(false);
    if (winsock.result() != 0) return winsock.result();
    char host[1025];
    if (S::gethostname(host, sizeof host) != 0) {
      PmcSocketLogger()->Output(kPmcLogError, "fail gethostname(). WSAGetLastError()=%d", S::WSAGetLastError());
      return kPmcSystemError;
    }
    const HOSTENT* entry = S::gethostbyname(host);
    if (!entry || !entry->h_addr_list || !entry->h_addr_list[0]) {
      PmcSocketLogger()->Output(kPmcLogError, "fail gethostbyname(). WSAGetLastError()=%d", S::WSAGetLastError());
      return kPmcSystemError;
    }
    WS_IN_ADDR in;
    std::memcpy(&in.S_addr, entry->h_addr_list[0], 4);
    const char* text = S::inet_ntoa(in);
    if (!text) {
      PmcSocketLogger()->Output(kPmcLogError, "fail inet_ntoa(). result=NULL");
      return kPmcSystemError;
    }
    return NewAddress(text, PmcProtocolOfFamily(entry->h_addrtype), 0, out);
  }

  // The protocol is ignored and the lookup is fixed to "udp". On a little-endian machine port 161
  // is stored as 0xA100, which reads as 41216 until ntohs swaps it back.
  int GetServicePort(const char* service, int32_t, uint16_t* port) override {
    if (!service || !port) return kPmcBadArgument;
    Winsock winsock(false);
    if (winsock.result() != 0) return winsock.result();
    const SERVENT* entry = S::getservbyname(service, "udp");
    if (!entry) {
      PmcSocketLogger()->Output(kPmcLogError, "fail getservbyname(). WSAGetLastError()=%d", S::WSAGetLastError());
      return kPmcSystemError;
    }
    // The entry holds the port in network order; callers want the number.
    *port = S::ntohs(static_cast<uint16_t>(entry->s_port));
    return 0;
  }
};

// Guards the creation and replacement of g_services, not the calls made on it; those run after the
// lock is released.
std::mutex g_choice_lock;
std::unique_ptr<PmcNetServices> g_services;

}  // namespace

// Makes the choice once and keeps it for later callers. The pointer handed out is still owned by
// g_services, so callers must not delete it. out may be null to force the choice only, and if
// memory runs out nothing is stored and the next call tries again.
int PmcSelectTransport(PmcNetServices** out) {
  std::lock_guard lock(g_choice_lock);
  if (!g_services) {
    const bool ipv6 = PmcSocketApiAvailable() == 0 && PmcSocketApiHasIpv6();
    if (ipv6)
      g_services.reset(new (std::nothrow) Ipv6Services());
    else
      g_services.reset(new (std::nothrow) LegacyServices());
    if (!g_services) return kPmcNoMemory;
  }
  if (out) *out = g_services.get();
  return 0;
}

// Lets the next PmcSelectTransport choose afresh. Pointers obtained earlier dangle after this, so
// no call on the old object may be running.
void PmcResetTransportForTesting() {
  std::lock_guard lock(g_choice_lock);
  g_services.reset();
}

int PmcNormalizeAddress(const char* text, PmcOctets** out) {
  PmcNetServices* services = nullptr;
  if (int r = PmcSelectTransport(&services)) return r;
  return services->NormalizeAddress(text, out);
}

// In both variants a host name makes GetProtocol fail, so the caller gets an error code together
// with *numeric false, not a plain 0.
int PmcIsNumericAddress(const char* text, bool* numeric) {
  if (!numeric) return kPmcBadArgument;
  *numeric = false;
  PmcNetServices* services = nullptr;
  if (int r = PmcSelectTransport(&services)) return r;
  int32_t protocol = 0;
  if (int r = services->GetProtocol(text, &protocol)) return r;
  *numeric = protocol != 0;
  return 0;
}

int PmcGetAddressProtocol(const char* text, int32_t* protocol) {
  PmcNetServices* services = nullptr;
  if (int r = PmcSelectTransport(&services)) return r;
  return services->GetProtocol(text, protocol);
}

// Compares the normalized texts, so two spellings of one address are equal. If either side cannot
// be normalized its error is returned and *same stays false.
int PmcSameAddress(const char* a, const char* b, bool* same) {
  if (!same) return kPmcBadArgument;
  *same = false;
  PmcNetServices* services = nullptr;
  if (int r = PmcSelectTransport(&services)) return r;
  PmcOctets* first = nullptr;
  PmcOctets* second = nullptr;
  if (int r = services->NormalizeAddress(a, &first)) return r;
  const int r = services->NormalizeAddress(b, &second);
  if (r == 0) *same = first->Equals(second);
  first->Destroy();
  // second is still null when its normalization failed; first is known to exist here.
  if (second) second->Destroy();
  return r;
}

// The lookup holds no state and goes through the free functions each time, so addresses that keep
// a reference to it still work after the transport has been reset. The static is created on first
// use and shared by all callers.
PmcAddressLookup& PmcNetworkLookup() {
  class NetworkLookup final : public PmcAddressLookup {
   public:
    int GetAddressProtocol(const char* text, int32_t* protocol) override {
      return PmcGetAddressProtocol(text, protocol);
    }
    int IsNumericAddress(const char* text, bool* numeric) override { return PmcIsNumericAddress(text, numeric); }
    int NormalizeAddress(const char* text, PmcOctets** out) override { return PmcNormalizeAddress(text, out); }
    int SameAddress(const char* a, const char* b, bool* same) override { return PmcSameAddress(a, b, same); }
  };
  static NetworkLookup lookup;
  return lookup;
}

// available is not checked here; HasInterface refuses a null pointer with kPmcBadArgument.
int PmcTransportAvailable(int32_t protocol, bool* available) {
  PmcNetServices* services = nullptr;
  if (int r = PmcSelectTransport(&services)) return r;
  return services->HasInterface(protocol, available);
}
