// The features with rules of their own: the class each keyword gets, and
// each class's rule over the sample model (under the stand-in cores) or over
// a small description with a core held in memory.
#include "model/computed/computed_features.h"

#include <gtest/gtest.h>

#include <cstring>

#include "description/driver/driver_test_support.h"
#include "description/driver/printer_data.h"
#include "description/text/string_convert.h"
#include "description/userreg/current_user_reg.h"
#include "model/services/paper_info.h"
#include "model/testing/fake_core_manager.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/com.h"
#include "velwin/coredriver.h"
#include "velwin/registry.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

using testing::PickOne;

const std::filesystem::path kCorvus = std::filesystem::path(VEL_SAMPLES) / "corvus";
const std::vector<std::u16string> kSampleFiles = {u"corvus.dxd", u"corvus_paper.inc", u"corvus_computed.inc", u"corvus_finishing.inc"};

// The sample model under the stand-in Unidrv or PostScript core, on an
// installed printer whose pre-configuration file the test may give.
class SampleTest : public velwin::testing::SysRootTest {
 protected:
  void TearDown() override {
    mgr_.reset();
    if (uni_) uni_->Release();
    if (ps_) ps_->Release();
  }
  // Each build installs a printer of its own, on a driver of its own.
  void Build(bool gpd, const char* cfg = nullptr) {
    mgr_.reset();
    if (uni_) uni_->Release(), uni_ = nullptr;
    if (ps_) ps_->Release(), ps_ = nullptr;
    const std::string n = std::to_string(++builds_);
    std::vector<std::u16string> files = kSampleFiles;
    for (const auto& file : kSampleFiles) testing::StageHostFile(file, kCorvus / velwin::ToUtf8(file));
    if (cfg) {
      const std::u16string name = u"corvus" + velwin::ToUtf16(n) + u".cfg";
      testing::StageFile(name, "[VEL_Corvus_C40_" + n + "]\r\n" + cfg);
      files.push_back(name);
    }
    const std::u16string printer = u"Corvus " + velwin::ToUtf16(n);
    testing::InstallPrinter(printer, u"VEL Corvus C40 " + velwin::ToUtf16(n), files);
    printer_ = std::make_unique<testing::PrinterHandle>(printer);
    ASSERT_EQ(velwin::coredriver::CreateUniHelper(kCorvus / "corvus.gpd", &uni_), S_OK);
    ASSERT_EQ(velwin::coredriver::CreatePSHelper(kCorvus / "corvus.ppd", &ps_), S_OK);
    desc_ = testing::DescribeSample();
    mgr_ = std::make_unique<CDeviceModelMgr>();
    mgr_->SetDescription(desc_.get());
    dm_.dmSize = sizeof(DEVMODEW);
    mgr_->SetPublicDevmode(&dm_);
    mgr_->SetPrinter(*printer_);
    if (gpd) {
      mgr_->SetUniHelper(uni_);
    } else {
      mgr_->SetPsHelper(ps_);
    }
    ASSERT_EQ(mgr_->Initialize(1), S_OK);
  }
  std::string Option(const char* feature) {
    std::string out;
    return mgr_->GetOption(feature, &out) == S_OK ? out : "<fail>";
  }
  void Set(const char* feature, const char* option) {
    ASSERT_EQ(mgr_->SetOption(feature, option), S_OK) << feature << "=" << option;
  }
  std::string Default(const char* feature, DWORD* type = nullptr) {
    DWORD t = 0, size = 0;
    const BYTE* data = nullptr;
    if (mgr_->GetFeatureAttributeRaw(feature, "DefaultOption", &t, &data, &size) != S_OK || !data) return "<fail>";
    if (type) *type = t;
    return reinterpret_cast<const char*>(data);
  }
  // What the plug-in's own stores hold, past the feature's rules.
  std::string Stored(const char* feature) {
    const char* option = nullptr;
    return mgr_->Container().GetModel(0)->GetOption(feature, &option) == S_OK ? option : "<fail>";
  }

  int builds_ = 0;
  IPrintCoreHelperUni* uni_ = nullptr;
  IPrintCoreHelperPS* ps_ = nullptr;
  std::unique_ptr<testing::PrinterHandle> printer_;
  DEVMODEW dm_{};
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModelMgr> mgr_;
};

template <typename T>
bool IsA(CFeature* f) {
  return dynamic_cast<T*>(f) != nullptr;
}
bool IsPlain(CFeature* f) { return typeid(*f) == typeid(CFeature_PlugIn); }

