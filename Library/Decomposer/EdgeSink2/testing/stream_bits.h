#pragma once
// Test streams written as text: "0 111 111 ..." lists the bits of an ALLA2
// stream (blanks ignored; the last byte is completed with 1 bits), "B8 02"
// the bytes of an LRLE2 stream.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace es2_testing {

inline std::vector<uint8_t> Bits(std::string_view text) {
  std::vector<uint8_t> out;
  int n = 0;
  for (char c : text) {
    if (c != '0' && c != '1') continue;
    if (n % 8 == 0) out.push_back(0xFF);
    if (c == '0') out.back() &= uint8_t(~(0x80 >> (n % 8)));
    ++n;
  }
  return out;
}

// The n low bits of v, most significant first.
inline std::string BitText(uint32_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s += char('0' + ((v >> i) & 1));
  return s;
}

// The ALLA2 code of a pixel difference d (-128 to 127) by the table's rule:
// a class prefix, then a sign bit and the offset in the class.
inline std::string DifferenceBits(int d) {
  if (d == 0) return "000";
  if (d == 1) return "001";
  if (d == -1) return "010";
  const int m = d < 0 ? -d : d;
  const char* prefix = m < 4 ? "011" : m < 8 ? "100" : m < 16 ? "101" : m < 48 ? "110" : m < 80 ? "1110" : "1111";
  const int base = m < 4 ? 2 : m < 8 ? 4 : m < 16 ? 8 : m < 48 ? 16 : m < 80 ? 48 : 80;
  const int extra = m < 4 ? 1 : m < 8 ? 2 : m < 16 ? 3 : m < 48 ? 5 : m < 80 ? 5 : 6;
  return std::string(prefix) + (d < 0 ? "1" : "0") + BitText(uint32_t(m - base), extra);
}

// The ALLA2 code of a run length, 1 to 17057.
inline std::string RunLengthBits(int length) {
  if (length == 1) return "00";
  if (length < 4) return "01" + BitText(uint32_t(length - 2), 1);
  if (length < 6) return "100" + BitText(uint32_t(length - 4), 1);
  if (length < 10) return "101" + BitText(uint32_t(length - 6), 2);
  if (length < 26) return "110" + BitText(uint32_t(length - 10), 4);
  static constexpr int kBase[9] = {26, 34, 42, 50, 66, 98, 162, 674, 17058};
  static constexpr int kExtra[8] = {3, 3, 3, 4, 5, 6, 9, 14};
  int c = 0;
  while (length >= kBase[c + 1]) ++c;
  return "111" + BitText(uint32_t(c), 3) + BitText(uint32_t(length - kBase[c]), kExtra[c]);
}

inline std::vector<uint8_t> Hex(std::string_view text) {
  std::vector<uint8_t> out;
  int digit = -1;
  for (char c : text) {
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (v < 0) continue;
    if (digit < 0) digit = v;
    else out.push_back(uint8_t(digit << 4 | v)), digit = -1;
  }
  return out;
}

// A decoded line (or any byte span) as a vector, for comparing.
inline std::vector<uint8_t> Bytes(std::span<const uint8_t> s) { return {s.begin(), s.end()}; }

}  // namespace es2_testing
