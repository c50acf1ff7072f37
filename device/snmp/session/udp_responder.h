#pragma once
// A small UDP responder for the session tests, on loopback: it reads each
// request with our own coding and lets the test decide what goes back (the
// right answer, a foreign request id, tooBig, truncated or oversized
// datagrams, several answers from several "devices").
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "codec/codec_test_support.h"

namespace pmc_test {

using Bytes = std::vector<uint8_t>;

// A decoded request: the PDU and its community target.
struct Request {
  PmcOwned<PmcPdu> pdu;
  PmcOwned<PmcCommunityTarget> target;
};

inline Request DecodeRequest(const Bytes& bytes) {
  Request r{PmcOwned<PmcPdu>(PmcCreatePdu(nullptr)), PmcOwned<PmcCommunityTarget>(PmcCreateCommunityTarget(nullptr))};
  PmcRawPacket raw;
  Fill(&raw, bytes);
  if (PmcGetCodecRegistry()->Decode(&raw, r.pdu.get(), r.target.get(), 0) != 0) r.pdu.reset();
  return r;
}

// The response to a request: every varbind answered with an OCTET STRING
// holding the OID's text, unless the test changes the PDU first.
inline Bytes Answer(const Request& request, const std::function<void(PmcPdu*)>& change = nullptr) {
  PmcOwned<PmcPdu> pdu(request.pdu->Clone(nullptr));
  pdu->SetType(kPmsPduResponse);
  PmcVarBindList* list = pdu->GetVarBindList();
  for (uint32_t i = 0; list && i < list->Count(); ++i) {
    PmcVarBind* vb = list->At(i);
    vb->SetValue(Value(kPmsOctetString, vb->GetOid()->Text().c_str()));
  }
  if (change) change(pdu.get());
  auto target = Target(request.target->GetVersion(), request.target->GetCommunity(), 65000);
  int result = 0;
  return Encode(pdu.get(), target.get(), &result);
}

class UdpResponder {
 public:
  // The handler answers through Reply; devices > 1 gives further sockets
  // to answer from (each a device of its own address and port).
  using Handler = std::function<void(UdpResponder& self, const Bytes& request, const sockaddr_in& from)>;

  // The first socket listens on address:port (the others on the same
  // address, any port).
  explicit UdpResponder(Handler handler, int devices = 1, const char* address = "127.0.0.1", uint16_t port = 0)
      : handler_(std::move(handler)) {
    for (int i = 0; i < devices; ++i) {
      const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in in{};
      in.sin_family = AF_INET;
      ::inet_pton(AF_INET, address, &in.sin_addr);
      in.sin_port = htons(i == 0 ? port : 0);
      ::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
      fds_.push_back(fd);
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~UdpResponder() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_) ::close(fd);
  }

  uint16_t port() const {
    sockaddr_in in{};
    socklen_t n = sizeof in;
    ::getsockname(fds_[0], reinterpret_cast<sockaddr*>(&in), &n);
    return ntohs(in.sin_port);
  }
  void Reply(const Bytes& bytes, const sockaddr_in& to, int device = 0) {
    ::sendto(fds_[static_cast<size_t>(device)], bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
  }
  std::vector<Bytes> Requests() {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
  }

 private:
  void Run() {
    std::vector<uint8_t> buffer(65536);
    while (!stop_) {
      pollfd p{fds_[0], POLLIN, 0};
      if (::poll(&p, 1, 20) != 1) continue;
      sockaddr_in from{};
      socklen_t n = sizeof from;
      const ssize_t got = ::recvfrom(fds_[0], buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &n);
      if (got <= 0) continue;
      Bytes request(buffer.begin(), buffer.begin() + got);
      {
        std::lock_guard<std::mutex> hold(lock_);
        requests_.push_back(request);
      }
      handler_(*this, request, from);
    }
  }

  Handler handler_;
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex lock_;
  std::vector<Bytes> requests_;
};

}  // namespace pmc_test
