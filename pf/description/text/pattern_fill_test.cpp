// Patterns filled from description and resource texts: only the named
// placeholder is filled, never past the inserts given, within the limit.
#include "description/text/pattern_fill.h"

#include <gtest/gtest.h>

#include <vector>

namespace Qvps {
namespace {

TEST(PatternFill, FillsOnlyTheNamedPlaceholdersWithinTheLimit) {
  struct Case {
    const char16_t* pattern;
    PatternInsert kind;
    std::vector<std::u16string> inserts;
    size_t limit;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"Custom (%s x %s mm)", PatternInsert::kString, {u"215", u"279"}, 255, u"Custom (215 x 279 mm)"},
      {u"%ls/%S", PatternInsert::kString, {u"a", u"b"}, 255, u"a/b"},
      {u"Zoom %d%%", PatternInsert::kNumber, {u"71"}, 9, u"Zoom 71%"},
      {u"%i %u", PatternInsert::kNumber, {u"1", u"2"}, 9, u"1 2"},
      // More placeholders than inserts: the rest stays text.
      {u"%s x %s x %s", PatternInsert::kString, {u"1", u"2"}, 255, u"1 x 2 x %s"},
      {u"%d", PatternInsert::kNumber, {}, 9, u"%d"},
      // Conversions of another kind, widths and pointers stay text.
      {u"%d %s", PatternInsert::kString, {u"x"}, 255, u"%d x"},
      {u"%s %n %p %08x %3d", PatternInsert::kNumber, {u"5"}, 255, u"%s %n %p %08x %3d"},
      {u"100%", PatternInsert::kNumber, {u"5"}, 9, u"100%"},
      // An insert is not read again as a pattern.
      {u"[%s]", PatternInsert::kString, {u"%s%d"}, 255, u"[%s%d]"},
      // The limit cuts, never inside a pair.
      {u"%d percent", PatternInsert::kNumber, {u"12345"}, 9, u"12345 per"},
      {u"ab\U0001F4C4", PatternInsert::kString, {}, 3, u"ab"},
      // A malformed pattern's lone lead surrogates before the cut go with it.
      {u"%\xD9D9\xD9D9\xD9D9\xD9D9s", PatternInsert::kString, {u"215"}, 5, u"%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillPattern(c.pattern, c.kind, c.inserts, c.limit), c.expected)
        << "pattern " << (&c - cases);
  }
}

}  // namespace
}  // namespace Qvps
