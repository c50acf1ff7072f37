// The paper navigator as a user meets it through velui-run: opened from the
// tray/output tab, led through its three steps and finished, or cancelled
// on any step; results read back by velctl in a new process, in the job
// header and in a printed job.
#include <gtest/gtest.h>

#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"

namespace {

// Tray/output tab (tab 2): the button 25152 opens the navigator: the step
// labels 31103, 31105, 31107 with the marker items 32000-32002, the status
// 31109, the object types 31111-31113, the paper size 31122, type 31124,
// source 31126 and feed 31128, the guidance 31163, Back 31170, Next 31171,
// Finish 1.
class VeluiRunFeedmap : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Journal() { return Read("journal.txt"); }
  std::string Features() { return Tool("features Corvus").out; }
};

TEST_F(VeluiRunFeedmap, ThreeStepsAndFinishWriteTheJobsPaper) {
  const auto run = Sheet("tab 2\nclick 25152\nsnap feedmap_step1\nclick 31171\nselect 31122 A5 (148 x 210 mm)\n"
                         "select 31124 Postcard\nsnap feedmap_step2\nclick 31171\nsnap feedmap_step3\nclick 1\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  // Step 1: Back dimmed, Finish and the guidance hidden, the marker on the
  // first step, the object types shown.
  EXPECT_TRUE(Has(SnapLine("feedmap_step1", 31170), " visible disabled")) << SnapLine("feedmap_step1", 31170);
  EXPECT_TRUE(Has(SnapLine("feedmap_step1", 1), " hidden")) << SnapLine("feedmap_step1", 1);
  EXPECT_TRUE(Has(SnapLine("feedmap_step1", 31163), " hidden")) << SnapLine("feedmap_step1", 31163);
  EXPECT_TRUE(Has(SnapLine("feedmap_step1", 32000), "\">\"")) << SnapLine("feedmap_step1", 32000);
  EXPECT_TRUE(Has(SnapLine("feedmap_step1", 32001), "\"\"")) << SnapLine("feedmap_step1", 32001);
  EXPECT_TRUE(Has(SnapLine("feedmap_step1", 31109), "Choose what you print on.")) << SnapLine("feedmap_step1", 31109);
  EXPECT_TRUE(Has(SnapLine("feedmap_step1", 31111), " visible enabled")) << SnapLine("feedmap_step1", 31111);
  EXPECT_TRUE(Has(SnapLine("feedmap_step1", 31122), " hidden")) << SnapLine("feedmap_step1", 31122);
  // Step 2: the paper controls, the marker moved.
  EXPECT_TRUE(Has(SnapLine("feedmap_step2", 31122), " visible enabled")) << SnapLine("feedmap_step2", 31122);
  EXPECT_TRUE(Has(SnapLine("feedmap_step2", 31111), " hidden")) << SnapLine("feedmap_step2", 31111);
  EXPECT_TRUE(Has(SnapLine("feedmap_step2", 32001), "\">\"")) << SnapLine("feedmap_step2", 32001);
  EXPECT_TRUE(Has(SnapLine("feedmap_step2", 31170), " visible enabled")) << SnapLine("feedmap_step2", 31170);
  // Step 3: the guidance of the size, Finish shown, Next dimmed.
  EXPECT_TRUE(Has(SnapLine("feedmap_step3", 31163), "Load postcards print side down")) << SnapLine("feedmap_step3", 31163);
  EXPECT_TRUE(Has(SnapLine("feedmap_step3", 1), "\"&Finish\" ")) << SnapLine("feedmap_step3", 1);
  EXPECT_TRUE(Has(SnapLine("feedmap_step3", 1), " visible enabled")) << SnapLine("feedmap_step3", 1);
  EXPECT_TRUE(Has(SnapLine("feedmap_step3", 31171), " visible disabled")) << SnapLine("feedmap_step3", 31171);
  EXPECT_TRUE(Has(SnapLine("feedmap_step3", 32002), "\">\"")) << SnapLine("feedmap_step3", 32002);
  for (const char* snap : {"feedmap_step1", "feedmap_step2", "feedmap_step3"}) ExpectPicture(snap);

  const std::string features = Features();
  for (const char* line : {"\nPaperSize = A5\n", "\nInputBin = Tray1\n", "\nPaperType = Hagaki\n",
                           "\nFeedmapStatus = page0\n"})
    EXPECT_TRUE(Has(features, line)) << line << features;
  const auto header = Tool("jobheader Corvus --pdl PCL");
  ASSERT_EQ(header.exit_code, 0) << header.out;
  const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 1);
  EXPECT_TRUE(checked.ok) << checked.error;
  // A tray chosen (not the automatic one) and the paper type.
  for (const char* item : {"\n@PJL SET JOBATTR=\"@TRCH=OFF\"\n", "\n@PJL SET JOBATTR=\"@APSP=POSTCARD\"\n"})
    EXPECT_TRUE(Has(header.out, item)) << item << header.out;
  // A job printed with the kept preferences has the navigator's paper.
  const auto devmode = (root() / "job.bin").string();
  const auto job = velwin::testing::RunTool(Machine() + Bin() + "velprint devmode Corvus --out " + devmode);
  ASSERT_EQ(job.exit_code, 0) << job.out;
  EXPECT_TRUE(Has(job.out, "paper 11 ")) << "DMPAPER_A5\n" << job.out;
}

