#include "session/bound_socket.h"

#include <new>

namespace {

// Enough to empty the queue of any sensible device; a flood does not keep
// the exchange from starting.
constexpr int kDrainLimit = 64;
constexpr size_t kDrainBuffer = 2048;

}  // namespace

void PmcBoundSocket::Close() {
  if (socket_) socket_->Destroy();
  socket_ = nullptr;
}

void PmcBoundSocket::Drain() {
  uint8_t buffer[kDrainBuffer];
  for (int i = 0; i < kDrainLimit; ++i) {
    size_t length = 0;
    CPmcNetworkAddress* sender = nullptr;
    const int r = socket_->receive(buffer, sizeof buffer, 0, &length, &sender);
    if (sender) sender->Destroy();
    if (r == kPmcTimeout) return;
    // Anything but a datagram or a reported error: the socket is not to
    // be trusted any more.
    if (r != 0 && r != kPmcPortUnreachable && r != kPmcReceiveFailed) {
      Close();
      return;
    }
  }
}

int PmcBoundSocket::Take(int32_t protocol, uint16_t port, std::unique_lock<std::mutex>* hold, DataGramSocket** out) {
  std::unique_lock<std::mutex> mine(lock_, std::try_to_lock);
  if (!mine.owns_lock()) return kPmcBoundSocketBusy;
  if (socket_ && (protocol_ != protocol || port_ != port)) Close();
  if (socket_) Drain();
  if (!socket_) {
    if (int r = PmcCreateDataGramSocket(protocol, port, nullptr, &socket_)) return r;
    protocol_ = protocol;
    port_ = port;
  }
  *out = socket_;
  *hold = std::move(mine);
  return 0;
}

std::shared_ptr<PmcBoundSocket> PmcCreateBoundSocket() {
  try {
    return std::make_shared<PmcBoundSocket>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
