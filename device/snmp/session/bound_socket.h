#pragma once
// The socket that a bound device's SNMPv1/v2c requests share: opened by the
// first exchange and kept until the binding goes, so that an option read is
// one socket, not one per request. A re-bind releases it with the readers
// of the former device, before the new binding's first request.
//
// One exchange uses it at a time; an exchange that comes while another
// holds it opens a socket of its own, so that each waiter still receives
// only answers sent to it.
#include <cstdint>
#include <memory>
#include <mutex>

#include "transport/datagram_socket.h"

// Take's answer when another exchange holds the socket.
inline constexpr int kPmcBoundSocketBusy = 1;

class PmcBoundSocket {
 public:
  PmcBoundSocket() = default;
  ~PmcBoundSocket() { Close(); }
  PmcBoundSocket(const PmcBoundSocket&) = delete;
  PmcBoundSocket& operator=(const PmcBoundSocket&) = delete;

  // Takes the socket for one exchange from this protocol and local port,
  // opening it (or a new one for another protocol or port) when needed:
  // 0 with the socket and hold locked until the exchange is over,
  // kPmcBoundSocketBusy, or the failure of opening it. What the socket
  // received since its last exchange (late answers, reported errors) is
  // dropped first.
  int Take(int32_t protocol, uint16_t port, std::unique_lock<std::mutex>* hold, DataGramSocket** out);
  // Closes the socket after an exchange that failed on it (under hold);
  // the next exchange opens a new one.
  void Discard() { Close(); }

 private:
  void Close();
  void Drain();

  std::mutex lock_;
  DataGramSocket* socket_ = nullptr;
  int32_t protocol_ = 0;
  uint16_t port_ = 0;
};

// A new kept socket (opened on first use), or null when there is no memory.
std::shared_ptr<PmcBoundSocket> PmcCreateBoundSocket();
