// Memory blocks of the coder: the base buffer, the code buffer that feeds a
// bit reader or collects a bit writer's bytes, and the two work lines.
#pragma once

#include <cstdint>

#include "alla/common/info.h"

namespace alla {

class Buffer {
 public:
  // A storage of size bytes from the record's allocator; without it the
  // buffer reports error 130 and ok() is false.
  Buffer(const Info& info, int64_t size, void* data);
  virtual ~Buffer();
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  bool ok() const { return storage_ != nullptr; }
  int32_t size() const { return size_; }

 protected:
  Info info_;
  int32_t size_ = 0;
  uint8_t* storage_ = nullptr;
  void* data_ = nullptr;
};

class CodeBuffer : public Buffer {
 public:
  CodeBuffer(const Info& info, int32_t capacity, void* data);

  // Decoder side: the next 16 bits of input, the first byte high. Running
  // out of input is an error only when the reader holds no bits at all.
  uint32_t read_2Bytes(bool bits_held);

  void set_data(void* data) { data_ = data; }
  int32_t capacity() const { return capacity_; }

 protected:
  bool hand_over();

  int32_t capacity_ = 0;
  uint8_t* start_ = nullptr;
  uint8_t* cursor_ = nullptr;
  uint8_t* end_ = nullptr;
  int32_t taken_ = 0;
  uint32_t accumulator_ = 0;
  int32_t held_ = 0;
  int32_t exchanged_ = 0;
  bool closed_ = false;  // a hand-over failed; nothing more is written
  bool dry_ = false;     // the input ended and filler was handed out
};

// The current and the previous coded line, each with 32 units of margin to
// its left and 3 to its right, and optionally a separate pixel line.
class ImageBuffer : public Buffer {
 public:
  ImageBuffer(const Info& info, bool separate, void* data);

  // Stores the n-byte value and writes it over the whole work area.
  void fill_work_area(const uint8_t* value, int32_t n);
  // The stored value's first byte into the real bytes of every unit, zero
  // into storage padding.
  void refill_units(int32_t real_bytes);
  void swap_lines();
  void copy_previous_line();

  uint8_t* current_line() const { return current_; }
  uint8_t* previous_line() const { return previous_; }
  uint8_t* extra_line() const { return nullptr; }  // nothing fills it
  uint8_t* io_line() const { return separate_ ? separate_ : current_; }
  const uint8_t* fill_value() const { return fill_; }
  int32_t pattern_code() const { return info_.sample_pattern * 256 + info_.h_sampling * 16 + info_.v_sampling; }

 protected:
  int32_t work_size_ = 0;
  uint8_t* current_ = nullptr;
  uint8_t* previous_ = nullptr;
  uint8_t* separate_ = nullptr;
  uint8_t fill_[8] = {};
};

}  // namespace alla
