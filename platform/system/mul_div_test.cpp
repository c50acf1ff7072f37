/*
 * Runs MulDiv over a table covering signs, rounding, wide products and the -1 answers.
 */
#include <gtest/gtest.h>

#include <climits>

#include "velwin/mul_div.h"

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  // 5 / 2 is 2.5 and goes to 3, -2.5 goes to -3, while 7 / 3 goes to 2. INT_MIN * 1 / -1 would be
  // 2147483648, one more than INT_MAX, hence -1.
  const struct {
    int number, numerator, denominator, expected;
  } cases[] = {
      {5, 1, 2, 3},           {-5, 1, 2, -3},          {5, -1, 2, -3},
      {-5, -1, 2, 3},         {5, 1, -2, -3},          {7, 1, 3, 2},
      {8, 1, 3, 3},           {-7, 1, 3, -2},          {-8, 1, 3, -3},
      {0, 1000, 7, 0},        {300, 600, 72, 2500},    {1, 1, 3, 0},
      // The product needs 64 bits; the quotient fits.
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},            {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
      {100000, 100000, 100000, 100000},
      // Overflow and a zero denominator give -1.
      {INT_MAX, 2, 1, -1},    {INT_MIN, 1, -1, -1},    {INT_MIN, -1, 1, -1},
      {12, 34, 0, -1},        {0, 0, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

}  // namespace
