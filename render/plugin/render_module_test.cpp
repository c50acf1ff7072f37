// The render-module loader and the hooks' forwarding, with the recording
// render modules loaded for real from the build's folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exports/common_exports.h"
#include "jobheader/jobinfo/key_material.h"
#include "ddi_hooks.h"
#include "hybrid_mng.h"
#include "jobheader/testing/test_keys.h"
#include "oem_pdev.h"
#include "plugin_module.h"
#include "velwin/module.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

namespace fs = std::filesystem;

class NamedModule final : public CRMDllHandler {
 public:
  explicit NamedModule(std::string name) : name_(std::move(name)) {}
  std::string GetModuleName(SettingsModel*) override { return name_; }

 private:
  std::string name_;
};

class RenderModules : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    recording_ = root() / "recording.txt";
    setenv("VEL_TEST_RECORDING", recording_.c_str(), 1);
    unsetenv("VEL_TEST_MODULE");
    // The plug-in's own module: the callbacks the modules bind.
    plugIn_ = LoadLibraryW(u"velrender.dll");
    ASSERT_NE(plugIn_, nullptr);
    SetPluginModuleHandle(plugIn_);
  }
  void TearDown() override {
    SetPluginModuleHandle(nullptr);
    if (plugIn_) FreeLibrary(plugIn_);
    unsetenv("VEL_TEST_RECORDING");
    unsetenv("VEL_TEST_MODULE");
  }
  std::vector<std::string> Recorded() {
    std::vector<std::string> lines;
    std::ifstream in(recording_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove(recording_);
    return lines;
  }

  fs::path recording_;
  HMODULE plugIn_ = nullptr;
};

TEST_F(RenderModules, LoaderBindsOnlyWholeModules) {
  struct Case {
    const char* what;
    const char* name;
    const char* options;
    BOOL loaded;
    std::vector<std::string> recorded;
  };
  const Case kCases[] = {
      {"a module with all entry points", "velrecmodule.dll", "", TRUE,
       {"RM IF_SetupCommonDLL velrecmodule bound=42"}},
      {"a module without IF_OEM_GetSurfaceSize", "velrecmodule_partial.dll", "", FALSE, {}},
      {"a module that refuses the callbacks", "velrecmodule.dll", "setupfail", FALSE,
       {"RM IF_SetupCommonDLL velrecmodule bound=42"}},
      {"an empty name", "", "", FALSE, {}},
      {"a name with a folder", "..\\velrecmodule.dll", "", FALSE, {}},
      {"a name with a slash", "sub/velrecmodule.dll", "", FALSE, {}},
      {"a module that is not there", "velnothere.dll", "", FALSE, {}},
  };
  for (const Case& c : kCases) {
    setenv("VEL_TEST_MODULE", c.options, 1);
    {
      NamedModule handler(c.name);
      EXPECT_EQ(handler.Load(nullptr), c.loaded) << c.what;
      EXPECT_EQ(handler.IsLoaded(), c.loaded != FALSE) << c.what;
      EXPECT_EQ(Recorded(), c.recorded) << c.what;
      if (!c.loaded) {
        // Nothing of a refused module stays loaded.
        EXPECT_EQ(GetModuleHandleW(u"velrecmodule.dll"), nullptr) << c.what;
        EXPECT_EQ(GetModuleHandleW(u"velrecmodule_partial.dll"), nullptr) << c.what;
      }
    }
    EXPECT_EQ(GetModuleHandleW(u"velrecmodule.dll"), nullptr) << c.what << ": freed with its handler";
  }
}

TEST_F(RenderModules, ChoiceFollowsTheExactLanguageName) {
  EXPECT_EQ(ChooseRenderModule(nullptr), nullptr);
}

// A device context registered with a handler of the recording module, as
// EnablePDEV leaves it, and a surface whose device is it.
class Forwarding : public RenderModules {
 protected:
  void SetUp() override {
    RenderModules::SetUp();
    handler_ = std::make_unique<NamedModule>("velrecmodule.dll");
    ASSERT_TRUE(handler_->Load(nullptr));
    Recorded();
    devobj_.pdevOEM = &pdev_;
    surface_.dhpdev = reinterpret_cast<DHPDEV>(&devobj_);
  }
  void TearDown() override {
    CHybridMng::Instance().RemoveDevice(&pdev_);
    handler_.reset();
    RenderModules::TearDown();
  }
  void Register(CRMDllHandler* handler) {
    CHybridMng::Instance().RemoveDevice(&pdev_);
    if (handler) {
      ASSERT_EQ(CHybridMng::Instance().SetDeviceHandler(&pdev_, handler), 0u);
    }
  }
  template <typename F>
  F Hook(ULONG index) {
    for (const DRVFN& fn : HookTable())
      if (fn.iFunc == index) return reinterpret_cast<F>(fn.pfn);
    return nullptr;
  }

