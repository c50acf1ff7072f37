#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "velwin/coredriver.h"

namespace {

using velwin::coredriver::CreatePSHelper;
using velwin::coredriver::CreateUniHelper;

const std::string kSamples = VEL_SAMPLES;

std::vector<std::string> List(PCSTR* list, DWORD n) { return std::vector<std::string>(list, list + n); }

// A DEVMODE made by the core, with room behind it.
std::vector<BYTE> DefaultDevmode(IPrintCoreHelper* helper) {
  IVelCoreDevmode* core = nullptr;
  EXPECT_EQ(helper->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&core)), S_OK);
  std::vector<BYTE> buffer(sizeof(DEVMODEW) + core->GetCoreExtraSize() + 64, 0xAB);
  EXPECT_EQ(core->WriteDefaultDevmode(reinterpret_cast<PDEVMODEW>(buffer.data()), static_cast<DWORD>(buffer.size())),
            S_OK);
  core->Release();
  return buffer;
}

std::string Option(IPrintCoreHelper* helper, const DEVMODEW* dm, PCSTR feature) {
  PCSTR option = nullptr;
  DWORD cb = dm ? DWORD{dm->dmSize} + dm->dmDriverExtra : 0;
  if (helper->GetOption(dm, cb, feature, &option) != S_OK) return "<failed>";
  return option;
}

class UniHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CreateUniHelper(kSamples + "/corvus/corvus.gpd", &uni_), S_OK); }
  void TearDown() override {
    if (uni_) uni_->Release();
  }
  IPrintCoreHelperUni* uni_ = nullptr;
};

TEST_F(UniHelperTest, EnumeratesTheGpdFeaturesAndOptions) {
  PCSTR* list = nullptr;
  DWORD n = 0;
  ASSERT_EQ(uni_->EnumFeatures(&list, &n), S_OK);
  EXPECT_EQ(List(list, n), (std::vector<std::string>{"Orientation", "PaperSize", "InputBin", "Duplex", "Collate",
                                                     "ColorMode", "Resolution"}));
  ASSERT_EQ(uni_->EnumOptions("PaperSize", &list, &n), S_OK);
  EXPECT_EQ(List(list, n), (std::vector<std::string>{"A4", "A5", "B5", "LETTER", "LEGAL", "EXECUTIVE", "ENV_10",
                                                     "A3", "TABLOID", "CUSTOMSIZE"}));
  EXPECT_EQ(uni_->EnumOptions("PageSize", &list, &n), E_INVALIDARG);
  EXPECT_EQ(Option(uni_, nullptr, "Duplex"), "NONE");
  EXPECT_EQ(Option(uni_, nullptr, "Resolution"), "Option1");
}

TEST_F(UniHelperTest, SetOptionsKeepsDevmodeAndCurrentSettingsApart) {
  std::vector<BYTE> buffer = DefaultDevmode(uni_);
  auto* dm = reinterpret_cast<PDEVMODEW>(buffer.data());
  EXPECT_EQ(dm->dmSize, sizeof(DEVMODEW));
  EXPECT_EQ(Option(uni_, dm, "PaperSize"), "A4");
  EXPECT_EQ(dm->dmPaperSize, 9);

  PRINT_FEATURE_OPTION pairs[] = {{"PaperSize", "LETTER"}, {"Duplex", "VERTICAL"}, {"InputBin", "MANUAL"}};
  DWORD written = 9, result = 9;
  ASSERT_EQ(uni_->SetOptions(dm, dm->dmSize + dm->dmDriverExtra, TRUE, pairs, 3, &written, &result), S_OK);
  EXPECT_EQ(written, 3u);
  EXPECT_EQ(result, DWORD{SETOPTIONS_RESULT_NO_CONFLICT});
  EXPECT_EQ(Option(uni_, dm, "PaperSize"), "LETTER");
  EXPECT_EQ(Option(uni_, dm, "InputBin"), "MANUAL");
  // The core keeps the tied public fields with its options.
  EXPECT_EQ(dm->dmPaperSize, 1);
  EXPECT_EQ(dm->dmDuplex, 2);
  EXPECT_EQ(dm->dmDefaultSource, 4);
  EXPECT_EQ(dm->dmFields & 0x1202u, 0x1202u);
  // The bytes behind the core's part are not the core's.
  IVelCoreDevmode* core = nullptr;
  uni_->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&core));
  EXPECT_EQ(buffer[sizeof(DEVMODEW) + core->GetCoreExtraSize()], 0xAB);
  core->Release();
  // A public field changed by an application wins.
  dm->dmDuplex = 3;
  EXPECT_EQ(Option(uni_, dm, "Duplex"), "HORIZONTAL");

  // Without a DEVMODE the core's own settings answer.
  EXPECT_EQ(Option(uni_, nullptr, "PaperSize"), "A4");
  PRINT_FEATURE_OPTION one{"ColorMode", "Mono"};
  ASSERT_EQ(uni_->SetOptions(nullptr, 0, TRUE, &one, 1, &written, nullptr), S_OK);
  EXPECT_EQ(Option(uni_, nullptr, "ColorMode"), "Mono");
  EXPECT_EQ(Option(uni_, dm, "ColorMode"), "Color");
}

