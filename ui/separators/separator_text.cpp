// The separator locations' text check.
#include "separator_text.h"

#include <algorithm>
#include <climits>
#include <string>

namespace Qvpf {
namespace {

// Turns typed page numbers into a list and back. Parsing checks the characters first, then reads
// piece by piece and reports the first problem as a code; joining is the reverse and leaves out
// zeros.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Leading digits of a piece, clamped at INT_MAX; 0 without digits.
int LeadingNumber(std::u16string_view piece) {
  int value = 0;
  for (char16_t c : piece) {
    if (!IsDigit(c)) break;
    const int digit = c - u'0';
    // The test comes before the multiplication, so nothing overflows; a clamped value stays at
    // INT_MAX through further digits.
    value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
  }
  return value;
}

bool IsSkipped(char16_t c) { return c == u' ' || c == u','; }

}  // namespace

int ParseSeparatorLocations(std::u16string_view text, std::vector<int>* values) {
  if (text.empty()) return kSeparatorTextValid;
  // Blanks fail here too, so "5, 7" is refused.
  for (char16_t c : text)
    if (!IsDigit(c) && c != u',') return kSeparatorTextBadCharacter;
  if (text.find_first_not_of(u',') == std::u16string_view::npos) return kSeparatorTextNoNumber;
  size_t count = 0;
  size_t at = 0;
  while (true) {
    while (at < text.size() && IsSkipped(text[at])) ++at;
    if (at >= text.size()) break;
    const size_t end = std::min(text.find(u',', at), text.size());
    const int value = LeadingNumber(text.substr(at, end - at));
    // Numbers already read stay in values on a refusal, so callers use the list only after the
    // valid code.
    if (value < kSeparatorLowest || value > kSeparatorHighest) return kSeparatorTextOutOfRange;
    values->push_back(value);
    ++count;
    at = end;
  }
  // Counted last, so a number out of range is reported before too many numbers.
  return count > size_t(kSeparatorSlots) ? kSeparatorTextTooMany : kSeparatorTextValid;
}

std::u16string JoinSeparatorLocations(const std::vector<int>& values) {
  std::u16string text;
  for (int value : values) {
    if (value == 0) continue;
    if (!text.empty()) text += u',';
    for (char c : std::to_string(value)) text += char16_t(c);
  }
  return text;
}

}  // namespace Qvpf
