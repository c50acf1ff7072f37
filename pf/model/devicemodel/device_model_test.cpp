// The device models: the plug-in model over the sample description and
// small descriptions, its attribute answers, the container's binding rules,
// the public-DEVMODE model and the customized-driver check.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "description/dxd/lookup/dxd_access.h"
#include "model/devicemodel/device_model_plugin.h"
#include "model/devicemodel/device_model_public.h"
#include "model/devicemodel/driver_customize_info.h"
#include "model/testing/model_test_util.h"

namespace Qvpf {
namespace {

using testing::Text;
using testing::Wide;

struct Answer {
  HRESULT hr = E_FAIL;
  DWORD type = 0;
  const BYTE* data = nullptr;
  DWORD size = 0;
};

class PlugInModelTest : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    desc_ = testing::DescribeSample();
    model_ = std::make_unique<CDeviceModel_PlugIn>(desc_.get(), nullptr, 0, nullptr);
  }
  Answer Feature(const char* feature, const char* attribute) {
    Answer a;
    a.hr = model_->GetFeatureAttribute(feature, attribute, &a.type, &a.data, &a.size);
    return a;
  }
  Answer Option(const char* feature, const char* option, const char* attribute) {
    Answer a;
    a.hr = model_->GetOptionAttribute(feature, option, attribute, &a.type, &a.data, &a.size);
    return a;
  }
  Answer Global(const char* attribute) {
    Answer a;
    a.hr = model_->GetGlobalAttribute(attribute, &a.type, &a.data, &a.size);
    return a;
  }
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModel_PlugIn> model_;
};

TEST_F(PlugInModelTest, NullDescriptionThrows) {
  try {
    CDeviceModel_PlugIn broken(nullptr, nullptr, 0, nullptr);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "CDeviceModel_PlugIn");
  }
}

TEST_F(PlugInModelTest, EnumeratesFeaturesAndOptionsOfTheSample) {
  OptionList list = nullptr;
  DWORD count = 0;
  ASSERT_EQ(model_->EnumFeatures(&list, &count), S_OK);
  std::vector<std::string> features(list, list + count);
  EXPECT_EQ(features.front(), "RESDLL");
  EXPECT_NE(std::find(features.begin(), features.end(), "PaperSize"), features.end());
  EXPECT_NE(std::find(features.begin(), features.end(), "WarningDisplaying"), features.end());
  EXPECT_EQ(model_->EnumFeatures(nullptr, &count), E_INVALIDARG);

  std::vector<DxdNodeRef> nodes;
  ASSERT_EQ(model_->EnumFeatureNodes(&nodes), S_OK);
  EXPECT_EQ(nodes.size(), count);

  ASSERT_EQ(model_->EnumOptions("Duplex", &list, &count), S_OK);
  EXPECT_EQ(std::vector<std::string>(list, list + count),
            (std::vector<std::string>{"None", "DuplexLongEdge", "DuplexShortEdge"}));
  EXPECT_EQ(model_->EnumOptions("NoSuchFeature", &list, &count), E_FAIL);
  EXPECT_EQ(model_->EnumNodeOptions(&nodes[0], nullptr, &count), E_FAIL);
}

