#include "module/job/fax_destination.h"

#include <algorithm>

namespace {

constexpr std::size_t kFaxNumberOffset = 2;
constexpr std::size_t kFaxNumberChars = 129;
constexpr std::size_t kLineKindOffset = 260;
constexpr std::size_t kFirstTextOffset = 262;
constexpr std::size_t kFirstTextChars = 41;
constexpr std::size_t kSecondTextOffset = 344;
constexpr std::size_t kSecondTextChars = (kFaxEntrySize - kSecondTextOffset) / 2;
constexpr std::size_t kRecordText1Offset = kFaxEntrySize;
constexpr std::size_t kRecordText2Offset = kFaxEntrySize + 2 * kFaxHeaderText1Chars;
static_assert(kRecordText2Offset + 2 * kFaxHeaderText2Chars == kFaxRecordSize);

uint16_t ReadU16(std::span<const uint8_t> bytes, std::size_t offset) {
  if (offset + 2 > bytes.size()) return 0;
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

}  // namespace

std::u16string ReadStoredText(std::span<const uint8_t> bytes, std::size_t offset, std::size_t chars) {
  std::u16string text;
  for (std::size_t i = 0; i < chars && offset + 2 * i + 2 <= bytes.size(); ++i) {
    const char16_t c = static_cast<char16_t>(ReadU16(bytes, offset + 2 * i));
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

void WriteStoredText(std::span<uint8_t> bytes, std::size_t offset, std::size_t chars, std::u16string_view text) {
  if (chars == 0 || offset + 2 * chars > bytes.size()) return;
  const std::size_t n = std::min(text.size(), chars - 1);
  for (std::size_t i = 0; i < chars; ++i) {
    const char16_t c = i < n ? text[i] : u'\0';
    bytes[offset + 2 * i] = static_cast<uint8_t>(c);
    bytes[offset + 2 * i + 1] = static_cast<uint8_t>(c >> 8);
  }
}

uint16_t FaxDestinationRecord::Kind() const { return ReadU16(bytes, 0); }
uint16_t FaxDestinationRecord::LineKind() const { return ReadU16(bytes, kLineKindOffset); }
std::u16string FaxDestinationRecord::FaxNumber() const {
  return ReadStoredText(bytes, kFaxNumberOffset, kFaxNumberChars);
}
std::u16string FaxDestinationRecord::FirstText() const {
  return ReadStoredText(bytes, kFirstTextOffset, kFirstTextChars);
}
std::u16string FaxDestinationRecord::SecondText() const {
  return ReadStoredText(bytes, kSecondTextOffset, kSecondTextChars);
}
std::u16string FaxDestinationRecord::HeaderText1() const {
  return ReadStoredText(bytes, kRecordText1Offset, kFaxHeaderText1Chars);
}
std::u16string FaxDestinationRecord::HeaderText2() const {
  return ReadStoredText(bytes, kRecordText2Offset, kFaxHeaderText2Chars);
}

uint16_t FaxBlockEntryCount(std::span<const uint8_t> block) {
  return block.size() < kFaxBlockHeaderSize ? 0 : ReadU16(block, kFaxBlockCountOffset);
}

int CopyFaxDestinationEntry(std::span<const uint8_t> block, int index, uint8_t* out) {
  if (out == nullptr || index < 0 || index >= FaxBlockEntryCount(block)) return 0;
  const std::size_t at = kFaxBlockHeaderSize + kFaxEntrySize * static_cast<std::size_t>(index);
  // The count is the sender's word: an entry it promises but does not
  // carry is not read.
  if (at + kFaxEntrySize > block.size()) return 0;
  std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(at), kFaxEntrySize, out);
  return 1;
}

int BuildFaxDestinationRecord(std::span<const uint8_t> block, int index, FaxDestinationRecord* record) {
  if (record == nullptr) return -1;
  FaxDestinationRecord r;
  if (CopyFaxDestinationEntry(block, index, r.bytes.data()) != 1) return -1;
  std::span<uint8_t> bytes(r.bytes);
  WriteStoredText(bytes, kRecordText1Offset, kFaxHeaderText1Chars,
                  ReadStoredText(block, kFaxHeaderText1Offset, kFaxHeaderText1Chars));
  WriteStoredText(bytes, kRecordText2Offset, kFaxHeaderText2Chars,
                  ReadStoredText(block, kFaxHeaderText2Offset, kFaxHeaderText2Chars));
  *record = r;
  return 0;
}
