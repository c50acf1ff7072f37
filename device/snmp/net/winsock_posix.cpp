// The socket library (ws2_32.dll, wsock32.dll) and the IP helper
// (iphlpapi.dll) of this machine: Windows names, signatures, layouts and
// error codes over POSIX sockets and getifaddrs. Only this library binds
// them, by name, through its system-library table.
#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/local_interfaces.h"
#include "net/socket_api.h"
#include "net/winsock_api.h"
#include "velwin/win_error.h"

namespace {

// Carries out Winsock and IP helper calls with POSIX sockets, the host resolver and the local
// interface list. A socket call typically turns the Windows handle, address, option or flags into
// host form, runs the host function and converts the result back. Its failures pass through
// FailErrno or FailWsa into this per-thread code, which WsGetLastError reads, while the IP helper
// functions return their status directly. Older lookups return pointers into per-thread storage
// that the next such call on the thread overwrites, whereas WsGetAddrInfo allocates a list that
// WsFreeAddrInfo must release. The tables at the end hand out the functions by library and name.
thread_local int t_last_error = 0;
// Startups not yet matched by a cleanup. Only WsStartup and WsCleanup use the count, so the other
// calls behave the same whatever its value.
std::atomic<int> g_started{0};

// Several host errors share one Windows code, so the mapping cannot be reversed. Anything not
// listed becomes kWsaEInval, and that includes 0, so a caller must test for "no error" before
// calling.
int WsaOfErrno(int err) {
  switch (err) {
    case EINTR: return ws::kWsaEIntr;
    case EBADF: return ws::kWsaENotSock;
    case EACCES: case EPERM: return ws::kWsaEAcces;
    case EFAULT: return ws::kWsaEFault;
    case EINVAL: return ws::kWsaEInval;
    case EMFILE: case ENFILE: return ws::kWsaEMfile;
    case EAGAIN: return ws::kWsaEWouldBlock;
    case ENOTSOCK: return ws::kWsaENotSock;
    case EMSGSIZE: return ws::kWsaEMsgSize;
    case ENOPROTOOPT: return ws::kWsaENoProtoOpt;
    case EPROTONOSUPPORT: return ws::kWsaEProtoNoSupport;
    case ESOCKTNOSUPPORT: return ws::kWsaESocktNoSupport;
    case EOPNOTSUPP: return ws::kWsaEOpNotSupp;
    case EAFNOSUPPORT: return ws::kWsaEAfNoSupport;
    case EADDRINUSE: return ws::kWsaEAddrInUse;
    case EADDRNOTAVAIL: return ws::kWsaEAddrNotAvail;
    case ENETDOWN: return ws::kWsaENetDown;
    case ENETUNREACH: return ws::kWsaENetUnreach;
    // A datagram socket learns of an ICMP port-unreachable as a refused
    // connection here and as a reset connection on Windows.
    case ECONNREFUSED: case ECONNRESET: return ws::kWsaEConnReset;
    case ENOBUFS: case ENOMEM: return ws::kWsaENoBufs;
    case ENOTCONN: return ws::kWsaENotConn;
    case ETIMEDOUT: return ws::kWsaETimedOut;
    case EHOSTUNREACH: return ws::kWsaEHostUnreach;
    default: return ws::kWsaEInval;
  }
}

// Translates getaddrinfo and getnameinfo results, which have their own number space apart from
// errno. EAI_SYSTEM means the real cause is in errno, so this must run before another call can
// change errno.
int WsaOfGai(int err) {
  switch (err) {
    case 0: return 0;
    case EAI_NONAME: return ws::kWsaHostNotFound;
    case EAI_AGAIN: return ws::kWsaTryAgain;
    case EAI_FAIL: return ws::kWsaNoRecovery;
    case EAI_NODATA: return ws::kWsaNoData;
    case EAI_FAMILY: return ws::kWsaEAfNoSupport;
    case EAI_SOCKTYPE: return ws::kWsaESocktNoSupport;
    case EAI_SERVICE: return ws::kWsaTypeNotFound;
    case EAI_MEMORY: return ws::kWsaNotEnoughMemory;
    case EAI_BADFLAGS: return ws::kWsaEInval;
    case EAI_SYSTEM: return WsaOfErrno(errno);
    default: return ws::kWsaNoRecovery;
  }
}

// Records the current errno and hands back the caller's failure value, so a wrapper can fail in
// one return statement. It must directly follow the failed host call, since any call in between
// may overwrite errno. The template lets the same helper return an int or a SOCKET.
template <typename T>
T FailErrno(T result) {
  t_last_error = WsaOfErrno(errno);
  return result;
}

// As FailErrno, for failures found by the wrapper itself or already translated. The code is stored
// as given, so it must be a Windows one.
template <typename T>
T FailWsa(int error, T result) {
  t_last_error = error;
  return result;
}

// Unknown families give -1 rather than 0 because AF_UNSPEC is itself a valid answer. Callers must
// check for a negative result before using it.
int HostFamily(int family) {
  switch (family) {
    case ws::kAfUnspec: return AF_UNSPEC;
    case ws::kAfInet: return AF_INET;
    case ws::kAfInet6: return AF_INET6;
    case ws::kAfIpx: return AF_IPX;
    default: return -1;
  }
}

// A family without a Windows counterpart here passes through with its host number.
int WindowsFamily(int family) {
  switch (family) {
    case AF_INET: return ws::kAfInet;
    case AF_INET6: return ws::kAfInet6;
    case AF_IPX: return ws::kAfIpx;
    default: return family;
  }
}

// Windows socket addresses <-> host ones (the layouts match; the family
// numbers differ).
bool ToHost(const SOCKADDR* from, int length, sockaddr_storage* to, socklen_t* to_length) {
  // The family field takes the first two bytes, so a shorter address cannot even be classified.
  // The full length is checked once the family is known.
  if (!from || length < 2) return false;
  std::memset(to, 0, sizeof *to);
  const int family = HostFamily(from->sa_family);
  // Only IPv4 and IPv6 addresses convert. A known family with too short a length falls to the
  // failure branch as well, so the copy never reads past what the caller declared.
  if (family == AF_INET && length >= static_cast<int>(sizeof(SOCKADDR_IN))) {
    std::memcpy(to, from, sizeof(sockaddr_in));
    *to_length = sizeof(sockaddr_in);
  } else if (family == AF_INET6 && length >= static_cast<int>(sizeof(SOCKADDR_IN6))) {
    std::memcpy(to, from, sizeof(sockaddr_in6));
    *to_length = sizeof(sockaddr_in6);
  } else {
    return false;
  }
  // Must come after the copy, which brought the Windows family number along with the rest. For
  // IPv6 the two numbers differ, and the host would reject the address.
  to->ss_family = static_cast<sa_family_t>(family);
  return true;
}

// Returns a Windows error code instead of recording it, leaving the caller to decide whether it
// counts. On entry *length is the room in the buffer, and on success it becomes the size written.
// On failure neither the buffer nor *length changes.
int ToWindows(const sockaddr* from, socklen_t from_length, SOCKADDR* to, int* length) {
  size_t n = 0;
  if (from->sa_family == AF_INET)
    n = sizeof(SOCKADDR_IN);
  else if (from->sa_family == AF_INET6)
    n = sizeof(SOCKADDR_IN6);
  else
    n = std::min<size_t>(from_length, sizeof(SOCKADDR));
  // The whole address must fit, since nothing is truncated for IPv4 or IPv6. An IPv4 address into
  // a buffer declared as 8 bytes fails with kWsaEFault.
  if (!to || !length || *length < static_cast<int>(n)) return ws::kWsaEFault;
  std::memcpy(to, from, n);
  to->sa_family = static_cast<uint16_t>(WindowsFamily(from->sa_family));
  *length = static_cast<int>(n);
  return 0;
}

// File descriptors are non-negative ints, so a larger handle cannot be one. It becomes -1 instead
// of being cut down to some other open descriptor; the host call then fails with EBADF, reported
// as kWsaENotSock.
int HostFd(SOCKET s) { return s > 0x7FFFFFFF ? -1 : static_cast<int>(s); }

// ---- Winsock ----

int WsStartup(WORD version, WSADATA* data) {
  if (!data) return ws::kWsaEFault;
  if ((version & 0xFF) < 1) return ws::kWsaVerNotSupported;
  std::memset(data, 0, sizeof *data);
  // The low byte is the major version. A request for 0x0101 is granted as 0x0101, while a major
  // version of 2 or more is granted 0x0202. A major version of 0 was refused above.
  const WORD granted = (version & 0xFF) >= 2 ? WORD{0x0202} : version;
  data->wVersion = granted;
  data->wHighVersion = 0x0202;
  std::snprintf(data->szDescription, sizeof data->szDescription, "WinSock 2.0");
  std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
  ++g_started;
  return 0;
}

int WsCleanup() {
  int count = g_started.load();
  // Decrements without ever going below zero, even with several threads. A failed exchange reloads
  // count and the loop tests it again: if two threads both see 1, one swaps in 0 and the other
  // reloads 0 and stops. After a success count still holds the value before the decrement, so a
  // positive count means this call released one startup.
  while (count > 0 && !g_started.compare_exchange_weak(count, count - 1)) {
  }
  return count > 0 ? 0 : FailWsa(ws::kWsaNotInitialised, kSocketError);
}

// Successful calls do not reset the code, so it is meaningful only right after a call on this
// thread that reported failure.
int WsGetLastError() { return t_last_error; }

SOCKET WsSocket(int af, int type, int protocol) {
  const int family = HostFamily(af);
  // AF_UNSPEC is a valid hint for the resolver but names no kind of socket, so it is refused here
  // together with unknown families.
  if (family < 0 || family == AF_UNSPEC) return FailWsa(ws::kWsaEAfNoSupport, kInvalidSocket);
  // The Windows IPX protocol number has no meaning to the host, so 0 asks for the family's default
  // protocol.
  if (af == ws::kAfIpx && protocol == ws::kNsprotoIpx) protocol = 0;
  const int fd = ::socket(family, type, protocol);
  if (fd < 0) return FailErrno(kInvalidSocket);
  return static_cast<SOCKET>(fd);
}

int WsBind(SOCKET s, const SOCKADDR* address, int length) {
  sockaddr_storage host;
  socklen_t host_length = 0;
  if (!ToHost(address, length, &host, &host_length)) return FailWsa(ws::kWsaEFault, kSocketError);
  return ::bind(HostFd(s), reinterpret_cast<sockaddr*>(&host), host_length) == 0 ? 0 : FailErrno(kSocketError);
}

int WsConnect(SOCKET s, const SOCKADDR* address, int length) {
  sockaddr_storage host;
  socklen_t host_length = 0;
  if (!ToHost(address, length, &host, &host_length)) return FailWsa(ws::kWsaEFault, kSocketError);
  return ::connect(HostFd(s), reinterpret_cast<sockaddr*>(&host), host_length) == 0 ? 0 : FailErrno(kSocketError);
}

uint16_t WsHtons(uint16_t v) { return htons(v); }
uint16_t WsNtohs(uint16_t v) { return ntohs(v); }
ULONG WsHtonl(ULONG v) { return htonl(v); }
ULONG WsNtohl(ULONG v) { return ntohl(v); }

// The address goes through a local sockaddr_storage so that the host never writes to the caller's
// buffer. ToWindows then checks the room and swaps the family number.
int WsGetSockName(SOCKET s, SOCKADDR* address, int* length) {
  sockaddr_storage host;
  socklen_t host_length = sizeof host;
  if (::getsockname(HostFd(s), reinterpret_cast<sockaddr*>(&host), &host_length) != 0) return FailErrno(kSocketError);
  if (int e = ToWindows(reinterpret_cast<sockaddr*>(&host), host_length, address, length)) return FailWsa(e, kSocketError);
  return 0;
}

int WsGetHostName(char* name, int length) {
  if (!name || length <= 0) return FailWsa(ws::kWsaEFault, kSocketError);
  char host[1025];
  if (::gethostname(host, sizeof host) != 0) return FailErrno(kSocketError);
  // A host name cut to fit may come back without a terminator, so one is forced before strlen
  // reads the buffer.
  host[sizeof host - 1] = 0;
  // The terminator needs a byte too: a name of 8 characters requires length 9 or more. A name that
  // does not fit fails whole and leaves the caller's buffer untouched.
  if (std::strlen(host) >= static_cast<size_t>(length)) return FailWsa(ws::kWsaEFault, kSocketError);
  std::strcpy(name, host);
  return 0;
}

// The per-thread host entry, as the system keeps one per thread.
struct HostEntry {
  HOSTENT entry{};
  std::string name;
  std::vector<std::string> addresses;
  std::vector<char*> list;
  char* no_aliases[1] = {nullptr};

