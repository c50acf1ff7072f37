/*
 * Decides which text the fax recipient fields take, in functions that share no state and report
 * refusal through their results alone. Filters and cutters return changed text. The name, number
 * and password checks turn the text into ANSI codes with ToAnsiChars, then compare those codes
 * with ranges in the form ParseCharRanges produces. CheckSpeedDial yields a padded or wildcard
 * number in the form SpeedDialStations counts.
 */
#include "recipient_fields.h"

#include <algorithm>

#include "velwin/text.h"
#include "velwin/utf.h"

namespace fax {
namespace {

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

unsigned HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return c - u'A' + 10;
}

// U+E0100..U+E01EF as UTF-16.
bool IsSupplementarySelector(std::u16string_view text, size_t at) {
  return at + 1 < text.size() && text[at] == 0xDB40 && text[at + 1] >= 0xDD00 && text[at + 1] <= 0xDDEF;
}

// An empty list passes, so the name, number and password checks all accept empty text.
bool AllIn(const std::vector<unsigned>& values, const CharRanges& ranges) {
  for (unsigned v : values)
    if (!InRanges(ranges, v)) return false;
  return true;
}

}  // namespace

std::optional<CharRanges> ParseCharRanges(std::u16string_view list) {
  std::vector<unsigned> bounds;
  size_t i = 0;
  while (i < list.size()) {
    if (list[i] == u' ') {
      ++i;
      continue;
    }
    unsigned value = 0;
    size_t digits = 0;
    for (; i < list.size() && IsHexDigit(list[i]); ++i) {
      // Four digits keep a bound within 0xFFFF, enough for a double-byte code; a fifth digit
      // refuses the whole list.
      if (++digits > 4) return std::nullopt;
      value = value * 16 + HexValue(list[i]);
    }
    // A character that is neither a space nor a hex digit ends here; without this return the outer
    // loop would never move past it.
    if (digits == 0) return std::nullopt;
    bounds.push_back(value);
  }
  if (bounds.empty() || bounds.size() % 2) return std::nullopt;
  CharRanges ranges;
  for (size_t b = 0; b < bounds.size(); b += 2) ranges.emplace_back(bounds[b], bounds[b + 1]);
  return ranges;
}

bool InRanges(const CharRanges& ranges, unsigned value) {
  for (const auto& [low, high] : ranges)
    if (value >= low && value <= high) return true;
  return false;
}

std::u16string CutToUtf8Bytes(std::u16string_view name, size_t bytes) {
  std::u16string text(name);
  // The size is measured again after each cut because a character takes one to four bytes: "ab"
  // followed by U+00E9 is 4 bytes, so a limit of 3 leaves "ab".
  while (velwin::ToUtf8(text).size() > bytes) {
    // The last character, with the selector that follows it.
    size_t end = text.size();
    if (end >= 2 && IsSupplementarySelector(text, end - 2)) end -= 2;
    size_t start = end - 1;
    // A surrogate pair goes as one character; erasing only its low half would leave a lone high
    // surrogate at the end.
    if (start > 0 && text[start] >= 0xDC00 && text[start] <= 0xDFFF && text[start - 1] >= 0xD800 &&
        text[start - 1] <= 0xDBFF)
      --start;
    text.erase(start);
  }
  return text;
}

std::u16string FilterNumberTyping(std::u16string_view number, bool* removed) {
  std::u16string kept;
  *removed = false;
  for (char16_t c : number) {
    // Upper-casing comes before the test and is not a removal: "a,b" becomes "AB", and only the
    // comma sets *removed.
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c < 0x21 || c > 0x7A || c == u',' || c == u'[' || c == u']') {
      *removed = true;
      continue;
    }
    kept.push_back(c);
  }
  return kept;
}

std::optional<AnsiChars> ToAnsiChars(std::u16string_view text) {
  AnsiChars out;
  if (text.empty()) return out;
  BOOL replaced = FALSE;
  // This call only measures; the second one fills the buffer, which must already have n bytes.
  const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    &replaced);
  if (n <= 0 || replaced) return std::nullopt;
  out.bytes.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.bytes.data(), n, nullptr,
                      &replaced);
  if (replaced) return std::nullopt;
  for (size_t i = 0; i < out.bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(out.bytes[i]);
    // A lead byte takes the next byte with it: on code page 932, 0x82 0xA0 becomes the single
    // value 0x82A0. A lead byte in last place has no partner and is listed in single.
    if (IsDBCSLeadByte(b) && i + 1 < out.bytes.size()) {
      out.dbcs.push_back(b << 8 | static_cast<unsigned char>(out.bytes[++i]));
      continue;
    }
    out.single.push_back(b);
  }
  return out;
}

