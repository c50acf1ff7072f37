// The finishing positions and the booklet page paper read the sample
// model's own finishing and booklet settings.
#include <gtest/gtest.h>

#include "description/finishing/finishing_positions.h"
#include "model/testing/sample_model.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

using FinishingSampleTest = testing::SampleModelTest;

TEST_F(FinishingSampleTest, PlainJobHasNoFinishing) {
  EXPECT_EQ(GetStaplePosition(mgr_.get()), kStapleNone);
  EXPECT_EQ(GetPunchPosition(mgr_.get()), kPunchNone);
  EXPECT_EQ(GetFoldingPosition(mgr_.get()), kFoldNone);
}

TEST_F(FinishingSampleTest, PositionsFollowTheSampleSettings) {
  Set("StapleInMenu", "Staple2");
  Set("2Staple", "P_T_L_R");
  Set("PunchHoleInMenu", "2Holes");
  Set("FoldingType", "CTriFoldSingleInside");
  // The sheet's orientation is whatever the page's is called by the core
  // driver; anything but "Portrait" counts as a landscape sheet.
  const bool landscape = GetSheetOrientation(mgr_.get()) != "Portrait";
  EXPECT_EQ(GetStaplePosition(mgr_.get()), landscape ? kStapleTwoRight : kStapleTwoTop);
  EXPECT_EQ(GetPunchPosition(mgr_.get()), landscape ? kPunchRight : kPunchTop);
  EXPECT_EQ(GetFoldingPosition(mgr_.get()), kFoldC);
  Set("EnableMixSizePrint", "True");
  Set("ZFoldHalfSheet", "On");
  EXPECT_EQ(GetStaplePosition(mgr_.get()), kStapleMixedTwo);
  EXPECT_EQ(GetPunchPosition(mgr_.get()), kPunchMixed);
  EXPECT_EQ(GetFoldingPosition(mgr_.get()), kFoldZHalfMixed);
  Set("FoldingType", "BiFoldAndStapleMultiple");
  EXPECT_EQ(GetStaplePosition(mgr_.get()), kStapleSaddle);
}

TEST_F(FinishingSampleTest, BookletPagePaperOfTheSample) {
  ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", "en-US"));
  const struct {
    const char* paper;
    const char* output;
    const char* fit;
    const char* page;
  } cases[] = {
      {"A4", "A4", "On", "A4"},
      {"A5", "A4", "On", "A5"},
      {"B5", "A4", "On", "A4"},
      {"A5", "PaperFromTray", "On", "A5"},
      // Letter paper, but the sample has no Letter-sized signatures.
      {"Letter", "Letter", "On", "A4"},
      {"B5", "PaperFromTray", "On", "A4"},
      {"Legal", "A4", "Off", "A4"},
  };
  for (const auto& c : cases) {
    Set("PaperSize", c.paper);
    Set("BookletOutputPaperSize", c.output);
    Set("BookletFitToNewPage", c.fit);
    std::string page;
    EXPECT_TRUE(AdjustSignaturePaperSize(mgr_.get(), "PaperSize", "BookletOutputPaperSize", &page));
    EXPECT_EQ(page, c.page) << c.paper << " " << c.output << " " << c.fit;
  }
}

}  // namespace
}  // namespace Qvpf
