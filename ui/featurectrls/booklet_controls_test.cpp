// The booklet handler over the sample model: the folded and stapled
// booklets are hidden while the finishing cannot fold or staple them, and
// every booklet while the page layout cannot be a booklet.
#include "booklet_controls.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

// A booklet feature, and rules: without a booklet finisher the booklet
// finishing is refused; with a plain finisher it only folds; with the
// poster on, a booklet page layout is refused.
const char kBooklet[] = R"(
*Feature: Booklet
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Off
    *Option: Off
    *Option: On
    *Option: OnFold
    *Option: OnFoldAndStaple
}
*ConstraintsArray: NoBookletUnit
{
    *Constraint: LIST(Finisher.None, NOTALLOW, NONE)
    *Constraint: LIST(BookletFinishing, DIMOUT, NONE)
}
*ConstraintsArray: FoldOnly
{
    *Constraint: LIST(Finisher.CFinisher, NOTALLOW, NONE)
    *Constraint: LIST(BookletFinishing.FoldAndStaple, NOTALLOW, NONE)
}
*ConstraintsArray: PosterLayout
{
    *Constraint: LIST(PosterMode.4x4, NOTALLOW, NONE)
    *Constraint: LIST(PageLayout.Booklet, NOTALLOW, NONE)
}
)";

class BookletHandlerTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    Build(false, kBooklet);
  }
  // The booklet options the handler leaves shown, in order.
  std::string Shown() {
    CCstHandler_Booklet handler(data_->GetCstHandler(), data_.get());
    CCstOptionsInfo info;
    EXPECT_TRUE(handler.GetOptionsInfo(0, 0, "Booklet", &info));
    std::string shown;
    for (const char* option : {"Off", "On", "OnFold", "OnFoldAndStaple"}) {
      bool hidden = false;
      for (const auto& entry : info.GetList()) hidden |= entry.option == option && entry.code == kCstHide;
      if (!hidden) shown += std::string(shown.empty() ? "" : " ") + option;
    }
    return shown;
  }
};

TEST_F(BookletHandlerTest, OptionsByFinishingAndLayout) {
  struct Case {
    const char* finisher;
    const char* poster;
    const char* shown;
  };
  const Case cases[] = {
      {"CFinisherBooklet", "2x2", "Off On OnFold OnFoldAndStaple"},
      {"CFinisher", "2x2", "Off On OnFold"},
      {"None", "2x2", "Off On"},
      {"CFinisherBooklet", "4x4", "Off"},
  };
  for (const Case& c : cases) {
    Set("Finisher", c.finisher);
    Set("PosterMode", c.poster);
    handler_->RefreshFeaturesInfo();
    EXPECT_EQ(Shown(), c.shown) << c.finisher << " " << c.poster;
  }
}

}  // namespace
}  // namespace Qvpf
