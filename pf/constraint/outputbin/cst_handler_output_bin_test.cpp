// The output bin chosen at print time over the sample model with its
// finishers, bins and finishing settings: tables of finishing states and
// the bin they call for.
#include "constraint/outputbin/cst_handler_output_bin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

using Settings = std::vector<std::pair<const char*, const char*>>;

// Names a failed table row by its job, in the order the settings are applied: Finisher and Light
// give "Finisher=Light " with a trailing space, a plain job an empty text.
std::string Describe(const Settings& s) {
  std::string out;
  for (const auto& [f, o] : s) out += std::string(f) + "=" + o + " ";
  return out;
}

// Stands for a description whose macros cannot be evaluated.
class NoMacroHandler : public CCstHandler_Override {
 public:
  using CCstHandler_Override::CCstHandler_Override;
  bool ExpandMacro(const std::string&, const std::string&, std::vector<std::string>*) override { return false; }
};

// Runs settings through a new CCstHandler_OutputBin over the sample model. SetUp keeps the plain
// job in plain_, Bin returns to it before each job, and Check walks a table through Bin. A test
// that calls Build has to take plain_ again before its next Check, or Bin would restore a snapshot
// of the earlier model.
class OutputBinTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    plain_ = mgr_->TakeSnapshot();
  }

  // The bin proposed for the settings on top of a plain job, or the current
  // bin when nothing is proposed. The proposal must be an option of the
  // model's "OutputBin".
  std::string Bin(const Settings& settings, ICstHandler* inner = nullptr) {
    // Without this the finisher of one row, and the bin the last call set, would carry over to the
    // next row.
    mgr_->RestoreSnapshot(*plain_);
    for (const auto& [feature, option] : settings) {
      // A refused setting is reported by name; otherwise the row would quietly test a job without
      // it.
      EXPECT_EQ(mgr_->SetOption(feature, option), S_OK) << feature << "=" << option;
    }
    CCstHandler_OutputBin bins(inner ? inner : handler_.get(), mgr_.get());
    CFinalSolutionsInfo final;
    EXPECT_TRUE(bins.ChangeOption(0, 0, "", "", &final));
    // No solution means that the bin in use already fits.
    if (final.GetSolutions().empty()) return Get("OutputBin");
    EXPECT_EQ(final.GetSolutions().size(), 1u);
    const auto& solution = *final.GetSolutions().front();
    EXPECT_EQ(solution.feature, "OutputBin");
    // The proposed bin stays set in the model until the next call restores the plain job.
    EXPECT_EQ(mgr_->SetOption("OutputBin", solution.option), S_OK) << solution.option;
    return solution.option;
  }

  struct Case {
    Settings settings;
    const char* bin;
  };
  void Check(const std::vector<Case>& cases, ICstHandler* inner = nullptr) {
    for (const auto& c : cases) EXPECT_EQ(Bin(c.settings, inner), c.bin) << Describe(c.settings);
  }

  std::unique_ptr<OptionSnapshot> plain_;
};

TEST_F(OutputBinTest, PlainJobReadsAsNoFinishing) {
  CCstHandler_OutputBin bins(handler_.get(), mgr_.get());
  const FinishingState s = bins.ReadFinishingState();
  EXPECT_EQ(s.finisher, 0);
  EXPECT_EQ(s.stacker, 0);
  EXPECT_EQ(s.outputMethod, 0);
  EXPECT_EQ(s.offsetStacking, 0);
  EXPECT_EQ(s.stapleCode, 0);
  EXPECT_EQ(s.pageLayout, 0);
  EXPECT_EQ(s.punchCode, 0);
  EXPECT_EQ(s.foldCode, 0);
  EXPECT_EQ(s.interposer, 0u);
  EXPECT_EQ(s.perfectBinding, 0u);
  // The job starts on Auto, so the CenterTray returned below is a real proposal: without one, Bin
  // would give back Auto.
  EXPECT_EQ(Get("OutputBin"), "Auto");
  EXPECT_EQ(Bin({}), "CenterTray");
}

