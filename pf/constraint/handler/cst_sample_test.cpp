// The handler over the sample model's rules and macros, through the
// device-model manager.
#include <gtest/gtest.h>

#include "constraint/handler/cst_handler.h"
#include "model/manager/device_model_mgr.h"
#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Each test compares the handler's answers with the sample model's rules. The helper's pairs form
// a vector, so order counts in a comparison; the expected lists below run in alphabetical order of
// feature.
class SampleRulesTest : public testing::SampleModelTest {
 protected:
  Pairs Change(const std::string& feature, const std::string& option, bool* ok) {
    // A fresh object for each call, so a refused change gives an empty list and not the pairs of
    // an earlier call.
    CFinalSolutionsInfo final;
    *ok = handler_->ChangeOption(0, 0, feature, option, &final);
    Pairs out;
    for (const auto& s : final.GetSolutions()) out.emplace_back(s->feature, s->option);
    return out;
  }
};

TEST_F(SampleRulesTest, MarksFollowTheWholeBlock) {
  // The finisher block dims Staple and Punch only while every condition of
  // the block holds: no finisher and the finisher tray chosen.
  handler_->RefreshFeaturesInfo();
  EXPECT_EQ(handler_->GetFeatureAction("Staple"), 0);
  Set("OutputBin", "FinisherTray");
  // The marks are refreshed again after the bin is set, before they are read: Staple goes from 0
  // to 9, while Duplex, which the block does not name, stays at 0.
  handler_->RefreshFeaturesInfo();
  EXPECT_EQ(handler_->GetFeatureAction("Staple"), 9);
  EXPECT_EQ(handler_->GetFeatureAction("Punch"), 9);
  EXPECT_EQ(handler_->GetFeatureAction("Duplex"), 0);

  CCstOptionsInfo options;
  handler_->GetOptionsInfo(0, 0, "OutputBin", &options);
  // Every bin changes the job header's tray word silently (code 1); the
  // marks a list shows are the others.
  auto list = [](const CCstOptionsInfo& info) {
    // Entries keep the order in which the rules produced them, because that order is part of what
    // is checked.
    std::vector<std::pair<std::string, int>> out;
    for (const auto& e : info.GetList())
      if (e.code != 1) out.emplace_back(e.option, e.code);
    return out;
  };
  // The forced rule's MARKED option comes after the normal rules' marks.
  using Marks = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(list(options), (Marks{{"FinisherTray", 10}, {"Auto", 5}}));
  Set("Finisher", "BFinisher");
  // With BFinisher set, the "no finisher" condition fails and the 10 on FinisherTray goes away.
  // Auto keeps its 5, so that mark does not depend on the finisher.
  CCstOptionsInfo fewer;
  handler_->GetOptionsInfo(0, 0, "OutputBin", &fewer);
  EXPECT_EQ(list(fewer), (Marks{{"Auto", 5}}));
}

