#pragma once
// Test streams written as text: "0 111 111 ..." lists the bits of an ALLA2
// stream (blanks ignored; the last byte is completed with 1 bits), "B8 02"
// the bytes of an LRLE2 stream.
#include <cstdint>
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

}  // namespace es2_testing
