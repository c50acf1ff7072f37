// Scripts read into steps, and the faults named by their line.
#include "ui_script.h"

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "velwin/message.h"
#include "velwin/msgbox.h"
#include "velwin/testing/ui_driver.h"

namespace velui_run {
namespace {

// Blank and "#" lines give no step but still count as lines, so the 16 lines of this script become
// 13 steps that keep their own line numbers.
TEST(UiScript, ReadsEveryVerb) {
  const auto steps = ParseScript(
      "# the basic tab\n\ntab 1\nselect 1130 Long Edge (Left)\nclick 1150\ntype 1401 Alice Smith\n"
      "key tab shift\nkey A ctrl alt\nanswer yes\nwait 700\nsnap basic-1\n  ok  \ncancel\napply\n"
      "menu 1003 &Help Topics\n");
  // An assertion that ends the test here, because the lines below index up to steps[12] and would
  // read past the end of a shorter vector.
  ASSERT_EQ(steps.size(), 13u);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].verb, Verb::kTab);
  EXPECT_EQ(steps[0].number, 1);
  EXPECT_EQ(steps[1].number, 1130);
  // The text runs to the end of the line, inner blanks and parentheses included, without any
  // quoting.
  EXPECT_EQ(steps[1].text, "Long Edge (Left)");
  EXPECT_EQ(steps[3].text, "Alice Smith");
  EXPECT_EQ(steps[4].number, VK_TAB);
  EXPECT_EQ(steps[4].modifiers, unsigned(velwin::testing::kShift));
  // The virtual key code of a letter is its upper-case ASCII code, so a plain character literal
  // serves as the expected value.
  EXPECT_EQ(steps[5].number, 'A');
  EXPECT_EQ(steps[5].modifiers, unsigned(velwin::testing::kControl | velwin::testing::kAlt));
  EXPECT_EQ(steps[6].number, IDYES);
  EXPECT_EQ(steps[7].number, 700);
  EXPECT_EQ(steps[8].text, "basic-1");
  EXPECT_EQ(steps[9].verb, Verb::kOk);
  EXPECT_EQ(steps[9].line, 12);
  EXPECT_EQ(steps[11].verb, Verb::kApply);
  EXPECT_EQ(steps[12].verb, Verb::kMenu);
  EXPECT_EQ(steps[12].number, 1003);
  // The "&" mark stays in the step's text; the parser does not strip it.
  EXPECT_EQ(steps[12].text, "&Help Topics");
}

// The verbs of lists and combo boxes: the list dropped, the wheel turned
// either way, the keys that page through a list.
TEST(UiScript, ReadsTheListVerbs) {
  const auto steps = ParseScript(
      "dropdown 1201\nwheel 1201 -3\nwheel 1102 2\nkey f4\nkey pageup\nkey pagedown\nkey l\n"
      "drag 1201 209 40 209 600\ntree 1007 Paper/Size: A4\n");
  ASSERT_EQ(steps.size(), 9u);
  EXPECT_EQ(steps[7].verb, Verb::kDrag);
  EXPECT_EQ(steps[7].number, 1201);
  // The array follows the script's order X1 Y1 X2 Y2, so "209 40 209 600" puts 40 at index 1 and
  // 600 at index 3.
  EXPECT_EQ(steps[7].drag[0], 209);
  EXPECT_EQ(steps[7].drag[1], 40);
  EXPECT_EQ(steps[7].drag[3], 600);
  EXPECT_EQ(steps[8].verb, Verb::kTree);
  // The path stays one string: the parser splits it neither at the slash nor at the blank after
  // the colon.
  EXPECT_EQ(steps[8].text, "Paper/Size: A4");
  EXPECT_EQ(steps[0].verb, Verb::kDropDown);
  EXPECT_EQ(steps[0].number, 1201);
  EXPECT_EQ(steps[1].verb, Verb::kWheel);
  EXPECT_EQ(steps[1].number, 1201);
  EXPECT_EQ(steps[1].amount, -3);
  EXPECT_EQ(steps[2].amount, 2);
  EXPECT_EQ(steps[3].number, VK_F4);
  // Windows names page up VK_PRIOR and page down VK_NEXT.
  EXPECT_EQ(steps[4].number, VK_PRIOR);
  EXPECT_EQ(steps[5].number, VK_NEXT);
  // The script has a small l here; letters are folded to upper case to become a key code.
  EXPECT_EQ(steps[6].number, 'L');
}

