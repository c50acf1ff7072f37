// Customization read over the sample model with a distributor's locks.
#include "description/customize/customize.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

TEST(CustomizeState, FlagWords) {
  const struct {
    const char* words[2];
    uint16_t flags;
  } kCases[] = {{{"NotChange", nullptr}, 6},  {{"DefaultOption", nullptr}, 2}, {{"DefaultOption", "None"}, 1},
                {{"None", "NotChange"}, 7},   {{"notchange", nullptr}, 0},     {{"Locked", "DefaultOption"}, 2}};
  for (const auto& c : kCases) {
    CCustomizeState state;
    for (const char* word : c.words) CCustomizeState::ParseFlags(&state, word);
    EXPECT_EQ(state.flags, c.flags) << c.words[0];
  }
}

class CustomizeInfoTest : public testing::SampleModelTest {};

TEST_F(CustomizeInfoTest, LocksOfTheDistributor) {
  Build(true);
  CCustomizeInfo info(static_cast<IDeviceModelMgr*>(mgr_.get()));
  EXPECT_TRUE(info.IsLocked("Duplex"));
  EXPECT_TRUE(info.HasCustomDefault("Duplex"));
  std::string option;
  ASSERT_TRUE(info.GetCustomDefault("Duplex", &option));
  EXPECT_EQ(option, "DuplexLongEdge");
  EXPECT_TRUE(info.IsLockedToOption("Duplex", "DuplexLongEdge"));
  EXPECT_FALSE(info.IsLockedToOption("Duplex", "None"));
  EXPECT_EQ(info.IsAtCustomDefault("Duplex", "DuplexLongEdge"), Get("Duplex") == "DuplexLongEdge");
  EXPECT_FALSE(info.IsAtCustomDefault("Duplex", "None"));
  // "None" is explicitly not customized; a feature without the keyword is not either.
  EXPECT_FALSE(info.IsLocked("OutputColor"));
  CCustomizeState state;
  EXPECT_TRUE(info.ReadCustomizeFlag("OutputColor", &state));
  EXPECT_EQ(state.flags, CCustomizeState::kNone);
  EXPECT_FALSE(info.IsLocked("Staple"));
}

}  // namespace
}  // namespace Qvpf