TEST_F(SampleTest, FactoryMakesEachClassByKeyword) {
  for (bool gpd : {true, false}) {
    SCOPED_TRACE(gpd ? "Unidrv" : "PostScript");
    Build(gpd);
    struct Case {
      const char* keyword;
      bool (*is)(CFeature*);
    };
    const Case cases[] = {
        {"InputBin", IsA<CFeature_InputBin>},
        {"DefaultSource", IsA<CFeature_DefaultSource>},
        {"AccountingSystem", IsA<CFeature_AccountingSystem>},
        {"FormFolder", IsA<CFeature_FormFolder>},
        {"wmLogfont", IsA<CFeature_LogFont>},
        {"SpecialPagesSummary", IsA<CFeature_SpecialPageSummary>},
        {"WarningDisplaying", IsA<CFeature_WarningDisplaying>},
        {"FunctionSettings", IsA<CFeature_FunctionSettings>},
        {"TTOption", IsA<CFeature_TrueTypeFont>},
        {"SpecifyZoomValue", IsA<CFeature_SpecifyZoomValue>},
        {"IndependentScaling", IsA<CFeature_IndependentScaling>},
        {"wmPreviewInColor", IsA<CFeature_PreviewInColor>},
        {"Units", IsA<CFeature_Units>},
        {"PerfectBindingUnits", IsA<CFeature_Units>},
        {"RegionalPaperSetting", IsA<CFeature_RegionalPaperSetting>},
        {"SwitchPaperSize", IsA<CFeature_SwitchPaperSize>},
        {"PDLKind", IsA<CFeature_PDLKind>},
        {"MarginShiftPosition", IsA<CFeature_MarginShiftPosition>},
        // Under PostScript "TrueTypeFont" is a plain feature.
        {"TrueTypeFont", gpd ? IsA<CFeature_TrueTypeFont> : IsPlain},
        {"OffsetStacking", IsPlain},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.keyword);
      CFeature* f = mgr_->FindFeature(c.keyword);
      ASSERT_NE(f, nullptr);
      EXPECT_TRUE(c.is(f));
      DWORD type = 0, size = 0;
      const BYTE* data = nullptr;
      ASSERT_EQ(f->GetFeatureAttribute("NeedOptionUpdate", &type, &data, &size), S_OK);
      EXPECT_EQ(*data, 0) << "special features carry no paper flag";
    }
  }
}

// ---- InputBin and InputSlot ----

class InputBinTest : public testing::FakeCoreManagerTest {
 protected:
  // HCF, Tray1 and Tray2 map to the PPD's trays; the macro keeps HCF out of
  // the in-step choice.
  HRESULT BuildBins(const char* hcfMap, bool gpd) {
    core_->Add("InputSlot", {"Tray1PPD", "Tray2PPD", "HCFPPD"});
    std::string text = "*Feature: InputBin\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*DefaultOption: Tray1\n";
    text += std::string("*Option: HCF\n{\n*PPDKeywordMap: ") + hcfMap + "\n}\n";
    text += "*Option: Tray1\n{\n*PPDKeywordMap: Tray1PPD\n}\n*Option: Tray2\n{\n*PPDKeywordMap: Tray2PPD\n}\n}\n";
    text += "*ConstraintMacro: CM_InputBin_CannotSelectWhen_HCFTray\n{\n*Return: LIST(HCF)\n}\n";
    return Build(text, gpd);
  }
  std::string Stored() {
    const char* option = nullptr;
    return mgr_->Container().GetModel(0)->GetOption("InputBin", &option) == S_OK ? option : "<fail>";
  }
  std::string Slot() { return core_->Get("InputSlot").current; }
};

TEST_F(InputBinTest, ReadFollowsInputSlotPastExcludedTrays) {
  ASSERT_EQ(BuildBins("Tray2PPD", false), S_OK);
  core_->Get("InputSlot").current = "Tray2PPD";
  // HCF comes first in key order and maps to Tray2PPD too, but is excluded.
  EXPECT_EQ(Option("InputBin"), "Tray2");
  EXPECT_EQ(Stored(), "Tray2");
  EXPECT_EQ(Slot(), "Tray2PPD");
}

TEST_F(InputBinTest, WithoutAMatchInputSlotFollowsInputBin) {
  ASSERT_EQ(BuildBins("HCFPPD", false), S_OK);
  core_->Get("InputSlot").current = "HCFPPD";
  EXPECT_EQ(Option("InputBin"), "Tray1");
  EXPECT_EQ(Slot(), "Tray1PPD");
}