  // Rebuilds the pointers into name and addresses, so it must run after both are filled in.
  // Changing either afterwards can move the text and leave the entry dangling. The null at the end
  // of the list is how callers find its end.
  HOSTENT* Publish(short family, short length) {
    list.clear();
    for (auto& a : addresses) list.push_back(a.data());
    list.push_back(nullptr);
    entry.h_name = name.data();
    entry.h_aliases = no_aliases;
    entry.h_addrtype = family;
    entry.h_length = length;
    entry.h_addr_list = list.data();
    return &entry;
  }
};
// Shared by the lookups by name and by address, so either one replaces the result the other
// returned on the same thread.
thread_local HostEntry t_host;

HOSTENT* WsGetHostByName(const char* name) {
  if (!name) return FailWsa(ws::kWsaEFault, static_cast<HOSTENT*>(nullptr));
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Without a socket type the resolver may return each address once per type, which would put
  // duplicates in the list. Any single type avoids that.
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  if (int e = ::getaddrinfo(name, nullptr, &hints, &found)) return FailWsa(WsaOfGai(e), static_cast<HOSTENT*>(nullptr));
  // The resolver supplies the canonical name on the first result only, and the queried name stands
  // in when there is none.
  t_host.name = found->ai_canonname ? found->ai_canonname : name;
  t_host.addresses.clear();
  for (const addrinfo* a = found; a; a = a->ai_next)
    t_host.addresses.emplace_back(reinterpret_cast<const char*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr), 4);
  ::freeaddrinfo(found);
  return t_host.Publish(ws::kAfInet, 4);
}

