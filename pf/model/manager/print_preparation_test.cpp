// The manager before a job, on the sample model: the output bin the
// finishing needs, the perfect-binding repair and the rules of the start of
// printing; and the constraint states the user interface asks for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "constraint/rule/cst_info.h"
#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class PrintPreparationTest : public testing::SampleModelTest {
 protected:
  Pairs Prepare(bool* ok) {
    CFinalSolutionsInfo solutions;
    *ok = mgr_->PrepareForPrinting(&solutions);
    Pairs out;
    for (const auto& s : solutions.GetSolutions()) out.emplace_back(s->feature, s->option);
    return out;
  }
};

TEST_F(PrintPreparationTest, OutputBinAndTheStartOfPrinting) {
  struct {
    const char* name;
    Pairs settings;
    const char* bin;  // set by the preparation itself
  } cases[] = {
      {"no finishing", {}, "CenterTray"},
      {"finisher without finishing", {{"Finisher", "BFinisher"}}, "CenterTrayALT"},
      {"stapling on the finisher", {{"Finisher", "BFinisher"}, {"StapleInMenu", "Staple1"}}, "FinisherTray"},
      {"a mail box", {{"OutputMethod", "MailBin3"}}, "MainBin3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build(false);
    for (const auto& [feature, option] : c.settings) Set(feature.c_str(), option.c_str());
    bool ok = false;
    const Pairs solutions = Prepare(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Get("OutputBin"), c.bin);
    // The start of printing is resolved for the caller, who reads the
    // solutions; the bin is no longer "Auto", so the print-time bin rule
    // leaves it.
    EXPECT_EQ(solutions, (Pairs{{"Printing", "START"}}));
  }
}

}  // namespace
}  // namespace Qvpf
