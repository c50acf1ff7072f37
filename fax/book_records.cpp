/*
 * Converts between fixed-size address-book records and contact or group values. Each decoder first
 * compares the record's length with the one size it accepts and then reads at fixed offsets, so
 * the helpers need no error path of their own. Both group layouts share one routine and differ
 * only in the numbers passed to it. Values are put together byte by byte, low byte first, because
 * fields may start at odd offsets such as 175. The check for usable names and numbers stands
 * apart: decoding does not call it.
 */
#include "book_records.h"

#include <cstring>

#include "recipient_fields.h"

namespace fax {
namespace {

struct RecordField {
  size_t offset;
  size_t end;
};

// A field of odd length leaves its last byte unread: {2, 175} is 173 bytes, so it gives at most 86
// characters.
std::u16string RecordText(std::span<const uint8_t> record, RecordField f) {
  std::u16string text;
  for (size_t at = f.offset; at + 2 <= f.end && at + 2 <= record.size(); at += 2) {
    const auto c = static_cast<char16_t>(record[at] | record[at + 1] << 8);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// Makes no bounds check; callers verify the record's size, and for members the count, first.
uint16_t RecordWord(std::span<const uint8_t> record, size_t at) {
  return static_cast<uint16_t>(record[at] | record[at + 1] << 8);
}

// Writes no terminator itself, so the record must arrive zero-filled. {175, 277} takes 50
// characters, and the rest of a longer text is dropped.
void PutRecordText(std::vector<uint8_t>& record, RecordField f, std::u16string_view text) {
  // The terminator always fits.
  const size_t room = (f.end - f.offset) / 2 - 1;
  for (size_t i = 0; i < text.size() && i < room; ++i) {
    record[f.offset + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
    record[f.offset + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
}

std::optional<BookGroup> DecodeGroup(std::span<const uint8_t> record, size_t size, RecordField name, size_t count_at,
                               size_t room) {
  if (record.size() != size) return std::nullopt;
  BookGroup group;
  group.name = RecordText(record, name);
  const uint16_t count = RecordWord(record, count_at);
  // A full phone-book group ends exactly at the record's end: 183 + 2 + 2 * 30 = 245.
  if (count > room) return std::nullopt;
  for (size_t i = 0; i < count; ++i) group.members.push_back(RecordWord(record, count_at + 2 + 2 * i));
  return group;
}

}  // namespace

std::optional<BookContact> DecodeBookContact(std::span<const uint8_t> record) {
  if (record.size() != kBookContactSize) return std::nullopt;
  BookContact c;
  c.id = RecordWord(record, 0);
  c.name = RecordText(record, {2, 175});
  c.number = RecordText(record, {175, 277});
  c.company = RecordText(record, {277, 407});
  c.note = RecordText(record, {407, 917});
  c.mode = record[917];
  uint64_t time = 0;
  // Starts at the high byte, 925, and shifts down to 918, the lowest.
  for (int i = 7; i >= 0; --i) time = time << 8 | record[918 + static_cast<size_t>(i)];
  c.registered = static_cast<int64_t>(time);
  return c;
}

std::optional<BookGroup> DecodeBookGroup(std::span<const uint8_t> record) {
  return DecodeGroup(record, kBookGroupSize, {2, 183}, 183, kBookGroupMembers);
}

std::optional<BookContact> DecodeDeviceContact(std::span<const uint8_t> record) {
  if (record.size() != kDeviceContactSize) return std::nullopt;
  // Mode, company, note and registration time keep their defaults; this layout is read for id,
  // name and number only.
  BookContact c;
  c.id = RecordWord(record, 0);
  c.name = RecordText(record, {2, 305});
  c.number = RecordText(record, {305, 407});
  return c;
}

std::optional<BookGroup> DecodeDeviceGroup(std::span<const uint8_t> record) {
  return DecodeGroup(record, kDeviceGroupSize, {2, 175}, 175, kDeviceGroupMembers);
}

std::vector<uint8_t> EncodeBookContact(uint16_t id, std::u16string_view name, std::u16string_view number,
                                       uint8_t mode, int64_t now) {
  std::vector<uint8_t> record(kBookContactSize, 0);
  record[0] = static_cast<uint8_t>(id & 0xFF);
  record[1] = static_cast<uint8_t>(id >> 8);
  PutRecordText(record, {2, 175}, name.substr(0, 64));
  PutRecordText(record, {175, 277}, number);
  record[917] = mode;
  const auto time = static_cast<uint64_t>(now);
  for (size_t i = 0; i < 8; ++i) record[918 + i] = static_cast<uint8_t>(time >> (8 * i));
  return record;
}

bool BookEntryUsable(std::u16string_view name, std::u16string_view number) {
  const auto n = ToAnsiChars(name);
  const auto d = ToAnsiChars(number);
  // Lengths are counted in converted bytes, not characters. An empty name passes, an empty number
  // does not.
  if (!n || !d || n->bytes.size() > 64 || number.empty() || d->bytes.size() > 50) return false;
  for (unsigned c : n->single)
    if (c < 0x20 || c == 0x7F) return false;
  for (unsigned char c : d->bytes)
    if (!((c >= '0' && c <= '9') || c == ':' || c == '=' || c == '-' || c == '#' || c == '*' ||
          (c >= 'A' && c <= 'Z')))
      return false;
  return true;
}

}  // namespace fax
