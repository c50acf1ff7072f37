// The unit selectors' handlers over the sample model: the governing
// feature's trigger option hides or dims the units; any other option, or a
// governing feature the model lacks, leaves the rules' state.
#include "unit_controls.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

const char kGoverning[] = R"(
*Feature: PrintPosition
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: NotAdjust
    *Option: NotAdjust
    *Option: Adjust
}
*Feature: CenterMargin
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Off
    *Option: Off
    *Option: On
}
)";

class UnitsHandlerTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    Build(false, kGoverning);
  }
};

TEST_F(UnitsHandlerTest, StateFollowsTheGoverningFeature) {
  using Make = std::function<std::unique_ptr<ICstHandler>(ICstHandler*, IDataMgr*)>;
  const Make printPosition = [](ICstHandler* h, IDataMgr* d) {
    return std::make_unique<CCstHandler_PrintPositionUnits>(h, d);
  };
  const Make centreText = [](ICstHandler* h, IDataMgr* d) {
    return std::make_unique<CCstHandler_BookletFinishingUnitsText>(h, d);
  };
  const Make creationText = [](ICstHandler* h, IDataMgr* d) {
    return std::make_unique<CCstHandler_BookletCreationUnitsText>(h, d);
  };
  const Make bookletUnits = [](ICstHandler* h, IDataMgr* d) {
    return std::make_unique<CCstHandler_BookletFinishingUnits>(h, d);
  };
  struct Case {
    const Make* make;
    const char* feature;
    const char* option;
    int state;
  };
  const Case cases[] = {
      {&printPosition, "PrintPosition", "NotAdjust", kCstHide},
      {&printPosition, "PrintPosition", "Adjust", kCstNormal},
      {&centreText, "CenterMargin", "Off", kCstDimout},
      {&centreText, "CenterMargin", "On", kCstNormal},
      {&creationText, "CenterMargin", "Off", kCstDimout},
      {&bookletUnits, "PageLayout", "Poster", kCstDimout},
      {&bookletUnits, "PageLayout", "None", kCstDimout},
      {&bookletUnits, "PageLayout", "Booklet", kCstNormal},
  };
  for (const Case& c : cases) {
    Set(c.feature, c.option);
    const auto handler = (*c.make)(data_->GetCstHandler(), data_.get());
    EXPECT_EQ(handler->GetFeatureAction("Units"), c.state) << c.feature << "=" << c.option;
  }
}

}  // namespace
}  // namespace Qvpf
