#pragma once
// A device-model manager over a description text and a core model held in
// memory, for tests of features and services that read through the manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "description/driver/driver_test_support.h"
#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"

namespace Qvpf::testing {

class FakeCoreManagerTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    saved_ = GetCoreModelFactory();
    core_ = new FakeCoreModel;
  }
  void TearDown() override {
    mgr_.reset();
    formsPrinter_.reset();
    delete NextCore();  // not taken when the build stopped early
    if (!handed_) delete core_;
    GetCoreModelFactory() = saved_;
  }
  // Builds the manager over the description text under the core (GPD or PPD).
  HRESULT Build(const std::string& text, bool gpd = true, HANDLE printer = nullptr) {
    desc_ = DescribeText(text);
    return BuildOver(gpd, printer);
  }
  HRESULT BuildOver(bool gpd, HANDLE printer) {
    NextCore() = core_;
    handed_ = true;
    auto& factory = GetCoreModelFactory();
    factory.makeGpd = [](IPrintCoreHelperUni*) -> CDeviceModel* { return std::exchange(NextCore(), nullptr); };
    factory.makePpd = [](IPrintCoreHelperPS*) -> CDeviceModel* { return std::exchange(NextCore(), nullptr); };
    mgr_ = std::make_unique<CDeviceModelMgr>();
    mgr_->SetDescription(desc_.get());
    dm_.dmSize = sizeof(DEVMODEW);
    mgr_->SetPublicDevmode(&dm_);
    mgr_->SetPrinter(printer);
    if (gpd) {
      mgr_->SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper_));
    } else {
      mgr_->SetPsHelper(reinterpret_cast<IPrintCoreHelperPS*>(&helper_));
    }
    return mgr_->Initialize(1);
  }
  std::string Option(const char* feature) {
    std::string out;
    return mgr_->GetOption(feature, &out) == S_OK ? out : "<fail>";
  }
  void Set(const char* feature, const char* option) {
    ASSERT_EQ(mgr_->SetOption(feature, option), S_OK) << feature << "=" << option;
  }
  std::string Default(const char* feature) {
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    if (mgr_->GetFeatureAttributeRaw(feature, "DefaultOption", &type, &data, &size) != S_OK || !data) return "<fail>";
    return reinterpret_cast<const char*>(data);
  }

  // An installed printer, made on first use: paper sizes are offered only
  // for the forms its spooler has.
  HANDLE FormsPrinter() {
    if (!formsPrinter_) {
      InstallPrinter(u"Forms", u"Forms driver", {});
      formsPrinter_ = std::make_unique<PrinterHandle>(u"Forms");
    }
    return *formsPrinter_;
  }
  static CDeviceModel*& NextCore() {
    static CDeviceModel* next = nullptr;
    return next;
  }

  FakeCoreModel* core_ = nullptr;  // owned by the manager once built
  bool handed_ = false;
  int helper_ = 0;  // stands for the core's helper; never called
  DEVMODEW dm_{};
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModelMgr> mgr_;
  std::unique_ptr<PrinterHandle> formsPrinter_;
  CoreModelFactory saved_;
};

// A feature of text options in the plug-in's temporary store.
inline std::string PickOne(const std::string& name, const std::string& def,
                           std::initializer_list<const char*> options) {
  // Kept by the plug-in as an option number, as pick-one features are.
  std::string text = "*Feature: " + name + "\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*DefaultOption: " + def + "\n";
  for (const char* o : options) text += std::string("*Option: ") + o + "\n";
  return text + "}\n";
}

}  // namespace Qvpf::testing
