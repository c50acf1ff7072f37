#pragma once
// The separator sheets' page numbers as the user types them ("5,12,30"):
// the check that turns the text into numbers, and its error codes.
#include <string_view>
#include <vector>

namespace Qvpf {

inline constexpr int kSeparatorSlots = 20;
inline constexpr int kSeparatorLowest = 2;
inline constexpr int kSeparatorHighest = 9999;

enum SeparatorTextError : int {
  kSeparatorTextValid = 0,
  kSeparatorTextNoNumber = 1,    // nothing but commas
  kSeparatorTextBadCharacter = 2,
  kSeparatorTextOutOfRange = 3,  // a number below 2 or above 9999
  kSeparatorTextTooMany = 4,     // more than 20 numbers
};

// Appends the numbers of text in text order (duplicates kept) and answers
// the code of the first failing check. The empty text is valid and holds
// no number; only digits and commas are allowed. Numbers saturate instead
// of wrapping, so a number of any length is out of range, never undefined.
int ParseSeparatorLocations(std::u16string_view text, std::vector<int>* values);

// The numbers joined by "," in decimal, 0s left out.
std::u16string JoinSeparatorLocations(const std::vector<int>& values);

}  // namespace Qvpf
