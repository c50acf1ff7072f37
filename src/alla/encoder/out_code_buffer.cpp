#include "alla/encoder/out_code_buffer.h"

namespace alla {

OutCodeBuffer::OutCodeBuffer(const Info& info, int32_t capacity, int32_t stream)
    : CodeBuffer(info, capacity, info.callback_out_data[stream]) {
  reset();
}

void OutCodeBuffer::reset() {
  taken_ = 0;
  accumulator_ = 0;
  bit_count_ = 0;
  exchanged_ = 0;
  cursor_ = start_;
  closed_ = false;
}

void OutCodeBuffer::write_word(uint32_t w) {
  if (closed_ || !ok()) return;
  taken_ += 4;
  const uint8_t bytes[4] = {static_cast<uint8_t>(w >> 24), static_cast<uint8_t>(w >> 16), static_cast<uint8_t>(w >> 8),
                            static_cast<uint8_t>(w)};
  const ptrdiff_t room = end_ - cursor_;
  if (room > 4) {
    for (uint8_t b : bytes) *cursor_++ = b;
    return;
  }
  int i = 0;
  for (; i < room; ++i) *cursor_++ = bytes[i];
  if (!hand_over()) return;
  for (; i < 4; ++i) *cursor_++ = bytes[i];
}

int32_t OutCodeBuffer::flush_buffer() {
  if (!ok()) return -1;
  align();
  const int32_t whole = (bit_count_ % 32) / 8;
  for (int32_t i = 0; i < whole; ++i) write_byte(static_cast<uint8_t>(accumulator_ >> (24 - 8 * i)));
  if (closed_) return -1;
  const int32_t c = taken_ % capacity_;
  const int taken = info_.callback_out ? info_.callback_out(start_, c, data_) : -1;
  if (taken != c) {
    report(info_.error, kFlushBadBytes);
    return -1;
  }
  return taken_;
}

}  // namespace alla