HOSTENT* WsGetHostByAddr(const char* address, int length, int type) {
  if (!address || type != ws::kAfInet || length != 4) return FailWsa(ws::kWsaEFault, static_cast<HOSTENT*>(nullptr));
  sockaddr_in in{};
  in.sin_family = AF_INET;
  std::memcpy(&in.sin_addr, address, 4);
  char host[1025];
  // NI_NAMEREQD makes an address without a name fail. Otherwise the resolver would return the
  // address as digits and the caller would take that for a host name.
  if (int e = ::getnameinfo(reinterpret_cast<sockaddr*>(&in), sizeof in, host, sizeof host, nullptr, 0, NI_NAMEREQD))
    return FailWsa(WsaOfGai(e), static_cast<HOSTENT*>(nullptr));
  t_host.name = host;
  t_host.addresses.assign(1, std::string(address, 4));
  return t_host.Publish(ws::kAfInet, 4);
}

// Backing store for one service lookup. The host function puts its strings in buffer and entry
// points at them, so a result lasts until the next service lookup on the same thread.
struct ServiceEntry {
  SERVENT entry{};
  servent host{};
  char buffer[1024];
  char* no_aliases[1] = {nullptr};
};
thread_local ServiceEntry t_service;

SERVENT* WsGetServByName(const char* name, const char* protocol) {
  if (!name) return FailWsa(ws::kWsaEFault, static_cast<SERVENT*>(nullptr));
  servent* found = nullptr;
  // A service that does not exist may be reported as success with a null result, so both are
  // checked. A null protocol matches the service under any protocol.
  if (::getservbyname_r(name, protocol, &t_service.host, t_service.buffer, sizeof t_service.buffer, &found) != 0 || !found)
    return FailWsa(ws::kWsaNoData, static_cast<SERVENT*>(nullptr));
  t_service.entry.s_name = found->s_name;
  t_service.entry.s_aliases = t_service.no_aliases;
  t_service.entry.s_proto = found->s_proto;
  // The port stays in network byte order, as callers of getservbyname expect. Port 161 is 0x00A1,
  // which a little-endian machine reads here as 0xA100.
  t_service.entry.s_port = static_cast<short>(found->s_port);
  return &t_service.entry;
}

// Socket options by their Windows level and number.
bool HostOption(int level, int name, int* host_level, int* host_name) {
  if (level == ws::kSolSocket) {
    *host_level = SOL_SOCKET;
    switch (name) {
      case ws::kSoReuseAddr: *host_name = SO_REUSEADDR; return true;
      case ws::kSoBroadcast: *host_name = SO_BROADCAST; return true;
      case ws::kSoSndBuf: *host_name = SO_SNDBUF; return true;
      case ws::kSoRcvBuf: *host_name = SO_RCVBUF; return true;
      case ws::kSoError: *host_name = SO_ERROR; return true;
      case ws::kSoType: *host_name = SO_TYPE; return true;
      default: return false;
    }
  }
  if (level == ws::kIpprotoIp) {
    *host_level = IPPROTO_IP;
    switch (name) {
      case ws::kIpMulticastIf: *host_name = IP_MULTICAST_IF; return true;
      case ws::kIpMulticastTtl: *host_name = IP_MULTICAST_TTL; return true;
      case ws::kIpMulticastLoop: *host_name = IP_MULTICAST_LOOP; return true;
      case ws::kIpAddMembership: *host_name = IP_ADD_MEMBERSHIP; return true;
      default: return false;
    }
  }
  if (level == ws::kIpprotoIpv6) {
    *host_level = IPPROTO_IPV6;
    switch (name) {
      case ws::kIpv6MulticastIf: *host_name = IPV6_MULTICAST_IF; return true;
      case ws::kIpv6MulticastHops: *host_name = IPV6_MULTICAST_HOPS; return true;
      case ws::kIpv6MulticastLoop: *host_name = IPV6_MULTICAST_LOOP; return true;
      case ws::kIpv6AddMembership: *host_name = IPV6_ADD_MEMBERSHIP; return true;
      case ws::kIpv6V6Only: *host_name = IPV6_V6ONLY; return true;
      default: return false;
    }
  }
  return false;
}

