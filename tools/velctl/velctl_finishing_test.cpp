// The staple position of a job on the sample, whose page orientation is the
// Unidrv core's feature ("PORTRAIT", "LANDSCAPE_CC90"): the job header names
// the corner of the printed sheet, which turns with landscape pages and with
// layouts that lay pages side by side.
#include <gtest/gtest.h>

#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "velctl_fixture.h"

namespace {

class VelctlFinishing : public velctl_test::VelctlFixture {
 protected:
  void SetUp() override { InstallSample(true); }
};

TEST_F(VelctlFinishing, StapleCornerFollowsTheSheet) {
  const struct {
    const char* changes;
    const char* staple;
  } cases[] = {
      {"Orientation=PORTRAIT", "TOPLEFT"},
      {"Orientation=LANDSCAPE_CC90", "BOTTOMLEFT"},
      {"Orientation=PORTRAIT MultipleUp=2Up", "BOTTOMLEFT"},
      {"Orientation=LANDSCAPE_CC90 MultipleUp=2Up", "TOPLEFT"},
      {"Orientation=LANDSCAPE_CC90 MultipleUp=4Up", "BOTTOMLEFT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.changes);
    const velwin::testing::ToolRun run =
        Tool(std::string("jobheader Corvus --pdl PCL Finisher=BFinisher StapleInMenu=Staple1 1Staple=P_TL_L_TL ") +
             c.changes);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const auto checked = Qvpf::testing::CheckPjlHeader(run.out, 3, 1);
    EXPECT_TRUE(checked.ok) << checked.error;
    EXPECT_TRUE(Has(run.out, std::string("\n@PJL SET STAPLE=") + c.staple + "\n")) << run.out;
  }
}

}  // namespace