TEST_F(InputBinTest, WritesCarryInputSlotAlong) {
  ASSERT_EQ(BuildBins("HCFPPD", false), S_OK);
  Set("InputBin", "Tray2");
  EXPECT_EQ(Slot(), "Tray2PPD");
  const FeatureOptionPair pair{"InputBin", "HCF"};
  DWORD written = 0, result = 0;
  ASSERT_EQ(mgr_->SetOptionsRaw(&dm_, sizeof(dm_), FALSE, &pair, 1, &written, &result), S_OK);
  EXPECT_EQ(Slot(), "HCFPPD");
}

TEST_F(InputBinTest, UnidrvNeverComparesWithInputSlot) {
  ASSERT_EQ(BuildBins("Tray2PPD", true), S_OK);
  core_->Get("InputSlot").current = "Tray2PPD";
  EXPECT_EQ(Option("InputBin"), "Tray1");
  Set("InputBin", "HCF");
  EXPECT_EQ(Slot(), "Tray2PPD");
  EXPECT_EQ(Stored(), "HCF");
}

TEST_F(SampleTest, SampleTraysFollowThePostScriptSlot) {
  Build(false);
  Set("InputBin", "Tray2");
  EXPECT_EQ(Option("InputSlot"), "Tray2");
  ASSERT_EQ(mgr_->SetOption("InputSlot", "BypassTray"), S_OK);
  EXPECT_EQ(Option("InputBin"), "Bypass");
}

// ---- DefaultSource ----

TEST_F(SampleTest, FormSourceOfThePublicDevmodeWins) {
  Build(true);
  Set("DefaultSource", "Auto");
  EXPECT_EQ(Option("DefaultSource"), "Auto");
  dm_.dmDefaultSource = DMBIN_FORMSOURCE;
  EXPECT_EQ(Option("DefaultSource"), "FormSource");
  DEVMODEW other{};
  other.dmSize = sizeof(other);
  const char* option = nullptr;
  // A given DEVMODE is read instead of the public one.
  ASSERT_EQ(mgr_->GetDevmodeOptionRaw(&other, sizeof(other), "DefaultSource", &option), S_OK);
  EXPECT_STREQ(option, "Auto");
  other.dmDefaultSource = DMBIN_FORMSOURCE;
  dm_.dmDefaultSource = 0;
  ASSERT_EQ(mgr_->GetDevmodeOptionRaw(&other, sizeof(other), "DefaultSource", &option), S_OK);
  EXPECT_STREQ(option, "FormSource");
}

// ---- AccountingSystem ----

// {F2A5AEC9-686E-4C95-BD6D-DD58DD40E3A7} and its interface.
constexpr CLSID kHelperClass = {0xF2A5AEC9, 0x686E, 0x4C95, {0xBD, 0x6D, 0xDD, 0x58, 0xDD, 0x40, 0xE3, 0xA7}};
constexpr IID kHelperInterface = {0xF8CEAD2F, 0xBF3E, 0x4DA0, {0xA9, 0x61, 0x29, 0x74, 0x14, 0xCF, 0xCA, 0x4C}};

// The accounting tool's stand-in: a class object that makes itself.
class StandInHelper : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (riid == IID_IUnknown || riid == IID_IClassFactory || riid == kHelperInterface) {
      *out = this;
      ++refs;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    return outer ? CLASS_E_NOAGGREGATION : QueryInterface(riid, out);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
  int refs = 1;
};

