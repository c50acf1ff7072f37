// The lock rules of a customized driver over the sample model and its
// distributor's locks: Duplex at long edge, MarginShiftPosition at left and
// ImageOrder at right-to-left.
#include <gtest/gtest.h>

#include "constraint/action/constraint_action.h"
#include "model/testing/sample_model.h"
#include "constraint/lock/cst_handler_override.h"
#include "constraint/lock/lock_rules.h"

namespace Qvpf {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Record = velwin::msgbox::Record;

Pairs PairsOf(const CFinalSolutionsInfo& final) {
  Pairs out;
  for (const auto& s : final.GetSolutions()) out.emplace_back(s->feature, s->option);
  return out;
}

constexpr char kDuplexInstallable[] = "*Feature: InstallableOptionList\n{\n*Option: Duplex\n}\n";
const std::u16string kLockWarning =
    u"Check Settings|This setting would change a setting that your administrator has fixed. It was not applied.";
const std::u16string kInstallableWarning =
    u"Check Settings|This setting would change an installed option that your administrator has fixed. It was not "
    u"applied.";

class LockTest : public testing::SampleModelTest {
 protected:
  bool Change(const char* feature, const char* option, CFinalSolutionsInfo* final) {
    return ChangeOptionWithLockRules(handler_.get(), 0, 0, feature, option, final);
  }
  bool Pick(const char* feature, const char* option) {
    CWhyCstInfo why;
    auto action = handler_->GetAction(feature, option, &why);
    return action->Execute(feature, option, mgr_.get(), &why, handler_.get(), creator_.get());
  }
  static std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (const Record& r : velwin::msgbox::Records()) out.push_back(r.caption + u"|" + r.text);
    return out;
  }
};

TEST_F(LockTest, WithoutCustomizationTheResolutionStands) {
  Build(false);
  EXPECT_EQ(mgr_->IsDriverCustomized(), 0);
  Set("Duplex", "DuplexLongEdge");
  CFinalSolutionsInfo locked, plain;
  EXPECT_TRUE(Change("MediaType", "Transparency", &locked));
  EXPECT_TRUE(handler_->ChangeOption(0, 0, "MediaType", "Transparency", &plain));
  EXPECT_EQ(PairsOf(locked), PairsOf(plain));
  EXPECT_EQ(PairsOf(locked), (Pairs{{"Duplex", "None"}, {"MediaType", "Transparency"}}));
  EXPECT_FALSE(locked.GetShowWarning());
  // A resolution that fails is not looked at further.
  Set("HardDisk", "False");
  CFinalSolutionsInfo refused;
  EXPECT_FALSE(Change("JobType", "SecurePrint", &refused));
  EXPECT_TRUE(refused.GetSolutions().empty());
}

TEST_F(LockTest, ChangeOfALockedFeatureIsRefusedWithAWarning) {
  struct Case {
    const char* name;
    std::string extra;
    bool installable;
    std::u16string box;
  } cases[] = {
      {"a setting", "", false, kLockWarning},
      {"an installable option", kDuplexInstallable, true, kInstallableWarning},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build(true, c.extra);
    EXPECT_EQ(mgr_->IsDriverCustomized(), 1);
    EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
    CFinalSolutionsInfo final;
    EXPECT_FALSE(Change("MediaType", "Transparency", &final));
    EXPECT_TRUE(final.GetShowWarning());
    EXPECT_EQ(final.GetInstallableWarning(), c.installable);
    EXPECT_FALSE(final.applyAnyway);
    // The solutions are kept as the rules gave them, but not applied.
    EXPECT_EQ(PairsOf(final), (Pairs{{"Duplex", "None"}, {"MediaType", "Transparency"}}));

    velwin::msgbox::ClearRecords();
    EXPECT_FALSE(Pick("MediaType", "Transparency"));
    EXPECT_EQ(Get("MediaType"), "Plain");
    EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
    EXPECT_EQ(Texts(), std::vector<std::u16string>{c.box});
    EXPECT_EQ(velwin::msgbox::Records()[0].type, MB_ICONEXCLAMATION | MB_OK);
  }
}

TEST_F(LockTest, OnlyChangesOffALockedOptionAreRemoved) {
  Build(true);
  std::vector<CstRecord> remaining = {{"Duplex", "DuplexLongEdge", 0},
                                      {"ImageOrder", "Regular_Horz", 0},
                                      {"MediaType", "Plain", 0},
                                      {"MarginShiftPosition", "Top", 0}};
  std::vector<std::string> removed = {"stale"};
  RemoveLockedChanges(handler_.get(), &remaining, &removed);
  EXPECT_EQ(removed, (std::vector<std::string>{"ImageOrder", "MarginShiftPosition"}));
  // A locked feature asked for its own option passes.
  EXPECT_EQ(remaining, (std::vector<CstRecord>{{"Duplex", "DuplexLongEdge", 0}, {"MediaType", "Plain", 0}}));
}

