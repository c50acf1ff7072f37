// Questions asked of the device-model manager over a small description.
#include "description/query/model_queries.h"

#include <gtest/gtest.h>

#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"
#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

testing::FakeCoreModel* g_core = nullptr;

class ModelQueriesTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    SysRootTest::SetUp();
    saved_ = GetCoreModelFactory();
    GetCoreModelFactory().makeGpd = [](IPrintCoreHelperUni*) -> CDeviceModel* {
      CDeviceModel* core = g_core;
      g_core = nullptr;
      return core;
    };
    g_core = new testing::FakeCoreModel;
    desc_ = testing::DescribeText(
        "*ColorDevice: True\n*CapSupport_Lower: true\n*CapSupport_Off: False\n*Product: \"True \"\n"
        "*Feature: WarningDisplaying\n{\n*OEMDataType: TEMPORARY\n*DefaultOption: Show\n"
        "*Option: Show\n*Option: NotShow\n}\n");
    mgr_ = std::make_unique<CDeviceModelMgr>();
    mgr_->SetDescription(desc_.get());
    mgr_->SetPublicDevmode(&dm_);
    mgr_->SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper_));
    dm_.dmSize = sizeof(DEVMODEW);
    ASSERT_EQ(mgr_->Initialize(1), S_OK);
  }
  void TearDown() override {
    mgr_.reset();
    delete g_core;
    g_core = nullptr;
    GetCoreModelFactory() = saved_;
    SysRootTest::TearDown();
  }

  int helper_ = 0;
  DEVMODEW dm_{};
  CoreModelFactory saved_;
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModelMgr> mgr_;
};

TEST_F(ModelQueriesTest, ModelAttributeIsExactlyTrue) {
  const struct {
    const char* keyword;
    bool expected;
  } cases[] = {
      {"*ColorDevice:", true}, {"*CapSupport_Lower:", false}, {"*CapSupport_Off:", false},
      {"*Product:", false},    {"*CapSupport_None:", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsModelAttributeTrue(mgr_.get(), c.keyword), c.expected) << c.keyword;
  EXPECT_FALSE(IsModelAttributeTrue(nullptr, "*ColorDevice:"));
}

// The switch is the user's, per printer.
class WarningQueryTest : public testing::SampleModelTest {};

TEST_F(WarningQueryTest, WarningsFollowWarningDisplaying) {
  EXPECT_TRUE(IsWarningDisplayShown(mgr_.get()));
  Set("WarningDisplaying", "NotShow");
  EXPECT_FALSE(IsWarningDisplayShown(mgr_.get()));
  EXPECT_FALSE(IsWarningDisplayShown(nullptr));
}

TEST_F(ModelQueriesTest, WarningsUnreadableCountAsHidden) {
  // A model without the feature.
  mgr_.reset();
  g_core = new testing::FakeCoreModel;
  desc_ = testing::DescribeText("*Product: \"x\"\n");
  mgr_ = std::make_unique<CDeviceModelMgr>();
  mgr_->SetDescription(desc_.get());
  mgr_->SetPublicDevmode(&dm_);
  mgr_->SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper_));
  ASSERT_EQ(mgr_->Initialize(1), S_OK);
  EXPECT_FALSE(IsWarningDisplayShown(mgr_.get()));
}

}  // namespace
}  // namespace Qvpf
