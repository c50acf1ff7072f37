#include "cli/text_fields.h"

#include <string>

#include "velwin/utf.h"

namespace velcli {

bool IsValidUtf8(std::string_view text) {
  std::u16string ignored;
  return velwin::ToUtf16Strict(text, &ignored);
}

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
size_t SequenceAt(std::string_view text, size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  return IsValidUtf8(text.substr(i, n)) ? n : 0;
}

// Length of the character at text[i] when it is shown as itself; 0 for the
// bytes shown as a byte escape (control characters, invalid UTF-8).
size_t PlainSequenceAt(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  return (c < 0x20 || c == 0x7F) ? 0 : SequenceAt(text, i);
}

// Whether a backslash before text[i] would read as the start of an escape.
bool StartsAnEscape(std::string_view text, size_t i) {
  if (i >= text.size()) return false;
  switch (text[i]) {
    case 't': case 'n': case 'r': case 'x': case '\\': return true;
    default: return PlainSequenceAt(text, i) == 0;
  }
}

}  // namespace

std::string Escaped(std::string_view text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\t': out += "\\t"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\\':
        out += StartsAnEscape(text, i + 1) ? "\\\\" : "\\";
        ++i;
        continue;
      default: break;
    }
    const size_t n = PlainSequenceAt(text, i);
    if (n == 0) {
      out += "\\x";
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::string JsonQuoted(std::string_view text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t n = c < 0x20 ? 0 : SequenceAt(text, i);
    if (n == 0) {
      out += "\\u00";
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  out += '"';
  return out;
}

}  // namespace velcli
