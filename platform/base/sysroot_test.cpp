#include <gtest/gtest.h>

#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using SysRoot = velwin::testing::SysRootTest;

TEST_F(SysRoot, MachineSettingsPersistPerRoot) {
  EXPECT_EQ(velwin::SystemRoot(), root());
  EXPECT_FALSE(velwin::GetMachineSetting("acp"));
  EXPECT_EQ(velwin::GetMachineSetting("acp", "1252"), "1252");
  ASSERT_TRUE(velwin::SetMachineSetting("acp", "932"));
  EXPECT_EQ(velwin::GetMachineSetting("acp", "1252"), "932");
  ASSERT_TRUE(velwin::SetMachineSetting("acp", "936"));
  EXPECT_EQ(*velwin::GetMachineSetting("acp"), "936");
  {
    velwin::testing::TempRoot other;
    EXPECT_FALSE(velwin::GetMachineSetting("acp")) << "another machine has its own settings";
  }
  EXPECT_EQ(*velwin::GetMachineSetting("acp"), "936");
  ASSERT_TRUE(velwin::DeleteMachineSetting("acp"));
  EXPECT_FALSE(velwin::GetMachineSetting("acp"));
}

}  // namespace
