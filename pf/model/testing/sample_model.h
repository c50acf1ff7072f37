#pragma once
// A fixture with the sample model loaded: its description (with the
// distributor's locks and further text merged when asked), a device-model
// manager over a core model held in memory (the sample's core features),
// the constraint handler, the data manager over both with the sample's
// resource libraries, and a message creator whose texts come from the
// sample's string library.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "constraint/handler/cst_handler.h"
#include "constraint/message/message.h"
#include "description/dxd/image/dxd_image.h"
#include "description/dxd/reader/dxd_tree.h"
#include "description/driver/driver_test_support.h"
#include "description/dxd/testing/dxd_test_util.h"
#include "description/layout/layout_handler.h"
#include "description/resource/resource_handler.h"
#include "model/datamgr/cdata_mgr.h"
#include "model/manager/device_model_mgr.h"
#include "storage/userreg/printer_user_keys.h"
#include "model/testing/model_test_util.h"
#include "velwin/registry.h"
#include "velwin/msgbox.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"
#include "velwin/utf.h"

namespace Qvpf::testing {

inline FakeCoreModel*& NextSampleCore() {
  static FakeCoreModel* core = nullptr;
  return core;
}

inline CDeviceModel* TakeSampleCore() {
  CDeviceModel* core = NextSampleCore();
  NextSampleCore() = nullptr;
  return core;
}

class SampleModelTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    SysRootTest::SetUp();
    saved_ = GetCoreModelFactory();
    GetCoreModelFactory().makeGpd = [](IPrintCoreHelperUni*) { return TakeSampleCore(); };
    GetCoreModelFactory().makePpd = [](IPrintCoreHelperPS*) { return TakeSampleCore(); };
    velwin::msgbox::ClearRecords();
    velwin::msgbox::SetPolicy({});
    // An installed printer: per-user settings (such as the warnings switch)
    // live under its identity.
    const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
    const std::vector<std::u16string> files = {u"corvus.dxd", u"corvus.dxdt", u"corvus_paper.inc",
                                               u"corvus_computed.inc", u"corvus_finishing.inc"};
    printer_ = std::make_unique<PrinterHandle>(u"Sample");
    if (*printer_ == nullptr) {
      for (const auto& file : files) StageHostFile(file, samples / velwin::ToUtf8(file));
      InstallPrinter(u"Sample", u"VEL Corvus C40", files);
      printer_ = std::make_unique<PrinterHandle>(u"Sample");
      // The user has used the printer before: its per-user key exists.
      std::u16string key;
      HKEY handle = nullptr;
      ASSERT_TRUE(GetPrinterUserKeyPath(*printer_, &key));
      ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                                nullptr),
                ERROR_SUCCESS);
      RegCloseKey(handle);
    }
    Build(false);
  }
  void TearDown() override {
    Reset();
    printer_.reset();
    GetCoreModelFactory() = saved_;
    velwin::msgbox::SetPolicy({});
    SysRootTest::TearDown();
  }
  void Reset() {
    creator_.reset();
    data_.reset();
    layout_.reset();
    handler_.reset();
    mgr_.reset();
    desc_.reset();
    delete NextSampleCore();
    NextSampleCore() = nullptr;
  }

  // The sample, with the distributor's locks when customized, then extra
  // description text (more locks, rules or options) merged last.
  void Build(bool customized, const std::string& extra = "") {
    Reset();
    CopySampleFiles();
    if (editSample_) EditSampleDescription(editSample_);
    CDxdTree tree(u"C:\\m\\corvus.dxd");
    tree.AddFile(u"C:\\m\\corvus.dxdt");
    if (customized) tree.AddFile(u"C:\\m\\corvus_locks.dxd");
    if (!extra.empty()) tree.AddFile(WriteDxdFile(u"C:\\m\\extra.dxd", extra).c_str());
    desc_ = std::make_unique<CDeviceDescription_PlugIn_bin>(CompileDxdImage(tree));
    desc_->SetFolder((velwin::WindowsPath(velwin::testing::BinDir()) + u"\\corvus.dxd").c_str());

    auto* core = new FakeCoreModel;
    core->Add("Orientation", {"PORTRAIT", "LANDSCAPE_CC90"});
    core->Add("PaperSize", {"A4", "A5", "B5", "LETTER", "LEGAL", "EXECUTIVE", "ENV_10", "A3", "TABLOID", "CUSTOMSIZE"});
    core->Add("Duplex", {"NONE", "VERTICAL", "HORIZONTAL"});
    core->Add("InputBin", {"AUTO", "UPPER", "LOWER", "MIDDLE", "MANUAL"});
    NextSampleCore() = core;
    dm_ = {};
    dm_.dmSize = sizeof(DEVMODEW);
    mgr_ = std::make_unique<CDeviceModelMgr>();
    mgr_->SetDescription(desc_.get());
    mgr_->SetPrinter(*printer_);
    mgr_->SetPublicDevmode(&dm_);
    mgr_->SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper_));
    ASSERT_EQ(mgr_->Initialize(1), S_OK);
    handler_ = CCstHandler::Create(desc_.get(), mgr_.get());
    layout_ = std::make_unique<CLayoutHandler>();
    layout_->Init(desc_.get(), mgr_.get());
    data_ = std::make_unique<CDataMgr>(mgr_.get());
    data_->SetCstHandler(handler_.get());
    data_->SetLayoutHandler(layout_.get());
    data_->SetResourceHandler(&resources_);
    creator_ = std::make_unique<CCstMessageCreator>(data_.get(), u"velcorvusstr.dll", nullptr);
  }

  void Set(const char* feature, const char* option) {
    ASSERT_EQ(mgr_->SetOption(feature, option), S_OK) << feature << "=" << option;
  }
  std::string Get(const char* feature) {
    std::string option;
    return mgr_->GetOption(feature, &option) == S_OK ? option : "<fail>";
  }

  // A change to the sample's description text, made before it is compiled.
  std::function<void(std::string&)> editSample_;
  int helper_ = 0;
  DEVMODEW dm_{};
  CoreModelFactory saved_;
  std::unique_ptr<PrinterHandle> printer_;
  CResourceHandler resources_{velwin::WindowsPath(velwin::testing::BinDir())};
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModelMgr> mgr_;
  std::unique_ptr<CCstHandler> handler_;
  std::unique_ptr<CLayoutHandler> layout_;
  std::unique_ptr<CDataMgr> data_;
  std::unique_ptr<CCstMessageCreator> creator_;
};

}  // namespace Qvpf::testing
