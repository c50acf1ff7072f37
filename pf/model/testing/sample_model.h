#pragma once
// A fixture with the sample model loaded: its description, a device-model
// manager over a core model held in memory (the sample's core features) and
// the constraint handler over both.
#include <gtest/gtest.h>

#include <memory>

#include "constraint/handler/cst_handler.h"
#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"

namespace Qvpf::testing {

class SampleModelTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    SysRootTest::SetUp();
    auto& factory = GetCoreModelFactory();
    saved_ = factory;
    factory.makeGpd = [](IPrintCoreHelperUni*) { return TakeCore(); };
    factory.makePpd = [](IPrintCoreHelperPS*) { return TakeCore(); };
    NextCore() = new FakeCoreModel;
    NextCore()->Add("PaperSize", {"A4", "A5", "B5", "LETTER", "LEGAL", "EXECUTIVE", "ENV_10", "CUSTOMSIZE"});
    NextCore()->Add("Duplex", {"NONE", "VERTICAL", "HORIZONTAL"});
    NextCore()->Add("InputBin", {"AUTO", "UPPER", "LOWER", "MANUAL"});
    dm_.dmSize = sizeof(DEVMODEW);
    desc_ = DescribeSample();
    mgr_ = std::make_unique<CDeviceModelMgr>();
    mgr_->SetDescription(desc_.get());
    mgr_->SetPublicDevmode(&dm_);
    mgr_->SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper_));
    ASSERT_EQ(mgr_->Initialize(1), S_OK);
    handler_ = CCstHandler::Create(desc_.get(), mgr_.get());
  }
  void TearDown() override {
    handler_.reset();
    mgr_.reset();
    delete NextCore();
    NextCore() = nullptr;
    GetCoreModelFactory() = saved_;
    SysRootTest::TearDown();
  }
  void Set(const char* feature, const char* option) { ASSERT_EQ(mgr_->SetOption(feature, option), S_OK) << feature; }
  std::string Get(const char* feature) {
    std::string option;
    return mgr_->GetOption(feature, &option) == S_OK ? option : "<unread>";
  }

  int helper_ = 0;
  DEVMODEW dm_{};
  CoreModelFactory saved_;
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModelMgr> mgr_;
  std::unique_ptr<CCstHandler> handler_;

 private:
  static FakeCoreModel*& NextCore() {
    static FakeCoreModel* core = nullptr;
    return core;
  }
  static CDeviceModel* TakeCore() {
    CDeviceModel* core = NextCore();
    NextCore() = nullptr;
    return core;
  }
};

}  // namespace Qvpf::testing
