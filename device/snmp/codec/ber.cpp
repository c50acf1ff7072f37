#include "codec/ber.h"

#include <cstring>

#include "common/pmc_result.h"
#include "request/pmc_octets.h"

bool BerWriter::PutByte(uint8_t b) {
  if (position_ == 0) {
    overflow_ = true;
    return false;
  }
  area_[--position_] = b;
  return true;
}

bool BerWriter::PutBytes(const void* data, size_t n) {
  if (n > position_) {
    overflow_ = true;
    return false;
  }
  position_ -= n;
  if (n) std::memcpy(area_ + position_, data, n);
  return true;
}

size_t BerWriter::PutLength(uint64_t length) {
  if (length < 128) {
    PutByte(static_cast<uint8_t>(length));
    return 1;
  }
  size_t count = 0;
  for (; length; length >>= 8, ++count) PutByte(static_cast<uint8_t>(length));
  PutByte(static_cast<uint8_t>(0x80 | count));
  return count + 1;
}

size_t BerWriter::PutSubidentifier(uint32_t v) {
  PutByte(static_cast<uint8_t>(v & 0x7F));
  size_t count = 1;
  for (v >>= 7; v; v >>= 7, ++count) PutByte(static_cast<uint8_t>(0x80 | (v & 0x7F)));
  return count;
}

int BerReader::GetByte(uint8_t* b) {
  if (position_ >= end_) {
    underflow_ = true;
    return kPmcMalformed;
  }
  *b = *position_++;
  return underflow_ ? kPmcMalformed : 0;
}

int BerReader::GetLength(uint32_t* length) {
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

int BerReader::Expect(uint8_t tag, uint32_t* length) {
  uint8_t b = 0;
  if (GetByte(&b) != 0 || b != tag) return kPmcMalformed;
  return GetLength(length);
}

int BerReader::GetIntegerContent(uint32_t n, uint32_t* value) {
  *value = 0;
  if (n == 0) return 0;
  // More than five bytes cannot hold a 32-bit number.
  if (n > 5) return kPmcMalformed;
  uint8_t b = 0;
  if (GetByte(&b) != 0) return kPmcMalformed;
  if (n == 5 && b != 0) return kPmcMalformed;
  uint32_t v = (b & 0x80) ? 0xFFFFFFFFu : 0;
  v = (v << 8) | b;
  for (uint32_t i = 1; i < n; ++i) {
    if (GetByte(&b) != 0) return kPmcMalformed;
    v = (v << 8) | b;
  }
  *value = v;
  return 0;
}

int BerReader::PeekByte(uint8_t* b) const {
  if (position_ >= end_) return kPmcMalformed;
  *b = *position_;
  return 0;
}

int BerReader::TakeBytes(uint32_t n, PmcOctets** out) {
  *out = nullptr;
  if (n > Left()) return kPmcMalformed;
  int result = 0;
  PmcOctets* bytes = PmcCreateOctets(&result);
  if (!bytes) return result;
  if (bytes->Assign(position_, n) != 0) {
    bytes->Destroy();
    return kPmcNoMemory;
  }
  position_ += n;
  *out = bytes;
  return 0;
}

int BerReader::Skip(uint32_t n) {
  if (n > Left()) return kPmcMalformed;
  position_ += n;
  return 0;
}
