// The question with "don't ask again" on a printer of a customized driver:
// the administrator's lock on "WarningDisplaying" keeps the question on.
#include <gtest/gtest.h>

#include "constraint/message/fake_data_mgr.h"
#include "constraint/message/numbered.h"
#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"
#include "velwin/msgbox.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using Record = velwin::msgbox::Record;

// The factory function below captures nothing, so the fake core model reaches it through this
// variable. Build fills it, the factory passes it on and clears it, and TearDown deletes one that
// was not taken.
testing::FakeCoreModel* g_core = nullptr;

// Sets up an installed printer, message texts and a global core model factory that hands out a
// fake. Each test calls Build first with the flag it needs, since only that creates the device
// model manager the message asks.
class CheckTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    saved_ = GetCoreModelFactory();
    GetCoreModelFactory().makeGpd = [](IPrintCoreHelperUni*) -> CDeviceModel* {
      CDeviceModel* core = g_core;
      g_core = nullptr;
      return core;
    };
    // Box records and policies are global, so leftovers from another test would upset the counts.
    velwin::msgbox::ClearRecords();
    velwin::msgbox::SetPolicy({});
    testing::InstallPrinter(u"Office", u"VEL Corvus C40", {});
    printer_ = std::make_unique<testing::PrinterHandle>(u"Office");
    // Pattern 4014 filled with the two display names below gives "Duplex: Long edge?".
    data_.texts = {{4013, u"Change"}, {4014, u"%1: %2?"}, {4015, u""}};
    data_.features = {{"Duplex", u"Duplex"}};
    data_.options = {{"Duplex/Long", u"Long edge"}};
    data_.printer = *printer_;
  }
  void TearDown() override {
    delete g_core;
    g_core = nullptr;
    GetCoreModelFactory() = saved_;
    velwin::msgbox::SetPolicy({});
    velwin::msgbox::SetCheckPolicy({});
  }
  void Build(const char* customizeFlag) {
    // The core model has to be in place before Initialize, so that the factory has one to hand
    // out.
    g_core = new testing::FakeCoreModel;
    desc_ = testing::DescribeText(std::string("*CustomizedDriver: True\n*Feature: WarningDisplaying\n{\n"
                                              "*OEMDataType: TEMPORARY\n*CustomizeFlag: ") +
                                  customizeFlag + "\n*CustomizedDefault: Show\n*Option: Show\n*Option: Hide\n}\n");
    mgr_ = std::make_unique<CDeviceModelMgr>();
    mgr_->SetDescription(desc_.get());
    mgr_->SetPublicDevmode(&dm_);
    mgr_->SetPrinter(*printer_);
    // Just a non-null address: the factory above ignores its argument, and no helper object stands
    // behind it.
    mgr_->SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper_));
    dm_.dmSize = sizeof(DEVMODEW);
    ASSERT_EQ(mgr_->Initialize(1), S_OK);
    data_.manager = mgr_.get();
  }

  testing::FakeDataMgr data_;
  std::unique_ptr<testing::PrinterHandle> printer_;
  int helper_ = 0;
  DEVMODEW dm_{};
  CoreModelFactory saved_;
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  // Declared last so that it is destroyed first, while the description and the devmode it was
  // given still exist.
  std::unique_ptr<CDeviceModelMgr> mgr_;
};

TEST_F(CheckTest, UserMayStopTheQuestionForThisPrinter) {
  Build("None");
  std::u16string id;
  // Fetched before the box is shown, to compare with the value name under which the user's choice
  // is kept.
  ASSERT_TRUE(GetOrCreatePrinterId(*printer_, &id));
  velwin::msgbox::SetCheckPolicy([](const Record&) { return true; });
  CCstMessage_08_WithCheck message(&data_, u"strings", nullptr, kStyleYesNo);
  EXPECT_TRUE(message.ShowWith("Duplex", "Long", {}, {}));
  auto boxes = velwin::msgbox::Records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].check_value, id);
  // The trailing line break comes from ShowWithCheck, so it tells the box with the check apart
  // from the plain one.
  EXPECT_EQ(boxes[0].text, u"Duplex: Long edge?\n");
  // Ticked: accepted from now on without a box.
  EXPECT_TRUE(message.ShowWith("Duplex", "Long", {}, {}));
  EXPECT_EQ(velwin::msgbox::Records().size(), 1u);
}

TEST_F(CheckTest, LockedWarningsAlwaysAsk) {
  Build("NotChange");
  // IDNO is not an accepting button, so ShowWith must return false.
  velwin::msgbox::SetPolicy([](const Record&) { return IDNO; });
  CCstMessage_08_WithCheck message(&data_, u"strings", nullptr, kStyleYesNo);
  EXPECT_FALSE(message.ShowWith("Duplex", "Long", {}, {}));
  auto boxes = velwin::msgbox::Records();
  ASSERT_EQ(boxes.size(), 1u);
  // No value name and no trailing line break: the plain box was used, so there is nothing to tick.
  EXPECT_TRUE(boxes[0].check_value.empty());
  EXPECT_EQ(boxes[0].text, u"Duplex: Long edge?");
}

}  // namespace
}  // namespace Qvpf
