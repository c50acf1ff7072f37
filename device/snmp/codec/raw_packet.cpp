#include "codec/raw_packet.h"

#include <cstdlib>

void PmcRawPacket::Attach(uint8_t* buffer, size_t size, int kind) {
  FreeBuffer();
  buffer_ = cursor_ = buffer;
  size_ = size;
  kind_ = kind;
}

void PmcRawPacket::Detach(uint8_t** buffer, size_t* size) {
  if (buffer) *buffer = buffer_;
  if (size) *size = size_;
  buffer_ = cursor_ = nullptr;
  size_ = 0;
  kind_ = 0;
}

void PmcRawPacket::FreeBuffer() {
  if (kind_ == kFramework || kind_ == kRuntime) std::free(buffer_);
  buffer_ = cursor_ = nullptr;
  size_ = 0;
  kind_ = 0;
}

bool PmcRawPacket::Allocate(size_t n) {
  // One byte more than asked, so that an empty area is still a buffer.
  auto* block = static_cast<uint8_t*>(std::malloc(n + 1));
  if (!block) return false;
  Attach(block, n, kFramework);
  return true;
}