TEST_F(SampleTest, AccountingDefaultNeedsTheToolInTheQvSet) {
  Build(true);
  StandInHelper helper;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  struct Case {
    const char* featureSet;
    bool registered;
    const char* expected;
  };
  const Case cases[] = {
      {"QV", false, "Standard"},
      {"QV", true, "UseTool"},  // the description's own default
      {"Basic", true, "Standard"},
      {"Basic", false, "Standard"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.featureSet) + (c.registered ? " registered" : ""));
    Set("pfsst_FeatureSet", c.featureSet);
    DWORD cookie = 0;
    if (c.registered) {
      ASSERT_EQ(CoRegisterClassObject(kHelperClass, &helper, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    }
    EXPECT_EQ(IsHelperComServerInstalled(), c.registered);
    EXPECT_EQ(Default("AccountingSystem"), c.expected);
    if (c.registered) CoRevokeClassObject(cookie);
  }
  EXPECT_EQ(helper.refs, 1) << "every instance is released";
  CoUninitialize();
  // Other attributes are the description's.
  std::vector<std::string> values;
  ASSERT_EQ(mgr_->GetFeatureAttribute("AccountingSystem", "*OEMDataType:", &values), S_OK);
  EXPECT_EQ(values, std::vector<std::string>{"EXTERNAL_PRINTERDATA"});
}

// ---- FormFolder ----

TEST_F(SampleTest, FormFolderDefaultsUnderTheCommonDocuments) {
  Build(true);
  DWORD type = 0;
  EXPECT_EQ(Default("FormFolder", &type), "C:\\Users\\Public\\Documents\\VEL Corvus Settings\\Forms");
  EXPECT_EQ(type, DWORD{kAttrText});
}

// ---- wmLogfont ----

TEST_F(SampleTest, WatermarkFontDefaultsToTheModelsFont) {
  Build(true);
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  ASSERT_EQ(mgr_->GetFeatureAttributeRaw("wmLogfont", "DefaultOption", &type, &data, &size), S_OK);
  ASSERT_EQ(size, sizeof(LOGFONTW));
  LOGFONTW font;
  std::memcpy(&font, data, sizeof(font));
  EXPECT_EQ(font.lfHeight, 72);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(font.lfCharSet, 1) << "string 21090";
  EXPECT_EQ(font.lfQuality, 2);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"Arial") << "string 50109";
  const std::string defaultText = BytesToHex(data, size);

  // No font set reads as the default, in text and in bytes.
  EXPECT_EQ(Stored("wmLogfont"), "");
  EXPECT_EQ(Option("wmLogfont"), defaultText);
  Set("wmLogfont", std::string(184, '0').c_str());
  EXPECT_EQ(Stored("wmLogfont"), defaultText) << "a text of zeros stores the default";
  LOGFONTW read{};
  DWORD readSize = sizeof(read);
  Set("wmLogfont", "");
  ASSERT_EQ(mgr_->GetBinaryValue("wmLogfont", reinterpret_cast<BYTE*>(&read), &readSize), S_OK);
  EXPECT_EQ(readSize, sizeof(LOGFONTW));
  EXPECT_EQ(std::memcmp(&read, data, sizeof(read)), 0);

  // A font of one's own stays; a zero block writes the default, never more
  // than one LOGFONTW of it.
  LOGFONTW mine{};
  mine.lfHeight = 30;
  ASSERT_EQ(mgr_->SetBinaryValue("wmLogfont", reinterpret_cast<const BYTE*>(&mine), sizeof(mine)), S_OK);
  EXPECT_EQ(Option("wmLogfont"), BytesToHex(reinterpret_cast<const BYTE*>(&mine), sizeof(mine)));
  const std::vector<BYTE> zeros(400);
  ASSERT_EQ(mgr_->SetBinaryValue("wmLogfont", zeros.data(), static_cast<DWORD>(zeros.size())), S_OK);
  EXPECT_EQ(Stored("wmLogfont"), defaultText);
}

TEST(LogFontText, WhatMeansNoFont) {
  EXPECT_TRUE(CFeature_LogFont::MeansNoFont(""));
  EXPECT_TRUE(CFeature_LogFont::MeansNoFont(nullptr));
  EXPECT_TRUE(CFeature_LogFont::MeansNoFont("0000"));
  EXPECT_FALSE(CFeature_LogFont::MeansNoFont("0001"));
  EXPECT_FALSE(CFeature_LogFont::MeansNoFont(" 0"));
}

// ---- SpecialPagesSummary ----

TEST_F(SampleTest, SpecialPagesDefaultIsAZeroBlockOfTheDescribedSize) {
  Build(true);
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  ASSERT_EQ(mgr_->GetFeatureAttributeRaw("SpecialPagesSummary", "DefaultOption", &type, &data, &size), S_OK);
  EXPECT_EQ(size, 8283u);
  EXPECT_EQ(type, DWORD{kAttrBinary});
  EXPECT_TRUE(std::all_of(data, data + size, [](BYTE b) { return b == 0; }));
}

class SpecialPagesSizeTest : public testing::FakeCoreManagerTest {};

