// Stapling chosen on the finishing tab of the printing preferences: the
// preferences keep the staples and the tray the rules send stapled sheets
// to, and a job printed with them asks the device for both.
#include <gtest/gtest.h>

#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "printed_job_fixture.h"

namespace finishing_road {
namespace {

using velwin::testing::RunTool;
using velwin::testing::ToolRun;

constexpr int kStyleJobAttr = 3;
constexpr int kPdlPcl = 1;

class VelprintFinishing : public printed_job::FirstPrintedJob {
 protected:
  ToolRun Tool(const std::string& program, const std::string& args) {
    return RunTool(Machine() + Bin() + program + " " + args);
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // The PJL header of a one-page job printed with the saved preferences and
  // the changes given, checked by the strict PJL checker: its lines, or
  // nothing (with the failure) when the job or its header is missing.
  std::string PrintedHeader(const std::string& changes) {
    std::string out;
    const DWORD job = Print(Document(1), changes, &out);
    if (job == 0) {
      ADD_FAILURE() << out;
      return {};
    }
    const std::string bytes = JobBytes(job);
    const size_t stream = bytes.find("@PJL ENTER LANGUAGE=PCLXL");
    if (stream == std::string::npos) {
      ADD_FAILURE() << bytes.substr(0, 2000);
      return {};
    }
    const auto header =
        Qvpf::testing::CheckPjlHeader(bytes.substr(0, bytes.find('\n', stream) + 1), kStyleJobAttr, kPdlPcl);
    if (!header.ok) {
      ADD_FAILURE() << header.error;
      return {};
    }
    std::string lines;
    for (const std::string& line : header.lines) lines += line + "\n";
    return lines;
  }
};

// Finisher B confirmed in the printer properties; staple at the top left
// and OK in the printing preferences: the finisher tray is stored, no rule
// refuses it, and the job's header carries the tray and the staple.
TEST_F(VelprintFinishing, AStapledJobLeavesThroughTheFinisherTray) {
  InstallWholeDriver();
  const ToolRun device = Sheet("device", "select 1303 Finisher B\nok\n");
  ASSERT_EQ(device.exit_code, 0) << device.out;
  const ToolRun sheet = Sheet("document", "tab 2\nselect 1202 Top Left\nok\n");
  ASSERT_EQ(sheet.exit_code, 0) << sheet.out;
  ASSERT_TRUE(Has(sheet.out, "sheet closed with OK")) << sheet.out;

  const ToolRun features = Tool("velctl", "features Corvus");
  ASSERT_EQ(features.exit_code, 0) << features.out;
  EXPECT_TRUE(Has(features.out, "\nStapleInMenu = Staple1\n")) << features.out;
  EXPECT_TRUE(Has(features.out, "\nOutputBin = FinisherTray\n")) << features.out;
  const size_t chosen = features.out.find("\n  FinisherTray *");
  ASSERT_NE(chosen, std::string::npos) << features.out;
  const std::string line = features.out.substr(chosen + 1, features.out.find('\n', chosen + 1) - chosen - 1);
  EXPECT_FALSE(Has(line, "NOTALLOW")) << "refused by no rule: " << line;

  const std::string lines = PrintedHeader("PDLKind=PCL");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(Has(lines, "@PJL SET STAPLE=")) << lines;
  EXPECT_FALSE(Has(lines, "@PJL SET STAPLE=NONE")) << lines;
  EXPECT_TRUE(Has(lines, "@PJL SET FINISH=ON")) << lines;
  EXPECT_TRUE(Has(lines, "@PJL SET OUTBIN=OUTBIN1\n")) << "the finisher tray\n" << lines;
}

// Three copies and a sample print set on the basic tab, OK: the sample
// print's dialog asks for its user ID; the job printed with the saved
// preferences asks for three copies, holds them for proof and names the
// user typed in the dialog.
TEST_F(VelprintFinishing, CopiesAndASamplePrintSetOnTheBasicTabReachTheJob) {
  InstallWholeDriver();
  const ToolRun sheet = Sheet("document", "click 1171\nkey a ctrl\ntype 1171 3\nkey tab\nselect 1140 Sample Print\n"
                                          "answer ok\nok\ntype 64981 bob\nok\nok\n");
  ASSERT_EQ(sheet.exit_code, 0) << sheet.out;
  ASSERT_TRUE(Has(sheet.out, "sheet closed with OK")) << sheet.out;

  const std::string lines = PrintedHeader("PDLKind=PCL");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(Has(lines, "@PJL SET HOLD=PROOF\n")) << lines;
  EXPECT_TRUE(Has(lines, "@PJL SET QTY=3\n")) << "three collated copies\n" << lines;
  EXPECT_TRUE(Has(lines, "@PJL SET USERNAME=\"bob\"\n")) << lines;
}

// The Letter tab-shift template chosen in its dialog of the printing
// preferences and OK: a job printed with the saved preferences shifts by the
// template's 127 and substitutes from the bypass tray.
TEST_F(VelprintFinishing, TabShiftChosenInItsDialogReachesTheJob) {
  InstallWholeDriver();
  const ToolRun sheet = Sheet("document", "tab 7\nclick 25112\nselect 25080 Letter Template\nok\nok\n");
  ASSERT_EQ(sheet.exit_code, 0) << sheet.out;
  ASSERT_TRUE(Has(sheet.out, "sheet closed with OK")) << sheet.out;

  const std::string lines = PrintedHeader("PDLKind=PCL");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(Has(lines, "@PJL SET JOBATTR=\"@TABS=127\"\n")) << lines;
  EXPECT_TRUE(Has(lines, "@PJL SET JOBATTR=\"@SPSE=SMH\"\n")) << lines;
}

// Top binding with three edges cut chosen in the perfect-binding settings of
// the printing preferences, OK; a job printed with perfect binding asked for
// carries the binding, the cut and the cover tray the job names.
TEST_F(VelprintFinishing, PerfectBindingAskedForAJobReachesItsHeader) {
  Install(true, {}, true);
  const ToolRun sheet = Sheet("document", "tab 7\nclick 25110\nselect 25013 Cut Three Edges\nselect 25015 Top\nok\nok\n");
  ASSERT_EQ(sheet.exit_code, 0) << sheet.out;
  ASSERT_TRUE(Has(sheet.out, "sheet closed with OK")) << sheet.out;

  const std::string lines = PrintedHeader("PDLKind=PCL EnablePerfectBinding=True CoverPaperTray=Tray1");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(Has(lines, "@PJL SET JOBATTR=\"@PBRE=TOP\"\n")) << lines;
  EXPECT_TRUE(Has(lines, "@PJL SET JOBATTR=\"@PBTC=FULLBLEED\"\n")) << lines;
  EXPECT_TRUE(Has(lines, "@PJL SET JOBATTR=\"@PBCT=INTRAY1\"\n")) << lines;
}

}  // namespace
}  // namespace finishing_road
