/*
 * Turns a span of bytes into operations, one for each successful call of Next. Next holds a value
 * until an identifier names it, gathers the named values in the operation, and hands it over when
 * an operator tag arrives. ReadValue, ReadNumber and ReadUnsigned work below it and move the
 * shared position at_ forward, with Need checking the remaining length before they read. A failure
 * leaves its message and offset in the scanner, for the caller to fetch after a kError step.
 */
#include "pclxl/testing/reader/pxl_scanner.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pclxl/testing/reader/pxl_tags.h"

namespace pxl_testing {

int32_t Value::IntAt(size_t i) const {
  const double d = (*this)[i];
  // NaN is the one value unequal to itself. It must go before the clamp, which would pass it on to
  // the cast.
  if (!(d == d)) return 0;
  return int32_t(std::clamp(d, -2147483648.0, 2147483647.0));
}

// With duplicates in the list the first one sent is returned. The pointer leads into attributes
// and goes stale when that vector changes.
const Attribute* Operation::Find(uint16_t id) const {
  for (const Attribute& a : attributes)
    if (a.id == id) return &a;
  return nullptr;
}

const Value* Operation::Get(uint16_t id) const {
  const Attribute* a = Find(id);
  return a ? &a->value : nullptr;
}

namespace {

// Tested only where a token may start; a zero byte inside a value or embedded data is content.
bool IsWhitespace(uint8_t b) { return b == 0x00 || (b >= 0x09 && b <= 0x0D) || b == 0x20; }

// Arrays longer than this are refused before anything is allocated; the
// largest the format sends (palettes, text, dash patterns) are far smaller.
constexpr uint64_t kMaxArrayElements = uint64_t{1} << 20;

}  // namespace

Scanner::Step Scanner::Fail(std::string why, size_t at) {
  error_ = std::move(why);
  error_at_ = at;
  return Step::kError;
}

bool Scanner::Need(size_t n, const char* what) {
  // Subtracting instead of adding keeps a large n from overflowing, but relies on at_ not being
  // past the end.
  if (bytes_.size() - at_ >= n) return true;
  error_ = std::string("the stream ends inside ") + what;
  error_at_ = at_;
  return false;
}

bool Scanner::ReadUnsigned(int n, uint64_t* out) {
  if (!Need(size_t(n), "a value")) return false;
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) {
    const uint64_t b = bytes_[at_ + size_t(i)];
    // Bytes 2C 01 give 0x012C (300) low byte first and 0x2C01 (11265) high byte first.
    v |= little_ ? b << (8 * i) : b << (8 * (n - 1 - i));
  }
  at_ += size_t(n);
  *out = v;
  return true;
}

bool Scanner::ReadNumber(uint8_t element_type, double* out) {
  uint64_t u = 0;
  switch (element_type) {
    case kUByte: if (!ReadUnsigned(1, &u)) return false; *out = double(u); return true;
    case kUInt16: if (!ReadUnsigned(2, &u)) return false; *out = double(u); return true;
    case kUInt32: if (!ReadUnsigned(4, &u)) return false; *out = double(u); return true;
    // Narrowing to 16 bits first restores the sign: FF FF is read as 65535 and becomes -1.
    case kSInt16: if (!ReadUnsigned(2, &u)) return false; *out = double(int16_t(uint16_t(u))); return true;
    case kSInt32: if (!ReadUnsigned(4, &u)) return false; *out = double(int32_t(uint32_t(u))); return true;
    case kReal32: {
      if (!ReadUnsigned(4, &u)) return false;
      *out = double(std::bit_cast<float>(uint32_t(u)));
      return true;
    }
    default: return false;
  }
}

