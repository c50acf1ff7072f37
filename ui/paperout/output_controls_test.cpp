// The paper/output tab's Defaults by language: which languages forget the
// favourite last picked, and which command resets; the output colour's
// picture, set up as any control and stepping the colour when clicked.
#include "output_controls.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "msg_info.h"

namespace Qvpf {
namespace {

class DefaultPaperOutputTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open("", {});
  }
};

TEST_F(DefaultPaperOutputTest, LanguageDecidesTheNameAndTheCommand) {
  const struct {
    const char* pdl;
    const char* name;
    // The command that leaves the settings kept outside the driver.
    bool keepsOutside;
  } cases[] = {{"RQTM", "", true}, {"PCL", "", true}, {"PS", "Mine", true}, {"DQZ", "", false}};
  for (const auto& c : cases) {
    Build(false, "");
    ASSERT_EQ(data_->SetOption("PDLKind", c.pdl), S_OK) << c.pdl;
    ASSERT_EQ(data_->SetOption("FavoriteCurrentSelName", "Mine"), S_OK);
    Set("OutputColor", "Color");
    struct Recording : CButton_DefaultPaperOutput {
      using CButton_DefaultPaperOutput::CButton_DefaultPaperOutput;
      int RestoreDefaultFuncID1646() override {
        keptOutside = true;
        return CButton_DefaultPaperOutput::RestoreDefaultFuncID1646();
      }
      bool keptOutside = false;
    } button(&sheet_, data_.get(), dialog_, "BTN_PaperOutputDefaults", "TAB_T003_PaperOutput");
    button.RestoreDefault();
    EXPECT_EQ(Current("FavoriteCurrentSelName"), c.name) << c.pdl;
    EXPECT_EQ(button.keptOutside, c.keepsOutside) << c.pdl;
    EXPECT_NE(Current("OutputColor"), "Color") << c.pdl;
  }
}

class OutputColorPictureTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open("*Tab: TAB_TestOutputs\n{\n    *Bitmap: BMP_TestOutputColorGone\n    {\n"
         "        *Resource: RESDLL.LayoutRes.65056\n        *Feature: NoSuchFeature\n    }\n}\n",
         {{65055, 0x0082}, {65056, 0x0082}});
  }
};

// The picture is the current colour's; a click steps to the next colour,
// from the last one back to the first, and asks the page to refresh.
TEST_F(OutputColorPictureTest, ShowsAndStepsTheColour) {
  const struct {
    const char* colour;
    int picture;
    const char* next;
  } cases[] = {{"Auto", 301, "Gray"}, {"Gray", 302, "Color"}, {"Color", 303, "Auto"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    Set("OutputColor", c.colour);
    CBitmapCtrl_OutputColor picture(&sheet_, data_.get(), dialog_, "BMP_T003_OutputColor");
    ASSERT_TRUE(picture.Initialize(nullptr));
    ASSERT_NE(picture.GetDspInfo(), nullptr);
    picture.OnActivate(nullptr);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog_, 65055)));
    EXPECT_EQ(picture.GetBitmapId(), c.picture);
    CMsgInfo click(WM_LBUTTONUP, 0, 0, GetDlgItem(dialog_, 65055));
    EXPECT_TRUE(picture.OnClickAction(&click));
    EXPECT_TRUE(picture.Clicked());
    EXPECT_EQ(Current("OutputColor"), c.next);
  }
}

// Without its feature the picture is hidden, as any control is.
TEST_F(OutputColorPictureTest, HiddenWithoutItsFeature) {
  CBitmapCtrl_OutputColor picture(&sheet_, data_.get(), dialog_, "BMP_TestOutputColorGone");
  EXPECT_FALSE(picture.Initialize(nullptr));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog_, 65056)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, 65056)));
}

}  // namespace
}  // namespace Qvpf
