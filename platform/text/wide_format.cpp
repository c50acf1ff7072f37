#include "text/wide_format.h"

#include <algorithm>
#include <cstring>

#include "text/codepage.h"
#include "velwin/text.h"
#include "velwin/utf.h"

namespace velwin::text {
namespace {

// Large enough for any real field, small enough that a hostile width cannot
// exhaust memory.
constexpr int kMaxField = 4096;

bool ReadNumber(std::u16string_view text, size_t* pos, int* value) {
  size_t i = *pos;
  int n = 0;
  while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
    n = n * 10 + (text[i] - u'0');
    if (n > kMaxField) return false;
    ++i;
  }
  *value = n;
  *pos = i;
  return true;
}

void Pad(std::u16string* out, size_t count, char16_t c) { out->append(count, c); }

void AppendField(std::u16string* out, const Conversion& conversion, std::u16string_view body) {
  const size_t width = static_cast<size_t>(conversion.width);
  if (body.size() >= width) {
    out->append(body);
  } else if (conversion.left) {
    out->append(body);
    Pad(out, width - body.size(), u' ');
  } else {
    Pad(out, width - body.size(), u' ');
    out->append(body);
  }
}

void AppendInteger(std::u16string* out, const Conversion& conversion, uint64_t value) {
  const ArgKind kind = KindOf(conversion);
  bool negative = false;
  uint64_t magnitude = value;
  const bool is_signed = conversion.type == u'd' || conversion.type == u'i';
  if (kind == ArgKind::kInt32) {
    if (conversion.size == Conversion::Size::kShort) {
      magnitude = is_signed ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(value)))
                            : static_cast<uint16_t>(value);
    } else {
      magnitude = is_signed ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(value)))
                            : static_cast<uint32_t>(value);
    }
  }
  if (is_signed && static_cast<int64_t>(magnitude) < 0) {
    negative = true;
    magnitude = 0 - magnitude;
  }
  unsigned base = 10;
  const char* digits = "0123456789abcdef";
  if (conversion.type == u'x') base = 16;
  if (conversion.type == u'X' || conversion.type == u'p') {
    base = 16;
    digits = "0123456789ABCDEF";
  }
  if (conversion.type == u'o') base = 8;

  std::u16string number;
  for (uint64_t v = magnitude; v; v /= base) number.insert(number.begin(), static_cast<char16_t>(digits[v % base]));
  int precision = conversion.precision;
  if (conversion.type == u'p') precision = 16;
  if (precision < 0) precision = 1;
  if (number.size() < static_cast<size_t>(precision)) number.insert(0, precision - number.size(), u'0');

  std::u16string prefix;
  if (negative) prefix = u"-";
  else if (is_signed && conversion.plus) prefix = u"+";
  else if (is_signed && conversion.space) prefix = u" ";
  if (conversion.alt && magnitude != 0 && base == 16) prefix += conversion.type == u'X' ? u"0X" : u"0x";
  if (conversion.alt && base == 8 && number[0] != u'0') number.insert(0, 1, u'0');

  const size_t length = prefix.size() + number.size();
  if (conversion.zero && !conversion.left && conversion.precision < 0 && length < static_cast<size_t>(conversion.width))
    number.insert(0, conversion.width - length, u'0');
  AppendField(out, conversion, prefix + number);
}

bool IsWideString(const Conversion& conversion) {
  if (conversion.size == Conversion::Size::kShort) return false;
  if (conversion.size == Conversion::Size::kLong) return true;
  return conversion.type == u's' || conversion.type == u'c';
}

std::u16string FromNarrow(std::string_view bytes) {
  std::u16string wide;
  Decode(ResolveCodePage(CP_ACP), bytes, false, &wide);
  return wide;
}

}  // namespace