TEST_F(SpecialPagesSizeTest, UsualSizeWithoutAUsableOne) {
  const struct {
    const char* dataType;  // null: none
    DWORD size;
  } cases[] = {{"BYTE(100)", 100}, {"BYTE", 8283}, {"BYTE(0)", 8283}, {"BYTE(-5)", 8283}, {nullptr, 8283}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataType ? c.dataType : "none");
    if (handed_) core_ = new testing::FakeCoreModel;  // the last core went with its manager
    std::string text = "*Feature: SpecialPagesSummary\n{\n*OEMDataType: TEMPORARY\n";
    if (c.dataType) text += std::string("*DataType: ") + c.dataType + "\n";
    ASSERT_EQ(Build(text + "}\n"), S_OK);
    auto* f = dynamic_cast<CFeature_SpecialPageSummary*>(mgr_->FindFeature("SpecialPagesSummary"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->BlockSize(), c.size);
    mgr_.reset();
  }
}

// ---- WarningDisplaying ----

TEST_F(SampleTest, WarningSwitchLivesInTheUsersRegistry) {
  Build(true);
  const std::u16string dontShow = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\DontShowMeThisDialogAgain";
  std::u16string id, printerKey, value;
  ASSERT_TRUE(GetOrCreatePrinterId(*printer_, &id));
  ASSERT_TRUE(GetPrinterUserKeyPath(*printer_, &printerKey));
  CCurrentUserRegAccess registry(dontShow);

  // Without the printer's per-user key only the models change, and reads
  // keep answering the description's default.
  Set("WarningDisplaying", "NotShow");
  EXPECT_FALSE(registry.GetString(id, &value));
  EXPECT_FALSE(registry.GetString(id + u"IsInitialized", &value));
  EXPECT_EQ(Option("WarningDisplaying"), "Show");

  ASSERT_TRUE(CCurrentUserRegAccess(printerKey).SetString(u"x", u"y"));
  Set("WarningDisplaying", "NotShow");
  ASSERT_TRUE(registry.GetString(id, &value));
  EXPECT_EQ(value, u"no");
  ASSERT_TRUE(registry.GetString(id + u"IsInitialized", &value));
  EXPECT_EQ(value, u"On");
  EXPECT_EQ(Option("WarningDisplaying"), "NotShow");
  Set("WarningDisplaying", "Show");
  EXPECT_FALSE(registry.GetString(id, &value));
  EXPECT_EQ(Option("WarningDisplaying"), "Show");
  // Another session's "don't show" is seen at the next read.
  ASSERT_TRUE(registry.SetString(id, u"no"));
  EXPECT_EQ(Option("WarningDisplaying"), "NotShow");
  EXPECT_EQ(Stored("WarningDisplaying"), "NotShow") << "and written through the models";

  CFeature* f = mgr_->FindFeature("WarningDisplaying");
  EXPECT_EQ(f->ReadCurrentOption(nullptr), E_INVALIDARG);
  mgr_->SetPrinter(nullptr);
  const char* option = nullptr;
  EXPECT_EQ(f->ReadCurrentOption(&option), E_FAIL) << "no printer identity";
  EXPECT_EQ(f->WriteCurrentOption("Show", nullptr), E_FAIL);
}

// ---- FunctionSettings ----

TEST_F(SampleTest, FinishingFunctionFromTheFinishingSettings) {
  Build(true);
  using Settings = std::vector<std::pair<const char*, const char*>>;
  const Settings reset = {{"OffsetStacking", "None"}, {"PunchHoleInMenu", "None"}, {"StapleInMenu", "Off"},
                          {"FoldingType", "None"},    {"AddFrontCover", "Off"},    {"FrontCoverTray", "Auto"},
                          {"AddBackCover", "Off"},    {"BackCoverTray", "Auto"},   {"InsertSeparators", "False"},
                          {"SeparatorTray", "Auto"},  {"Stacker", "False"}};
  struct Case {
    Settings settings;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "FS_Default"},
      {{{"OffsetStacking", "Offset"}}, "FS_Offset"},
      {{{"OffsetStacking", "Offset"}, {"PunchHoleInMenu", "2Holes"}, {"StapleInMenu", "Staple1"}}, "FS_Punch_Offset"},
      {{{"PunchHoleInMenu", "2Holes"}, {"StapleInMenu", "Staple1"}}, "FS_Punch"},
      {{{"StapleInMenu", "Staple1"}, {"FoldingType", "BiFoldMutiple"}}, "FS_Staple"},
      {{{"FoldingType", "BiFoldAndStapleMultiple"}}, "FS_SaddleStaple"},
      {{{"FoldingType", "BiFoldMutiple"}}, "FS_BiFold"},
      {{{"FoldingType", "BiFoldSingleOutside"}}, "FS_BiFold"},
      {{{"FoldingType", "CTriFoldSingleInside"}}, "FS_CFold"},
      {{{"FoldingType", "ZTriFoldSingleOutside"}}, "FS_ZFold"},
      {{{"AddFrontCover", "On"}, {"FrontCoverTray", "Interposer"}}, "FS_Interposer"},
      {{{"AddFrontCover", "Off"}, {"FrontCoverTray", "Interposer"}}, "FS_Default"},
      {{{"AddBackCover", "On"}, {"BackCoverTray", "Interposer"}, {"Stacker", "True"}}, "FS_Interposer"},
      {{{"InsertSeparators", "True"}, {"SeparatorTray", "Interposer"}}, "FS_Interposer"},
      {{{"Stacker", "True"}}, "FS_HCStacker"},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const auto& [f, o] : c.settings) name += std::string(f) + "=" + o + " ";
    SCOPED_TRACE(name);
    for (const auto& [f, o] : reset) Set(f, o);
    for (const auto& [f, o] : c.settings) Set(f, o);
    EXPECT_EQ(Option("FunctionSettings"), c.expected);
  }
}

