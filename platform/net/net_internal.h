#pragma once
// Shared by the Winsock and IP-helper stand-ins: error mapping, start-up
// state and conversion between Windows and host socket addresses.
#include <sys/socket.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/winsock.h"

namespace velwin::net {

// The Windows error of an errno value, and of a getaddrinfo result.
int WsaOfErrno(int err);
int WsaOfGai(int err);

// Sets the thread's last error and gives the result back.
template <typename T>
T FailWsa(int error, T result) {
  SetLastError(static_cast<DWORD>(error));
  return result;
}
template <typename T>
T FailErrno(T result) {
  return FailWsa(WsaOfErrno(errno), result);
}

// The host's own addresses (see velwin/winsock.h), Windows families.
struct HostAddress {
  int family = 0;
  BYTE bytes[16] = {};
  ULONG scope = 0;
};
std::vector<HostAddress> MachineAddresses();
// The addresses of a "net.addresses" text: literals separated by commas,
// blanks around each ignored, anything else left out.
VELWIN_EXPORT std::vector<HostAddress> ParseAddressList(std::string_view text);

// Whether WSAStartup was called more often than WSACleanup; else the last
// error is WSANOTINITIALISED.
bool Started();

// Windows address family <-> host family (-1 when there is none).
int HostFamily(int family);
int WindowsFamily(int family);

// Windows socket addresses <-> host ones (the layouts match; the family
// numbers differ). ToWindows gives 0 or a Windows error.
bool ToHost(const SOCKADDR* from, int length, sockaddr_storage* to, socklen_t* to_length);
int ToWindows(const sockaddr* from, socklen_t from_length, SOCKADDR* to, int* length);

}  // namespace velwin::net
