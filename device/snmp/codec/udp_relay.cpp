#include "codec/udp_relay.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace pmc_test {

namespace {

int Bound() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
  return fd;
}

}  // namespace

UdpRelay::UdpRelay(uint16_t agent_port, Observer observer) : UdpRelay(Bound(), agent_port, std::move(observer)) {}

UdpRelay::UdpRelay(int front, uint16_t agent_port, Observer observer)
    : front_(front), back_(Bound()), observer_(std::move(observer)) {
  agent_.sin_family = AF_INET;
  agent_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  agent_.sin_port = htons(agent_port);
  thread_ = std::thread([this] { Run(); });
}

UdpRelay::~UdpRelay() {
  stop_ = true;
  thread_.join();
  ::close(front_);
  ::close(back_);
}

uint16_t UdpRelay::port() const {
  sockaddr_in in{};
  socklen_t n = sizeof in;
  ::getsockname(front_, reinterpret_cast<sockaddr*>(&in), &n);
  return ntohs(in.sin_port);
}

void UdpRelay::Run() {
  std::vector<uint8_t> buffer(65536);
  sockaddr_in client{};
  while (!stop_) {
    pollfd p[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
    if (::poll(p, 2, 50) <= 0) continue;
    if (p[0].revents & POLLIN) {
      socklen_t n = sizeof client;
      const ssize_t got = ::recvfrom(front_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&client), &n);
      if (got > 0) {
        ++requests_;
        {
          std::lock_guard<std::mutex> hold(ports_lock_);
          client_ports_.push_back(ntohs(client.sin_port));
        }
        if (observer_) observer_(true, {buffer.data(), static_cast<size_t>(got)});
        ::sendto(back_, buffer.data(), static_cast<size_t>(got), 0, reinterpret_cast<sockaddr*>(&agent_), sizeof agent_);
      }
    }
    if (p[1].revents & POLLIN) {
      const ssize_t got = ::recv(back_, buffer.data(), buffer.size(), 0);
      if (got > 0) {
        if (observer_) observer_(false, {buffer.data(), static_cast<size_t>(got)});
        ::sendto(front_, buffer.data(), static_cast<size_t>(got), 0, reinterpret_cast<sockaddr*>(&client),
                 sizeof client);
      }
    }
  }
}

int SnmpVersionOf(std::span<const uint8_t> datagram) {
  // SEQUENCE, its length (short or long form), then INTEGER of one byte.
  if (datagram.size() < 2 || datagram[0] != 0x30) return -1;
  const size_t at = datagram[1] < 0x80 ? 2 : 2 + (datagram[1] & 0x7F);
  if (datagram.size() < at + 3 || datagram[at] != 0x02 || datagram[at + 1] != 0x01) return -1;
  return datagram[at + 2];
}

}  // namespace pmc_test