class FunctionSettingsAlone : public testing::FakeCoreManagerTest {};

TEST_F(FunctionSettingsAlone, MissingFinishingFeaturesTestFalse) {
  ASSERT_EQ(Build(PickOne("FunctionSettings", "FS_Staple", {"FS_Default", "FS_Staple"})), S_OK);
  EXPECT_EQ(Option("FunctionSettings"), "FS_Default");
}

// ---- TrueTypeFont ----

TEST_F(SampleTest, TrueTypeDefaultUnderPclFromThePreConfiguration) {
  struct Case {
    const char* cfg;
    const char* pdl;
    const char* trueType;
    const char* ttOption;
  };
  const Case cases[] = {
      {nullptr, "RQTM", "UseTrueTypeFont", "Download"},  // the description's
      {nullptr, "PCL", "UseTrueTypeFontReplacePrinterFont", "UseTrueTypeFontReplacePrinterFont"},
      {"Font_subst.default=1\r\n", "PCL", "UseTrueTypeFont", "UseTrueTypeFont"},
      {"Font_subst.enforced=2\r\n", "PCL", "UsePrinterFont", "UsePrinterFont"},
      {"Font_subst.default=0\r\nFont_subst.enforced=2\r\n", "PCL", "UseTrueTypeFontReplacePrinterFont",
       "UseTrueTypeFontReplacePrinterFont"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(++n);
    Build(true, c.cfg);
    Set("PDLKind", c.pdl);
    EXPECT_EQ(Default("TrueTypeFont"), c.trueType);
    EXPECT_EQ(Default("TTOption"), c.ttOption);
  }
}

TEST_F(SampleTest, TrueTypeLocaleDefault) {
  Build(true);
  auto* trueType = dynamic_cast<CFeature_TrueTypeFont*>(mgr_->FindFeature("TrueTypeFont"));
  auto* ttOption = dynamic_cast<CFeature_TrueTypeFont*>(mgr_->FindFeature("TTOption"));
  ASSERT_TRUE(trueType && ttOption);
  const struct {
    const char* locale;
    const char* trueType;
    const char* ttOption;
  } cases[] = {
      {"en-US", "UseTrueTypeFontReplacePrinterFont", "SubDev"},
      {"el-GR", "UseTrueTypeFont", "Bitmap"},  // 30
      {"ru-RU", "UseTrueTypeFont", "Bitmap"},  // 7
      {"bg-BG", "UseTrueTypeFont", "Bitmap"},  // 359
      {"de-DE", "UseTrueTypeFontReplacePrinterFont", "SubDev"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    velwin::SetMachineSetting("locale.lcid", c.locale);
    EXPECT_STREQ(trueType->GetLocaleDefaultOption(), c.trueType);
    EXPECT_STREQ(ttOption->GetLocaleDefaultOption(), c.ttOption);
  }
}

// ---- SpecifyZoomValue ----

TEST_F(SampleTest, ZoomWithoutTheApplicationsIsTheFitZoom) {
  Build(false);  // the PostScript core knows the papers' sizes
  Set("PaperSize", "A4");
  Set("OutputPaperSize", "A5");
  EXPECT_EQ(Option("SpecifyZoomValue"), "100") << "the application's zoom is stored";
  Set("ApplicationZoom", "Off");
  // The document paper onto itself while fitting is off...
  EXPECT_EQ(Option("SpecifyZoomValue"), "100");
  // ...onto the output paper when it is on.
  Set("FitToNewPage", "On");
  const int fit = CPaperInfo::GetFitZoomPercent(mgr_.get(), "A4", "A5");
  EXPECT_GT(fit, 65);
  EXPECT_LT(fit, 72);
  EXPECT_EQ(Option("SpecifyZoomValue"), std::to_string(fit));
  Set("PaperSize", "A5");
  Set("OutputPaperSize", "A4");
  EXPECT_EQ(Option("SpecifyZoomValue"), std::to_string(CPaperInfo::GetFitZoomPercent(mgr_.get(), "A5", "A4")));
  const char* option = nullptr;
  ASSERT_EQ(mgr_->GetDevmodeOptionRaw(&dm_, sizeof(dm_), "SpecifyZoomValue", &option), S_OK);
  EXPECT_STREQ(option, Option("SpecifyZoomValue").c_str());
}

class ZoomTest : public testing::FakeCoreManagerTest {};

TEST_F(ZoomTest, DqzFitsAlwaysAndUnknownSizesGiveZero) {
  // The papers as the Unidrv description gives them: spooler form numbers
  // and dimensions in 1/1200 inch; "X" has no form, so it is not offered.
  core_->Add("PaperSize", {"A4", "A5", "X"});
  std::string text = "*MasterUnits: PAIR(1200, 1200)\n";
  text += "*Feature: PaperSize\n{\n*OEMDataType: TEMPORARY\n*GPDKeywordMap: PaperSize\n*DefaultOption: A4\n";
  text += "*Option: A4\n{\n*GPDKeywordMap: A4\n*dmPaperSize: 9\n*PageDimensions: PAIR(9921, 14031)\n}\n";
  text += "*Option: A5\n{\n*GPDKeywordMap: A5\n*dmPaperSize: 11\n*PageDimensions: PAIR(6992, 9921)\n}\n";
  text += "*Option: X\n{\n*GPDKeywordMap: X\n*PageDimensions: PAIR(6992, 9921)\n}\n}\n";
  text += PickOne("OutputPaperSize", "A5", {"A4", "A5", "X"});
  text += PickOne("PDLKind", "DQZ", {"PCL", "DQZ"});
  text += PickOne("ApplicationZoom", "Off", {"Off", "On"});
  text += PickOne("FitToNewPage", "Off", {"Off", "On"});
  text += "*Feature: SpecifyZoomValue\n{\n*OEMDataType: TEMPORARY\n*DefaultOption: \"100\"\n}\n";
  ASSERT_EQ(Build(text, true, FormsPrinter()), S_OK);
  // No printable origin: the whole sheet counts. A4 is 9921 x 14031 units,
  // 209994 x 296989 um (x 254 / 12); A5 6992 units wide, 147997 um. Across:
  // 147997 * 1000 / 209994 = 704.77, + 5, / 10 = 70; down: 209994 * 1000 /
  // 296989 = 707.07, + 5, / 10 = 71.
  EXPECT_EQ(Option("SpecifyZoomValue"), "70") << "DQZ fits even with fitting off";
  Set("PDLKind", "PCL");
  EXPECT_EQ(Option("SpecifyZoomValue"), "100");
  // A paper the paper-size feature does not offer has no size.
  Set("PDLKind", "DQZ");
  Set("OutputPaperSize", "X");
  EXPECT_EQ(Option("SpecifyZoomValue"), "0");
  // Without the papers the zoom cannot be had.
  mgr_.reset();
  core_ = new testing::FakeCoreModel;
  ASSERT_EQ(Build(PickOne("ApplicationZoom", "Off", {"Off"}) +
                  "*Feature: SpecifyZoomValue\n{\n*OEMDataType: TEMPORARY\n*DefaultOption: \"100\"\n}\n"),
            S_OK);
  const char* option = nullptr;
  EXPECT_EQ(mgr_->FindFeature("SpecifyZoomValue")->ReadCurrentOption(&option), E_FAIL);
}

// ---- IndependentScaling ----

TEST_F(SampleTest, IndependentScalingNeedsThePreConfigurationToShowIt) {
  struct Case {
    const char* cfg;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "Off"},
      {"IndependentScaling.display=hide\r\n", "Off"},
      {"IndependentScaling.display=show\r\n", "On"},  // the stored option
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(++n);
    Build(true, c.cfg);
    EXPECT_EQ(Option("IndependentScaling"), c.expected);
    const char* option = nullptr;
    ASSERT_EQ(mgr_->GetDevmodeOptionRaw(&dm_, sizeof(dm_), "IndependentScaling", &option), S_OK);
    EXPECT_STREQ(option, c.expected);
  }
}

// ---- wmPreviewInColor ----

class PreviewColourTest : public testing::FakeCoreManagerTest {};

TEST_F(PreviewColourTest, ColourUnlessTheJobIsBlackAndWhite) {
  ASSERT_EQ(
      Build(PickOne("wmPreviewInColor", "Off", {"Off", "On"}) + PickOne("ColorSwitch", "Color", {"Color", "Mono"}) +
            PickOne("OutputColor", "Auto", {"Auto", "Gray", "Color"})),
      S_OK);
  const struct {
    const char* colorSwitch;
    const char* outputColor;
    const char* expected;
  } cases[] = {{"Color", "Auto", "On"}, {"Mono", "Color", "Off"}, {"Color", "Gray", "Off"}, {"Color", "Color", "On"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.colorSwitch) + " " + c.outputColor);
    Set("ColorSwitch", c.colorSwitch);
    Set("OutputColor", c.outputColor);
    EXPECT_EQ(Default("wmPreviewInColor"), c.expected);
    EXPECT_EQ(Option("wmPreviewInColor"), "Off") << "a stored option stays";
  }
}

