/*
 * Drains a bit writer byte by byte where the buffer's end is near, and ends a stream: full buffers
 * go out as they fill, while flush_buffer pads the last byte with ones and delivers the remainder.
 */
#include "alla/encoder/out_code_buffer.h"

namespace alla {

OutCodeBuffer::OutCodeBuffer(const Info& info, int32_t capacity, int32_t stream)
    : CodeBuffer(info, capacity, info.callback_out_data[stream]) {
  reset();
}

void OutCodeBuffer::reset() {
  taken_ = 0;
  accumulator_ = 0;
  waiting_ = 0;
  held_ = 0;
  bit_count_ = 0;
  exchanged_ = 0;
  cursor_ = start_;
  closed_ = false;
}

void OutCodeBuffer::put_near_end() {
  for (; held_ >= 8; held_ -= 8, waiting_ <<= 8) {
    if (closed_ || !ok()) continue;  // a failed hand-over: nothing more is written
    *cursor_++ = static_cast<uint8_t>(waiting_ >> 56);
    ++taken_;
    if (cursor_ == end_) hand_over();
  }
}

int32_t OutCodeBuffer::flush_buffer() {
  if (!ok()) return -1;
  align();  // every bit is in the buffer now
  if (closed_) return -1;
  // Full buffers have already gone out: with a capacity of 100 and 250 bytes taken, 50 remain.
  const int32_t c = taken_ % capacity_;
  const int taken = info_.callback_out ? info_.callback_out(start_, c, data_) : -1;
  if (taken != c) {
    report(info_.error, kFlushBadBytes);
    return -1;
  }
  return taken_;
}

}  // namespace alla
