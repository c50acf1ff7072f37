// Public fields and the features that mirror them, over the sample model's
// device-model manager.
#include "storage/modify/modify_devmode.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

class ModifyDevmodeTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    // The sample lacks these: the printer font and the tray choice.
    Build(false,
          "*Feature: TrueTypeFont\n{\n    *Option: UsePrinterFont\n}\n"
          "*Feature: PaperTraySelectionMethod\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n"
          "    *InputType: PickOne\n    *DefaultOption: Application\n    *Option: Application\n"
          "    *Option: Driver\n}\n");
  }
};

TEST_F(ModifyDevmodeTest, TrueTypeBothWays) {
  const struct {
    const char* target;
    const char* trueType;
    const char* ttOption;
    const char* expected;  // the target's option afterwards
  } kCases[] = {
      {"TrueTypeFont", "UsePrinterFont", "SubDev", "UsePrinterFont"},
      {"TrueTypeFont", "UseTrueTypeFont", "SubDev", "UseTrueTypeFontReplacePrinterFont"},
      {"TrueTypeFont", "UseTrueTypeFontReplacePrinterFont", "Download", "UseTrueTypeFont"},
      {"TTOption", "UseTrueTypeFont", "Download", "Bitmap"},
      {"TTOption", "UseTrueTypeFontReplacePrinterFont", "Bitmap", "SubDev"},
      {"TTOption", "UsePrinterFont", "Download", "SubDev"},
  };
  for (const auto& c : kCases) {
    Set("TrueTypeFont", c.trueType);
    Set("TTOption", c.ttOption);
    CModifyDevmode modify(static_cast<IDeviceModelMgr*>(mgr_.get()));
    EXPECT_TRUE(modify.SyncTrueType(c.target)) << c.target << " " << c.trueType << " " << c.ttOption;
    EXPECT_EQ(Get(c.target), c.expected) << c.target << " " << c.trueType << " " << c.ttOption;
  }
  CModifyDevmode modify(static_cast<IDeviceModelMgr*>(mgr_.get()));
  EXPECT_FALSE(modify.SyncTrueType("Duplex"));
  CModifyDevmode none(static_cast<IDeviceModelMgr*>(nullptr));
  EXPECT_FALSE(none.SyncTrueType("TTOption")) << "no back end";
}

TEST_F(ModifyDevmodeTest, TrayFollowsTheApplicationButNotByForm) {
  Set("InputBin", "Auto");
  Set("DefaultSource", "FormSource");
  CModifyDevmode modify(static_cast<IDeviceModelMgr*>(mgr_.get()));
  modify.ReadPublicFields();
  EXPECT_EQ(Get("InputBin"), "Auto") << "a tray chosen by form is no tray of the driver";
  // Written back: the application's field takes the driver's tray.
  modify.WritePublicFields();
  EXPECT_EQ(Get("DefaultSource"), "Auto");
}

}  // namespace
}  // namespace Qvpf
