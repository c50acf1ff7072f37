/*
 * Multiplies in 64 bits, divides magnitudes with half the divisor added so that halves round away
 * from zero, and returns -1 for a zero denominator or a result outside int.
 */
#include "velwin/mul_div.h"

#include <climits>
#include <cstdint>

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  const int64_t product = int64_t{nNumber} * nNumerator;
  const bool negative = (product < 0) != (nDenominator < 0);
  const uint64_t magnitude = product < 0 ? uint64_t(-(product + 1)) + 1 : uint64_t(product);
  const uint64_t divisor = nDenominator < 0 ? uint64_t(-int64_t{nDenominator}) : uint64_t(nDenominator);
  const uint64_t quotient = (magnitude + divisor / 2) / divisor;
  // The negative side reaches one further: 2147483648 fits only as INT_MIN.
  if (negative ? quotient > uint64_t{INT_MAX} + 1 : quotient > uint64_t{INT_MAX}) return -1;
  return negative ? int(-int64_t(quotient)) : int(quotient);
}