int WsGetSockOpt(SOCKET s, int level, int name, char* value, int* length) {
  int host_level = 0, host_name = 0;
  if (!HostOption(level, name, &host_level, &host_name)) return FailWsa(ws::kWsaENoProtoOpt, kSocketError);
  if (!length || *length < 0) return FailWsa(ws::kWsaEFault, kSocketError);
  socklen_t n = static_cast<socklen_t>(*length);
  if (::getsockopt(HostFd(s), host_level, host_name, value, &n) != 0) return FailErrno(kSocketError);
  // The value of SO_ERROR is itself an errno, so it has to be translated like any other error.
  // Zero means no pending error and must stay zero, since WsaOfErrno would turn it into
  // kWsaEInval. The copies through a local int avoid assuming that the caller's char buffer is
  // aligned.
  if (host_level == SOL_SOCKET && host_name == SO_ERROR && n >= sizeof(int)) {
    int error = 0;
    std::memcpy(&error, value, sizeof error);
    if (error) error = WsaOfErrno(error);
    std::memcpy(value, &error, sizeof error);
  }
  *length = static_cast<int>(n);
  return 0;
}

int WsSetSockOpt(SOCKET s, int level, int name, const char* value, int length) {
  int host_level = 0, host_name = 0;
  if (!HostOption(level, name, &host_level, &host_name)) return FailWsa(ws::kWsaENoProtoOpt, kSocketError);
  if (length < 0) return FailWsa(ws::kWsaEFault, kSocketError);
  return ::setsockopt(HostFd(s), host_level, host_name, value, static_cast<socklen_t>(length)) == 0 ? 0
                                                                                                  : FailErrno(kSocketError);
}

ULONG WsInetAddr(const char* text) {
  if (!text) return INADDR_NONE;
  return ::inet_addr(text);
}

thread_local char t_ntoa[16];

char* WsInetNtoa(IN_ADDR_WS address) {
  // The address is held in network order, so reading its bytes in memory order gives the dotted
  // form on any machine without swapping.
  const auto* b = reinterpret_cast<const uint8_t*>(&address.s_addr);
  std::snprintf(t_ntoa, sizeof t_ntoa, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return t_ntoa;
}

int WsSendTo(SOCKET s, const char* data, int length, int flags, const SOCKADDR* to, int to_length) {
  sockaddr_storage host;
  socklen_t host_length = 0;
  if (!ToHost(to, to_length, &host, &host_length)) return FailWsa(ws::kWsaEFault, kSocketError);
  // A negative length is sent as 0, because converting it straight to size_t would give a huge
  // count. MSG_NOSIGNAL turns a write to a closed connection into an error return; the default is
  // a SIGPIPE, which would end the process and has no equivalent on Windows.
  const ssize_t sent = ::sendto(HostFd(s), data, static_cast<size_t>(std::max(length, 0)), flags | MSG_NOSIGNAL,
                                reinterpret_cast<sockaddr*>(&host), host_length);
  return sent < 0 ? FailErrno(kSocketError) : static_cast<int>(sent);
}

int WsRecvFrom(SOCKET s, char* data, int length, int flags, SOCKADDR* from, int* from_length) {
  sockaddr_storage host;
  socklen_t host_length = sizeof host;
  // A datagram longer than the buffer is a failure, as on Windows.
  const ssize_t got = ::recvfrom(HostFd(s), data, static_cast<size_t>(std::max(length, 0)), flags | MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&host), &host_length);
  if (got < 0) return FailErrno(kSocketError);
  // MSG_TRUNC makes the host return the datagram's real length instead of the part that fitted. A
  // 100-byte datagram read into 64 bytes gives 100 and so fails. By then the first 64 bytes are in
  // the buffer and the datagram has left the queue.
  if (got > length) return FailWsa(ws::kWsaEMsgSize, kSocketError);
  // The sender is optional, and it is converted only when both pointers are given.
  if (from && from_length) {
    if (int e = ToWindows(reinterpret_cast<sockaddr*>(&host), host_length, from, from_length)) return FailWsa(e, kSocketError);
  }
  return static_cast<int>(got);
}

int WsRecv(SOCKET s, char* data, int length, int flags) {
  const ssize_t got = ::recv(HostFd(s), data, static_cast<size_t>(std::max(length, 0)), flags);
  return got < 0 ? FailErrno(kSocketError) : static_cast<int>(got);
}

int WsSend(SOCKET s, const char* data, int length, int flags) {
  const ssize_t sent = ::send(HostFd(s), data, static_cast<size_t>(std::max(length, 0)), flags | MSG_NOSIGNAL);
  return sent < 0 ? FailErrno(kSocketError) : static_cast<int>(sent);
}

int WsListen(SOCKET s, int backlog) { return ::listen(HostFd(s), backlog) == 0 ? 0 : FailErrno(kSocketError); }

SOCKET WsAccept(SOCKET s, SOCKADDR* address, int* length) {
  sockaddr_storage host;
  socklen_t host_length = sizeof host;
  const int fd = ::accept(HostFd(s), reinterpret_cast<sockaddr*>(&host), &host_length);
  if (fd < 0) return FailErrno(kInvalidSocket);
  // The connection already exists at this point, so the socket is returned even if the peer
  // address does not fit. In that case address and length keep their old contents.
  if (address && length) ToWindows(reinterpret_cast<sockaddr*>(&host), host_length, address, length);
  return static_cast<SOCKET>(fd);
}

int WsCloseSocket(SOCKET s) { return ::close(HostFd(s)) == 0 ? 0 : FailErrno(kSocketError); }

int WsIoctlSocket(SOCKET s, long command, ULONG* argument) {
  if (!argument) return FailWsa(ws::kWsaEFault, kSocketError);
  const int fd = HostFd(s);
  if (command == ws::kFionbio) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return FailErrno(kSocketError);
    // Only the non-blocking bit changes. The flags are read first because F_SETFL replaces the
    // whole set, and writing O_NONBLOCK alone would drop the others.
    return ::fcntl(fd, F_SETFL, *argument ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0 ? 0 : FailErrno(kSocketError);
  }
  if (command == ws::kFionread) {
    // The host writes an int, which may be narrower than ULONG, so it goes through a local and is
    // then widened.
    int n = 0;
    if (::ioctl(fd, FIONREAD, &n) != 0) return FailErrno(kSocketError);
    *argument = static_cast<ULONG>(n);
    return 0;
  }
  return FailWsa(ws::kWsaEInval, kSocketError);
}

