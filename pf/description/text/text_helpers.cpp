/*
 * Shortens text without splitting characters, and holds small helpers for URL encoding, message
 * texts and a 16-bit checksum. The three truncating functions differ in unit: bytes of the ANSI
 * page, UTF-16 units, and bytes in a given code page. The last of these measures with CodePageSize
 * and, for UTF-8, shortens through TruncateAtCharBoundary.
 */
#include "description/text/text_helpers.h"

#include <array>
#include <climits>

#include "description/text/string_convert.h"
#include "velwin/text.h"

namespace Qvps {

// Cuts in place to at most n bytes, terminator not counted. With two double-byte characters and n
// = 3, the second would need 4, so the text ends after 2 bytes. The result is 1 for any non-null
// text, cut or not.
int TruncateMbcs(WORD n, char* text) {
  if (!text) return 0;
  WORD used = 0;
  for (char* p = text; *p;) {
    // A lead byte right before the terminator counts as one byte; stepping by two would jump over
    // the end of the string.
    const bool lead = IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] != '\0';
    const WORD width = lead ? 2 : 1;
    if (used + width > n) {
      *p = '\0';
      break;
    }
    used = static_cast<WORD>(used + width);
    p += width;
  }
  return 1;
}

}  // namespace Qvps

namespace Qvpf {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// First unit of the variation selectors U+E0100..U+E01EF.
constexpr char16_t kVariationSelectorLead = 0xDB40;

constexpr std::array<WORD, 256> MakeCrcTable() {
  std::array<WORD, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned c = i << 8;
    // Bits shifted above the low 16 are never tested again, and the cast below drops them.
    for (int bit = 0; bit < 8; ++bit) c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
    table[i] = static_cast<WORD>(c);
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

BYTE ReverseBits(BYTE b) {
  BYTE r = 0;
  for (int i = 0; i < 8; ++i) r = static_cast<BYTE>((r << 1) | ((b >> i) & 1));
  return r;
}

size_t CodePageSize(std::u16string_view s, UINT codePage) {
  if (s.empty()) return 0;
  // The huge size makes TruncateToCodePageLength go on shortening until the length fits the int
  // that Windows takes.
  if (s.size() > static_cast<size_t>(INT_MAX)) return SIZE_MAX;
  // A failed conversion measures 0, as WideCharToMultiByte answers it.
  const int n = WideCharToMultiByte(codePage, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  return n > 0 ? static_cast<size_t>(n) : 0;
}

}  // namespace

// Works byte by byte, so UTF-8 "é" becomes "%C3%A9". Only ASCII letters and digits pass unchanged;
// even "-" turns into "%2D".
std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::u16string GetMessageHead(std::u16string_view text) {
  std::u16string out(text);
  if (size_t at = out.find(u"%s"); at != std::u16string::npos) out.resize(at);
  if (size_t at = out.find(u'\n'); at != std::u16string::npos) out.resize(at);
  const size_t last = out.find_last_not_of(u' ');
  // Text made only of spaces finds no last character and is left as it is.
  if (last != std::u16string::npos) out.resize(last + 1);
  return out;
}

// Each byte, with its bits reversed, is mixed in after the table step and not into the table
// index. A single 0x01 therefore gives 0x0080; moving it into the index would change the
// checksums. Null bytes give 0.
WORD Crc16Checksum(const BYTE* bytes, size_t length) {
  WORD c = 0;
  for (size_t i = 0; bytes && i < length; ++i)
    c = static_cast<WORD>(kCrcTable[c >> 8] ^ ReverseBits(bytes[i]) ^ static_cast<WORD>(c << 8));
  return c;
}

bool IsBlankText(std::u16string_view text) {
  for (char16_t c : text)
    if (c != u' ' && c != u'\u3000') return false;
  return true;
}

bool TruncateAtCharBoundary(std::u16string& s, size_t n, bool force) {
  const size_t len = s.size();
  size_t keep = std::min(n, len);
  if (keep == 0) return false;
  const bool strict = force || len >= n;
  for (size_t i = keep; i-- > 0;) {
    if (i >= keep) continue;  // removals may have moved the end below i
    const char16_t c = s[i];
    if (IsHighSurrogate(c)) {
      // The trail may still exist in s but lie past the cut. For "ab" plus a pair and n = 3, the
      // lead at index 2 is the last unit kept, so it goes and "ab" remains.
      const bool dangling = i == keep - 1 || !IsLowSurrogate(s[i + 1]);
      if (!strict || !dangling) continue;
      size_t from = i;
      size_t count = 1;
      if (c == kVariationSelectorLead) {
        // The selector is meaningless without the character it modifies.
        if (i >= 2 && IsHighSurrogate(s[i - 2]) && IsLowSurrogate(s[i - 1])) {
          // The base character is itself a pair here, so three units go: its two and the
          // selector's lead. Otherwise the base is one unit and two go.
          from = i - 2;
          count = 3;
        } else if (i >= 1) {
          from = i - 1;
          count = 2;
        }
      }
      s.erase(from, count);
      keep -= count;
      i = from;
    } else if (IsLowSurrogate(c) && (i == 0 || !IsHighSurrogate(s[i - 1]))) {
      s.erase(i, 1);
      keep -= 1;
    }
  }
  if (keep >= len) return false;
  s.resize(keep);
  return true;
}

// The UTF-8 branch once looped for ever on a last character that did not fit
// (nothing left for the boundary cut to take); that character now goes too.
bool TruncateToCodePageLength(std::u16string& s, UINT codePage, size_t limit) {
  bool cut = false;
  while (!s.empty() && CodePageSize(s, codePage) > limit) {
    const size_t before = s.size();
    if (codePage == CP_UTF8) TruncateAtCharBoundary(s, s.size() - 1, true);
    // With one unit left the boundary cut gets a limit of 0 and changes nothing, so this
    // guarantees progress. Other code pages lose one unit per pass here.
    if (s.size() >= before) s.pop_back();
    cut = true;
  }
  return cut;
}

// The text is a default followed by key and text pairs, all separated by carriage returns. In
// "Hi\rde\rHallo" the key "de" gives "Hallo" and "fr" gives "Hi". A variant with an empty key
// takes precedence over the leading default when no key matches.
std::u16string SelectMessageVariant(std::string_view key, std::u16string_view text) {
  const size_t first = text.find(u'\r');
  if (first == std::u16string_view::npos) return std::u16string(text);
  std::u16string fallback;
  size_t pos = first + 1;
  while (pos < text.size()) {
    const size_t keyEnd = text.find(u'\r', pos);
    // A key with no text after it ends the search.
    if (keyEnd == std::u16string_view::npos) break;
    const std::u16string_view variantKey = text.substr(pos, keyEnd - pos);
    const size_t textEnd = text.find(u'\r', keyEnd + 1);
    const bool more = textEnd != std::u16string_view::npos;
    const std::u16string_view variant = text.substr(keyEnd + 1, more ? textEnd - keyEnd - 1 : std::u16string_view::npos);
    if (WStringToUtf8(variantKey) == key) return std::u16string(variant);
    if (variantKey.empty()) {
      fallback.assign(variant);
      if (more && !fallback.empty()) fallback.pop_back();
    }
    if (!more) break;
    pos = textEnd + 1;
  }
  if (!fallback.empty()) return fallback;
  return std::u16string(text.substr(0, first));
}

}  // namespace Qvpf
