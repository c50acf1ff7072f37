#include "cli/text_fields.h"

#include <gtest/gtest.h>

namespace velcli {
namespace {

TEST(TextFields, EscapedFieldsStayOnOneLineAndInOneColumn) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Office MFP", "Office MFP"},
      {"a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\\\e"},
      {"C:\\Windows\\x.dll", "C:\\\\Windows\\\\x.dll"},
      // A backslash before a letter reads apart from the escape of a tab.
      {"tab\\t", "tab\\\\t"},
      {"\\x00", "\\\\x00"},
      {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
      {"Bad\xfeName\xc3", "Bad\\xfeName\\xc3"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Escaped(c.text), c.shown);
  EXPECT_TRUE(IsValidUtf8("caf\xc3\xa9"));
  EXPECT_FALSE(IsValidUtf8("Bad\xffName"));
}

}  // namespace
}  // namespace velcli

TEST(TextFields, JsonQuotedIsValidJsonForAnyBytes) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {Case{"Tray 1", "\"Tray 1\""}, Case{"a\"b\\c", "\"a\\\"b\\\\c\""},
                        Case{"line\nnext\t", "\"line\\u000anext\\u0009\""}, Case{"caf\xc3\xa9", "\"caf\xc3\xa9\""},
                        Case{"caf\xe9", "\"caf\\u00e9\""}, Case{"", "\"\""}})
    EXPECT_EQ(velcli::JsonQuoted(c.in), c.out) << c.in;
}
