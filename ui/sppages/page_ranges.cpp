#include "page_ranges.h"

#include <string>

namespace Qvpf {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at pos; a value past the int range stays at INT_MAX.
int ReadNumber(std::string_view text, size_t* pos) {
  long long value = 0;
  while (*pos < text.size() && IsDigit(text[*pos])) {
    value = value * 10 + (text[*pos] - '0');
    if (value > INT_MAX) value = INT_MAX;
    ++*pos;
  }
  return static_cast<int>(value);
}

// The comma-separated items: runs of commas and spaces between them are skipped.
std::vector<std::string> Items(std::string_view text) {
  std::vector<std::string> items;
  size_t pos = 0;
  while (true) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == ',')) ++pos;
    if (pos >= text.size()) break;
    const size_t end = text.find(',', pos);
    items.emplace_back(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
    if (end == std::string_view::npos) break;
    pos = end;
  }
  return items;
}

// '3 - 5' -> '3-5': spaces after a "-", then spaces before one.
std::string JoinDashes(const std::string& item) {
  std::string forward;
  for (size_t i = 0; i < item.size(); ++i) {
    forward += item[i];
    if (item[i] == '-')
      while (i + 1 < item.size() && item[i + 1] == ' ') ++i;
  }
  std::string backward;
  for (size_t i = forward.size(); i-- > 0;) {
    backward.insert(backward.begin(), forward[i]);
    if (forward[i] == '-')
      while (i > 0 && forward[i - 1] == ' ') --i;
  }
  return backward;
}

void ParseWord(std::string_view word, std::vector<PageRange>* ranges) {
  size_t pos = 0;
  while (pos < word.size()) {
    PageRange range;
    const char c = word[pos];
    if (c == '-') {
      ++pos;
      if (pos < word.size() && word[pos] != '-' && IsDigit(word[pos])) range.to = ReadNumber(word, &pos);
    } else if (IsDigit(c)) {
      range.from = ReadNumber(word, &pos);
      if (pos < word.size() && word[pos] == '-') {
        ++pos;
        if (pos < word.size() && IsDigit(word[pos])) range.to = ReadNumber(word, &pos);
      } else {
        range.to = range.from;
      }
    } else {
      ++pos;  // not part of the grammar
      continue;
    }
    ranges->push_back(range);
  }
}

void ParseItem(const std::string& item, std::vector<PageRange>* ranges) {
  const std::string joined = JoinDashes(item);
  size_t pos = 0;
  while (pos < joined.size()) {
    while (pos < joined.size() && joined[pos] == ' ') ++pos;
    const size_t end = joined.find(' ', pos);
    const std::string_view word =
        std::string_view(joined).substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!word.empty()) ParseWord(word, ranges);
    if (end == std::string::npos) break;
    pos = end;
  }
}

}  // namespace

void ParsePageRanges(std::string_view text, std::vector<PageRange>* ranges) {
  for (const std::string& item : Items(text)) ParseItem(item, ranges);
}

int CheckPageText(std::string_view text, int minPage, int maxPage) { return CheckPageText(text, minPage, maxPage, {}); }

int CheckPageText(std::string_view text, int minPage, int maxPage,
                  const std::function<bool(std::string_view)>& textRules) {
  if (text.empty()) return kPageTextValid;
  if (textRules && !textRules(text)) return kPageTextBadCharacter;
  bool digit = false;
  for (char c : text) {
    if (!IsDigit(c) && c != '-' && c != ',' && c != ' ') return kPageTextBadCharacter;
    digit = digit || IsDigit(c);
  }
  if (!digit) return kPageTextNoDigit;
  for (size_t pos = 0; pos < text.size();) {
    if (!IsDigit(text[pos])) {
      ++pos;
      continue;
    }
    const int number = ReadNumber(text, &pos);
    if (number < minPage || number > maxPage) return kPageTextOutOfRange;
  }
  for (const std::string& item : Items(text)) {
    std::vector<PageRange> ranges;
    ParseItem(item, &ranges);
    int open = 0;
    for (const PageRange& r : ranges) {
      if (r.to < r.from) return kPageTextReversed;
      open += (r.from == kOpenStart) + (r.to == kOpenEnd);
      if (open > 1) return kPageTextTwoOpenRanges;
    }
  }
  return kPageTextValid;
}

}  // namespace Qvpf
