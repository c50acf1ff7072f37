// The separator locations' check: each code by the first check that fails,
// the numbers it appends, and the stored text's form.
#include "separator_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Qvpf {
namespace {

std::u16string Numbers(int first, int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += u',';
    for (char c : std::to_string(first + i)) text += char16_t(c);
  }
  return text;
}

TEST(SeparatorLocations, EachTextByItsCode) {
  const struct {
    std::u16string text;
    int code;
    std::vector<int> values;
  } cases[] = {
      {u"", kSeparatorTextValid, {}},
      {u"7", kSeparatorTextValid, {7}},
      {u"12,5,5,30", kSeparatorTextValid, {12, 5, 5, 30}},
      {u"2,9999", kSeparatorTextValid, {2, 9999}},
      {u",5,,6,", kSeparatorTextValid, {5, 6}},
      {u"0005", kSeparatorTextValid, {5}},
      {u",,", kSeparatorTextNoNumber, {}},
      {u",", kSeparatorTextNoNumber, {}},
      {u"5, 7", kSeparatorTextBadCharacter, {}},
      {u"-5", kSeparatorTextBadCharacter, {}},
      {u"+5", kSeparatorTextBadCharacter, {}},
      {u"5;7", kSeparatorTextBadCharacter, {}},
      {u"\uFF15", kSeparatorTextBadCharacter, {}},  // a full-width digit
      {u"1,5", kSeparatorTextOutOfRange, {}},
      {u"5,10000", kSeparatorTextOutOfRange, {5}},
      {u"0", kSeparatorTextOutOfRange, {}},
      // Far beyond an int: out of range, not a wrapped value that passes.
      {u"4294967301", kSeparatorTextOutOfRange, {}},
      {u"18446744073709551621", kSeparatorTextOutOfRange, {}},
      {Numbers(2, 20), kSeparatorTextValid, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
      {Numbers(2, 21), kSeparatorTextTooMany,
       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
      // A number out of range counts before the count.
      {Numbers(2, 21) + u",1", kSeparatorTextOutOfRange,
       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    std::vector<int> values;
    EXPECT_EQ(ParseSeparatorLocations(c.text, &values), c.code);
    EXPECT_EQ(values, c.values);
  }
}

TEST(SeparatorLocations, TheStoredTextLeavesOutZeros) {
  EXPECT_EQ(JoinSeparatorLocations({5, 5, 12, 30, 0, 0}), u"5,5,12,30");
  EXPECT_EQ(JoinSeparatorLocations({0, 7, 0}), u"7");
  EXPECT_EQ(JoinSeparatorLocations({0, 0}), u"");
  EXPECT_EQ(JoinSeparatorLocations({}), u"");
}

}  // namespace
}  // namespace Qvpf
