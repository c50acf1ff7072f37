// The Defaults commands over the sample model: which features a page's
// button and the reset of everything give back their defaults, by sheet.
#include "default_command.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"

namespace Qvpf {
namespace {

const char kPages[] =
    "*Feature: TestNoData\n{\n    *OEMDataType: NODATA\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: Off\n    *Option: Off\n    *Option: On\n}\n"
    "*Feature: TestInvoked\n{\n    *OEMDataType: TEMPORARY\n    *InvocationFeature: True\n    *DataType: BYTE\n"
    "    *InputType: PickOne\n    *DefaultOption: Off\n    *Option: Off\n    *Option: On\n}\n"
    "*Tab: TAB_T095_Mixed\n{\n"
    "    *ComboBox: CMB_T095_Notify\n    {\n        *Feature: NotifyJobEnd\n    }\n"
    "    *ComboBox: CMB_T095_Duplex\n    {\n        *Feature: Duplex\n    }\n"
    "    *ComboBox: CMB_T095_NoData\n    {\n        *Feature: TestNoData\n    }\n"
    "}\n";

class DefaultCommandTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Build(false, kPages);
  }
  void Change(const char* feature, const char* option) { ASSERT_EQ(data_->SetOption(feature, option), S_OK) << feature; }
  std::u16string Text(const char* feature) {
    std::u16string value;
    data_->GetOptionW(feature, &value);
    return value;
  }
  // Settings away from their defaults on the basic tab, its dialog and
  // the finishing tab.
  void ChangeEverywhere() {
    Change("OutputColor", "Gray");
    Change("Duplex", "DuplexLongEdge");
    ASSERT_EQ(data_->SetOptionW("SecurePrintUserID", u"bob"), S_OK);
    Change("Staple", "TopLeft");
  }
};

TEST_F(DefaultCommandTest, TabResetsItsFeaturesAndThoseOfItsDialogs) {
  ChangeEverywhere();
  EXPECT_EQ(CUICmd_Default(data_.get(), 1, 0, "TAB_T013_Basic").Execute(), 1);
  EXPECT_EQ(Current("OutputColor"), "Auto");
  EXPECT_EQ(Current("Duplex"), "None");
  EXPECT_EQ(Text("SecurePrintUserID"), u"") << "the text of the dialog below the tab";
  EXPECT_EQ(Current("Staple"), "TopLeft") << "another tab's";

  // A dialog's button resets its own features only.
  ChangeEverywhere();
  CUICmd_Default(data_.get(), 1, 0, "DLG_D002_SecurePrint").Execute();
  EXPECT_EQ(Text("SecurePrintUserID"), u"");
  EXPECT_EQ(Current("OutputColor"), "Gray");
}

TEST_F(DefaultCommandTest, SheetDecidesWhichFeatures) {
  const struct {
    int origin;
    const char* notify;
    const char* duplex;
  } rows[] = {
      {1, "On", "None"},            // the document sheet: never a printer property
      {2, "Off", "DuplexLongEdge"}, // the device sheet: printer properties only
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.origin);
    Change("NotifyJobEnd", "On");
    Change("Duplex", "DuplexLongEdge");
    CUICmd_Default(data_.get(), row.origin, 0, "TAB_T095_Mixed").Execute();
    EXPECT_EQ(Current("NotifyJobEnd"), row.notify);
    EXPECT_EQ(Current("Duplex"), row.duplex);
  }
}

TEST_F(DefaultCommandTest, DefaultAllKeepsWhatAResetMayNotTouch) {
  ChangeEverywhere();
  Change("NotifyJobEnd", "On");
  Change("TestInvoked", "On");
  Change("IsIEProtectedProcess", "True");
  EXPECT_EQ(CUICmd_DefaultAll(data_.get(), 1, 1).Execute(), 1);
  EXPECT_EQ(Current("OutputColor"), "Auto");
  EXPECT_EQ(Current("Duplex"), "None");
  EXPECT_EQ(Current("Staple"), "None") << "every tab's";
  EXPECT_EQ(Text("SecurePrintUserID"), u"bob") << "kept outside the driver's data";
  EXPECT_EQ(Current("NotifyJobEnd"), "On") << "a printer property in the document sheet";
  EXPECT_EQ(Current("TestInvoked"), "On");
  EXPECT_EQ(Current("IsIEProtectedProcess"), "True");
}

TEST_F(DefaultCommandTest, FeatureTests) {
  CUICmd_DefaultAll base(data_.get(), 1, 1);
  EXPECT_TRUE(base.IsTextFeature("SecurePrintUserID"));
  EXPECT_FALSE(base.IsTextFeature("Duplex"));
  EXPECT_TRUE(base.IsByteArrayFeature("SpecialPagesSummary"));
  EXPECT_FALSE(base.IsByteArrayFeature("Duplex")) << "a byte without a size";
  EXPECT_TRUE(base.IsInvocationFeature("TestInvoked"));
  EXPECT_FALSE(base.HasData("TestNoData"));
  EXPECT_TRUE(base.HasData("IsIEProtectedProcess"));
  EXPECT_FALSE(base.IsLasting("IsIEProtectedProcess")) << "kept for the sheet only";
  EXPECT_TRUE(base.IsLasting("Duplex"));
  FeatureList list{"Duplex", "IsIEProtectedProcess", "TestNoData", "MediaType"};
  base.KeepLastingFeatures(&list);
  EXPECT_EQ(list, (FeatureList{"Duplex", "TestNoData", "MediaType"})) << "only the sheet's own settings leave; order kept";
  list = {"TestInvoked", "Duplex", "TestNoData", "NotifyJobEnd", "SecurePrintUserID"};
  base.RemoveInvocationFeatures(&list);
  base.KeepDataFeatures(&list);
  base.FilterBySheetOrigin(&list);
  base.RemoveExternalFeatures(&list);
  EXPECT_EQ(list, (FeatureList{"Duplex"}));
}

}  // namespace
}  // namespace Qvpf
