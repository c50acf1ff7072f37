#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) on
// caller buffers. Results: 0 success, 99 failure.
#include "velwin/win_types.h"

namespace Qvpf {

inline constexpr int kBase64Error = 99;

// Base64 length of n bytes: ((n + 2) / 3) * 4.
constexpr DWORD Base64EncodedLength(DWORD n) { return (n / 3 + (n % 3 ? 1 : 0)) * 4; }

// Writes the text, not NUL-terminated. *outLength is always set to the
// encoded length; 99 (nothing written) when the capacity is below it.
int EncodeBase64(const BYTE* data, DWORD length, char* out, DWORD capacity, DWORD* outLength);

// 99 when the length is not a multiple of 4, a character is outside the
// alphabet, "=" stands anywhere but at the end of the last group (at most
// two), or when no buffer or too small a one is given (then *outLength
// holds the decoded length, so the call doubles as a size query).
int DecodeBase64(const char* text, DWORD length, BYTE* out, DWORD capacity, DWORD* outLength);

}  // namespace Qvpf
