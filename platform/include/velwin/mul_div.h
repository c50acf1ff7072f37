#pragma once
#include "velwin/win_types.h"

// nNumber * nNumerator / nDenominator with a 64-bit product, rounded to the
// nearest integer, halves away from zero; -1 for a zero denominator or a
// result beyond 32 bits.
VELWIN_API int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator);