TEST_F(LockTest, OrientationMovesTheMarginShiftWhateverIsLocked) {
  // Landscape also drops duplex here: still no lock is checked.
  Build(true,
        "*ConstraintsArray: LandscapeSimplex\n{\n"
        "*Constraint: LIST(Orientation.LANDSCAPE_CC90, CHANGE, Duplex.None)\n}\n"
        "*ConstraintsArray: PortraitSimplex\n{\n*Constraint: LIST(Orientation.PORTRAIT, CHANGE, Duplex.None)\n}\n");
  CFinalSolutionsInfo final;
  EXPECT_TRUE(Change("Orientation", "LANDSCAPE_CC90", &final));
  EXPECT_EQ(PairsOf(final),
            (Pairs{{"Duplex", "None"}, {"MarginShiftPosition", "Top"}, {"Orientation", "LANDSCAPE_CC90"}}));
  EXPECT_FALSE(final.GetShowWarning());
  // Applied, the locked margin shift moves with the orientation; the
  // locked duplex still refuses its change.
  EXPECT_EQ(Get("MarginShiftPosition"), "Left");
  EXPECT_TRUE(Pick("Orientation", "LANDSCAPE_CC90"));
  EXPECT_EQ(Get("Orientation"), "LANDSCAPE_CC90");
  EXPECT_EQ(Get("MarginShiftPosition"), "Top");
  EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
  // The change is reported as the rules gave it; no lock warning.
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_NE(Texts()[0].find(u"Binding Margin: Top"), std::u16string::npos);
  // Without the margin shift among the solutions the locks hold.
  CFinalSolutionsInfo portrait;
  EXPECT_FALSE(Change("Orientation", "PORTRAIT", &portrait));
  EXPECT_TRUE(portrait.GetShowWarning());
  EXPECT_FALSE(Pick("Orientation", "PORTRAIT"));
  EXPECT_EQ(Get("Orientation"), "LANDSCAPE_CC90");
  EXPECT_EQ(Get("MarginShiftPosition"), "Top");
  // Any other change of the margin shift meets its lock.
  CFinalSolutionsInfo direct;
  EXPECT_FALSE(Change("MarginShiftPosition", "Right", &direct));
  EXPECT_TRUE(direct.GetShowWarning());
}

TEST_F(LockTest, PagesPerSheetKeepALockedImageOrderWhenTheRestHolds) {
  Build(true);
  CFinalSolutionsInfo four;
  EXPECT_TRUE(Change("MultipleUp", "4Up", &four));
  EXPECT_EQ(PairsOf(four), (Pairs{{"MultipleUp", "4Up"}}));
  EXPECT_FALSE(four.GetShowWarning());
  EXPECT_TRUE(handler_->GetCstDMM()->GetOptions().empty());
  EXPECT_TRUE(Pick("MultipleUp", "4Up"));
  EXPECT_EQ(Get("MultipleUp"), "4Up");
  EXPECT_EQ(Get("ImageOrder"), "Converse_Horz");
  EXPECT_TRUE(velwin::msgbox::Records().empty());

  // Locked to a vertical order, two pages on a sheet cannot stand: that
  // order is not allowed beside them.
  Build(true, "*Feature: ImageOrder\n{\n*CustomizedDefault: Regular_Vert\n}\n");
  CFinalSolutionsInfo two;
  EXPECT_FALSE(Change("MultipleUp", "2Up", &two));
  EXPECT_TRUE(two.GetShowWarning());
  EXPECT_EQ(PairsOf(two), (Pairs{{"ImageOrder", "Regular_Horz"}, {"MultipleUp", "2Up"}}));
  EXPECT_TRUE(handler_->GetCstDMM()->GetOptions().empty());
  EXPECT_FALSE(Pick("MultipleUp", "2Up"));
  EXPECT_EQ(Get("MultipleUp"), "1Up");
  EXPECT_EQ(Texts(), std::vector<std::u16string>{kLockWarning});
}

