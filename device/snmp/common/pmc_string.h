#pragma once
// The framework's growing string. Its block grows in the steps 64, 128, 256,
// 512 and 1024 bytes, beyond that to exactly what the text needs; a string
// that cannot get a block becomes empty.
#include <cstddef>

class PmcString {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  PmcString() = default;
  explicit PmcString(const char* text);
  PmcString(const PmcString& other);
  PmcString& operator=(const PmcString& other);
  ~PmcString();

  void Assign(const char* text);
  void Assign(const char* text, size_t length);
  void Assign(const PmcString& other);
  void Append(const char* text);
  void Append(char c);
  size_t Find(char c, size_t from = 0) const;
  void Erase(size_t position, size_t count = npos);
  size_t Length() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  const char* Data() const { return capacity_ ? data_ : ""; }
  void Release();
  int Compare(const char* text) const;
  bool Equals(const char* text) const { return Compare(text) == 0; }

  size_t Capacity() const { return capacity_; }

 private:
  bool Reserve(size_t needed);

  size_t length_ = 0;
  size_t capacity_ = 0;
  char* data_ = nullptr;
};
