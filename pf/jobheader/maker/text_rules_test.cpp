/*
 * Checks the blank test, the byte and UTF-16 length rules and the per-item rule table, on inputs
 * chosen at the edges of a cut. The checks may shorten their text in place, so the tests compare
 * the text after the call as well as the result and the code.
 */
#include "jobheader/maker/text_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "jobheader/jobinfo/job_info_record.h"
#include "jobheader/maker/structural_items.h"
#include "model/testing/table_model_mgr.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using TextRules = velwin::testing::SysRootTest;

TEST_F(TextRules, BlankStrings) {
  EXPECT_EQ(IsBlankString("  ", 0), 0x10000);
  EXPECT_EQ(IsBlankString("\x81\x40\x20", 0), 0x10000);
  EXPECT_EQ(IsBlankString("\x20\x81", 0), 0) << "lead byte at the end";
  EXPECT_EQ(IsBlankString("", 0), 0);
  EXPECT_EQ(IsBlankString(" a", 0), 0);
  EXPECT_EQ(IsBlankString("\x81\x40", kRuleNoLeadBytes), 0) << "without lead bytes 0x81 is no blank";
}

// The flag words combine the rule bits: 0xE000F includes kRuleCut and kRuleDbcsSafe, 0xC000F adds
// kRuleBlankFails to 0x8000F, and 0x8000F has no cut, so 40 bytes against 32 fail. The lone lead
// byte shows that the text can change on failure too: it is removed, and the empty rest then
// fails.
TEST_F(TextRules, ValidateNarrow) {
  struct Case {
    std::string text;
    DWORD flags;
    WORD minimum, maximum;
    int result;
    int code;
    std::string after;
  };
  const Case cases[] = {
      // Rule 8 (cut, double-byte safe), maximum 5: the lead byte at the end goes too.
      {"ABCD\x82\xA0", 0xE000F, 0, 5, 1, 0, "ABCD"},
      {"ABC\x82\xA0", 0xE000F, 0, 5, 1, 0, "ABC\x82\xA0"},
      // Rule 1 (no cut), maximum 32, a 40-byte host name.
      {std::string(40, 'h'), 0x8000F, 0, 32, 0, kTextTooLong, std::string(40, 'h')},
      {std::string(32, 'h'), 0x8000F, 0, 32, 1, 0, std::string(32, 'h')},
      {"", 0x8000F, 0, 32, 0, kTextEmptyAnsi, ""},
      {"  ", 0xC000F, 0, 32, 0, kTextBadChar, "  "},
      {"ab", 0x8000F, 3, 32, 0, kTextTooShort, "ab"},
      {std::string(70, 'n'), 0xE000F, 0, 64, 1, 0, std::string(64, 'n')},
      {"\x82", 0xE000F, 0, 1, 0, kTextEmptyAnsi, ""},
      {"abcdef", 0x10000, 0, 5, 0, kTextTooLong, "abcdef"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    int code = -1;
    EXPECT_EQ(ValidateStringA(text, c.flags, c.minimum, c.maximum, &code), c.result);
    // A passing row lists code 0 only as a filler, which is also the value of kTextEmptyAnsi, so
    // the code is compared on failure only.
    if (!c.result) {
      EXPECT_EQ(code, c.code);
    }
    EXPECT_EQ(text, c.after);
  }
}

TEST_F(TextRules, ValidateWideInTheAnsiPage) {
  // Page 932 takes two bytes for each kanji, so the name has 1 + 69 * 2 = 139 bytes. A cut at 64
  // would split the 32nd kanji; 1 + 31 * 2 = 63 bytes remain.
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  // 70 characters, maximum 64: 64 bytes, never ending in half a character.
  std::u16string name = u"a" + std::u16string(69, u'\u6587');
  int code = -1;
  EXPECT_EQ(ValidateStringW(name, 0xE000F, 0, 64, &code), 1);
  EXPECT_EQ(name, u"a" + std::u16string(31, u'\u6587'));
  std::u16string foreign = u"\u00E9t\u00E9";  // not in 932
  EXPECT_EQ(ValidateStringW(foreign, 0xE000F, 0, 64, &code), 0);
  EXPECT_EQ(code, kTextBadChar);
  EXPECT_EQ(foreign, u"\u00E9t\u00E9");
}

TEST_F(TextRules, CheckUtf8) {
  std::u16string empty;
  int code = -1;
  EXPECT_FALSE(CheckTextUtf8(empty, 0xE000F, 0, 64, &code));
  EXPECT_EQ(code, kTextEmpty);
  std::u16string longName(70, u'x');
  EXPECT_TRUE(CheckTextUtf8(longName, 0xE000F, 0, 64, &code));
  EXPECT_EQ(longName.size(), 64u);
  // 63 units and a surrogate pair make 65, so a plain cut at 64 would keep only the high
  // surrogate.
  std::u16string pair = std::u16string(63, u'x') + u"\U0001F600";
  EXPECT_TRUE(CheckTextUtf8(pair, 0xE000F, 0, 64, &code));
  EXPECT_EQ(pair, std::u16string(63, u'x')) << "no half surrogate pair";
  std::u16string blanks = u" \u3000";
  EXPECT_FALSE(CheckTextUtf8(blanks, 0xE000F, 0, 64, &code));
  EXPECT_EQ(code, kTextBadChar);
  std::u16string control = u"a\tb";
  EXPECT_FALSE(CheckTextUtf8(control, 0xE000F, 0, 64, &code));
  EXPECT_EQ(code, kTextBadChar);
  std::u16string hostName(40, u'h');
  EXPECT_FALSE(CheckTextUtf8(hostName, 0x8000F | kRuleMaxOnly, 0, 32, &code));
  EXPECT_EQ(code, kTextTooLong);
}

class RuleProbe : public CPjlItem_Uel {
 public:
  using CPjlItem_Uel::CPjlItem_Uel;
  using CPjlItem::CheckText;
  using CPjlItem::SetTextMaxLength;
};

// Lowering rule 8 to 5 in the first item must leave the second at its own maximum; a shared table
// would cut b as well.
TEST_F(TextRules, EachItemOwnsItsRules) {
  testing::TableModelMgr mgr;
  JobInfoRecord job;
  RuleProbe first(&mgr, &job), second(&mgr, &job);
  EXPECT_TRUE(first.SetTextMaxLength(8, 5));
  EXPECT_FALSE(first.SetTextMaxLength(3, 5)) << "no rule 3";
  std::u16string a = u"abcdefgh", b = u"abcdefgh";
  int code = -1;
  EXPECT_TRUE(first.CheckText(8, a, &code));
  EXPECT_TRUE(second.CheckText(8, b, &code));
  EXPECT_EQ(a, u"abcde");
  EXPECT_EQ(b, u"abcdefgh");
  EXPECT_FALSE(first.CheckText(0, a, &code));
}

}  // namespace
}  // namespace Qvpf
