// Typed number texts of the length fields: any text parses or is refused
// without harm, an accepted value formats and parses back to itself when
// the format shows every stored digit, and the rounding and unit
// conversions keep their ranges and signs.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "decimal_text.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

int ReadInt(const uint8_t* data) {
  return int(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
}

}  // namespace

// Bytes: scale choice, digits, separator choice, two 4-byte bounds, then
// the text as UTF-16 units (low byte first).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 11) return 0;
  static const int kScales[] = {1, 10, 100, 1000};
  static const char16_t* const kSeparators[] = {u".", u",", u"\u066B", u"::"};
  const int scale = kScales[data[0] % 4];
  const int digits = data[1] % 4;
  const std::u16string separator = kSeparators[data[2] % 4];
  int low = ReadInt(data + 3), high = ReadInt(data + 7);
  if (low > high) std::swap(low, high);
  std::u16string text;
  for (size_t i = 11; i + 1 < size; i += 2) text += char16_t(data[i] | data[i + 1] << 8);

  for (bool more : {false, true}) {
    int value = 0;
    if (!Qvpf::ParseDecimalText(text, &value, scale, digits, separator, more)) continue;
    Check(value != INT_MIN);
    const std::u16string shown = Qvpf::FormatDecimalText(value, scale, digits, separator, false);
    if (digits >= Qvpf::ScaleDigits(scale)) {
      int again = 0;
      Check(Qvpf::ParseDecimalText(shown, &again, scale, digits, separator, false));
      Check(again == value);
    }
    const int rounded = Qvpf::ClampAndRoundValue(value, high, low, scale, digits);
    Check(rounded >= low && rounded <= high);
    // Conversions give opposite numbers for opposite values.
    Check(Qvpf::InchesToStored(-value) == -Qvpf::InchesToStored(value));
    Check(Qvpf::PointsToStored(-value) == -Qvpf::PointsToStored(value));
    Check(Qvpf::StoredToInches(-value) == -Qvpf::StoredToInches(value));
    Check(Qvpf::StoredToPoints(-value) == -Qvpf::StoredToPoints(value));
  }
  // Any number formats without harm.
  const std::u16string any = Qvpf::FormatDecimalText(low, scale, digits, separator, data[2] & 0x80);
  Check(!any.empty());
  return 0;
}
