#pragma once
// Conversion core behind MultiByteToWideChar/WideCharToMultiByte, shared with
// the formatters that print narrow strings.
#include <string>
#include <string_view>

#include "velwin/win_types.h"

namespace velwin::text {

// The page that a code-page argument means (CP_ACP and the other aliases
// resolved), or 0 when it is not supported.
UINT ResolveCodePage(UINT code_page);

// Decodes bytes of a resolved page. Invalid bytes fail when strict, else
// become the page's default character.
bool Decode(UINT code_page, std::string_view in, bool strict, std::u16string* out);

// Encodes UTF-16 into a resolved page. Characters the page lacks (and
// ill-formed UTF-16) fail when strict, else become default_char (the page's
// own when empty) and set *used_default.
bool Encode(UINT code_page, std::u16string_view in, bool strict, std::string_view default_char, bool* used_default,
            std::string* out);

bool IsLeadByte(UINT code_page, BYTE b);

}  // namespace velwin::text
