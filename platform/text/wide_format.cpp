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

void AppendField(std::u16string* out, const FormatSpec& spec, std::u16string_view body) {
  const size_t width = static_cast<size_t>(spec.width);
  if (body.size() >= width) {
    out->append(body);
  } else if (spec.left) {
    out->append(body);
    Pad(out, width - body.size(), u' ');
  } else {
    Pad(out, width - body.size(), u' ');
    out->append(body);
  }
}

void AppendInteger(std::u16string* out, const FormatSpec& spec, uint64_t value) {
  const ArgKind kind = KindOf(spec);
  bool negative = false;
  uint64_t magnitude = value;
  const bool is_signed = spec.type == u'd' || spec.type == u'i';
  if (kind == ArgKind::kInt32) {
    if (spec.size == FormatSpec::Size::kShort) {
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
  if (spec.type == u'x') base = 16;
  if (spec.type == u'X' || spec.type == u'p') base = 16, digits = "0123456789ABCDEF";
  if (spec.type == u'o') base = 8;

  std::u16string number;
  for (uint64_t v = magnitude; v; v /= base) number.insert(number.begin(), static_cast<char16_t>(digits[v % base]));
  int precision = spec.precision;
  if (spec.type == u'p') precision = 16;
  if (precision < 0) precision = 1;
  if (number.size() < static_cast<size_t>(precision)) number.insert(0, precision - number.size(), u'0');

  std::u16string prefix;
  if (negative) prefix = u"-";
  else if (is_signed && spec.plus) prefix = u"+";
  else if (is_signed && spec.space) prefix = u" ";
  if (spec.alt && magnitude != 0 && base == 16) prefix += spec.type == u'X' ? u"0X" : u"0x";
  if (spec.alt && base == 8 && number[0] != u'0') number.insert(0, 1, u'0');

  const size_t length = prefix.size() + number.size();
  if (spec.zero && !spec.left && spec.precision < 0 && length < static_cast<size_t>(spec.width))
    number.insert(0, spec.width - length, u'0');
  AppendField(out, spec, prefix + number);
}

bool IsWideString(const FormatSpec& spec) {
  if (spec.size == FormatSpec::Size::kShort) return false;
  if (spec.size == FormatSpec::Size::kLong) return true;
  return spec.type == u's' || spec.type == u'c';
}

std::u16string FromNarrow(std::string_view bytes) {
  std::u16string wide;
  Decode(ResolveCodePage(CP_ACP), bytes, false, &wide);
  return wide;
}

}  // namespace

size_t ParseSpec(std::u16string_view text, FormatSpec* spec) {
  FormatSpec s;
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
  if (rest.starts_with(u"I64")) s.size = FormatSpec::Size::kLongLong, i += 3;
  else if (rest.starts_with(u"ll")) s.size = FormatSpec::Size::kLongLong, i += 2;
  else if (rest.starts_with(u"I") || rest.starts_with(u"z")) s.size = FormatSpec::Size::kPointer, i += 1;
  else if (rest.starts_with(u"l") || rest.starts_with(u"w")) s.size = FormatSpec::Size::kLong, i += 1;
  else if (rest.starts_with(u"h")) s.size = FormatSpec::Size::kShort, i += 1;
  if (i >= text.size()) return 0;
  switch (text[i]) {
    case u'c': case u'C': case u'd': case u'i': case u'u': case u'x': case u'X':
    case u'o': case u'p': case u's': case u'S':
      s.type = text[i];
      break;
    default:
      return 0;
  }
  *spec = s;
  return i + 1;
}

ArgKind KindOf(const FormatSpec& spec) {
  if (spec.type == u's' || spec.type == u'S' || spec.type == u'p') return ArgKind::kPointer;
  if (spec.size == FormatSpec::Size::kLongLong || spec.size == FormatSpec::Size::kPointer) return ArgKind::kInt64;
  return ArgKind::kInt32;  // LONG is 32-bit: %ld and %lu too
}

void AppendConverted(std::u16string* out, const FormatSpec& spec, uint64_t value) {
  const bool wide = IsWideString(spec);
  if (spec.type == u'c' || spec.type == u'C') {
    const std::u16string ch = wide ? std::u16string(1, static_cast<char16_t>(value))
                                   : FromNarrow(std::string(1, static_cast<char>(value)));
    AppendField(out, spec, ch);
  } else if (spec.type == u's' || spec.type == u'S') {
    const void* p = reinterpret_cast<const void*>(static_cast<uintptr_t>(value));
    std::u16string text;
    const size_t limit = spec.precision < 0 ? SIZE_MAX : static_cast<size_t>(spec.precision);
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
    AppendField(out, spec, text);
  } else {
    AppendInteger(out, spec, value);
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
    text::FormatSpec spec;
    const size_t used = text::ParseSpec(format.substr(i + 1), &spec);
    if (used == 0) {
      // "%%" and an unknown conversion print the character after the '%'.
      if (i + 1 < format.size()) out.push_back(format[i + 1]);
      i += 2;
      continue;
    }
    uint64_t value = 0;
    switch (text::KindOf(spec)) {
      case text::ArgKind::kInt32: value = static_cast<uint32_t>(va_arg(args, int)); break;
      case text::ArgKind::kInt64: value = static_cast<uint64_t>(va_arg(args, long long)); break;
      case text::ArgKind::kPointer: value = reinterpret_cast<uintptr_t>(va_arg(args, void*)); break;
    }
    text::AppendConverted(&out, spec, value);
    i += 1 + used;
  }
  va_end(args);
  if (out.size() > kLimit - 1) out.resize(kLimit - 1);
  std::copy(out.begin(), out.end(), lpOutput);
  lpOutput[out.size()] = 0;
  return static_cast<int>(out.size());
}