  std::unique_ptr<NamedModule> handler_;
  COemPDEVUni pdev_;
  DEVOBJ devobj_{sizeof(DEVOBJ), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  SURFOBJ surface_{};
};

TEST_F(Forwarding, BlendsPassTheModulesAnswerOn) {
  auto alpha = Hook<PFN_DrvAlphaBlend>(INDEX_DrvAlphaBlend);
  auto transparent = Hook<PFN_DrvTransparentBlt>(INDEX_DrvTransparentBlt);
  ASSERT_TRUE(alpha && transparent);
  struct Case {
    const char* what;
    bool registered;
    const char* options;
    BOOL result;
  };
  const Case kCases[] = {
      {"the module draws", true, "", TRUE},
      {"the module fails", true, "fail=DrvAlphaBlend fail=DrvTransparentBlt", FALSE},
      {"no handler", false, "", FALSE},
  };
  for (const Case& c : kCases) {
    Register(c.registered ? handler_.get() : nullptr);
    setenv("VEL_TEST_MODULE", c.options, 1);
    EXPECT_EQ(alpha(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), c.result) << c.what;
    EXPECT_EQ(transparent(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0), c.result) << c.what;
  }
  Register(handler_.get());
  EXPECT_EQ(alpha(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), FALSE) << "no surface";
}

TEST_F(Forwarding, DrawingCallsReachTheModuleUnchanged) {
  Register(handler_.get());
  auto bitblt = Hook<PFN_DrvBitBlt>(INDEX_DrvBitBlt);
  auto glyphs = Hook<PFN_DrvGetGlyphMode>(INDEX_DrvGetGlyphMode);
  ASSERT_TRUE(bitblt && glyphs);
  EXPECT_EQ(bitblt(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0xCCCC),
            TRUE);
  EXPECT_EQ(glyphs(reinterpret_cast<DHPDEV>(&devobj_), nullptr), 1u);
  setenv("VEL_TEST_MODULE", "fail=DrvBitBlt", 1);
  EXPECT_EQ(bitblt(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0),
            FALSE);
  EXPECT_EQ(Recorded(), (std::vector<std::string>{"RM DrvBitBlt no-devdata", "RM DrvGetGlyphMode no-devdata",
                                                   "RM DrvBitBlt no-devdata"}));
  Register(nullptr);
  EXPECT_EQ(bitblt(&surface_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0),
            FALSE);
  EXPECT_TRUE(Recorded().empty()) << "nothing reaches a module without handler";
}

TEST_F(Forwarding, GetDevDataAnswersTheModulesContext) {
  int context = 7;
  pdev_.devData = &context;
  EXPECT_EQ(Get_DEVDATA(reinterpret_cast<DHPDEV>(&devobj_)), &context);
  DEVOBJ empty{};
  EXPECT_EQ(Get_DEVDATA(reinterpret_cast<DHPDEV>(&empty)), nullptr);
  EXPECT_EQ(Get_DEVDATA(nullptr), nullptr);
  pdev_.devData = nullptr;
}

TEST_F(Forwarding, DocumentHooksKeepTheDocumentState) {
  Register(handler_.get());
  // A job starts only where the device's key can wrap its key.
  testing::TestKeys device;
  std::string hex;
  for (unsigned char b : device.PublicBlob()) {
    static const char kDigits[] = "0123456789abcdef";
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  ASSERT_TRUE(velwin::SetMachineSetting(kDevicePublicKeySetting, hex));
  devobj_.hPrinter = reinterpret_cast<HANDLE>(0x5150);
  auto startDoc = Hook<PFN_DrvStartDoc>(INDEX_DrvStartDoc);
  auto startPage = Hook<PFN_DrvStartPage>(INDEX_DrvStartPage);
  auto sendPage = Hook<PFN_DrvSendPage>(INDEX_DrvSendPage);
  auto endDoc = Hook<PFN_DrvEndDoc>(INDEX_DrvEndDoc);
  ASSERT_TRUE(startDoc && startPage && sendPage && endDoc);
  CHybridMng& hybrid = CHybridMng::Instance();

  // Without a job: no document, no printer entry, but the module's StartDoc.
  EXPECT_EQ(startDoc(&surface_, const_cast<LPWSTR>(u"doc"), 0), TRUE);
  EXPECT_EQ(pdev_.documentInfo, nullptr);
  EXPECT_EQ(hybrid.GetPrinterHandler(devobj_.hPrinter), nullptr);
  EXPECT_EQ(Recorded(), std::vector<std::string>{"RM DrvStartDoc no-devdata doc=doc job=0"});

  // With a job announced by the document event.
  pdev_.documentState = 1;
  EXPECT_EQ(startDoc(&surface_, const_cast<LPWSTR>(u"doc"), 7), TRUE);
  ASSERT_NE(pdev_.documentInfo, nullptr);
  EXPECT_EQ(pdev_.documentState, 2);
  EXPECT_EQ(hybrid.GetPrinterHandler(devobj_.hPrinter), handler_.get());
  EXPECT_EQ(endDoc(&surface_, 0), FALSE) << "the module finds no device context of its own";
  EXPECT_EQ(pdev_.documentInfo, nullptr);
  EXPECT_EQ(hybrid.GetPrinterHandler(devobj_.hPrinter), nullptr);
  Recorded();

  // A separate job was made for the document: this context prints nothing.
  EXPECT_EQ(startDoc(&surface_, const_cast<LPWSTR>(u"doc"), 8), TRUE);
  EXPECT_EQ(pdev_.documentState, 3);
  pdev_.createdJob = 1;
  EXPECT_EQ(startPage(&surface_), TRUE);
  EXPECT_EQ(sendPage(&surface_), TRUE);
  endDoc(&surface_, 0);
  const std::vector<std::string> kSeparateJob = {"RM DrvStartDoc no-devdata doc=doc job=8",
                                                "RM DrvEndDoc no-devdata flags=1"};
  EXPECT_EQ(Recorded(), kSeparateJob)
      << "pages do not reach the module, and the end is an abort";
  pdev_.createdJob = 0;
  Register(nullptr);
  EXPECT_EQ(startDoc(&surface_, const_cast<LPWSTR>(u"doc"), 9), FALSE) << "no handler";
}

TEST_F(Forwarding, ResetCarriesTheDocumentToTheNewContext) {
  COemPDEVUni next;
  DEVMODEW oldDm{}, newDm{};
  oldDm.dmSize = newDm.dmSize = sizeof(DEVMODEW);
  oldDm.dmTTOption = 3;
  oldDm.dmICMMethod = 4;
  devobj_.pPublicDM = &oldDm;
  DEVOBJ nextObj{sizeof(DEVOBJ), &next, nullptr, nullptr, nullptr, &newDm, nullptr, nullptr};
  CHybridMng& hybrid = CHybridMng::Instance();

  EXPECT_EQ(ResetPDEVWorker(&devobj_, &nextObj), FALSE) << "the new context has no handler";
  NamedModule other("velrecmodule.dll");
  ASSERT_EQ(hybrid.SetDeviceHandler(&next, &other), 0u);
  Register(handler_.get());
  EXPECT_EQ(ResetPDEVWorker(&devobj_, &nextObj), TRUE) << "another module: nothing carried";
  EXPECT_EQ(newDm.dmTTOption, 0);

  ASSERT_EQ(hybrid.SetDeviceHandler(&next, handler_.get()), 0u);
  pdev_.documentInfo = std::make_unique<DocumentInfoUni>();
  DocumentInfoUni* document = pdev_.documentInfo.get();
  setenv("VEL_TEST_MODULE", "fail=DrvResetPDEV", 1);
  EXPECT_EQ(ResetPDEVWorker(&devobj_, &nextObj), FALSE) << "the module refuses";
  EXPECT_EQ(pdev_.documentInfo.get(), document);
  unsetenv("VEL_TEST_MODULE");
  Recorded();
  EXPECT_EQ(ResetPDEVWorker(&devobj_, &nextObj), TRUE);
  EXPECT_EQ(next.documentInfo.get(), document) << "the document moves";
  EXPECT_EQ(pdev_.documentInfo, nullptr);
  EXPECT_EQ(newDm.dmTTOption, 3);
  EXPECT_EQ(newDm.dmICMMethod, 4u);
  const std::vector<std::string> kReset = {"RM DrvResetPDEV bad", "RM dmm_InitCache none prefetch=0"};
  EXPECT_EQ(Recorded(), kReset);
  hybrid.RemoveDevice(&next);
}

}  // namespace
}  // namespace Qvpf
