#pragma once
// The sample model under the settings-management device-model manager,
// with a data manager over it for the constraint engine's view; extra
// description text adds the features a test needs that the sample lacks.
#include <memory>
#include <string>

#include "ddm/manager/ddm_manager.h"
#include "constraint/rule/cst_info.h"
#include "model/testing/sample_model.h"

namespace Qvpf::testing {

class DdmModelTest : public SampleModelTest {
 protected:
  void TearDown() override {
    ddmData_.reset();
    ddmHandler_.reset();
    ddm_.reset();
    SampleModelTest::TearDown();
  }

  void BuildDdm(const std::string& extra = "") {
    ddmData_.reset();
    ddmHandler_.reset();
    ddm_.reset();
    Build(false, extra);
    auto* core = new FakeCoreModel;
    core->Add("Orientation", {"PORTRAIT", "LANDSCAPE_CC90"});
    core->Add("PaperSize", {"A4", "A5", "B5", "LETTER", "LEGAL", "EXECUTIVE", "ENV_10", "CUSTOMSIZE"});
    core->Add("Duplex", {"NONE", "VERTICAL", "HORIZONTAL"});
    core->Add("InputBin", {"AUTO", "UPPER", "LOWER", "MIDDLE", "MANUAL"});
    NextSampleCore() = core;
    ddmDevmode_ = {};
    ddmDevmode_.dmSize = sizeof(DEVMODEW);
    ddm_ = std::make_unique<CDeviceModelMgrDdm>();
    ddm_->SetDescription(desc_.get());
    ddm_->SetPrinter(*printer_);
    ddm_->SetPublicDevmode(&ddmDevmode_);
    ddm_->SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper_));
    ASSERT_EQ(ddm_->Initialize(1), S_OK);
    ddm_->BuildDdmAdapters();
    ddmHandler_ = CCstHandler::Create(desc_.get(), ddm_.get());
    ddmData_ = std::make_unique<CDataMgr>(ddm_.get());
    ddmData_->SetCstHandler(ddmHandler_.get());
  }

  void DdmSet(const char* feature, const char* option) {
    ASSERT_EQ(ddm_->SetOption(feature, option), S_OK) << feature << "=" << option;
  }
  std::string DdmGet(const char* feature) {
    std::string option;
    return ddm_->GetOption(feature, &option) == S_OK ? option : "<fail>";
  }
  // The constraint engine's action for the feature's current option
  // (kCstNormal when it names none).
  int ConstraintCode(const char* feature) {
    const std::string current = DdmGet(feature);
    CCstOptionsInfo info;
    if (!ddmData_->GetOptionsInfo(0, 0, feature, &info)) return -1;
    for (const auto& entry : info.GetList())
      if (entry.option == current) return entry.code;
    return kCstNormal;
  }

  DEVMODEW ddmDevmode_{};
  std::unique_ptr<CDeviceModelMgrDdm> ddm_;
  std::unique_ptr<CCstHandler> ddmHandler_;
  std::unique_ptr<CDataMgr> ddmData_;
};

}  // namespace Qvpf::testing
