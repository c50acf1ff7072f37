// The feature "PaperSize": its catalogue and option lists, writing and
// reading a paper through the DEVMODE, its attributes and the numeric paper
// values of the settings interface.
#include <gtest/gtest.h>

#include "description/paper/paper_helpers.h"
#include "model/datamgr/cdata_mgr.h"
#include "model/paper/paper_test_model.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

using Strings = std::vector<std::string>;

class PaperSizeTest : public testing::PaperModelTest {
 protected:
  // A common form that fits the custom limits, a printer form of the
  // driver (the banner's), a hidden user form, and two local forms of
  // which only the first fits.
  void AddUserForms() {
    ASSERT_TRUE(AddSpoolerForm(Printer(), u"Corvus Banner", 210000, 900000, FORM_PRINTER));
    ASSERT_TRUE(AddSpoolerForm(Printer(), u"Office", 100000, 150000));
    ASSERT_TRUE(AddSpoolerForm(Printer(), u"\\Hidden", 100000, 150000));
    AddLocal(u"Mine", 100000, 150000);
    AddLocal(u"Narrow", 99900, 150000);
  }
};

TEST_F(PaperSizeTest, OptionListsByFlags) {
  ASSERT_EQ(Build(testing::PaperDescription()), S_OK);
  AddUserForms();
  Options(0);  // fills the catalogue
  const std::string office = KeyOf(u"Office"), mine = KeyOf(u"Mine");
  ASSERT_EQ(office, "QVC_120");
  ASSERT_EQ(mine, "QVL_1");
  const struct {
    DWORD flags;
    Strings options;
  } cases[] = {
      {1, {"A4", "Letter", "Banner"}},  // "Huge" has no form and is never offered
      {2, {"SpecifySize"}},
      {4, {office}},                    // the banner form is too long for the custom limits
      {8, {mine}},                      // 99.9 mm is narrower than the custom minimum
      {0x10, {}},                       // the spooler's other forms only with DEVMODE emulation
      {0, {"A4", "Letter", "Banner", office, mine, "SpecifySize"}},
      {0x21, {"A4", "Letter", "Banner"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Options(c.flags), c.options) << "flags " << c.flags;
  ASSERT_EQ(mgr_->SetOption("pfsst_DisplayUserSize", "Off"), S_OK);
  EXPECT_EQ(Options(0), (Strings{"A4", "Letter", "Banner", mine, "SpecifySize"}));
}

TEST_F(PaperSizeTest, MacrosFilterTheFixedSizes) {
  const struct {
    const char* macros;
    const char* oversized;
    DWORD flags;
    Strings options;
  } cases[] = {
      {"*ConstraintMacro: CM_PaperSize\n{\n*Return: LIST(A4, SpecifySize)\n}\n", "On", 3, {"A4", "SpecifySize"}},
      {"*ConstraintMacro: CM_PaperSize\n{\n*Return: LIST(A4, SpecifySize)\n}\n", "On", 0x21, {"A4", "Letter", "Banner"}},
      // Oversized paper hidden without the macro that names it: no fixed size.
      {"", "Off", 0, {"SpecifySize"}},
      {"*ConstraintMacro: CM_PaperSize_Fixed_CannotOutput\n{\n*Return: LIST(Banner)\n}\n", "Off", 3,
       {"A4", "Letter", "SpecifySize"}},
      {"*ConstraintMacro: CM_PaperSize_Fixed_CannotOutput\n{\n*Return: LIST(Banner)\n}\n", "On", 1,
       {"A4", "Letter", "Banner"}},
  };
  for (const auto& c : cases) {
    if (handed_) core_ = new testing::PaperCoreModel;
    core_->Add("PaperSize", {"A4", "LETTER", "BANNER", "HUGE", "CUSTOMSIZE"});
    handed_ = false;
    ASSERT_EQ(Build(testing::PaperDescription(c.macros)), S_OK);
    ASSERT_EQ(mgr_->SetOption("DisplayOversizedPaper", c.oversized), S_OK);
    ASSERT_TRUE(AddSpoolerForm(Printer(), u"Corvus Banner", 210000, 900000, FORM_PRINTER) || true);
    EXPECT_EQ(Options(c.flags), c.options) << c.macros << c.oversized;
    CForm::ReleaseInstance();
  }
}

TEST_F(PaperSizeTest, UserFormsAtAndBeyondTheCustomLimits) {
  ASSERT_EQ(Build(testing::PaperDescription()), S_OK);
  // Limits: 100-300 mm wide, 148-432 mm long; both ends included.
  const struct {
    const char16_t* name;
    LONG width, length;
    bool listed;
  } cases[] = {
      {u"Min", 100000, 148000, true},      {u"Max", 300000, 432000, true},
      {u"TooNarrow", 99999, 148000, false}, {u"TooShort", 100000, 147999, false},
      {u"TooWide", 300001, 200000, false},  {u"TooLong", 200000, 432001, false},
      {u"A6ish", 100000, 150000, true},
  };
  for (const auto& c : cases) AddLocal(c.name, c.width, c.length);
  const Strings listed = Options(8);
  for (const auto& c : cases) {
    const std::string key = KeyOf(c.name);
    EXPECT_EQ(std::find(listed.begin(), listed.end(), key) != listed.end(), c.listed) << velwin::ToUtf8(c.name);
  }
  // Without the limits no user form is offered; the rest still is.
  if (handed_) core_ = new testing::PaperCoreModel;
  core_->Add("PaperSize", {"A4", "LETTER", "BANNER", "HUGE", "CUSTOMSIZE"});
  handed_ = false;
  std::string text = testing::PaperDescription();
  text.replace(text.find("*MaxValue: 3000"), 15, "");
  CForm::ReleaseInstance();
  ASSERT_EQ(Build(text), S_OK);
  EXPECT_EQ(Options(0), (Strings{"A4", "Letter", "SpecifySize"}));
}

TEST_F(PaperSizeTest, WritingAPaperChoosesHowTheDevmodeCarriesIt) {
  ASSERT_EQ(Build(testing::PaperDescription()), S_OK);
  AddUserForms();
  Options(0);
  const std::string office = KeyOf(u"Office"), mine = KeyOf(u"Mine");

  dm_.dmFields = 0x1000C | 0x2;
  ASSERT_EQ(mgr_->SetOption("PaperSize", office), S_OK);
  EXPECT_EQ(Option("SelectedFormType"), "Common");
  EXPECT_EQ(Option("SelectedFormName"), "Office");
  EXPECT_EQ(dm_.dmPaperSize, 120);
  EXPECT_EQ(dm_.dmFields, 0x2u) << "no size and no form name";
  const char* stored = nullptr;
  ASSERT_EQ(core_->GetOption("PaperSize", &stored), S_OK);
  EXPECT_STREQ(stored, "A4") << "the stored keyword is unchanged";

  ASSERT_EQ(mgr_->SetOption("PaperSize", mine), S_OK);
  EXPECT_EQ(Option("SelectedFormType"), "Local");
  EXPECT_EQ(dm_.dmPaperSize, 256);
  EXPECT_EQ(dm_.dmPaperWidth, 1000);
  EXPECT_EQ(dm_.dmPaperLength, 1500);
  EXPECT_EQ(dm_.dmFields, 0xEu);

  ASSERT_EQ(mgr_->SetOption("PaperSize", "Letter"), S_OK);
  EXPECT_EQ(Option("SelectedFormType"), "Fixed");
  EXPECT_EQ(Option("SelectedFormName"), "Letter");
  ASSERT_EQ(core_->GetOption("PaperSize", &stored), S_OK);
  EXPECT_STREQ(stored, "LETTER");

  // The custom size is the custom width and length, in the DEVMODE's
  // tenths of a millimetre under the Unidrv core.
  ASSERT_EQ(mgr_->SetOption("CustomPageWidth", "2500"), S_OK);
  ASSERT_EQ(mgr_->SetOption("PaperSize", "SpecifySize"), S_OK);
  EXPECT_EQ(Option("SelectedFormType"), "Custom");
  EXPECT_EQ(dm_.dmPaperSize, 256);
  EXPECT_EQ(dm_.dmPaperWidth, 2500);
  EXPECT_EQ(dm_.dmPaperLength, 2794);

  DWORD result = 0;
  EXPECT_EQ(mgr_->SetOptionRaw("PaperSize", "Huge", &result), E_FAIL);
  EXPECT_EQ(mgr_->SetOptionRaw("PaperSize", "QVL_99", &result), E_FAIL);
}

TEST_F(PaperSizeTest, ReadingMatchesTheRememberedFormOrTheDevmode) {
  ASSERT_EQ(Build(testing::PaperDescription()), S_OK);
  AddLocal(u"A4 Local", 210000, 297000);
  Options(0);
  const std::string local = KeyOf(u"A4 Local");
  mgr_->SetStorageIndex(3);
  // Before any write the remembered form is not trusted under index 3.
  ASSERT_EQ(mgr_->SetOption("SelectedFormName", "Letter"), S_OK);
  const struct {
    short paper, width, length;
    DWORD fields;
    const char* option;
  } cases[] = {
      {256, 2100, 2970, 0x0E, local.c_str()},
      {9, 1000, 1000, 0x0E, "A4"},  // a paper number alone decides
      {1, 0, 0, 0x02, "Letter"},
      {256, 1234, 2345, 0x0E, "SpecifySize"},  // no user form of this size: the custom entry, kept last
      {9, 0, 0, 0x00, "A4"},                    // no paper number: the stored keyword
  };
  for (const auto& c : cases) {
    dm_.dmPaperSize = c.paper;
    dm_.dmPaperWidth = c.width;
    dm_.dmPaperLength = c.length;
    dm_.dmFields = c.fields;
    EXPECT_EQ(Option("PaperSize"), c.option) << c.paper << " " << c.width << "x" << c.length;
  }
  // After a write the remembered form wins.
  ASSERT_EQ(mgr_->SetOption("PaperSize", "Letter"), S_OK);
  dm_.dmPaperSize = 9;
  dm_.dmFields = 0x2;
  EXPECT_EQ(Option("PaperSize"), "Letter");
  // Under the stores' own index the stored keyword answers; the Unidrv
  // core's paper number 256 is the custom size.
  mgr_->SetStorageIndex(10);
  EXPECT_EQ(Option("PaperSize"), "Letter");
  dm_.dmPaperSize = 256;
  EXPECT_EQ(Option("PaperSize"), "SpecifySize");
}

TEST_F(PaperSizeTest, AttributesOfTheCatalogue) {
  ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", "de-DE"));
  ASSERT_EQ(Build(testing::PaperDescription()), S_OK);
  AddUserForms();
  Options(0);
  const std::string mine = KeyOf(u"Mine");
  const struct {
    std::string option;
    const char* attribute;
    DWORD type;
    std::vector<LONG> values;
    std::u16string text;
  } cases[] = {
      {"A4", "FormType", 2, {0}, {}},
      {"A4", "FormID", kAttrDword, {9}, {}},
      {"Letter", "FormID", kAttrDword, {1}, {}},
      {"Banner", "FormID", kAttrDword, {119}, {}},
      {mine, "FormID", kAttrDword, {256}, {}},
      {mine, "FormType", 2, {2}, {}},
      {"SpecifySize", "FormType", 2, {3}, {}},
      {"SpecifySize", "FormID", kAttrDword, {256}, {}},
      {"A4", "PaperDimension", kAttrSize, {209973, 297010}, {}},  // 4960 x 7016 at 600 units
      {mine, "PaperDimension", kAttrSize, {100000, 150000}, {}},
      {"A4", "FormName", kAttrWide, {}, u"A4"},
      {mine, "FormName", kAttrWide, {}, u"Mine"},
      {mine, "DisplayName", kAttrWide, {}, u"Mine (100 x 150 mm)"},
      {mine, "DisplayNameBase", kAttrWide, {}, u"Mine (100 x 150 mm)"},
      {"A4", "DisplayName", kAttrWide, {}, u"A4 (210 x 297 mm)"},
      {"A4", "*DdmMap:", kAttrText, {}, {}},
  };
  for (const auto& c : cases) {
    const Attr a = Attribute(c.option.c_str(), c.attribute);
    ASSERT_EQ(a.hr, S_OK) << c.option << " " << c.attribute;
    EXPECT_EQ(a.type, c.type) << c.option << " " << c.attribute;
    if (c.type == kAttrWide) {
      EXPECT_EQ(a.text, c.text) << c.option << " " << c.attribute;
    } else if (c.type != kAttrText) {
      EXPECT_EQ(a.values, c.values) << c.option << " " << c.attribute;
    }
  }
  EXPECT_EQ(Attribute("Huge", "FormID").hr, E_FAIL);
  EXPECT_EQ(Attribute("QVL_99", "PaperDimension").hr, E_FAIL);
}

TEST_F(PaperSizeTest, TheDefaultPaperFollowsTheCountry) {
  ASSERT_EQ(Build(testing::PaperDescription()), S_OK);
  const struct {
    const char* locale;
    const char* paper;
  } cases[] = {{"en-US", "Letter"}, {"pt-BR", "A4"}, {"de-DE", "A4"}, {"ja-JP", "A4"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", c.locale));
    std::vector<std::string> values;
    ASSERT_EQ(mgr_->GetFeatureAttribute("PaperSize", "DefaultOption", &values), S_OK);
    EXPECT_EQ(values, Strings{c.paper}) << c.locale;
  }
}

TEST_F(PaperSizeTest, NumericPaperValuesOfTheSettingsInterface) {
  ASSERT_EQ(Build(testing::PaperDescription()), S_OK);
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"First", 100000, 150000));
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Second", 110000, 150000));
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Third", 120000, 150000));
  AddLocal(u"Mine", 100000, 150000);
  Options(0);
  const std::string third = KeyOf(u"Third"), mine = KeyOf(u"Mine");
  const struct {
    std::string option;
    const char* value;
  } cases[] = {{"NotDefined", "0"}, {"A4", "9"}, {"Letter", "1"}, {"Banner", "300"},
               {third, "20002"}, {mine, "10000"}, {"SpecifySize", "256"}, {"Huge", "400"}};
  for (const auto& c : cases) {
    std::string value;
    ASSERT_TRUE(PaperSizeToDdmValue(&value, mgr_.get(), c.option));
    EXPECT_EQ(value, c.value) << c.option;
    std::string back;
    ASSERT_TRUE(DdmValueToPaperSize(&back, mgr_.get(), value));
    // What has no number of its own, or is not offered (no form for the
    // banner or "Huge" here), does not come back.
    const bool roundTrip = c.option != "SpecifySize" && c.option != "Huge" && c.option != "Banner";
    EXPECT_EQ(back, roundTrip ? c.option : "NotDefined") << c.option;
  }
  std::string back;
  for (const char* text : {"", "abc", "29999", "10005"}) {
    ASSERT_TRUE(DdmValueToPaperSize(&back, mgr_.get(), text));
    EXPECT_EQ(back, "NotDefined") << text;
  }
}

TEST_F(PaperSizeTest, TrayNumbersByTrayComposition) {
  ASSERT_EQ(Build(testing::PaperDescription(testing::Temporary("TrayComposition", "1Tray 4TrayHC", "1Tray"))), S_OK);
  CDataMgr data;
  data.SetDeviceModelMgr(mgr_.get());
  const struct {
    const char* composition;
    DWORD in, out;
  } cases[] = {{"1Tray", 0, 1}, {"1Tray", 3, 3}, {"1Tray", 4, 4}, {"1Tray", 6, 7}, {"4TrayHC", 0, 1},
               {"4TrayHC", 2, 2}, {"4TrayHC", 3, 5}, {"4TrayHC", 4, 6}, {"4TrayHC", 5, 6}};
  for (const auto& c : cases) {
    ASSERT_EQ(mgr_->SetOption("TrayComposition", c.composition), S_OK);
    EXPECT_EQ(AdjustTrayNumber(&data, c.in), c.out) << c.composition << " " << c.in;
  }
}

}  // namespace
}  // namespace Qvpf
