#include "pclxl/forms/form_copier.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "pclxl/encoder/xl_tags.h"

namespace {

enum class ByteClass : uint8_t { kNone, kText, kOperator, kValue, kArray, kAttribute, kEmbedded };

constexpr std::size_t kCommentLimit = 32;
constexpr std::size_t kPrefixLength = 10;
constexpr uint8_t kElementSizes[] = {1, 2, 4, 2, 4, 4};  // ubyte uint16 uint32 sint16 sint32 real32

ByteClass Classify(uint8_t b) {
  if (b >= 0x27 && b <= 0x29) return ByteClass::kText;
  if ((b >= 0x41 && b <= 0xB9) || b == 0xFF) return ByteClass::kOperator;
  if (b >= 0xC8 && b <= 0xCD) return ByteClass::kArray;
  if (b >= 0xC0 && b <= 0xEF) return ByteClass::kValue;
  if (b == kXlAttrUByte || b == kXlAttrUInt16) return ByteClass::kAttribute;
  if (b == kXlDataLength || b == kXlDataLengthByte) return ByteClass::kEmbedded;
  return ByteClass::kNone;
}

// Comment, the text's writing mode (SetCharAttributes), and the state,
// drawing, image, pattern and text operators. The rest (session, page, data
// source, stream, font and glyph definitions, reserved codes) may not run
// inside a stream that every page executes.
bool DrawingOperator(uint8_t op) {
  return op == kXlOpComment || op == kXlOpSetCharAttributes || (op >= 0x60 && op <= 0xB9);
}

// Bytes of a value's data: element size times count; 0 for the tags that
// carry no data.
std::size_t ValueDataSize(uint8_t tag) {
  const uint8_t type = tag & 0x0F;
  if (type > 5) return 0;
  const std::size_t count = tag >= 0xE0 ? 4 : tag >= 0xD0 ? 2 : 1;
  return kElementSizes[type] * count;
}

int16_t ReadSInt16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
void WriteSInt16(uint8_t* p, int32_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
float ReadReal32(const uint8_t* p) {
  const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
void WriteReal32(uint8_t* p, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// value x to / from, rounded half away from zero (as MulDiv rounds).
int64_t Rescale(int64_t value, int32_t to, int32_t from) {
  const double exact = static_cast<double>(value) * to / from;
  return static_cast<int64_t>(std::llround(exact));
}

// The decimal number of a resolution or mode comment; digits only, capped
// so that no later product can overflow.
int32_t CommentNumber(std::string_view digits) {
  int32_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 100000) return 100000;
  }
  return n;
}

class Copier {
 public:
  Copier(std::span<const uint8_t> in, const XlFormAdaptation& a) : in_(in), a_(a) {}

  XlFormCopy Run() {
    out_.bytes.reserve(in_.size());
    while (pos_ < in_.size() && out_.status == XlFormCopyStatus::kComplete) {
      const uint8_t b = in_[pos_];
      switch (Classify(b)) {
        case ByteClass::kNone: return Finish();
        case ByteClass::kText: CopyText(); break;
        case ByteClass::kOperator:
          if (!DrawingOperator(b)) Fail(XlFormCopyStatus::kMalformed);
          else Take(1);
          break;
        case ByteClass::kValue:
        case ByteClass::kArray: CopyValue(); break;
        case ByteClass::kAttribute: CopyAttribute(); break;
        case ByteClass::kEmbedded: CopyEmbedded(); break;
      }
    }
    return Finish();
  }

 private:
  XlFormCopy Finish() {
    if (out_.status != XlFormCopyStatus::kComplete) {
      out_.bytes.clear();
      out_.errorOffset = pos_;
    }
    return std::move(out_);
  }
  void Fail(XlFormCopyStatus status) {
    if (out_.status == XlFormCopyStatus::kComplete) out_.status = status;
  }
  bool Has(std::size_t n) const { return in_.size() - pos_ >= n; }
  // Copies n bytes unchanged; false (and malformed) when they are not there.
  bool Take(std::size_t n) {
    if (!Has(n)) {
      Fail(XlFormCopyStatus::kMalformed);
      return false;
    }
    out_.bytes.insert(out_.bytes.end(), in_.begin() + static_cast<std::ptrdiff_t>(pos_),
                      in_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
  }

  void CopyText() {
    const auto* start = in_.data() + pos_;
    const void* lf = std::memchr(start, '\n', in_.size() - pos_);
    if (lf == nullptr) return Fail(XlFormCopyStatus::kMalformed);
    Take(static_cast<std::size_t>(static_cast<const uint8_t*>(lf) - start) + 1);
  }

  void CopyAttribute() {
    const uint8_t tag = in_[pos_];
    const std::size_t size = tag == kXlAttrUByte ? 2 : 3;
    if (!Has(size)) return Fail(XlFormCopyStatus::kMalformed);
    lastAttribute_ = tag == kXlAttrUByte ? in_[pos_ + 1] : static_cast<uint16_t>(in_[pos_ + 1] | (in_[pos_ + 2] << 8));
    Take(size);
  }

  void CopyEmbedded() {
    const uint8_t tag = in_[pos_];
    const std::size_t head = tag == kXlDataLength ? 5 : 2;
    if (!Has(head)) return Fail(XlFormCopyStatus::kMalformed);
    std::size_t length = in_[pos_ + 1];
    if (tag == kXlDataLength)
      length |= (static_cast<std::size_t>(in_[pos_ + 2]) << 8) | (static_cast<std::size_t>(in_[pos_ + 3]) << 16) |
                (static_cast<std::size_t>(in_[pos_ + 4]) << 24);
    if (!Has(head) || in_.size() - pos_ - head < length) return Fail(XlFormCopyStatus::kMalformed);
    Take(head + length);
  }

  // A value or array with the attribute that must follow it, adapted by
  // the attribute, then copied with it.
  void CopyValue() {
    const std::size_t start = pos_;
    const uint8_t tag = in_[pos_];
    std::size_t size = 1;
    if (Classify(tag) == ByteClass::kArray) {
      if (!Has(2)) return Fail(XlFormCopyStatus::kMalformed);
      const uint8_t lengthTag = in_[pos_ + 1];
      if (lengthTag != kXlUByte && lengthTag != kXlUInt16 && lengthTag != kXlUInt32) return Fail(XlFormCopyStatus::kMalformed);
      const std::size_t lengthBytes = ValueDataSize(lengthTag);
      if (!Has(2 + lengthBytes)) return Fail(XlFormCopyStatus::kMalformed);
      uint64_t count = 0;
      for (std::size_t i = 0; i < lengthBytes; ++i) count |= static_cast<uint64_t>(in_[pos_ + 2 + i]) << (8 * i);
      const uint64_t element = kElementSizes[tag - kXlUByteArray];
      const uint64_t room = in_.size() - pos_ - 2 - lengthBytes;
      if (count > room / element) return Fail(XlFormCopyStatus::kMalformed);
      size = 2 + lengthBytes + static_cast<std::size_t>(count * element);
    } else {
      size += ValueDataSize(tag);
    }
    if (!Has(size + 2) || in_[pos_ + size] != kXlAttrUByte) return Fail(XlFormCopyStatus::kMalformed);
    const uint8_t attribute = in_[pos_ + size + 1];
    Take(size + 2);
    uint8_t* value = out_.bytes.data() + (out_.bytes.size() - size - 2);
    Adapt(tag, attribute, value, size);
    lastAttribute_ = attribute;
    if (out_.status != XlFormCopyStatus::kComplete) pos_ = start;
  }

  void Adapt(uint8_t tag, uint8_t attribute, uint8_t* value, std::size_t size) {
    if (attribute == kXlAttrPageAngle && tag == kXlSInt16) {
      if (a_.rotate && lastAttribute_ == kXlAttrPageScale) {
        const int32_t angle = ((ReadSInt16(value + 1) + 180) % 360 + 360) % 360;
        WriteSInt16(value + 1, angle);
      }
    } else if (attribute == kXlAttrPageOrigin && tag == kXlSInt16XY) {
      int64_t x = ReadSInt16(value + 1);
      int64_t y = ReadSInt16(value + 3);
      if (a_.jobResolutionX != 0 && out_.formResolutionX != 0) x = Rescale(x, a_.jobResolutionX, out_.formResolutionX);
      if (a_.jobResolutionY != 0 && out_.formResolutionY != 0) y = Rescale(y, a_.jobResolutionY, out_.formResolutionY);
      if (a_.rotate) {
        x = a_.pageWidth - x;
        y = a_.pageHeight - y;
      }
      constexpr int64_t kMin = std::numeric_limits<int16_t>::min();
      constexpr int64_t kMax = std::numeric_limits<int16_t>::max();
      if (x < kMin || x > kMax || y < kMin || y > kMax) return Fail(XlFormCopyStatus::kOutOfRange);
      WriteSInt16(value + 1, static_cast<int32_t>(x));
      WriteSInt16(value + 3, static_cast<int32_t>(y));
    } else if (attribute == kXlAttrPageScale && tag == kXlReal32XY) {
      if (a_.jobResolutionX != 0 && out_.formResolutionX != 0)
        WriteReal32(value + 1, static_cast<float>(double(a_.jobResolutionX) * ReadReal32(value + 1) /
                                                  out_.formResolutionX));
      if (a_.jobResolutionY != 0 && out_.formResolutionY != 0)
        WriteReal32(value + 5, static_cast<float>(double(a_.jobResolutionY) * ReadReal32(value + 5) /
                                                  out_.formResolutionY));
    } else if (attribute == kXlAttrCommentData && tag == kXlUByteArray) {
      const std::size_t head = value[1] == kXlUByte ? 3 : value[1] == kXlUInt16 ? 4 : 6;
      if (size - head > kCommentLimit) return;
      const std::string_view text(reinterpret_cast<const char*>(value + head), size - head);
      if (text.size() < kPrefixLength) return;
      const std::string_view number = text.substr(kPrefixLength);
      if (text.starts_with("FormResoX=")) out_.formResolutionX = CommentNumber(number);
      else if (text.starts_with("FormResoY=")) out_.formResolutionY = CommentNumber(number);
      else if (text.starts_with("ColorMode=")) out_.colourMode = CommentNumber(number);
    }
  }

  std::span<const uint8_t> in_;
  const XlFormAdaptation& a_;
  std::size_t pos_ = 0;
  uint16_t lastAttribute_ = 0;
  XlFormCopy out_;
};

}  // namespace

XlFormCopy XlCopyFormBytes(std::span<const uint8_t> form, const XlFormAdaptation& adaptation) {
  return Copier(form, adaptation).Run();
}
