#include "common/pmc_octets.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "common/pmc_result.h"

PmcOctets::~PmcOctets() { std::free(data_); }

int PmcOctets::Assign(const void* bytes, uint64_t length) {
  if (length == 0 || !bytes) {
    std::free(data_);
    data_ = nullptr;
    length_ = 0;
    return 0;
  }
  auto* block = static_cast<uint8_t*>(std::malloc(length + 1));
  if (!block) return kPmcNoMemory;
  std::memcpy(block, bytes, length);
  block[length] = 0;
  std::free(data_);
  data_ = block;
  length_ = length;
  return 0;
}

int PmcOctets::AssignText(const char* text) { return Assign(text, text ? std::strlen(text) : 0); }

int PmcOctets::Append(const void* bytes, uint64_t length) {
  if (!bytes || length == 0) return 0;
  auto* block = static_cast<uint8_t*>(std::realloc(data_, length_ + length + 1));
  if (!block) return kPmcNoMemory;
  std::memcpy(block + length_, bytes, length);
  length_ += length;
  block[length_] = 0;
  data_ = block;
  return 0;
}

int PmcOctets::AppendText(const char* text) { return text ? Append(text, std::strlen(text)) : 0; }

int PmcOctets::AppendOctets(const PmcOctets* other) { return other ? Append(other->data_, other->length_) : 0; }

PmcOctets* PmcOctets::Clone(int* result) const {
  auto* copy = new (std::nothrow) PmcOctets();
  if (!copy || copy->Assign(data_, length_) != 0) {
    delete copy;
    PmcSetResult(result, kPmcNoMemory);
    return nullptr;
  }
  PmcSetResult(result, 0);
  return copy;
}

bool PmcOctets::EqualsBytes(const void* bytes, uint64_t length) const {
  if (length == 0) return length_ == 0;
  return bytes && length == length_ && std::memcmp(bytes, data_, length) == 0;
}

bool PmcOctets::EqualsText(const char* text) const { return text && EqualsBytes(text, std::strlen(text)); }

bool PmcOctets::Equals(const PmcOctets* other) const { return other && EqualsBytes(other->data_, other->length_); }

PmcOctets* PmcCreateOctets(int* result) {
  auto* octets = new (std::nothrow) PmcOctets();
  PmcSetResult(result, octets ? 0 : kPmcNoMemory);
  return octets;
}
