// Winsock's start-up, errors and sockets over POSIX sockets.
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/net_internal.h"
#include "velwin/last_error.h"
#include "velwin/sysroot.h"

namespace velwin::net {

namespace {
// Holds the successful WSAStartup calls not yet matched by a WSACleanup. The count belongs to the
// whole process, and it is atomic because threads may start up and clean up at the same time.
std::atomic<int> g_startups{0};
}  // namespace

// A host error with no case of its own becomes WSAEINVAL, and so does 0. A caller that may hold
// "no error" has to test for zero before it asks.
int WsaOfErrno(int err) {
  switch (err) {
    case EINTR: return WSAEINTR;
    case EBADF: case ENOTSOCK: return WSAENOTSOCK;
    case EACCES: case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE: case ENFILE: return WSAEMFILE;
    // EWOULDBLOCK has the same value as EAGAIN on Linux, so this one case serves both names.
    case EAGAIN: return WSAEWOULDBLOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    // A datagram socket learns of an ICMP port-unreachable as a refused
    // connection here and as a reset connection on Windows.
    case ECONNREFUSED: case ECONNRESET: return WSAECONNRESET;
    case ENOBUFS: case ENOMEM: return WSAENOBUFS;
    case ENOTCONN: return WSAENOTCONN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
  }
}

// Zero stays zero, so a getaddrinfo result can be passed straight through.
int WsaOfGai(int err) {
  switch (err) {
    case 0: return 0;
    case EAI_NONAME: return WSAHOST_NOT_FOUND;
    case EAI_AGAIN: return WSATRY_AGAIN;
    case EAI_FAIL: return WSANO_RECOVERY;
    case EAI_NODATA: return WSANO_DATA;
    case EAI_FAMILY: return WSAEAFNOSUPPORT;
    case EAI_SOCKTYPE: return WSAESOCKTNOSUPPORT;
    case EAI_SERVICE: return WSATYPE_NOT_FOUND;
    case EAI_MEMORY: return WSA_NOT_ENOUGH_MEMORY;
    case EAI_BADFLAGS: return WSAEINVAL;
    // The real reason is in errno here, so the translation has to run before another call can
    // change errno.
    case EAI_SYSTEM: return WsaOfErrno(errno);
    default: return WSANO_RECOVERY;
  }
}

// The failure is recorded on the way out, so a caller such as velsys_socket only has to return its
// own failure value.
bool Started() { return g_startups.load() > 0 || FailWsa(WSANOTINITIALISED, false); }

// Unknown families give -1, which is distinct from AF_UNSPEC, so that callers can tell "not
// supported" from "not specified".
int HostFamily(int family) {
  switch (family) {
    case WS_AF_UNSPEC: return AF_UNSPEC;
    case WS_AF_INET: return AF_INET;
    case WS_AF_INET6: return AF_INET6;
    default: return -1;
  }
}

int WindowsFamily(int family) {
  switch (family) {
    case AF_INET: return WS_AF_INET;
    case AF_INET6: return WS_AF_INET6;
    default: return family;
  }
}

// Copies a Windows address into host form. The IPv4 and IPv6 structures have the same layout on
// both sides and differ in the number of the family, so a block copy and a new family are enough.
// A length beyond the structure is accepted and the excess ignored; a shorter one fails. to_length
// is set only on success.
bool ToHost(const SOCKADDR* from, int length, sockaddr_storage* to, socklen_t* to_length) {
  // The family field takes the first two bytes, so a shorter buffer cannot even be asked for its
  // family.
  if (!from || length < 2) return false;
  std::memset(to, 0, sizeof *to);
  const int family = HostFamily(from->sa_family);
  if (family == AF_INET && length >= static_cast<int>(sizeof(SOCKADDR_IN))) {
    std::memcpy(to, from, sizeof(sockaddr_in));
    *to_length = sizeof(sockaddr_in);
  } else if (family == AF_INET6 && length >= static_cast<int>(sizeof(SOCKADDR_IN6))) {
    std::memcpy(to, from, sizeof(sockaddr_in6));
    *to_length = sizeof(sockaddr_in6);
  } else {
    return false;
  }
  // The copy brought the Windows family number along, and for IPv6 that is not the host's, so the
  // field is written again after it.
  to->ss_family = static_cast<sa_family_t>(family);
  return true;
}

// Returns the Winsock code instead of recording it, and leaves that to the caller. On WSAEFAULT
// neither the buffer nor *length is touched. With an IPv4 address, a *length of 28 succeeds and
// comes back as 16, while 15 fails.
int ToWindows(const sockaddr* from, socklen_t from_length, SOCKADDR* to, int* length) {
  size_t n = 0;
  if (from->sa_family == AF_INET)
    n = sizeof(SOCKADDR_IN);
  else if (from->sa_family == AF_INET6)
    n = sizeof(SOCKADDR_IN6);
  else
    n = std::min<size_t>(from_length, sizeof(SOCKADDR));
  if (!to || !length || *length < static_cast<int>(n)) return WSAEFAULT;
  std::memcpy(to, from, n);
  // Follows the copy, which would otherwise put the host's family number back.
  to->sa_family = static_cast<USHORT>(WindowsFamily(from->sa_family));
  *length = static_cast<int>(n);
  return 0;
}

}  // namespace velwin::net

