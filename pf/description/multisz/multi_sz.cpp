#include "description/multisz/multi_sz.h"

#include <cstring>

namespace Qvps {
namespace {

// Strings and total size (NULs included, closing NUL not) of a multi-string.
void MeasureMultiSz(const char* list, size_t* strings, size_t* size) {
  *strings = 0;
  *size = 0;
  for (const char* p = list; *p; p += std::strlen(p) + 1) {
    ++*strings;
    *size += std::strlen(p) + 1;
  }
}

}  // namespace

CMultiSzA::CMultiSzA() { std::memset(buffer_, 0, sizeof buffer_); }

// Cursor and end are offsets, so a copy reads its own buffer.
CMultiSzA::CMultiSzA(const CMultiSzA& other) = default;
CMultiSzA& CMultiSzA::operator=(const CMultiSzA& other) = default;

size_t CMultiSzA::StringLength(size_t offset) const {
  if (offset >= kCapacity) return 0;
  return ::strnlen(buffer_ + offset, kCapacity - offset);
}

size_t CMultiSzA::NextString(size_t offset) const {
  const size_t next = offset + StringLength(offset) + 1;
  return next < end_ ? next : end_;
}

bool CMultiSzA::Add(const char* text) {
  if (!text || !*text) return false;
  const size_t length = std::strlen(text);
  if (end_ + length + 2 > kCapacity) return false;
  std::memcpy(buffer_ + end_, text, length + 1);
  ++count_;
  end_ += length + 1;
  buffer_[end_] = '\0';
  return true;
}

bool CMultiSzA::AddMultiSz(const char* list) {
  if (!list) return false;
  size_t strings = 0;
  size_t size = 0;
  MeasureMultiSz(list, &strings, &size);
  if (kCapacity - end_ < size + 1) return false;
  std::memcpy(buffer_ + end_, list, size + 1);
  count_ += static_cast<int>(strings);
  end_ += size;
  return true;
}

const char* CMultiSzA::GetAt(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  size_t offset = 0;
  for (int i = 0; i < index; ++i) offset = NextString(offset);
  return buffer_ + offset;
}

const char* CMultiSzA::GetNext() {
  const size_t length = StringLength(cursor_);
  if (length == 0 || cursor_ + length >= end_) return nullptr;
  cursor_ += length + 1;
  return buffer_[cursor_] ? buffer_ + cursor_ : nullptr;
}

bool CMultiSzA::Find(const char* text) const {
  if (!text) return false;
  for (size_t offset = 0; offset < end_; offset = NextString(offset)) {
    if (std::strcmp(buffer_ + offset, text) == 0) return true;
    if (NextString(offset) == offset) break;
  }
  return false;
}

bool CMultiSzPairA::Add(const char*) { return false; }
bool CMultiSzPairA::AddMultiSz(const char*) { return false; }

void CMultiSzPairA::Assign(const char* list) {
  count_ = 0;
  cursor_ = end_ = 0;
  std::memset(buffer_, 0, sizeof buffer_);
  if (!list || !*list) return;
  size_t strings = 0;
  size_t size = 0;
  MeasureMultiSz(list, &strings, &size);
  if (size + 1 > kCapacity) return;
  std::memcpy(buffer_, list, size);
  end_ = size;
  count_ = static_cast<int>(separator_ ? strings * 2 : strings);
}

const char* CMultiSzPairA::FindKey(const char* key) const {
  if (!key) return nullptr;
  const size_t keyLength = std::strlen(key);
  for (size_t offset = 0; offset < end_;) {
    const char* entry = buffer_ + offset;
    if (separator_ == 0) {
      if (std::strcmp(entry, key) == 0) return entry;
    } else if (std::strncmp(entry, key, keyLength) == 0 &&
               (entry[keyLength] == separator_ || entry[keyLength] == '\0')) {
      return entry;
    }
    const size_t next = NextString(offset);
    if (next == offset) break;
    offset = next;
  }
  return nullptr;
}

bool CMultiSzPairA::Find(const char* key) const { return key && FindKey(key); }

const char* CMultiSzPairA::GetValue(const char* key) const {
  if (!key) return nullptr;
  const char* entry = FindKey(key);
  if (!entry) return nullptr;
  const size_t keyLength = std::strlen(key);
  if (entry[keyLength] != separator_) return nullptr;
  const char* value = entry + keyLength + 1;
  if (separator_) return value;
  // Without a separator the value is the next string, and only a string at
  // an even place is a key.
  size_t strings = 0;
  for (size_t offset = 0; buffer_ + offset < value && offset < end_; offset = NextString(offset)) ++strings;
  return strings % 2 == 1 ? value : nullptr;
}

const char* CMultiSzPairA::GetNext() {
  if (separator_) return CMultiSzA::GetNext();
  if (StringLength(cursor_) == 0) return nullptr;
  size_t next = NextString(cursor_);  // the value
  if (next >= end_) return nullptr;
  next = NextString(next);  // the next key
  if (next >= end_) return nullptr;
  cursor_ = next;
  return buffer_[cursor_] ? buffer_ + cursor_ : nullptr;
}

// count is 2 per pair, so an index past the pairs reaches the closing NUL
// and answers an empty string; the walk stops there instead of running past
// the buffer.
const char* CMultiSzPairA::GetAt(int index) const {
  if (index >= count_) return nullptr;
  size_t offset = 0;
  const int step = separator_ ? 1 : 2;
  for (int i = 0; i < index; ++i)
    for (int k = 0; k < step; ++k) offset = NextString(offset);
  return buffer_ + offset;
}

const char* FindInMultiSz(const char* list, const char* text) {
  if (!list || !text) return nullptr;
  for (const char* p = list; *p; p += std::strlen(p) + 1)
    if (std::strcmp(p, text) == 0) return p;
  return nullptr;
}

}  // namespace Qvps