TEST_F(PlugInModelTest, OptionsLiveInTheSettingsStorage) {
  const char* option = nullptr;
  // Defaults of the description, whatever store holds the feature.
  const struct {
    const char* feature;
    const char* option;
  } defaults[] = {{"OutputColor", "Auto"}, {"TrayComposition", "1Tray"}, {"WarningDisplaying", "Show"}};
  for (const auto& c : defaults) {
    ASSERT_EQ(model_->GetOption(c.feature, &option), S_OK) << c.feature;
    EXPECT_STREQ(option, c.option) << c.feature;
  }
  // Features no store holds: no storage class, or kept by the (Unidrv)
  // core driver through its keyword map.
  EXPECT_EQ(model_->GetOption("RESDLL", &option), E_FAIL);
  EXPECT_EQ(model_->GetOption("Duplex", &option), E_FAIL);

  DWORD result = 7;
  const FeatureOptionPair pair{"OutputColor", "Gray"};
  ASSERT_EQ(model_->SetOption(&pair, &result), S_OK);
  EXPECT_EQ(result, 0u);
  ASSERT_EQ(model_->GetOption("OutputColor", &option), S_OK);
  EXPECT_STREQ(option, "Gray");

  // Only the first pair is written; with conflict resolution, one pair only.
  const FeatureOptionPair pairs[] = {{"Staple", "TopLeft"}, {"Punch", "2Holes"}, {"JobType", "SecurePrint"}};
  DWORD written = 0;
  ASSERT_EQ(model_->SetOptions(nullptr, 0, FALSE, pairs, 3, &written, &result), S_OK);
  EXPECT_EQ(written, 1u);
  ASSERT_EQ(model_->GetOption("Punch", &option), S_OK);
  EXPECT_STREQ(option, "None");
  EXPECT_EQ(model_->SetOptions(nullptr, 0, TRUE, pairs, 3, &written, &result), E_FAIL);
  EXPECT_EQ(model_->SetOptions(nullptr, 0, FALSE, pairs, 0, &written, &result), E_FAIL);

  // Binary values travel as hexadecimal text.
  const BYTE bytes[] = {0x01, 0xab, 0xff};
  ASSERT_EQ(model_->SetBinaryOption("SelectedFormName", bytes, 3), S_OK);
  ASSERT_EQ(model_->GetOption("SelectedFormName", &option), S_OK);
  EXPECT_STREQ(option, "01abff");
  BYTE out[3] = {};
  DWORD size = 2;
  EXPECT_EQ(model_->GetBinaryOption("SelectedFormName", out, &size), E_OUTOFMEMORY);
  EXPECT_EQ(size, 3u);
  ASSERT_EQ(model_->GetBinaryOption("SelectedFormName", out, &size), S_OK);
  EXPECT_EQ(std::memcmp(out, bytes, 3), 0);

  // Storage answers: set by a caller, not loaded, not held, no such store.
  EXPECT_EQ(model_->GetStorageClass(0, "OutputColor"), 2u);
  EXPECT_EQ(model_->GetStorageClass(0, "MediaType"), 3u);
  EXPECT_EQ(model_->GetStorageClass(1, "OutputColor"), 3u);
  EXPECT_EQ(model_->GetStorageClass(9, "OutputColor"), 3u);
  // Kind 7 gives the printer-wide stores their defaults; without a printer
  // nothing can be saved, and that is said.
  const FeatureOptionPair tray{"TrayComposition", "3Tray"};
  ASSERT_EQ(model_->SetOption(&tray, &result), S_OK);
  EXPECT_EQ(model_->LoadSettings(nullptr, 7), S_OK);
  ASSERT_EQ(model_->GetOption("TrayComposition", &option), S_OK);
  EXPECT_STREQ(option, "1Tray");
  EXPECT_EQ(model_->SaveSettings(nullptr, 2), E_FAIL);
}