using namespace velwin::net;

namespace {

// INVALID_SOCKET and other values beyond an int become -1, which the host refuses with EBADF. A
// bare cast could cut a wide value down to some other open descriptor: 0x100000003 would become 3.
int HostFd(SOCKET s) { return s > 0x7FFFFFFF ? -1 : static_cast<int>(s); }

// Socket options by their Windows level and number.
bool HostOption(int level, int name, int* host_level, int* host_name) {
  // Option numbers have a meaning only within their level, so each level has its own switch and an
  // unknown option ends the search there. On false the outputs must not be used, as host_level may
  // already be set.
  if (level == WS_SOL_SOCKET) {
    *host_level = SOL_SOCKET;
    switch (name) {
      case WS_SO_REUSEADDR: *host_name = SO_REUSEADDR; return true;
      case WS_SO_BROADCAST: *host_name = SO_BROADCAST; return true;
      case WS_SO_SNDBUF: *host_name = SO_SNDBUF; return true;
      case WS_SO_RCVBUF: *host_name = SO_RCVBUF; return true;
      case WS_SO_ERROR: *host_name = SO_ERROR; return true;
      case WS_SO_TYPE: *host_name = SO_TYPE; return true;
      default: return false;
    }
  }
  if (level == WS_IPPROTO_IP) {
    *host_level = IPPROTO_IP;
    switch (name) {
      case WS_IP_MULTICAST_IF: *host_name = IP_MULTICAST_IF; return true;
      case WS_IP_MULTICAST_TTL: *host_name = IP_MULTICAST_TTL; return true;
      case WS_IP_MULTICAST_LOOP: *host_name = IP_MULTICAST_LOOP; return true;
      case WS_IP_ADD_MEMBERSHIP: *host_name = IP_ADD_MEMBERSHIP; return true;
      default: return false;
    }
  }
  if (level == WS_IPPROTO_IPV6) {
    *host_level = IPPROTO_IPV6;
    switch (name) {
      case WS_IPV6_MULTICAST_IF: *host_name = IPV6_MULTICAST_IF; return true;
      case WS_IPV6_MULTICAST_HOPS: *host_name = IPV6_MULTICAST_HOPS; return true;
      case WS_IPV6_MULTICAST_LOOP: *host_name = IPV6_MULTICAST_LOOP; return true;
      case WS_IPV6_ADD_MEMBERSHIP: *host_name = IPV6_ADD_MEMBERSHIP; return true;
      case WS_IPV6_V6ONLY: *host_name = IPV6_V6ONLY; return true;
      default: return false;
    }
  }
  return false;
}

}  // namespace

