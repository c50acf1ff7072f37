#include "pclxl/text/devicefonts/device_font_record.h"

#include <algorithm>
#include <cstring>

namespace {

// Little-endian reads at record offsets; a read past the end clears ok.
class RecordReader {
 public:
  explicit RecordReader(std::span<const uint8_t> record) : record_(record) {}
  bool ok() const { return ok_; }

  uint8_t Byte(uint64_t at) {
    if (at >= record_.size()) return Fail();
    return record_[at];
  }
  uint16_t U16(uint64_t at) { return static_cast<uint16_t>(Byte(at) | Byte(at + 1) << 8); }
  int16_t S16(uint64_t at) { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(uint64_t at) { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }

  // Where data that an offset field names begins, or 0 after a failure.
  uint64_t Target(uint64_t field, uint64_t length) {
    const uint64_t at = uint64_t{U32(field)} + kXlFontRecordFrame;
    if (!ok_ || at + length > record_.size()) return Fail();
    return at;
  }

  // A zero-ended text from at; its terminator must lie inside the record.
  std::string Text(uint64_t at, uint64_t* end) {
    if (!ok_ || at >= record_.size()) {
      Fail();
      return std::string();
    }
    const auto begin = record_.begin() + static_cast<std::ptrdiff_t>(at);
    const auto zero = std::find(begin, record_.end(), uint8_t{0});
    if (zero == record_.end()) {
      Fail();
      return std::string();
    }
    *end = static_cast<uint64_t>(zero - record_.begin()) + 1;
    return std::string(begin, zero);
  }

  const uint8_t* At(uint64_t at) const { return record_.data() + at; }

 private:
  uint8_t Fail() {
    ok_ = false;
    return 0;
  }
  std::span<const uint8_t> record_;
  bool ok_ = true;
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Leading blanks, then up to eight hexadecimal digits; no digits read as 0.
bool ParseHexId(const std::string& text, int32_t* id) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  uint32_t value = 0;
  size_t digits = 0;
  for (; i < text.size() && IsHexDigit(text[i]); ++i, ++digits) {
    if (digits == 8) return false;
    const char c = text[i];
    value = value << 4 | static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  *id = static_cast<int32_t>(value);
  return true;
}

}  // namespace

int ParseXlDeviceFontRecord(std::span<const uint8_t> record, XlDeviceFontRecord* out) {
  if (out == nullptr) return -1;
  RecordReader r(record);
  XlDeviceFontRecord f;
  f.aspectY = r.S16(10);
  f.aspectX = r.S16(12);
  const int16_t ascender = r.S16(14), descenderRef = r.S16(16), lineRef = r.S16(18);
  f.ascender = ascender;
  f.descender = static_cast<int16_t>(descenderRef - ascender + 1000);
  f.lineGap = static_cast<int16_t>(std::max(lineRef - descenderRef, 0));
  f.italic = r.Byte(20);
  f.underline = r.Byte(21);
  f.strikeOut = r.Byte(22);
  f.weight = r.S16(23);
  f.charSet = r.Byte(25);
  f.pitchAndFamily = r.Byte(30);
  f.averageWidth = r.S16(31);
  f.maximumWidth = r.S16(33);
  f.firstChar = r.Byte(35);
  f.lastChar = r.Byte(36);
  f.defaultChar = r.Byte(37);
  f.breakChar = r.Byte(38);
  if (!r.ok() || f.firstChar > f.lastChar) return -1;

  uint64_t end = 0;
  const uint64_t nameAt = r.Target(45, 1);
  f.name = r.Text(nameAt, &end);
  f.secondName = r.Text(end, &end);
  if (!r.ok() || f.name.empty()) return -1;

  const uint64_t blockAt = r.Target(59, kXlFontMetricBlockSize);
  if (!r.ok()) return -1;
  std::memcpy(f.metricBlock.data(), r.At(blockAt), kXlFontMetricBlockSize);

  if (r.U32(63) != 0) {
    const uint32_t count = uint32_t{f.lastChar} - f.firstChar + 1;
    const uint64_t at = r.Target(63, uint64_t{count} * 2);
    for (uint32_t i = 0; r.ok() && i < count; ++i) f.widths.push_back(r.S16(at + 2 * i));
  }
  if (r.ok() && r.U32(71) != 0) {
    const uint64_t countAt = r.Target(71, 2);
    const uint16_t count = r.U16(countAt);
    const uint64_t at = r.Target(71, 2 + uint64_t{count} * 4) + 2;
    for (uint16_t i = 0; r.ok() && i < count; ++i) {
      const uint64_t e = at + uint64_t{i} * 4;
      f.kerning.push_back({r.Byte(e), r.Byte(e + 1), r.S16(e + 2)});
    }
  }
  const std::string idText = r.Text(r.Target(79, 1), &end);
  if (!r.ok() || !ParseHexId(idText, &f.fontId)) return -1;
  *out = std::move(f);
  return 0;
}

std::vector<uint8_t> MakeXlFontRecordCopy(std::span<const uint8_t> fontData) {
  std::vector<uint8_t> copy(kXlFontRecordFrame + fontData.size());
  const auto size = static_cast<uint32_t>(fontData.size());
  for (int i = 0; i < 4; ++i) copy[2 + i] = static_cast<uint8_t>(size >> (8 * i));
  std::copy(fontData.begin(), fontData.end(), copy.begin() + kXlFontRecordFrame);
  return copy;
}