// MailBin3 gives the same bin with no finisher, with the A finisher and with a stapled job on the
// D finisher.
TEST_F(OutputBinTest, OutputMethodDecidesBeforeTheFinisher) {
  // The mail bins are numbered from 3, so MailBin1 reads as 3 and MailBin10 as 12, and the rows
  // test both ends of that range. FaceDown and Top depend on more than the method: FaceDown
  // reaches the upper centre tray with the inner tray but not once the B finisher is added, and
  // Top reaches the top tray in the row with a finisher and falls back to CenterTray without one.
  Check({
      {{{"OutputMethod", "MailBin3"}}, "MainBin3"},
      {{{"Finisher", "AFinisher"}, {"OutputMethod", "MailBin3"}}, "MainBin3"},
      {{{"Finisher", "DFinisher"}, {"StapleInMenu", "Staple1"}, {"OutputMethod", "MailBin3"}}, "MainBin3"},
      {{{"OutputMethod", "MailBin1"}}, "MainBin1"},
      {{{"OutputMethod", "MailBin9"}}, "MainBin9"},
      {{{"OutputMethod", "MailBin10"}}, "MainBin10"},
      {{{"OutputMethod", "LargeStack"}}, "FinisherTray"},
      {{{"OutputMethod", "FaceUp"}}, "SideTray"},
      {{{"OutputMethod", "HCStack"}}, "HCSTray"},
      {{{"OutputMethod", "FaceDown"}, {"InnerOutputTray", "True"}}, "CenterTrayUpper"},
      {{{"OutputMethod", "FaceDown"}}, "CenterTray"},
      {{{"OutputMethod", "FaceDown"}, {"InnerOutputTray", "True"}, {"Finisher", "BFinisher"}}, "CenterTray"},
      {{{"OutputMethod", "Top"}, {"Finisher", "Light"}}, "TopTray"},
      {{{"OutputMethod", "Top"}}, "CenterTray"},
  });
}

// With no finisher, perfect binding comes before the stacker and the stacker before the inner
// tray: Stacker with InnerOutputTray still gives HCSTopTray, not CenterTrayLower.
TEST_F(OutputBinTest, WithoutFinisherStackerAndInnerTray) {
  Check({
      {{}, "CenterTray"},
      {{{"Stacker", "True"}}, "HCSTopTray"},
      {{{"Stacker", "True"}, {"EnablePerfectBinding", "True"}}, "PerfectBindingTray"},
      {{{"InnerOutputTray", "True"}}, "CenterTrayLower"},
      {{{"Stacker", "True"}, {"InnerOutputTray", "True"}}, "HCSTopTray"},
      // Stapling needs a finisher: the bin does not follow it.
      {{{"StapleInMenu", "Staple1"}}, "CenterTray"},
  });
}

// Plain sheets go to CenterTray on Light and to CenterTrayALT on the B finisher. A staple or
// offset stacking moves both to the finisher tray, but with the catch tray the offset no longer
// needs it and the sheets return to the plain tray.
TEST_F(OutputBinTest, LightAndBFinishers) {
  Check({
      {{{"Finisher", "Light"}}, "CenterTray"},
      {{{"Finisher", "Light"}, {"StapleInMenu", "Staple1"}}, "FinisherTray"},
      {{{"Finisher", "Light"}, {"OffsetStacking", "Offset"}}, "FinisherTray"},
      {{{"Finisher", "Light"}, {"OffsetStacking", "Offset"}, {"OffsetCatchTray", "True"}}, "CenterTray"},
      {{{"Finisher", "BFinisher"}}, "CenterTrayALT"},
      {{{"Finisher", "BFinisher"}, {"StapleInMenu", "Staple2"}}, "FinisherTray"},
      {{{"Finisher", "BFinisher"}, {"OffsetStacking", "Offset"}}, "FinisherTray"},
      {{{"Finisher", "BFinisher"}, {"OffsetStacking", "Offset"}, {"OffsetCatchTray", "True"}}, "CenterTrayALT"},
      // Saddle stitching is no corner or edge staple.
      {{{"Finisher", "BFinisher"}, {"FoldingType", "BiFoldAndStapleMultiple"}}, "CenterTrayALT"},
  });
}

