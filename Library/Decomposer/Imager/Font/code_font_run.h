#pragma once
// How the bytes of a text run form characters, shared by the run's layout
// and its checks.
#include <cstdint>

struct IMG_RunCharacter {
  uint8_t first;
  uint8_t second;  // 0 for a single-byte character
  uint8_t length;  // bytes taken
};

// True when the code type makes characters of one or two bytes.
bool IMG_CodeType_IsKnown(int32_t codeType);
// The character at codes[at]; length 0 when the codes end inside it (a lead
// byte at the end) or the type is unknown.
IMG_RunCharacter IMG_CodeType_Next(int32_t codeType, const uint8_t* codes, int32_t size, int32_t at);
// The number of characters, or -1 for an unknown type or a lead byte at the
// end. A zero byte ends the run for the double-byte types 3, 5, 6, 7, 8.
int32_t IMG_CodeType_Count(int32_t codeType, const uint8_t* codes, int32_t size);
