// The device-model manager over a plug-in description and a core model held
// in memory: the feature list, precedence across the three models, mirrored
// features, defaults, fixed options, macro filters, snapshot and restore,
// resets and attribute texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "description/crypt/string_crypt.h"
#include "description/driver/driver_files.h"
#include "description/driver/driver_test_support.h"
#include "model/feature/feature.h"
#include "model/manager/device_model_mgr.h"
#include "model/testing/model_test_util.h"

namespace Qvpf {
namespace {

using testing::FakeCoreModel;

// The core model the next container makes (the container takes it over).
FakeCoreModel* g_nextCore = nullptr;
CDeviceModel* MakeCore(void*) {
  CDeviceModel* core = g_nextCore;
  g_nextCore = nullptr;
  return core;
}

class ManagerTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    auto& factory = GetCoreModelFactory();
    saved_ = factory;
    factory.makeGpd = [](IPrintCoreHelperUni* h) { return MakeCore(h); };
    factory.makePpd = [](IPrintCoreHelperPS* h) { return MakeCore(h); };
    core_ = new FakeCoreModel;
    core_->Add("PaperSize", {"A4", "A5", "B5", "LETTER", "LEGAL", "EXECUTIVE", "ENV_10", "CUSTOMSIZE"});
    core_->Add("Duplex", {"NONE", "VERTICAL", "HORIZONTAL"});
    core_->Add("InputBin", {"AUTO", "UPPER", "MIDDLE", "MANUAL"});
    core_->Add("Resolution", {"600dpi", "1200dpi"}, {{"OpenGroupType", "Quality"}});
    core_->Add("RESDLL", {"x"});
    core_->Add("%Hidden", {"On", "Off"});
    core_->Add("Orientation", {"PORTRAIT", "LANDSCAPE_CC90"});
    core_->Add("Memory", {"64MB", "128MB"}, {{"OpenGroupType", "InstallableOptions"}});
    dm_.dmSize = sizeof(DEVMODEW);
    dm_.dmCopies = 3;
    dm_.dmFields = 0x2;
  }
  void TearDown() override {
    delete g_nextCore;  // not taken when the build stopped early
    g_nextCore = nullptr;
    if (!handed_) delete core_;
    GetCoreModelFactory() = saved_;
  }
  // Builds the manager under the given core over the description.
  HRESULT Build(std::unique_ptr<CDeviceDescription_PlugIn_bin> desc, bool gpd = true) {
    desc_ = std::move(desc);
    g_nextCore = core_;
    handed_ = true;
    mgr_ = std::make_unique<CDeviceModelMgr>();
    mgr_->SetDescription(desc_.get());
    mgr_->SetPublicDevmode(&dm_);
    mgr_->SetPrinter(printer_);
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
  std::vector<std::string> Options(const char* feature) {
    std::vector<std::string> out;
    EXPECT_EQ(mgr_->EnumOptions(feature, &out, 0), S_OK) << feature;
    return out;
  }
  std::vector<std::string> Attribute(const char* feature, const char* keyword) {
    std::vector<std::string> out;
    mgr_->GetFeatureAttribute(feature, keyword, &out);
    return out;
  }

  int helper_ = 0;
  HANDLE printer_ = nullptr;  // set before Build to reach the printer's files
  DEVMODEW dm_{};
  FakeCoreModel* core_ = nullptr;  // owned by the manager's container once handed
  bool handed_ = false;
  CoreModelFactory saved_;
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModelMgr> mgr_;
};

TEST_F(ManagerTest, FeatureListOfTheSampleUnderAGpdCore) {
  // The paper sizes are those the printer's spooler has forms for.
  testing::InstallPrinter(u"Sample", u"Sample driver", {});
  testing::PrinterHandle printer(u"Sample");
  printer_ = printer;
  ASSERT_EQ(Build(testing::DescribeSample()), S_OK);
  std::vector<std::string> features;
  ASSERT_EQ(mgr_->EnumFeatures(&features), S_OK);
  // Plug-in features in description order first ...
  ASSERT_GE(features.size(), 4u);
  EXPECT_EQ(features[0], "RESDLL");
  EXPECT_EQ(features[1], "PaperSize");
  // ... then the core features no plug-in feature stands for, in the core's
  // order, without "RESDLL" and "%" names.
  EXPECT_EQ(std::vector<std::string>(features.end() - 3, features.end()),
            (std::vector<std::string>{"Resolution", "Orientation", "Memory"}));
  // A public field is listed only when the description has a feature of
  // its name ("Copies", whose value the public DEVMODE keeps).
  for (const char* hidden : {"OSType", "CPUType", "PluginType", "AppZoomValue", "%Hidden", "Duplex", "Copies"})
    EXPECT_EQ(std::count(features.begin(), features.end(), hidden),
              hidden == std::string("Duplex") || hidden == std::string("Copies") ? 1 : 0)
        << hidden;

  // Precedence: the plug-in's own stores, the core, the public DEVMODE.
  EXPECT_EQ(Option("OutputColor"), "Auto");
  EXPECT_EQ(Option("Resolution"), "600dpi");
  EXPECT_EQ(Option("Copies"), "3");
  // A core feature of a public field's name stays the core's.
  EXPECT_EQ(Option("Orientation"), "PORTRAIT");
  EXPECT_EQ(Option("PluginType"), "UniDrv");
  EXPECT_NE(Option("OSType"), "<fail>");
  EXPECT_EQ(Option("NoSuchFeature"), "<fail>");

  // Feature and input types by class.
  EXPECT_EQ(mgr_->GetFeatureType("Memory"), 2u);
  EXPECT_EQ(mgr_->GetFeatureType("Resolution"), 1u);
  EXPECT_EQ(mgr_->GetFeatureType("Duplex"), 1u);
  EXPECT_EQ(mgr_->GetFeatureType("Nope"), 0u);
  EXPECT_EQ(mgr_->GetInputType("Duplex"), 6u);
  EXPECT_EQ(mgr_->GetInputType("Resolution"), 6u);
  EXPECT_EQ(mgr_->GetInputType("AppZoomValue"), 11u);
  EXPECT_EQ(mgr_->GetInputType("Copies"), 2u);  // the description's integer
  EXPECT_EQ(mgr_->GetInputType("Nope"), 11u);

  // Display names: the description's, and for a core feature the core's.
  std::u16string name;
  ASSERT_TRUE(mgr_->GetFeatureDisplayName("Duplex", &name));
  EXPECT_EQ(name, u"2-Sided Printing");
  ASSERT_TRUE(mgr_->GetOptionDisplayName("PaperSize", "A4", &name));
  EXPECT_EQ(name, u"A4 (210 x 297 mm)");
  ASSERT_TRUE(mgr_->GetFeatureDisplayName("Resolution", &name));
  EXPECT_EQ(name, u"core Resolution");
  EXPECT_FALSE(mgr_->GetFeatureDisplayName("Nope", &name));
  LPCWSTR raw = nullptr;
  EXPECT_EQ(mgr_->GetFeatureDisplayNameRaw(nullptr, &raw), E_INVALIDARG);
  OptionList list = nullptr;
  DWORD count = 0;
  EXPECT_EQ(mgr_->EnumFeaturesRaw(nullptr, &count), E_INVALIDARG);
  EXPECT_EQ(mgr_->EnumOptionsRaw("Nope", &list, &count, 0), E_FAIL);
  EXPECT_EQ(mgr_->EnumOptionsRaw(nullptr, &list, &count, 0), E_INVALIDARG);
}

TEST_F(ManagerTest, MirroredFeaturesMapOptionsBothWays) {
  ASSERT_EQ(Build(testing::DescribeSample()), S_OK);
  FakeCoreModel& core = *core_;
  // Read from the core and mapped back.
  core.Get("Duplex").current = "VERTICAL";
  EXPECT_EQ(Option("Duplex"), "DuplexLongEdge");
  // Written to the core under its own names.
  ASSERT_EQ(mgr_->SetOption("Duplex", "DuplexShortEdge"), S_OK);
  EXPECT_EQ(core.Get("Duplex").current, "HORIZONTAL");
  // Options: the plug-in's, where the core has the mapped option.
  EXPECT_EQ(Options("InputBin"), (std::vector<std::string>{"Auto", "Tray1", "Tray2", "Bypass"}));
  EXPECT_EQ(mgr_->GetOptionIndex("InputBin", "Bypass"), 3u);
  EXPECT_EQ(mgr_->GetOptionIndex("InputBin", "Tray3"), 4u);
  EXPECT_EQ(mgr_->GetOptionIndex("Nope", "Tray3"), 0u);
  // An option the core refuses stays with the core: no plug-in store keeps
  // a feature the running core maps.
  mgr_->SetOption("InputBin", "Tray3");
  EXPECT_EQ(core.Get("InputBin").current, "AUTO");
  const char* stored = nullptr;
  EXPECT_EQ(mgr_->Container().GetModel(0)->GetOption("InputBin", &stored), E_FAIL);
}

TEST_F(ManagerTest, PostScriptCoreKeepsRefusedWritesAndAnswersUnknownFeatures) {
  core_->Add("PageSize", {"A4", "Letter"});
  ASSERT_EQ(Build(testing::DescribeSample(), false), S_OK);
  EXPECT_EQ(mgr_->GetFeatureTypeRaw("PluginType"), 0u);
  EXPECT_EQ(Option("PluginType"), "PScript");
  // "Duplex" maps through "*PPDKeywordMap:" now.
  core_->Get("Duplex").options = {"None", "DuplexNoTumble", "DuplexTumble"};
  ASSERT_EQ(mgr_->SetOption("Duplex", "DuplexLongEdge"), S_OK);
  EXPECT_EQ(core_->Get("Duplex").current, "DuplexNoTumble");
  // The core refuses; the plug-in stores do not keep the feature.
  EXPECT_EQ(mgr_->SetOption("PaperSize", "Legal"), E_FAIL);
  const char* stored = nullptr;
  EXPECT_EQ(mgr_->Container().GetModel(0)->GetOption("PaperSize", &stored), E_FAIL);
  // A core feature without a feature object answers through the PPD model:
  // a "%" feature, or one a plug-in feature maps.
  EXPECT_EQ(Option("%Hidden"), "On");
  EXPECT_EQ(Option("PageSize"), "A4");
  DWORD result = 1;
  EXPECT_EQ(mgr_->SetOptionRaw("%Hidden", "Off", &result), S_OK);
  EXPECT_EQ(core_->Get("%Hidden").current, "Off");
  // The plug-in's "InputBin" has no PostScript map: a plain description feature.
  EXPECT_EQ(Options("InputBin").size(), 5u);
}

TEST_F(ManagerTest, UnknownCoreFeaturesStayUnknownUnderUnidrv) {
  ASSERT_EQ(Build(testing::DescribeSample()), S_OK);
  EXPECT_EQ(Option("%Hidden"), "<fail>");
  DWORD result = 0;
  EXPECT_EQ(mgr_->SetOptionRaw("%Hidden", "Off", &result), E_FAIL);
  // The raw attribute reads go to the core under either core.
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  EXPECT_EQ(mgr_->GetFeatureAttributeRaw("%Hidden", "DisplayName", &type, &data, &size), S_OK);
}

TEST_F(ManagerTest, WithoutACoreModelTheBuildFails) {
  auto desc = testing::DescribeSample();
  CDeviceModelMgr mgr;
  mgr.SetDescription(desc.get());
  EXPECT_EQ(mgr.Initialize(1), E_FAIL);
  std::vector<std::string> features;
  mgr.EnumFeatures(&features);
  EXPECT_TRUE(features.empty());
  EXPECT_EQ(mgr.Rebind(1), E_FAIL);
}

TEST_F(ManagerTest, DroppedFeaturesAndRebinding) {
  // "Stapler" stands for a core feature the core lacks: it is dropped, and
  // the next feature is still examined.
  ASSERT_EQ(Build(testing::DescribeText("*Feature: Stapler\n{\n*GPDKeywordMap: NoCore\n*Option: On\n}\n"
                                        "*Feature: Next\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*Option: Yes\n}\n")),
            S_OK);
  EXPECT_EQ(Option("Stapler"), "<fail>");
  EXPECT_EQ(Option("Next"), "Yes");
  std::vector<std::string> features;
  mgr_->EnumFeatures(&features);
  EXPECT_EQ(features.front(), "Next");
  // A second Initialize rebinds: same features, the new public DEVMODE.
  DEVMODEW other{};
  other.dmSize = sizeof(DEVMODEW);
  other.dmCopies = 9;
  mgr_->SetPublicDevmode(&other);
  ASSERT_EQ(mgr_->Initialize(1), S_OK);
  EXPECT_EQ(Option("Copies"), "9");
  std::vector<std::string> again;
  mgr_->EnumFeatures(&again);
  EXPECT_EQ(again, features);
}

constexpr char kCustomized[] =
    "*CustomizedDriver: True\n"
    "*ConstraintMacro: CM_Tray\n{\n*Return: LIST(T1, T2)\n}\n"
    "*ConstraintMacro: CM_First\n{\n*Switch: Tray\n{\n*Case: T2\n{\n*Return: Second\n}\n}\n*Return: First\n}\n"
    "*Title: \"@CM_First\"\n*Unknown: \"@CM_Nothing\"\n"
    "*Feature: Paper\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*InputType: PickOne\n*CustomizeFlag: DefaultOption\n*CustomizedDefault: B5\n"
    "*DefaultOption: A4\n*Option: A4\n*Option: B5\n*Option: Letter\n}\n"
    "*Feature: Fixed\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*CustomizeFlag: NotChange\n*CustomizedDefault: A4\n"
    "*DefaultOption: Letter\n*Option: A4\n*Option: Letter\n}\n"
    "*Feature: Secret\n{\n*OEMDataType: TEMPORARY\n*DataType: STR(64)\n*CustomizeFlag: NotChange\n*Security: Encrypt\n"
    "*CustomizedDefault: \"ENC\"\n*Option: x\n}\n"
    "*Feature: FixedDm\n{\n*OEMDataType: OEMDM_MUST\n*DataType: BYTE\n*InputType: PickOne\n*CustomizeFlag: NotChange\n*CustomizedDefault: A4\n"
    "*Option: A4\n}\n"
    "*Feature: Plain\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*Option: P1\n*Option: P2\n}\n"
    "*Feature: Tray\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*Option: T1\n*Option: T2\n*Option: T3\n}\n"
    "*Feature: Name\n{\n*OEMDataType: TEMPORARY\n*DataType: STR(64)\n*DefaultOption: \"\"\n}\n";

TEST_F(ManagerTest, DefaultsAndFixedOptionsOfACustomizedDriver) {
  ASSERT_EQ(Build(testing::DescribeText(kCustomized)), S_OK);
  ASSERT_TRUE(mgr_->IsDriverCustomized());
  auto query = [&](const char* feature, const char* attribute) {
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    const HRESULT hr = mgr_->GetFeatureAttributeRaw(feature, attribute, &type, &data, &size);
    return hr == S_OK ? testing::Text(data) + "/" + std::to_string(size) : std::string("<fail>");
  };
  struct Case {
    const char* feature;
    const char* attribute;
    const char* answer;
  };
  const Case cases[] = {
      {"Paper", "DefaultOption", "B5/3"},          {"Paper", "*FactoryDefault:", "A4/3"},
      {"Paper", "*CustomizeFlag:", "DefaultOption/14"}, {"Plain", "*CustomizeFlag:", "None/5"},
      {"Plain", "DefaultOption", "P1/3"},          {"Plain", "*CustomizedDefault:", "P1/3"},
      {"Fixed", "DefaultOption", "A4/3"},
  };
  for (const Case& c : cases) EXPECT_EQ(query(c.feature, c.attribute), c.answer) << c.feature << c.attribute;

  // A fixed feature: other options are refused, its own is written, and it
  // is what every read answers.
  EXPECT_EQ(Option("Fixed"), "A4");
  DWORD result = 0;
  EXPECT_EQ(mgr_->SetOptionRaw("Fixed", "Letter", &result), S_FALSE);
  EXPECT_EQ(mgr_->SetOption("Fixed", "Letter"), E_FAIL);
  const char* stored = nullptr;
  ASSERT_EQ(mgr_->Container().GetModel(0)->GetOption("Fixed", &stored), S_OK);
  EXPECT_STREQ(stored, "Letter");  // the description's default, untouched
  EXPECT_EQ(mgr_->SetOptionRaw("Fixed", "A4", &result), S_OK);
  ASSERT_EQ(mgr_->Container().GetModel(0)->GetOption("Fixed", &stored), S_OK);
  EXPECT_STREQ(stored, "A4");
  const FeatureOptionPair pair{"Fixed", "Letter"};
  DWORD written = 0;
  EXPECT_EQ(mgr_->SetOptionsRaw(nullptr, 0, FALSE, &pair, 1, &written, &result), S_FALSE);
  const BYTE bytes[] = {1};
  EXPECT_EQ(mgr_->SetBinaryValue("Fixed", bytes, 1), E_FAIL);
  EXPECT_EQ(mgr_->SetBinaryValue("Name", bytes, 1), S_OK);
  // A raw read that fails stays a failure, fixed or not: the devmode
  // store cannot read another DEVMODE here, and no other model has it.
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  EXPECT_EQ(mgr_->GetDevmodeOptionRaw(&dm, sizeof(dm), "FixedDm", &stored), E_FAIL);
  EXPECT_EQ(Option("FixedDm"), "A4");
  ASSERT_EQ(mgr_->GetDevmodeOptionRaw(&dm, sizeof(dm), "Fixed", &stored), S_OK);
  EXPECT_STREQ(stored, "A4");

  // Resets: a load of kind 7 resets the customized features to their
  // customized defaults.
  ASSERT_EQ(mgr_->SetOption("Paper", "Letter"), S_OK);
  mgr_->LoadSettings(nullptr, 7, true, false);
  EXPECT_EQ(Option("Paper"), "B5");
  EXPECT_EQ(mgr_->IsChanged(), 1);
  EXPECT_EQ(mgr_->GetStorageIndex(), 7);
}

TEST_F(ManagerTest, MacroFiltersAndMacroTexts) {
  ASSERT_EQ(Build(testing::DescribeText(kCustomized)), S_OK);
  // "@CM_Tray" keeps two of the three options.
  EXPECT_EQ(Options("Tray"), (std::vector<std::string>{"T1", "T2"}));
  EXPECT_EQ(Options("Plain"), (std::vector<std::string>{"P1", "P2"}));
  CFeature* plain = mgr_->FindFeature("Plain");
  std::vector<std::string> list = {"T3", "T2", "X", "T1"};
  plain->FilterListByMacro("Tray", &list);
  EXPECT_EQ(list, (std::vector<std::string>{"T2", "T1"}));
  list = {"a"};
  plain->FilterListByMacro("NoMacro", &list);
  EXPECT_EQ(list, std::vector<std::string>{"a"});
  // Texts naming a macro take its first result; a text naming no macro
  // stays as it is.
  std::string text;
  ASSERT_EQ(mgr_->GetDescriptionString("*Title:", &text), S_OK);
  EXPECT_EQ(text, "First");
  ASSERT_EQ(mgr_->SetOption("Tray", "T2"), S_OK);
  ASSERT_EQ(mgr_->GetDescriptionString("*Title:", &text), S_OK);
  EXPECT_EQ(text, "Second");
  ASSERT_EQ(mgr_->GetDescriptionString("*Unknown:", &text), S_OK);
  EXPECT_EQ(text, "@CM_Nothing");
  text = "@CM_Nothing";
  EXPECT_FALSE(mgr_->ResolveMacro(&text));
  EXPECT_EQ(mgr_->GetDescriptionString("*Missing:", &text), E_INVALIDARG);
}

TEST_F(ManagerTest, SamplePaperListFollowsTheBinMacro) {
  testing::InstallPrinter(u"Sample", u"Sample driver", {});
  testing::PrinterHandle printer(u"Sample");
  printer_ = printer;
  ASSERT_EQ(Build(testing::DescribeSample()), S_OK);
  // InputBin is Auto: the bypass list.
  EXPECT_EQ(Options("PaperSize").size(), 8u);
  // The list is kept once made; a fresh manager sees the tray list.
  core_ = new FakeCoreModel;
  handed_ = false;
  core_->Add("PaperSize", {"A4", "A5", "B5", "LETTER", "LEGAL", "EXECUTIVE", "ENV_10", "CUSTOMSIZE"});
  core_->Add("InputBin", {"AUTO", "UPPER"});
  core_->Get("InputBin").current = "UPPER";
  ASSERT_EQ(Build(testing::DescribeSample()), S_OK);
  EXPECT_EQ(Option("InputBin"), "Tray1");
  // The macro filters the fixed sizes; the custom size is offered all the
  // same (the paper constraint refuses it on a tray).
  EXPECT_EQ(Options("PaperSize"),
            (std::vector<std::string>{"A4", "A5", "B5", "Letter", "Legal", "Executive", "SpecifySize"}));
}

TEST_F(ManagerTest, SnapshotAndRestore) {
  ASSERT_EQ(Build(testing::DescribeSample()), S_OK);
  ASSERT_EQ(mgr_->SetOption("Staple", "TopLeft"), S_OK);
  auto snapshot = mgr_->TakeSnapshot();
  ASSERT_TRUE(snapshot);
  EXPECT_EQ(snapshot->at("Staple"), "TopLeft");
  EXPECT_EQ(snapshot->at("Resolution"), "600dpi");
  EXPECT_EQ(snapshot->count("AppZoomValue"), 0u);  // public fields are not listed
  ASSERT_EQ(mgr_->SetOption("Staple", "DualLeft"), S_OK);
  ASSERT_EQ(mgr_->SetOption("Resolution", "1200dpi"), S_OK);
  ASSERT_EQ(mgr_->SetOption("Duplex", "DuplexLongEdge"), S_OK);
  const int writes = core_->writes;
  mgr_->RestoreSnapshot(*snapshot);
  EXPECT_EQ(Option("Staple"), "TopLeft");
  EXPECT_EQ(Option("Resolution"), "600dpi");
  EXPECT_EQ(Option("Duplex"), "None");
  EXPECT_EQ(core_->writes, writes + 2);  // only what changed is written
}

TEST_F(ManagerTest, StringLayerConversions) {
  ASSERT_EQ(Build(testing::DescribeText("*Feature: Count\n{\n*OEMDataType: TEMPORARY\n*DataType: LONG\n*InputType: Integer\n"
                                        "*DefaultOption: 12\n*Option: 12\n}\n"
                                        "*Feature: Name\n{\n*OEMDataType: TEMPORARY\n*DataType: STR(64)\n*DefaultOption: \"\"\n}\n")),
            S_OK);
  int value = -1;
  ASSERT_EQ(mgr_->GetOptionInt("Count", &value), S_OK);
  EXPECT_EQ(value, 12);
  ASSERT_EQ(mgr_->SetOptionInt("Count", -2147483647 - 1), S_OK);
  EXPECT_EQ(Option("Count"), "-2147483648");
  EXPECT_EQ(mgr_->GetOptionInt("Nope", &value), E_FAIL);
  EXPECT_EQ(value, 0);
  ASSERT_EQ(mgr_->SetOptionW("Name", u"Grüße"), S_OK);
  std::u16string wide;
  ASSERT_EQ(mgr_->GetOptionW("Name", &wide), S_OK);
  EXPECT_EQ(wide, u"Grüße");
  // A cleared text is stored as the empty text, not refused.
  ASSERT_EQ(mgr_->SetOptionW("Name", u""), S_OK);
  ASSERT_EQ(mgr_->GetOptionW("Name", &wide), S_OK);
  EXPECT_EQ(wide, u"");
  EXPECT_EQ(Option("Name"), "");
  EXPECT_EQ(mgr_->SetOptionW("Nope", u""), E_FAIL);
  std::string out = "x";
  EXPECT_EQ(mgr_->GetOption("Nope", &out), E_FAIL);
  EXPECT_TRUE(out.empty());
  // A DEVMODE field test through the public model.
  CFeature* count = mgr_->FindFeature("Count");
  EXPECT_TRUE(count->IsDevmodeFieldSet(&dm_, sizeof(dm_), 0x2));
  EXPECT_FALSE(count->IsDevmodeFieldSet(&dm_, sizeof(dm_), 0x1));
}

TEST_F(ManagerTest, AttributeTexts) {
  ASSERT_EQ(Build(testing::DescribeText(
                "*ConstraintMacro: CM_Target\n{\n*Return: Resolved\n}\n"
                "*Feature: RESDLL\n{\n*Option: LayoutRes\n{\n*Name: \"lay.dll\"\n}\n}\n"
                "*Feature: Pic\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*Bitmap: RESDLL.LayoutRes.301\n*Option: A\n"
                "{\n*Action: OpenDialog\n{\n*Target: \"@CM_Target\"\n*ActivePage: 2\n}\n}\n"
                "*Option: B\n{\n*Action: Apply\n}\n}\n"
                "*Feature: Dialog\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*Action: OpenDialog\n{\n*Target: Dlg\n*ActivePage: 3\n}\n"
                "*Option: X\n}\n"
                "*Feature: Menu\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*Action: OpenMenu\n{\n*Target: M\n}\n*Option: X\n}\n"
                "*Feature: Bytes\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE(3)\n*DefaultOption: abc\n*Option: abc\n}\n"
                "*Feature: OneByte\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*DefaultOption: abc\n*Option: abc\n}\n"
                "*Feature: PageSize\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*Option: A4\n*Option: CustomPageSize\n}\n")),
            S_OK);
  using V = std::vector<std::string>;
  EXPECT_EQ(Attribute("Pic", "*Bitmap:"), (V{"lay.dll", "301"}));
  EXPECT_EQ(Attribute("Dialog", "*Action:"), (V{"OpenDialog", "Dlg", "3"}));
  EXPECT_EQ(Attribute("Menu", "*Action:"), (V{"OpenMenu", "M"}));
  // A byte array's default in hexadecimal over the attribute's size.
  EXPECT_EQ(Attribute("Bytes", "DefaultOption"), (V{"61626300"}));
  EXPECT_EQ(Attribute("OneByte", "DefaultOption"), (V{"abc"}));
  EXPECT_EQ(Attribute("Resolution", "OpenGroupType"), (V{"Quality"}));

  V values;
  ASSERT_EQ(mgr_->GetOptionAttribute("Pic", "A", "*Action:", &values), S_OK);
  EXPECT_EQ(values, (V{"OpenDialog", "Resolved"}));  // never the active page for an option
  values.clear();
  ASSERT_EQ(mgr_->GetOptionAttribute("Pic", "B", "*Action:", &values), S_OK);
  EXPECT_EQ(values, (V{"Apply"}));
  values.clear();
  EXPECT_EQ(mgr_->GetOptionAttribute("Nope", "B", "*Action:", &values), S_OK);
  EXPECT_TRUE(values.empty());
  ASSERT_EQ(mgr_->GetOptionAttribute("PageSize", "CustomPageSize", "ImageableArea", &values), S_OK);
  EXPECT_EQ(values, (V{"0", "297000", "210000", "0"}));  // top, bottom, right, left
  values.clear();
  ASSERT_EQ(mgr_->GetOptionAttribute("PageSize", "CustomPageSize", "PaperDimension", &values), S_OK);
  EXPECT_EQ(values, (V{"210000", "297000"}));
  values.clear();
  ASSERT_EQ(mgr_->GetOptionAttribute("PageSize", "A4", "MaxMediaWidth", &values), S_OK);
  EXPECT_EQ(values, (V{"840000"}));
  EXPECT_EQ(mgr_->GetOptionAttribute("PageSize", "A4", "ImageableArea", &values), E_FAIL);
}

TEST_F(ManagerTest, SystemFeatures) {
  ASSERT_EQ(Build(testing::DescribeSample()), S_OK);
  EXPECT_EQ(Option("CPUType"), "AMD64");
  CFeature* plugin = mgr_->FindFeature("PluginType");
  OptionList list = nullptr;
  DWORD count = 0;
  ASSERT_EQ(plugin->GetOptionList(&list, &count), S_OK);
  EXPECT_EQ(std::vector<std::string>(list, list + count), (std::vector<std::string>{"PScript", "UniDrv"}));
  EXPECT_EQ(Options("OSType").size(), 5u);
  // Nothing is written to the system, and the plain system class answers
  // none of its own.
  EXPECT_EQ(mgr_->SetOption("OSType", "WindowsXP"), E_FAIL);
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  EXPECT_EQ(mgr_->GetFeatureAttributeRaw("CPUType", "DisplayName", &type, &data, &size), E_FAIL);
  CFeature_System bare(mgr_.get(), &mgr_->Container(), "Bare", 0, 0);
  const char* option = nullptr;
  EXPECT_EQ(bare.GetCurrentOption(&option), E_NOTIMPL);
}

TEST_F(ManagerTest, MirroredAttributesFallBackToTheCore) {
  core_->Get("Duplex").attributes["VERTICAL/*PJL:"] = "LONG";
  ASSERT_EQ(Build(testing::DescribeText("*Feature: Duplex\n{\n*OEMDataType: TEMPORARY\n*GPDKeywordMap: Duplex\n"
                                        "*Option: Long\n{\n*GPDKeywordMap: VERTICAL\n}\n}\n")),
            S_OK);
  std::u16string name;
  // No name in the description: the core's.
  ASSERT_TRUE(mgr_->GetFeatureDisplayName("Duplex", &name));
  EXPECT_EQ(name, u"core Duplex");
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  ASSERT_EQ(mgr_->GetOptionAttributeRaw("Duplex", "Long", "*PJL:", &type, &data, &size), S_OK);
  EXPECT_EQ(testing::Text(data), "LONG");
  // The core's option list, through the map.
  EXPECT_EQ(Options("Duplex"), std::vector<std::string>{"Long"});
}

TEST_F(ManagerTest, TwoPlugInOptionsOnOneCoreOption) {
  core_->Add("Media", {"PLAIN", "THICK"});
  ASSERT_EQ(Build(testing::DescribeText("*Feature: Media\n{\n*OEMDataType: TEMPORARY\n*GPDKeywordMap: Media\n"
                                        "*Option: Plain\n{\n*GPDKeywordMap: PLAIN\n}\n"
                                        "*Option: Normal\n{\n*GPDKeywordMap: PLAIN\n}\n"
                                        "*Option: Heavy\n{\n*GPDKeywordMap: THICK\n}\n}\n")),
            S_OK);
  // The byte-wise smaller plug-in option wins the way back.
  EXPECT_EQ(Option("Media"), "Normal");
  ASSERT_EQ(mgr_->SetOption("Media", "Heavy"), S_OK);
  EXPECT_EQ(Option("Media"), "Heavy");
  ASSERT_EQ(mgr_->SetOption("Media", "Plain"), S_OK);
  EXPECT_EQ(core_->Get("Media").current, "PLAIN");
  EXPECT_EQ(Option("Media"), "Normal");
}

TEST_F(ManagerTest, EncryptedFixedDefaultsFontsAndCodeRanges) {
  std::string secret;
  EncryptStringToBase64(secret, "1234");
  ASSERT_EQ(Build(testing::DescribeText(
                "*CustomizedDriver: True\n"
                "*Feature: Pin\n{\n*OEMDataType: TEMPORARY\n*DataType: STR(64)\n*CustomizeFlag: NotChange\n*Security: Encrypt\n"
                "*CustomizedDefault: \"" + secret + "\"\n*DefaultOption: \"\"\n"
                "*CodeRange: Ascii\n{\n*MinMaxSb: PAIR(1, 32)\n*MinMaxSb: PAIR(48, 57)\n}\n"
                "*Option: x\n{\n*CodeRange: Digits\n{\n*InhibitCharsSb: \"/:\"\n}\n}\n}\n"
                "*DeviceFont: Courier\n{\n*Name: \"Courier Device\"\n*SubstFont: CourierNew\n{\n*rcNameID: 77\n}\n}\n")),
            S_OK);
  EXPECT_EQ(Option("Pin"), "1234");
  using V = std::vector<std::string>;
  EXPECT_EQ(Attribute("Pin", "*MinMaxSb:"), (V{"PAIR(1,32)", "PAIR(48,57)"}));
  V values;
  ASSERT_EQ(mgr_->GetOptionAttribute("Pin", "x", "*InhibitCharsSb:", &values), S_OK);
  EXPECT_EQ(values, V{"/:"});
  values.clear();
  EXPECT_EQ(mgr_->GetOptionAttribute("Nope", "x", "*InhibitCharsSb:", &values), S_OK);
  EXPECT_TRUE(values.empty());

  V fonts;
  ASSERT_EQ(mgr_->EnumDeviceFonts(&fonts), S_OK);
  EXPECT_EQ(fonts, V{"Courier"});
  DWORD id = 0;
  ASSERT_EQ(mgr_->GetDeviceFontNameId("Courier", &id), S_OK);
  EXPECT_EQ(id, 77u);
  EXPECT_EQ(mgr_->GetDeviceFontNameId("Arial", &id), E_FAIL);
  values.clear();
  ASSERT_EQ(mgr_->GetDeviceFontAttribute("Courier", "DisplayName", &values), S_OK);
  EXPECT_EQ(values, V{"Courier Device"});
}

TEST_F(ManagerTest, LoadsResetTheirFeaturesAndCarryFavourites) {
  const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
  for (const char16_t* file : {u"corvus.dxd", u"corvus_paper.inc", u"corvus_computed.inc", u"corvus_finishing.inc"})
    testing::StageHostFile(file, samples / velwin::ToUtf8(file));
  testing::InstallPrinter(u"Loads", u"VEL Corvus C40", {u"corvus.dxd", u"corvus_paper.inc", u"corvus_computed.inc", u"corvus_finishing.inc"});
  testing::PrinterHandle printer(u"Loads");
  ASSERT_EQ(Build(testing::DescribeText("*Feature: SettingName\n{\n*OEMDataType: TEMPORARY\n*DataType: STR(64)\n*DefaultOption: Fav1\n}\n"
                                        "*Feature: Units\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*Option: Millimeter\n*Option: Inches\n}\n"
                                        "*Feature: FormFolder\n{\n*OEMDataType: OEMDM\n*DataType: BYTE\n*InputType: PickOne\n*Option: A\n*Option: B\n}\n"
                                        "*Feature: wmLogfont\n{\n*OEMDataType: TEMPORARY\n*DataType: STR(185)\n*Option: A\n*Option: B\n}\n")),
            S_OK);
  mgr_->SetPrinter(printer);
  // Index 2 resets the paper features even without the paper flag: the
  // units go back to those of the user's measurement system (U.S. here).
  ASSERT_EQ(mgr_->SetOption("Units", "Millimeter"), S_OK);
  mgr_->LoadSettings(printer, 4, false, false);
  EXPECT_EQ(Option("Units"), "Millimeter");
  mgr_->LoadSettings(printer, 2, false, false);
  EXPECT_EQ(Option("Units"), "Inches");
  EXPECT_EQ(mgr_->IsChanged(), 0);
  EXPECT_EQ(mgr_->GetStorageIndex(), 2);
  // Index 8 resets a feature whose own store (5 for both) holds a default
  // or does not hold it.
  ASSERT_EQ(mgr_->SetOption("FormFolder", "B"), S_OK);
  ASSERT_EQ(mgr_->SetOption("wmLogfont", "B"), S_OK);
  mgr_->LoadSettings(printer, 8, false, false);
  // The printer's data is read again: nothing was saved there.
  EXPECT_EQ(Option("FormFolder"), "A");
  // The font's default is a binary LOGFONTW: the reset stores its text.
  const std::string font = Option("wmLogfont");
  EXPECT_EQ(font.size(), 184u);
  EXPECT_EQ(font.substr(0, 8), "48000000") << "height 72";

  // A favourite: the public DEVMODE's fields go to the user's key by the
  // name in "SettingName" and come back with it.
  dm_.dmCopies = 7;
  mgr_->SaveSettings(printer, 5);
  dm_.dmCopies = 1;
  mgr_->LoadSettings(printer, 5, true, false);
  EXPECT_EQ(dm_.dmCopies, 7);
  EXPECT_EQ(mgr_->IsChanged(), 1);
}

TEST_F(ManagerTest, DevmodeEmulationNeedsTheTableAndNoOff) {
  const std::string dme = "*Feature: DevmodeEmulation\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*DefaultOption: Off\n"
                          "*Option: Off\n*Option: On\n*Option: Auto\n}\n";
  const std::string other = "*Feature: Units\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*Option: mm\n}\n";
  struct Case {
    const char* name;
    const char* cfg;  // null: the driver has no ".cfg" file
    bool feature;     // the description has "DevmodeEmulation"
    const char* option;
    bool on;
  };
  const Case cases[] = {
      {"no cfg file", nullptr, true, "On", false},
      {"no section", "[Log]\r\nLog=0\r\n", true, "On", false},
      {"empty section", "[DME,1]\r\n", true, "On", true},
      {"empty section, Off", "[DME,1]\r\n", true, "Off", false},
      {"section set, On", "[DME,1]\r\nbin.merge=0\r\n", true, "On", true},
      {"section set, Off", "[DME,1]\r\nbin.merge=0\r\n", true, "Off", false},
      {"section set, neither", "[DME,1]\r\nbin.merge=0\r\n", true, "Auto", true},
      {"section set, no feature", "[DME,1]\r\nbin.merge=0\r\n", false, nullptr, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string id = velwin::ToUtf16(std::to_string(++n));
    std::vector<std::u16string> files;
    if (c.cfg) {
      testing::StageFile(u"dme" + id + u".cfg", c.cfg);
      files.push_back(u"dme" + id + u".cfg");
    }
    testing::InstallPrinter(u"Dme" + id, u"Dme driver " + id, files);
    testing::PrinterHandle printer(u"Dme" + id);
    printer_ = printer;
    if (handed_) {  // the last core went with its manager
      core_ = new FakeCoreModel;
      core_->Add("Duplex", {"NONE"});
    }
    ASSERT_EQ(Build(testing::DescribeText(c.feature ? dme : other)), S_OK);
    if (c.option) {
      ASSERT_EQ(mgr_->SetOption("DevmodeEmulation", c.option), S_OK);
    }
    EXPECT_EQ(mgr_->IsDevmodeEmulationOn(), c.on);
    ASSERT_NE(mgr_->GetDevmodeEmulation(), nullptr) << "kept even without a table";
    EXPECT_EQ(mgr_->GetDevmodeEmulation()->table != nullptr, c.cfg != nullptr);
    mgr_.reset();
  }
}

TEST_F(ManagerTest, TmbBlockAndDevmodeEmulationAreMadeOnceFromTheSample) {
  const auto samples = std::filesystem::path(VEL_SAMPLES) / "corvus";
  for (const char16_t* file : {u"corvus.dxd", u"corvus_paper.inc", u"corvus_computed.inc", u"corvus_finishing.inc", u"corvus.cfg"})
    testing::StageHostFile(file, samples / velwin::ToUtf8(file));
  testing::InstallPrinter(u"Sample", u"VEL Corvus C40", {u"corvus.dxd", u"corvus_paper.inc", u"corvus_computed.inc", u"corvus_finishing.inc", u"corvus.cfg"});
  testing::PrinterHandle printer(u"Sample");
  printer_ = printer;
  mgr_ = std::make_unique<CDeviceModelMgr>();
  EXPECT_EQ(mgr_->GetDevmodeEmulation(), nullptr) << "nothing before the build";
  EXPECT_EQ(mgr_->GetTmbInfo(), nullptr);
  ASSERT_EQ(Build(testing::DescribeSample()), S_OK);
  CTmbInfo* tmb = mgr_->GetTmbInfo();
  ASSERT_NE(tmb, nullptr);
  EXPECT_FALSE(tmb->IsValid()) << "made empty; loaded on request";
  DmeTableHolder* holder = mgr_->GetDevmodeEmulation();
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->table, nullptr);
  EXPECT_EQ(holder->table->enabled, 1u);
  EXPECT_EQ(holder->table->entries[kDmeBin].windowsValue, 1);
  EXPECT_EQ(holder->table->entries[kDmeMedia].merge, 1);
  // The sample ships with the emulation off.
  EXPECT_EQ(Option("DevmodeEmulation"), "Off");
  EXPECT_FALSE(mgr_->IsDevmodeEmulationOn());
  ASSERT_EQ(mgr_->SetOption("DevmodeEmulation", "On"), S_OK);
  EXPECT_TRUE(mgr_->IsDevmodeEmulationOn());

  // A changed file takes effect with the next manager only.
  const auto cfg = velwin::HostPath(FindDependentFile(printer, u".cfg"));
  ASSERT_TRUE(std::filesystem::exists(cfg));
  std::ofstream(cfg, std::ios::trunc) << "[Log]\r\nLog=0\r\n";
  ASSERT_EQ(mgr_->Initialize(1), S_OK);
  EXPECT_EQ(mgr_->GetDevmodeEmulation(), holder);
  EXPECT_EQ(mgr_->GetTmbInfo(), tmb) << "the TMB block too lives as long as the manager";
  EXPECT_TRUE(mgr_->IsDevmodeEmulationOn());
}

TEST_F(ManagerTest, ReservedSlotsRefuseOrDoNothing) {
  CDeviceModelMgr mgr;
  for (HRESULT hr : {mgr.Reserved1(), mgr.Reserved2(), mgr.Reserved3(), mgr.Reserved4(), mgr.Reserved5(),
                     mgr.Reserved6(), mgr.Reserved7(), mgr.Reserved8(), mgr.Reserved9()})
    EXPECT_EQ(hr, E_FAIL);
  mgr.Reserved10();
  EXPECT_EQ(mgr.Reserved11(), 0);
  EXPECT_FALSE(mgr.Reserved12());
  EXPECT_EQ(mgr.Reserved13(), 0);
  EXPECT_FALSE(mgr.IsDevmodeEmulationOn()) << "no table before the build";
}

}  // namespace
}  // namespace Qvpf
