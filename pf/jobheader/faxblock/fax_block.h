#pragma once
// The fax data block of a PC-fax job: a header (what the job asks of its
// cover pages, the destination count and two texts for every cover page)
// and one fixed-size entry per destination. The rendering plug-in makes it
// from the fax job the user interface put into the job information; the
// render module reads its destinations back.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Qvpf {

inline constexpr std::size_t kFaxBlockHeaderSize = 1442;
inline constexpr std::size_t kFaxEntrySize = 742;
inline constexpr std::size_t kFaxBlockCountOffset = 16;
inline constexpr std::size_t kFaxHeaderText1Offset = 18;   // 41 characters with the terminator
inline constexpr std::size_t kFaxHeaderText1Chars = 41;
inline constexpr std::size_t kFaxHeaderText2Offset = 100;  // 671 characters with the terminator
inline constexpr std::size_t kFaxHeaderText2Chars = 671;
// What the job asks, in the header's first bytes (32-bit each): a cover
// page for each destination, a delayed send, the fax kind.
inline constexpr std::size_t kFaxBlockCoverOffset = 0;
inline constexpr std::size_t kFaxBlockDelayedOffset = 4;
inline constexpr std::size_t kFaxBlockKindOffset = 8;

// A destination entry.
inline constexpr std::size_t kFaxEntryNumberOffset = 2;
inline constexpr std::size_t kFaxEntryNumberChars = 129;
inline constexpr std::size_t kFaxEntryLineKindOffset = 260;
inline constexpr std::size_t kFaxEntryFirstTextOffset = 262;
inline constexpr std::size_t kFaxEntryFirstTextChars = 41;
inline constexpr std::size_t kFaxEntrySecondTextOffset = 344;
inline constexpr std::size_t kFaxEntrySecondTextChars = (kFaxEntrySize - kFaxEntrySecondTextOffset) / 2;

// A UTF-16 text stored little-endian from `offset`, read up to its
// terminator and never past `chars` characters or the end of the bytes.
std::u16string ReadStoredText(std::span<const uint8_t> bytes, std::size_t offset, std::size_t chars);
// Writes a text there, cut to chars - 1 characters and terminated.
void WriteStoredText(std::span<uint8_t> bytes, std::size_t offset, std::size_t chars, std::u16string_view text);
// A little-endian 16- or 32-bit value; 0 where the bytes end first.
uint16_t ReadStoredU16(std::span<const uint8_t> bytes, std::size_t offset);
uint32_t ReadStoredU32(std::span<const uint8_t> bytes, std::size_t offset);

// The fax job of the job information: its attribute lines (one
// "@FANU=" line per recipient, "@DESE=" for a delayed send) and the
// recipients' name line. One entry per recipient line, its number the
// line's value before its first "{" (a speed-dial number without its
// quotes); the name line names the only recipient of a job that has one.
// Empty when the text names no recipient.
std::vector<uint8_t> BuildFaxJobBlock(std::string_view faxJobText, std::string_view recipientText, bool coverPage);

// Drops every recipient line of a job header but the index-th (from 0),
// for the job of one destination.
void KeepFaxRecipientLine(std::size_t index, std::vector<uint8_t>* header);

}  // namespace Qvpf
