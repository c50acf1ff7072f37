#pragma once
// Shared between the value kinds and their creation functions.
#include <cstdint>

class IPmsValue;

// A value of any kind but the OID; null for no kind or no memory.
IPmsValue* PmsCreateNonOidValue(int tag);
bool PmsIsKnownTag(int tag);
// A decimal text read modulo 2^32: leading blanks, a sign, digits.
uint32_t PmsParseDecimal32(const char* text);