bool NameAccepted(std::u16string_view name, const CharRanges& single) {
  const auto chars = ToAnsiChars(name);
  // Double-byte characters need only a form in the code page; their codes are not compared with a
  // range.
  return chars && AllIn(chars->single, single);
}

bool NumberAccepted(std::u16string_view number, const CharRanges& single, const CharRanges& dbcs) {
  const auto chars = ToAnsiChars(number);
  return chars && AllIn(chars->single, single) && AllIn(chars->dbcs, dbcs);
}

bool PasswordAccepted(std::u16string_view password, const CharRanges& single, const CharRanges& dbcs) {
  return NumberAccepted(password, single, dbcs);
}

bool AddressBookPathAccepted(std::u16string_view path) {
  for (size_t i = 0; i < path.size(); ++i)
    if (path[i] == u':' && i != 1) return false;
  return true;
}

std::optional<int> TimeFieldValue(std::u16string_view text, int maximum) {
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
    // Testing after each digit refuses a long entry before value can grow far past a small
    // maximum. Leading zeros are harmless: "007" gives 7.
    if (value > maximum) return std::nullopt;
  }
  return value;
}

SpeedDial CheckSpeedDial(std::u16string_view typed, bool stations, int maximum) {
  SpeedDial result;
  size_t digits = 0;
  while (digits < typed.size() && typed[digits] >= u'0' && typed[digits] <= u'9') ++digits;
  const std::u16string_view stars = typed.substr(digits);
  for (char16_t c : stars)
    if (c != u'*') return result;
  if (!stations) {
    // ddd, dd*, ***
    result.form_ok = (stars.empty() && digits >= 1 && digits <= 3) || (digits == 2 && stars.size() == 1) ||
                     (digits == 0 && stars.size() == 3);
  } else {
    // dddd, *, d*, dd*, ddd*, **, d**, dd**
    result.form_ok = (stars.empty() && digits >= 1 && digits <= 4) || (stars.size() == 1 && digits <= 3) ||
                     (stars.size() == 2 && digits <= 2);
  }
  if (!result.form_ok) return result;
  const size_t width = stations ? 4 : 3;
  int value = 0;
  for (size_t i = 0; i < digits; ++i) value = value * 10 + (typed[i] - u'0');
  if (stars.empty()) {
    if (value == 0 || value > maximum) return result;
    // The form test has held digits to at most width, so the subtraction cannot wrap. "7" becomes
    // "007", or "0007" with stations.
    result.number = std::u16string(width - digits, u'0') + std::u16string(typed);
    return result;
  }
  // A wildcard stands for the numbers it begins: the first of them must be
  // in range.
  int first = value;
  // "12*" gives 120, which passes with a maximum of 120 and fails with 119. "***" gives 0 and
  // passes, although a plain 0 is refused above.
  for (size_t i = 0; i < stars.size(); ++i) first *= 10;
  if (first > maximum) return result;
  result.number = std::u16string(typed);
  return result;
}

int SpeedDialStations(std::u16string_view number, int maximum) {
  size_t digits = 0;
  while (digits < number.size() && number[digits] >= u'0' && number[digits] <= u'9') ++digits;
  const size_t stars = number.size() - digits;
  // Whatever follows the leading digits is counted as stars, so the number must already have the
  // checked form.
  if (stars == 0 || stars > 4) return 1;
  int first = 0;
  for (size_t i = 0; i < digits; ++i) first = first * 10 + (number[i] - u'0');
  int span = 1;
  for (size_t i = 0; i < stars; ++i) span *= 10;
  first *= span;
  // "12*" with a maximum of 125 covers 120 to 125, which is 6 stations; "**" spans 0 to 99 but
  // counts from 1, giving 99. If first lies above the maximum the difference is negative, and the
  // result is 0.
  const int last = std::min(first + span - 1, maximum);
  return std::max(0, last - std::max(first, 1) + 1);
}

std::u16string TrimSpaces(std::u16string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && text[first] == u' ') ++first;
  while (last > first && text[last - 1] == u' ') --last;
  return std::u16string(text.substr(first, last - first));
}

}  // namespace fax
