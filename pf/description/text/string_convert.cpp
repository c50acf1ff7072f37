/*
 * Converts text between code pages and UTF-16, parses numbers and hexadecimal, and edits interface
 * texts. The named code page functions all end in MultiByteToWString or WStringToMultiByte, with
 * UTF-16 as the middle step between two 8-bit forms. The strict number parsers build on one
 * another and report refusal by their result, while ParseUnsignedAuto accepts trailing text and
 * saturates.
 */
#include "description/text/string_convert.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>

#include "velwin/text.h"

namespace Qvpf {
namespace {

template <typename Char>
std::basic_string_view<Char> UpToNul(std::basic_string_view<Char> text) {
  const size_t nul = text.find(Char{0});
  return nul == std::basic_string_view<Char>::npos ? text : text.substr(0, nul);
}

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr char kLowerHex[] = "0123456789abcdef";

}  // namespace

// The first call measures and the second fills. The explicit length leaves the terminator out of
// both counts, so the result holds only text. Empty input returns early because Windows treats a
// length of 0 as an error, and the INT_MAX test protects the cast to int.
std::u16string MultiByteToWString(std::string_view text, UINT codePage) {
  text = UpToNul(text);
  if (text.empty() || text.size() > static_cast<size_t>(INT_MAX)) return {};
  const int n = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(codePage, 0, text.data(), n, nullptr, 0);
  if (needed <= 0) return {};
  std::u16string out(static_cast<size_t>(needed), u'\0');
  if (MultiByteToWideChar(codePage, 0, text.data(), n, out.data(), needed) != needed) return {};
  return out;
}

std::string WStringToMultiByte(std::u16string_view text, UINT codePage) {
  text = UpToNul(text);
  if (text.empty() || text.size() > static_cast<size_t>(INT_MAX)) return {};
  const int n = static_cast<int>(text.size());
  // The last two arguments must stay null for CP_UTF8, which Windows otherwise rejects.
  const int needed = WideCharToMultiByte(codePage, 0, text.data(), n, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string out(static_cast<size_t>(needed), '\0');
  if (WideCharToMultiByte(codePage, 0, text.data(), n, out.data(), needed, nullptr, nullptr) != needed) return {};
  return out;
}

std::u16string Utf8ToWString(std::string_view text) { return MultiByteToWString(text, CP_UTF8); }
std::string WStringToUtf8(std::u16string_view text) { return WStringToMultiByte(text, CP_UTF8); }
std::u16string AnsiToWString(std::string_view text) { return MultiByteToWString(text, CP_ACP); }
std::string WStringToAnsi(std::u16string_view text) { return WStringToMultiByte(text, CP_ACP); }
std::string Utf8ToAnsi(std::string_view text) { return WStringToAnsi(Utf8ToWString(text)); }
std::string AnsiToUtf8(std::string_view text) { return WStringToUtf8(AnsiToWString(text)); }

int AllocWideFromMultiByte(const char* text, UINT codePage, WCHAR** out) {
  if (!text || !out) return 0;
  // A length of -1 makes Windows count and copy the terminator, so "abc" needs 4.
  const int needed = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  if (needed <= 0) return 0;
  auto* buffer = new WCHAR[static_cast<size_t>(needed)];
  if (MultiByteToWideChar(codePage, 0, text, -1, buffer, needed) != needed) {
    delete[] buffer;
    *out = nullptr;
    return 0;
  }
  *out = buffer;
  return needed;
}

// Digits are gathered in 64 bits so that every value past 32 bits is seen,
// not only those whose last step happens to wrap below the previous value.
bool ParseUnsignedDecimal(const char* text, DWORD* out) {
  if (!out) return false;
  uint64_t value = 0;
  for (const char* p = text; p && *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    // Checking after every digit keeps value within 32 bits before the next multiplication, so the
    // 64-bit sum cannot overflow however long the text is.
    if (value > std::numeric_limits<DWORD>::max()) return false;
  }
  *out = static_cast<DWORD>(value);
  return true;
}

// Text without a minus goes through the unsigned parser and is then held to the LONG maximum. A
// lone "-" parses as 0.
bool ParseSignedDecimal(const char* text, LONG* out) {
  if (!out) return false;
  if (!text || *text != '-') {
    DWORD value = 0;
    if (!ParseUnsignedDecimal(text, &value) || value > static_cast<DWORD>(std::numeric_limits<LONG>::max())) return false;
    *out = static_cast<LONG>(value);
    return true;
  }
  int64_t value = 0;
  for (const char* p = text + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    // Building the value downwards reaches -2147483648 directly; its positive counterpart would
    // not fit a LONG.
    value = value * 10 - (*p - '0');
    if (value < std::numeric_limits<LONG>::min()) return false;
  }
  *out = static_cast<LONG>(value);
  return true;
}

bool ParseHexDigits(const char* text, DWORD* out) {
  if (!out) return false;
  DWORD value = 0;
  size_t digits = 0;
  for (const char* p = text; p && *p; ++p) {
    const int v = HexValue(static_cast<unsigned char>(*p));
    // Leading zeros count towards the 8 digits too. The limit stops a ninth digit from shifting
    // the top one out.
    if (v < 0 || ++digits > 8) return false;
    value = (value << 4) | static_cast<DWORD>(v);
  }
  *out = value;
  return true;
}

bool ParseHexOrDecimal(const char* text, DWORD* out) {
  if (!out) return false;
  // A bare "0x" must not reach ParseHexDigits, which would accept the empty rest as 0; the decimal
  // parser refuses it at the "x".
  if (text && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && text[2] != '\0') return ParseHexDigits(text + 2, out);
  return ParseUnsignedDecimal(text, out);
}

DWORD ParseUnsignedAuto(const char* text) {
  if (!text) return 0;
  const int base = (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ? 16 : 10;
  // strtoull takes the sign itself: read the magnitude, then apply it the
  // way a 32-bit strtoul does.
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') {
    negative = *p == '-';
    ++p;
  }
  // The first sign is already consumed, and strtoull would accept another one, so "--1" ends here
  // with 0.
  if (*p == '-' || *p == '+') return 0;
  // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would look
  // like a new one.
  errno = 0;
  const unsigned long long magnitude = std::strtoull(p, nullptr, base);
  if (errno == ERANGE || magnitude > std::numeric_limits<DWORD>::max()) return std::numeric_limits<DWORD>::max();
  const DWORD value = static_cast<DWORD>(magnitude);
  // Negation wraps modulo 2^32: "-1" gives 0xFFFFFFFF.
  return negative ? static_cast<DWORD>(0u - value) : value;
}

std::string IntToString(LONG value) { return std::to_string(value); }

std::u16string RemoveMnemonics(std::u16string_view text) {
  std::u16string out(text);
  // Whole "(&P)" groups go first; otherwise the second loop would take only the "&" and leave
  // "(P)". An unclosed "(&" is stepped over here and loses its "&" below.
  for (size_t i = out.find(u"(&"); i != std::u16string::npos;) {
    if (i + 3 < out.size() && out[i + 3] == u')') {
      out.erase(i, 4);
      i = out.find(u"(&", i);
    } else {
      i = out.find(u"(&", i + 1);
    }
  }
  for (size_t j = out.find(u'&'); j != std::u16string::npos; j = out.find(u'&', j)) {
    // Of a doubled "&&" the second is erased, and the search resumes after the first, which
    // therefore survives: "a&&&b" ends as "a&b".
    if (j + 1 < out.size() && out[j + 1] == u'&') ++j;
    out.erase(j, 1);
  }
  return out;
}

std::u16string RemoveNewlines(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (c != u'\n') out += c;
  return out;
}

// Bytes from 0x80 up pass unchanged, so UTF-8 sequences stay intact and the locale has no
// influence.
std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::u16string WStringToHex4(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() * 4);
  for (char16_t unit : text)
    for (int shift = 12; shift >= 0; shift -= 4) out += static_cast<char16_t>(kLowerHex[(unit >> shift) & 0xF]);
  return out;
}

// A length that is not a multiple of 4 gives an empty result. A bad digit ends the decoding but
// keeps the units before it, and zero units are dropped, so this does not reverse WStringToHex4
// for text holding NULs.
std::u16string Hex4ToWString(std::u16string_view hex) {
  std::u16string out;
  if (hex.size() % 4 != 0) return out;
  for (size_t i = 0; i < hex.size(); i += 4) {
    unsigned value = 0;
    for (size_t k = i; k < i + 4; ++k) {
      const int v = hex[k] < 0x80 ? HexValue(hex[k]) : -1;
      if (v < 0) return out;
      value = (value << 4) | static_cast<unsigned>(v);
    }
    if (value != 0) out += static_cast<char16_t>(value);
  }
  return out;
}

std::string BytesToHex(const BYTE* bytes, size_t count) {
  std::string out;
  if (!bytes) return out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    out += kLowerHex[bytes[i] >> 4];
    out += kLowerHex[bytes[i] & 0xF];
  }
  return out;
}

// Everything is decoded before the size check, so a short buffer is left untouched and the full
// count can be reported. An odd last digit forms a byte of its own: "0a1" gives 0a 01. On success
// *count keeps the capacity passed in.
HRESULT HexToBytes(std::string_view hex, BYTE* buffer, DWORD* count) {
  if (!count) return E_POINTER;
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    // Each pair is read as strtol reads it: blanks, a sign, a "0x" all count.
    char pair[3] = {hex[i], i + 1 < hex.size() ? hex[i + 1] : '\0', '\0'};
    char* end = nullptr;
    const long value = std::strtol(pair, &end, 16);
    if (end == pair) return E_FAIL;
    bytes += static_cast<char>(static_cast<BYTE>(value & 0xFF));
  }
  if (bytes.size() > *count) {
    *count = static_cast<DWORD>(bytes.size());
    return E_OUTOFMEMORY;
  }
  if (!bytes.empty() && !buffer) return E_POINTER;
  bytes.copy(reinterpret_cast<char*>(buffer), bytes.size());
  return S_OK;
}

}  // namespace Qvpf