// Meant for a set that WsSelect has already reduced to its ready sockets. It applies the same
// limit of 64 entries, so a larger fd_count does not lead further into the array.
int WsFdIsSet(SOCKET s, WS_FD_SET* set) {
  if (!set) return 0;
  for (unsigned i = 0; i < set->fd_count && i < 64; ++i)
    if (set->fd_array[i] == s) return 1;
  return 0;
}

// Emulates select with poll: the three sets are flattened into one array, polled, and each set is
// then cut down to its ready sockets. The first argument is ignored, as Winsock does.
int WsSelect(int, WS_FD_SET* reads, WS_FD_SET* writes, WS_FD_SET* errors, const WS_TIMEVAL* timeout) {
  std::vector<pollfd> fds;
  // Null sets add nothing. The entries land in the order reads, writes, errors, and keep below
  // depends on exactly this order and these loop limits to match results to sockets.
  const auto add = [&](WS_FD_SET* set, short events) {
    for (unsigned i = 0; set && i < set->fd_count && i < 64; ++i) fds.push_back({HostFd(set->fd_array[i]), events, 0});
  };
  add(reads, POLLIN);
  add(writes, POLLOUT);
  add(errors, POLLPRI);
  // With no socket at all the call fails at once, as on Windows, so it cannot be used as a timer.
  if (fds.empty()) return FailWsa(ws::kWsaEInval, kSocketError);
  // poll takes milliseconds: 1 second and 500000 microseconds become 1500. A null timeout becomes
  // -1, which waits without limit.
  const int wait = timeout ? static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_usec / 1000) : -1;
  int n;
  do {
    n = ::poll(fds.data(), fds.size(), wait);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return FailErrno(kSocketError);
  // Keep the ready sockets of each set, in order.
  size_t at = 0;
  int ready = 0;
  // Walks fds in step with the sets through the shared index at, so the calls must follow the
  // order used by add. With reads {5, 7} and writes {5}, fds holds 5, 7, 5; if 7 is readable and 5
  // writable, reads becomes {7}, writes stays {5} and ready is 2. After a timeout no entry has
  // events, so the sets end up empty and the result is 0.
  const auto keep = [&](WS_FD_SET* set, short events) {
    if (!set) return;
    unsigned kept = 0;
    for (unsigned i = 0; i < set->fd_count && i < 64; ++i, ++at) {
      // An error or hang-up makes the socket ready in whichever set holds it, so the caller's next
      // call on it reports the condition instead of the caller waiting on. Compacting in place
      // works because kept never passes i.
      if (fds[at].revents & (events | POLLERR | POLLHUP)) set->fd_array[kept++] = set->fd_array[i];
    }
    set->fd_count = kept;
    ready += static_cast<int>(kept);
  };
  keep(reads, POLLIN);
  keep(writes, POLLOUT);
  keep(errors, POLLPRI);
  return ready;
}

// ---- resolver ----

int HostAiFlags(int flags) {
  int host = 0;
  if (flags & ws::kAiPassive) host |= AI_PASSIVE;
  if (flags & ws::kAiCanonName) host |= AI_CANONNAME;
  if (flags & ws::kAiNumericHost) host |= AI_NUMERICHOST;
  if (flags & ws::kAiNumericServ) host |= AI_NUMERICSERV;
  return host;
}

// Takes only lists built by WsGetAddrInfo, where the address and name share the node's block and
// one free releases all three. The next pointer is read first, since the node is gone after the
// free. A null list does nothing.
void WsFreeAddrInfo(ADDRINFOA* list) {
  while (list) {
    ADDRINFOA* next = list->ai_next;
    std::free(list);
    list = next;
  }
}

// Returns the error code itself and records it as the last error too. The host's list is copied
// into nodes with the Windows layout, and on failure *result is null, so there is nothing for the
// caller to free.
int WsGetAddrInfo(const char* node, const char* service, const ADDRINFOA* hints, ADDRINFOA** result) {
  if (!result) return FailWsa(ws::kWsaEInval, ws::kWsaEInval);
  *result = nullptr;
  addrinfo host_hints{};
  if (hints) {
    host_hints.ai_flags = HostAiFlags(hints->ai_flags);
    host_hints.ai_family = HostFamily(hints->ai_family);
    if (host_hints.ai_family < 0) return FailWsa(ws::kWsaEAfNoSupport, ws::kWsaEAfNoSupport);
    host_hints.ai_socktype = hints->ai_socktype;
    host_hints.ai_protocol = hints->ai_protocol;
  }
  addrinfo* found = nullptr;
  if (int e = ::getaddrinfo(node, service, hints ? &host_hints : nullptr, &found)) {
    const int error = WsaOfGai(e);
    return FailWsa(error, error);
  }
  // tail points at the link to fill next: first *result, then the ai_next of the newest node. The
  // host's order is kept without a special case for the first node.
  ADDRINFOA** tail = result;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    // Families other than IPv4 and IPv6 are left out, which can leave the list empty even though
    // the host lookup succeeded. That case is reported as kWsaNoData after the loop.
    if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
    // Counts the terminator, so 0 means there is no canonical name and not an empty one.
    const size_t name = a->ai_canonname ? std::strlen(a->ai_canonname) + 1 : 0;
    // One block holds the node, then room for any address, then the name. calloc leaves ai_next
    // and ai_canonname null, which ends the list and marks a missing name.
    auto* node_block = static_cast<ADDRINFOA*>(std::calloc(1, sizeof(ADDRINFOA) + sizeof(SOCKADDR_STORAGE_WS) + name));
    if (!node_block) {
      ::freeaddrinfo(found);
      WsFreeAddrInfo(*result);
      *result = nullptr;
      return FailWsa(ws::kWsaNotEnoughMemory, ws::kWsaNotEnoughMemory);
    }
    auto* address = reinterpret_cast<SOCKADDR*>(node_block + 1);
    // The full storage size goes in as the room available, so both accepted families fit, and
    // ToWindows replaces it with the real size that ai_addrlen receives.
    int length = sizeof(SOCKADDR_STORAGE_WS);
    ToWindows(a->ai_addr, a->ai_addrlen, address, &length);
    node_block->ai_flags = hints ? hints->ai_flags : 0;
    node_block->ai_family = WindowsFamily(a->ai_family);
    node_block->ai_socktype = a->ai_socktype;
    node_block->ai_protocol = a->ai_protocol;
    node_block->ai_addrlen = static_cast<size_t>(length);
    node_block->ai_addr = address;
    if (name) {
      node_block->ai_canonname = reinterpret_cast<char*>(address) + sizeof(SOCKADDR_STORAGE_WS);
      std::memcpy(node_block->ai_canonname, a->ai_canonname, name);
    }
    *tail = node_block;
    tail = &node_block->ai_next;
  }
  ::freeaddrinfo(found);
  if (!*result) return FailWsa(ws::kWsaNoData, ws::kWsaNoData);
  return 0;
}

