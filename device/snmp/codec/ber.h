#pragma once
// BER in definite-length form: a writer that fills a fixed area from its
// end towards its start (every length is known when its header is written),
// and a reader that reads front to back without ever passing its end.
#include <cstddef>
#include <cstdint>

class PmcOctets;

class BerWriter {
 public:
  BerWriter(uint8_t* area, size_t size) : area_(area), size_(size), position_(size) {}

  bool PutByte(uint8_t b);
  bool PutBytes(const void* data, size_t n);
  // Answers the number of bytes of the length field.
  size_t PutLength(uint64_t length);
  size_t PutSubidentifier(uint32_t v);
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

  int GetByte(uint8_t* b);
  int GetLength(uint32_t* length);
  int Expect(uint8_t tag, uint32_t* length);
  int GetIntegerContent(uint32_t n, uint32_t* value);
  int PeekByte(uint8_t* b) const;
  int TakeBytes(uint32_t n, PmcOctets** out);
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
