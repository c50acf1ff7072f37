#include "page_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Qvpf {
namespace {

TEST(PageRanges, ParsesTheGrammar) {
  const struct {
    const char* text;
    std::vector<PageRange> ranges;
  } cases[] = {
      {"1, 3-5 ,8-", {{1, 1}, {3, 5}, {8, kOpenEnd}}},
      {" ,, 2", {{2, 2}}},
      {"4 - 6", {{4, 6}}},
      {"5", {{5, 5}}},
      {"-4", {{kOpenStart, 4}}},
      {"9-", {{9, kOpenEnd}}},
      {"-", {{kOpenStart, kOpenEnd}}},
      {"5-7-9", {{5, 7}, {kOpenStart, 9}}},
      {"5--7", {{5, kOpenEnd}, {kOpenStart, 7}}},
      {"2 4", {{2, 2}, {4, 4}}},
      {"", {}},
      {" , ", {}},
      // Numbers past the int range saturate instead of wrapping.
      {"99999999999", {{kOpenEnd, kOpenEnd}}},
      {"4294967297-3", {{kOpenEnd, 3}}},
      // Characters outside the grammar are passed over.
      {"3x5", {{3, 3}, {5, 5}}},
      {"abc", {}},
  };
  for (const auto& c : cases) {
    std::vector<PageRange> ranges;
    ParsePageRanges(c.text, &ranges);
    EXPECT_EQ(ranges, c.ranges) << "'" << c.text << "'";
  }
}

TEST(PageRanges, ChecksTypedTextStepByStep) {
  const struct {
    const char* text;
    int code;
  } cases[] = {
      {"", kPageTextValid},
      {"abc", kPageTextBadCharacter},
      {"1;2", kPageTextBadCharacter},
      {"-, ", kPageTextNoDigit},
      {"0", kPageTextOutOfRange},
      {"101", kPageTextOutOfRange},
      {"99999999999", kPageTextOutOfRange},
      {"7-5", kPageTextReversed},
      {"-3 8-", kPageTextTwoOpenRanges},
      {"-3, 8-", kPageTextValid},
      {"-", kPageTextNoDigit},
      {"3, -", kPageTextTwoOpenRanges},
      {"1 -", kPageTextValid},  // "1-": the blank before the dash goes
      {"1- -", kPageTextTwoOpenRanges},
      {"1, 3-5, 8-", kPageTextValid},
      {"100", kPageTextValid},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckPageText(c.text, 1, 100), c.code) << "'" << c.text << "'";
}

}  // namespace
// The feature's own text rules come first: a feature that takes only
// digits and commas refuses a range, which the grammar alone would take.
TEST(PageRanges, TheFeaturesTextRulesComeFirst) {
  const auto digitsAndCommas = [](std::string_view text) {
    return text.find_first_not_of("0123456789, ") == std::string_view::npos;
  };
  EXPECT_EQ(CheckPageText("3-4", 1, 100, digitsAndCommas), kPageTextBadCharacter);
  EXPECT_EQ(CheckPageText("3, 4", 1, 100, digitsAndCommas), kPageTextValid);
  EXPECT_EQ(CheckPageText("3-4", 1, 100, {}), kPageTextValid);
}

}  // namespace Qvpf