// On the C finishers a staple, an offset or a bi-fold comes before punching: 2Holes alone gives
// TopTray, but with Offset or Staple1 it gives FinisherTray and with a bi-fold BookletTray.
TEST_F(OutputBinTest, CFinishers) {
  // BookletFinishing counts only with the Booklet page layout: FoldAndStaple under Poster stays in
  // CenterTrayALT, and so does Fold without a staple under Booklet.
  Check({
      {{{"Finisher", "CFinisher"}}, "CenterTrayALT"},
      {{{"Finisher", "CFinisher"}, {"PunchHoleInMenu", "2Holes"}}, "TopTray"},
      {{{"Finisher", "CFinisher"}, {"PunchHoleInMenu", "2Holes"}, {"OffsetStacking", "Offset"}}, "FinisherTray"},
      {{{"Finisher", "CFinisher"}, {"StapleInMenu", "Staple1"}}, "FinisherTray"},
      {{{"Finisher", "CFinisher"}, {"StapleInMenu", "Staple1"}, {"PunchHoleInMenu", "2Holes"}}, "FinisherTray"},
      {{{"Finisher", "CFinisher"}, {"FoldingType", "BiFoldAndStapleMultiple"}}, "BookletTray"},
      {{{"Finisher", "CFinisher"}, {"FoldingType", "BiFoldSingleInside"}}, "BookletTray"},
      {{{"Finisher", "CFinisher"}, {"PageLayout", "Booklet"}, {"BookletFinishing", "FoldAndStaple"}}, "BookletTray"},
      {{{"Finisher", "CFinisher"}, {"PageLayout", "Booklet"}, {"BookletFinishing", "Fold"}}, "CenterTrayALT"},
      {{{"Finisher", "CFinisher"}, {"PageLayout", "Poster"}, {"BookletFinishing", "FoldAndStaple"}}, "CenterTrayALT"},
      // The C-fold goes to no tray of its own on this finisher.
      {{{"Finisher", "CFinisher"}, {"FoldingType", "CTriFoldSingleInside"}}, "CenterTrayALT"},
      {{{"Finisher", "CFinisherBooklet"}, {"PunchHoleInMenu", "2Holes"}, {"FoldingType", "BiFoldMutiple"}},
       "BookletTray"},
  });
  // A model whose C finisher delivers to the top tray by default.
  Build(false, "*CapSupport_CFIN_DEFAULTOUTBIN_CENTER: False\n");
  plain_ = mgr_->TakeSnapshot();
  // Under this default an offset stays in the top tray as well, while a staple still leads to the
  // finisher tray.
  Check({
      {{{"Finisher", "CFinisher"}}, "TopTray"},
      {{{"Finisher", "CFinisherBooklet"}, {"OffsetStacking", "Offset"}}, "TopTray"},
      {{{"Finisher", "CFinisherBooklet"}, {"StapleInMenu", "Staple2"}}, "FinisherTray"},
  });
}