bool Scanner::ReadValue(uint8_t type, Value* v) {
  v->type = type;
  if (IsArrayType(type)) {
    if (!Need(1, "an array count")) return false;
    const size_t count_at = at_;
    v->count_type = bytes_[at_++];
    if (v->count_type != kUByte && v->count_type != kUInt16 && v->count_type != kUInt32) {
      error_ = "an array count is not an unsigned integer";
      error_at_ = count_at;
      return false;
    }
    double count = 0;
    if (!ReadNumber(v->count_type, &count)) return false;
    const int element = ElementBytes(type);
    // The element limit comes first, so the product stays small. Only Need leaves a message, which
    // is how the next line tells the two failures apart.
    if (count > double(kMaxArrayElements) || !Need(size_t(count) * size_t(element), "an array")) {
      if (error_.empty()) error_ = "an array count is beyond what a stream holds";
      error_at_ = count_at;
      return false;
    }
    const size_t n = size_t(count);
    // This is a view, so the scanned bytes must outlive the value.
    v->raw = bytes_.subspan(at_, n * size_t(element));
    v->numbers.resize(n);
    const uint8_t element_type = uint8_t(kUByte + (type - kUByteArray));
    // The results can be ignored because Need has already covered the whole array.
    for (size_t i = 0; i < n; ++i) ReadNumber(element_type, &v->numbers[i]);
    return true;
  }
  // The low four bits name the element type for single values, pairs and boxes alike: tag 0xD1 has
  // elements of type 0xC1.
  const uint8_t element_type = uint8_t(0xC0 | (type & 0x0F));
  v->numbers.resize(size_t(ElementsOf(type)));
  for (double& d : v->numbers)
    if (!ReadNumber(element_type, &d)) return false;
  return true;
}

void Scanner::SkipWhitespace() {
  while (at_ < bytes_.size() && IsWhitespace(bytes_[at_])) {
    ++at_;
    ++whitespace_;
  }
}

Scanner::Step Scanner::Next(Operation* op) {
  *op = Operation{};
  bool pending = false;  // a value read and not yet named by an attribute identifier
  Value value;
  for (;;) {
    SkipWhitespace();
    if (at_ >= bytes_.size()) {
      if (pending || !op->attributes.empty()) return Fail("the stream ends before the operator of its attributes", at_);
      return Step::kEnd;
    }
    const size_t tag_at = at_;
    const uint8_t tag = bytes_[at_];
    if (tag == 0x1B) {
      if (pending || !op->attributes.empty()) return Fail("an escape stands among an operator's attributes", at_);
      // The escape is not consumed, so Position() still points at it.
      return Step::kEscape;
    }
    ++at_;
    if (IsValueType(tag)) {
      if (pending) return Fail("a value is not followed by an attribute identifier", value.offset);
      value = Value{};
      value.offset = tag_at;
      if (!ReadValue(tag, &value)) return Step::kError;
      pending = true;
      continue;
    }
    if (tag == kAttrUByte || tag == kAttrUInt16) {
      uint64_t id = 0;
      if (!ReadUnsigned(tag == kAttrUByte ? 1 : 2, &id)) return Step::kError;
      if (!pending) return Fail("an attribute identifier has no value before it", tag_at);
      op->attributes.push_back({uint16_t(id), tag == kAttrUInt16, std::move(value)});
      pending = false;
      continue;
    }
    if (tag == kEmbeddedLong || tag == kEmbeddedByte) return Fail("embedded data follows no operator", tag_at);
    if (*OperatorName(tag) == '\0') return Fail("byte " + DescribeOperator(tag) + " is neither a data type, an attribute nor an operator", tag_at);
    if (pending) return Fail("a value is not followed by an attribute identifier", value.offset);
    op->tag = tag;
    op->offset = tag_at;
    // Embedded data belongs to the operator it follows.
    const size_t before = at_;
    // Looking ahead for data may skip whitespace. If no data follows, position and count are both
    // put back, so the next call does not count the same bytes twice.
    const size_t spaces = whitespace_;
    SkipWhitespace();
    if (at_ < bytes_.size() && (bytes_[at_] == kEmbeddedLong || bytes_[at_] == kEmbeddedByte)) {
      op->long_length = bytes_[at_] == kEmbeddedLong;
      ++at_;
      uint64_t length = 0;
      if (!ReadUnsigned(op->long_length ? 4 : 1, &length)) return Step::kError;
      if (!Need(size_t(length), "embedded data")) return Step::kError;
      op->has_data = true;
      op->data = bytes_.subspan(at_, size_t(length));
      at_ += size_t(length);
    } else {
      at_ = before;
      whitespace_ = spaces;
    }
    return Step::kOperation;
  }
}

}  // namespace pxl_testing
