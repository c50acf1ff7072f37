// The file name an export proposes.
#include "favorite_file_buttons.h"

#include <gtest/gtest.h>

namespace Qvpf {
namespace {

// Only outer blanks go: the first case loses the colon and asterisks but keeps the blank between
// its words, while blanks alone give an empty name.
TEST(FavoriteFileName, LeavesOutBlanksAroundAndWhatNoFileNameHolds) {
  const struct {
    std::u16string name, file;
  } cases[] = {
      {u"  Office: *draft*  ", u"Office draft"},
      {u"a\\b/c:d,e;f*g?h\"i<j>k|l", u"abcdefghijkl"},
      {u"   ", u""},
      {u"\U0001F600 fav", u"\U0001F600 fav"},
  };
  for (const auto& c : cases) EXPECT_EQ(FavoriteFileNameOf(c.name), c.file);
}

}  // namespace
}  // namespace Qvpf
