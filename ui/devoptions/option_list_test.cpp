// The installable-options list over the sample model: a row per option of
// the list's feature with its feature's current setting, shown again when
// a setting changes elsewhere; Defaults forgets the query's address.
#include "option_list.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

class OptionListTest : public testing::SampleModelTest {};

TEST_F(OptionListTest, RowsFollowTheInstalledOptions) {
  CListBox_OptionList list(nullptr, data_.get(), nullptr, "LST_D032_InstallableOptionList", "");
  list.SetDspInfo(CreateDspInfo(data_.get(), "InstallableOptionList", nullptr));
  list.GetDspInfo()->Update("InstallableOptionList");
  list.ApplyChangeFlags(kChangeRebound, false);
  const OptionRows expected = {
      {"DuplexOption", "True"}, {"TrayComposition", "1Tray"}, {"Finisher", "None"}, {"HardDisk", "False"}};
  ASSERT_EQ(list.Rows().size(), expected.size());
  for (unsigned k = 0; k < expected.size(); ++k) EXPECT_EQ(list.Rows().at(k), expected[k]) << k;
  // Changed by another control: the next refresh shows it without a
  // change bit.
  Set("TrayComposition", "3Tray");
  list.ApplyChangeFlags(0, false);
  EXPECT_EQ(list.Rows().at(1).second, "3Tray");
}

}  // namespace
}  // namespace Qvpf
