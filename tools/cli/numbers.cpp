#include "cli/numbers.h"

#include <string>

#include "cli/command_line.h"
#include "cli/text_fields.h"

namespace velcli {

uint64_t ParseWhole(std::string_view text, uint64_t max, std::string_view what) {
  const auto fail = [&]() -> uint64_t {
    throw UsageError(std::string(what) + " must be a whole number from 0 to " + std::to_string(max) + ", not \"" +
                     Escaped(text) + "\"");
  };
  std::string_view digits = text;
  unsigned base = 10;
  if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return fail();
  uint64_t value = 0;
  for (char c : digits) {
    unsigned d = 0;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else return fail();
    if (d > max || value > (max - d) / base) return fail();
    value = value * base + d;
  }
  return value;
}

int64_t ParseDecimal(std::string_view text, int decimals, int64_t max, std::string_view what) {
  const auto fail = [&]() -> int64_t {
    throw UsageError(std::string(what) + " must be a number above 0 with at most " + std::to_string(decimals) +
                     " decimals, not \"" + Escaped(text) + "\"");
  };
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() || (point != std::string_view::npos && fraction.empty()) ||
      fraction.size() > static_cast<size_t>(decimals))
    return fail();
  int64_t value = 0;
  for (int i = 0; i < static_cast<int>(whole.size()) + decimals; ++i) {
    char c = '0';
    if (i < static_cast<int>(whole.size())) c = whole[i];
    else if (i - whole.size() < fraction.size()) c = fraction[i - whole.size()];
    if (c < '0' || c > '9') return fail();
    if (value > (INT64_MAX - 9) / 10) return fail();
    value = value * 10 + (c - '0');
  }
  if (value <= 0) return fail();
  if (value > max) {
    throw UsageError(std::string(what) + " is too large: \"" + Escaped(text) + "\"");
  }
  return value;
}

}  // namespace velcli
