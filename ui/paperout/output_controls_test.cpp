// The paper/output tab's Defaults by language: which languages forget the
// favourite last picked, and which command resets.
#include "output_controls.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"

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

}  // namespace
}  // namespace Qvpf
