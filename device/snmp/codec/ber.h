#pragma once
// BER in definite-length form: a writer that fills a fixed area from its
// end towards its start (every length is known when its header is written),
// and a reader that reads front to back without ever passing its end.
#include <cstddef>
#include <cstdint>

#include "common/pmc_result.h"

class PmcOctets;

class BerWriter {
 public:
  BerWriter(uint8_t* area, size_t size) : area_(area), size_(size), position_(size) {}

  // Inline: the coder writes most of a message a byte at a time.
  bool PutByte(uint8_t b) {
    if (position_ == 0) {
      overflow_ = true;
      return false;
    }
    area_[--position_] = b;
    return true;
  }
  bool PutBytes(const void* data, size_t n);
  // Answers the number of bytes of the length field.
  size_t PutLength(uint64_t length) {
    if (length < 128) {
      PutByte(static_cast<uint8_t>(length));
      return 1;
    }
    size_t count = 0;
    for (; length; length >>= 8, ++count) PutByte(static_cast<uint8_t>(length));
    PutByte(static_cast<uint8_t>(0x80 | count));
    return count + 1;
  }
  size_t PutSubidentifier(uint32_t v) {
    PutByte(static_cast<uint8_t>(v & 0x7F));
    size_t count = 1;
    for (v >>= 7; v; v >>= 7, ++count) PutByte(static_cast<uint8_t>(0x80 | (v & 0x7F)));
    return count;
  }
  size_t WrittenSize() const { return size_ - position_; }
  bool Overflow() const { return overflow_; }
  size_t Position() const { return position_; }

 private:
  uint8_t* area_;
  size_t size_;
  size_t position_;
  bool overflow_ = false;
};

class BerReader {
 public:
  BerReader(const uint8_t* start, const uint8_t* end) : message_start_(start), position_(start), end_(end) {}

  int GetByte(uint8_t* b) {
    if (position_ >= end_) {
      underflow_ = true;
      return kPmcMalformed;
    }
    *b = *position_++;
    return underflow_ ? kPmcMalformed : 0;
  }
  int GetLength(uint32_t* length) {
    uint8_t first = 0;
    if (GetByte(&first) != 0) return kPmcMalformed;
    if (first < 0x80) {
      *length = first;
      return 0;
    }
    const unsigned count = first & 0x7F;
    // Indefinite form, and lengths that a 32-bit count cannot hold.
    if (count == 0 || count > 4) return kPmcMalformed;
    uint32_t value = 0;
    for (unsigned i = 0; i < count; ++i) {
      uint8_t b = 0;
      if (GetByte(&b) != 0) return kPmcMalformed;
      value = (value << 8) | b;
    }
    *length = value;
    return 0;
  }
  int Expect(uint8_t tag, uint32_t* length) {
    uint8_t b = 0;
    if (GetByte(&b) != 0 || b != tag) return kPmcMalformed;
    return GetLength(length);
  }
  int GetIntegerContent(uint32_t n, uint32_t* value);
  int PeekByte(uint8_t* b) const {
    if (position_ >= end_) return kPmcMalformed;
    *b = *position_;
    return 0;
  }
  int TakeBytes(uint32_t n, PmcOctets** out);
  // The next n bytes where they are (valid as long as the buffer), skipped.
  int TakeView(uint32_t n, const uint8_t** data);
  int Skip(uint32_t n);

  size_t Left() const { return static_cast<size_t>(end_ - position_); }
  size_t Consumed() const { return static_cast<size_t>(position_ - message_start_); }
  const uint8_t* Position() const { return position_; }
  // Moves the end nearer; never past the present end.
  void CutAt(size_t message_size) {
    if (message_size < static_cast<size_t>(end_ - message_start_)) end_ = message_start_ + message_size;
  }

 private:
  const uint8_t* message_start_;
  const uint8_t* position_;
  const uint8_t* end_;
  bool underflow_ = false;
};
