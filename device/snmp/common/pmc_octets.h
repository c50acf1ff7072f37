#pragma once
// The framework's byte buffer: bytes always followed by a zero byte, so
// that a buffer holding a text can be read as one.
#include <cstddef>
#include <cstdint>

class PmcOctets {
 public:
  PmcOctets() = default;
  ~PmcOctets();
  PmcOctets(const PmcOctets&) = delete;
  PmcOctets& operator=(const PmcOctets&) = delete;

  void Destroy() { delete this; }
  uint64_t Length() const { return length_; }
  const uint8_t* Data() const { return length_ ? data_ : nullptr; }
  int Assign(const void* bytes, uint64_t length);
  int AssignText(const char* text);
  int Append(const void* bytes, uint64_t length);
  int AppendText(const char* text);
  int AppendOctets(const PmcOctets* other);
  PmcOctets* Clone(int* result) const;
  bool EqualsBytes(const void* bytes, uint64_t length) const;
  bool EqualsText(const char* text) const;
  bool Equals(const PmcOctets* other) const;

  // The content as a text (the empty text when there are no bytes).
  const char* Text() const { return length_ ? reinterpret_cast<const char*>(data_) : ""; }

 private:
  uint64_t length_ = 0;
  uint8_t* data_ = nullptr;
};

// Creates an empty buffer; result 0 or -3.
PmcOctets* PmcCreateOctets(int* result);
