#include "alla/decoder/in_code_buffer.h"

#include <algorithm>
#include <cstring>

namespace alla {

InCodeBuffer::InCodeBuffer(const Info& info, int32_t capacity, int32_t stream)
    : CodeBuffer(info, capacity, info.callback_in_data[stream]) {
  reset();
}

void InCodeBuffer::reset() {
  taken_ = 0;
  accumulator_ = 0;
  bits_ = 0;
  held_ = 0;
  exchanged_ = 0;
  dry_ = false;
  cursor_ = end_;
}

int32_t InCodeBuffer::copy_read_ahead(uint8_t* out) {
  const int32_t n = read_ahead();
  align();
  // Whole bytes still in the accumulator come first; past the end of the
  // input they are filler, which is not part of the read-ahead.
  const int32_t w = std::min(held_ / 8, n);
  for (int32_t i = 0; i < w; ++i) out[i] = static_cast<uint8_t>(bits_ >> (held_ - 8 * (i + 1)));
  held_ = 0;
  const int32_t rest = std::min<int32_t>(n - w, static_cast<int32_t>(end_ - cursor_));
  if (rest > 0) {
    std::memcpy(out + w, cursor_, static_cast<size_t>(rest));
    cursor_ += rest;
    taken_ += rest;
  }
  return n;
}

}  // namespace alla