// The stacker rows show what keeps sheets out of it: 2Holes punching, the half-sheet fold and a
// staple do, the two coil punches do not. Perfect binding comes before stapling, and a tri-fold
// before offset stacking.
TEST_F(OutputBinTest, DFinishers) {
  // The catch tray has no effect here: Offset with OffsetCatchTray still gives FinisherTray, where
  // Light and the B finisher return to their plain tray.
  Check({
      {{{"Finisher", "DFinisher"}, {"EnablePerfectBinding", "True"}, {"StapleInMenu", "Staple1"}},
       "PerfectBindingTray"},
      {{{"Finisher", "DFinisher"}}, "TopTray"},
      {{{"Finisher", "DFinisher"}, {"Stacker", "True"}}, "HCSTopTray"},
      {{{"Finisher", "DFinisher"}, {"Stacker", "True"}, {"PunchHoleInMenu", "2Holes"}}, "TopTray"},
      {{{"Finisher", "DFinisher"}, {"Stacker", "True"}, {"PunchHoleInMenu", "CoilPunch"}}, "HCSTopTray"},
      {{{"Finisher", "DFinisher"}, {"Stacker", "True"}, {"PunchHoleInMenu", "CoilPunchTab"}}, "HCSTopTray"},
      {{{"Finisher", "DFinisher"}, {"Stacker", "True"}, {"ZFoldHalfSheet", "On"}}, "TopTray"},
      // The mixed-size half-sheet fold is not the one that keeps the stacker out.
      {{{"Finisher", "DFinisher"}, {"Stacker", "True"}, {"ZFoldHalfSheet", "On"}, {"EnableMixSizePrint", "True"}},
       "HCSTopTray"},
      {{{"Finisher", "DFinisher"}, {"Stacker", "True"}, {"StapleInMenu", "Staple2"}}, "FinisherTray"},
      {{{"Finisher", "DFinisher"}, {"FoldingType", "BiFoldMutiple"}}, "BookletTray"},
      {{{"Finisher", "DFinisher"}, {"FoldingType", "BiFoldAndStapleMultiple"}}, "BookletTray"},
      {{{"Finisher", "DFinisher"}, {"FoldingType", "CTriFoldSingleOutside"}}, "FoldTray"},
      {{{"Finisher", "DFinisher"}, {"FoldingType", "ZTriFoldSingleInside"}}, "FoldTray"},
      {{{"Finisher", "DFinisher"}, {"OffsetStacking", "Offset"}, {"OffsetCatchTray", "True"}}, "FinisherTray"},
      {{{"Finisher", "DFinisherFold"}, {"FoldingType", "ZTriFoldSingleOutside"}, {"OffsetStacking", "Offset"}},
       "FoldTray"},
      {{{"Finisher", "DFinisherFold"}, {"Stacker", "True"}, {"EnablePerfectBinding", "True"}}, "PerfectBindingTray"},
  });
}

