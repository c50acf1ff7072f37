#include "jobheader/faxblock/fax_block.h"

#include <algorithm>

#include "velwin/text.h"

namespace Qvpf {
namespace {

constexpr std::string_view kRecipientLine = "@PJL SET JOBATTR=\"@FANU=";
constexpr std::string_view kDelayedSendLine = "@PJL SET JOBATTR=\"@DESE=";
// The recipient dialog takes at most 30; the count is a 16-bit word.
constexpr std::size_t kMaxDestinations = 1000;

void WriteU32(std::span<uint8_t> bytes, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The number of a recipient line's value: up to its first "{" or its
// closing quote; a speed-dial number stands in single quotes.
std::u16string RecipientNumber(std::string_view value) {
  value = value.substr(0, value.find_first_of("{\""));
  if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') value = value.substr(1, value.size() - 2);
  return std::u16string(value.begin(), value.end());
}

// An 8-bit text of the system's code page as UTF-16; empty when it
// cannot be converted.
std::u16string AnsiText(std::string_view text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(n), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

}  // namespace

uint16_t ReadStoredU16(std::span<const uint8_t> bytes, std::size_t offset) {
  if (offset + 2 > bytes.size()) return 0;
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t ReadStoredU32(std::span<const uint8_t> bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) return 0;
  return ReadStoredU16(bytes, offset) | static_cast<uint32_t>(ReadStoredU16(bytes, offset + 2)) << 16;
}

std::u16string ReadStoredText(std::span<const uint8_t> bytes, std::size_t offset, std::size_t chars) {
  std::u16string text;
  for (std::size_t i = 0; i < chars && offset + 2 * i + 2 <= bytes.size(); ++i) {
    const char16_t c = static_cast<char16_t>(ReadStoredU16(bytes, offset + 2 * i));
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

std::vector<uint8_t> BuildFaxJobBlock(std::string_view faxJobText, std::string_view recipientText, bool coverPage) {
  std::vector<std::u16string> numbers;
  bool delayed = false;
  for (std::size_t at = 0; at < faxJobText.size();) {
    const std::size_t end = std::min(faxJobText.find('\n', at), faxJobText.size());
    std::string_view line = faxJobText.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with(kRecipientLine) && numbers.size() < kMaxDestinations)
      numbers.push_back(RecipientNumber(line.substr(kRecipientLine.size())));
    else if (line.starts_with(kDelayedSendLine))
      delayed = true;
    at = end + 1;
  }
  if (numbers.empty()) return {};
  std::vector<uint8_t> block(kFaxBlockHeaderSize + kFaxEntrySize * numbers.size());
  const std::span<uint8_t> bytes(block);
  WriteU32(bytes, kFaxBlockCoverOffset, coverPage ? 1 : 0);
  WriteU32(bytes, kFaxBlockDelayedOffset, delayed ? 1 : 0);
  bytes[kFaxBlockCountOffset] = static_cast<uint8_t>(numbers.size());
  bytes[kFaxBlockCountOffset + 1] = static_cast<uint8_t>(numbers.size() >> 8);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::span<uint8_t> entry = bytes.subspan(kFaxBlockHeaderSize + kFaxEntrySize * i, kFaxEntrySize);
    WriteStoredText(entry, kFaxEntryNumberOffset, kFaxEntryNumberChars, numbers[i]);
    // The name line is the dialog's summary: a recipient's own name only
    // when the job has no other.
    if (numbers.size() == 1)
      WriteStoredText(entry, kFaxEntryFirstTextOffset, kFaxEntryFirstTextChars,
                      AnsiText(recipientText.substr(0, recipientText.find_first_of("\r\n"))));
  }
  return block;
}

void KeepFaxRecipientLine(std::size_t index, std::vector<uint8_t>* header) {
  if (header == nullptr) return;
  std::vector<uint8_t> kept;
  kept.reserve(header->size());
  std::size_t seen = 0;
  for (std::size_t at = 0; at < header->size();) {
    std::size_t end = at;
    while (end < header->size() && (*header)[end] != '\n') ++end;
    if (end < header->size()) ++end;  // the line keeps its line feed
    const std::string_view line(reinterpret_cast<const char*>(header->data()) + at, end - at);
    if (!line.starts_with(kRecipientLine) || seen++ == index) kept.insert(kept.end(), line.begin(), line.end());
    at = end;
  }
  header->swap(kept);
}

}  // namespace Qvpf
