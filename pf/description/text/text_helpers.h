#pragma once
// Text helpers shared by messages, controls, the job header and the document
// events: cutting texts to a device's limits without breaking characters,
// message variants, URL encoding and the form-name checksum.
#include <string>
#include <string_view>

#include "velwin/win_types.h"

namespace Qvps {

// Cuts text in place to at most n bytes of the ANSI code page without
// leaving a lead byte behind; 1, or 0 for a null text.
int TruncateMbcs(WORD n, char* text);

}  // namespace Qvps

namespace Qvpf {

// Letters and digits stay, a space becomes "+", every other byte "%XX".
std::string UrlEncode(std::string_view text);
// The text up to the first "%s" and the first line feed, without trailing
// blanks.
std::u16string GetMessageHead(std::u16string_view text);
// CRC-16 with polynomial 0x1021, each byte bit-reversed on input, start 0.
WORD Crc16Checksum(const BYTE* bytes, size_t length);
// Only U+0020 and U+3000 (an empty text too).
bool IsBlankText(std::u16string_view text);

// Cuts s to at most n units without leaving half a surrogate pair or a
// variation selector without its base character; true when s got shorter.
bool TruncateAtCharBoundary(std::u16string& s, size_t n, bool force);
// Cuts s from the end until it takes at most limit bytes in the code page;
// true when it got shorter. Ends with an empty string when nothing fits.
bool TruncateToCodePageLength(std::u16string& s, UINT codePage, size_t limit);

// A message text may carry keyed variants: default "\r" key "\r" text ...
// The variant of key (compared as UTF-8), else the empty-key fallback, else
// the default.
std::u16string SelectMessageVariant(std::string_view key, std::u16string_view text);

}  // namespace Qvpf