// Cancel on any step ends the navigator and writes nothing into the job.
TEST_F(VeluiRunFeedmap, CancelOnEachStepOnlyEndsTheNavigator) {
  const char* const steps[] = {"", "click 31171\nselect 31122 A5 (148 x 210 mm)\n", "click 31171\nselect 31122 A5 (148 x 210 mm)\nclick 31171\n"};
  for (const char* walk : steps) {
    const auto run = Sheet(std::string("tab 2\nclick 25152\n") + walk + "cancel\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
    const std::string features = Features();
    EXPECT_TRUE(Has(features, "\nFeedmapStatus = page0\n")) << walk << features;
    EXPECT_TRUE(Has(features, "\nPaperSize = A4\n")) << walk << features;
  }
}

// The bypass tray: a job set to print from it opens the navigator on the
// bypass tray with the bypass paper type; envelopes chosen there from the
// bypass tray are what Finish writes into the job:
// the tray, its own paper type (the job's paper type untouched), as velctl
// reads in a new process and the job header's bypass paper type says.
TEST_F(VeluiRunFeedmap, BypassTrayBranchesOpenAndFinish) {
  ASSERT_EQ(Tool("set Corvus --save preferences InputBin=Bypass BypassPaperType=Thick1 PaperType=Recycled").exit_code,
            0);
  const auto opened = Sheet("tab 2\nclick 25152\nclick 31171\nsnap bypass_opened\ncancel\nok\n");
  ASSERT_EQ(opened.exit_code, 0) << opened.out << Journal();
  EXPECT_TRUE(Has(SnapLine("bypass_opened", 31126), "\"Bypass Tray\"")) << SnapLine("bypass_opened", 31126);
  EXPECT_TRUE(Has(SnapLine("bypass_opened", 31124), "\"Thick\"")) << SnapLine("bypass_opened", 31124);

  ASSERT_EQ(Tool("set Corvus --save preferences InputBin=Tray1").exit_code, 0);
  const auto run = Sheet("tab 2\nclick 25152\nclick 31171\nselect 31124 Envelope\nselect 31126 Bypass Tray\n"
                         "click 31171\nclick 1\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string features = Features();
  for (const char* line : {"\nInputBin = Bypass\n", "\nBypassPaperType = Envelope\n",
                           "\nPaperType = Recycled\n", "\nFeedmapStatus = page0\n"})
    EXPECT_TRUE(Has(features, line)) << line << features;
  const auto header = Tool("jobheader Corvus --pdl PCL");
  ASSERT_EQ(header.exit_code, 0) << header.out;
  const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 1);
  EXPECT_TRUE(checked.ok) << checked.error;
  EXPECT_TRUE(Has(header.out, "\n@PJL SET JOBATTR=\"@MSIP=ENVELOPE\"\n")) << header.out;
}

}  // namespace
