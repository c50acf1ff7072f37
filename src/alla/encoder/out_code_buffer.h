// One code stream of the encoder: packs bit fields most significant bit
// first and hands every full buffer of code bytes to callback_out.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "alla/common/buffer.h"

namespace alla {

class OutCodeBuffer : public CodeBuffer {
 public:
  OutCodeBuffer(const Info& info, int32_t capacity, int32_t stream);

  // Appends the low n bits of v (0 <= n <= 32, no bits of v above n). The
  // waiting bits sit at the top of a 64-bit word whose bytes are stored
  // whole at the cursor after every code, the finished ones kept: no branch
  // depends on where codes fall on byte or word boundaries. Only the last
  // few bytes before the buffer end take the byte path, which hands the full
  // buffer over in the same call as a word-by-word writer would.
  void put(int32_t n, uint32_t v) {
    bit_count_ += n;
    waiting_ |= (uint64_t{v} << 1) << (63 - held_ - n);  // two shifts: n may be 0
    held_ += n;  // at most 7 + 32
    if (end_ - cursor_ >= 8) {
      store_big_endian(cursor_, waiting_);
      const int32_t whole = held_ >> 3;
      cursor_ += whole;
      taken_ += whole;
      waiting_ <<= whole * 8;
      held_ &= 7;
      return;
    }
    put_near_end();
  }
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
  static void store_big_endian(uint8_t* at, uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    std::memcpy(at, &v, sizeof v);
  }
  // The whole waiting bytes one at a time, the full buffer handed over.
  void put_near_end();

  int32_t bit_count_ = 0;
  uint64_t waiting_ = 0;  // held_ bits at the top, not yet in the buffer
};

}  // namespace alla
