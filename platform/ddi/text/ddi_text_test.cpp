/*
 * Checks EngUnicodeToMultiByteN against byte strings written by hand, for code pages 1252 and 932.
 * Each table case sets the machine's ANSI page first, then converts through ToAnsi, whose buffer
 * has guard bytes past the limit, and compares the count, the bytes and the guard.
 */
#include <gtest/gtest.h>

#include <string>

#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/winddi.h"

namespace {

using DriverText = velwin::testing::SysRootTest;

std::string ToAnsi(std::u16string_view text, ULONG max, ULONG* written) {
  std::string out(max + 4, '#');  // bytes past max must stay untouched
  EngUnicodeToMultiByteN(out.data(), max, written, const_cast<PWSTR>(text.data()),
                         static_cast<ULONG>(text.size() * 2));
  return out;
}

TEST_F(DriverText, UnicodeToTheAnsiPage) {
  struct Case {
    const char* acp;
    std::u16string text;
    ULONG max;
    std::string bytes;
  };
  // With a limit of 4 the third character would end at byte 5, so the result stops at 3.
  const Case cases[] = {
      {"1252", u"A€é", 10, "A\x80\xE9"},
      {"1252", u"Abc", 2, "Ab"},
      {"1252", u"A\u4E00", 10, "A?"},
      {"932", u"a\u65E5\u672C", 10, "a\x93\xFA\x96\x7B"},
      {"932", u"a\u65E5\u672C", 4, "a\x93\xFA"},  // no half character
      {"1252", u"", 10, ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(velwin::SetMachineSetting("text.acp", c.acp));
    // A value that no case yields, so a count left unwritten shows.
    ULONG written = 99;
    const std::string out = ToAnsi(c.text, c.max, &written);
    EXPECT_EQ(written, c.bytes.size()) << c.acp << " max " << c.max;
    EXPECT_EQ(out.substr(0, written), c.bytes) << c.acp << " max " << c.max;
    EXPECT_EQ(out.substr(c.max), "####");
  }

  // An odd byte count holds only whole characters; the count is optional.
  std::string out(4, '#');
  EngUnicodeToMultiByteN(out.data(), 4, nullptr, const_cast<PWSTR>(u"xy"), 3);
  EXPECT_EQ(out, "x###");
}

}  // namespace
