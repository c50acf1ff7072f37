// The script reader: values, settings, strings with escapes, expected
// results, and clear errors with their line.
#include <gtest/gtest.h>

#include "script_reader.h"

namespace velgfx::run {
namespace {

TEST(ScriptReader, ReadsCallsValuesAndSettings) {
  const Script s = ReadScript(
      "# comment\n"
      "\n"
      "RQ_Initialize res=600 formatter=0x6200 color=colour temp=C:\\Temp\\\n"
      "RQ_SetAxis 1 0 -0.5 1e2 10 20   # trailing comment\r\n"
      "RQ_SendJobHeader \"\\x1b%-12345X@PJL \\\"A\\\"\\r\\n\"\n"
      "RQ_StartJob 3 => -1\n"
      "RQ_Initialize => null\n");
  ASSERT_TRUE(s.error.empty()) << s.error;
  ASSERT_EQ(s.calls.size(), 5u);
  const Call& init = s.calls[0];
  EXPECT_EQ(init.line, 3);
  EXPECT_EQ(init.name, "RQ_Initialize");
  ASSERT_EQ(init.arguments.size(), 4u);
  EXPECT_EQ(init.arguments[1].key, "formatter");
  EXPECT_EQ(init.arguments[1].value.number, 0x6200);
  EXPECT_TRUE(init.arguments[1].value.integer);
  EXPECT_EQ(init.arguments[2].value.kind, Value::Kind::kWord);
  EXPECT_EQ(init.arguments[3].value.text, "C:\\Temp\\");
  const Call& axis = s.calls[1];
  ASSERT_EQ(axis.arguments.size(), 6u);
  EXPECT_EQ(axis.arguments[2].value.number, -0.5);
  // 1e2 and -0.5 are both read by strtod, so integer stays false even where the value is whole.
  EXPECT_FALSE(axis.arguments[2].value.integer);
  EXPECT_EQ(axis.arguments[3].value.number, 100.0);
  // The script holds the escapes as written, and the expected text holds the bytes they stand for.
  EXPECT_EQ(s.calls[2].arguments[0].value.text, "\x1b%-12345X@PJL \"A\"\r\n");
  EXPECT_EQ(s.calls[2].arguments[0].value.kind, Value::Kind::kString);
  EXPECT_EQ(s.calls[3].expect, -1);
  EXPECT_TRUE(s.calls[4].expectNull);
  // Without an arrow expect stays unset, which the reader keeps apart from a written "=> 0".
  EXPECT_FALSE(s.calls[0].expect.has_value());
}

// Each text breaks one rule of the reader, and the message must match word for word. Two cases
// fail on their second line, which shows that the line is counted and not fixed at 1.
TEST(ScriptReader, ErrorsNameTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* error;
  } cases[] = {
      {"RQ_StartJob 0\n\"x\"\n", 2, "a line starts with the name of a call"},
      {"RQ_SendJobHeader \"open\n", 1, "string without its closing quote"},
      {"RQ_SendJobHeader \"\\q\"\n", 1, "unknown escape \\q"},
      {"RQ_SendJobHeader \"\\x4\"\n", 1, "\\x needs two hexadecimal digits"},
      {"RQ_StartJob 0 => maybe\n", 1, "=> needs an integer or null"},
      {"RQ_StartJob 0 => 0 1\n", 1, "nothing may follow the expected result"},
      {"RQ_StartJob 0\nRQ_StartPage width=\n", 2, "setting width has no value"},
      {"RQ_StartJob ;\n", 1, "unexpected character"},
  };
  for (const Case& c : cases) {
    const Script s = ReadScript(c.text);
    EXPECT_EQ(s.error, c.error) << c.text;
    EXPECT_EQ(s.errorLine, c.line) << c.text;
  }
  // One character over the limit fails while the line is still being gathered, before it is
  // parsed.
  EXPECT_EQ(ReadScript(std::string(kMaxLine + 1, 'R')).error, "line too long");
}

}  // namespace
}  // namespace velgfx::run
