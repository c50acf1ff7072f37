// Option changes on the sample model as a user makes them: the action the
// rules call for, the message the user sees and what is set in the end.
#include <gtest/gtest.h>

#include <typeinfo>

#include "constraint/action/constraint_action.h"
#include "model/testing/sample_model.h"
#include "constraint/message/numbered.h"

namespace Qvpf {
namespace {

using Record = velwin::msgbox::Record;

class ActionTest : public testing::SampleModelTest {
 protected:
  // What the control does with a user's pick: ask for the action, run it.
  bool Pick(const char* feature, const char* option, int* code = nullptr) {
    CWhyCstInfo why;
    auto action = handler_->GetAction(feature, option, &why);
    EXPECT_NE(action, nullptr);
    if (code) *code = action->GetCode();
    return action->Execute(feature, option, mgr_.get(), &why, handler_.get(), creator_.get());
  }
  static std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (const Record& r : velwin::msgbox::Records()) out.push_back(r.caption + u"|" + r.text);
    return out;
  }
};

TEST_F(ActionTest, ActionClassByResultCode) {
  Build(false);
  struct Case {
    int code;
    const std::type_info& type;
  } cases[] = {
      {0, typeid(CConstraintAction_Normal)},      {1, typeid(CConstraintAction_SilentChange)},
      {2, typeid(CConstraintAction_Change)},      {3, typeid(CConstraintAction_SelectionChange)},
      {4, typeid(CConstraintAction_Selection)},   {5, typeid(CConstraintAction_Normal)},
      {6, typeid(CConstraintAction_NotAllow)},    {7, typeid(CConstraintAction_NoSolution)},
      {8, typeid(CConstraintAction_NoSolution)},  {9, typeid(CConstraintAction_NoSolution)},
      {10, typeid(CConstraintAction_NoSolution)}, {11, typeid(CConstraintAction_NoSolution)},
      {-1, typeid(CConstraintAction_NoSolution)},
  };
  for (const auto& c : cases) {
    auto action = CConstraintAction::Create(c.code);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(typeid(*action), c.type) << c.code;
    EXPECT_EQ(action->GetCode(), c.code);
  }
}

TEST_F(ActionTest, MarkedAndUnresolvedCodes) {
  Build(false);
  Set("Duplex", "DuplexLongEdge");
  // Code 5 sets the option as it is: the rule that would drop duplex for
  // transparencies is not resolved.
  auto marked = CConstraintAction::Create(5);
  CWhyCstInfo why;
  EXPECT_TRUE(marked->Execute("MediaType", "Transparency", mgr_.get(), &why, handler_.get(), creator_.get()));
  EXPECT_EQ(Get("MediaType"), "Transparency");
  EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");

  // Codes 7 to 10 touch nothing and show nothing.
  for (int code = 7; code <= 10; ++code) {
    auto action = CConstraintAction::Create(code);
    EXPECT_FALSE(action->Execute("MediaType", "Plain", mgr_.get(), &why, handler_.get(), creator_.get()));
    EXPECT_FALSE(action->Apply("MediaType", "Plain", mgr_.get(), handler_.get()));
  }
  EXPECT_EQ(Get("MediaType"), "Transparency");
  EXPECT_TRUE(velwin::msgbox::Records().empty());

  // A write the manager refuses (a locked feature) is a failed change.
  Build(true);
  EXPECT_FALSE(CConstraintAction::Create(0)->Apply("Duplex", "None", mgr_.get(), handler_.get()));
  EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
}

TEST_F(ActionTest, RefusedChangeNamesWhatForbidsIt) {
  Build(false);
  Set("MediaType", "Transparency");
  int code = -1;
  EXPECT_FALSE(Pick("Duplex", "DuplexLongEdge", &code));
  EXPECT_EQ(code, 6);
  EXPECT_EQ(Get("Duplex"), "None");
  ASSERT_EQ(velwin::msgbox::Records().size(), 1u);
  EXPECT_EQ(Texts()[0],
            u"Setting Not Allowed|2-Sided Printing cannot be set to Long Edge with the following settings:\n"
            u"    Paper Type: Transparency\n");
  EXPECT_EQ(velwin::msgbox::Records()[0].type, MB_ICONEXCLAMATION | MB_OK);
  // Without messages the refusal is the same.
  EXPECT_FALSE(CConstraintAction::Create(6)->Apply("Duplex", "DuplexLongEdge", mgr_.get(), handler_.get()));
}

// The question lists the settings in the way (with their current options)
// and then the change that is asked for; it is asked with "don't ask again"
// for the printer, which ends the text with a blank line.
const std::u16string kPunchQuestion =
    u"Change Settings|Setting Punch to 2 Holes also changes the following settings:\n    Output Tray: Center Tray\n"
    u"\nand releases the following settings:\n    Output Tray: Finisher Tray\n\n";

TEST_F(ActionTest, DependentChangesWithAndWithoutWarnings) {
  struct Case {
    const char* name;
    bool warnings;
    int answer;  // of a question
    std::vector<std::pair<const char*, const char*>> state;
    const char* feature;
    const char* option;
    int code;
    bool ok;
    std::vector<std::pair<const char*, const char*>> after;
    std::vector<std::u16string> boxes;
  } cases[] = {
      {"change, reported",
       true,
       IDOK,
       {{"Duplex", "DuplexLongEdge"}},
       "MediaType",
       "Transparency",
       2,
       true,
       {{"MediaType", "Transparency"}, {"Duplex", "None"}},
       {u"Settings Changed|The following settings were changed:\n    2-Sided Printing: Off\n"}},
      {"change, warnings off",
       false,
       IDOK,
       {{"Duplex", "DuplexLongEdge"}},
       "MediaType",
       "Transparency",
       2,
       true,
       {{"MediaType", "Transparency"}, {"Duplex", "None"}},
       {}},
      {"selection change, accepted",
       true,
       IDYES,
       {{"Finisher", "BFinisher"}, {"OutputBin", "CenterTray"}},
       "Punch",
       "2Holes",
       3,
       true,
       {{"Punch", "2Holes"}, {"OutputBin", "FinisherTray"}},
       {kPunchQuestion}},
      {"selection change, declined",
       true,
       IDNO,
       {{"Finisher", "BFinisher"}, {"OutputBin", "CenterTray"}},
       "Punch",
       "2Holes",
       3,
       false,
       {{"Punch", "None"}, {"OutputBin", "CenterTray"}},
       {kPunchQuestion}},
      {"selection change, warnings off",
       false,
       IDNO,
       {{"Finisher", "BFinisher"}, {"OutputBin", "CenterTray"}},
       "Punch",
       "2Holes",
       3,
       true,
       {{"Punch", "2Holes"}, {"OutputBin", "FinisherTray"}},
       {}},
      // The selection message asks nothing of the conflicts: the change is
      // made, warnings or not.
      {"selection",
       true,
       IDNO,
       {{"InputBin", "Tray2"}, {"TrayComposition", "2Tray"}},
       "MediaType",
       "Label",
       4,
       true,
       {{"MediaType", "Label"}, {"InputBin", "Bypass"}},
       {}},
      {"selection, warnings off",
       false,
       IDNO,
       {{"InputBin", "Tray2"}, {"TrayComposition", "2Tray"}},
       "MediaType",
       "Label",
       4,
       true,
       {{"MediaType", "Label"}, {"InputBin", "Bypass"}},
       {}},
      {"silent change",
       true,
       IDOK,
       {},
       "Orientation",
       "LANDSCAPE_CC90",
       1,
       true,
       {{"Orientation", "LANDSCAPE_CC90"}, {"MarginShiftPosition", "Top"}},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build(false);
    velwin::msgbox::ClearRecords();
    const int answer = c.answer;
    velwin::msgbox::SetPolicy([answer](const Record&) { return answer; });
    Set("WarningDisplaying", c.warnings ? "Show" : "NotShow");
    for (const auto& [f, o] : c.state) Set(f, o);
    int code = -1;
    EXPECT_EQ(Pick(c.feature, c.option, &code), c.ok);
    EXPECT_EQ(code, c.code);
    for (const auto& [f, o] : c.after) EXPECT_EQ(Get(f), o) << f;
    EXPECT_EQ(Texts(), c.boxes);
  }
}

TEST_F(ActionTest, ApplyMakesTheSameChangesWithoutMessages) {
  const struct {
    const char* feature;
    const char* option;
    std::pair<const char*, const char*> state, dependent;
  } cases[] = {
      {"MediaType", "Transparency", {"Duplex", "DuplexLongEdge"}, {"Duplex", "None"}},
      {"PaperSize", "Env10", {"Duplex", "DuplexShortEdge"}, {"Duplex", "None"}},
      {"Punch", "2Holes", {"Finisher", "BFinisher"}, {"OutputBin", "FinisherTray"}},
      {"Orientation", "LANDSCAPE_CC90", {"MarginShiftPosition", "Left"}, {"MarginShiftPosition", "Top"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feature);
    Build(false);
    Set(c.state.first, c.state.second);
    CWhyCstInfo why;
    auto action = handler_->GetAction(c.feature, c.option, &why);
    EXPECT_TRUE(action->Apply(c.feature, c.option, mgr_.get(), handler_.get()));
    EXPECT_EQ(Get(c.feature), c.option);
    EXPECT_EQ(Get(c.dependent.first), c.dependent.second);
  }
  Set("HardDisk", "False");
  EXPECT_FALSE(CConstraintAction::Create(2)->Apply("JobType", "SecurePrint", mgr_.get(), handler_.get()));
  EXPECT_EQ(Get("JobType"), "NormalPrint");
  EXPECT_TRUE(velwin::msgbox::Records().empty());
}

TEST_F(ActionTest, SolutionsAreAllTriedInOrder) {
  Build(true);
  CFinalSolutionsInfo final;
  final.SetSolution("Duplex", "None");  // locked: the manager refuses it
  final.SetSolution("MediaType", "Label");
  final.SetSolution("Staple", "TopLeft");
  auto action = CConstraintAction::Create(1);
  EXPECT_TRUE(action->ApplySolutions(mgr_.get(), final.GetSolutions()));
  EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
  EXPECT_EQ(Get("MediaType"), "Label");
  EXPECT_EQ(Get("Staple"), "TopLeft");
}

}  // namespace
}  // namespace Qvpf
