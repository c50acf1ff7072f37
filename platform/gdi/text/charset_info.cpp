#include <iterator>

#include "gdi/text/charsets.h"
#include "velwin/gdi.h"

namespace velwin::gdi {

std::span<const Charset> Charsets() {
  static constexpr Charset kCharsets[] = {
      {ANSI_CHARSET, 1252, 0},
      {238, 1250, 1},  // Eastern Europe
      {204, 1251, 2},  // Cyrillic
      {161, 1253, 3},  // Greek
      {162, 1254, 4},  // Turkish
      {177, 1255, 5},  // Hebrew
      {178, 1256, 6},  // Arabic
      {186, 1257, 7},  // Baltic
      {163, 1258, 8},  // Vietnamese
      {222, 874, 16},  // Thai
      {SHIFTJIS_CHARSET, 932, 17},
      {134, 936, 18},   // GB2312
      {129, 949, 19},   // Hangul
      {136, 950, 20},   // Big5
      {130, 1361, 21},  // Johab
      {SYMBOL_CHARSET, 42, 31},
  };
  return kCharsets;
}

}  // namespace velwin::gdi

BOOL WINAPI TranslateCharsetInfo(DWORD* lpSrc, LPCHARSETINFO lpCs, DWORD dwFlags) {
  if (!lpCs) return FALSE;
  // For the character set and the code page the argument is the value.
  const auto value = static_cast<UINT>(reinterpret_cast<uintptr_t>(lpSrc));
  for (const auto& c : velwin::gdi::Charsets()) {
    bool match = false;
    switch (dwFlags) {
      case TCI_SRCCHARSET: match = value == c.charset; break;
      case TCI_SRCCODEPAGE: match = value == c.codePage; break;
      case TCI_SRCFONTSIG: match = lpSrc && (lpSrc[c.bit / 32] >> (c.bit % 32) & 1); break;
      default: return FALSE;
    }
    if (!match) continue;
    *lpCs = CHARSETINFO{};
    lpCs->ciCharset = c.charset;
    lpCs->ciACP = c.codePage;
    lpCs->fs.fsCsb[c.bit / 32] = 1u << (c.bit % 32);
    return TRUE;
  }
  return FALSE;
}