int WsGetNameInfo(const SOCKADDR* address, int length, char* host, DWORD host_length, char* service,
                  DWORD service_length, int flags) {
  sockaddr_storage host_address;
  socklen_t host_address_length = 0;
  if (!ToHost(address, length, &host_address, &host_address_length)) return FailWsa(ws::kWsaEFault, ws::kWsaEFault);
  int host_flags = 0;
  if (flags & ws::kNiNoFqdn) host_flags |= NI_NOFQDN;
  if (flags & ws::kNiNumericHost) host_flags |= NI_NUMERICHOST;
  if (flags & ws::kNiNameReqd) host_flags |= NI_NAMEREQD;
  if (flags & ws::kNiNumericServ) host_flags |= NI_NUMERICSERV;
  if (flags & ws::kNiDgram) host_flags |= NI_DGRAM;
  if (int e = ::getnameinfo(reinterpret_cast<sockaddr*>(&host_address), host_address_length, host, host_length, service,
                            service_length, host_flags)) {
    const int error = WsaOfGai(e);
    return FailWsa(error, error);
  }
  // A scoped address names its scope by number, as on Windows.
  if (host && (flags & ws::kNiNumericHost) && host_address.ss_family == AF_INET6) {
    const uint32_t scope = reinterpret_cast<const sockaddr_in6*>(&host_address)->sin6_scope_id;
    // The host may write an interface name after the percent sign. With scope 3, "fe80::1%eth0"
    // becomes "fe80::1%3". Text without a percent sign or an address with scope 0 stays as it is.
    if (char* percent = std::strchr(host, '%'); percent && scope) {
      const std::string number = std::to_string(scope);
      // Counts the text before the percent sign, the sign, the digits and the terminator. For
      // "fe80::1%3" that is 7 + 1 + 1 + 1 = 10 bytes. The number can be longer than the name it
      // replaces, so the room is checked again.
      if (static_cast<size_t>(percent - host) + 1 + number.size() + 1 > host_length) return FailWsa(ws::kWsaEFault, ws::kWsaEFault);
      std::snprintf(percent, host_length - static_cast<size_t>(percent - host), "%%%s", number.c_str());
    }
  }
  return 0;
}

// ---- IP helper ----

constexpr ULONG kErrorNoData = 232;
constexpr ULONG kErrorNotFound = 1168;

// text must have room for 16 bytes, enough for the longest dotted address and its terminator.
void FormatIpv4(const uint8_t* b, char* text) { std::snprintf(text, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]); }

void FormatMask(uint8_t prefix, char* text) {
  // Prefix 0 is handled apart because shifting a 32-bit value by 32 is undefined. Prefix 20 gives
  // 0xFFFFF000, printed as 255.255.240.0. The prefix must not exceed 32.
  const uint32_t mask = prefix ? ~uint32_t{0} << (32 - prefix) : 0;
  std::snprintf(text, 16, "%u.%u.%u.%u", mask >> 24, (mask >> 16) & 0xFF, (mask >> 8) & 0xFF, mask & 0xFF);
}

