/*
 * Opens, binds and uses datagram sockets for IPv4, IPX and IPv6 through one common path, leaving
 * address conversion and handle creation to a subclass for each. PmcCreateDataGramSocket picks the
 * subclass and fills local_ with protocol, port and address before it calls Open, which starts
 * Winsock, creates and binds the handle and writes the bound address back to local_. After that,
 * send converts the destination with ToSocketAddress, and receive converts the sender back with
 * ToAddress. Failed socket calls are logged and returned as kPmc codes, with 0 for success.
 */
#include "transport/datagram_socket.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/pmc_string.h"
#include "log/log_manager.h"
#include "transport/net_services.h"
#include "transport/socket_api.h"
#include "transport/socket_log.h"

namespace {

namespace S = NPmcSocketAPI;

constexpr int kAddressLength = 128;  // what the socket calls are given: a whole SOCKADDR_STORAGE
constexpr long kConnectionReset = 10054;  // how the system reports an ICMP port-unreachable

// Works with inet_addr and inet_ntoa alone, so addresses must be written as numbers; no name is
// looked up.
class Ipv4Socket final : public DataGramSocket {
 protected:
  int StartApi() override { return PmcStartWinsock11(); }
  int SetAnyAddress() override { return local_->Set("0.0.0.0", 0, 0); }
  bool ToAddress(const SOCKADDR_STORAGE& from, CPmcNetworkAddress* to) override {
    const auto& in = reinterpret_cast<const SOCKADDR_IN&>(from);
    // The text lies in a buffer owned by the socket library that a later call may overwrite, so it
    // is handed to Set at once and not kept.
    const char* text = S::inet_ntoa(in.sin_addr);
    if (!text) return false;
    to->SetProtocol(IPmcNetworkAddress::kIpv4);
    to->SetPort(S::ntohs(in.sin_port));
    return to->Set(text, 0, 0) == 0;
  }
  bool ToSocketAddress(const CPmcNetworkAddress* from, SOCKADDR_STORAGE* to) override {
    const char* text = from->TextData();
    const ULONG address = S::inet_addr(text);
    if (address == WS_INADDR_NONE && std::strcmp(text, "255.255.255.255") != 0) {
      PmcSocketLogger()->Output(kPmcLogError, "fail inet_addr(). result=%ld", static_cast<long>(address));
      return false;
    }
    std::memset(to, 0, sizeof *to);
    auto* in = reinterpret_cast<SOCKADDR_IN*>(to);
    in->sin_family = WS_AF_INET;
    in->sin_port = S::htons(from->GetPort());
    // inet_addr already delivers network byte order, so only the port needs converting.
    in->sin_addr.S_addr = address;
    return true;
  }
  SOCKET CreateHandle() override { return S::socket(WS_AF_INET, WS_SOCK_DGRAM, 0); }
};

// The address text is the network number in 8 hex digits, a colon and the node number in 12, for
// example 00000001:0000000000ff.
class IpxSocket final : public DataGramSocket {
 protected:
  int StartApi() override { return PmcStartWinsock11(); }
  int SetAnyAddress() override { return local_->Set("00000000:000000000000", 0, 0); }
  bool ToAddress(const SOCKADDR_STORAGE& from, CPmcNetworkAddress* to) override {
    const auto& ipx = reinterpret_cast<const SOCKADDR_IPX&>(from);
    char text[32];
    // Ten bytes give 20 digits, and with the colon and the terminating null 22 characters, which
    // fit the buffer.
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x:%02x%02x%02x%02x%02x%02x", ipx.sa_netnum[0], ipx.sa_netnum[1],
                  ipx.sa_netnum[2], ipx.sa_netnum[3], ipx.sa_nodenum[0], ipx.sa_nodenum[1], ipx.sa_nodenum[2],
                  ipx.sa_nodenum[3], ipx.sa_nodenum[4], ipx.sa_nodenum[5]);
    to->SetProtocol(IPmcNetworkAddress::kIpx);
    to->SetPort(S::ntohs(ipx.sa_socket));
    return to->Set(text, 0, 0) == 0;
  }
  bool ToSocketAddress(const CPmcNetworkAddress* from, SOCKADDR_STORAGE* to) override {
    unsigned v[10] = {};
    // Each field takes at most two characters, and text that does not yield all ten is refused
    // before the output is touched.
    if (std::sscanf(from->TextData(), "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                    &v[6], &v[7], &v[8], &v[9]) != 10)
      return false;
    std::memset(to, 0, sizeof *to);
    auto* ipx = reinterpret_cast<SOCKADDR_IPX*>(to);
    ipx->sa_family = WS_AF_IPX;
    for (int i = 0; i < 4; ++i) ipx->sa_netnum[i] = static_cast<BYTE>(v[i]);
    // The first four values were the network number, so the node starts at v[4].
    for (int i = 0; i < 6; ++i) ipx->sa_nodenum[i] = static_cast<BYTE>(v[4 + i]);
    ipx->sa_socket = S::htons(from->GetPort());
    return true;
  }
  SOCKET CreateHandle() override { return S::socket(WS_AF_IPX, WS_SOCK_DGRAM, NSPROTO_IPX); }
};

// Converts through getaddrinfo and getnameinfo, which handle several families, so the methods
// follow the protocol of the address instead of assuming IPv6.
class Ipv6Socket final : public DataGramSocket {
 protected:
  int StartApi() override { return PmcStartWinsock(); }
  int SetAnyAddress() override {
    switch (local_->GetProtocol()) {
      case IPmcNetworkAddress::kIpv4: return local_->Set("0.0.0.0", 0, 0);
      case IPmcNetworkAddress::kIpx: return local_->Set("00000000:000000000000", 0, 0);
      case IPmcNetworkAddress::kIpv6: return local_->Set("0000:0000:0000:0000:0000:0000:0000:0000", 0, 0);
      default: return kPmcNoValue;
    }
  }
  bool ToAddress(const SOCKADDR_STORAGE& from, CPmcNetworkAddress* to) override {
    const int32_t protocol = PmcProtocolOfFamily(from.ss_family);
    // getnameinfo is given the size of the family's own address structure, 28 bytes for IPv6 for
    // instance; an unknown family keeps the full storage size.
    int length = 128;
    switch (protocol) {
      case IPmcNetworkAddress::kIpv4: length = 16; break;
      case IPmcNetworkAddress::kIpx: length = 14; break;
      case IPmcNetworkAddress::kIpv6: length = 28; break;
      default: break;
    }
    char host[1025];
    char service[32];
    // The numeric flags avoid a reverse name lookup, which could block, and make the service a
    // decimal port that strtoul can read. A link-local IPv6 sender keeps its zone in the host
    // text, and an answer to it needs that zone.
    if (S::getnameinfo(reinterpret_cast<const SOCKADDR*>(&from), length, host, sizeof host, service, sizeof service,
                       WS_NI_NUMERICHOST | WS_NI_NUMERICSERV) != 0) {
      PmcSocketLogger()->Output(kPmcLogError, "fail getnameinfo(). WSAGetLastError()=%d", S::WSAGetLastError());
      return false;
    }
    to->SetProtocol(protocol);
    to->SetPort(static_cast<uint16_t>(std::strtoul(service, nullptr, 10)));
    return to->Set(host, 0, 0) == 0;
  }
  bool ToSocketAddress(const CPmcNetworkAddress* from, SOCKADDR_STORAGE* to) override {
    char port[16];
    // getaddrinfo takes the port as text and puts it into the result in network byte order.
    std::snprintf(port, sizeof port, "%d", from->GetPort());
    ADDRINFOA hints{};
    hints.ai_flags = WS_AI_PASSIVE;
    hints.ai_family = WS_AF_UNSPEC;
    hints.ai_socktype = WS_SOCK_DGRAM;
    ADDRINFOA* found = nullptr;
    if (S::getaddrinfo(from->TextData(), port, &hints, &found) != 0 || !found) {
      PmcSocketLogger()->Output(kPmcLogError, "fail getaddrinfo(). WSAGetLastError()=%d", S::WSAGetLastError());
      return false;
    }
    std::memset(to, 0, sizeof *to);
    // Only the first result is used. It has to be copied before the list is freed, and the copy is
    // limited to the size of the storage.
    std::memcpy(to, found->ai_addr, std::min(found->ai_addrlen, sizeof *to));
    S::freeaddrinfo(found);
    return true;
  }
  SOCKET CreateHandle() override {
    return S::socket(PmcFamilyOfProtocol(local_->GetProtocol()), WS_SOCK_DGRAM, 0);
  }
  // Turns SetBroadcast into a no-op for this class.
  bool IsIpv6() const override { return true; }
};

}  // namespace

// Also cleans up after an Open that stopped halfway. The handle is closed before Winsock is
// stopped, and started_ makes sure that only a successful start is matched by a stop.
DataGramSocket::~DataGramSocket() {
  local_.reset();
  if (handle_ != INVALID_SOCKET) S::closesocket(handle_);
  if (started_) PmcStopWinsock();
}

// An early return releases nothing here; the handle and the Winsock start are left to the
// destructor. started_ is set directly after StartApi for that reason.
int DataGramSocket::Open() {
  if (int r = StartApi()) return r;
  started_ = true;
  handle_ = CreateHandle();
  if (handle_ == INVALID_SOCKET) {
    PmcSocketLogger()->Output(kPmcLogError, "fail socket(). WSAGetLastError()=%d", S::WSAGetLastError());
    return kPmcSocketCreateFailed;
  }
  SOCKADDR_STORAGE local{};
  if (!ToSocketAddress(local_.get(), &local)) return kPmcSocketBindFailed;
  if (S::bind(handle_, reinterpret_cast<const SOCKADDR*>(&local), kAddressLength) != 0) {
    PmcSocketLogger()->Output(kPmcLogError, "fail bind(). WSAGetLastError()=%d", S::WSAGetLastError());
    return kPmcSocketBindFailed;
  }
  // Binding to port 0 lets the system choose, and only getsockname tells which port it chose.
  SOCKADDR_STORAGE bound{};
  int length = kAddressLength;
  if (S::getsockname(handle_, reinterpret_cast<SOCKADDR*>(&bound), &length) != 0) {
    PmcSocketLogger()->Output(kPmcLogError, "fail getsockname(). WSAGetLastError()=%d", S::WSAGetLastError());
    return kPmcSystemError;
  }
  // A port left to the system becomes the real one.
  if (!ToAddress(bound, local_.get())) return kPmcSystemError;
  const unsigned port = local_->GetPort();
  PmcSocketLogger()->Output(kPmcLogDebug, "create socket. id:0x%x port:%d(0x%x)", static_cast<unsigned>(handle_), port, port);
  return 0;
}

// The destination must be in the notation of this socket's subclass, or its conversion fails with
// kPmcBadArgument and nothing is sent. A result of 0 means that the system took the datagram, not
// that it arrived.
int DataGramSocket::send(const void* data, size_t length, const CPmcNetworkAddress* destination) {
  if (!data || !destination) return kPmcBadArgument;
  const unsigned local_port = local_->GetPort();
  const unsigned port = destination->GetPort();
  PmcSocketLogger()->Output(kPmcLogDebug, "[DataGramSocket::send] send packet. port:%d(0x%x) -> %s:%d(0x%x).", local_port,
                local_port, destination->TextData(), port, port);
  SOCKADDR_STORAGE to{};
  if (!ToSocketAddress(destination, &to)) return kPmcBadArgument;
  const int sent = S::sendto(handle_, static_cast<const char*>(data), static_cast<int>(length), 0,
                             reinterpret_cast<const SOCKADDR*>(&to), kAddressLength);
  if (sent == SOCKET_ERROR) {
    PmcSocketLogger()->Output(kPmcLogError, "fail sendto(). WSAGetLastError()=%d", S::WSAGetLastError());
    return kPmcSendFailed;
  }
  // A short count is only logged; the call still returns 0.
  if (static_cast<size_t>(sent) != length)
    PmcSocketLogger()->Output(kPmcLogWarn, "sendto(). size of sended bytes is not same that of buffer.");
  return 0;
}

// Waits for one datagram and reads it. A wait of -1 has no limit and 0 only polls. On success the
// caller owns *sender; on any failure after the argument check it is null.
int DataGramSocket::receive(void* buffer, size_t size, int32_t wait_ms, size_t* length, CPmcNetworkAddress** sender) {
  if (!buffer || !length || !sender) return kPmcBadArgument;
  *sender = nullptr;
  WS_FD_SET ready{};
  ready.fd_count = 1;
  ready.fd_array[0] = handle_;
  // Splits milliseconds into seconds and microseconds: 2500 becomes 2 s and 500000 µs. For -1 the
  // value is meaningless, which is why select then gets a null pointer.
  WS_TIMEVAL wait{wait_ms / 1000, (wait_ms % 1000) * 1000};
  const int n = S::select(0, &ready, nullptr, nullptr, wait_ms == -1 ? nullptr : &wait);
  if (n == SOCKET_ERROR) {
    PmcSocketLogger()->Output(kPmcLogError, "fail select(). WSAGetLastError()=%d", S::WSAGetLastError());
    return kPmcReceiveFailed;
  }
  if (n == 0) {
    PmcSocketLogger()->Output(kPmcLogTrace, "select API timeout.");
    return kPmcTimeout;
  }
  SOCKADDR_STORAGE from{};
  int from_length = kAddressLength;
  const int got = S::recvfrom(handle_, static_cast<char*>(buffer), static_cast<int>(size), 0,
                              reinterpret_cast<SOCKADDR*>(&from), &from_length);
  if (got == SOCKET_ERROR) {
    const int error = S::WSAGetLastError();
    PmcSocketLogger()->Output(kPmcLogError, "fail recvfrom(). WSAGetLastError()=%d", error);
    // The reset concerns an earlier send from this socket that met a closed port. Its own code
    // lets the caller tell this from a broken socket.
    return error == kConnectionReset ? kPmcPortUnreachable : kPmcReceiveFailed;
  }
  *length = static_cast<size_t>(got);
  // The datagram has already left the system's queue, so a failure from here on loses it: *length
  // is set but there is no sender.
  int result = 0;
  PmcOwned<CPmcNetworkAddress> address(PmcCreateNetworkAddress(PmcNetworkLookup(), &result));
  if (!address) return result;
  if (!ToAddress(from, address.get())) {
    PmcSocketLogger()->Output(kPmcLogError, "[DataGramSocket::receive] fail create CPmcNetworkAddress ( success recvfrom() ).");
    return kPmcSystemError;
  }
  const unsigned local_port = local_->GetPort();
  const unsigned port = address->GetPort();
  PmcSocketLogger()->Output(kPmcLogDebug, "[DataGramSocket::receive] receive packet port:%d(0x%x) <- %s:%d(0x%x).", local_port,
                local_port, address->TextData(), port, port);
  *sender = address.release();
  return 0;
}

int DataGramSocket::SetBroadcast(bool flag) {
  // IPv6 has no broadcast, so callers may set the flag without checking the protocol first.
  if (IsIpv6()) return 0;
  const int value = flag ? 1 : 0;
  if (S::setsockopt(handle_, WS_SOL_SOCKET, WS_SO_BROADCAST, reinterpret_cast<const char*>(&value), sizeof value) != 0) {
    PmcSocketLogger()->Output(kPmcLogError, "fail setsockopt(). can't set broadcast flag. WSAGetLastError()=%d",
                  S::WSAGetLastError());
    return kPmcSystemError;
  }
  return 0;
}

// Supports IPv4 and IPv6 groups; an IPX socket gets kPmcBadArgument.
int DataGramSocket::JoinMulticastGroup(const char* group) {
  if (!group) return kPmcBadArgument;
  int set = 0;
  switch (local_->GetProtocol()) {
    case IPmcNetworkAddress::kIpv4: {
      const ULONG address = S::inet_addr(group);
      // The same ambiguity as in Ipv4Socket::ToSocketAddress: all ones is an error unless the text
      // really says so.
      if (address == WS_INADDR_NONE && std::strcmp(group, "255.255.255.255") != 0) {
        PmcSocketLogger()->Output(kPmcLogError, "fail inet_addr(). WSAGetLastError()=%d", S::WSAGetLastError());
        return kPmcSystemError;
      }
      const ULONG request[2] = {address, 0};  // group, any interface
      set = S::setsockopt(handle_, WS_IPPROTO_IP, WS_IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(request),
                          sizeof request);
      break;
    }
    case IPmcNetworkAddress::kIpv6: {
      // The option expects the 16 group bytes followed directly by the interface index, 20 bytes
      // in all, and the assertion guards against padding. The index stays 0, which leaves the
      // choice of interface to the system.
      struct {
        uint8_t group[16];
        ULONG interface_index;
      } request{};
      if (int r = PmcReadIpv6Text(group, request.group)) return r;
      static_assert(sizeof request == 20);
      set = S::setsockopt(handle_, WS_IPPROTO_IPV6, WS_IPV6_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&request),
                          sizeof request);
      break;
    }
    default: return kPmcBadArgument;
  }
  if (set != 0) {
    PmcSocketLogger()->Output(kPmcLogError, "fail setsockopt(). can't set multicast flag. WSAGetLastError()=%d",
                  S::WSAGetLastError());
    return kPmcSystemError;
  }
  return 0;
}

