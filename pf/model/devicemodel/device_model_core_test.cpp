// The core-driver models over the stand-in Unidrv and PostScript cores of
// the sample model, the manager built on them, and favourites of the core
// and public models in the user's registry.
#include <gtest/gtest.h>

#include <cstring>

#include "description/driver/driver_test_support.h"
#include "model/devicemodel/device_model_core.h"
#include "model/devicemodel/device_model_public.h"
#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"

namespace Qvpf {
namespace {

const std::string kSamples = VEL_SAMPLES;

std::vector<std::string> List(OptionList list, DWORD n) { return std::vector<std::string>(list, list + n); }

HRESULT Set(CDeviceModel& model, const char* feature, const char* option) {
  const FeatureOptionPair pair{feature, option};
  DWORD result = 9;
  return model.SetOption(&pair, &result);
}

class CoreModelTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(velwin::coredriver::CreateUniHelper(kSamples + "/corvus/corvus.gpd", &uni_), S_OK);
    ASSERT_EQ(velwin::coredriver::CreatePSHelper(kSamples + "/corvus/corvus.ppd", &ps_), S_OK);
  }
  void TearDown() override {
    mgr_.reset();
    printer_.reset();
    if (uni_) uni_->Release();
    if (ps_) ps_->Release();
  }
  std::string Option(CDeviceModel& model, const char* feature) {
    const char* option = nullptr;
    return model.GetOption(feature, &option) == S_OK ? option : "<fail>";
  }
  std::string MgrOption(const char* feature) {
    std::string out;
    return mgr_->GetOption(feature, &out) == S_OK ? out : "<fail>";
  }
  void BuildManager(bool gpd) {
    desc_ = testing::DescribeSample();
    mgr_ = std::make_unique<CDeviceModelMgr>();
    mgr_->SetDescription(desc_.get());
    dm_.dmSize = sizeof(DEVMODEW);
    mgr_->SetPublicDevmode(&dm_);
    // The paper sizes are those the printer's spooler has forms for.
    if (!printer_) {
      testing::InstallPrinter(u"Core", u"Core driver", {});
      printer_ = std::make_unique<testing::PrinterHandle>(u"Core");
    }
    mgr_->SetPrinter(*printer_);
    if (gpd) {
      mgr_->SetUniHelper(uni_);
    } else {
      mgr_->SetPsHelper(ps_);
    }
    ASSERT_EQ(mgr_->Initialize(1), S_OK);
  }

  std::unique_ptr<testing::PrinterHandle> printer_;
  IPrintCoreHelperUni* uni_ = nullptr;
  IPrintCoreHelperPS* ps_ = nullptr;
  DEVMODEW dm_{};
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModelMgr> mgr_;
};

TEST_F(CoreModelTest, GpdModelForwardsToTheUnidrvCore) {
  CDeviceModel_Gpd gpd(uni_);
  OptionList list = nullptr;
  DWORD count = 0;
  ASSERT_EQ(gpd.EnumFeatures(&list, &count), S_OK);
  EXPECT_EQ(List(list, count),
            (std::vector<std::string>{"Orientation", "PaperSize", "InputBin", "Duplex", "Collate", "ColorMode",
                                      "Resolution"}));
  ASSERT_EQ(gpd.EnumOptions("Duplex", &list, &count), S_OK);
  EXPECT_EQ(List(list, count), (std::vector<std::string>{"NONE", "VERTICAL", "HORIZONTAL"}));
  EXPECT_EQ(Option(gpd, "Duplex"), "NONE");
  const FeatureOptionPair pair{"Duplex", "VERTICAL"};
  DWORD result = 9;
  ASSERT_EQ(gpd.SetOption(&pair, &result), S_OK);
  EXPECT_EQ(Option(gpd, "Duplex"), "VERTICAL");
  EXPECT_NE(Set(gpd, "Duplex", "Sideways"), S_OK);
  EXPECT_EQ(Option(gpd, "Duplex"), "VERTICAL");
  // The Unidrv core answers no attributes; the shared class has none.
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  EXPECT_EQ(gpd.GetFeatureAttribute("Duplex", "DisplayName", &type, &data, &size), E_FAIL);
  CDeviceModel_GpdPpd shared(uni_);
  EXPECT_EQ(shared.GetFeatureAttribute("Duplex", "DisplayName", &type, &data, &size), E_NOTIMPL);
  // Saveable: not the public DEVMODE's features.
  std::vector<std::string> saveable;
  ASSERT_TRUE(gpd.GetSaveableFeatures(&saveable));
  EXPECT_EQ(saveable, (std::vector<std::string>{"PaperSize", "Resolution"}));
  // Without a helper every call fails; a rebinding replaces it.
  CDeviceModel_Gpd none(nullptr);
  EXPECT_EQ(none.EnumFeatures(&list, &count), E_FAIL);
  EXPECT_EQ(Option(none, "Duplex"), "<fail>");
  none.BindUniHelper(uni_);
  EXPECT_EQ(Option(none, "Duplex"), "VERTICAL");
  none.BindPsHelper(ps_);  // not its kind
  EXPECT_EQ(Option(none, "Duplex"), "VERTICAL");
}

