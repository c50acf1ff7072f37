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
  bool peek(int32_t k, uint32_t& bits) { return peek(bits_, held_, cursor_, end_, taken_, k, bits); }
  // The reader's moving parts, to be held in locals across a loop of reads
  // (stores through byte pointers would otherwise make them load again).
  struct State {
    uint64_t bits;
    uint8_t* cursor;
    uint8_t* end;
    int32_t held;
    int32_t taken;
  };
  State state() const { return State{bits_, cursor_, end_, held_, taken_}; }
  void set_state(const State& s) {
    bits_ = s.bits;
    cursor_ = s.cursor;
    held_ = s.held;
    taken_ = s.taken;
  }
  static bool peek(State& s, int32_t k, uint32_t& bits) { return peek(s.bits, s.held, s.cursor, s.end, s.taken, k, bits); }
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

  static bool peek(uint64_t& word, int32_t& held, uint8_t*& cursor, uint8_t* end, int32_t& taken, int32_t k,
                   uint32_t& bits) {
    if (held < k) {
      const ptrdiff_t available = end - cursor;
      if (available >= 6) {
        uint64_t v = 0;
        for (int i = 0; i < 6; ++i) v = (v << 8) | cursor[i];
        word = (word << 48) | v;
        cursor += 6;
        taken += 6;
        held += 48;
      } else if (available >= 2) {
        word = (word << 16) | (uint32_t{cursor[0]} << 8) | cursor[1];
        cursor += 2;
        taken += 2;
        held += 16;
      } else {
        return false;
      }
    }
    bits = static_cast<uint32_t>(word >> (held - k)) & ((1u << k) - 1);
    return true;
  }
};

}  // namespace alla
