/*
 * Lets a test decide what the print core answers. The test fills a core model, Build puts it into
 * a static slot, and the replaced factory functions take it from there when the manager asks for a
 * core. Afterwards the test keeps a plain pointer to the model, to add answers or to look at the
 * recorded calls. The factory and the forms instance are shared by the whole process, so SetUp and
 * TearDown have to replace, release and restore them in pairs.
 */
#pragma once
// Tests of the forms database and the paper features: a printer on the
// emulated machine's spooler, a device-model manager over a description
// given as text and a core model held in memory that also answers the
// binary paper values of a PostScript core.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "description/driver/driver_test_support.h"
#include "description/forms/form.h"
#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"
#include "velwin/forms.h"

namespace Qvpf::testing {

// A core model that also answers binary attributes (SIZE, RECT, number
// arrays) and UTF-16 names, and records every SetOptions call.
class PaperCoreModel : public FakeCoreModel {
 public:
  // A second call with the same three names replaces the earlier values.
  void Binary(const std::string& feature, const std::string& option, const std::string& attribute, DWORD type,
              std::vector<LONG> values) {
    binary_[feature + "/" + option + "/" + attribute] = {type, std::move(values)};
  }
  void WideName(const std::string& feature, const std::string& option, const std::u16string& name) {
    // The terminator is stored as part of the name, so the size reported in bytes includes it:
    // "A4" is reported as 6 bytes.
    names_[feature + "/" + option] = name + u'\0';
  }
  // The returned pointer leads into the maps of this model. It holds until the same entry is
  // replaced or the model is deleted.
  HRESULT GetOptionAttribute(const char* feature, const char* option, const char* attribute, DWORD* type,
                             const BYTE** data, DWORD* size) override {
    const std::string key = std::string(feature) + "/" + option;
    if (std::string(attribute) == "DisplayName") {
      auto n = names_.find(key);
      // DisplayName is answered from the names alone; a missing one is an error and does not reach
      // the base class.
      if (n == names_.end()) return E_INVALIDARG;
      *type = kAttrWide;
      *data = reinterpret_cast<const BYTE*>(n->second.c_str());
      *size = static_cast<DWORD>(2 * n->second.size());
      return S_OK;
    }
    auto b = binary_.find(key + "/" + attribute);
    if (b == binary_.end()) return FakeCoreModel::GetOptionAttribute(feature, option, attribute, type, data, size);
    *type = b->second.first;
    *data = reinterpret_cast<const BYTE*>(b->second.second.data());
    *size = static_cast<DWORD>(4 * b->second.second.size());
    return S_OK;
  }
  HRESULT SetOptions(DEVMODEW* devmode, DWORD size, BOOL resolve, const FeatureOptionPair* pairs, DWORD count,
                     DWORD* written, DWORD* result) override {
    std::vector<std::pair<std::string, std::string>> call;
    // Copies the strings, because the pairs belong to the caller. Recording comes before the base
    // class runs, so a call that fails is listed as well.
    for (DWORD i = 0; i < count; ++i) call.emplace_back(pairs[i].pszFeature, pairs[i].pszOption);
    calls.push_back(call);
    lastResolve = resolve;
    return FakeCoreModel::SetOptions(devmode, size, resolve, pairs, count, written, result);
  }

  std::vector<std::vector<std::pair<std::string, std::string>>> calls;
  BOOL lastResolve = FALSE;

 private:
  std::map<std::string, std::pair<DWORD, std::vector<LONG>>> binary_;
  std::map<std::string, std::u16string> names_;
};

// The resource library of the sample and its texts, for descriptions given
// as text.
inline constexpr char kResourceText[] =
    "#DEFINE TXT RESDLL.StringRes\n"
    "*DefaultStringDLL: StringRes\n"
    "*Feature: RESDLL\n{\n*OEMDataType: TEMPORARY\n*Option: StringRes\n{\n*Name: \"velcorvusstr.dll\"\n}\n}\n";

// Until Build is called the fixture owns the core model; from then on the slot or the manager
// does. Answers can be added through core_ before or after Build.
class PaperFixture : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    CForm::ReleaseInstance();
    InstallPrinter(u"Corvus", u"Vel Test Driver", {});
    printer_ = std::make_unique<PrinterHandle>(u"Corvus");
    ASSERT_NE(static_cast<HANDLE>(*printer_), nullptr);
    auto& factory = GetCoreModelFactory();
    // The copy has to be made before the two functions are replaced, as factory refers to the
    // shared object itself.
    saved_ = factory;
    factory.makeGpd = [](IPrintCoreHelperUni*) { return Take(); };
    factory.makePpd = [](IPrintCoreHelperPS*) { return Take(); };
    core_ = new PaperCoreModel;
    dm_.dmSize = sizeof(DEVMODEW);
  }
  void TearDown() override {
    CForm::ReleaseInstance();
    mgr_.reset();
    // A model that was never handed over is deleted here, and one still waiting in the slot by the
    // next line. One that was taken is left to its new owner.
    if (!handed_) delete core_;
    delete Next();
    Next() = nullptr;
    GetCoreModelFactory() = saved_;
    printer_.reset();
  }
  // The result is returned, not asserted, so a test can judge it. Another Build in the same test
  // needs a new core_ first, because the old model has already been given away.
  HRESULT Build(const std::string& text, bool gpd = true) {
    desc_ = DescribeText(std::string(kResourceText) + text);
    Next() = core_;
    handed_ = true;
    mgr_ = std::make_unique<CDeviceModelMgr>();
    mgr_->SetDescription(desc_.get());
    mgr_->SetPublicDevmode(&dm_);
    mgr_->SetPrinter(*printer_);
    if (gpd) {
      mgr_->SetUniHelper(reinterpret_cast<IPrintCoreHelperUni*>(&helper_));
    } else {
      mgr_->SetPsHelper(reinterpret_cast<IPrintCoreHelperPS*>(&helper_));
    }
    return mgr_->Initialize(1);
  }
  HANDLE Printer() const { return *printer_; }

  // Adds a form to the spooler directly, as another program would.
  static bool AddSpoolerForm(HANDLE printer, const std::u16string& name, LONG width, LONG length,
                             DWORD flags = FORM_USER) {
    // The form structure wants a writable name, hence the local copy. Sizes are in thousandths of
    // a millimetre, and the imageable area is the whole sheet.
    std::u16string text = name;
    FORM_INFO_1W info{flags, text.data(), {width, length}, {0, 0, width, length}};
    return AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&info)) != FALSE;
  }
  static std::vector<std::u16string> SpoolerFormNames(HANDLE printer) {
    DWORD needed = 0, count = 0;
    // The first call only asks for the size needed, so its result is ignored. The names are copied
    // out below because they point into the buffer, which ends with this function.
    EnumFormsW(printer, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    std::vector<std::u16string> names;
    if (!EnumFormsW(printer, 1, buffer.data(), needed, &needed, &count)) return names;
    const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) names.emplace_back(forms[i].pName);
    return names;
  }

  int helper_ = 0;
  DEVMODEW dm_{};
  PaperCoreModel* core_ = nullptr;
  bool handed_ = false;
  CoreModelFactory saved_;
  std::unique_ptr<PrinterHandle> printer_;
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModelMgr> mgr_;

 private:
  static PaperCoreModel*& Next() {
    static PaperCoreModel* core = nullptr;
    return core;
  }
  // Empties the slot while taking the model, so a second request gets null and one model cannot
  // end up with two owners.
  static CDeviceModel* Take() {
    CDeviceModel* core = Next();
    Next() = nullptr;
    return core;
  }
};

}  // namespace Qvpf::testing