// Errors are returned directly and not recorded as the last error. The count goes up only at the
// end, so a refused request needs no WSACleanup.
int WINAPI WSAStartup(WORD wVersionRequested, LPWSADATA lpWSAData) {
  // The major version is in the low byte and the minor in the high one: version 2.1 arrives as
  // 0x0102.
  const BYTE major = LOBYTE(wVersionRequested);
  const BYTE minor = HIBYTE(wVersionRequested);
  if (major < 1) return WSAVERNOTSUPPORTED;
  if (!lpWSAData) return WSAEFAULT;
  *lpWSAData = WSADATA{};
  // Requests from 2.2 upwards are granted as 2.2 and lower ones as asked: 3.0 gives 2.2, 2.1 stays
  // 2.1 and 1.1 stays 1.1.
  const WORD granted = (major > 2 || (major == 2 && minor >= 2)) ? MAKEWORD(2, 2) : wVersionRequested;
  lpWSAData->wVersion = granted;
  lpWSAData->wHighVersion = MAKEWORD(2, 2);
  std::strcpy(lpWSAData->szDescription, "WinSock 2.0");
  std::strcpy(lpWSAData->szSystemStatus, "Running");
  ++g_startups;
  return 0;
}

int WINAPI WSACleanup() {
  // Takes one off the count only while it is positive. A plain decrement could go below zero, and
  // the next WSAStartup would then not count as started. A failed exchange reloads count. After a
  // successful one count still holds the old value, so 1 means the last start-up was released and
  // 0 means there was none.
  int count = g_startups.load();
  while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1)) {
  }
  if (count <= 0) return FailWsa(WSANOTINITIALISED, SOCKET_ERROR);
  return 0;
}

// Winsock and the rest of the Windows API share one last-error value, so it has to be read before
// another call replaces it.
int WINAPI WSAGetLastError() { return static_cast<int>(GetLastError()); }

SOCKET WINAPI velsys_socket(int af, int type, int protocol) {
  if (!Started()) return INVALID_SOCKET;
  const int family = HostFamily(af);
  // HostFamily knows AF_UNSPEC, but a socket needs a definite family, so it is refused along with
  // the unknown ones.
  if (family < 0 || family == AF_UNSPEC) return FailWsa(WSAEAFNOSUPPORT, INVALID_SOCKET);
  const int fd = ::socket(family, type, protocol);
  if (fd < 0) return FailErrno(INVALID_SOCKET);
  // Windows tells an unconnected datagram socket of an ICMP port-unreachable
  // too (the next receive fails with WSAECONNRESET); the host does so only
  // with the error queue switched on.
  if (type == WS_SOCK_DGRAM) {
    const int on = 1;
    if (family == AF_INET) ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    if (family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on);
  }
  // The handle is the descriptor itself. No table stands between them, and HostFd simply turns it
  // back.
  return static_cast<SOCKET>(fd);
}

int WINAPI velsys_bind(SOCKET s, const SOCKADDR* name, int namelen) {
  sockaddr_storage host;
  socklen_t host_length = 0;
  // A null name, a short one and a family other than IPv4 or IPv6 all end here as WSAEFAULT,
  // before the host is asked.
  if (!ToHost(name, namelen, &host, &host_length)) return FailWsa(WSAEFAULT, SOCKET_ERROR);
  return ::bind(HostFd(s), reinterpret_cast<sockaddr*>(&host), host_length) == 0 ? 0 : FailErrno(SOCKET_ERROR);
}

int WINAPI velsys_connect(SOCKET s, const SOCKADDR* name, int namelen) {
  sockaddr_storage host;
  socklen_t host_length = 0;
  if (!ToHost(name, namelen, &host, &host_length)) return FailWsa(WSAEFAULT, SOCKET_ERROR);
  return ::connect(HostFd(s), reinterpret_cast<sockaddr*>(&host), host_length) == 0 ? 0 : FailErrno(SOCKET_ERROR);
}

int WINAPI velsys_listen(SOCKET s, int backlog) { return ::listen(HostFd(s), backlog) == 0 ? 0 : FailErrno(SOCKET_ERROR); }

SOCKET WINAPI velsys_accept(SOCKET s, SOCKADDR* addr, int* addrlen) {
  sockaddr_storage host;
  socklen_t host_length = sizeof host;
  const int fd = ::accept(HostFd(s), reinterpret_cast<sockaddr*>(&host), &host_length);
  if (fd < 0) return FailErrno(INVALID_SOCKET);
  if (addr && addrlen) ToWindows(reinterpret_cast<sockaddr*>(&host), host_length, addr, addrlen);
  return static_cast<SOCKET>(fd);
}

