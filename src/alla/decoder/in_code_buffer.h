// One code stream of the decoder: pulls code bytes through callback_in and
// reads them as bits, most significant first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "alla/common/buffer.h"

namespace alla {

class InCodeBuffer : public CodeBuffer {
 public:
  InCodeBuffer(const Info& info, int32_t capacity, int32_t stream);

  void reset();
  void set_callback_in(Callback callback, void* data) {
    info_.callback_in = callback;
    data_ = data;
  }

  // 0 <= n <= 16.
  uint32_t read_bits(int32_t n) {
    held_ -= n;
    if (held_ < 0) {
      bits_ = (bits_ << 16) | read_2Bytes(held_ + n > 0);
      held_ += 16;
    }
    return n == 0 ? 0 : static_cast<uint32_t>(bits_ >> held_) & ((1u << n) - 1);
  }
  uint32_t read_sign() {
    if (held_ == 0) return read_bits(1);
    --held_;
    return static_cast<uint32_t>(bits_ >> held_) & 1;
  }
  void unread_bits(int32_t n) { held_ += n; }
  // The next k bits (6 <= k <= 16) without taking them. Refills only from the
  // bytes already buffered, in pairs as read_bits takes them (six at once
  // where there are six), so that callback_in is called exactly when the
  // bitwise path would call it; false when fewer than two bytes are
  // buffered. The used and read-ahead counts depend only on the bits taken.
  bool peek(int32_t k, uint32_t& bits) {
    if (held_ < k) {
      const ptrdiff_t available = end_ - cursor_;
      if (available >= 6) {
        uint64_t v = 0;
        for (int i = 0; i < 6; ++i) v = (v << 8) | cursor_[i];
        bits_ = (bits_ << 48) | v;
        cursor_ += 6;
        taken_ += 6;
        held_ += 48;
      } else if (available >= 2) {
        bits_ = (bits_ << 16) | (uint32_t{cursor_[0]} << 8) | cursor_[1];
        cursor_ += 2;
        taken_ += 2;
        held_ += 16;
      } else {
        return false;
      }
    }
    bits = static_cast<uint32_t>(bits_ >> (held_ - k)) & ((1u << k) - 1);
    return true;
  }
  void skip_bits(int32_t n) { held_ -= n; }
  void align() { held_ -= held_ % 8; }

  int32_t used_bytes() const { return taken_ - held_ / 8; }
  int32_t read_ahead() const {
    const int32_t n = exchanged_ - used_bytes();
    return n > 0 ? n : 0;
  }
  // Copies the bytes received but not used to out; answers their number.
  int32_t copy_read_ahead(uint8_t* out);

 private:
  // The bits taken in, the last held_ of them not yet read (up to 63).
  uint64_t bits_ = 0;
};

}  // namespace alla
