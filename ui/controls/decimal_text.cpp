// Decimal number texts, unit conversions and rounding of the length fields.
#include "decimal_text.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "description/paper/paper_helpers.h"

namespace Qvpf {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digits only (an empty text is 0), at most INT_MAX.
bool ReadDigits(const std::u16string& digits, int64_t* out) {
  int64_t n = 0;
  for (char16_t c : digits) {
    if (!IsDigit(c)) return false;
    n = n * 10 + (c - u'0');
    if (n > INT_MAX) return false;
  }
  *out = n;
  return true;
}

int64_t Power10(int n) {
  int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// A magnitude beyond the int range is held at its end.
int Signed(bool negative, int64_t magnitude) {
  if (magnitude > INT_MAX) magnitude = INT_MAX;
  return int(negative ? -magnitude : magnitude);
}

}  // namespace

int ScaleDigits(int scale) {
  int f = 0;
  for (int64_t p = 10; p <= scale; p *= 10) ++f;
  return f;
}

bool ParseDecimalText(const std::u16string& text, int* value, int scale, int digits, const std::u16string& separator,
                      bool allowMoreDigits) {
  if (text.empty() || scale <= 0) return false;
  const bool negative = text[0] == u'-';
  const size_t at = separator.empty() ? std::u16string::npos : text.find(separator);
  if (at == std::u16string::npos) {
    int64_t whole = 0;
    const std::u16string body = text.substr(negative ? 1 : 0);
    if (body.empty() || !ReadDigits(body, &whole) || whole * scale > INT_MAX) return false;
    *value = Signed(negative, whole * scale);
    return true;
  }
  std::u16string fraction = text.substr(at + separator.size());
  if (!allowMoreDigits && int(fraction.size()) > digits) return false;
  if (at == 0) return false;
  if (text.find_last_of(separator) != at + separator.size() - 1) return false;
  // A minus sign right before the separator is a whole part of 0.
  int64_t whole = 0;
  if (!ReadDigits(text.substr(negative ? 1 : 0, at - (negative ? 1 : 0)), &whole)) return false;
  const size_t places = size_t(ScaleDigits(scale));
  fraction.resize(places, u'0');
  int64_t part = 0;
  if (!ReadDigits(fraction, &part)) return false;
  const int64_t magnitude = whole * scale + part;
  if (magnitude > INT_MAX) return false;
  *value = Signed(negative, magnitude);
  return true;
}

std::u16string FormatDecimalText(int value, int scale, int digits, const std::u16string& separator,
                                 bool dropZeroFraction) {
  char buffer[48];
  if (scale <= 0) scale = 1;
  if (digits <= 0) {
    std::snprintf(buffer, sizeof buffer, "%d", int(int64_t(value) / scale));
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
  }
  if (digits > 3) digits = 3;
  const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
  const int64_t q = magnitude / scale;
  const int64_t unit = scale / Power10(digits);
  // More digits than the scale holds are zeros, not a division by zero.
  const int64_t r = unit > 0 ? (magnitude % scale) / unit : (magnitude % scale) * (Power10(digits) / scale);
  const char* sign = value < 0 ? "-" : "";
  if (r == 0 && dropZeroFraction)
    std::snprintf(buffer, sizeof buffer, "%s%lld", sign, static_cast<long long>(q));
  else
    std::snprintf(buffer, sizeof buffer, "%s%lld.%0*lld", sign, static_cast<long long>(q), digits,
                  static_cast<long long>(r));
  std::u16string text(buffer, buffer + std::char_traits<char>::length(buffer));
  if (const size_t point = text.find(u'.'); point != std::u16string::npos) text.replace(point, 1, separator);
  return text;
}

int InchesToStored(int shown) {
  const int64_t a = shown < 0 ? -int64_t(shown) : shown;
  return Signed(shown < 0, (a * 254 / 10 + 5) / 10);
}

int StoredToInches(int stored) {
  const int64_t m = stored < 0 ? -int64_t(stored) : stored;
  return Signed(stored < 0, (m * 1000 / 254 + 5) / 10);
}

int PointsToStored(int shown) {
  const int64_t a = shown < 0 ? -int64_t(shown) : shown;
  return Signed(shown < 0, (a * 1000 / 72 * 254 / 100 + 5) / 10);
}

int StoredToPoints(int stored) { return int(TenthMmToPoints(stored)); }

int ClampAndRoundValue(int value, int maximum, int minimum, int scale, int digits) {
  int v = value < minimum ? minimum : value;
  if (v > maximum) v = maximum;
  const int f = ScaleDigits(scale);
  if (v == 0 || digits >= f) return v;
  const int64_t half = Power10(f - digits - 1) * 5;
  if (v > 0) return int64_t(v) + half <= maximum ? int(v + half) : v;
  return int64_t(v) - half >= minimum ? int(v - half) : v;
}

}  // namespace Qvpf