int WINAPI velsys_getsockname(SOCKET s, SOCKADDR* name, int* namelen) {
  sockaddr_storage host;
  socklen_t host_length = sizeof host;
  if (::getsockname(HostFd(s), reinterpret_cast<sockaddr*>(&host), &host_length) != 0) return FailErrno(SOCKET_ERROR);
  if (int e = ToWindows(reinterpret_cast<sockaddr*>(&host), host_length, name, namelen)) return FailWsa(e, SOCKET_ERROR);
  return 0;
}

int WINAPI velsys_getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
  int host_level = 0, host_name = 0;
  if (!HostOption(level, optname, &host_level, &host_name)) return FailWsa(WSAENOPROTOOPT, SOCKET_ERROR);
  if (!optlen || *optlen < 0) return FailWsa(WSAEFAULT, SOCKET_ERROR);
  // Goes in as the room in optval and comes back as the bytes written, which is what *optlen
  // reports.
  socklen_t n = static_cast<socklen_t>(*optlen);
  if (::getsockopt(HostFd(s), host_level, host_name, optval, &n) != 0) return FailErrno(SOCKET_ERROR);
  // A pending error is the Windows one.
  if (host_level == SOL_SOCKET && host_name == SO_ERROR && n >= sizeof(int)) {
    int error = 0;
    // Copied by bytes because optval is a char buffer and need not be aligned for an int. Zero has
    // to skip the translation, or "no error" would turn into WSAEINVAL.
    std::memcpy(&error, optval, sizeof error);
    if (error) error = WsaOfErrno(error);
    std::memcpy(optval, &error, sizeof error);
  }
  *optlen = static_cast<int>(n);
  return 0;
}

int WINAPI velsys_setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  int host_level = 0, host_name = 0;
  if (!HostOption(level, optname, &host_level, &host_name)) return FailWsa(WSAENOPROTOOPT, SOCKET_ERROR);
  // Has to come before the cast, which would turn a negative length into a huge unsigned one.
  if (optlen < 0) return FailWsa(WSAEFAULT, SOCKET_ERROR);
  return ::setsockopt(HostFd(s), host_level, host_name, optval, static_cast<socklen_t>(optlen)) == 0
             ? 0
             : FailErrno(SOCKET_ERROR);
}

