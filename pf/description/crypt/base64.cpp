/*
 * Converts between bytes and Base64 text in buffers the caller supplies. Both directions work out
 * the exact output length, report it and check the capacity before writing, then handle one group
 * of three bytes or four characters at a time. The decoding table is built from the encoding
 * alphabet at compile time, so the two cannot disagree.
 */
#include "description/crypt/base64.h"

#include <array>

namespace Qvpf {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters outside the alphabet, "=" among them, map to -1. The element type is signed char
// because plain char may be unsigned.
constexpr std::array<signed char, 256> MakeDecodeTable() {
  std::array<signed char, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

int EncodeBase64(const BYTE* data, DWORD length, char* out, DWORD capacity, DWORD* outLength) {
  // The largest length accepted encodes to 0xFFFFFFFC characters, which still fits a DWORD.
  if (length > 0xBFFFFFFCu || (length && !data)) return kBase64Error;
  const DWORD needed = Base64EncodedLength(length);
  if (outLength) *outLength = needed;
  if (needed && (!out || capacity < needed)) return kBase64Error;
  DWORD o = 0;
  for (DWORD i = 0; i < length; i += 3) {
    const DWORD rest = length - i;
    // Missing bytes count as zero: "fo" gives 0x666F00, split into 25, 38 and 60, hence "Zm8" and
    // one "=".
    const DWORD group = (DWORD{data[i]} << 16) | (rest > 1 ? DWORD{data[i + 1]} << 8 : 0) | (rest > 2 ? data[i + 2] : 0);
    out[o++] = kAlphabet[(group >> 18) & 63];
    out[o++] = kAlphabet[(group >> 12) & 63];
    out[o++] = rest > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out[o++] = rest > 2 ? kAlphabet[group & 63] : '=';
  }
  return 0;
}

int DecodeBase64(const char* text, DWORD length, BYTE* out, DWORD capacity, DWORD* outLength) {
  // Cleared first, so malformed text reports 0, while text that only lacks room reports its real
  // size.
  if (outLength) *outLength = 0;
  if (length % 4 != 0 || (length && !text)) return kBase64Error;
  DWORD padding = 0;
  // At most two "=" are taken as padding; a third, as in "Z===", is left for the alphabet check to
  // refuse.
  if (length && text[length - 1] == '=') padding = text[length - 2] == '=' ? 2 : 1;
  // Every other character must be in the alphabet: "=" only closes the text.
  for (DWORD i = 0; i < length - padding; ++i)
    if (kDecode[static_cast<unsigned char>(text[i])] < 0) return kBase64Error;
  // "Zm9vYg==" gives 8 / 4 * 3 - 2 = 4 bytes.
  const DWORD decoded = length / 4 * 3 - padding;
  if (outLength) *outLength = decoded;
  if (decoded && (!out || capacity < decoded)) return kBase64Error;
  DWORD o = 0;
  for (DWORD i = 0; i < length; i += 4) {
    DWORD group = 0;
    for (DWORD k = 0; k < 4; ++k) {
      const signed char v = kDecode[static_cast<unsigned char>(text[i + k])];
      group = (group << 6) | static_cast<DWORD>(v < 0 ? 0 : v);
    }
    // The bound on o drops the bytes that exist only because padding was read as zero.
    for (int shift = 16; shift >= 0 && o < decoded; shift -= 8) out[o++] = static_cast<BYTE>(group >> shift);
  }
  return 0;
}

}  // namespace Qvpf
