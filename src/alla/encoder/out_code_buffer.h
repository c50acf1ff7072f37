// One code stream of the encoder: packs bit fields most significant bit
// first and hands every full buffer of code bytes to callback_out.
#pragma once

#include <cstdint>

#include "alla/common/buffer.h"

namespace alla {

class OutCodeBuffer : public CodeBuffer {
 public:
  OutCodeBuffer(const Info& info, int32_t capacity, int32_t stream);

  // Appends the low n bits of v (1 <= n <= 32, no bits of v above n).
  void put(int32_t n, uint32_t v) {
    const int32_t s = 32 - n - static_cast<int32_t>(static_cast<uint32_t>(bit_count_) % 32);
    bit_count_ += n;
    if (s > 0) {
      accumulator_ |= v << s;
      return;
    }
    write_word(accumulator_ | (v >> -s));
    // The bits that did not fit start the next word (none when s is 0).
    accumulator_ = static_cast<uint32_t>(uint64_t{v} << (32 + s));
  }
  void write_word(uint32_t w);
  void align() {
    const int32_t r = bit_count_ % 8;
    if (r) put(8 - r, (1u << (8 - r)) - 1);
  }
  int32_t flush_buffer();
  void reset();
  void set_callback_out(Callback callback, void* data) {
    info_.callback_out = callback;
    data_ = data;
  }
  int32_t bit_count() const { return bit_count_; }
  int32_t coded_bytes() const { return static_cast<int32_t>((int64_t{bit_count_} + 7) / 8); }

 private:
  int32_t bit_count_ = 0;
};

}  // namespace alla