TEST_F(LockTest, RefusedPaperSizeFallsBackToAUsableOne) {
  struct Case {
    const char* name;
    std::string extra;
    const char* inUse;
    const char* substitute;  // null: none
  } cases[] = {
      {"the size in use can stay", "", "A4", nullptr},
      {"the default", "", "Env10", "A4"},
      {"the customized default", "*Feature: PaperSize\n{\n*CustomizedDefault: Letter\n}\n", "Env10", "Letter"},
      {"the first usable size when the default is not", "*Feature: PaperSize\n{\n*CustomizedDefault: Env10\n}\n",
       "Env10", "A4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Build(true, c.extra);
    Set("PaperSize", c.inUse);
    CFinalSolutionsInfo final;
    EXPECT_FALSE(Change("PaperSize", "Env10", &final));
    EXPECT_TRUE(final.GetShowWarning());
    EXPECT_EQ(final.applyAnyway, c.substitute != nullptr);
    if (c.substitute) {
      EXPECT_EQ(PairsOf(final), (Pairs{{"PaperSize", c.substitute}}));
    }

    // The action sets the substitute, warns, and still reports a refusal.
    velwin::msgbox::ClearRecords();
    EXPECT_FALSE(Pick("PaperSize", "Env10"));
    EXPECT_EQ(Get("PaperSize"), c.substitute ? c.substitute : c.inUse);
    EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
    EXPECT_EQ(Texts(), std::vector<std::u16string>{kLockWarning});
    // Without messages the substitute is set all the same.
    Set("PaperSize", c.inUse);
    EXPECT_FALSE(CConstraintAction::Create(2)->Apply("PaperSize", "Env10", mgr_.get(), handler_.get()));
    EXPECT_EQ(Get("PaperSize"), c.substitute ? c.substitute : c.inUse);
  }
}

TEST_F(LockTest, SingleOptionsAgainstTheRules) {
  Build(false);
  ICstHandler* h = handler_.get();
  Set("MediaType", "Transparency");
  EXPECT_FALSE(IsOptionAllowed(h, 0, 0, "Duplex", "DuplexLongEdge"));
  EXPECT_TRUE(IsOptionAllowed(h, 0, 0, "Duplex", "None"));
  EXPECT_TRUE(IsOptionAllowed(h, 0, 0, "Copies", "3"));  // no rule names it
  EXPECT_FALSE(CanSetOption(h, 0, 0, "Duplex", "DuplexLongEdge", true));

  // An option that is allowed itself but conflicts with a setting the rules
  // do not allow beside it.
  Set("MediaType", "Plain");
  Set("Duplex", "DuplexLongEdge");
  // The conflicts are judged in the state the option would leave: with
  // another size in use, duplex still passes ...
  EXPECT_TRUE(IsOptionAllowed(h, 0, 0, "PaperSize", "Env10"));
  EXPECT_TRUE(CanSetOption(h, 0, 0, "PaperSize", "Env10", true));
  EXPECT_TRUE(h->GetCstDMM()->GetOptions().empty());
  // ... with envelopes in use, it does not.
  Set("PaperSize", "Env10");
  EXPECT_FALSE(CanSetOption(h, 0, 0, "PaperSize", "Env10", false));
  // Without reset the explained feature stays in the view at its option.
  EXPECT_EQ(h->GetCstDMM()->GetOptions().at("PaperSize"), "Env10");
  h->GetCstDMM()->ClearOptions();
}

// An override that explains every change as refused.
class RefusingOverride : public CCstHandler_Override {
 public:
  using CCstHandler_Override::CCstHandler_Override;
  bool Explain(int, int, const std::string&, const std::string&, CWhyCstInfo* why, bool) override {
    why->SetResultCode(kCstNotAllow);
    why->SetMessageName("MINE");
    return true;
  }
};

TEST_F(LockTest, OverrideForwardsAndAddsTheLockRules) {
  Build(true);
  Set("OutputBin", "FinisherTray");
  CCstHandler_Override over(handler_.get());
  EXPECT_EQ(over.GetInner(), handler_.get());
  EXPECT_EQ(over.GetCstDMM(), handler_->GetCstDMM());
  EXPECT_TRUE(over.RefreshFeaturesInfo());
  EXPECT_EQ(over.GetFeatureAction("Staple"), 9);
  EXPECT_FALSE(over.IsAllowedByAction(6));
  std::vector<std::string> bins;
  EXPECT_TRUE(over.ExpandMacro("@M_DefaultBin", "OutputBin", &bins));
  EXPECT_EQ(bins, std::vector<std::string>{"CenterTray"});

  CFinalSolutionsInfo inner, outer;
  EXPECT_TRUE(handler_->ChangeOption(0, 0, "MediaType", "Transparency", &inner));
  EXPECT_FALSE(over.ChangeOption(0, 0, "MediaType", "Transparency", &outer));
  EXPECT_TRUE(outer.GetShowWarning());

  CWhyCstInfo why;
  auto action = over.GetAction("MediaType", "Transparency", &why);
  EXPECT_EQ(action->GetCode(), kCstChange);

  // The shared operations use the subclass's own explanation.
  RefusingOverride refusing(handler_.get());
  CWhyCstInfo refused;
  EXPECT_EQ(refusing.GetAction("MediaType", "Plain", &refused)->GetCode(), kCstNotAllow);
  EXPECT_EQ(refused.GetMessageName(), "MINE");
}

}  // namespace
}  // namespace Qvpf
