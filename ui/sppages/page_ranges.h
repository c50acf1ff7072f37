#pragma once
// The page lists of the insert and exception settings ("1, 3-5, 8-"): the
// parser that turns the text into ranges and the check of a typed text.
#include <climits>
#include <functional>
#include <string_view>
#include <vector>

namespace Qvpf {

// {from, to}; INT_MIN in from is an open start, INT_MAX in to an open end.
struct PageRange {
  int from = INT_MIN;
  int to = INT_MAX;
  bool operator==(const PageRange&) const = default;
};

inline constexpr int kOpenStart = INT_MIN;
inline constexpr int kOpenEnd = INT_MAX;

// Appends the ranges of text in text order. Numbers saturate at INT_MAX
// instead of wrapping; a character that is neither a digit, "-", "," nor a
// space is skipped, so that the parse ends on any text.
void ParsePageRanges(std::string_view text, std::vector<PageRange>* ranges);

// Check codes of a typed page list.
enum PageTextError : int {
  kPageTextValid = 0,
  kPageTextBadCharacter = 1,
  kPageTextNoDigit = 2,
  kPageTextOutOfRange = 3,
  kPageTextReversed = 4,
  kPageTextTwoOpenRanges = 5,
};

// The first failing step: characters other than digits, "-", "," and
// spaces (1), no digit (2), a number outside [minPage, maxPage] (3), per
// comma item a reversed range (4) or more than one open end (5). The empty
// text is valid.
int CheckPageText(std::string_view text, int minPage, int maxPage);
// The same, asking the feature's own text rules first: they may be
// narrower than the grammar.
int CheckPageText(std::string_view text, int minPage, int maxPage,
                  const std::function<bool(std::string_view)>& textRules);

}  // namespace Qvpf
