#pragma once
// The framework's one socket: connectionless, of one protocol (UDP over
// IPv4 or IPv6, or IPX), bound to a local address and port. Sends to and
// receives from CPmcNetworkAddress peers; every socket call goes through the
// run-time binding of the socket library.
#include <cstddef>
#include <cstdint>

#include "common/pmc_result.h"
#include "message/network_address.h"
#include "velwin/winsock.h"

inline constexpr int kPmcSocketCreateFailed = -201;
inline constexpr int kPmcSocketBindFailed = -202;
inline constexpr int kPmcTimeout = -203;
inline constexpr int kPmcReceiveFailed = -204;
inline constexpr int kPmcSendFailed = -205;
inline constexpr int kPmcPortUnreachable = -207;

class DataGramSocket {
 public:
  DataGramSocket(const DataGramSocket&) = delete;
  DataGramSocket& operator=(const DataGramSocket&) = delete;

  void Destroy() { delete this; }
  // 0, -2 (no data or destination, or a destination the protocol cannot
  // reach), -205. A short send is logged and still 0.
  int send(const void* data, size_t length, const CPmcNetworkAddress* destination);
  // Waits up to wait_ms (-1: without limit) for one datagram: 0 with the
  // length and a new sender address, -203 when nothing came, -207 for an
  // ICMP port-unreachable, -204 for any other failure (a datagram longer
  // than the buffer among them), -10 when the sender address cannot be made.
  int receive(void* buffer, size_t size, int32_t wait_ms, size_t* length, CPmcNetworkAddress** sender);
  const CPmcNetworkAddress* LocalAddress() const { return local_.get(); }
  // IPv4 and IPX: SO_BROADCAST; IPv6 has no broadcast (0).
  int SetBroadcast(bool flag);
  int JoinMulticastGroup(const char* group);
  SOCKET Handle() const { return handle_; }

  // The framework's create-socket operation: protocol 1, 2 or 4, local port
  // (0: any), local address text or null for the any address.
  friend int PmcCreateDataGramSocket(int32_t protocol, uint16_t port, const char* local_text, DataGramSocket** out);

 protected:
  DataGramSocket() = default;
  virtual ~DataGramSocket();

  // The protocol operations of the three variants.
  virtual int StartApi() = 0;
  virtual int SetAnyAddress() = 0;
  virtual bool ToAddress(const SOCKADDR_STORAGE& from, CPmcNetworkAddress* to) = 0;
  virtual bool ToSocketAddress(const CPmcNetworkAddress* from, SOCKADDR_STORAGE* to) = 0;
  virtual SOCKET CreateHandle() = 0;
  virtual bool IsIpv6() const { return false; }

  PmcOwned<CPmcNetworkAddress> local_;

 private:
  int Open();

  SOCKET handle_ = INVALID_SOCKET;
  bool started_ = false;
};

int PmcCreateDataGramSocket(int32_t protocol, uint16_t port, const char* local_text, DataGramSocket** out);

// Reads an IPv6 text (a zone after '%' is not part of it) into 16 bytes:
// 0 or -2.
int PmcReadIpv6Text(const char* text, uint8_t out[16]);
