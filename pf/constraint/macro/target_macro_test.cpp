/*
 * Runs macros from a small description text against a fake view and compares the options they
 * yield. The fixture parses the text, builds the lookup on it and gives the view its papers, two
 * switchable features and description strings; the tests then change the view's settings and
 * evaluate again. The last test goes through RunConstraintMacro instead, with the sample
 * description and no device model manager.
 */
#include "constraint/macro/target_macro.h"

#include <gtest/gtest.h>

#include "constraint/testing/fake_view.h"
#include "description/dxd/lookup/dxd_access.h"
#include "model/testing/model_test_util.h"

namespace Qvpf {
namespace {

// M is defined under both keywords with different results, so a wrong lookup order shows up as A3.
// The other blocks each set up one path: a nested switch without a default, a "$" switch, a
// feature the view lacks, macros inside cases, a macro with no result, and cycles through a case
// and through a result.
const char* const kMacros = R"(*ModelGroup: CorvusA4
*ConstraintMacro: M
{
    *Switch: InputBin
    {
        *Case: LIST(Tray1, Tray2)
        {
            *Return: LIST(A4, Letter)
        }
    }
    *Return: A4
}
*Macro: M
{
    *Return: A3
}
*Macro: OnlyMacro
{
    *Return: A5
}
*ConstraintMacro: Fallthrough
{
    *Switch: InputBin
    {
        *Case: Tray1
        {
            *Switch: Finisher
            {
                *Case: None
                {
                    *Return: Letter
                }
            }
        }
    }
    *Switch: Finisher
    {
        *Case: BFinisher
        {
            *Return: A3
        }
    }
    *Return: A5
}
*ConstraintMacro: Group
{
    *Switch: $ModelGroup
    {
        *Case: CorvusA4
        {
            *Return: LIST(A4, A3)
        }
    }
    *Return: NONE
}
*ConstraintMacro: Absent
{
    *Switch: NoSuchFeature
    {
        *Case: E_FAIL
        {
            *Return: Letter
        }
    }
    *Return: A4
}
*ConstraintMacro: Nested
{
    *Switch: InputBin
    {
        *Case: @Bins
        {
            *Return: A5+A4-A5
        }
        *Case: !LIST(Tray1, Tray2)
        {
            *Return: ^>=WIDTH(2100)
        }
    }
}
*ConstraintMacro: Bins
{
    *Return: Tray1
}
*ConstraintMacro: NoResult
{
    *Switch: InputBin
    {
        *Case: Tray9
        {
            *Return: A4
        }
    }
}
*ConstraintMacro: Loop
{
    *Switch: InputBin
    {
        *Case: @Loop
        {
            *Return: A4
        }
    }
    *Return: A3
}
*ConstraintMacro: LoopA
{
    *Return: @LoopB
}
*ConstraintMacro: LoopB
{
    *Return: @LoopA
}
)";

class MacroTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    SysRootTest::SetUp();
    description_ = testing::DescribeText(kMacros);
    // The lookup works on the parsed description, so it is built after it; the member order below
    // also destroys it first.
    lookup_ = std::make_unique<CDXDAccess>(description_.get());
    testing::AddPapers(&view_);
    view_.features["InputBin"] = {{"Tray1", "Tray2", "Tray3"}, "Tray2", {}, {}};
    view_.features["Finisher"] = {{"None", "BFinisher"}, "None", {}, {}};
    // Keyed by the full keyword, which is what GetSwitchValue builds from "$ModelGroup".
    view_.strings["*ModelGroup:"] = "CorvusA4";
    view_.strings["*Region:"] = "Europe";
  }
  std::unique_ptr<CTarget> Make(const std::string& text, const std::string& feature = "PaperSize") {
    return CTarget::Create(feature, text, lookup_.get(), &view_);
  }
  std::vector<std::string> Result(const std::string& text) {
    std::vector<std::string> out;
    auto t = Make(text);
    EXPECT_TRUE(t->IsMacro()) << text;
    // The marker keeps a failed evaluation apart from one that succeeds with no options, as
    // "@LoopA" does.
    if (!static_cast<CTarget_Macro*>(t.get())->GetResultOptions(&out)) out = {"<failed>"};
    return out;
  }

  std::unique_ptr<CDeviceDescription_PlugIn_bin> description_;
  std::unique_ptr<CDXDAccess> lookup_;
  testing::FakeView view_;
};

using Options = std::vector<std::string>;

