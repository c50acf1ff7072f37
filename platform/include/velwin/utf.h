#pragma once
// UTF-8 / UTF-16 conversion and the case folding that Windows name lookups
// (registry, printer data, forms, files) use.
#include <string>
#include <string_view>

#include "velwin/export.h"
#include "velwin/win_types.h"

namespace velwin {

// Ill-formed input (unpaired surrogates, bad UTF-8) becomes U+FFFD.
VELWIN_EXPORT std::string ToUtf8(std::u16string_view text);
VELWIN_EXPORT std::u16string ToUtf16(std::string_view utf8);

// Strict forms: false on ill-formed input, output untouched.
VELWIN_EXPORT bool ToUtf8Strict(std::u16string_view text, std::string* out);
VELWIN_EXPORT bool ToUtf16Strict(std::string_view utf8, std::u16string* out);

// Upper-case folding of one UTF-16 unit, as name comparison does it:
// ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic and full-width Latin.
VELWIN_EXPORT char16_t FoldChar(char16_t c);
VELWIN_EXPORT std::u16string FoldCase(std::u16string_view text);
VELWIN_EXPORT bool EqualNoCase(std::u16string_view a, std::u16string_view b);

// Length of a zero-terminated UTF-16 string; 0 for null.
inline size_t WideLength(const WCHAR* s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}
inline std::u16string_view WideView(const WCHAR* s) { return s ? std::u16string_view(s, WideLength(s)) : std::u16string_view(); }

}  // namespace velwin
