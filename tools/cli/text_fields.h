#pragma once
// Names and listing fields.
#include <string>
#include <string_view>

namespace velcli {

bool IsValidUtf8(std::string_view text);

// A field of a listing on one line: tab, CR and LF and the other control
// characters become escapes (\t, \r, \n, \xHH), as do the bytes of invalid
// UTF-8, so that tab-separated and line-based output stays whole. A
// backslash is doubled only where what follows it could read as an escape
// (t, n, r, x, a backslash, or a byte shown escaped), so that every escape
// reads back one way and a path reads as a path: C:\Windows\\x64.
std::string Escaped(std::string_view text);

// A JSON string literal of the text, quotes included. Bytes that are not
// valid UTF-8 are read as Latin-1 (\u00HH), so that the output is valid
// JSON whatever a device sent.
std::string JsonQuoted(std::string_view text);

}  // namespace velcli
