/*
 * Holds the larger steps of the BER writer, which moves down through its area, and of the reader,
 * whose view, copy and skip calls check the length against what is left before they move.
 */
#include "codec/ber.h"

#include <cstring>

#include "common/pmc_octets.h"
#include "common/pmc_result.h"

bool BerWriter::PutBytes(const void* data, size_t n) {
  if (n > position_) {
    overflow_ = true;
    return false;
  }
  position_ -= n;
  if (n) std::memcpy(area_ + position_, data, n);
  return true;
}

int BerReader::GetIntegerContent(uint32_t n, uint32_t* value) {
  *value = 0;
  if (n == 0) return 0;
  // More than five bytes cannot hold a 32-bit number.
  if (n > 5) return kPmcMalformed;
  uint8_t b = 0;
  if (GetByte(&b) != 0) return kPmcMalformed;
  if (n == 5 && b != 0) return kPmcMalformed;
  // Extends the sign of the first byte: FE alone gives FFFFFFFE, or -2, and 00 FF FF FF FE gives
  // the same bits as the unsigned 4294967294.
  uint32_t v = (b & 0x80) ? 0xFFFFFFFFu : 0;
  v = (v << 8) | b;
  for (uint32_t i = 1; i < n; ++i) {
    if (GetByte(&b) != 0) return kPmcMalformed;
    v = (v << 8) | b;
  }
  *value = v;
  return 0;
}

int BerReader::TakeView(uint32_t n, const uint8_t** data) {
  *data = nullptr;
  if (n > Left()) return kPmcMalformed;
  *data = position_;
  position_ += n;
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
  // Moves only once the copy has succeeded.
  position_ += n;
  *out = bytes;
  return 0;
}

int BerReader::Skip(uint32_t n) {
  if (n > Left()) return kPmcMalformed;
  position_ += n;
  return 0;
}
