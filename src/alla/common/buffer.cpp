#include "alla/common/buffer.h"

#include <cstring>
#include <limits>

namespace alla {

Buffer::Buffer(const Info& info, int64_t size, void* data) : info_(info), data_(data) {
  if (failed(info_.error)) return;
  if (size > 0 && size <= std::numeric_limits<int32_t>::max()) {
    storage_ = static_cast<uint8_t*>(allocate(info_.allocator, static_cast<size_t>(size)));
  }
  if (!storage_) {
    report(info_.error, kBufferBadAlloc);
    return;
  }
  size_ = static_cast<int32_t>(size);
}

Buffer::~Buffer() {
  if (storage_) release(info_.allocator, storage_);
}

CodeBuffer::CodeBuffer(const Info& info, int32_t capacity, void* data)
    : Buffer(info, int64_t{capacity} + 4, data), capacity_(capacity) {
  if (!ok()) return;
  start_ = storage_ + 4;
  cursor_ = start_;
  end_ = start_ + capacity_;
}

bool CodeBuffer::hand_over() {
  const int taken = info_.callback_out ? info_.callback_out(start_, capacity_, data_) : 0;
  if (taken != capacity_) {
    report(info_.error, kWriteByteBadBytes);
    closed_ = true;
    return false;
  }
  exchanged_ += capacity_;
  cursor_ = start_;
  return true;
}

uint32_t CodeBuffer::read_2Bytes(bool bits_held) {
  taken_ += 2;
  const ptrdiff_t available = end_ - cursor_;
  if (available >= 2) {
    const uint32_t r = (uint32_t{cursor_[0]} << 8) | cursor_[1];
    cursor_ += 2;
    return r;
  }
  uint8_t bytes[2] = {0xFF, 0xFF};  // filler after the end of the input
  int have = 0;
  if (available == 1) bytes[have++] = *cursor_;
  auto fetch = [&](uint8_t* at, int room) {
    const int n = info_.callback_in ? info_.callback_in(at, room, data_) : 0;
    return n < 0 || n > room ? 0 : n;  // a count outside the room delivers nothing
  };
  int n = fetch(start_, capacity_);
  if (have == 0 && n == 1) n += fetch(start_ + 1, capacity_ - 1);
  exchanged_ += n;
  cursor_ = start_;
  end_ = start_ + n;
  // Past the end the reader gets filler once, for the look-ahead of the last
  // code; needing more than that means the code ran past the end.
  if (n == 0 && have == 0) {
    if (!bits_held || dry_) {
      report(info_.error, kReadNoBytes);
      return 0xFFFF;
    }
  }
  if (have + n < 2) dry_ = true;
  while (have < 2 && cursor_ < end_) bytes[have++] = *cursor_++;
  return (uint32_t{bytes[0]} << 8) | bytes[1];
}

ImageBuffer::ImageBuffer(const Info& info, bool separate, void* data)
    : Buffer(info,
             (separate ? int64_t{info.pixel_bytes_per_line} + info.pixel_bytes : 0) +
                 2 * (int64_t{info.bytes_per_line} + info.margin_bytes),
             data) {
  if (!ok()) return;
  work_size_ = 2 * (info_.bytes_per_line + info_.margin_bytes);
  current_ = storage_ + info_.margin_left_bytes;
  previous_ = current_ + info_.bytes_per_line + info_.margin_bytes;
  if (separate) {
    separate_ = storage_ + work_size_;
    std::memset(separate_, 0, static_cast<size_t>(size_ - work_size_));
  }
  std::memset(storage_, fill_[0], static_cast<size_t>(work_size_));
}

void ImageBuffer::fill_work_area(const uint8_t* value, int32_t n) {
  if (n < 1 || n > 8) return;
  std::memset(fill_, 0, sizeof fill_);
  std::memcpy(fill_, value, static_cast<size_t>(n));
  for (int32_t i = 0; i < work_size_; ++i) storage_[i] = fill_[i % n];
}

void ImageBuffer::refill_units(int32_t real_bytes) {
  const int32_t u = info_.storage_per_unit;
  for (int32_t i = 0; i < work_size_; ++i) storage_[i] = i % u < real_bytes ? fill_[0] : 0;
}

void ImageBuffer::swap_lines() { std::swap(current_, previous_); }

void ImageBuffer::copy_previous_line() {
  std::memcpy(current_, previous_, static_cast<size_t>(info_.bytes_per_line));
}

}  // namespace alla
