#pragma once
// printf-style conversions of the wide formatters (wvsprintfW and the
// "!format!" of message inserts). Values arrive already fetched, so the same
// code serves va_list callers and argument arrays.
#include <cstdint>
#include <string>
#include <string_view>

namespace velwin::text {

struct Conversion {
  bool left = false, zero = false, plus = false, space = false, alt = false;
  int width = 0;
  int precision = -1;
  enum class Size { kDefault, kShort, kLong, kLongLong, kPointer } size = Size::kDefault;
  char16_t type = 0;
};

// How a conversion's value is passed: a 32-bit int, a 64-bit int, or a
// pointer (strings, %p).
enum class ArgKind { kInt32, kInt64, kPointer };

// Parses one conversion that starts after the '%' (or inside "!...!").
// Returns the number of units read, 0 when there is no valid conversion.
size_t ParseConversion(std::u16string_view text, Conversion* conversion);

ArgKind KindOf(const Conversion& conversion);

// Appends one value converted as conversion says; for kInt32 only the low 32 bits
// count. Narrow strings are read in the ANSI code page.
void AppendConverted(std::u16string* out, const Conversion& conversion, uint64_t value);

}  // namespace velwin::text
