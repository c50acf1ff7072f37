// The tab classes of particular tabs in the core driver's sheet over the
// sample model: the fax tab known to the rules while it is in front, and
// the bidirectional-communication switch the basic tabs read.
#include "tab_classes.h"

#include <gtest/gtest.h>

#include "coredriver/com_prop_sheet.h"
#include "dsp_creator.h"
#include "description/query/feature_queries.h"
#include "framework_test_util.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

const char kFaxLayout[] =
    "*Feature: IsOpenFaxTab\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: False\n    *Option: False\n    *Option: True\n}\n"
    "*Feature: GetTrayInfomation\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: Off\n    *Option: Off\n    *Option: On\n}\n"
    "*Tab: TAB_T012_Fax\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.LayoutRes.2002\n}\n"
    "*Tab: TAB_T098_Other\n{\n    *rcNameID: RESDLL.StringRes.3001\n    *Resource: RESDLL.LayoutRes.2003\n}\n";

// A fax tab whose controls refuse to be left while told so.
class CheckedFaxTab : public CTabFax {
 public:
  using CTabFax::CTabFax;
  bool ValidateOnApply(CMsgInfo*) override { return valid; }
  bool valid = true;
};

class TabClassesTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    BuildSheet(kFaxLayout);
  }
};

TEST_F(TabClassesTest, FaxTabIsOpenWhileInFront) {
  CDspCreator creator;
  EXPECT_NE(dynamic_cast<CTabFax*>(creator.CreateTab(&sheet_, data_.get(), true, "TAB_T012_Fax").get()), nullptr);

  velwin::coredriver::ComPropSheet sheet([](HANDLE, LRESULT) { return LONG_PTR{1}; });
  CSystemUIInfo context(sheet.Handle(), &parameters_, &velwin::coredriver::ComPropSheet::Callback,
                        CSystemUIInfo::kDocumentProperties);
  CheckedFaxTab fax(&context, data_.get(), "TAB_T012_Fax", true);
  CDspTab other(&context, data_.get(), "TAB_T098_Other", true);
  ASSERT_NE(fax.CreatePage(), nullptr);
  ASSERT_NE(other.CreatePage(), nullptr);
  EXPECT_EQ(Current("IsOpenFaxTab"), "False");
  sheet.Show(nullptr, u"Corvus", [&](HWND window) {
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("IsOpenFaxTab"), "True") << "the first page is up";
    // A control that keeps the user on the tab keeps it open.
    fax.valid = false;
    velwin::testing::ChooseTab(window, 1);
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("IsOpenFaxTab"), "True");
    fax.valid = true;
    velwin::testing::ChooseTab(window, 1);
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("IsOpenFaxTab"), "False");
    velwin::testing::ChooseTab(window, 0);
    velwin::testing::PumpUntilIdle();
    EXPECT_EQ(Current("IsOpenFaxTab"), "True");
    velwin::testing::PressCancel(window);
  });
}

TEST_F(TabClassesTest, BidiCommunicationNeedsTheDeviceInfoSwitchOutsideAProtectedProcess) {
  std::string feature;
  const bool known = SUCCEEDED(GetDeviceInfoFeature(data_.get(), &feature)) && !feature.empty();
  ASSERT_TRUE(known) << "the sample's feature set names a device-information feature";
  struct Case {
    const char* protectedProcess;
    const char* info;
    bool on;
  };
  for (const Case& c : {Case{"False", "On", true}, Case{"False", "Off", false}, Case{"True", "On", false}}) {
    ASSERT_EQ(data_->SetOption("IsIEProtectedProcess", c.protectedProcess), S_OK);
    ASSERT_EQ(data_->SetOption(feature, c.info), S_OK) << feature;
    EXPECT_EQ(IsBidiCommunicationOn(data_.get()), c.on) << c.protectedProcess << " " << c.info;
  }
}

}  // namespace
}  // namespace Qvpf