TEST_F(SampleRulesTest, ChangesAndTheirDependentChanges) {
  struct Case {
    const char* name;
    // Options set before the change is asked for; anything not listed stays at the sample model's
    // own setting.
    std::vector<std::pair<const char*, const char*>> state;
    const char* feature;
    const char* option;
    bool ok;
    // The requested pair itself is in the list along with the dependent changes. A refused change
    // expects none, and a dependent feature that already has the wanted option is left out.
    Pairs solutions;
  } cases[] = {
      {"no rule", {}, "Punch", "None", true, {{"Punch", "None"}}},
      {"secure print needs the disk", {}, "JobType", "SecurePrint", false, {}},
      {"with the disk it is taken", {{"HardDisk", "True"}}, "JobType", "SecurePrint", true,
       {{"JobType", "SecurePrint"}}},
      {"losing the disk ends secure print", {{"HardDisk", "True"}, {"JobType", "SecurePrint"}}, "HardDisk", "False",
       true, {{"HardDisk", "False"}, {"JobType", "NormalPrint"}}},
      {"stapling sends the output to the finisher", {{"Finisher", "BFinisher"}}, "Staple", "TopLeft", true,
       {{"OutputBin", "FinisherTray"}, {"PJLOutputBin", "OUTBIN1"}, {"Staple", "TopLeft"}}},
      {"so do the finishing tab's staples", {{"Finisher", "BFinisher"}}, "StapleInMenu", "Staple1", true,
       {{"OutputBin", "FinisherTray"}, {"PJLOutputBin", "OUTBIN1"}, {"StapleInMenu", "Staple1"}}},
      {"removing the finisher undoes finishing",
       {{"Finisher", "BFinisher"}, {"Staple", "TopLeft"}, {"OutputBin", "FinisherTray"}}, "Finisher", "None", true,
       // Punch is None already: nothing to change there.
       {{"Finisher", "None"}, {"OutputBin", "CenterTray"}, {"Staple", "None"}}},
      {"transparencies are not duplexed", {{"MediaType", "Transparency"}}, "Duplex", "DuplexLongEdge", false, {}},
      {"transparency drops duplex", {{"Duplex", "DuplexLongEdge"}}, "MediaType", "Transparency", true,
       {{"Duplex", "None"}, {"MediaType", "Transparency"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is built anew for each row, otherwise a finisher or a disk set by one row would
    // still be there in the next and change its result.
    TearDown();
    SetUp();
    for (const auto& [f, o] : c.state) Set(f, o);
    bool ok = false;
    EXPECT_EQ(Change(c.feature, c.option, &ok), c.solutions);
    EXPECT_EQ(ok, c.ok);
  }
}

TEST_F(SampleRulesTest, PrintingStartPicksTheBinByMacro) {
  CWhyCstInfo why;
  handler_->Explain(0, 0, "Printing", "START", &why, true);
  EXPECT_EQ(why.GetResultCode(), 1);
  // An assertion that stops the test, because the next line reads element 0.
  ASSERT_EQ(why.GetChanges().size(), 1u);
  EXPECT_EQ(*why.GetChanges()[0], (CstRecord{"OutputBin", "CenterTray", 1}));

  std::vector<std::string> out;
  // Only the finisher changes between the two halves: the bin is CenterTray without one, and the
  // macro gives FinisherTray once BFinisher is set.
  Set("Finisher", "BFinisher");
  EXPECT_TRUE(handler_->ExpandMacro("@M_DefaultBin", "OutputBin", &out));
  EXPECT_EQ(out, std::vector<std::string>{"FinisherTray"});
}

}  // namespace
}  // namespace Qvpf

namespace Qvpf {
namespace {

TEST_F(SampleRulesTest, TentativeViewOverTheManager) {
  // The view belongs to the handler and is only borrowed here.
  CCstDMM* view = handler_->GetCstDMM();
  std::string option;
  std::u16string wide;
  EXPECT_TRUE(view->IsKnownFeature("Staple"));
  EXPECT_TRUE(view->IsKnownFeature("PageOrder"));
  EXPECT_FALSE(view->IsKnownFeature("NoSuchFeature"));

  // A tentative option hides the committed one without replacing it: GetOption then answers
  // TopLeft, while GetCommittedOption still answers None. The wide calls reach the same entry as
  // the narrow ones.
  EXPECT_EQ(view->SetOptionW("Staple", u"TopLeft"), S_OK);
  EXPECT_EQ(view->GetOption("Staple", &option), S_OK);
  EXPECT_EQ(option, "TopLeft");
  EXPECT_EQ(view->GetOptionW("Staple", &wide), S_OK);
  EXPECT_EQ(wide, u"TopLeft");
  EXPECT_EQ(view->GetCommittedOption("Staple", &option), S_OK);
  EXPECT_EQ(option, "None");
  EXPECT_EQ(view->SetOptionW("Staple", std::u16string(1, char16_t(0xD800))), E_FAIL);  // lone surrogate

  // Numbers are kept as decimal text with their sign, so -3 is stored as "-3".
  view->SetOptionInt("Copies", -3);
  EXPECT_EQ(view->GetOptions().at("Copies"), "-3");
  view->EraseOption("Copies");
  EXPECT_EQ(view->GetOptions().count("Copies"), 0u);

  // Giving the view a manager empties its tentative options, so anything to be tried must be set
  // after this call.
  view->SetDeviceModelMgr(mgr_.get());
  EXPECT_TRUE(view->GetOptions().empty());
  EXPECT_EQ(view->GetDeviceModelMgr(), mgr_.get());
}

}  // namespace
}  // namespace Qvpf
