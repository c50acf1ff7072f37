// The manager before a job, on the sample model: the output bin the
// finishing needs, the perfect-binding repair and the rules of the start of
// printing; and the constraint states the user interface asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "constraint/outputbin/cst_handler_output_bin.h"
#include "constraint/rule/cst_info.h"
#include "description/dxdset/dxd_singleton.h"
#include "model/testing/sample_model.h"
#include "storage/settings/operation_kind.h"

namespace Qvpf {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class PrintPreparationTest : public testing::SampleModelTest {
 protected:
  std::string DefaultOf(const char* feature) {
    std::vector<std::string> values;
    return mgr_->GetFeatureAttribute(feature, "DefaultOption", &values) == S_OK ? values.at(0) : "<none>";
  }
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

// The manager's own rules come from the description set over the installed
// printer: the test's rules go into the installed description file (whose
// new size makes the cache stale) and the set is reloaded; both are put back
// at the end.
class InstalledRules {
 public:
  InstalledRules(HANDLE printer, const std::string& rules)
      : printer_(printer), file_(velwin::HostPath(testing::kDriverFolder) / "corvus.dxd") {
    std::ifstream in(file_, std::ios::binary);
    original_.assign(std::istreambuf_iterator<char>(in), {});
    Write(original_ + "\n" + rules);
  }
  ~InstalledRules() { Write(original_); }