// *out is null unless the socket is fully open. Without local_text the socket binds to the any
// address of its protocol, and port 0 lets the system choose.
int PmcCreateDataGramSocket(int32_t protocol, uint16_t port, const char* local_text, DataGramSocket** out) {
  if (!out) return kPmcBadArgument;
  *out = nullptr;
  DataGramSocket* made = nullptr;
  switch (protocol) {
    case IPmcNetworkAddress::kIpv4: made = new (std::nothrow) Ipv4Socket(); break;
    case IPmcNetworkAddress::kIpx: made = new (std::nothrow) IpxSocket(); break;
    case IPmcNetworkAddress::kIpv6: made = new (std::nothrow) Ipv6Socket(); break;
    default: return kPmcBadArgument;
  }
  if (!made) return kPmcNoMemory;
  // From here on every early return destroys the half-made socket.
  PmcOwned<DataGramSocket> socket(made);
  int result = 0;
  socket->local_.reset(PmcCreateNetworkAddress(PmcNetworkLookup(), &result));
  if (!socket->local_) return result;
  // The protocol has to be set before SetAnyAddress and Open, because Ipv6Socket reads it from
  // local_ in both.
  socket->local_->SetProtocol(protocol);
  socket->local_->SetPort(port);
  result = local_text ? socket->local_->SetText(local_text) : socket->SetAnyAddress();
  if (result) return result;
  if (int r = socket->Open()) return r;
  *out = socket.release();
  return 0;
}

