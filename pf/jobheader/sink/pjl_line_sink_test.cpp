#include "jobheader/sink/pjl_line_sink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "jobheader/testing/pjl_checker.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::CheckPjlLines;
using PjlSink = velwin::testing::SysRootTest;

// Writes one line with each writer in turn and returns the text.
struct SinkRun {
  std::string out;
  CPjlLineSink sink;
  SinkRun(PjlStyle style, bool utf8, std::string_view lineEnd = "\n") : sink(out, style, utf8, lineEnd) {}
};

TEST_F(PjlSink, LineFormsPerStyle) {
  struct Case {
    PjlStyle style;
    const char* expected;
  };
  const Case cases[] = {
      {0, ""},
      {1, "@JOAU=alice\n@TSCR=5\n@FCSS=OFF\n"},
      {2, "@PJL SET RESOLUTION=600\n@PJL SET RENDERMODE=\"COLOR\"\n@PJL SET COPIES=-0007\n"
          "@PJL SET JOBNAME=\"Report\"\n"},
      {3, "@PJL SET RESOLUTION=600\n@PJL SET RENDERMODE=\"COLOR\"\n@PJL SET COPIES=-0007\n"
          "@PJL SET JOBNAME=\"Report\"\n@PJL SET JOBATTR=\"@JOAU=alice\"\n@PJL SET JOBATTR=\"@TSCR=5\"\n"
          "@PJL SET JOBATTR=\"@FCSS=OFF\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    SinkRun r(c.style, false);
    r.sink.WriteSet("RESOLUTION", PjlText::Ansi("600"), false);
    r.sink.WriteSet("RENDERMODE", u"COLOR", true);
    r.sink.WriteSetNumberText("COPIES", "-0007");
    r.sink.WriteJobName(u"Report");
    r.sink.WriteJobAttr("JOAU", PjlText::Ansi("alice"));
    r.sink.WriteJobAttrNumber("TSCR", 5);
    r.sink.WriteJobAttrRaw("@FCSS=OFF");
    EXPECT_EQ(r.out, c.expected);
    EXPECT_TRUE(CheckPjlLines(r.out, c.style, "\n").ok) << CheckPjlLines(r.out, c.style, "\n").error;
  }
}

TEST_F(PjlSink, EmptyValuesAndFrame) {
  SinkRun r(3, false, "\r\n");
  EXPECT_TRUE(r.sink.WriteJobAttr("ACID", u""));
  EXPECT_TRUE(r.sink.WriteUel());
  EXPECT_TRUE(r.sink.WriteCommand("@PJL EOJ"));
  EXPECT_EQ(r.out, "@PJL SET JOBATTR=\"@ACID=\"\r\n\x1B%-12345X@PJL EOJ\r\n");
  // An empty unquoted value, or an empty raw text, writes nothing.
  EXPECT_FALSE(r.sink.WriteSet("DUPLEX", u"", false));
  EXPECT_EQ(r.sink.WriteJobAttrRaw(""), 0);
  EXPECT_FALSE(r.sink.WriteCommand("@PJL EOJ\r\n@PJL X"));
}

TEST_F(PjlSink, CommentsAndJobInformationInEveryStyle) {
  for (PjlStyle style : {1, 2, 3}) {
    SinkRun r(style, false, "\r\n");
    EXPECT_TRUE(r.sink.WriteComment("DATE", u"03/04/2025"));
    EXPECT_TRUE(r.sink.WriteComment("DNAME", u"A plain = name"));
    EXPECT_TRUE(r.sink.WriteJobInfo("JOBCLIENTID", u"id-42"));
    // A quote in a comment opens a string a strict reader never sees
    // closed; the job information value is unquoted and ends at a blank.
    EXPECT_FALSE(r.sink.WriteComment("DNAME", u"A \"quoted\" = name"));
    EXPECT_EQ(r.sink.LastReject(), PjlReject::kQuote);
    EXPECT_FALSE(r.sink.WriteInfoComment("PDLTYPE", u"PDL[\"x\"]"));
    for (const char16_t* bad : {u"a\"b", u"id 42", u"1;2", u"a=b", u""}) {
      EXPECT_FALSE(r.sink.WriteJobInfo("JOBCLIENTID", bad));
    }
    EXPECT_FALSE(r.sink.WriteComment("DNAME", u"x\ny"));
    EXPECT_EQ(r.out,
              "@PJL COMMENT DATE=03/04/2025\r\n@PJL COMMENT DNAME=A plain = name\r\n"
              "@PJL JOBINFO JOBCLIENTID=id-42\r\n");
    EXPECT_TRUE(CheckPjlLines(r.out, style, "\r\n").ok);
  }
  SinkRun none(0, false);
  EXPECT_FALSE(none.sink.WriteComment("DATE", u"x"));
}

TEST_F(PjlSink, MarkAndAttributeComments) {
  SinkRun r(3, false);
  EXPECT_TRUE(r.sink.WriteCommentWord("TVTbegin"));
  EXPECT_TRUE(r.sink.WriteCommentQuoted("OID_ATT_DEFAULT_MEDIUM_COLOUR", u"White"));
  EXPECT_EQ(r.out, "@PJL COMMENT TVTbegin\n@PJL COMMENT OID_ATT_DEFAULT_MEDIUM_COLOUR \"White\";\n");
  EXPECT_TRUE(CheckPjlLines(r.out, 3, "\n").ok);
  for (const char16_t* bad : {u"a\"b", u"x\n@PJL EOJ", u"\x1B"}) {
    EXPECT_FALSE(r.sink.WriteCommentQuoted("OID_ATT_DEFAULT_MEDIUM_COLOUR", bad));
  }
  for (const char* bad : {"TVT begin", "", "x=y", "a\nb"}) EXPECT_FALSE(r.sink.WriteCommentWord(bad)) << bad;
  EXPECT_FALSE(r.sink.WriteCommentQuoted("bad name", u"White"));
  EXPECT_EQ(r.out.size(), 74u) << "nothing more was written";
  SinkRun none(0, false);
  EXPECT_FALSE(none.sink.WriteCommentWord("TVTend"));
}

// A number goes out as it was set: "007" is the device's "007", not "7".
TEST_F(PjlSink, NumbersKeepTheirText) {
  SinkRun r(3, false);
  for (const char* bad : {"", "-", "+5", " 5", "5 ", "0x10", "5;", "99999999999999999999", "1e3", "5\n@PJL", "--5",
                          "5-"}) {
    EXPECT_FALSE(r.sink.WriteSetNumberText("COPIES", bad)) << bad;
    EXPECT_EQ(r.sink.LastReject(), PjlReject::kNotNumber) << bad;
    EXPECT_FALSE(r.sink.WriteJobAttrNumberText("MDOC", bad)) << bad;
    EXPECT_EQ(r.sink.LastReject(), PjlReject::kNotNumber) << bad;
  }
  EXPECT_TRUE(r.sink.WriteSetNumberText("COPIES", "012"));
  EXPECT_TRUE(r.sink.WriteJobAttrNumberText("PBAH", "-05"));
  EXPECT_EQ(r.out, "@PJL SET COPIES=012\n@PJL SET JOBATTR=\"@PBAH=-05\"\n");
  EXPECT_EQ(ParsePjlNumber("-0007"), -7);
  EXPECT_EQ(ParsePjlNumber("9223372036854775807"), INT64_MAX);
  EXPECT_FALSE(ParsePjlNumber("9223372036854775808"));
}

// C1 controls (NEL among them) and the Unicode line and paragraph
// separators end a line for some readers: no writer lets them through, in
// a UTF-8 job or another.
TEST_F(PjlSink, UnicodeLineEndsAreControls) {
  for (bool utf8 : {true, false}) {
    SinkRun r(3, utf8);
    for (const char16_t* bad : {u"a\u0085b", u"\u0080", u"a\u009F", u"a\u2028b", u"\u2029"}) {
      EXPECT_FALSE(r.sink.WriteJobAttr("DOCN", bad));
      EXPECT_FALSE(r.sink.WriteComment("DNAME", bad));
      EXPECT_FALSE(r.sink.WriteJobName(bad));
      EXPECT_FALSE(r.sink.WriteSet("RENDERMODE", bad, true));
    }
    EXPECT_FALSE(r.sink.WriteJobAttr("DOCN", PjlText::Utf8("a\xC2\x85")));
    EXPECT_FALSE(r.sink.WriteJobAttr("DOCN", PjlText::Utf8("\xE2\x80\xA8")));
    EXPECT_EQ(r.out, "");
  }
  // Their neighbours are text.
  SinkRun r(3, true);
  EXPECT_TRUE(r.sink.WriteJobAttr("DOCN", u"\u00A0\u2027"));
  EXPECT_EQ(r.out, "@PJL SET JOBATTR=\"@DOCN=\xC2\xA0\xE2\x80\xA7\"\n");
}

TEST_F(PjlSink, UnquotedValuesStayPlainKeywords) {
  SinkRun r(3, false);
  for (const char16_t* bad : {u"ON OFF", u"A=B", u"\"x\"", u"a@b", u"x;y", u"\u00E9"}) {
    EXPECT_FALSE(r.sink.WriteSet("DUPLEX", bad, false));
  }
  EXPECT_TRUE(r.sink.WriteSet("ECONOMODE", u"MODE3.5-x_y+", false));
  EXPECT_EQ(r.out, "@PJL SET ECONOMODE=MODE3.5-x_y+\n");
}

TEST_F(PjlSink, NamesAndCodesComeFromTheCode) {
  SinkRun r(3, false);
  EXPECT_FALSE(r.sink.WriteSet("duplex", u"ON", false));
  EXPECT_FALSE(r.sink.WriteSet("A B", u"ON", false));
  EXPECT_FALSE(r.sink.WriteJobAttr("J", u"x"));
  EXPECT_FALSE(r.sink.WriteJobAttr("JOAU\"", u"x"));
  EXPECT_FALSE(r.sink.WriteJobAttr("ABCDEFGHI", u"x"));
  EXPECT_EQ(r.sink.LastReject(), PjlReject::kBadName);
  EXPECT_TRUE(r.sink.WriteJobAttr("FAECM", u"ON"));
  EXPECT_EQ(r.out, "@PJL SET JOBATTR=\"@FAECM=ON\"\n");
}

TEST_F(PjlSink, AtAndEqualsInsideAttributeValuesStay) {
  SinkRun r(3, false);
  EXPECT_TRUE(r.sink.WriteJobAttr("MSIP", u"a@b=c"));
  EXPECT_EQ(r.out, "@PJL SET JOBATTR=\"@MSIP=a@b=c\"\n");
}

TEST_F(PjlSink, FallbackReplacesAFailingValue) {
  SinkRun r(3, false);
  EXPECT_TRUE(r.sink.WriteJobAttr("OCSN", u"bad\r\nname", PjlText::Ansi("UnknownUser")));
  EXPECT_EQ(r.out, "@PJL SET JOBATTR=\"@OCSN=UnknownUser\"\n");
}

TEST_F(PjlSink, LinesAreBounded) {
  SinkRun r(3, false);
  const std::string prefix = "@PJL SET JOBATTR=\"@DOCN=";
  const size_t room = CPjlLineSink::kMaxLineBytes - prefix.size() - 1;
  EXPECT_TRUE(r.sink.WriteJobAttr("DOCN", PjlText::Ansi(std::string(room, 'd'))));
  EXPECT_EQ(r.out.size(), CPjlLineSink::kMaxLineBytes + 1);
  EXPECT_FALSE(r.sink.WriteJobAttr("DOCN", PjlText::Ansi(std::string(room + 1, 'd'))));
  EXPECT_EQ(r.sink.LastReject(), PjlReject::kTooLong);
  EXPECT_EQ(r.out.size(), CPjlLineSink::kMaxLineBytes + 1) << "nothing of the long line";
}

TEST_F(PjlSink, OutputCodePages) {
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  const std::u16string kanji = u"\u6587\u66F8";
  {
    SinkRun r(3, false);
    EXPECT_TRUE(r.sink.WriteJobAttr("DOCN", kanji));
    EXPECT_EQ(r.out, "@PJL SET JOBATTR=\"@DOCN=\x95\xB6\x8F\x91\"\n");
    // A lead byte before a quote is no 932 text: refused before any byte
    // check could take the quote for a trail byte.
    EXPECT_FALSE(r.sink.WriteJobAttr("DOCN", PjlText::Ansi("\x95\xB6\x95\x22")));
    // A character the ANSI page lacks is refused, not turned into '?'.
    EXPECT_FALSE(r.sink.WriteJobAttr("DOCN", u"\u00E9\u0416\U0001F600"));
    EXPECT_EQ(r.sink.LastReject(), PjlReject::kNotEncodable);
  }
  {
    SinkRun r(3, true);
    EXPECT_TRUE(r.sink.WriteJobAttr("DOCN", kanji));
    EXPECT_TRUE(r.sink.WriteJobAttr("DOCN", PjlText::Ansi("\x95\xB6")));
    EXPECT_TRUE(r.sink.WriteJobAttr("DOCN", PjlText::Utf8("\xE6\x96\x87")));
    EXPECT_EQ(r.out,
              "@PJL SET JOBATTR=\"@DOCN=\xE6\x96\x87\xE6\x9B\xB8\"\n"
              "@PJL SET JOBATTR=\"@DOCN=\xE6\x96\x87\"\n"
              "@PJL SET JOBATTR=\"@DOCN=\xE6\x96\x87\"\n");
    EXPECT_FALSE(r.sink.WriteJobAttr("DOCN", PjlText::Utf8("\xC3\x28")));
    EXPECT_FALSE(r.sink.WriteJobAttr("DOCN", std::u16string(1, char16_t(0xD800))));
  }
}

TEST_F(PjlSink, RawAttributeTextGoesLineByLine) {
  SinkRun r(3, false);
  EXPECT_EQ(r.sink.WriteJobAttrRaw("@HOST=pc1\n@ADDR=10.0.0.1\r\nJOAU=x\n@X=y\n@LUNA=a\"b\n@PJL EOJ\n@SSNA=last"), 3);
  EXPECT_EQ(r.out,
            "@PJL SET JOBATTR=\"@HOST=pc1\"\n@PJL SET JOBATTR=\"@ADDR=10.0.0.1\"\n"
            "@PJL SET JOBATTR=\"@SSNA=last\"\n");
}

TEST_F(PjlSink, StoredAttributeLinesPassOnlyInTheirOwnForm) {
  for (PjlStyle style : {1, 3}) {
    SinkRun r(style, false, "\r\n");
    const std::string stored =
        "@PJL SET JOBATTR=\"@FXNO=0123\"\n"
        "@PJL SET JOBATTR=\"@FXNA=Smith\"\r\n"
        "@PJL ENTER LANGUAGE=PCLXL\n"
        "@PJL SET JOBATTR=\"@FXNA=a\"b\"\n"
        "@PJL SET JOBATTR=\"@FXNA=x\x1B%-12345X\"\n"
        "@PJL SET DUPLEX=ON\n"
        "@PJL SET JOBATTR=\"@fxna=x\"\n"
        "@PJL SET JOBATTR=\"@FXNA=unterminated\n"
        "@PJL SET JOBATTR=\"@FXRC=tail\"";
    EXPECT_EQ(r.sink.AppendJobAttrLines(stored), 2);
    EXPECT_EQ(r.out, "@PJL SET JOBATTR=\"@FXNO=0123\"\r\n@PJL SET JOBATTR=\"@FXNA=Smith\"\r\n");
  }
  SinkRun none(0, false);
  EXPECT_EQ(none.sink.AppendJobAttrLines("@PJL SET JOBATTR=\"@FXNO=1\"\n"), 0);
  EXPECT_EQ(none.out, "");
}

// Hostile values through every writer that copies a value: whatever the
// value, the output holds at most the one line the writer owns, every line
// passes the checker, and no line starts a command the writer did not make.
TEST_F(PjlSink, HostileValuesNeverInjectALine) {
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  const std::string longValue(5000, 'L');
  const std::vector<std::string> narrow = {
      "a\"b",  "\"",       "x\ry",  "x\ny",       "x\r\n@PJL SET DUPLEX=ON", "\r\n@PJL ENTER LANGUAGE=PCLXL",
      "\x1B",  "x\x1B%-12345X@PJL EOJ", std::string("a\0b", 3), "\x7F",      longValue,
      "\xC3\x28", "\xFF\xFE", "\x95\xB6\x95\x0A", "\x81",  "\t", "@PJL",
  };
  std::vector<std::u16string> wide = {u"a\"b", u"\r\n@PJL SET X=1", u"\u001B", std::u16string(1, u'\0'),
                                      std::u16string(1, char16_t(0xDC00)), std::u16string(5000, u'W'),
                                      u"\u0085", u"\u2028", u"\u6587\u000A"};
  for (bool utf8 : {false, true}) {
    for (PjlStyle style : {1, 2, 3}) {
      for (const std::string& lineEnd : {std::string("\r\n"), std::string("\n")}) {
        auto check = [&](const std::string& out, int maxLines, const char* what) {
          const auto result = CheckPjlLines(out, style, lineEnd);
          ASSERT_TRUE(result.ok) << what << ": " << result.error;
          // Text such as "@PJL" may stay inside a value, on its writer's
          // one line; it never gets a line of its own.
          ASSERT_LE(static_cast<int>(result.lines.size()), maxLines) << what;
        };
        auto all = [&](const PjlText& value, const std::string& raw) {
          {
            SinkRun r(style, utf8, lineEnd);
            r.sink.WriteSet("RENDERMODE", value, true);
            check(r.out, 1, "quoted SET");
          }
          {
            SinkRun r(style, utf8, lineEnd);
            r.sink.WriteSet("RENDERMODE", value, false);
            check(r.out, 1, "unquoted SET");
          }
          {
            SinkRun r(style, utf8, lineEnd);
            r.sink.WriteJobName(value);
            check(r.out, 1, "job name");
          }
          {
            SinkRun r(style, utf8, lineEnd);
            r.sink.WriteJobAttr("JOAU", value);
            check(r.out, 1, "job attribute");
          }
          {
            SinkRun r(style, utf8, lineEnd);
            r.sink.WriteComment("DNAME", value);
            check(r.out, 1, "comment");
          }
          {
            SinkRun r(style, utf8, lineEnd);
            r.sink.WriteJobInfo("JOBCLIENTID", value);
            check(r.out, 1, "job information");
          }
          {
            SinkRun r(style, utf8, lineEnd);
            r.sink.WriteSetNumberText("COPIES", raw);
            check(r.out, 1, "number");
          }
          {
            SinkRun r(style, utf8, lineEnd);
            const int n = r.sink.WriteJobAttrRaw("@HOST=" + raw);
            check(r.out, n, "raw attribute");
          }
          {
            SinkRun r(style, utf8, lineEnd);
            const int n = r.sink.AppendJobAttrLines("@PJL SET JOBATTR=\"@FXNA=" + raw + "\"\n");
            check(r.out, n, "stored lines");
          }
        };
        for (const auto& v : narrow) {
          SCOPED_TRACE(::testing::Message() << "narrow value of " << v.size() << " bytes, utf8 " << utf8 << " style "
                                          << style);
          all(PjlText::Ansi(v), v);
          all(PjlText::Utf8(v), v);
        }
        for (const auto& v : wide) {
          SCOPED_TRACE(::testing::Message() << "wide value of " << v.size() << " units");
          all(PjlText(v), "x");
        }
      }
    }
  }
}

}  // namespace
}  // namespace Qvpf
