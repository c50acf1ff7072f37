/*
 * Tests that debug strings are kept in order and unchanged, and that stderr stays quiet unless the
 * environment variable asks for it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "velwin/debug.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace {

using DebugOutput = velwin::testing::SysRootTest;

TEST_F(DebugOutput, KeepsEachPieceAsSent) {
  // Set before the ANSI call, whose bytes are then read as code page 932: four bytes, two
  // characters.
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  velwin::debug::ClearOutput();
  OutputDebugStringW(u"wide \u00E9\n");
  OutputDebugStringA("\x93\xFA\x96\x7B");  // Shift-JIS, the ANSI code page here
  OutputDebugStringA(nullptr);
  OutputDebugStringW(nullptr);
  // An empty string is kept as a piece; the two nulls above leave none.
  OutputDebugStringA("");
  EXPECT_EQ(velwin::debug::Output(), (std::vector<std::u16string>{u"wide \u00E9\n", u"\u65E5\u672C", u""}));
  velwin::debug::ClearOutput();
  EXPECT_TRUE(velwin::debug::Output().empty());
}

TEST_F(DebugOutput, StderrOnlyWhenAsked) {
  const struct {
    const char* value;  // null: unset
    std::string printed;
  } cases[] = {{nullptr, ""}, {"0", ""}, {"1", "line one\n"}};
  for (const auto& c : cases) {
    if (c.value) {
      setenv("VEL_DEBUG_STDERR", c.value, 1);
    } else {
      unsetenv("VEL_DEBUG_STDERR");
    }
    testing::internal::CaptureStderr();
    OutputDebugStringW(u"line one\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << (c.value ? c.value : "unset");
  }
  // Later tests in this process would otherwise inherit the value 1.
  unsetenv("VEL_DEBUG_STDERR");
}

}  // namespace
