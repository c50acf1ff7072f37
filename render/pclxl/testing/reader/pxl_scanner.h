#pragma once
// The token level of a PCL XL binary stream: typed values, each followed by
// its attribute identifier, then an operator tag and, where one follows, its
// embedded data. Every count and length is checked against the bytes left.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pxl_testing {

struct Value {
  uint8_t type = 0;             // the data-type tag
  std::vector<double> numbers;  // the elements: 1, 2 (_xy), 4 (_box) or the array's
  std::span<const uint8_t> raw; // an array's element bytes as they stand in the stream
  uint8_t count_type = 0;       // an array's count tag (ubyte, uint16, ...)
  size_t offset = 0;            // of the data-type tag

  double operator[](size_t i) const { return i < numbers.size() ? numbers[i] : 0.0; }
  // An element as an integer, truncated and clamped to the int32 range (NaN
  // gives 0), so that no value of a stream converts out of range.
  int32_t IntAt(size_t i = 0) const;
  std::string Text() const { return {raw.begin(), raw.end()}; }
};

struct Attribute {
  uint16_t id = 0;
  bool wide_id = false;  // written with the two-byte identifier tag
  Value value;
};

struct Operation {
  uint8_t tag = 0;
  size_t offset = 0;  // of the operator tag
  std::vector<Attribute> attributes;
  bool has_data = false;
  bool long_length = false;  // the data length was written as uint32
  std::span<const uint8_t> data;

  const Attribute* Find(uint16_t id) const;
  const Value* Get(uint16_t id) const;
};

// Reads operations from `bytes` starting at `at`. Whitespace bytes between
// tokens are skipped, and counted, so that a strict caller can refuse them.
class Scanner {
 public:
  Scanner(std::span<const uint8_t> bytes, size_t at, bool little_endian)
      : bytes_(bytes), at_(at), little_(little_endian) {}

  enum class Step { kOperation, kEscape, kEnd, kError };
  // The next operation; kEscape when an escape byte (the universal exit)
  // stands where a token would, kEnd at the end of the bytes.
  Step Next(Operation* op);

  size_t Position() const { return at_; }
  const std::string& Error() const { return error_; }
  size_t ErrorOffset() const { return error_at_; }
  size_t WhitespaceBytes() const { return whitespace_; }

 private:
  bool ReadValue(uint8_t type, Value* v);
  bool ReadNumber(uint8_t element_type, double* out);
  bool ReadUnsigned(int bytes, uint64_t* out);
  bool Need(size_t n, const char* what);
  void SkipWhitespace();
  Step Fail(std::string why, size_t at);

  std::span<const uint8_t> bytes_;
  size_t at_;
  bool little_;
  size_t whitespace_ = 0;
  std::string error_;
  size_t error_at_ = 0;
};

}  // namespace pxl_testing
