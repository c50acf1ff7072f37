#include <gtest/gtest.h>

#include <optional>
#include <vector>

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

TEST_F(SysRoot, ByteSettingsAreExactlyTheirSizeInHexadecimal) {
  using Bytes = std::vector<unsigned char>;
  EXPECT_FALSE(velwin::GetMachineSettingBytes("crypt.test", 3)) << "not set";
  const struct {
    const char* text;
    std::optional<Bytes> bytes;
  } cases[] = {
      {"00a5FF", Bytes{0x00, 0xA5, 0xFF}},
      {"00a5F", std::nullopt},    // half a byte short
      {"00a5FF00", std::nullopt}, // a byte too many
      {"00g5FF", std::nullopt},   // not hexadecimal
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(velwin::SetMachineSetting("crypt.test", c.text));
    EXPECT_EQ(velwin::GetMachineSettingBytes("crypt.test", 3), c.bytes) << c.text;
  }
}

}  // namespace