// Each row sets both features and names the expected result. For "@Nested" with Tray1, "@Bins"
// yields Tray1, the first case fits and A5+A4-A5 leaves A4; with Tray3 that case misses, the
// negated list fits and the width condition picks the papers. For "@Fallthrough" with Tray1 and
// BFinisher, the inner block has neither a fitting case nor a default, so the second outer switch
// answers A3.
TEST_F(MacroTest, ResultsFollowTheSwitches) {
  struct Case {
    const char* bin;
    const char* finisher;
    const char* macro;
    Options result;
  } cases[] = {
      {"Tray2", "None", "@M", {"A4", "Letter"}},
      {"Tray3", "None", "@M", {"A4"}},
      {"Tray2", "None", "@OnlyMacro", {"A5"}},
      // An inner block without result lets the next switch, then the default, answer.
      {"Tray1", "None", "@Fallthrough", {"Letter"}},
      {"Tray1", "BFinisher", "@Fallthrough", {"A3"}},
      {"Tray3", "None", "@Fallthrough", {"A5"}},
      {"Tray3", "None", "@Group", {"A4", "A3"}},
      {"Tray3", "None", "@Absent", {"Letter"}},
      {"Tray1", "None", "@Nested", {"A4"}},
      {"Tray3", "None", "@Nested", {"A4", "A3", "Letter", "Rot", "Odd"}},
      {"Tray1", "None", "@NoResult", {"<failed>"}},
      {"Tray1", "None", "@Unknown", {"<failed>"}},
      // The innermost level of the cycle fails, so every level takes its default.
      {"Tray1", "None", "@Loop", {"A3"}},
      {"Tray1", "None", "@LoopA", {}},
  };
  for (const auto& c : cases) {
    // All rows share one view, so both settings are written for every row rather than left over
    // from the one before.
    view_.features["InputBin"].committed = c.bin;
    view_.features["Finisher"].committed = c.finisher;
    EXPECT_EQ(Result(c.macro), c.result) << c.macro << " " << c.bin << " " << c.finisher;
  }
}

// The same condition objects are asked again after the settings change, which shows that the macro
// is evaluated on each call and its result is not kept.
TEST_F(MacroTest, MacroConditionsMatchTheTentativeState) {
  auto m = Make(".@M");
  auto notM = Make(".!@M");
  EXPECT_TRUE(m->Matches("Letter"));
  EXPECT_FALSE(notM->Matches("Letter"));
  EXPECT_TRUE(notM->Matches("A5"));
  // Tray3 is not in M's case list, so the default A4 is the result and Letter no longer matches.
  view_.features["InputBin"].committed = "Tray3";
  EXPECT_FALSE(m->Matches("Letter"));
  // The option set here wins over the committed Tray3, and Tray1 brings back the list with Letter.
  view_.SetOption("InputBin", "Tray1");
  EXPECT_TRUE(m->Matches("Letter"));
  // A macro that cannot be evaluated fails, negated or not.
  EXPECT_FALSE(Make(".@NoResult")->Matches("A4"));
  EXPECT_FALSE(Make(".!@NoResult")->Matches("A4"));
  // The entry already in the list shows that a failed evaluation neither clears it nor adds to it.
  std::vector<std::string> list{"X"};
  EXPECT_FALSE(Make(".@NoResult")->CollectOptions(&list));
  EXPECT_EQ(list, Options{"X"});
}

TEST_F(MacroTest, SwitchesAreRecordedAndTheFirstSwitchIsKnown) {
  CMacroSwitchMapHolder map;
  view_.SetSwitchMap(&map);
  view_.features["InputBin"].committed = "Tray1";
  EXPECT_EQ(Result("@Fallthrough"), Options{"Letter"});
  // The inner Finisher switch is recorded along with the outer InputBin one. The second outer
  // switch is not reached, since the inner block already returned Letter.
  EXPECT_EQ(map.GetMap(), (CMacroSwitchMap::Map{{"Finisher", "None"}, {"InputBin", "Tray1"}}));
  // The map is a local and the view outlives it, so the view must let go of it before the test
  // ends.
  view_.SetSwitchMap(nullptr);

  std::string feature, value;
  EXPECT_TRUE(Make(".@Fallthrough")->GetFirstSwitch(&feature, &value));
  EXPECT_EQ(feature, "InputBin");
  EXPECT_EQ(value, "Tray1");
  // The macro is only one term of this condition, yet its first switch is still found. The feature
  // comes back as written, with its "$".
  EXPECT_TRUE(Make(".A4+@Group")->GetFirstSwitch(&feature, &value));
  EXPECT_EQ(feature, "$ModelGroup");
  EXPECT_EQ(value, "CorvusA4");
  // A macro with just a default has no first switch to report.
  EXPECT_FALSE(Make(".@OnlyMacro")->GetFirstSwitch(&feature, &value));
}

TEST_F(MacroTest, RunConstraintMacroOverTheSample) {
  auto sample = testing::DescribeSample();
  std::vector<std::string> out;
  // Without a manager every switch reads "E_FAIL": the defaults answer.
  EXPECT_TRUE(RunConstraintMacro(sample.get(), nullptr, "@CM_PaperSize", "", &out));
  EXPECT_EQ(out, (Options{"A4", "A5", "B5", "Letter", "Legal", "Executive", "A3", "Tabloid"}));
  // Results are appended, so the list is emptied before the next macro.
  out.clear();
  EXPECT_TRUE(RunConstraintMacro(sample.get(), nullptr, "@M_DefaultBin", "OutputBin", &out));
  EXPECT_EQ(out, Options{"CenterTray"});
  EXPECT_FALSE(RunConstraintMacro(sample.get(), nullptr, "@Nope", "", &out));
  EXPECT_FALSE(RunConstraintMacro(sample.get(), nullptr, "A4", "", &out));
  EXPECT_FALSE(RunConstraintMacro(nullptr, nullptr, "@CM_PaperSize", "", &out));
  // The three failing calls above, for an unknown macro, a text that is no macro and a null
  // description, left the earlier result in place.
  EXPECT_EQ(out, Options{"CenterTray"});
}

}  // namespace
}  // namespace Qvpf