// Writes "::" out as zero groups so that one pattern can read all eight. "ff02::1" has two colons,
// so six ":0" are added and it becomes ff02:0:0:0:0:0:0:1.
int PmcReadIpv6Text(const char* text, uint8_t out[16]) {
  if (!text || !out) return kPmcBadArgument;
  std::string working;
  const char* gap = std::strstr(text, "::");
  if (gap) {
    int colons = 0;
    for (const char* p = text; *p && colons < 8; ++p)
      if (*p == ':') ++colons;
    if (gap != text) {
      working.assign(text, gap);
      for (int i = 0; i < 8 - colons; ++i) working += ":0";
      working += ":";
    } else {
      // With nothing before the gap one more zero group is needed: "::1" has two colons and gets
      // seven "0:" before the 1.
      for (int i = 0; i < 9 - colons; ++i) working += "0:";
    }
    working += gap + 2;
  } else {
    // Eight groups of four digits and seven colons take 39 characters, so the cut falls behind a
    // full address.
    working.assign(text, std::min<size_t>(std::strlen(text), 43));
  }
  unsigned groups[8] = {};
  // Reading ends with the eighth group, so a zone such as %eth0 after it is ignored.
  if (std::sscanf(working.c_str(), "%x:%x:%x:%x:%x:%x:%x:%x", &groups[0], &groups[1], &groups[2], &groups[3],
                  &groups[4], &groups[5], &groups[6], &groups[7]) != 8)
    return kPmcBadArgument;
  for (int i = 0; i < 8; ++i) {
    // The high byte goes first, in network order: ff02 becomes ff, then 02.
    out[2 * i] = static_cast<uint8_t>(groups[i] >> 8);
    out[2 * i + 1] = static_cast<uint8_t>(groups[i]);
  }
  return 0;
}
