#include "constraint/rule/constraint.h"

#include <gtest/gtest.h>

#include "constraint/macro/target_macro.h"
#include "constraint/testing/fake_view.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "description/globals/module_globals.h"
#include "description/log/log.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using testing::FakeView;
using Fields = std::vector<std::string>;

class RuleTest : public ::testing::Test {
 protected:
  RuleTest() {
    testing::AddPapers(&view_);
    view_.features["OutputPaperSize"] = {{"SameAsPaperSize", "A4", "A3"}, "SameAsPaperSize", {}, {}};
    view_.features["Duplex"] = {{"Off", "On"}, "Off", {"Off"}, {}};
    view_.features["MediaType"] = {{"Plain", "Transparency"}, "Plain", {}, {}};
    view_.features["Staple"] = {{"None", "Left"}, "Left", {"None"}, {}};
    view_.features["JobName"] = {{}, "", {}, {}};
  }
  std::unique_ptr<CConstraintsArray> Array(const std::vector<std::string>& values) {
    return std::make_unique<CConstraintsArray>(nullptr, &view_, values);
  }
  std::unique_ptr<CConstraint> One(const std::string& value) {
    auto c = std::make_unique<CConstraint>(&view_, nullptr);
    c->ParseText(value);
    return c;
  }
  FakeView view_;
};

