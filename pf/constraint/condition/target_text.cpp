/*
 * Scans condition and rule text without throwing on malformed input: a search for operators
 * outside parentheses, two number readers and a splitter for LIST items. The functions share no
 * state and work on positions in the caller's string. Unusable numbers read as 0 and an unfinished
 * list item is dropped, so callers get no separate error signal.
 */
#include "constraint/condition/target_text.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace Qvpf::cst {

size_t FindTopLevel(const std::string& text, size_t start, const char* chars) {
  size_t open = 0, close = 0;
  // Written as i + 1 < size because size - 1 would wrap around on an empty text.
  for (size_t i = start; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') ++open;
    else if (c == ')') ++close;
    // In "LIST(A4,A3)-A3" the comma at 7 is skipped with one parenthesis open, and "-" at 11 is
    // returned once it is closed. The test for 0 is needed because strchr would also find the
    // terminator of chars.
    if (c != 0 && std::strchr(chars, c) && close >= open) return i;
  }
  return std::string::npos;
}

double ReadDecimal(const std::string& text, size_t from) {
  size_t i = from;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // from_chars accepts no leading plus, and with the sign taken here the next check sees the first
  // digit.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Only plain decimal forms: no hexadecimal, infinity or NaN spellings.
  if (i >= text.size() || !(std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) return 0;
  double value = 0;
  const auto r = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) value = std::numeric_limits<double>::max();
  else if (r.ec != std::errc()) return 0;
  return negative ? -value : value;
}

int ReadInteger(const std::string& text, size_t from) {
  size_t i = from;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Capping at every digit keeps the next multiplication within long long however many digits
    // follow, while staying above the int range so that the limits below still apply.
    if (value > (1LL << 32)) value = 1LL << 32;  // clamped below
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Items are appended and out is not cleared, so a caller can gather several lists in one vector.
void SplitListItems(const std::string& text, std::vector<std::string>* out) {
  const size_t list = text.find("LIST");
  if (list == std::string::npos) return;
  size_t pos = text.find('(', list);
  if (pos == std::string::npos) return;
  ++pos;
  for (;;) {
    const size_t end = text.find_first_of(",)", pos);
    if (end == std::string::npos) break;
    if (end > pos) out->push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
}

}  // namespace Qvpf::cst
