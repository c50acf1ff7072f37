// The manager before a job, on the sample model: the output bin the
// finishing needs, the perfect-binding repair and the rules of the start of
// printing; and the constraint states the user interface asks for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "constraint/rule/cst_info.h"
#include "model/testing/sample_model.h"
#include "storage/settings/operation_kind.h"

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

TEST_F(PrintPreparationTest, PerfectBindingSizesAreRepairedWhenTheyNoLongerFit) {
  auto defaultOf = [this](const char* feature) {
    std::vector<std::string> values;
    return mgr_->GetFeatureAttribute(feature, "DefaultOption", &values) == S_OK ? values.at(0) : "<none>";
  };
  struct {
    const char* name;
    const char* binding;
    const char* cover;
    bool reset;
  } cases[] = {
      {"sizes that fit stay", "True", "Legal", false},
      {"a cover size that is not offered resets the group", "True", "Postcard", true},
      {"without perfect binding nothing is looked at", "False", "Postcard", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build(false);
    Set("EnablePerfectBinding", c.binding);
    Set("BodyPaperSize", "Letter");
    Set("CoverPaperSize", c.cover);
    Set("FinishingSize", "A5");
    bool ok = false;
    Prepare(&ok);
    EXPECT_TRUE(ok);
    // Every feature of the group and its sub-group goes back, or none.
    EXPECT_EQ(Get("BodyPaperSize"), c.reset ? defaultOf("BodyPaperSize") : "Letter");
    EXPECT_EQ(Get("CoverPaperSize"), c.reset ? defaultOf("CoverPaperSize") : c.cover);
    EXPECT_EQ(Get("FinishingSize"), c.reset ? defaultOf("FinishingSize") : "A5");
  }
}

TEST_F(PrintPreparationTest, ValidationAppliesWhatTheStartOfPrintingDemands) {
  // The undecided bin becomes the one the finisher needs, and what the
  // start of printing demands is applied.
  Set("Finisher", "BFinisher");
  Set("OutputBin", "Auto");
  // Validation reads the settings as a job does: the installed finisher is
  // the printer's saved device setting.
  ASSERT_EQ(mgr_->SaveSettings(*printer_, kOpDeviceSheet), S_OK);
  EXPECT_TRUE(mgr_->ValidateForPrinting());
  EXPECT_EQ(Get("OutputBin"), "CenterTrayALT");
  CFinalSolutionsInfo nothing;
  EXPECT_TRUE(mgr_->ApplySolutions(nothing));
  EXPECT_FALSE(mgr_->PrepareForPrinting(nullptr));
}

TEST_F(PrintPreparationTest, FeaturesTheRulesDimAreNotShown) {
  EXPECT_TRUE(mgr_->IsFeatureShown("Staple"));
  EXPECT_TRUE(mgr_->IsFeatureShown("NoSuchFeature"));  // no rule: code 0
  Set("OutputBin", "FinisherTray");
  EXPECT_TRUE(mgr_->IsFeatureShown("Staple")) << "states are refreshed only when asked";
  EXPECT_TRUE(mgr_->CheckAllConstraints());
  EXPECT_FALSE(mgr_->IsFeatureShown("Staple"));
  EXPECT_TRUE(mgr_->IsFeatureShown("Duplex"));
}

}  // namespace
}  // namespace Qvpf
