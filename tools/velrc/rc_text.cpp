// Quoted strings and words of resource scripts.
#include "rc_text.h"

#include <cstdint>
#include <vector>

namespace velrc {
namespace {

// Reads the small pieces that script statements are made of: quoted texts, words, comma-separated
// arguments and numbers. The scanners that take an index move it past what they consumed, so a
// caller can go on from there along the same line. Arguments cuts a statement but leaves quotes
// and escapes as written, and ParseQuoted decodes them later into UTF-16. Text that breaks the
// rules throws Failure, while the absence of a word or number comes back as nullopt for the caller
// to judge.
void AppendUtf16(std::u16string& out, uint32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    // U+1F600 less 0x10000 is 0xF600: its high ten bits 0x3D give 0xD83D, its low ten bits 0x200
    // give 0xDE00.
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<char16_t>(cp);
  }
}

// One UTF-8 sequence at s[i]; advances i.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<uint8_t>(s[i]);
  // The lead byte tells how many bytes follow. A continuation byte (0x80 to 0xBF) or 0xF8 and
  // above cannot lead and yields -1.
  const int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) throw Failure("text is not UTF-8");
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further bytes. E2 82
  // AC starts as 2, grows to 0x82 and ends as 0x20AC.
  uint32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= s.size()) throw Failure("text is not UTF-8");
    const auto b = static_cast<uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) throw Failure("text is not UTF-8");
    cp = cp << 6 | (b & 0x3F);
  }
  static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  // The least value for each length refuses overlong forms, such as C0 80 for 0. Surrogates are
  // not characters in UTF-8 either.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) throw Failure("text is not UTF-8");
  i += extra + 1;
  return cp;
}

// Nothing here guards against overflow: callers pass at most eight digits, which just fill 32
// bits. Empty input would give 0, so \x checks for a digit itself.
uint32_t Hex(std::string_view digits) {
  uint32_t value = 0;
  for (char c : digits) {
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) throw Failure("bad hexadecimal escape");
    value = value << 4 | static_cast<uint32_t>(d);
  }
  return value;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// A quoted string starting at line[i] == '"'; advances i past the quote.
std::u16string ParseQuoted(std::string_view line, size_t& i) {
  std::u16string out;
  ++i;
  while (true) {
    if (i >= line.size()) throw Failure("unterminated string");
    const char c = line[i];
    if (c == '"') {
      ++i;
      return out;
    }
    if (c != '\\') {
      AppendUtf16(out, DecodeUtf8(line, i));
      continue;
    }
    if (++i >= line.size()) throw Failure("unterminated string");
    const char e = line[i++];
    switch (e) {
      case 'a': out += u'\a'; break;
      case 'b': out += u'\b'; break;
      case 'f': out += u'\f'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 't': out += u'\t'; break;
      case 'v': out += u'\v'; break;
      case '\\': out += u'\\'; break;
      case '"': out += u'"'; break;
      case '\'': out += u'\''; break;
      case 'x': {
        // Takes as many hexadecimal digits as follow, up to four: "\x41g" is "A" and "g", but
        // "\x41BC" is the single unit 0x41BC.
        size_t n = 0;
        while (n < 4 && i + n < line.size() && IsHexDigit(line[i + n])) ++n;
        if (n == 0) throw Failure("bad hexadecimal escape");
        out += static_cast<char16_t>(Hex(line.substr(i, n)));
        i += n;
        break;
      }
      case 'u':
      case 'U': {
        const size_t n = e == 'u' ? 4 : 8;
        // Only the length is checked here; a closing quote among the digits is refused by Hex.
        if (i + n > line.size()) throw Failure("bad unicode escape");
        const uint32_t cp = Hex(line.substr(i, n));
        if (cp > 0x10FFFF || (e == 'U' && cp >= 0xD800 && cp <= 0xDFFF)) throw Failure("bad unicode escape");
        AppendUtf16(out, cp);
        i += n;
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          uint32_t value = static_cast<uint32_t>(e - '0');
          // At most three octal digits in all: "\101" runs through 1 and 8 to 65, and the largest,
          // "\777", is 511, which fits a unit.
          for (int k = 0; k < 2 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++k) value = value * 8 + (line[i++] - '0');
          out += static_cast<char16_t>(value);
          break;
        }
        throw Failure(std::string("unknown escape \\") + e);
    }
  }
}

void SkipBlanks(std::string_view line, size_t& i) {
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
}

// A word, or a quoted string taken as UTF-8 (for file names).
std::optional<std::string> NextWord(std::string_view line, size_t& i) {
  SkipBlanks(line, i);
  if (i >= line.size()) return std::nullopt;
  if (line[i] == '"') {
    // Escapes are not decoded here, so the backslashes of a path stay as they are and the next
    // quote ends the name.
    const size_t start = ++i;
    while (i < line.size() && line[i] != '"') ++i;
    if (i >= line.size()) throw Failure("unterminated string");
    return std::string(line.substr(start, i++ - start));
  }
  // Only blanks end a bare word; commas and quotes inside it belong to it.
  const size_t start = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
  return std::string(line.substr(start, i - start));
}

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

bool Skipped(const std::string& line) { return line.empty() || line[0] == '#' || line.rfind("//", 0) == 0; }

// The arguments of a statement, split at the commas outside quotes.
std::vector<std::string> Arguments(std::string_view rest) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false;
  for (size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (quoted && c == '\\' && i + 1 < rest.size()) {  // an escape keeps the next character in the text
      current += c;
      current += rest[++i];
      continue;
    }
    if (c == '"') {
      quoted = !quoted;
      // The quotes stay in the argument, which lets callers tell text from numbers and hand it to
      // ParseQuoted. The input "a,b", 2 gives two arguments, the first still quoted.
      current += c;
      continue;
    }
    if (c == ',' && !quoted) {
      out.push_back(Trim(current));
      current.clear();
      continue;
    }
    current += c;
  }
  if (quoted) throw Failure("unterminated string");
  // A blank rest gives no arguments, but a trailing comma counts: "1," gives "1" and an empty one.
  if (!Trim(current).empty() || !out.empty()) out.push_back(Trim(current));
  return out;
}

// A decimal or 0x number, negative with a leading minus, within 32 bits.
std::optional<int64_t> SignedNumber(std::string_view w) {
  bool negative = false;
  if (!w.empty() && w[0] == '-') {
    negative = true;
    w.remove_prefix(1);
  }
  int base = 10;
  // A bare "0x" does not pass as a prefix; its "x" then fails as a decimal digit and the result is
  // nullopt.
  if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
    base = 16;
    w.remove_prefix(2);
  }
  if (w.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : w) {
    int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                            : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return std::nullopt;
    v = v * base + d;
    // Checked after each digit, so v is below 2^32 before the next multiplication and cannot
    // overflow 64 bits.
    if (v > 0xFFFFFFFFll) throw Failure("number out of range: " + std::string(w));
  }
  return negative ? -v : v;
}

}  // namespace velrc
