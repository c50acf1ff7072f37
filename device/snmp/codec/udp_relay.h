#pragma once
// A datagram relay on loopback in front of the tests' agent: the machine's
// port 161 is pointed at it, so that the requests a side sends can be
// counted or looked at on the wire.
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace pmc_test {

// Forwards datagrams between one client at a time and the agent, counting
// the client's.
class UdpRelay {
 public:
  // Called on the relay's thread with each datagram before it is passed on:
  // true for the client's requests, false for the agent's answers.
  using Observer = std::function<void(bool request, std::span<const uint8_t> datagram)>;

  explicit UdpRelay(uint16_t agent_port, Observer observer = {});
  // Takes `front`, a datagram socket already bound where the clients send
  // (in a network namespace of the tests, say), and owns it; the agent is
  // reached from a socket on this thread's loopback.
  UdpRelay(int front, uint16_t agent_port, Observer observer = {});
  ~UdpRelay();
  UdpRelay(const UdpRelay&) = delete;
  UdpRelay& operator=(const UdpRelay&) = delete;

  uint16_t port() const;
  long requests() const { return requests_; }
  // The source port of each request so far, in order.
  std::vector<uint16_t> client_ports() const {
    std::lock_guard<std::mutex> hold(ports_lock_);
    return client_ports_;
  }

 private:
  void Run();

  int front_ = -1, back_ = -1;
  sockaddr_in agent_{};
  Observer observer_;
  std::atomic<bool> stop_{false};
  std::atomic<long> requests_{0};
  mutable std::mutex ports_lock_;
  std::vector<uint16_t> client_ports_;
  std::thread thread_;
};

// The version field of an SNMP message (0 v1, 1 v2c, 3 v3); -1 when the
// datagram does not begin as one.
int SnmpVersionOf(std::span<const uint8_t> datagram);

}  // namespace pmc_test
