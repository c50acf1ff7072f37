/*
 * Checks the conditions that CTarget::Create builds from a feature name and a short text, where
 * the leading sign picks the kind or the mode and the rest becomes the body. Most tests are tables
 * that make one target per row and ask it a single question: does an option match, does a text's
 * length match, or what becomes of a list of options. Targets answer from an in-memory view, so a
 * test sets committed and tentative options there before asking. Two tests alter the view between
 * calls on one target, to tell what is read afresh from what is kept.
 */
#include "constraint/condition/target.h"

#include <gtest/gtest.h>

#include "constraint/testing/fake_view.h"

namespace Qvpf {
namespace {

using testing::FakeView;

// Googletest builds a new fixture for each test, so options that one test changes in view_ do not
// reach the next.
class ConditionTest : public ::testing::Test {
 protected:
  ConditionTest() {
    testing::AddPapers(&view_);
    // SameAsPaperSize is both a listed option and the committed one; the CURRENT_OUTPUTPAPERSIZE
    // row and the OutputPaperSize test depend on this.
    view_.features["OutputPaperSize"] = {{"SameAsPaperSize", "A4", "A3", "A5"}, "SameAsPaperSize", {}, {}};
    view_.features["Copies"] = {{}, "1", {}, {}};
    view_.features["Staple"] = {{"None", "Left", "Right"}, "None", {"None"}, {}};
  }
  // The target is given the address of view_, not a copy, so later edits to the view can show in a
  // target that already exists. The description argument is null, so these conditions have to work
  // from the view alone.
  std::unique_ptr<CTarget> Make(const std::string& feature, const std::string& text) {
    return CTarget::Create(feature, text, nullptr, &view_);
  }
  FakeView view_;
};

// The sign is cut off and a following "!" becomes the negated flag, so ".!LIST(A4,A3)" keeps only
// "LIST(A4,A3)". Outer parentheses go only when they enclose the whole body: ".(A4)" becomes "A4",
// but ".(A4)+(A3)" stays as it is because its first parenthesis closes before the end. Empty text
// is still a target, of kind 1 with an empty body.
TEST_F(ConditionTest, ClassAndParsedBody) {
  struct Case {
    const char* text;
    int kind;
    const char* body;
    int mode;
    bool negated;
  } cases[] = {
      {".A4", 1, "A4", 0, false},
      {".!LIST(A4,A3)", 1, "LIST(A4,A3)", 0, true},
      {"*B", 1, "B", 2, false},
      {"-B", 1, "B", 1, false},
      {"#>-5", 4, ">-5", 0, false},
      {"#RANGE(1,99)", 4, "RANGE(1,99)", 0, false},
      {"$!>0", 3, ">0", 0, true},
      {"&A4", 2, "A4", 0, false},
      {":OPEN", 6, "OPEN", 0, false},
      {"^>=WIDTH(2100)", 5, ">=WIDTH(2100)", 0, false},
      {"^>WIDTH?(SHORTEDGE(PaperSize)-1)", 5, ">WIDTH?(SHORTEDGE(PaperSize)-1)", 0, false},
      {".!@M", 1, "@M", 0, true},
      {".(A4)", 1, "A4", 0, false},
      {".(A4)+(A3)", 1, "(A4)+(A3)", 0, false},
      {".!(A4+A3)", 1, "A4+A3", 0, true},
      {"", 1, "", 0, false},
  };
  for (const auto& c : cases) {
    auto t = Make("PaperSize", c.text);
    EXPECT_EQ(t->Kind(), c.kind) << c.text;
    EXPECT_EQ(t->Text(), c.body) << c.text;
    EXPECT_EQ(t->GetMode(), c.mode) << c.text;
    EXPECT_EQ(t->IsNegated(), c.negated) << c.text;
  }
  // A macro has the same kind number as a plain option condition, so IsMacro is what tells them
  // apart, also behind a negation.
  EXPECT_TRUE(Make("PaperSize", ".!@M")->IsMacro());
  EXPECT_FALSE(Make("PaperSize", "#>-5")->IsMacro());
}

// In ".A4+B*C" the product takes in B alone: read strictly from the left, (A4+B)*C would refuse
// A4. Number rows read a text without a leading decimal as 0, so "abc" passes ">=0" and fails
// ">=10", while "0x10" and "inf" as limits are 0 and refuse 5. An empty comparison is false, which
// is why "#!" is true.
TEST_F(ConditionTest, OptionMatches) {
  struct Case {
    const char* feature;
    const char* text;
    const char* option;
    bool matches;
  } cases[] = {
      {"PaperSize", ".A4", "A4", true},        {"PaperSize", ".A4", "A3", false},
      {"PaperSize", ".!A4", "A3", true},       {"PaperSize", ".!A4", "A4", false},
      {"PaperSize", ".LIST(A4,A3)", "A3", true}, {"PaperSize", ".LIST(A4,A3)", "A5", false},
      {"PaperSize", ".A4+A3", "A3", true},     {"PaperSize", ".A4+A3", "A5", false},
      {"PaperSize", ".LIST(A4,A3)-A3", "A4", true}, {"PaperSize", ".LIST(A4,A3)-A3", "A3", false},
      {"PaperSize", ".(A4+A3)*!A4", "A3", true}, {"PaperSize", ".(A4+A3)*!A4", "A4", false},
      {"PaperSize", ".!(A4+A3)", "A5", true},  {"PaperSize", ".!(A4+A3)", "A4", false},
      {"PaperSize", ".(A4)+(A3)", "A3", true},
      {"PaperSize", ".A4+B*C", "A4", true},
      {"PaperSize", ".CURRENT", "A4", true},   {"PaperSize", ".CURRENT", "A3", false},
      {"PaperSize", ".DEFAULT", "A4", true},   {"Staple", ".DEFAULT", "None", true},
      {"Staple", ".LIST(DEFAULT,Left)", "Left", true},
      {"PaperSize", ".CURRENT_OUTPUTPAPERSIZE", "SameAsPaperSize", true},
      {"PaperSize", ".USER_PAPERSIZE", "Mine", true},
      {"Nothing", ".DEFAULT", "DEFAULT", false},
      // An operator inside a name never loops back into a combination.
      {"PaperSize", ".LIST(A-B,C)", "A-B", true},
      {"PaperSize", "#RANGE(1,99)", "1", true}, {"PaperSize", "#RANGE(1,99)", "50", true},
      {"PaperSize", "#RANGE(1,99)", "99", true}, {"PaperSize", "#RANGE(1,99)", "100", false},
      {"PaperSize", "#>-5", "-4", true},       {"PaperSize", "#>-5", "-5", false},
      {"PaperSize", "#<=2.5", "2.5", true},    {"PaperSize", "#<2.5", "2.5", false},
      {"PaperSize", "#>=10", "abc", false},    {"PaperSize", "#>=0", "abc", true},
      {"PaperSize", "#", "1", false},          {"PaperSize", "#!", "1", true},
      {"PaperSize", "#<0x10", "5", false},     {"PaperSize", "#<inf", "5", false},
  };
  // USER_PAPERSIZE is tested against this list, so "Mine" matches although it is a user's paper
  // and not the current option.
  view_.userPapers = {"Mine"};
  view_.SetOption("PaperSize", "A3");  // tentative: CURRENT reads the committed one
  for (const auto& c : cases)
    EXPECT_EQ(Make(c.feature, c.text)->Matches(c.option), c.matches) << c.feature << " " << c.text << " " << c.option;
}

// The "&" kind looks at the committed option, A4 at first, and so gives the same answer for A3 and
// A4 as arguments. The same target turns false once the commit is A5, which shows that the option
// is read on each call and not stored at creation.
TEST_F(ConditionTest, PreviousOptionIgnoresTheNewOption) {
  auto t = Make("PaperSize", "&A4");
  EXPECT_TRUE(t->Matches("A3"));
  EXPECT_TRUE(t->Matches("A4"));
  view_.features["PaperSize"].committed = "A5";
  EXPECT_FALSE(t->Matches("A4"));
  EXPECT_TRUE(Make("PaperSize", "&!A4")->Matches("A4"));
}

// Lengths count characters, so "12345678" just meets ">=8". The "!" has no effect on a length
// test: "$!>0" gives the same answers as "$>0". A body without a comparison accepts the text, and
// a negative limit such as "-1" accepts none of the eight characters of "anything".
TEST_F(ConditionTest, TextLength) {
  struct Case {
    const char* text;
    const char16_t* value;
    bool matches;
  } cases[] = {
      {"$>0", u"x", true},         {"$>0", u"", false},       {"$>=8", u"12345678", true},
      {"$>=8", u"1234567", false}, {"$!>0", u"x", true},      {"$!>0", u"", false},
      {"$>-1", u"anything", false}, {"$<3", u"ab", true},     {"$<=2", u"abc", false},
      {"$", u"", true},            {"$abc", u"x", true},
  };
  for (const auto& c : cases) {
    auto t = Make("JobName", c.text);
    EXPECT_EQ(t->MatchesLength(c.value), c.matches) << c.text;
    // A length condition refuses any question about an option, even in the rows whose length test
    // succeeds.
    EXPECT_FALSE(t->Matches("x"));
  }
}

// ApplyTo edits the list in place according to the mode. "+" appends only what is missing, so A4
// plus LIST(A3,A4) gives A4, A3. "-" takes out the first occurrence only, leaving the second A4.
// "*" keeps the common options in the order of the list, not of the condition. A negated list
// yields the feature's other options, and a number condition leaves the list as it was.
TEST_F(ConditionTest, OptionSetsAndModes) {
  struct Case {
    const char* text;
    std::vector<std::string> start;
    std::vector<std::string> result;
  } cases[] = {
      {".!LIST(A4,A3)", {}, {"A5", "Letter", "Rot", "Wide", "Narrow", "Odd"}},
      {".LIST(A4,,A3", {}, {"A4"}},  // the scan stops where no "," or ")" follows
      {"+LIST(A3,A4)", {"A4"}, {"A4", "A3"}},
      {"-A4", {"A4", "A3", "A4"}, {"A3", "A4"}},
      {"*LIST(A3,A5)", {"A4", "A5", "A3"}, {"A5", "A3"}},
      {".LIST(A4,A3)-A3", {}, {"A4"}},
      {".A5+LIST(A4,A3)*A3", {}, {"A5", "A3"}},
      {"#>1", {"A4"}, {"A4"}},
      {"^>=WIDTH(2100)", {}, {"A4", "A3", "Letter", "Rot", "Odd"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> list = c.start;
    Make("PaperSize", c.text)->ApplyTo(&list);
    EXPECT_EQ(list, c.result) << c.text;
  }
}

// SameAsPaperSize stands for the tentative paper, here A3. It therefore joins a result that
// contains A3 and matches ".A3" but not ".A5". The last step shows that the extra entry belongs to
// OutputPaperSize and is not added for PaperSize.
TEST_F(ConditionTest, OutputPaperSizeSameAsPaperSize) {
  view_.SetOption("PaperSize", "A3");
  std::vector<std::string> list;
  Make("OutputPaperSize", ".LIST(A3,A5)")->ApplyTo(&list);
  EXPECT_EQ(list, (std::vector<std::string>{"A3", "A5", "SameAsPaperSize"}));
  EXPECT_TRUE(Make("OutputPaperSize", ".A3")->Matches("SameAsPaperSize"));
  EXPECT_FALSE(Make("OutputPaperSize", ".A5")->Matches("SameAsPaperSize"));
  list.clear();
  Make("PaperSize", ".LIST(A3,A5)")->ApplyTo(&list);
  EXPECT_EQ(list, (std::vector<std::string>{"A3", "A5"}));
}

// Sizes go by the option's name, not by the feature, so Staple with "A4" passes a width test. A
// paper without a known size fails both the plain and the negated form. RANGE bounds are
// inclusive: A3 fits with an upper width of 2970 and fails with 2969. The "?" forms can answer
// differently from the plain ones, as the two WIDTH rows for Odd show.
TEST_F(ConditionTest, PaperDimensions) {
  view_.features["Letterish"] = {{"Letter"}, "Letter", {}, {{"Letter", {"2159", "2794"}}}};
  struct Case {
    const char* feature;
    const char* text;
    const char* option;
    bool matches;
  } cases[] = {
      {"PaperSize", "^>=WIDTH(2100)", "A4", true},  {"PaperSize", "^>WIDTH(2100)", "A4", false},
      {"PaperSize", "^<=LENGTH(2970)", "A4", true}, {"PaperSize", "^>=WIDTH(2100)", "Rot", true},
      {"PaperSize", "^>WIDTH(2100)", "Rot", false}, {"PaperSize", "^<=LENGTH(2970)", "Rot", true},
      {"PaperSize", "^RANGE(1000,1480,2970,4200)", "A4", true},
      {"PaperSize", "^RANGE(1000,1480,2970,4200)", "A3", true},
      {"PaperSize", "^RANGE(1000,1480,2969,4200)", "A3", false},
      {"PaperSize", "^>=RATIO(1.5)", "Wide", true}, {"PaperSize", "^>=RATIO(1.5)", "Narrow", false},
      {"PaperSize", "^>(1000,1400)", "Wide", false}, {"PaperSize", "^>(999,1400)", "Wide", true},
      {"PaperSize", "^<=(2100,2970)", "A4", true},  {"PaperSize", "^<(2100,2970)", "A4", false},
      {"PaperSize", "^>=WIDTH?(2150)", "Odd", false}, {"PaperSize", "^>=WIDTH(2150)", "Odd", true},
      {"PaperSize", "^!>=WIDTH(2150)", "Odd", false},
      {"PaperSize", "^>=WIDTH(1)", "Unknown", false}, {"PaperSize", "^!>=WIDTH(1)", "Unknown", false},
      {"Staple", "^>=WIDTH(1)", "A4", true},          {"Staple", "^>=WIDTH(1)", "None", false},
      {"PaperSize", "^", "A4", false},
      {"PaperSize", "^RANGE?(0,0,LONGEDGE(PaperSize),LONGEDGE(PaperSize))", "A4", true},
      {"PaperSize", "^RANGE?(0,0,LONGEDGE(PaperSize),LONGEDGE(PaperSize))", "A3", false},
      {"PaperSize", "^>WIDTH?(SHORTEDGE(Letterish)-1)", "A4", true},
      {"PaperSize", "^>WIDTH?(SHORTEDGE(Letterish)-1)", "A5", false},
      {"PaperSize", "^>WIDTH?(SHORTEDGE(Missing)-1)", "A5", true},  // the word stays: limit 0
      {"PaperSize", "^>=WIDTH?(10*(2+1)", "A5", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Make(c.feature, c.text)->Matches(c.option), c.matches) << c.feature << " " << c.text << " " << c.option;
}

// An edge used in a limit is worked out once per target. Changing Letterish to A3 leaves t as it
// was, while a new target measures against the short edge of A3, 2970, and refuses A4 with its
// 2100. Code that must follow a changed setting needs a new target.
TEST_F(ConditionTest, PaperLimitsFromEdgesAreKept) {
  view_.features["Letterish"] = {{"Letter", "A3"}, "Letter", {}, {{"Letter", {"2159", "2794"}}, {"A3", {"2970", "4200"}}}};
  auto t = Make("PaperSize", "^>WIDTH?(SHORTEDGE(Letterish)-1)");  // limit 2099
  EXPECT_TRUE(t->Matches("A4"));
  view_.SetOption("Letterish", "A3");
  EXPECT_TRUE(t->Matches("A4"));  // still 2099
  EXPECT_FALSE(Make("PaperSize", "^>WIDTH?(SHORTEDGE(Letterish)-1)")->Matches("A4"));
}

TEST_F(ConditionTest, LogicCombinationsRebuildAndNestDeeply) {
  std::string text = ".A4";
  // Each round wraps the former text in one more pair of parentheses, giving ".(A4+X0)", then
  // ".((A4+X0)+X1)", up to 200 levels, ten times kMaxNesting.
  for (int i = 0; i < 200; ++i) text = ".(" + text.substr(1) + "+X" + std::to_string(i) + ")";
  auto t = Make("PaperSize", text);
  EXPECT_FALSE(t->Matches("A5"));  // deep nesting gives up instead of failing the stack
  EXPECT_TRUE(Make("PaperSize", ".((A4+A3))")->Matches("A4"));
}

}  // namespace
}  // namespace Qvpf
