#pragma once
// The records the address-book interface library hands over, decoded with
// every field read within its bounds: texts end at their terminator or at
// the field's end, member counts are checked against the record's room
// before a member is read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fax {

inline constexpr size_t kBookContactSize = 1056;
inline constexpr size_t kBookGroupSize = 245;
inline constexpr size_t kDeviceContactSize = 407;
inline constexpr size_t kDeviceGroupSize = 417;
inline constexpr size_t kBookGroupMembers = 30;
inline constexpr size_t kDeviceGroupMembers = 120;
// More contacts or groups than these fail the read of a book.
inline constexpr int kBookEntryLimit = 500;
inline constexpr int kDeviceEntryLimit = 200;

struct BookContact {
  uint16_t id = 0;
  std::u16string name, number, company, note;
  uint8_t mode = 0;
  int64_t registered = 0;
};

struct BookGroup {
  std::u16string name;
  std::vector<uint16_t> members;
};

// Nothing for a record of the wrong size or a group whose member count
// passes its room.
std::optional<BookContact> DecodeBookContact(std::span<const uint8_t> record);
std::optional<BookGroup> DecodeBookGroup(std::span<const uint8_t> record);
std::optional<BookContact> DecodeDeviceContact(std::span<const uint8_t> record);
std::optional<BookGroup> DecodeDeviceGroup(std::span<const uint8_t> record);

// A phone-book contact record of the recipient's name (at most 64
// characters), number and mode, registered at `now`.
std::vector<uint8_t> EncodeBookContact(uint16_t id, std::u16string_view name, std::u16string_view number,
                                       uint8_t mode, int64_t now);

// Whether a book's name and number may reach the job text: both convert to
// the ANSI code page, the name within its 64 bytes of printable
// characters, the number within 50 bytes of the characters a fax number
// takes (upper-case letters dial as their keys).
bool BookEntryUsable(std::u16string_view name, std::u16string_view number);

}  // namespace fax
