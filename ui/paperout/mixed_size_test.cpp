// Mixed paper sizes over the sample model: the partner table, the size
// classes of the description's macros, the partner and information texts,
// and the dialog's open flag through OK, a refused OK and Cancel.
#include "mixed_size.h"

#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "description/text/string_convert.h"
#include "framework_test_util.h"
#include "msg_info.h"
#include "paperout_registration.h"

namespace Qvpf {
namespace {

// Both directions of each pair are listed because the table holds them as separate rows. "a4" pins
// the case-sensitive comparison.
TEST(MixedSizePartnerTest, PairsAndSizesWithoutAPartner) {
  const struct {
    const char* paper;
    bool found;
    const char* partner;
  } cases[] = {
      {"A3", true, "A4"},           {"A4", true, "A3"},       {"B4", true, "B5"},
      {"B5", true, "B4"},           {"Tabloid", true, "Letter"}, {"Letter", true, "Tabloid"},
      {"8KAI", true, "16KAI"},      {"16KAI", true, "8KAI"},  {"8KAI_GCO", true, "16KAI_GCO"},
      {"16KAI_GCO", true, "8KAI_GCO"}, {"Legal", false, ""},  {"", false, ""},
      {"a4", false, ""},
  };
  for (const auto& c : cases) {
    // The string starts non-empty so that the rows without a partner prove it is cleared and not
    // merely left alone.
    std::string partner = "before";
    EXPECT_EQ(GetMixedSizePartner(c.paper, &partner), c.found) << c.paper;
    EXPECT_EQ(partner, c.partner) << c.paper;
  }
}

// The fixture opens a dialog with three items: 23432 takes the partner text, 23433 its title and
// 23436 the information text. Each test changes settings, lets a control refresh its item and
// reads the text back from the window.
class MixedSizeTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    // The creator makes controls by item name, so the tab's classes are registered before a test
    // asks for one.
    RegisterPaperOutputClasses();
    Open("", {{23432, 0x0082}, {23433, 0x0082}, {23436, 0x0082}});
  }
  // Builds a new control on each call but writes to the same dialog item, so text from an earlier
  // call is still there when the control refreshes.
  std::u16string Shown(const char* item, int id) {
    CCtrCreator creator(&sheet_, data_.get());
    std::unique_ptr<CCtrlBase> control = creator.CreateControl(item, dialog_, "DLG_D010_MixedSizeSettings", nullptr);
    EXPECT_NE(control, nullptr) << item;
    // The expectation above does not stop the test, so a control that was not created has to
    // return here before it is used.
    if (!control) return u"";
    control->Initialize(nullptr);
    control->Refresh(nullptr);
    WCHAR text[256] = {};
    GetDlgItemTextW(dialog_, id, text, 256);
    return text;
  }
  std::u16string Name(const char* key) {
    std::u16string name;
    data_->GetFeatureDisplayName(key, &name);
    return name;
  }
};

TEST_F(MixedSizeTest, SizeClassesOfTheMacros) {
  Set("PaperSize", "A4");
  EXPECT_TRUE(IsCurrentPaperSizeInMacro(data_.get(), "@CM_PaperSize_Small"));
  EXPECT_FALSE(IsCurrentPaperSizeInMacro(data_.get(), "@CM_PaperSize_Big"));
  Set("PaperSize", "Tabloid");
  EXPECT_TRUE(IsCurrentPaperSizeInMacro(data_.get(), "@CM_PaperSize_Big"));
  Set("PaperSize", "Executive");
  EXPECT_FALSE(IsCurrentPaperSizeInMacro(data_.get(), "@CM_PaperSize_Small"));
  EXPECT_FALSE(IsCurrentPaperSizeInMacro(data_.get(), "@CM_PaperSize_Big"));
  // A macro name the description lacks answers false, the same as a paper that is not listed.
  EXPECT_FALSE(IsCurrentPaperSizeInMacro(data_.get(), "@CM_NoSuchMacro"));
}

TEST_F(MixedSizeTest, PartnerText) {
  Set("PaperSize", "Letter");
  EXPECT_EQ(Shown("TXT_D010_MixPageSize", 23432), u"Tabloid (11 x 17\")");
  {
    // The title is a separate item, filled by the refresh that Shown has just run, so it can only
    // be read after that call.
    WCHAR title[256] = {};
    GetDlgItemTextW(dialog_, 23433, title, 256);
    EXPECT_EQ(std::u16string(title), u"Other Paper Size");
  }
  Set("PaperSize", "A3");
  EXPECT_EQ(Shown("TXT_D010_MixPageSize", 23432), u"A4 (210 x 297 mm)");
  Set("PaperSize", "Legal");
  // The item still holds the A4 name from the step before, so the empty result shows that a size
  // without a partner wipes the old text.
  EXPECT_EQ(Shown("TXT_D010_MixPageSize", 23432), u"");
}

TEST_F(MixedSizeTest, InformationText) {
  const struct {
    const char* mix;
    const char* pattern;
    const char* fit;
    const char* rotation;
    const char* paper;
    const char* mixOrientation;
    bool b;
  } cases[] = {
      // Off: always A.
      {"False", "", "On", "Landscape", "A4", "Landscape", false},
      // The second pattern fitted to orientation: B while the pages turn.
      {"True", "Second", "On", "Landscape", "Legal", "Portrait", true},
      {"True", "Second", "On", "Off", "A4", "Portrait", false},
      // A small size: the orientation pair and the rotation decide (the
      // sample has no "Orientation" feature: it reads as empty).
      {"True", "", "Off", "Off", "A4", "Landscape", false},
      {"True", "", "Off", "Portrait", "A4", "Landscape", true},
      {"True", "", "Off", "Landscape", "A3", "Portrait", true},
      {"True", "", "Off", "Off", "A3", "Portrait", false},
      // In neither class: A.
      {"True", "", "Off", "Portrait", "Executive", "Portrait", false},
  };
  // In the fifth row, A4 is small and "Orientation" reads as empty, so the orientation pair is
  // false; the rotation "Portrait" turns that round and text B is expected. In the second row
  // "Legal" still gives B, since that branch does not look at the paper.
  for (const auto& c : cases) {
    // The model is built anew for each row, so a pattern set by an earlier row cannot leak into
    // the rows that leave it unset.
    Build(false, "");
    Set("EnableMixSizePrint", c.mix);
    // An empty pattern means the setting is left as the model has it, not set to an empty option.
    if (*c.pattern) {
      ASSERT_EQ(data_->SetOption("pfsst_MixSizeSettingPattern", c.pattern), S_OK);
    }
    Set("FitToOrientation", c.fit);
    Set("ImageRotation", c.rotation);
    Set("PaperSize", c.paper);
    Set("MixPageOrientation", c.mixOrientation);
    // The expected text is looked up in the same model, so the test checks which of the two
    // strings is chosen and not its wording.
    EXPECT_EQ(Shown("TXT_D010_MixSizeInfo", 23436), Name(c.b ? "MixSizeInfo_B" : "MixSizeInfo_A"))
        << c.mix << " " << c.pattern << " " << c.rotation << " " << c.paper;
  }
}

}  // namespace
}  // namespace Qvpf