TEST_F(RuleTest, FieldsAreSplitOutsideBrackets) {
  struct Case {
    const char* value;
    Fields fields;
  } cases[] = {
      {"LIST(A.B,CHANGE,C.D,MSG)", {"A.B", "CHANGE", "C.D", "MSG"}},
      {"LIST(A.LIST(x,y),NOTALLOW,LIST(C.D,E.F),M)", {"A.LIST(x,y)", "NOTALLOW", "LIST(C.D,E.F)", "M"}},
      {"LIST(A.x,NONE,B.y)", {"A.x", "NONE", "B.y", ""}},
      {"LIST(A,DIMOUT)", {"A", "DIMOUT", "", ""}},
      {"junk(A,HIDE,NONE)", {"A", "HIDE", "NONE", ""}},
      {"A,B", {"A", "", "", ""}},
      {"", {"", "", "", ""}},
      {"(", {"", "", "", ""}},
      {"LIST(", {"", "", "", ""}},
      {"LIST(a,b,c,d,e,f)", {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitConstraintFields(c.value), c.fields) << c.value;
}

TEST_F(RuleTest, TriggersActionsAndTargets) {
  view_.strings["*DimoutNotAllowPolicy:"] = "NOTALLOW";
  struct Case {
    const char* value;
    const char* feature;
    int kind;
    int action;
    std::vector<std::pair<std::string, std::string>> targets;
    const char* message;
  } cases[] = {
      {"LIST(Duplex.On,NOTALLOW,NONE,MSG1)", "Duplex", 1, 6, {}, "MSG1"},
      {"LIST(PaperSize.A3,CHANGE,Duplex.Off,MSG)", "PaperSize", 1, 2, {{"Duplex", "Off"}}, "MSG"},
      {"LIST(F,DIMOUT,NONE)", "F", 0, 9, {}, ""},
      {"LIST(AllProp:OPEN,SILENTCHANGE,F.V)", "AllProp", 6, 1, {{"F", "V"}}, ""},
      {"LIST(N#>5,SELECTION,NONE)", "N", 4, 4, {}, ""},
      {"LIST(JobName$>0,SHOW,NONE)", "JobName", 3, 7, {}, ""},
      {"LIST(P^>=WIDTH(2100),CHECKED,NONE)", "P", 5, 8, {}, ""},
      {"LIST(P&A4,HIDE,NONE)", "P", 2, 10, {}, ""},
      {"LIST(A.x,MARKED,NONE)", "A", 1, 5, {}, ""},
      {"LIST(A.x,SELECTIONCHANGE,NONE)", "A", 1, 3, {}, ""},
      {"LIST(A.x,DIMOUTNOTALLOW,NONE)", "A", 1, 6, {}, ""},
      {"LIST(A.x,NONE,B.y)", "A", 1, 0, {{"B", "y"}}, ""},
      {"LIST(A.x,change,B.y)", "A", 1, 0, {{"B", "y"}}, ""},
      {"LIST(A.x,NORMAL,B)", "A", 1, 0, {{"B", "B"}}, ""},
      {"LIST(A.x,CHANGE,LIST(Duplex.DEFAULT,Staple.CURRENT,X.DEFAULT,Y.DEFAULT_PAPERSIZE,NONE,Z.CURRENT_PAPERSIZE))",
       "A", 1, 2, {{"Duplex", "Off"}, {"Staple", "Left"}, {"Y", "A4"}, {"Z", "CURRENT_PAPERSIZE"}}, ""},
      {"LIST(OutputPaperSize_NotSameAsPaperSize.A4,NOTALLOW,NONE)", "OutputPaperSize", 1, 6, {}, ""},
      {"", "", 0, 0, {}, ""},
  };
  for (const auto& c : cases) {
    auto k = One(c.value);
    EXPECT_EQ(k->GetTriggerFeature(), c.feature) << c.value;
    EXPECT_EQ(k->GetTriggerKind(), c.kind) << c.value;
    EXPECT_EQ(k->GetAction(), c.action) << c.value;
    std::vector<std::pair<std::string, std::string>> targets;
    for (const auto& t : k->GetTargets()) targets.emplace_back(t.feature, t.option);
    EXPECT_EQ(targets, c.targets) << c.value;
    EXPECT_EQ(k->GetMessageName(), c.message) << c.value;
  }
  view_.strings.erase("*DimoutNotAllowPolicy:");
  EXPECT_EQ(One("LIST(A.x,DIMOUTNOTALLOW,NONE)")->GetAction(), 9);
}

TEST_F(RuleTest, RuleFiresWhenTheOtherConditionsHold) {
  auto a = Array({"LIST(Duplex.On,NOTALLOW,NONE,MSG1)", "LIST(MediaType.Transparency,NOTALLOW,NONE,MSG2)",
                  "LIST(Ghost.Yes,NOTALLOW,NONE)", "LIST(AllProp:OPEN,SILENTCHANGE,F.V)", "LIST(Duplex,DIMOUT,NONE)"});
  CWhyCstInfo why;
  a->Evaluate("Duplex", "On", &why);
  EXPECT_EQ(why.GetResultCode(), 0);  // MediaType is Plain
  view_.SetOption("MediaType", "Transparency");
  view_.SetOption("Duplex", "On");
  a->Evaluate("Duplex", "On", &why);
  EXPECT_EQ(why.GetResultCode(), 6);
  EXPECT_EQ(why.GetMessageName(), "MSG1");
  // The other conditions are the causes; the unknown Ghost too, read as empty.
  ASSERT_EQ(why.GetCauses().size(), 2u);
  EXPECT_EQ(*why.GetCauses()[0], (CstRecord{"MediaType", "Transparency", 6}));
  EXPECT_EQ(*why.GetCauses()[1], (CstRecord{"Ghost", "", 6}));

  // A known feature that cannot be read blocks the rule.
  view_.features["Ghost"] = {{"Yes"}, "", {}, {}};
  view_.features["Ghost"].committed = "No";
  why.Clear();
  a->Evaluate("Duplex", "On", &why);
  EXPECT_EQ(why.GetResultCode(), 0);

  CCstFeaturesInfo features;
  a->CollectFeatures(&features);
  EXPECT_TRUE(features.GetList().empty());
  view_.SetOption("Ghost", "Yes");
  a->CollectFeatures(&features);
  ASSERT_EQ(features.GetList().size(), 1u);
  EXPECT_EQ(features.GetList()[0].feature, "Duplex");
  EXPECT_EQ(features.GetList()[0].code, 9);

  // Events fire only for their pseudo-change.
  why.Clear();
  a->Evaluate("AllProp", "OPEN", &why);
  EXPECT_EQ(why.GetResultCode(), 1);
  ASSERT_EQ(why.GetChanges().size(), 1u);
  EXPECT_EQ(*why.GetChanges()[0], (CstRecord{"F", "V", 1}));
}

TEST_F(RuleTest, ResultsAndChanges) {
  view_.SetOption("PaperSize", "A3");
  auto a = Array({"LIST(PaperSize.A3,CHANGE,LIST(Duplex.Off,OutputPaperSize.CURRENT_PAPERSIZE,Q.@Missing),MSG)"});
  CWhyCstInfo why;
  a->Evaluate("PaperSize", "A3", &why);
  EXPECT_EQ(why.GetResultCode(), 2);
  ASSERT_EQ(why.GetChanges().size(), 2u);
  EXPECT_EQ(*why.GetChanges()[0], (CstRecord{"Duplex", "Off", 2}));
  EXPECT_EQ(*why.GetChanges()[1], (CstRecord{"OutputPaperSize", "A3", 2}));

  // MARKED keeps the code but takes the message.
  auto m = Array({"LIST(Duplex.On,MARKED,NONE,MARK)"});
  why.SetResultCode(2);
  m->Evaluate("Duplex", "On", &why);
  EXPECT_EQ(why.GetResultCode(), 2);
  EXPECT_EQ(why.GetMessageName(), "MARK");
}

TEST_F(RuleTest, OptionsToMark) {
  auto a = Array({"LIST(OutputPaperSize_NotSameAsPaperSize.LIST(A4,SameAsPaperSize),NOTALLOW,NONE,M1)",
                  "LIST(OutputPaperSize.A3,CHANGE,NONE,M2)", "LIST(OutputPaperSize.A4,HIDE,NONE,M3)",
                  "LIST(OutputPaperSize.A4,NORMAL,NONE)"});
  // Every constraint holds only while the others do: A4 and A3 at once never.
  CCstOptionsInfo info;
  a->CollectOptions("OutputPaperSize", &info);
  EXPECT_TRUE(info.GetList().empty());
  auto single = Array({"LIST(OutputPaperSize_NotSameAsPaperSize.LIST(A4,SameAsPaperSize),NOTALLOW,NONE,M1)"});
  single->CollectOptions("OutputPaperSize", &info);
  ASSERT_EQ(info.GetList().size(), 1u);
  EXPECT_EQ(info.GetList()[0].option, "A4");
  EXPECT_EQ(info.GetList()[0].message, "M1");
  auto k = One("LIST(OutputPaperSize_NotSameAsPaperSize.LIST(A4,SameAsPaperSize),NOTALLOW,NONE)");
  EXPECT_TRUE(k->Matches("OutputPaperSize", "A4"));
  EXPECT_FALSE(k->Matches("OutputPaperSize", "SameAsPaperSize"));
}

TEST_F(RuleTest, InfoMergeLetsStrongerResultsStand) {
  struct Case {
    std::vector<std::pair<std::string, int>> normal, forced, result;
  } cases[] = {
      {{{"A", 9}}, {{"A", 2}, {"B", 7}}, {{"A", 9}, {"B", 7}}},
      {{{"A", 2}}, {{"A", 7}}, {{"A", 7}}},
      {{{"A", 10}}, {{"A", 7}}, {{"A", 7}}},
      {{{"A", 5}}, {{"A", 1}}, {{"A", 1}}},
  };
  for (const auto& c : cases) {
    CCstFeaturesInfo normal, forced;
    CCstOptionsInfo onormal, oforced;
    for (const auto& [n, code] : c.normal) normal.Add(n, code), onormal.Add(n, code, "n");
    for (const auto& [n, code] : c.forced) forced.Add(n, code), oforced.Add(n, code, "f");
    normal.Merge(forced);
    onormal.Merge(oforced);
    std::vector<std::pair<std::string, int>> got, ogot;
    for (const auto& e : normal.GetList()) got.emplace_back(e.feature, e.code);
    for (const auto& e : onormal.GetList()) ogot.emplace_back(e.option, e.code);
    EXPECT_EQ(got, c.result);
    EXPECT_EQ(ogot, c.result);
  }
  CCstFeaturesInfo f;
  f.Add("A", 9);
  f.Add("A", 2);
  EXPECT_EQ(f.GetList()[0].code, 9);
}

// Entries that can never fire are logged when the debug log is on, and
// stay without effect.
class MalformedRuleTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    log_testing::ResetProcessState();
    const auto path = velwin::HostPath(u"C:\\drv\\model.cfg");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "[Log]\r\nLog=1\r\n";
    g_ConfigFilePath = u"C:\\drv\\model.cfg";
    testing::AddPapers(&view_);
    view_.features["Duplex"] = {{"Off", "On"}, "Off", {"Off"}, {}};
  }
  void TearDown() override {
    log_testing::ResetProcessState();
    g_ConfigFilePath.clear();
  }
  FakeView view_;
};

TEST_F(MalformedRuleTest, IgnoredEntriesAreLogged) {
  struct {
    const char* entry;
    bool logged;
  } cases[] = {{"LIST(Duplex.On,NOTALOW,NONE,MSG)", true},
               {"LIST(,NOTALLOW,NONE,MSG)", true},
               {"", true},
               {"LIST(Duplex.On)", true},
               {"LIST(Duplex.On,NORMAL,NONE,MSG)", false},
               {"LIST(Duplex.On,NOTALLOW,NONE,MSG)", false}};
  for (const auto& c : cases) {
    CConstraint rule(&view_, nullptr);
    rule.ParseText(c.entry);
    CLog() << "";  // closes the file so it can be read
    std::ifstream in(velwin::HostPath(u"C:\\DEBUG_LOG\\DEBUG_LOG.txt"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const bool logged = text.str().find(std::string("Constraint entry ignored: ") + c.entry + "\r\n") !=
                        std::string::npos;
    EXPECT_EQ(logged, c.logged) << c.entry;
  }
}

}  // namespace
}  // namespace Qvpf