TEST_F(PlugInModelTest, AttributeAnswersByName) {
  // Display names come from the string library and are cached.
  Answer a = Feature("Duplex", "DisplayName");
  ASSERT_EQ(a.hr, S_OK);
  EXPECT_EQ(a.type, kAttrWide);
  EXPECT_EQ(Wide(a.data), u"2-Sided Printing");
  EXPECT_EQ(a.size, 2 * 16u + 2);
  EXPECT_EQ(Feature("Duplex", "DisplayName").data, a.data);
  a = Option("PaperSize", "A4", "DisplayName");
  EXPECT_EQ(Wide(a.data), u"A4 (210 x 297 mm)");
  a = Option("PaperSize", "A4", "*rcRegisterNameID:");
  EXPECT_EQ(Wide(a.data), u"A4");
  // Narrow resource strings are resolved too, and kept.
  a = Feature("OutputColor", "*rcNameID:");
  ASSERT_EQ(a.hr, S_OK);
  EXPECT_EQ(a.type, kAttrText);
  EXPECT_EQ(Text(a.data), "Color Mode");
  EXPECT_EQ(a.size, 11u);

  // Plain values, the default option and its fallback to the first option.
  a = Feature("Duplex", "*InputType:");
  EXPECT_EQ(Text(a.data), "PickOne");
  a = Feature("Duplex", "DefaultOption");
  EXPECT_EQ(Text(a.data), "None");
  EXPECT_EQ(Feature("Duplex", "*NoSuchKeyword:").hr, E_INVALIDARG);
  EXPECT_EQ(Feature("NoSuchFeature", "DefaultOption").hr, E_FAIL);
  EXPECT_EQ(Option("NoSuchFeature", "A4", "DisplayName").hr, E_FAIL);
  a = Option("Duplex", "DuplexLongEdge", "*GPDKeywordMap:");
  EXPECT_EQ(Text(a.data), "VERTICAL");

  // Images: the library's file name, "=", the ID.
  a = Feature("OutputColor", "*Bitmap:");
  EXPECT_EQ(a.hr, E_FAIL);  // the feature has none
  a = Option("OutputColor", "Gray", "*Bitmap:");
  ASSERT_EQ(a.hr, S_OK);
  EXPECT_EQ(Text(a.data), "velcorvuslay.dll=302");
  a = Option("PaperSize", "A5", "*Icon:");
  EXPECT_EQ(Text(a.data), "velcorvuslay.dll=402");

  // Typed globals.
  a = Global("ColorDevice");
  ASSERT_EQ(a.hr, S_OK);
  EXPECT_EQ(a.type, kAttrBool);
  EXPECT_EQ(a.size, 1u);
  EXPECT_EQ(*a.data, 1);
  a = Global("Product");
  ASSERT_EQ(a.hr, S_OK);
  EXPECT_EQ(a.type, kAttrBinary);
  EXPECT_EQ(a.size, 10u);  // "Corvus C40"
  a = Global("*ModelGroup:");
  EXPECT_EQ(Text(a.data), "CorvusA4");
  EXPECT_EQ(Global(nullptr).hr, E_FAIL);
}

TEST_F(PlugInModelTest, AttributeObjects) {
  CDDAttribute attribute;
  EXPECT_EQ(model_->GetOptionAttributeObject("PaperSize", "A4", "*PageDimensions:", &attribute), S_OK);
  EXPECT_EQ(model_->GetFeatureAttributeObject("PaperSize", "", &attribute), E_INVALIDARG);
  EXPECT_EQ(model_->GetFeatureAttributeObject("PaperSize", nullptr, &attribute), E_FAIL);
  EXPECT_EQ(model_->GetFeatureAttributeObject("PaperSize", "*Missing:", &attribute), E_INVALIDARG);
  EXPECT_EQ(model_->GetFeatureAttributeObject("NoSuchFeature", "*Option:", &attribute), E_FAIL);
  EXPECT_EQ(model_->GetGlobalAttributeObject("*ModelID:", &attribute), S_OK);
  std::string value;
  CDDAttribute option;
  ASSERT_EQ(model_->GetFeatureAttributeObject("Duplex", "*Option:", &option), S_OK);
  ASSERT_EQ(option.GetValue("*DdmMap:", &value), S_OK);
  EXPECT_EQ(value, "1");  // the first option, None: the DEVMODE's simplex
}

class SmallModelTest : public velwin::testing::SysRootTest {
 protected:
  void Use(const std::string& text) {
    desc_ = testing::DescribeText(text);
    model_ = std::make_unique<CDeviceModel_PlugIn>(desc_.get(), nullptr, 0, nullptr);
  }
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModel_PlugIn> model_;
};

