// The favourite combo's field text: the name with the changed mark, cut to
// the name's limit without parting a character.
#include "select_favorite_combo.h"

#include <gtest/gtest.h>

namespace Qvpf {
namespace {

TEST(FavoriteFieldText, CutsWithoutPartingACharacter) {
  struct Case {
    const char* what;
    std::u16string text;
    size_t limit;
    std::u16string cut;
  } cases[] = {
      {"fits", u"Mine (changed)", 20, u"Mine (changed)"},
      {"plain cut", u"Mine (changed)", 6, u"Mine ("},
      {"a surrogate pair is not split", u"ab\U0001F600c", 3, u"ab"},
      {"a whole pair fits", u"ab\U0001F600c", 4, u"ab\U0001F600"},
      {"a selector takes its base with it", u"ab\u2764\uFE0Fc", 3, u"ab"},
      {"a selector after a pair takes the pair", u"a\U0001F600\uFE0F", 3, u"a"},
      {"nothing", u"", 0, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutToUnits(c.text, c.limit), c.cut) << c.what;
}

}  // namespace
}  // namespace Qvpf