TEST(UiScript, FaultsNameTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  for (const Case& c : {
           // Every entry spells out Case because the loop cannot deduce an element type from bare
           // nested braces. Where a valid or skipped line comes first, the fault must name the
           // later line. In the last entry \xC3 opens a two-byte UTF-8 sequence, but \x28 is no
           // continuation byte.
           Case{"press 1", "line 1: unknown verb: press"},
           Case{"ok\nclick", "line 2: click needs a number"},
           Case{"click x12", "line 1: click must be a whole number"},
           Case{"click 70000", "line 1: click"},
           Case{"select 1001", "line 1: select needs a text"},
           Case{"menu 1001", "line 1: menu needs a text"},
           Case{"menu", "line 1: menu needs a number"},
           Case{"ok now", "line 1: ok takes nothing more: now"},
           Case{"key", "line 1: key needs a word"},
           Case{"key pgup", "line 1: unknown key: pgup"},
           Case{"key a meta", "line 1: unknown modifier: meta"},
           Case{"answer maybe", "line 1: unknown answer: maybe"},
           Case{"snap ../x", "line 1: a snapshot name takes letters"},
           Case{"\n# note\nsnap a/b", "line 3: a snapshot name"},
           Case{"dropdown", "line 1: dropdown needs a number"},
           Case{"dropdown 1201 now", "line 1: dropdown takes nothing more: now"},
           Case{"wheel 1201", "line 1: wheel needs a text"},
           Case{"wheel 1201 0", "line 1: wheel needs a number of notches other than 0"},
           Case{"wheel 1201 down", "line 1: wheel must be a whole number"},
           Case{"wheel 1201 -500", "line 1: wheel"},
           Case{"drag 1201 1 2 3", "line 1: drag takes four numbers: X1 Y1 X2 Y2"},
           Case{"drag 1201 1 2 3 4 5", "line 1: drag takes four numbers"},
           Case{"drag 1201 1 2 -3 4", "line 1: drag: "},
           Case{"tree 1007", "line 1: tree needs a text"},
           Case{"ok\nselect 1140 \x01x", "line 2: not a line of text (it holds the control byte \\x01)"},
           Case{"type 1140 \xC3\x28", "line 1: not a line of text (it is not UTF-8)"},
       }) {
    try {
      ParseScript(c.script);
      // Reached when nothing was thrown; it records the failure without ending the test, so the
      // remaining scripts are still tried.
      ADD_FAILURE() << c.script << ": accepted";
    } catch (const velcli::Failure& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.script << ": " << e.what();
    }
  }
}

TEST(UiScript, ReadsThePointerVerbsAndTheDialogAnswers) {
  const auto steps = ParseScript(
      "click 1150 12 7\nclick 1150\ndclick 1201\nrclick 1202\nhover 1203\nfile C:\\Forms\\a b.frm\nfile cancel\n"
      "color 0080FF\ncolor cancel\nfont DejaVu Sans 12 italic bold\nfont Tahoma 9\nfont cancel\n");
  ASSERT_EQ(steps.size(), 12u);
  EXPECT_TRUE(steps[0].at_point);
  EXPECT_EQ(steps[0].x, 12);
  EXPECT_EQ(steps[0].y, 7);
  EXPECT_FALSE(steps[1].at_point) << "the centre, by the keyboard as before";
  EXPECT_EQ(steps[2].verb, Verb::kDoubleClick);
  EXPECT_EQ(steps[3].verb, Verb::kRightClick);
  EXPECT_EQ(steps[4].verb, Verb::kHover);
  EXPECT_EQ(steps[4].number, 1203);
  // The doubled backslashes are C++ escapes; the script holds single ones. The blank in the file
  // name needs no quotes.
  EXPECT_EQ(steps[5].text, "C:\\Forms\\a b.frm");
  EXPECT_FALSE(steps[5].cancel);
  EXPECT_TRUE(steps[6].cancel);
  // 0080FF is red 00, green 80, blue FF; a COLORREF is laid out as 0x00BBGGRR, which gives
  // 0xFF8000.
  EXPECT_EQ(steps[7].color, 0xFF8000u) << "a COLORREF: red in the low byte";
  EXPECT_TRUE(steps[8].cancel);
  // The face may hold blanks: the size ends it, and the style words after the size come in either
  // order, here italic before bold.
  EXPECT_EQ(steps[9].text, "DejaVu Sans");
  EXPECT_EQ(steps[9].points, 12);
  EXPECT_TRUE(steps[9].bold);
  EXPECT_TRUE(steps[9].italic);
  EXPECT_EQ(steps[10].text, "Tahoma");
  EXPECT_FALSE(steps[10].bold);
  EXPECT_TRUE(steps[11].cancel);

  struct Case {
    const char* script;
    const char* message;
  };
  for (const Case& c : {
           // A click takes no point or exactly two numbers, so one or three are refused. "font 12
           // bold" has a size but no face, while "font Tahoma big" has a word in the size's place
           // and so gets the whole-number message.
           Case{"click 1150 12", "line 1: a point is two numbers"},
           Case{"click 1150 1 2 3", "line 1: a point is two numbers"},
           Case{"click 1150 a 2", "line 1: X must be a whole number"},
           Case{"hover", "line 1: hover needs a number"},
           Case{"dclick 1 2", "line 1: dclick takes nothing more"},
           Case{"color red", "line 1: a colour is RRGGBB"},
           Case{"color 12345", "line 1: a colour is RRGGBB"},
           Case{"font Tahoma", "line 1: a font is FACE SIZE"},
           Case{"font 12 bold", "line 1: a font is FACE SIZE"},
           Case{"font Tahoma big", "line 1: SIZE must be a whole number"},
           Case{"font Tahoma 0", "line 1: a font's size is at least 1 point"},
           Case{"file", "line 1: file needs a word"},
       }) {
    try {
      ParseScript(c.script);
      ADD_FAILURE() << c.script << ": accepted";
    } catch (const velcli::Failure& e) {
      // The script and the full message are printed on a mismatch, since the loop gives the
      // entries no names.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.script << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace velui_run