// A plug-in passes no DEVMODE and means the current context's: once a host
// binds one, null reads and writes are that DEVMODE's, public fields and all.
TEST_F(UniHelperTest, NullDevmodeCallsReachTheBoundDevmode) {
  IVelCoreDevmode* core = nullptr;
  ASSERT_EQ(uni_->QueryInterface(IID_IVelCoreDevmode, reinterpret_cast<void**>(&core)), S_OK);
  std::vector<BYTE> buffer = DefaultDevmode(uni_);
  auto* dm = reinterpret_cast<PDEVMODEW>(buffer.data());
  const DWORD cb = static_cast<DWORD>(buffer.size());
  DWORD written = 0;

  // Unbound: the helper's own record, the DEVMODE untouched.
  PRINT_FEATURE_OPTION legal{"PaperSize", "LEGAL"};
  ASSERT_EQ(uni_->SetOptions(nullptr, 0, TRUE, &legal, 1, &written, nullptr), S_OK);
  EXPECT_EQ(Option(uni_, nullptr, "PaperSize"), "LEGAL");
  EXPECT_EQ(Option(uni_, dm, "PaperSize"), "A4");
  EXPECT_EQ(dm->dmPaperSize, 9);

  ASSERT_EQ(core->BindCurrentDevmode(dm, cb), S_OK);
  EXPECT_EQ(Option(uni_, nullptr, "PaperSize"), "A4");
  const struct {
    PCSTR feature, option;
    size_t field;  // offset of the tied public field
    short value;
  } cases[] = {
      {"PaperSize", "LETTER", offsetof(DEVMODEW, dmPaperSize), 1},
      {"PaperSize", "A5", offsetof(DEVMODEW, dmPaperSize), 11},
      {"Duplex", "VERTICAL", offsetof(DEVMODEW, dmDuplex), 2},
      {"InputBin", "MANUAL", offsetof(DEVMODEW, dmDefaultSource), 4},
      // DMCOLLATE_FALSE is a value of its own, not "no value".
      {"Collate", "OFF", offsetof(DEVMODEW, dmCollate), 0},
      {"Collate", "ON", offsetof(DEVMODEW, dmCollate), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.feature) + "=" + c.option);
    PRINT_FEATURE_OPTION pair{c.feature, c.option};
    ASSERT_EQ(uni_->SetOptions(nullptr, 0, TRUE, &pair, 1, &written, nullptr), S_OK);
    EXPECT_EQ(written, 1u);
    short field = 0;
    std::memcpy(&field, buffer.data() + c.field, sizeof field);
    EXPECT_EQ(field, c.value);
    // The core's part says it too: an explicit read agrees with a null one.
    EXPECT_EQ(Option(uni_, dm, c.feature), c.option);
    EXPECT_EQ(Option(uni_, nullptr, c.feature), c.option);
  }
  // An application's change of a public field is seen by null reads.
  dm->dmPaperSize = 5;
  EXPECT_EQ(Option(uni_, nullptr, "PaperSize"), "LEGAL");
  dm->dmCollate = DMCOLLATE_FALSE;
  EXPECT_EQ(Option(uni_, nullptr, "Collate"), "OFF");
  EXPECT_NE(dm->dmFields & DM_COLLATE, 0u);

  // A DEVMODE without the core's part, or too short, is not bound.
  std::vector<BYTE> foreign(buffer.size(), 0);
  std::memcpy(foreign.data(), buffer.data(), sizeof(DEVMODEW));
  EXPECT_EQ(core->BindCurrentDevmode(reinterpret_cast<PDEVMODEW>(foreign.data()), cb), E_INVALIDARG);
  EXPECT_EQ(core->BindCurrentDevmode(dm, cb - 200), E_INVALIDARG);
  EXPECT_EQ(Option(uni_, nullptr, "Duplex"), "VERTICAL");

  // Unbinding another DEVMODE keeps the binding; unbinding ours returns
  // null calls to the helper's record, which the bound writes left alone.
  core->UnbindCurrentDevmode(reinterpret_cast<PDEVMODEW>(foreign.data()));
  EXPECT_EQ(Option(uni_, nullptr, "InputBin"), "MANUAL");
  core->UnbindCurrentDevmode(dm);
  EXPECT_EQ(Option(uni_, nullptr, "PaperSize"), "LEGAL");
  EXPECT_EQ(Option(uni_, nullptr, "Duplex"), "NONE");
  core->Release();
}