size_t ParseConversion(std::u16string_view text, Conversion* conversion) {
  Conversion s;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'-') s.left = true;
    else if (c == u'0') s.zero = true;
    else if (c == u'+') s.plus = true;
    else if (c == u' ') s.space = true;
    else if (c == u'#') s.alt = true;
    else break;
  }
  if (!ReadNumber(text, &i, &s.width)) return 0;
  if (i < text.size() && text[i] == u'.') {
    ++i;
    if (!ReadNumber(text, &i, &s.precision)) return 0;
  }
  const std::u16string_view rest = text.substr(i);
  if (rest.starts_with(u"I64")) {
    s.size = Conversion::Size::kLongLong;
    i += 3;
  }
  else if (rest.starts_with(u"ll")) {
    s.size = Conversion::Size::kLongLong;
    i += 2;
  }
  else if (rest.starts_with(u"I") || rest.starts_with(u"z")) {
    s.size = Conversion::Size::kPointer;
    i += 1;
  }
  else if (rest.starts_with(u"l") || rest.starts_with(u"w")) {
    s.size = Conversion::Size::kLong;
    i += 1;
  }
  else if (rest.starts_with(u"h")) {
    s.size = Conversion::Size::kShort;
    i += 1;
  }
  if (i >= text.size()) return 0;
  switch (text[i]) {
    case u'c': case u'C': case u'd': case u'i': case u'u': case u'x': case u'X':
    case u'o': case u'p': case u's': case u'S':
      s.type = text[i];
      break;
    default:
      return 0;
  }
  *conversion = s;
  return i + 1;
}

ArgKind KindOf(const Conversion& conversion) {
  if (conversion.type == u's' || conversion.type == u'S' || conversion.type == u'p') return ArgKind::kPointer;
  if (conversion.size == Conversion::Size::kLongLong || conversion.size == Conversion::Size::kPointer) return ArgKind::kInt64;
  return ArgKind::kInt32;  // LONG is 32-bit: %ld and %lu too
}

void AppendConverted(std::u16string* out, const Conversion& conversion, uint64_t value) {
  const bool wide = IsWideString(conversion);
  if (conversion.type == u'c' || conversion.type == u'C') {
    const std::u16string ch = wide ? std::u16string(1, static_cast<char16_t>(value))
                                   : FromNarrow(std::string(1, static_cast<char>(value)));
    AppendField(out, conversion, ch);
  } else if (conversion.type == u's' || conversion.type == u'S') {
    const void* p = reinterpret_cast<const void*>(static_cast<uintptr_t>(value));
    std::u16string text;
    const size_t limit = conversion.precision < 0 ? SIZE_MAX : static_cast<size_t>(conversion.precision);
    if (!p) {
      text = u"(null)";
    } else if (wide) {
      const auto* w = static_cast<const char16_t*>(p);
      size_t n = 0;
      while (n < limit && w[n]) ++n;
      text.assign(w, n);
    } else {
      const auto* a = static_cast<const char*>(p);
      size_t n = 0;
      while (n < limit && a[n]) ++n;
      text = FromNarrow(std::string_view(a, n));
    }
    if (text.size() > limit) text.resize(limit);
    AppendField(out, conversion, text);
  } else {
    AppendInteger(out, conversion, value);
  }
}

}  // namespace velwin::text

using namespace velwin;

int WINAPI wvsprintfW(LPWSTR lpOutput, LPCWSTR lpFormat, va_list arglist) {
  if (!lpOutput || !lpFormat) return -1;
  constexpr size_t kLimit = 1024;  // wsprintf's own buffer limit, terminator included
  va_list args;
  va_copy(args, arglist);
  const std::u16string_view format(lpFormat, WideLength(lpFormat));
  std::u16string out;
  for (size_t i = 0; i < format.size() && out.size() < kLimit;) {
    if (format[i] != u'%') {
      out.push_back(format[i++]);
      continue;
    }
    text::Conversion conversion;
    const size_t used = text::ParseConversion(format.substr(i + 1), &conversion);
    if (used == 0) {
      // "%%" and an unknown conversion print the character after the '%'.
      if (i + 1 < format.size()) out.push_back(format[i + 1]);
      i += 2;
      continue;
    }
    uint64_t value = 0;
    switch (text::KindOf(conversion)) {
      case text::ArgKind::kInt32: value = static_cast<uint32_t>(va_arg(args, int)); break;
      case text::ArgKind::kInt64: value = static_cast<uint64_t>(va_arg(args, long long)); break;
      case text::ArgKind::kPointer: value = reinterpret_cast<uintptr_t>(va_arg(args, void*)); break;
    }
    text::AppendConverted(&out, conversion, value);
    i += 1 + used;
  }
  va_end(args);
  if (out.size() > kLimit - 1) out.resize(kLimit - 1);
  std::copy(out.begin(), out.end(), lpOutput);
  lpOutput[out.size()] = 0;
  return static_cast<int>(out.size());
}
