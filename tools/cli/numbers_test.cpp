#include "cli/numbers.h"

#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace velcli {
namespace {

TEST(Numbers, WholeNumbersAreWholeAndInRange) {
  const struct {
    const char* text;
    uint64_t max;
    bool ok;
    uint64_t value;
  } cases[] = {
      {"0", 0xFFFFFFFF, true, 0},          {"12", 0xFFFFFFFF, true, 12},
      {"0x10", 0xFFFFFFFF, true, 16},      {"0XfF", 0xFFFFFFFF, true, 255},
      {"4294967295", 0xFFFFFFFF, true, 0xFFFFFFFF},
      {"18446744073709551615", UINT64_MAX, true, UINT64_MAX},
      {"4294967296", 0xFFFFFFFF, false, 0}, {"18446744073709551616", UINT64_MAX, false, 0},
      {"12abc", 0xFFFFFFFF, false, 0},      {"0x", 0xFFFFFFFF, false, 0},
      {"-1", UINT64_MAX, false, 0},         {"+1", 0xFFFFFFFF, false, 0},
      {" 1", 0xFFFFFFFF, false, 0},         {"", 0xFFFFFFFF, false, 0},
      {"1.0", 0xFFFFFFFF, false, 0},        {"0x1g", 0xFFFFFFFF, false, 0},
      // A single digit above a small maximum.
      {"3", 3, true, 3},                    {"4", 3, false, 0},
      {"0xF", 9, false, 0},                 {"9", 0, false, 0},
  };
  for (const auto& c : cases) {
    if (c.ok) {
      EXPECT_EQ(ParseWhole(c.text, c.max, "n"), c.value) << c.text;
    } else {
      EXPECT_THROW(ParseWhole(c.text, c.max, "n"), UsageError) << c.text;
    }
  }
  try {
    ParseWhole("12abc", 255, "a dword");
    FAIL();
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(), "a dword must be a whole number from 0 to 255, not \"12abc\"");
  }
}

TEST(Numbers, DecimalsInUnits) {
  const struct {
    const char* text;
    int64_t value;  // 0: refused
  } cases[] = {
      {"90", 90000}, {"90.5", 90500}, {"0.001", 1}, {"210.000", 210000}, {"0", 0},   {"0.0004", 0},
      {"-5", 0},     {"1e3", 0},      {"0x10", 0},  {" 5", 0},           {"5.", 0},  {".5", 0},
      {"inf", 0},    {"100001", 0},   {"", 0},
  };
  for (const auto& c : cases) {
    if (c.value) {
      EXPECT_EQ(ParseDecimal(c.text, 3, 100000000, "width"), c.value) << c.text;
    } else {
      EXPECT_THROW(ParseDecimal(c.text, 3, 100000000, "width"), UsageError) << c.text;
    }
  }
}

}  // namespace
}  // namespace velcli