TEST_F(UniHelperTest, ABadPairStopsTheWriteAfterThePairsBeforeIt) {
  std::vector<BYTE> buffer = DefaultDevmode(uni_);
  auto* dm = reinterpret_cast<PDEVMODEW>(buffer.data());
  DWORD cb = dm->dmSize + dm->dmDriverExtra;
  PRINT_FEATURE_OPTION pairs[] = {{"Duplex", "VERTICAL"}, {"Duplex", "Sideways"}, {"ColorMode", "Mono"}};
  DWORD written = 9;
  EXPECT_EQ(uni_->SetOptions(dm, cb, TRUE, pairs, 3, &written, nullptr), E_INVALIDARG);
  EXPECT_EQ(written, 1u);
  EXPECT_EQ(Option(uni_, dm, "Duplex"), "VERTICAL");
  EXPECT_EQ(Option(uni_, dm, "ColorMode"), "Color");
  PRINT_FEATURE_OPTION unknown{"Stapling", "On"};
  EXPECT_EQ(uni_->SetOptions(dm, cb, TRUE, &unknown, 1, &written, nullptr), E_INVALIDARG);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(uni_->SetOptions(dm, cb, TRUE, pairs, 0, &written, nullptr), E_INVALIDARG);
}

TEST_F(UniHelperTest, DevmodesAreReadOnlyWithinTheirStatedSizes) {
  std::vector<BYTE> buffer = DefaultDevmode(uni_);
  auto* dm = reinterpret_cast<PDEVMODEW>(buffer.data());
  DWORD cb = dm->dmSize + dm->dmDriverExtra;
  PCSTR option = nullptr;
  PRINT_FEATURE_OPTION pair{"Duplex", "VERTICAL"};
  EXPECT_EQ(uni_->GetOption(dm, cb - 1, "Duplex", &option), E_INVALIDARG);
  EXPECT_EQ(uni_->SetOptions(dm, cb - 1, TRUE, &pair, 1, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(uni_->GetOption(dm, 40, "Duplex", &option), E_INVALIDARG);
  dm->dmSize = 60;
  EXPECT_EQ(uni_->GetOption(dm, cb, "Duplex", &option), E_INVALIDARG);
  dm->dmSize = sizeof(DEVMODEW);

  // A DEVMODE without the core's part reads as the defaults and is not
  // written: its extra bytes may be someone else's.
  std::vector<BYTE> plain(sizeof(DEVMODEW) + 8, 0x5A);
  auto* other = reinterpret_cast<PDEVMODEW>(plain.data());
  other->dmSize = sizeof(DEVMODEW);
  other->dmDriverExtra = 8;
  other->dmFields = 0;
  EXPECT_EQ(Option(uni_, other, "Duplex"), "NONE");
  EXPECT_EQ(uni_->SetOptions(other, static_cast<DWORD>(plain.size()), TRUE, &pair, 1, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(plain.back(), 0x5A);

  // The part of another core's data file is not taken for ours.
  IPrintCoreHelperPS* ps = nullptr;
  ASSERT_EQ(CreatePSHelper(kSamples + "/corvus/corvus.ppd", &ps), S_OK);
  std::vector<BYTE> ps_buffer = DefaultDevmode(ps);
  auto* ps_dm = reinterpret_cast<PDEVMODEW>(ps_buffer.data());
  ps_dm->dmFields = 0;
  EXPECT_EQ(Option(uni_, ps_dm, "Duplex"), "NONE");
  ps->Release();
}

TEST_F(UniHelperTest, AnswersItsInterfacesAndNotImplementedForTheRest) {
  void* p = nullptr;
  EXPECT_EQ(uni_->QueryInterface(IID_IPrintCoreHelper, &p), S_OK);
  static_cast<IUnknown*>(p)->Release();
  EXPECT_EQ(uni_->QueryInterface(IID_IPrintCoreHelperUni, &p), S_OK);
  static_cast<IUnknown*>(p)->Release();
  EXPECT_EQ(uni_->QueryInterface(IID_IPrintCoreHelperPS, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  PCSTR* list = nullptr;
  DWORD n = 0;
  PCWSTR font = nullptr;
  IStream* stream = nullptr;
  EXPECT_EQ(uni_->EnumConstrainedOptions(nullptr, 0, "Duplex", &list, &n), E_NOTIMPL);
  EXPECT_EQ(uni_->GetFontSubstitution(u"Arial", &font), E_NOTIMPL);
  EXPECT_EQ(uni_->CreateDefaultGDLSnapshot(0, &stream), E_NOTIMPL);
}

TEST(CoreHelpers, CreationReportsMissingAndBrokenFiles) {
  IPrintCoreHelperUni* uni = nullptr;
  IPrintCoreHelperPS* ps = nullptr;
  EXPECT_EQ(CreateUniHelper(kSamples + "/corvus/none.gpd", &uni), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(CreatePSHelper(kSamples + "/corvus/none.ppd", &ps), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  // Each file is the wrong kind for the other core.
  EXPECT_EQ(CreateUniHelper(kSamples + "/corvus/corvus.ppd", &uni), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
  EXPECT_EQ(CreatePSHelper(kSamples + "/corvus/corvus.gpd", &ps), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
  EXPECT_EQ(uni, nullptr);
  EXPECT_EQ(ps, nullptr);
}

class PsHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CreatePSHelper(kSamples + "/corvus/corvus.ppd", &ps_), S_OK); }
  void TearDown() override {
    if (ps_) ps_->Release();
  }
  IPrintCoreHelperPS* ps_ = nullptr;
};

TEST_F(PsHelperTest, EnumeratesThePpdAndTheCoreFeatures) {
  PCSTR* list = nullptr;
  DWORD n = 0;
  ASSERT_EQ(ps_->EnumFeatures(&list, &n), S_OK);
  EXPECT_EQ(List(list, n), (std::vector<std::string>{"OptionalTrays", "Finisher", "PageSize", "InputSlot", "Duplex",
                                                     "ColorModel", "Resolution", "%Orientation", "%MetafileSpooling",
                                                     "%PagePerSheet", "%CustomPageSize"}));
  ASSERT_EQ(ps_->EnumOptions("PageSize", &list, &n), S_OK);
  EXPECT_EQ(List(list, n), (std::vector<std::string>{"A4", "A5", "B5", "Letter", "Legal", "Executive", "Env10",
                                                     "A3", "Tabloid", "CustomPageSize"}));
  ASSERT_EQ(ps_->EnumOptions("Duplex", &list, &n), S_OK);
  EXPECT_EQ(List(list, n), (std::vector<std::string>{"None", "DuplexNoTumble", "DuplexTumble"}));
  EXPECT_EQ(ps_->EnumOptions("PageRegion", &list, &n), E_INVALIDARG);
  EXPECT_EQ(Option(ps_, nullptr, "PageSize"), "A4");
  EXPECT_EQ(Option(ps_, nullptr, "OptionalTrays"), "Two");
  EXPECT_EQ(Option(ps_, nullptr, "%MetafileSpooling"), "True");
}

struct Answer {
  HRESULT hr;
  DWORD type = 0;
  std::vector<BYTE> data;
};

template <typename Call>
Answer Ask(Call call) {
  Answer a;
  PBYTE data = nullptr;
  DWORD size = 0;
  a.hr = call(&a.type, &data, &size);
  if (a.hr == S_OK) a.data.assign(data, data + size);
  return a;
}

std::u16string Wide(const Answer& a) {
  std::u16string s(a.data.size() / 2, u'\0');
  std::memcpy(s.data(), a.data.data(), s.size() * 2);
  return s;
}

TEST_F(PsHelperTest, AnswersAttributesWithTheirTypesAndSizes) {
  auto feature = [&](PCSTR f, PCSTR attr) {
    return Ask([&](PDWORD t, PBYTE* d, PDWORD s) { return ps_->GetFeatureAttribute(f, attr, t, d, s); });
  };
  auto option = [&](PCSTR f, PCSTR o, PCSTR attr) {
    return Ask([&](PDWORD t, PBYTE* d, PDWORD s) { return ps_->GetOptionAttribute(f, o, attr, t, d, s); });
  };
  auto global = [&](PCSTR attr) {
    return Ask([&](PDWORD t, PBYTE* d, PDWORD s) { return ps_->GetGlobalAttribute(attr, t, d, s); });
  };

  Answer name = feature("PageSize", "DisplayName");
  ASSERT_EQ(name.hr, S_OK);
  EXPECT_EQ(name.type, DWORD{kADT_UNICODE});
  EXPECT_EQ(Wide(name), std::u16string(u"Page Size\0", 10));
  Answer def = feature("Duplex", "DefaultOption");
  EXPECT_EQ(def.type, DWORD{kADT_ASCII});
  EXPECT_EQ(def.data, (std::vector<BYTE>{'N', 'o', 'n', 'e', 0}));
  EXPECT_EQ(feature("Finisher", "OpenGroupType").data.size(), sizeof("InstallableOptions"));
  EXPECT_EQ(feature("PageSize", "OpenGroupType").hr, E_INVALIDARG);
  EXPECT_EQ(feature("PageSize", "Stapling").hr, E_INVALIDARG);
  EXPECT_EQ(feature("NoSuchFeature", "DisplayName").hr, E_INVALIDARG);

  EXPECT_EQ(Wide(option("PageSize", "Env10", "DisplayName")), std::u16string(u"Envelope #10\0", 13));
  // Sizes in thousandths of a millimetre: 595 x 842 points.
  Answer dim = option("PageSize", "A4", "PaperDimension");
  ASSERT_EQ(dim.hr, S_OK);
  EXPECT_EQ(dim.type, DWORD{kADT_SIZE});
  LONG size[2];
  ASSERT_EQ(dim.data.size(), sizeof size);
  std::memcpy(size, dim.data.data(), sizeof size);
  EXPECT_EQ(size[0], 209903);
  EXPECT_EQ(size[1], 297039);
  // "12 12 583 830": left, top, right, bottom measured up from the lower edge.
  Answer area = option("PageSize", "A4", "ImageableArea");
  ASSERT_EQ(area.hr, S_OK);
  EXPECT_EQ(area.type, DWORD{kADT_RECT});
  LONG rect[4];
  ASSERT_EQ(area.data.size(), sizeof rect);
  std::memcpy(rect, area.data.data(), sizeof rect);
  EXPECT_EQ(rect[0], 4233);
  EXPECT_EQ(rect[1], 292806);
  EXPECT_EQ(rect[2], 205669);
  EXPECT_EQ(rect[3], 4233);
  EXPECT_EQ(option("PageSize", "CustomPageSize", "PaperDimension").hr, E_INVALIDARG);
  EXPECT_EQ(option("PageSize", "A2", "DisplayName").hr, E_INVALIDARG);
  EXPECT_EQ(option("Duplex", "None", "PaperDimension").hr, E_INVALIDARG);

  Answer color = global("ColorDevice");
  EXPECT_EQ(color.type, DWORD{kADT_BOOL});
  EXPECT_EQ(color.data, (std::vector<BYTE>{1, 0, 0, 0}));
  Answer level = global("LanguageLevel");
  EXPECT_EQ(level.type, DWORD{kADT_DWORD});
  EXPECT_EQ(level.data, (std::vector<BYTE>{3, 0, 0, 0}));
  Answer model = global("ModelName");
  EXPECT_EQ(model.type, DWORD{kADT_ASCII});
  EXPECT_EQ(std::string(model.data.begin(), model.data.end()), std::string("VEL Corvus C40\0", 15));
  EXPECT_EQ(global("NoSuchKeyword").hr, E_INVALIDARG);
}

TEST_F(PsHelperTest, CustomPageSizeIsWrittenWithinThePpdLimits) {
  std::vector<BYTE> buffer = DefaultDevmode(ps_);
  auto* dm = reinterpret_cast<PDEVMODEW>(buffer.data());
  DWORD cb = dm->dmSize + dm->dmDriverExtra;
  PRINT_FEATURE_OPTION pairs[] = {{"PageSize", "CustomPageSize"}, {"%CustomPageSize", "595 842 0 0 ShortEdge"}};
  DWORD written = 0;
  ASSERT_EQ(ps_->SetOptions(dm, cb, TRUE, pairs, 2, &written, nullptr), S_OK);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(Option(ps_, dm, "PageSize"), "CustomPageSize");
  EXPECT_EQ(Option(ps_, dm, "%CustomPageSize"), "595 842 0 0 ShortEdge");
  EXPECT_EQ(dm->dmPaperSize, 0x7FFF);
  for (PCSTR bad : {"900 842 0 0 ShortEdge", "595 842 0 0 Sideways", "595", "-1 842 0 0 LongEdge"}) {
    PRINT_FEATURE_OPTION pair{"%CustomPageSize", bad};
    EXPECT_EQ(ps_->SetOptions(dm, cb, TRUE, &pair, 1, nullptr, nullptr), E_INVALIDARG) << bad;
  }
  EXPECT_EQ(Option(ps_, dm, "%CustomPageSize"), "595 842 0 0 ShortEdge");

  PRINT_FEATURE_OPTION landscape{"%Orientation", "Landscape"};
  ASSERT_EQ(ps_->SetOptions(dm, cb, TRUE, &landscape, 1, nullptr, nullptr), S_OK);
  EXPECT_EQ(dm->dmOrientation, 2);
}

TEST_F(PsHelperTest, FontSubstitutionTakesOnlyThePrintersFonts) {
  PCWSTR device = u"x";
  EXPECT_EQ(ps_->GetFontSubstitution(u"Arial", &device), S_OK);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(ps_->SetFontSubstitution(u"Arial", u"Helvetica"), S_OK);
  ASSERT_EQ(ps_->GetFontSubstitution(u"Arial", &device), S_OK);
  EXPECT_EQ(std::u16string(device), u"Helvetica");
  EXPECT_EQ(ps_->SetFontSubstitution(u"Arial", u"Optima"), E_INVALIDARG);
  ASSERT_EQ(ps_->GetFontSubstitution(u"Arial", &device), S_OK);
  EXPECT_EQ(std::u16string(device), u"Helvetica");
  EXPECT_EQ(ps_->SetFontSubstitution(u"Arial", nullptr), S_OK);
  ASSERT_EQ(ps_->GetFontSubstitution(u"Arial", &device), S_OK);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(ps_->GetFontSubstitution(nullptr, &device), E_INVALIDARG);
}

}  // namespace
