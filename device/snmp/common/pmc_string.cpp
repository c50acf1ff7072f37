#include "common/pmc_string.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

size_t BlockFor(size_t needed) {
  for (size_t step : {64, 128, 256, 512, 1024})
    if (needed <= step) return step;
  return needed;
}

}  // namespace

PmcString::PmcString(const char* text) { Assign(text); }
PmcString::PmcString(const PmcString& other) { Assign(other); }
PmcString& PmcString::operator=(const PmcString& other) {
  if (this != &other) Assign(other);
  return *this;
}
PmcString::~PmcString() { Release(); }

void PmcString::Release() {
  std::free(data_);
  data_ = nullptr;
  length_ = capacity_ = 0;
}

// Makes room for needed bytes (text and zero); on failure the string is empty.
bool PmcString::Reserve(size_t needed) {
  if (needed <= capacity_) return true;
  const size_t block = BlockFor(needed);
  char* grown = static_cast<char*>(std::realloc(data_, block));
  if (!grown) {
    Release();
    return false;
  }
  data_ = grown;
  capacity_ = block;
  return true;
}

void PmcString::Assign(const char* text, size_t length) {
  if (!text) length = 0;
  if (length + 1 > capacity_) {
    // A longer text takes a fresh block of its own step.
    std::free(data_);
    data_ = nullptr;
    length_ = capacity_ = 0;
    if (!Reserve(length + 1)) return;
  }
  if (length) std::memmove(data_, text, length);
  data_[length] = 0;
  length_ = length;
}

void PmcString::Assign(const char* text) { Assign(text, text ? std::strlen(text) : 0); }
void PmcString::Assign(const PmcString& other) { Assign(other.Data(), other.length_); }

void PmcString::Append(const char* text) {
  if (!text) return;
  const size_t n = std::strlen(text);
  if (!Reserve(length_ + n + 1)) return;
  std::memcpy(data_ + length_, text, n);
  length_ += n;
  data_[length_] = 0;
}

void PmcString::Append(char c) {
  if (!Reserve(length_ + 2)) return;
  data_[length_++] = c;
  data_[length_] = 0;
}

size_t PmcString::Find(char c, size_t from) const {
  for (size_t i = from; i < length_; ++i)
    if (data_[i] == c) return i;
  return npos;
}

void PmcString::Erase(size_t position, size_t count) {
  if (position >= length_) return;
  if (count == npos || count > length_ - position) count = length_ - position;
  std::memmove(data_ + position, data_ + position + count, length_ - position - count + 1);
  length_ -= count;
}

int PmcString::Compare(const char* text) const {
  const int c = std::strcmp(Data(), text ? text : "");
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
