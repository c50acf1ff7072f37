#pragma once
// Moving text between the library's 8-bit keywords (UTF-8) and the UTF-16
// strings that Windows speaks, numbers in and out of text, hexadecimal forms
// and the small edits that user-interface texts need.
#include <string>
#include <string_view>

#include "velwin/win_error.h"
#include "velwin/win_types.h"

namespace Qvpf {

// ---- Code pages ----
// Each converts up to the first NUL; a failed conversion gives an empty
// string (so does an empty source).
std::u16string MultiByteToWString(std::string_view text, UINT codePage);
std::string WStringToMultiByte(std::u16string_view text, UINT codePage);
std::u16string Utf8ToWString(std::string_view text);
std::string WStringToUtf8(std::u16string_view text);
std::u16string AnsiToWString(std::string_view text);
std::string WStringToAnsi(std::u16string_view text);
std::string Utf8ToAnsi(std::string_view text);
std::string AnsiToUtf8(std::string_view text);

// A new[] buffer with the wide form of text, NUL included; returns its
// length in characters with the NUL, 0 on failure. *out is left alone when
// the size cannot be found and set to null when the conversion fails. Free
// it with FreeAndNull.
int AllocWideFromMultiByte(const char* text, UINT codePage, WCHAR** out);

// Frees a buffer that this library handed out with new[] and clears the
// pointer.
template <typename T>
void FreeAndNull(T** buffer) {
  if (buffer && *buffer) {
    delete[] *buffer;
    *buffer = nullptr;
  }
}

// ---- Numbers ----
// The out value is written only when the text parses. Null and empty texts
// give 0. Every value outside the 32-bit range is refused.
bool ParseUnsignedDecimal(const char* text, DWORD* out);
bool ParseSignedDecimal(const char* text, LONG* out);
// At most 8 hexadecimal digits.
bool ParseHexDigits(const char* text, DWORD* out);
// "0x"/"0X" and hexadecimal digits, else decimal.
bool ParseHexOrDecimal(const char* text, DWORD* out);
// As strtoul reads it (base 16 after a leading "0x"/"0X", else 10); a value
// beyond 32 bits gives 0xFFFFFFFF, as the 32-bit strtoul does.
DWORD ParseUnsignedAuto(const char* text);
std::string IntToString(LONG value);

// ---- Text editing ----
// "Print(&P)" -> "Print", "&Save" -> "Save", "a && b" -> "a & b".
std::u16string RemoveMnemonics(std::u16string_view text);
std::u16string RemoveNewlines(std::u16string_view text);
std::string ToUpperAscii(std::string_view text);

// ---- Hexadecimal forms ----
std::u16string WStringToHex4(std::u16string_view text);
std::u16string Hex4ToWString(std::u16string_view hex);
std::string BytesToHex(const BYTE* bytes, size_t count);
// S_OK, E_FAIL for a pair that holds no number, E_OUTOFMEMORY with the
// needed count when *count is too small.
HRESULT HexToBytes(std::string_view hex, BYTE* buffer, DWORD* count);

}  // namespace Qvpf