// Works in two passes: count the bytes needed, then fill the buffer. A null or small buffer yields
// ERROR_BUFFER_OVERFLOW with the size in *size, and the caller tries again. The interfaces are
// queried anew on each call, so the size needed may have changed in between.
ULONG WsGetAdaptersInfo(IP_ADAPTER_INFO* buffer, ULONG* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  std::vector<PmcLocalInterface> interfaces;
  for (PmcLocalInterface& item : PmcQueryLocalInterfaces()) {
    for (const PmcLocalAddress& a : item.addresses)
      if (a.family == ws::kAfInet) {
        interfaces.push_back(std::move(item));
        // Needed as well as sufficient: item has just been moved from, so the loop must not go on
        // over its addresses.
        break;
      }
  }
  if (interfaces.empty()) return kErrorNoData;
  size_t needed = 0;
  for (const PmcLocalInterface& item : interfaces) {
    size_t v4 = 0;
    for (const PmcLocalAddress& a : item.addresses) v4 += a.family == ws::kAfInet;
    // The record already contains its first address, so three IPv4 addresses need only two extra
    // entries. Interfaces without an IPv4 address were filtered out above, so v4 is at least 1 and
    // the subtraction cannot wrap.
    needed += sizeof(IP_ADAPTER_INFO) + (v4 - 1) * sizeof(IP_ADDR_STRING);
  }
  if (!buffer || *size < needed) {
    *size = static_cast<ULONG>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  // Zeroing also ends the lists, since the last Next of each chain is never written.
  std::memset(buffer, 0, needed);
  auto* at = reinterpret_cast<uint8_t*>(buffer);
  IP_ADAPTER_INFO* previous = nullptr;
  for (const PmcLocalInterface& item : interfaces) {
    // Each adapter record is followed directly by its extra address entries, then by the next
    // adapter. The links point into the caller's buffer, so its contents cannot be moved to
    // another place and still be used.
    auto* info = reinterpret_cast<IP_ADAPTER_INFO*>(at);
    at += sizeof(IP_ADAPTER_INFO);
    if (previous) previous->Next = info;
    previous = info;
    info->ComboIndex = item.index;
    std::snprintf(info->AdapterName, sizeof info->AdapterName, "%s", item.name.c_str());
    std::snprintf(info->Description, sizeof info->Description, "%s", item.name.c_str());
    info->AddressLength = static_cast<UINT>(std::min<size_t>(item.mac.size(), 8));
    if (info->AddressLength) std::memcpy(info->Address, item.mac.data(), info->AddressLength);
    info->Index = item.index;
    info->Type = item.type;
    IP_ADDR_STRING* last = nullptr;
    for (const PmcLocalAddress& a : item.addresses) {
      if (a.family != ws::kAfInet) continue;
      IP_ADDR_STRING* entry = &info->IpAddressList;
      // The first address fills the entry inside the record, and later ones take space from at.
      // This must match the v4 - 1 entries counted earlier.
      if (last) {
        entry = reinterpret_cast<IP_ADDR_STRING*>(at);
        at += sizeof(IP_ADDR_STRING);
        last->Next = entry;
      }
      FormatIpv4(a.bytes, entry->IpAddress);
      FormatMask(a.prefix_length, entry->IpMask);
      last = entry;
    }
    info->CurrentIpAddress = &info->IpAddressList;
    std::snprintf(info->GatewayList.IpAddress, 16, "0.0.0.0");
    std::snprintf(info->DhcpServer.IpAddress, 16, "0.0.0.0");
  }
  return 0;
}

// Room for one socket address, keeping the records after it aligned.
constexpr size_t kAddressSlot = (sizeof(SOCKADDR_IN6) + 7) & ~size_t{7};

// Sizes and fills the buffer in two passes as WsGetAdaptersInfo does, but lists every interface,
// including those without a matching address.
ULONG WsGetAdaptersAddresses(ULONG family, ULONG flags, void*, IP_ADAPTER_ADDRESSES* buffer, ULONG* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  if (family != ws::kAfUnspec && family != ws::kAfInet && family != ws::kAfInet6) return ERROR_INVALID_PARAMETER;
  const std::vector<PmcLocalInterface> interfaces = PmcQueryLocalInterfaces();
  // Used by both passes, so the space counted and the space filled cannot drift apart. With
  // kGaaSkipUnicast set no address qualifies, and adapters then keep a null FirstUnicastAddress.
  const auto wanted = [&](const PmcLocalAddress& a) {
    return !(flags & ws::kGaaSkipUnicast) && (family == ws::kAfUnspec || static_cast<ULONG>(a.family) == family);
  };
  size_t needed = 0;
  for (const PmcLocalInterface& item : interfaces) {
    needed += sizeof(IP_ADAPTER_ADDRESSES) + item.name.size() + 1;
    for (const PmcLocalAddress& a : item.addresses)
      if (wanted(a)) needed += sizeof(IP_ADAPTER_UNICAST_ADDRESS) + kAddressSlot;
    // Pads after the name so that the next adapter starts on an 8-byte boundary: an offset of 205
    // becomes 208. The fill pass rounds addresses rather than offsets, so the two agree when the
    // caller's buffer itself starts on such a boundary.
    needed = (needed + 7) & ~size_t{7};
  }
  if (interfaces.empty()) return kErrorNoData;
  if (!buffer || *size < needed) {
    *size = static_cast<ULONG>(needed);
    return ERROR_BUFFER_OVERFLOW;
  }
  std::memset(buffer, 0, needed);
  auto* at = reinterpret_cast<uint8_t*>(buffer);
  IP_ADAPTER_ADDRESSES* previous = nullptr;
  for (const PmcLocalInterface& item : interfaces) {
    auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(at);
    at += sizeof(IP_ADAPTER_ADDRESSES);
    if (previous) previous->Next = adapter;
    previous = adapter;
    adapter->Length = sizeof(IP_ADAPTER_ADDRESSES);
    adapter->IfIndex = item.index;
    // The host numbers an interface once for both protocols, so the same index serves as the IPv4
    // and the IPv6 one.
    adapter->Ipv6IfIndex = item.index;
    adapter->IfType = item.type;
    adapter->PhysicalAddressLength = static_cast<DWORD>(std::min<size_t>(item.mac.size(), 8));
    if (adapter->PhysicalAddressLength) std::memcpy(adapter->PhysicalAddress, item.mac.data(), adapter->PhysicalAddressLength);
    IP_ADAPTER_UNICAST_ADDRESS* last = nullptr;
    for (const PmcLocalAddress& a : item.addresses) {
      if (!wanted(a)) continue;
      auto* unicast = reinterpret_cast<IP_ADAPTER_UNICAST_ADDRESS*>(at);
      at += sizeof(IP_ADAPTER_UNICAST_ADDRESS);
      auto* address = reinterpret_cast<SOCKADDR*>(at);
      // An IPv4 address takes the same slot as an IPv6 one, as the size count assumed. Advancing
      // by the actual address size would misplace the records that follow.
      at += kAddressSlot;
      if (a.family == ws::kAfInet) {
        auto* in = reinterpret_cast<SOCKADDR_IN*>(address);
        in->sin_family = ws::kAfInet;
        std::memcpy(&in->sin_addr, a.bytes, 4);
        unicast->Address.iSockaddrLength = sizeof(SOCKADDR_IN);
      } else {
        auto* in6 = reinterpret_cast<SOCKADDR_IN6*>(address);
        in6->sin6_family = ws::kAfInet6;
        std::memcpy(in6->sin6_addr, a.bytes, 16);
        in6->sin6_scope_id = a.scope_id;
        unicast->Address.iSockaddrLength = sizeof(SOCKADDR_IN6);
      }
      unicast->Length = sizeof(IP_ADAPTER_UNICAST_ADDRESS);
      unicast->Address.lpSockaddr = address;
      unicast->OnLinkPrefixLength = a.prefix_length;
      if (last)
        last->Next = unicast;
      else
        adapter->FirstUnicastAddress = unicast;
      last = unicast;
    }
    // The name comes after all of the adapter's address records, which keeps its odd length from
    // misaligning them.
    adapter->AdapterName = reinterpret_cast<char*>(at);
    std::memcpy(at, item.name.c_str(), item.name.size() + 1);
    at += item.name.size() + 1;
    at = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(at) + 7) & ~uintptr_t{7});
  }
  return 0;
}