 private:
  void Write(const std::string& text) {
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << text;
    CDXDSingleton::GetInstance()->Reload(printer_);
  }
  HANDLE printer_;
  std::filesystem::path file_;
  std::string original_;
};

// A bin chooser that proposes what the test says.
Pairs& Proposal() {
  static Pairs proposal;
  return proposal;
}

class ProposingHandler : public CCstHandler_Override {
 public:
  using CCstHandler_Override::CCstHandler_Override;
  bool ChangeOption(int, int, const std::string&, const std::string&, CFinalSolutionsInfo* final) override {
    for (const auto& [feature, option] : Proposal()) final->SetSolution(feature, option);
    return true;
  }
};

TEST_F(PrintPreparationTest, MoreThanOneProposedChangeStopsThePreparation) {
  struct Restore {
    OutputBinHandlerMaker saved = GetOutputBinHandlerMaker();
    ~Restore() { GetOutputBinHandlerMaker() = saved; }
  } restore;
  GetOutputBinHandlerMaker() = [](ICstHandler* inner, IDeviceModelMgr*) -> std::unique_ptr<ICstHandler> {
    return std::make_unique<ProposingHandler>(inner);
  };
  struct {
    const char* name;
    Pairs proposal;
    bool ok;
  } cases[] = {
      {"one change is made", {{"OutputBin", "SideTray"}}, true},
      {"nothing proposed", {}, true},
      {"two changes", {{"OutputBin", "SideTray"}, {"Staple", "TopLeft"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build(false);
    Proposal() = c.proposal;
    // A cover size that is not offered: the perfect-binding check would
    // reset it.
    Set("EnablePerfectBinding", "True");
    Set("CoverPaperSize", "Postcard");
    bool ok = !c.ok;
    const Pairs solutions = Prepare(&ok);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(Get("OutputBin"), c.proposal.size() == 1 ? "SideTray" : "Auto");
    EXPECT_EQ(Get("Staple"), "None");
    // Failing, it neither checks the sizes nor resolves the start of
    // printing.
    EXPECT_EQ(Get("CoverPaperSize"), c.ok ? DefaultOf("CoverPaperSize") : "Postcard");
    EXPECT_EQ(solutions.empty(), !c.ok);
  }
}

TEST_F(PrintPreparationTest, PerfectBindingSizesAreRepairedWhenTheyNoLongerFit) {
  // The rules may mark a listed size as one that cannot be used.
  auto marking = [](const char* size) {
    return std::string("*ConstraintsArray: BookSizes\n{\n*Constraint: LIST(") + size + ", MARKED, NONE)\n}\n";
  };
  struct {
    const char* name;
    const char* binding;
    const char* cover;
    std::string rules;
    bool reset;
  } cases[] = {
      {"sizes that fit stay", "True", "Legal", "", false},
      {"a cover size that is not offered resets the group", "True", "Postcard", "", true},
      {"without perfect binding nothing is looked at", "False", "Postcard", "", false},
      {"a forbidden finishing size resets the group", "True", "Legal", marking("FinishingSize.A5"), true},
      {"a forbidden cover size resets the group", "True", "Legal", marking("CoverPaperSize.Legal"), true},
      {"a mark on another size changes nothing", "True", "Legal", marking("FinishingSize.A4"), false},
      {"without perfect binding a forbidden size stays", "False", "Legal", marking("FinishingSize.A5"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstalledRules rules(*printer_, c.rules);
    Build(false);
    Set("EnablePerfectBinding", c.binding);
    Set("BodyPaperSize", "Letter");
    Set("CoverPaperSize", c.cover);
    Set("FinishingSize", "A5");
    bool ok = false;
    Prepare(&ok);
    EXPECT_TRUE(ok);
    // Every feature of the group and its sub-group goes back, or none.
    EXPECT_EQ(Get("BodyPaperSize"), c.reset ? DefaultOf("BodyPaperSize") : "Letter");
    EXPECT_EQ(Get("CoverPaperSize"), c.reset ? DefaultOf("CoverPaperSize") : c.cover);
    EXPECT_EQ(Get("FinishingSize"), c.reset ? DefaultOf("FinishingSize") : "A5");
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

// A device context that replaces another takes over its constraint handler:
// the states it has worked out stay, and from then on it reads the new
// manager's settings (the old manager is gone by then).
TEST_F(PrintPreparationTest, ConstraintHandlerMovesWithItsStates) {
  auto* core = new testing::FakeCoreModel;
  core->Add("Orientation", {"PORTRAIT", "LANDSCAPE_CC90"});
  core->Add("PaperSize", {"A4", "LETTER"});
  core->Add("Duplex", {"NONE", "VERTICAL", "HORIZONTAL"});
  core->Add("InputBin", {"AUTO", "UPPER"});
  testing::NextSampleCore() = core;
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  auto next = std::make_unique<CDeviceModelMgr>();
  next->SetDescription(desc_.get());
  next->SetPrinter(*printer_);
  next->SetPublicDevmode(&dm);
  next->SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper_));
  ASSERT_EQ(next->Initialize(1), S_OK);

  EXPECT_FALSE(mgr_->MoveConstraintHandlerTo(next.get())) << "no handler made yet";
  Set("OutputBin", "FinisherTray");
  ASSERT_TRUE(mgr_->CheckAllConstraints());
  EXPECT_FALSE(mgr_->MoveConstraintHandlerTo(mgr_.get()));
  EXPECT_FALSE(mgr_->MoveConstraintHandlerTo(nullptr));
  ASSERT_TRUE(mgr_->HasConstraintHandler()) << "a refused move keeps the handler";

  ASSERT_FALSE(next->HasConstraintHandler());
  EXPECT_TRUE(mgr_->MoveConstraintHandlerTo(next.get()));
  EXPECT_FALSE(mgr_->HasConstraintHandler());
  EXPECT_TRUE(next->HasConstraintHandler());
  EXPECT_FALSE(mgr_->MoveConstraintHandlerTo(next.get())) << "moved once";
  mgr_.reset();
  EXPECT_FALSE(next->IsFeatureShown("Staple")) << "the states come along";
  // Refreshed, the handler reads the new manager, whose bin is undecided.
  ASSERT_TRUE(next->CheckAllConstraints());
  EXPECT_TRUE(next->IsFeatureShown("Staple"));
}

}  // namespace
}  // namespace Qvpf
