#include "cli/text_fields.h"

#include <gtest/gtest.h>

namespace velcli {
namespace {

// A reader of the listings: the escapes, and a backslash before anything
// else read as itself.
std::string ReadBack(const std::string& shown) {
  std::string text;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != '\\' || i + 1 == shown.size()) {
      text += shown[i];
      continue;
    }
    const char next = shown[i + 1];
    if (next == 't' || next == 'n' || next == 'r' || next == '\\') {
      text += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
      ++i;
    } else if (next == 'x' && i + 3 < shown.size()) {
      text += char(std::stoi(shown.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      text += '\\';
    }
  }
  return text;
}

TEST(TextFields, EscapedFieldsStayOnOneLineAndInOneColumn) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Office MFP", "Office MFP"},
      {"a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\e"},
      // A path reads as a path; a backslash is doubled only where what
      // follows could read as an escape: t, n, r, x, a backslash, or a byte
      // shown escaped.
      {"C:\\Windows\\x.dll", "C:\\Windows\\\\x.dll"},
      {"tab\\t", "tab\\\\t"},
      {"\\x00", "\\\\x00"},
      {"\\\\?\\usb", "\\\\\\?\\usb"},
      {"a\\\t", "a\\\\\\t"},
      {"b\\\xfe", "b\\\\\\xfe"},
      {"dir\\", "dir\\"},
      {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
      {"Bad\xfeName\xc3", "Bad\\xfeName\\xc3"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Escaped(c.text), c.shown);
    EXPECT_EQ(ReadBack(c.shown), c.text) << c.shown;
  }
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