// The interface the system would send from towards a destination.
DWORD WsGetBestInterfaceEx(SOCKADDR* destination, DWORD* index) {
  if (!destination || !index) return ERROR_INVALID_PARAMETER;
  sockaddr_storage host;
  socklen_t host_length = 0;
  // The call carries no length, so it is inferred from the family, and the caller must supply the
  // full structure for it. Any other family gets the IPv4 length and is then refused by ToHost.
  const int length = destination->sa_family == ws::kAfInet6 ? sizeof(SOCKADDR_IN6) : sizeof(SOCKADDR_IN);
  if (!ToHost(destination, length, &host, &host_length)) return ERROR_INVALID_PARAMETER;
  if (host.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&host);
    // A scope already names the interface by its index, so no route lookup is needed.
    if (in6->sin6_scope_id) {
      *index = in6->sin6_scope_id;
      return 0;
    }
  }
  // Port 0 is replaced because connect may not accept it as a destination. Both address types keep
  // the port at the same offset, so the IPv4 view serves for IPv6 too. No datagram is sent, so
  // nothing reaches that port.
  if (reinterpret_cast<sockaddr_in*>(&host)->sin_port == 0) reinterpret_cast<sockaddr_in*>(&host)->sin_port = htons(9);
  const int fd = ::socket(host.ss_family, SOCK_DGRAM, 0);
  if (fd < 0) return kErrorNotFound;
  sockaddr_storage local;
  socklen_t local_length = sizeof local;
  const bool routed = ::connect(fd, reinterpret_cast<sockaddr*>(&host), host_length) == 0 &&
                      ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_length) == 0;
  ::close(fd);
  if (!routed) return kErrorNotFound;
  const uint8_t* bytes = local.ss_family == AF_INET6
                             ? reinterpret_cast<const sockaddr_in6*>(&local)->sin6_addr.s6_addr
                             : reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in*>(&local)->sin_addr);
  const int family = local.ss_family == AF_INET6 ? ws::kAfInet6 : ws::kAfInet;
  for (const PmcLocalInterface& item : PmcQueryLocalInterfaces()) {
    for (const PmcLocalAddress& a : item.addresses) {
      // The family is compared first, because it decides whether 4 or 16 bytes of the address
      // count.
      if (a.family == family && std::memcmp(a.bytes, bytes, family == ws::kAfInet6 ? 16 : 4) == 0) {
        *index = item.index;
        return 0;
      }
    }
  }
  return kErrorNotFound;
}

// Erases the signature so that functions of different types fit in one table. Whoever looks one up
// must cast it back to its exact type before calling it.
template <typename Fn>
void (*Proc(Fn fn))() {
  return reinterpret_cast<void (*)()>(fn);
}

// kWs2_32 below copies these entries by position, 0 to 28. A function added here reaches
// ws2_32.dll only if its index is added there too, and this table must stay defined first, since
// the other reads it while being initialised.
const PmcNamedProc kWinsockRequired[] = {
    {"WSAStartup", Proc(&WsStartup)},       {"WSACleanup", Proc(&WsCleanup)},
    {"WSAGetLastError", Proc(&WsGetLastError)}, {"socket", Proc(&WsSocket)},
    {"bind", Proc(&WsBind)},                {"htons", Proc(&WsHtons)},
    {"ntohs", Proc(&WsNtohs)},              {"getsockname", Proc(&WsGetSockName)},
    {"gethostname", Proc(&WsGetHostName)},  {"gethostbyname", Proc(&WsGetHostByName)},
    {"getsockopt", Proc(&WsGetSockOpt)},    {"setsockopt", Proc(&WsSetSockOpt)},
    {"inet_addr", Proc(&WsInetAddr)},       {"inet_ntoa", Proc(&WsInetNtoa)},
    {"sendto", Proc(&WsSendTo)},            {"recvfrom", Proc(&WsRecvFrom)},
    {"select", Proc(&WsSelect)},            {"closesocket", Proc(&WsCloseSocket)},
    {"gethostbyaddr", Proc(&WsGetHostByAddr)}, {"getservbyname", Proc(&WsGetServByName)},
    {"htonl", Proc(&WsHtonl)},              {"ntohl", Proc(&WsNtohl)},
    {"connect", Proc(&WsConnect)},          {"listen", Proc(&WsListen)},
    {"ioctlsocket", Proc(&WsIoctlSocket)},  {"recv", Proc(&WsRecv)},
    {"send", Proc(&WsSend)},                {"accept", Proc(&WsAccept)},
    {"__WSAFDIsSet", Proc(&WsFdIsSet)},
};

// ws2_32 adds the protocol-independent resolver; wsock32 has the rest only.
const PmcNamedProc kWs2_32[] = {
    kWinsockRequired[0],  kWinsockRequired[1],  kWinsockRequired[2],  kWinsockRequired[3],  kWinsockRequired[4],
    kWinsockRequired[5],  kWinsockRequired[6],  kWinsockRequired[7],  kWinsockRequired[8],  kWinsockRequired[9],
    kWinsockRequired[10], kWinsockRequired[11], kWinsockRequired[12], kWinsockRequired[13], kWinsockRequired[14],
    kWinsockRequired[15], kWinsockRequired[16], kWinsockRequired[17], kWinsockRequired[18], kWinsockRequired[19],
    kWinsockRequired[20], kWinsockRequired[21], kWinsockRequired[22], kWinsockRequired[23], kWinsockRequired[24],
    kWinsockRequired[25], kWinsockRequired[26], kWinsockRequired[27], kWinsockRequired[28],
    {"getaddrinfo", Proc(&WsGetAddrInfo)},  {"getnameinfo", Proc(&WsGetNameInfo)},
    {"freeaddrinfo", Proc(&WsFreeAddrInfo)},
};

const PmcNamedProc kIpHlpApi[] = {
    {"GetBestInterfaceEx", Proc(&WsGetBestInterfaceEx)},
    {"GetAdaptersInfo", Proc(&WsGetAdaptersInfo)},
    {"GetAdaptersAddresses", Proc(&WsGetAdaptersAddresses)},
};

// The entries refer to the arrays above without copying the functions, so those arrays must live
// as long as this table. All of them are static.
const PmcSystemLibrary kLibraries[] = {
    {"ws2_32.dll", kWs2_32},
    {"wsock32.dll", kWinsockRequired},
    {"iphlpapi.dll", kIpHlpApi},
};

}  // namespace

// The span views static storage, so callers may keep it for the life of the program and have
// nothing to free.
std::span<const PmcSystemLibrary> PmcBuiltinSystemLibraries() { return kLibraries; }

// The system's functions by name, for tests that build a system lacking
// some of them.
std::span<const PmcNamedProc> PmcBuiltinSocketFunctions() { return kWs2_32; }
std::span<const PmcNamedProc> PmcBuiltinIpHelperFunctions() { return kIpHlpApi; }