TEST_F(SampleTest, PreviewColourFollowsTheSamplesOutputColour) {
  Build(true);
  EXPECT_EQ(Default("wmPreviewInColor"), "On");
  Set("OutputColor", "Gray");
  EXPECT_EQ(Default("wmPreviewInColor"), "Off");
}

// ---- Units, RegionalPaperSetting, SwitchPaperSize ----

TEST_F(SampleTest, LocaleDefaultsAreMadeOnceByCountryAndMeasure) {
  const struct {
    const char* locale;
    const char* units;
    const char* regional;
    const char* switched;
  } cases[] = {
      {"en-US", "Inches", "Inch", "Taiwan"},
      {"de-DE", "Millimeter", "Legal13", "Taiwan"},
      {"ja-JP", "Millimeter", "Mm", "Taiwan"},
      {"zh-CN", "Millimeter", "Kai", "GCO"},
      {"pt-BR", "Millimeter", "Legal", "Taiwan"},
      {"uk-UA", "Millimeter", "Legal13", "Taiwan"},  // not in the country table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    velwin::SetMachineSetting("locale.lcid", c.locale);
    Build(true);
    EXPECT_EQ(Default("Units"), c.units);
    EXPECT_EQ(Default("PerfectBindingUnits"), c.units);
    EXPECT_EQ(Default("RegionalPaperSetting"), c.regional);
    EXPECT_EQ(Default("SwitchPaperSize"), c.switched);
  }
  // Kept for the feature's life: a later change of the locale is not seen.
  velwin::SetMachineSetting("locale.lcid", "en-US");
  EXPECT_EQ(Default("Units"), "Millimeter");
  EXPECT_EQ(Default("SwitchPaperSize"), "Taiwan");
}

TEST_F(SampleTest, RegionalDefaultsFromThePreConfiguration) {
  Build(true, "Paper_Setting.default=2\r\nPaper_Switch_8K16K.enforced=1\r\n");
  EXPECT_EQ(Default("RegionalPaperSetting"), "Kai");
  EXPECT_EQ(Default("SwitchPaperSize"), "GCO");
}

// ---- PDLKind ----

class PdlKindTest : public testing::FakeCoreManagerTest {};

TEST_F(PdlKindTest, StoresWithoutAValueAnswerTheDescriptionsDefault) {
  // No store holds either feature; only PDLKind falls back to its default.
  ASSERT_EQ(Build("*Feature: PDLKind\n{\n*DefaultOption: PCL\n*Option: RQTM\n*Option: PCL\n}\n"
                  "*Feature: Other\n{\n*DefaultOption: PCL\n*Option: RQTM\n*Option: PCL\n}\n"),
            S_OK);
  EXPECT_EQ(Option("Other"), "<fail>");
  EXPECT_EQ(Option("PDLKind"), "PCL");
}

}  // namespace
}  // namespace Qvpf
