/*
 * Cuts single destinations out of a fax data block and turns each into a self-contained record. An
 * entry is first checked against both the block's count and its real size, then copied, and the
 * header's two texts are appended, so a record can be read without the block. The accessors decode
 * their field from the record's bytes on every call and keep no state.
 */
#include "module/job/fax/fax_destination.h"

#include <algorithm>

namespace {

using Qvpf::kFaxEntryFirstTextChars;
using Qvpf::kFaxEntryFirstTextOffset;
using Qvpf::kFaxEntryLineKindOffset;
using Qvpf::kFaxEntryNumberChars;
using Qvpf::kFaxEntryNumberOffset;
using Qvpf::kFaxEntrySecondTextChars;
using Qvpf::kFaxEntrySecondTextOffset;
constexpr std::size_t kRecordText1Offset = kFaxEntrySize;
constexpr std::size_t kRecordText2Offset = kFaxEntrySize + 2 * kFaxHeaderText1Chars;
// Ties the record size to its parts: if an entry or text length changes, the build stops here
// instead of the texts running past the array.
static_assert(kRecordText2Offset + 2 * kFaxHeaderText2Chars == kFaxRecordSize);

}  // namespace

uint16_t FaxDestinationRecord::Kind() const { return Qvpf::ReadStoredU16(bytes, 0); }
uint16_t FaxDestinationRecord::LineKind() const { return Qvpf::ReadStoredU16(bytes, kFaxEntryLineKindOffset); }
std::u16string FaxDestinationRecord::FaxNumber() const {
  return ReadStoredText(bytes, kFaxEntryNumberOffset, kFaxEntryNumberChars);
}
std::u16string FaxDestinationRecord::FirstText() const {
  return ReadStoredText(bytes, kFaxEntryFirstTextOffset, kFaxEntryFirstTextChars);
}
std::u16string FaxDestinationRecord::SecondText() const {
  return ReadStoredText(bytes, kFaxEntrySecondTextOffset, kFaxEntrySecondTextChars);
}
std::u16string FaxDestinationRecord::HeaderText1() const {
  return ReadStoredText(bytes, kRecordText1Offset, kFaxHeaderText1Chars);
}
std::u16string FaxDestinationRecord::HeaderText2() const {
  return ReadStoredText(bytes, kRecordText2Offset, kFaxHeaderText2Chars);
}

uint16_t FaxBlockEntryCount(std::span<const uint8_t> block) {
  return block.size() < kFaxBlockHeaderSize ? 0 : Qvpf::ReadStoredU16(block, kFaxBlockCountOffset);
}

int CopyFaxDestinationEntry(std::span<const uint8_t> block, int index, uint8_t* out) {
  // An index the count doesn't cover is refused before any offset is computed, which also keeps
  // the cast below from seeing a negative number.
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
  // Assembled in a local record, so the caller's record keeps its old contents when the entry
  // can't be copied.
  FaxDestinationRecord r;
  if (CopyFaxDestinationEntry(block, index, r.bytes.data()) != 1) return -1;
  std::span<uint8_t> bytes(r.bytes);
  // The copy above succeeded, so the block is longer than its header and the header's texts can be
  // read.
  WriteStoredText(bytes, kRecordText1Offset, kFaxHeaderText1Chars,
                  ReadStoredText(block, kFaxHeaderText1Offset, kFaxHeaderText1Chars));
  WriteStoredText(bytes, kRecordText2Offset, kFaxHeaderText2Chars,
                  ReadStoredText(block, kFaxHeaderText2Offset, kFaxHeaderText2Chars));
  *record = r;
  return 0;
}
