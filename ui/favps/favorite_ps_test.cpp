// The name rules of the PostScript core's save and load dialogs on the
// sample printer. (Saving and reading a favourite back needs the devmode's
// stores: velui-run's tests do it on a printer of the sample.)
#include <gtest/gtest.h>

#include "favorite_ps_info.h"
#include "model/testing/sample_model.h"

namespace Qvpf::testing {
namespace {

using FavoritePs = SampleModelTest;

TEST_F(FavoritePs, TheNameRulesComeFromTheDescription) {
  Build(false);
  const CFavoriteUIInfo info(data_.get(), 65511);
  EXPECT_EQ(info.GetComboId(), 65511);
  EXPECT_EQ(info.GetMaxLength(), 63);
  EXPECT_EQ(info.GetMinLength(), 1);
  // "SettingNameSelect": the row of no favourite and eight others.
  EXPECT_EQ(info.GetMaxCount(), 8);
  EXPECT_TRUE(info.NeedsRefill());
  EXPECT_EQ(FavoritePlaceholder(data_.get()), u"<Not Selected>");
}

}  // namespace
}  // namespace Qvpf::testing