TEST_F(CoreModelTest, PpdModelAnswersAttributes) {
  CDeviceModel_Ppd ppd(ps_);
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  ASSERT_EQ(ppd.GetFeatureAttribute("PageSize", "DisplayName", &type, &data, &size), S_OK);
  EXPECT_EQ(type, kAttrWide);
  EXPECT_EQ(testing::Wide(data), u"Page Size");
  ASSERT_EQ(ppd.GetFeatureAttribute("OptionalTrays", "OpenGroupType", &type, &data, &size), S_OK);
  EXPECT_EQ(testing::Text(data), "InstallableOptions");
  // "%" features name themselves, without the core.
  ASSERT_EQ(ppd.GetFeatureAttribute("%Job", "DisplayName", &type, &data, &size), S_OK);
  EXPECT_EQ(testing::Wide(data), u"%Job");
  EXPECT_EQ(size, 10u);
  ASSERT_EQ(ppd.GetOptionAttribute("%Job", "Fast", "DisplayName", &type, &data, &size), S_OK);
  EXPECT_EQ(testing::Wide(data), u"Fast");
  // Saveable: not the public DEVMODE's, not the installable options.
  std::vector<std::string> saveable;
  ASSERT_TRUE(ppd.GetSaveableFeatures(&saveable));
  EXPECT_EQ(saveable, (std::vector<std::string>{"PageSize", "InputSlot", "ColorModel", "Resolution", "%Orientation",
                                                "%MetafileSpooling", "%PagePerSheet", "%CustomPageSize"}));
}

TEST_F(CoreModelTest, ManagerOverTheStandInCores) {
  BuildManager(true);
  std::vector<std::string> features;
  ASSERT_EQ(mgr_->EnumFeatures(&features), S_OK);
  EXPECT_EQ(std::vector<std::string>(features.end() - 3, features.end()),
            (std::vector<std::string>{"Orientation", "ColorMode", "Resolution"}));
  // Mirrored plug-in features go to the core under its names.
  ASSERT_EQ(mgr_->SetOption("Duplex", "DuplexLongEdge"), S_OK);
  const char* core = nullptr;
  ASSERT_EQ(uni_->GetOption(nullptr, 0, "Duplex", &core), S_OK);
  EXPECT_STREQ(core, "VERTICAL");
  EXPECT_EQ(MgrOption("Duplex"), "DuplexLongEdge");
  ASSERT_EQ(mgr_->SetOption("InputBin", "Tray2"), S_OK);
  ASSERT_EQ(uni_->GetOption(nullptr, 0, "InputBin", &core), S_OK);
  EXPECT_STREQ(core, "MIDDLE");
  EXPECT_EQ(MgrOption("PluginType"), "UniDrv");
  EXPECT_EQ(mgr_->CoreKind(), kCoreUnidrv);

  BuildManager(false);
  EXPECT_EQ(mgr_->CoreKind(), kCorePostScript);
  features.clear();
  ASSERT_EQ(mgr_->EnumFeatures(&features), S_OK);
  EXPECT_EQ(std::vector<std::string>(features.end() - 5, features.end()),
            (std::vector<std::string>{"OptionalTrays", "Finisher", "InputSlot", "ColorModel", "Resolution"}));
  ASSERT_EQ(mgr_->SetOption("PaperSize", "Letter"), S_OK);
  ASSERT_EQ(ps_->GetOption(nullptr, 0, "PageSize", &core), S_OK);
  EXPECT_STREQ(core, "Letter");
  EXPECT_EQ(MgrOption("PaperSize"), "Letter");
  // The core's display name of a core-only feature.
  std::u16string name;
  ASSERT_TRUE(mgr_->GetFeatureDisplayName("InputSlot", &name));
  EXPECT_EQ(name, u"Paper Source");
  EXPECT_EQ(mgr_->GetFeatureType("OptionalTrays"), 2u);
  EXPECT_EQ(mgr_->GetFeatureType("InputSlot"), 1u);
}

TEST_F(CoreModelTest, FavouritesOfTheCoreAndPublicModels) {
  const auto samples = std::filesystem::path(kSamples) / "corvus";
  for (const char16_t* file : {u"corvus.dxd", u"corvus_paper.inc", u"corvus_computed.inc", u"corvus_finishing.inc"})
    testing::StageHostFile(file, samples / velwin::ToUtf8(file));
  testing::InstallPrinter(u"Fav", u"VEL Corvus C40", {u"corvus.dxd", u"corvus_paper.inc", u"corvus_computed.inc", u"corvus_finishing.inc"});
  testing::PrinterHandle printer(u"Fav");

  CDeviceModel_Gpd gpd(uni_);
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  dm.dmCopies = 4;
  CDeviceModel_public pub(&dm);
  ASSERT_EQ(Set(gpd, "Resolution", "Option2"), S_OK);
  std::u16string name = u"Mine";
  gpd.SaveFavorite(printer, &name);
  EXPECT_TRUE(name.empty());
  name = u"Mine";
  pub.SaveFavorite(printer, &name);

  ASSERT_EQ(Set(gpd, "Resolution", "Option1"), S_OK);
  dm.dmCopies = 1;
  name = u"Mine";
  gpd.LoadFavorite(printer, &name);
  EXPECT_TRUE(name.empty());
  EXPECT_EQ(Option(gpd, "Resolution"), "Option2");
  name = u"Mine";
  pub.LoadFavorite(printer, &name);
  EXPECT_EQ(dm.dmCopies, 4);
  // An unknown favourite loads nothing; no printer or no name does nothing.
  name = u"Other";
  pub.LoadFavorite(printer, &name);
  EXPECT_EQ(dm.dmCopies, 4);
  name = u"Mine";
  gpd.SaveFavorite(nullptr, &name);
  EXPECT_TRUE(name.empty());
}

}  // namespace
}  // namespace Qvpf