TEST_F(SmallModelTest, PlaceholdersIntegersBoolsAndPaperValues) {
  Use("*ColorDevice: false\n*Product: \"0123456789\"\n"
      "*Feature: RESDLL\n{\n*Option: StringRes\n{\n*Name: \"velcorvusstr.dll\"\n}\n"
      "*Option: LayoutRes\n{\n*Name: \"velcorvuslay.dll\"\n}\n}\n"
      "*Feature: Nameless\n{\n*Option: One\n*Bitmap: RESDLL.LayoutRes\n}\n"
      "*Feature: Copies\n{\n*InputType: Integer\n*Option: 5\n}\n"
      "*Feature: Missing\n{\n*rcNameID: RESDLL.StringRes.59999\n*Option: A\n}\n"
      "*Feature: PageSize\n{\n*Option: A4\n*Option: CustomPageSize\n{\n*HWMargins: \"desc\"\n}\n}\n");
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  // No name: the placeholder, every time (not cached).
  ASSERT_EQ(model_->GetFeatureAttribute("Nameless", "DisplayName", &type, &data, &size), S_OK);
  EXPECT_EQ(Wide(data), u"unknown");
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(model_->GetOptionAttribute("Nameless", "One", "DisplayName", &type, &data, &size), S_OK);
  EXPECT_EQ(Wide(data), u"unknown");
  // An option of an integer feature is its own name.
  ASSERT_EQ(model_->GetOptionAttribute("Copies", "5", "DisplayName", &type, &data, &size), S_OK);
  EXPECT_EQ(Wide(data), u"5");
  EXPECT_EQ(size, 4u);
  // A string that cannot be loaded fails the narrow answer.
  EXPECT_EQ(model_->GetFeatureAttribute("Missing", "*rcNameID:", &type, &data, &size), E_FAIL);
  ASSERT_EQ(model_->GetFeatureAttribute("Missing", "DisplayName", &type, &data, &size), S_OK);
  EXPECT_EQ(Wide(data), u"unknown");
  // A bitmap reference without two dots.
  EXPECT_EQ(model_->GetFeatureAttribute("Nameless", "*Bitmap:", &type, &data, &size), E_FAIL);
  // "false" is not one of the two false spellings.
  ASSERT_EQ(model_->GetGlobalAttribute("ColorDevice", &type, &data, &size), S_OK);
  EXPECT_EQ(*data, 1);
  ASSERT_EQ(model_->GetGlobalAttribute("Product", &type, &data, &size), S_OK);
  EXPECT_EQ(size, 10u);

  // Paper values of "PageSize", and the custom size's own "HWMargins".
  struct Case {
    const char* option;
    const char* attribute;
    DWORD type;
    std::vector<int32_t> values;
  };
  const Case cases[] = {
      {"CustomPageSize", "ImageableArea", kAttrRect, {0, 0, 210000, 297000}},
      {"CustomPageSize", "PaperDimension", kAttrSize, {210000, 297000}},
      {"A4", "HWMargins", kAttrRect, {0, 0, 210000, 297000}},
      {"A4", "MaxMediaHeight", kAttrDword, {1116000}},
      {"A4", "MaxMediaWidth", kAttrDword, {840000}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(model_->GetOptionAttribute("PageSize", c.option, c.attribute, &type, &data, &size), S_OK) << c.attribute;
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(size, 4 * c.values.size());
    std::vector<int32_t> got(c.values.size());
    std::memcpy(got.data(), data, size);
    EXPECT_EQ(got, c.values) << c.attribute;
  }
  // The custom size asks the description, where the name is no keyword.
  EXPECT_EQ(model_->GetOptionAttribute("PageSize", "CustomPageSize", "HWMargins", &type, &data, &size), E_INVALIDARG);
  ASSERT_EQ(model_->GetOptionAttribute("PageSize", "CustomPageSize", "*HWMargins:", &type, &data, &size), S_OK);
  EXPECT_EQ(Text(data), "desc");
}

TEST_F(SmallModelTest, ResDllReferences) {
  Use("*Feature: RESDLL\n{\n*Option: StringRes\n{\n*Name: \"velcorvusstr.dll\"\n}\n*Option: Bare\n}\n");
  std::u16string module;
  DWORD id = 5;
  struct Case {
    const char* text;
    bool ok;
    const char16_t* module;
    DWORD id;
  };
  const Case cases[] = {
      {"RESDLL.StringRes.4011", true, u"velcorvusstr.dll", 4011},
      {"x RESDLL.StringRes.12ab", true, u"velcorvusstr.dll", 0},
      {"RESDLL.StringRes.99999999999", true, u"velcorvusstr.dll", 0},
      {"RESDLL.Bare.7", true, u"", 7},
      {"RESDLL.Other.7", false, nullptr, 0},
      {"RESDLL.StringRes", false, nullptr, 0},
      {"StringRes.7", false, nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model_->ResolveResDllString(c.text, &module, &id), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(module, c.module) << c.text;
    EXPECT_EQ(id, c.id) << c.text;
  }
  EXPECT_EQ(model_->MakeCacheKey("a", nullptr, "c"), "*%*a*%**%*c*%*");
  EXPECT_EQ(model_->MakeKeyword("Product"), "*Product:");
  EXPECT_EQ(model_->MakeKeyword(nullptr), "");
}

// ---- Container ----

class CountingModel : public CDeviceModel {
 public:
  void BindPrivateDevmode(void* p, DWORD) override { bound = p; }
  void BindUniHelper(IPrintCoreHelperUni*) override { ++uniBinds; }
  void* bound = nullptr;
  int uniBinds = 0;
};

TEST(DeviceModelContainerTest, ModelsAreBoundNeverReplaced) {
  velwin::testing::TempRoot root;
  auto desc = testing::DescribeSample();
  CDeviceModelContainer container;
  int devmodeA = 0, devmodeB = 0;
  container.AttachPlugInModel(desc.get(), &devmodeA, sizeof devmodeA, nullptr, kCoreUnidrv);
  CDeviceModel* first = container.GetModel(0);
  container.AttachPlugInModel(desc.get(), &devmodeB, sizeof devmodeB, nullptr, kCoreUnidrv);
  EXPECT_EQ(container.GetModel(0), first);

  // A model 1 answers only bindings of its own kind.
  auto* core = new CountingModel;
  container.SetModel(1, core);
  CountingModel other;  // refused: the caller keeps it
  container.SetModel(1, &other);
  EXPECT_EQ(container.GetModel(1), core);
  container.BindUniHelper(nullptr);
  EXPECT_EQ(core->uniBinds, 1);
  container.BindPsHelper(nullptr);
  EXPECT_EQ(container.GetModel(1), core);

  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  container.BindPublicDevmode(&dm);
  ASSERT_NE(container.GetModel(2), nullptr);
  CDeviceModel* pub = container.GetModel(2);
  container.BindPublicDevmode(&dm);
  EXPECT_EQ(container.GetModel(2), pub);
  container.DeleteModels();
  EXPECT_EQ(container.GetModel(0), nullptr);
  EXPECT_EQ(container.GetModel(1), nullptr);
}

// ---- Public DEVMODE model ----

TEST(PublicModelTest, FieldsReadAndWrittenWithinTheStatedSize) {
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  CDeviceModel_public model(nullptr);
  const char* option = nullptr;
  EXPECT_EQ(model.GetOption("Orientation", &option), E_INVALIDARG);
  model.BindPublicDevmode(&dm);

  dm.dmOrientation = 2;
  ASSERT_EQ(model.GetOption("Orientation", &option), S_OK);
  EXPECT_STREQ(option, "Landscape");
  dm.dmOrientation = 7;
  option = "untouched";
  ASSERT_EQ(model.GetOption("Orientation", &option), S_OK);
  EXPECT_STREQ(option, "untouched");

  dm.dmFields = 1;
  ASSERT_EQ(model.GetDevmodeOption(&dm, sizeof(dm), "DMFields", &option), S_OK);
  EXPECT_STREQ(option, "1");
  dm.dmMediaType = 0x12340005;
  ASSERT_EQ(model.GetOption("PaperType", &option), S_OK);
  EXPECT_STREQ(option, "5");
  dm.dmCopies = -3;
  ASSERT_EQ(model.GetOption("Copies", &option), S_OK);
  EXPECT_STREQ(option, "-3");

  DWORD result = 9;
  struct Write {
    const char* feature;
    const char* option;
    HRESULT hr;
  };
  const Write writes[] = {
      {"Duplex", "DuplexShortEdge", S_OK}, {"Collate", "Off", S_OK}, {"ICMIntent", "AbsColorIMetric", S_OK},
      {"Copies", "12", S_OK},              {"PaperWidth", "abc", S_OK}, {"TTOption", "NoSuchOption", S_OK},
      {"NoSuchFeature", "1", E_FAIL},
  };
  for (const Write& w : writes) {
    const FeatureOptionPair pair{w.feature, w.option};
    EXPECT_EQ(model.SetOption(&pair, &result), w.hr) << w.feature;
  }
  EXPECT_EQ(dm.dmDuplex, 3);
  EXPECT_EQ(dm.dmCollate, 0);
  EXPECT_EQ(dm.dmICMIntent, 4u);
  EXPECT_EQ(dm.dmCopies, 12);
  EXPECT_EQ(dm.dmPaperWidth, 0);
  EXPECT_EQ(dm.dmTTOption, 0);
  EXPECT_EQ(result, 0u);

  // The form name: at most 31 characters and the terminating zero.
  const std::string forty(40, 'x');
  FeatureOptionPair form{"dmFormName", forty.c_str()};
  EXPECT_EQ(model.SetOption(&form, &result), E_FAIL);
  EXPECT_EQ(dm.dmFormName[0], 0);
  form.pszOption = "Letter";
  std::memset(dm.dmFormName, 0xff, sizeof(dm.dmFormName));
  ASSERT_EQ(model.SetOption(&form, &result), S_OK);
  EXPECT_EQ(std::u16string(dm.dmFormName), u"Letter");
  ASSERT_EQ(model.GetOption("dmFormName", &option), S_OK);
  EXPECT_STREQ(option, "Letter");

  // A DEVMODE that states a shorter public part: fields past it are not
  // read or written.
  DEVMODEW small{};
  small.dmSize = 100;
  small.dmOrientation = 2;
  ASSERT_EQ(model.GetDevmodeOption(&small, 0, "Orientation", &option), S_OK);
  EXPECT_STREQ(option, "Landscape");
  EXPECT_EQ(model.GetDevmodeOption(&small, 0, "ICMMethod", &option), E_FAIL);
  const FeatureOptionPair icm{"ICMMethod", "Device"};
  EXPECT_EQ(model.SetDevmodeOption(&small, 0, &icm, &result), E_FAIL);
  EXPECT_EQ(small.dmICMMethod, 0u);
  EXPECT_EQ(model.GetDevmodeOption(&dm, 80, "Orientation", &option), S_OK);
  EXPECT_EQ(model.GetDevmodeOption(&dm, 77, "Orientation", &option), E_FAIL);
}

TEST(PublicModelTest, FeaturesOptionsAndAttributes) {
  DEVMODEW dm{};
  dm.dmSize = sizeof(DEVMODEW);
  CDeviceModel_public model(&dm);
  OptionList list = nullptr;
  DWORD count = 0;
  ASSERT_EQ(model.EnumFeatures(&list, &count), S_OK);
  ASSERT_EQ(count, 18u);
  EXPECT_STREQ(list[0], "DMFields");
  EXPECT_STREQ(list[17], "YResolution");
  ASSERT_EQ(model.EnumOptions("TTOption", &list, &count), S_OK);
  EXPECT_EQ(std::vector<std::string>(list, list + count),
            (std::vector<std::string>{"Bitmap", "SubDev", "Download", "DownloadOutline"}));
  EXPECT_EQ(model.EnumOptions("Copies", &list, &count), E_FAIL);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(count, 0u);

  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  ASSERT_EQ(model.GetFeatureAttribute("Duplex", "DisplayName", &type, &data, &size), S_OK);
  EXPECT_EQ(Wide(data), u"Duplex");
  EXPECT_EQ(size, 14u);
  ASSERT_EQ(model.GetFeatureAttribute("ColorMode", "DefaultOption", &type, &data, &size), S_OK);
  EXPECT_EQ(Text(data), "Color");
  ASSERT_EQ(model.GetFeatureAttribute("ColorMode", "OpenGroupType", &type, &data, &size), S_OK);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(model.GetFeatureAttribute("ColorMode", "Other", &type, &data, &size), E_FAIL);
  EXPECT_EQ(model.GetFeatureAttribute("Nope", "DisplayName", &type, &data, &size), E_INVALIDARG);
  ASSERT_EQ(model.GetOptionAttribute("Duplex", "None", "DisplayName", &type, &data, &size), S_OK);
  EXPECT_EQ(Wide(data), u"None");
  EXPECT_EQ(model.GetOptionAttribute("Copies", "1", "DisplayName", &type, &data, &size), E_INVALIDARG);
  EXPECT_EQ(model.GetOptionAttribute("Duplex", "Bad", "DisplayName", &type, &data, &size), E_INVALIDARG);

  const FeatureOptionPair pairs[] = {{"Copies", "4"}, {"Collate", "Off"}};
  DWORD written = 0, result = 5;
  EXPECT_EQ(model.SetOptions(nullptr, 0, TRUE, pairs, 2, &written, &result), E_FAIL);
  ASSERT_EQ(model.SetOptions(nullptr, 0, FALSE, pairs, 2, &written, &result), S_OK);
  EXPECT_EQ(written, 1u);
  EXPECT_EQ(dm.dmCopies, 4);
  EXPECT_EQ(dm.dmCollate, 0);
}

// ---- Customized driver ----

TEST(DriverCustomizeInfoTest, KindFromTheDescriptionOrThePrinter) {
  velwin::testing::TempRoot root;
  struct Case {
    const char* text;
    DWORD kind;
  };
  const Case cases[] = {
      {"*PDCTID: \"X1\"\n", 1},
      {"*PDCTID: \"\"\n*CustomizedDriver: True\n", 2},
      {"*CustomizedDriver: true\n", 0},
      {"*Product: \"P\"\n", 0},
  };
  for (const Case& c : cases) {
    auto desc = testing::DescribeText(c.text);
    CDXDAccess access(desc.get());
    CDriverCustomizeInfo info(nullptr, &access, nullptr);
    bool determined = false;
    EXPECT_EQ(info.GetCustomizedDriverState(&determined), c.kind != 0) << c.text;
    EXPECT_TRUE(determined);
    EXPECT_EQ(info.Kind(), c.kind) << c.text;
  }

  testing::InstallPrinter(u"Cust", u"VEL Corvus C40", {u"corvus.dxd"});
  testing::PrinterHandle printer(u"Cust");
  CDriverCustomizeInfo none(nullptr, nullptr, printer);
  bool determined = true;
  EXPECT_FALSE(none.GetCustomizedDriverState(&determined));
  EXPECT_FALSE(determined);

  auto desc = testing::DescribeText("*CustomizedDriver: True\n");
  CDXDAccess access(desc.get());
  CDriverCustomizeInfo fromDescription(nullptr, &access, printer);
  fromDescription.SaveCustomizedDriverState();
  CDriverCustomizeInfo fromPrinter(nullptr, nullptr, printer);
  EXPECT_TRUE(fromPrinter.GetCustomizedDriverState(&determined));
  EXPECT_TRUE(determined);
  EXPECT_EQ(fromPrinter.Kind(), 2u);
}

}  // namespace
}  // namespace Qvpf
