#pragma once
// What the recipient dialog's fields accept: the filters applied while the
// user types and the checks made when a field is left.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fax {

// Bounds taken in pairs from a string-table list of hexadecimal numbers
// ("20 7E A0 FF"); a pair whose low bound is above its high one admits
// nothing. Nothing for a list that is not pairs of numbers.
using CharRanges = std::vector<std::pair<unsigned, unsigned>>;
std::optional<CharRanges> ParseCharRanges(std::u16string_view list);
bool InRanges(const CharRanges& ranges, unsigned value);

// The name cut from its end until its UTF-8 form has at most `bytes`
// bytes; a character and the supplementary variation selector after it go
// together.
std::u16string CutToUtf8Bytes(std::u16string_view name, size_t bytes);

// The number as typing leaves it: ASCII lower-case letters upper-cased,
// and every character outside 0x21-0x7A, ",", "[" and "]" removed
// (*removed tells whether any was).
std::u16string FilterNumberTyping(std::u16string_view number, bool* removed);

// Each 8-bit character of the text in the ANSI code page, or nothing when
// a character has no form there. single: the single-byte characters
// (0-255), double: the double-byte ones (lead byte high).
struct AnsiChars {
  std::string bytes;
  std::vector<unsigned> single;
  std::vector<unsigned> dbcs;
};
std::optional<AnsiChars> ToAnsiChars(std::u16string_view text);

// The checks made when a field is left.
bool NameAccepted(std::u16string_view name, const CharRanges& single);
bool NumberAccepted(std::u16string_view number, const CharRanges& single, const CharRanges& dbcs);
bool PasswordAccepted(std::u16string_view password, const CharRanges& single, const CharRanges& dbcs);
// At most one ":" and only as the second character.
bool AddressBookPathAccepted(std::u16string_view path);

// An hour (0-23) or minute (0-59) field's value: empty counts as 0; a
// letter or a value out of range gives nothing.
std::optional<int> TimeFieldValue(std::u16string_view text, int maximum);

// A speed-dial number as it is added: padded with leading zeros to 3
// characters (4 when stations are counted), or nothing when its form is
// not one the range takes (*form_ok false) or it is out of range (0
// without a wildcard, or above the maximum).
struct SpeedDial {
  bool form_ok = false;
  std::optional<std::u16string> number;
};
SpeedDial CheckSpeedDial(std::u16string_view typed, bool stations, int maximum);
// The stations a speed-dial number reaches when stations are counted: a
// wildcard stands for every number it begins (each "*" one digit) from 1
// to the maximum; any other number is one station.
int SpeedDialStations(std::u16string_view number, int maximum);

// Leading and trailing spaces removed.
std::u16string TrimSpaces(std::u16string_view text);

}  // namespace fax