// A cover counts as coming from the interposer only when it is switched on and its tray is
// Interposer; either half alone leaves HCSTopTray. Separators with Tray8 and SP_CNST_6868 with
// True each suffice without a second setting.
TEST_F(OutputBinTest, SheetsFromTheInterposerKeepTheStackerOut) {
  // Separators counted in the interposer rule are switched with "On".
  Build(false, "*Feature: InsertSeparators\n{\n*Option: On\n}\n");
  plain_ = mgr_->TakeSnapshot();
  const Settings d = {{"Finisher", "DFinisher"}, {"Stacker", "True"}};
  // Works on a copy of d, so rows do not affect each other, and the finisher and stacker are set
  // before the row's own settings.
  auto with = [&](Settings more) {
    Settings all = d;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  Check({
      {d, "HCSTopTray"},
      {with({{"AddFrontCover", "On"}, {"FrontCoverTray", "Interposer"}}), "TopTray"},
      {with({{"AddFrontCover", "On"}}), "HCSTopTray"},
      {with({{"FrontCoverTray", "Interposer"}}), "HCSTopTray"},
      {with({{"AddBackCover", "On"}, {"BackCoverTray", "Interposer"}}), "TopTray"},
      {with({{"InsertSeparators", "On"}, {"SeparatorTray", "Interposer"}}), "TopTray"},
      {with({{"Separators", "Tray8"}}), "TopTray"},
      {with({{"SP_CNST_6868", "True"}}), "TopTray"},
  });
}

TEST_F(OutputBinTest, TheSamplesSeparatorsFromTheInterposerCountToo) {
  // The sample switches its separators with "False"/"True".
  const Settings d = {{"Finisher", "DFinisher"}, {"Stacker", "True"}, {"SeparatorTray", "Interposer"}};
  // Both jobs name the interposer as the separator tray, so only the switch tells them apart: True
  // has to keep the stacker out, False has to leave HCSTopTray.
  Settings on = d, off = d;
  on.push_back({"InsertSeparators", "True"});
  off.push_back({"InsertSeparators", "False"});
  Check({{off, "HCSTopTray"}, {on, "TopTray"}});
}

TEST_F(OutputBinTest, SBFinisher) {
  Check({
      {{{"Finisher", "SBFinisher"}}, "CenterTrayALT"},
      {{{"Finisher", "SBFinisher"}, {"PunchHoleInMenu", "2Holes"}}, "FinisherTray"},
      // Unlike the other finishers, saddle stitching goes to the finisher tray.
      {{{"Finisher", "SBFinisher"}, {"FoldingType", "BiFoldAndStapleMultiple"}}, "FinisherTray"},
      {{{"Finisher", "SBFinisher"}, {"FoldingType", "BiFoldSingleOutside"}}, "FinisherTray"},
      {{{"Finisher", "SBFinisher"}, {"PageLayout", "Booklet"}, {"BookletFinishing", "FoldAndStaple"}}, "FinisherTray"},
      {{{"Finisher", "SBFinisher"}, {"FoldingType", "ZTriFoldSingleInside"}}, "CenterTrayALT"},
      // The sample's finisher is used for offset stacking.
      {{{"Finisher", "SBFinisher"}, {"OffsetStacking", "Offset"}, {"OffsetCatchTray", "True"}}, "FinisherTray"},
  });
  // With STAPLEONLY the catch tray matters: the job with Offset and OffsetCatchTray that gave
  // FinisherTray above now gives CenterTrayALT.
  Build(false, "*SBFinisherType: STAPLEONLY\n");
  plain_ = mgr_->TakeSnapshot();
  Check({
      {{{"Finisher", "SBFinisher"}, {"OffsetStacking", "Offset"}, {"OffsetCatchTray", "True"}}, "CenterTrayALT"},
      {{{"Finisher", "SBFinisher"}, {"OffsetStacking", "Offset"}}, "FinisherTray"},
  });
}

// An unsuitable paper alone does not lead to the side tray: SideOutputTray has to be on, the job
// must not be saved to the mail box, and the macro has to be available. A5 goes to the finisher
// tray when one of these fails.
TEST_F(OutputBinTest, AFinisherSendsPapersItCannotTakeToTheSideTray) {
  const Settings a = {{"Finisher", "AFinisher"}, {"SideOutputTray", "True"}};
  auto with = [&](Settings more) {
    Settings all = a;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // The paper judged is not always PaperSize. A4 fitted to A5 counts as A5 and goes to the side
  // tray; A5 fitted to B5 counts as B5 and does not. With PDLKind DQZ the output size counts even
  // when FitToNewPage is Off, and SameAsPaperSize leads back to PaperSize.
  Check({
      {{{"Finisher", "AFinisher"}, {"PaperSize", "A5"}}, "FinisherTray"},
      {with({{"PaperSize", "A4"}}), "FinisherTray"},
      {with({{"PaperSize", "A5"}}), "SideTray"},
      {with({{"PaperSize", "Legal"}, {"PDLKind", "PCL"}}), "FinisherTray"},
      // Fitted to another paper, the output paper is what arrives.
      {with({{"PaperSize", "A4"}, {"FitToNewPage", "On"}, {"OutputPaperSize", "A5"}}), "SideTray"},
      {with({{"PaperSize", "A5"}, {"FitToNewPage", "On"}, {"OutputPaperSize", "B5"}}), "FinisherTray"},
      {with({{"PDLKind", "DQZ"}, {"PaperSize", "A5"}, {"OutputPaperSize", "SameAsPaperSize"}}), "SideTray"},
      {with({{"PDLKind", "DQZ"}, {"PaperSize", "A5"}, {"OutputPaperSize", "A4"}, {"FitToNewPage", "Off"}}),
       "FinisherTray"},
      // The macro's own switch: thick paper only in the common sizes.
      {with({{"PaperSize", "B5"}}), "FinisherTray"},
      {with({{"PaperSize", "B5"}, {"MediaType", "Thick"}}), "SideTray"},
      {with({{"JobType", "SaveToMailBox"}, {"PaperSize", "A5"}}), "FinisherTray"},
  });
  // Without the macro every paper goes to the finisher tray.
  NoMacroHandler noMacro(handler_.get());
  // The same job gave SideTray above, so the inner handler whose macros fail is the only
  // difference.
  Check({{with({{"PaperSize", "A5"}}), "FinisherTray"}}, &noMacro);
}

// Saving to the mail box drops what the finishing asks for: Staple1 on Light and MailBin3 on the D
// finisher both end in CenterTray. The finisher still picks the plain tray, CenterTrayALT for the
// B, C and SB finishers and FinisherTray for the A finisher.
TEST_F(OutputBinTest, JobsSavedToTheMailBox) {
  Check({
      {{{"JobType", "SaveToMailBox"}}, "CenterTray"},
      {{{"JobType", "SaveToMailBox"}, {"Finisher", "Light"}, {"StapleInMenu", "Staple1"}}, "CenterTray"},
      {{{"JobType", "SaveToMailBox"}, {"Finisher", "BFinisher"}}, "CenterTrayALT"},
      {{{"JobType", "SaveToMailBox"}, {"Finisher", "CFinisher"}}, "CenterTrayALT"},
      {{{"JobType", "SaveToMailBox"}, {"Finisher", "CFinisherBooklet"}}, "CenterTrayALT"},
      {{{"JobType", "SaveToMailBox"}, {"Finisher", "SBFinisher"}}, "CenterTrayALT"},
      {{{"JobType", "SaveToMailBox"}, {"Finisher", "DFinisher"}, {"OutputMethod", "MailBin3"}}, "CenterTray"},
      {{{"JobType", "SaveToMailBox"}, {"Finisher", "AFinisher"}}, "FinisherTray"},
  });
}

TEST_F(OutputBinTest, ProposesOnlyAChangeOfTheBin) {
  Set("Finisher", "BFinisher");
  // This is the bin a plain job on the B finisher calls for, so the first call has nothing to
  // propose.
  Set("OutputBin", "CenterTrayALT");
  CCstHandler_OutputBin bins(handler_.get(), mgr_.get());
  // The pair given is not looked at; the bin in use needs no change.
  CFinalSolutionsInfo same;
  EXPECT_TRUE(bins.ChangeOption(0, 0, "Duplex", "DuplexLongEdge", &same));
  EXPECT_TRUE(same.GetSolutions().empty());

  // A proposal replaces an earlier one for the bin and leaves the rest.
  Set("StapleInMenu", "Staple1");
  CFinalSolutionsInfo final;
  final.SetSolution("Duplex", "None");
  final.SetSolution("OutputBin", "Auto");
  EXPECT_TRUE(bins.ChangeOption(0, 0, "Duplex", "DuplexLongEdge", &final));
  // Still two entries: FinisherTray has taken the place of Auto instead of standing beside it, and
  // the pair passed in has not been written over the Duplex solution.
  ASSERT_EQ(final.GetSolutions().size(), 2u);
  EXPECT_TRUE(final.Contains("Duplex", "None"));
  EXPECT_TRUE(final.Contains("OutputBin", "FinisherTray"));
  // The settings themselves are untouched.
  EXPECT_EQ(Get("OutputBin"), "CenterTrayALT");
}

}  // namespace
}  // namespace Qvpf