int WINAPI ioctlsocket(SOCKET s, long cmd, ULONG* argp) {
  if (!argp) return FailWsa(WSAEFAULT, SOCKET_ERROR);
  const int fd = HostFd(s);
  if (cmd == WS_FIONBIO) {
    // The flags are read first and only O_NONBLOCK is changed, so that the descriptor's other
    // status flags survive.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return FailErrno(SOCKET_ERROR);
    return ::fcntl(fd, F_SETFL, *argp ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0 ? 0 : FailErrno(SOCKET_ERROR);
  }
  if (cmd == WS_FIONREAD) {
    // The host writes an int, so it gets one of its own, and *argp changes only on success.
    int n = 0;
    if (::ioctl(fd, FIONREAD, &n) != 0) return FailErrno(SOCKET_ERROR);
    *argp = static_cast<ULONG>(n);
    return 0;
  }
  return FailWsa(WSAEINVAL, SOCKET_ERROR);
}

int WINAPI velsys_send(SOCKET s, const char* buf, int len, int flags) {
  // Without MSG_NOSIGNAL, a send on a stream whose peer has gone would raise SIGPIPE, which by
  // default ends the process. A negative length is sent as 0, since the cast would make it
  // enormous.
  const ssize_t sent = ::send(HostFd(s), buf, static_cast<size_t>(std::max(len, 0)), flags | MSG_NOSIGNAL);
  return sent < 0 ? FailErrno(SOCKET_ERROR) : static_cast<int>(sent);
}

// A failed receive reports the socket's pending ICMP error; its report in
// the error queue goes with it, so that the socket stops showing as ready.
template <typename T>
T FailReceive(int fd, T result) {
  // The recvmsg calls below overwrite errno, so the caller's error is kept and put back before
  // FailErrno reads it. Nothing that changes errno may come between the failed receive and this
  // line.
  const int error = errno;
  char data[256];
  char control[512];
  iovec io{data, sizeof data};
  msghdr message{};
  // Reads until the queue is empty, which for an ordinary "would block" is at the first try. The
  // limit ends the loop even if new reports keep arriving.
  for (int i = 0; i < 64; ++i) {
    // Set up anew for each report, because recvmsg overwrites fields of the message such as
    // msg_controllen.
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (::recvmsg(fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) break;
  }
  errno = error;
  return FailErrno(result);
}

int WINAPI velsys_recv(SOCKET s, char* buf, int len, int flags) {
  const ssize_t got = ::recv(HostFd(s), buf, static_cast<size_t>(std::max(len, 0)), flags);
  return got < 0 ? FailReceive(HostFd(s), SOCKET_ERROR) : static_cast<int>(got);
}

namespace {

// The port of a host socket address, in host order, and its setter.
uint16_t* PortField(sockaddr_storage* address) {
  // The pointer leads to the field inside the address, so writing through it changes the address.
  // The value there is in network order, and MapUdpPort converts it both ways.
  if (address->ss_family == AF_INET) return &reinterpret_cast<sockaddr_in*>(address)->sin_port;
  if (address->ss_family == AF_INET6) return &reinterpret_cast<sockaddr_in6*>(address)->sin6_port;
  return nullptr;
}

// The machine's "net.udp_ports" ("161=16161,162=16162"): datagrams to the
// first port go to the second on the host, and answers from the second
// come back as from the first, so that agents on unprivileged ports stand
// in for devices.
void MapUdpPort(sockaddr_storage* address, bool outbound) {
  uint16_t* field = PortField(address);
  if (!field) return;
  // Asked for on each datagram. Only velsys_sendto and velsys_recvfrom come here, so bind,
  // connect, send and recv use ports as given.
  const std::string map = velwin::GetMachineSetting("net.udp_ports", "");
  if (map.empty()) return;
  const unsigned port = ntohs(*field);
  size_t at = 0;
  while (at < map.size()) {
    size_t end = map.find(',', at);
    if (end == std::string::npos) end = map.size();
    unsigned from = 0, to = 0;
    char tail = 0;
    // Exactly two conversions make a valid entry. The last one catches trailing text, so
    // "161=16161x" gives three and is skipped, while blanks at the end do no harm. With
    // "161=16161", outbound 161 becomes 16161 and inbound 16161 becomes 161. The first matching
    // entry wins.
    if (std::sscanf(map.substr(at, end - at).c_str(), " %u = %u %c", &from, &to, &tail) == 2 && from < 65536 &&
        to < 65536 && (outbound ? from : to) == port) {
      *field = htons(static_cast<uint16_t>(outbound ? to : from));
      return;
    }
    // Steps over the comma. After the last entry this lies past the end of the map and stops the
    // loop.
    at = end + 1;
  }
}

}  // namespace

int WINAPI velsys_sendto(SOCKET s, const char* buf, int len, int flags, const SOCKADDR* to, int tolen) {
  sockaddr_storage host;
  socklen_t host_length = 0;
  if (!ToHost(to, tolen, &host, &host_length)) return FailWsa(WSAEFAULT, SOCKET_ERROR);
  // Changes the local copy, so the caller's address keeps the port it asked for.
  MapUdpPort(&host, true);
  const ssize_t sent = ::sendto(HostFd(s), buf, static_cast<size_t>(std::max(len, 0)), flags | MSG_NOSIGNAL,
                                reinterpret_cast<sockaddr*>(&host), host_length);
  return sent < 0 ? FailErrno(SOCKET_ERROR) : static_cast<int>(sent);
}

int WINAPI velsys_recvfrom(SOCKET s, char* buf, int len, int flags, SOCKADDR* from, int* fromlen) {
  sockaddr_storage host;
  socklen_t host_length = sizeof host;
  // MSG_TRUNC gives the datagram's real length: a longer one is a failure,
  // as on Windows.
  const ssize_t got = ::recvfrom(HostFd(s), buf, static_cast<size_t>(std::max(len, 0)), flags | MSG_TRUNC,
                                 reinterpret_cast<sockaddr*>(&host), &host_length);
  if (got < 0) return FailReceive(HostFd(s), SOCKET_ERROR);
  if (got > len) return FailWsa(WSAEMSGSIZE, SOCKET_ERROR);
  // Has to come before ToWindows, so that the caller sees the port it sent to and can match the
  // answer.
  MapUdpPort(&host, false);
  if (from && fromlen) {
    if (int e = ToWindows(reinterpret_cast<sockaddr*>(&host), host_length, from, fromlen)) return FailWsa(e, SOCKET_ERROR);
  }
  return static_cast<int>(got);
}

int WINAPI __WSAFDIsSet(SOCKET fd, WS_FD_SET* set) {
  if (!set) return 0;
  // A Windows set is a counted array, not a bit mask. The second bound keeps a count larger than
  // the array from reading past its end.
  for (UINT i = 0; i < set->fd_count && i < FD_SETSIZE_WS; ++i)
    if (set->fd_array[i] == fd) return 1;
  return 0;
}

// Built on poll, with one entry for each socket in each set, so a socket in two sets has two
// entries. The sets are rewritten to hold just their ready sockets, and callers must refill them
// before the next call.
int WINAPI velsys_select(int, WS_FD_SET* readfds, WS_FD_SET* writefds, WS_FD_SET* exceptfds, const WS_TIMEVAL* timeout) {
  std::vector<pollfd> fds;
  const auto add = [&](WS_FD_SET* set, short events) {
    for (UINT i = 0; set && i < set->fd_count && i < FD_SETSIZE_WS; ++i)
      fds.push_back({HostFd(set->fd_array[i]), events, 0});
  };
  add(readfds, POLLIN);
  add(writefds, POLLOUT);
  add(exceptfds, POLLPRI);
  if (fds.empty()) return FailWsa(WSAEINVAL, SOCKET_ERROR);
  // poll takes milliseconds: 1 s and 500000 us give 1500. No timeout gives -1, which waits without
  // limit.
  const int wait = timeout ? static_cast<int>(timeout->tv_sec * 1000 + timeout->tv_usec / 1000) : -1;
  int n;
  do {
    n = ::poll(fds.data(), fds.size(), wait);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return FailErrno(SOCKET_ERROR);
  // Keep the ready sockets of each set, in order.
  size_t at = 0;
  int ready = 0;
  // Walks the sets in the order and with the bounds that add used, since `at` pairs each socket
  // with its poll entry only by position. Packing in place works because kept never runs ahead of
  // i.
  const auto keep = [&](WS_FD_SET* set, short events) {
    if (!set) return;
    UINT kept = 0;
    for (UINT i = 0; i < set->fd_count && i < FD_SETSIZE_WS; ++i, ++at) {
      // poll reports POLLERR and POLLHUP unasked. They count as ready, so that the caller goes on
      // to the call that returns the error.
      if (fds[at].revents & (events | POLLERR | POLLHUP)) set->fd_array[kept++] = set->fd_array[i];
    }
    set->fd_count = kept;
    // Adds up over the sets: a socket ready for both reading and writing counts twice.
    ready += static_cast<int>(kept);
  };
  keep(readfds, POLLIN);
  keep(writefds, POLLOUT);
  keep(exceptfds, POLLPRI);
  return ready;
}

int WINAPI closesocket(SOCKET s) { return ::close(HostFd(s)) == 0 ? 0 : FailErrno(SOCKET_ERROR); }

// On a little-endian machine 9100, which is 0x238C, becomes 0x8C23.
USHORT WINAPI velsys_htons(USHORT hostshort) { return htons(hostshort); }
USHORT WINAPI velsys_ntohs(USHORT netshort) { return ntohs(netshort); }
ULONG WINAPI velsys_htonl(ULONG hostlong) { return htonl(hostlong); }
ULONG WINAPI velsys_ntohl(ULONG netlong) { return ntohl(netlong); }
