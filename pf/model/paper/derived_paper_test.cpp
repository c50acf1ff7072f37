// The features that borrow the paper sizes of "PaperSize": their lists,
// defaults, stored values and the rules each adds; and the limits of the
// custom width and length under both cores.
#include <gtest/gtest.h>

#include "description/paper/paper_helpers.h"
#include "description/text/text_helpers.h"
#include "model/paper/derived_paper_features.h"
#include "model/paper/paper_test_model.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

using Strings = std::vector<std::string>;
using testing::IntegerFeature;
using testing::Temporary;

// The default is pasted in unquoted, so a caller that wants an empty string has to pass the two
// quote characters itself.
std::string TextFeature(const std::string& name, const std::string& def) {
  return "*Feature: " + name + "\n{\n*OEMDataType: TEMPORARY\n*DataType: STR(64)\n*InputType: Text\n*DefaultOption: " + def + "\n}\n";
}

// Builds one description that holds the derived features and the settings they store into; extra
// text goes at the end, which lets a test add its own macros.
std::string Derived(const std::string& extra = "") {
  std::string text = TextFeature("OutputPaperSize", "SameAsPaperSize");
  text += IntegerFeature("SelectedOutputFormCRC", 0) + IntegerFeature("SelectedLocalFormWidth", 0) +
          IntegerFeature("SelectedLocalFormLength", 0);
  text += IntegerFeature("MarginsEntry1_PaperSize", 0) + IntegerFeature("MarginsEntry2_PaperSize", 0);
  text += TextFeature("MarginsEntry2_SelectedFormName", "\"\"");
  text += TextFeature("wmPreviewPaperSize", "A4") + TextFeature("FeedmapPaperSize", "A4");
  text += TextFeature("BodyPaperSize", "A4") + TextFeature("CoverPaperSize", "A4") +
          TextFeature("FinishingSize", "SpecifySize");
  // The two lengths of CutMinForeEdge are in thousandths of a millimetre: 3000 and 6000 are the 30
  // and 60 tenths that the finishing cases subtract from width and length.
  text +=
      "*Feature: CutMethod\n{\n*OEMDataType: TEMPORARY\n*DataType: BYTE\n*InputType: PickOne\n*DefaultOption: Off\n*Option: Off\n"
      "*Option: Auto\n*Option: CutMinForeEdge\n{\n*MinLength: 3000\n*MaxLength: 6000\n}\n}\n";
  // These values and limits are in tenths of a millimetre, so 1800 is answered as 180000; the
  // maximum of 2000 is what caps the trimmed A4 width.
  text += IntegerFeature("FinishingSizeWidth", 1800, "*MinValue: 1000\n*MaxValue: 2000\n");
  text += IntegerFeature("FinishingSizeLength", 2500, "*MinValue: 1500\n*MaxValue: 3000\n");
  // Names Banner as a long paper, which the preview and feed lists are expected to leave out even
  // when its form exists.
  text += "*ConstraintMacro: CM_PaperSize_LONGX\n{\n*Return: LIST(Banner)\n}\n";
  return testing::PaperDescription(text + extra);
}

class DerivedPaperTest : public testing::PaperModelTest {
 protected:
  void SetUp() override {
    PaperModelTest::SetUp();
    // Fixes the locale so that defaults are A4 or A3 on whatever machine runs the tests; single
    // tests switch to en-US to see Letter and Tabloid.
    ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", "de-DE"));
  }
  // Starts again with another description inside one test. The CForm instance is released first so
  // that no forms carry over, and a core that was already handed over is replaced by a new one
  // with the same five papers.
  void Rebuild(const std::string& text, bool gpd = true) {
    CForm::ReleaseInstance();
    if (handed_) {
      core_ = new testing::PaperCoreModel;
      core_->Add("PaperSize", {"A4", "LETTER", "BANNER", "HUGE", "CUSTOMSIZE"});
    }
    handed_ = false;
    ASSERT_EQ(Build(text, gpd), S_OK);
  }
  // Sizes are in thousandths of a millimetre. The area runs left, bottom, right, top, so a full
  // sheet is {0, length, width, 0}, with the length in second place.
  void AddCommon(const std::u16string& name, LONG width, LONG length) {
    FormEntry e;
    e.kind = kFormCommon;
    e.name = name;
    e.width = width;
    e.length = length;
    e.area = {0, length, width, 0};
    ASSERT_TRUE(CForm::GetInstance(mgr_.get())->AddForm(e));
  }
  // A failed call and an empty answer both become "<fail>", so the comparison in the test reports
  // them as a wrong default and nothing indexes an empty vector.
  std::string Default(const char* feature) {
    std::vector<std::string> values;
    return mgr_->GetFeatureAttribute(feature, "DefaultOption", &values) == S_OK && !values.empty() ? values[0]
                                                                                                   : "<fail>";
  }
};

TEST_F(DerivedPaperTest, OutputPaperListAndDefault) {
  ASSERT_EQ(Build(Derived("*ConstraintMacro: CM_PaperSize_Fixed_CannotOutput\n{\n*Return: LIST(Letter)\n}\n")), S_OK);
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Corvus Banner", 210000, 900000, FORM_PRINTER));
  AddCommon(u"Office", 100000, 150000);
  // At 400 mm Poster is wider than the 300 mm limit of the custom width, so it must be missing
  // below, while Office at 100 x 150 mm fits both limits.
  AddCommon(u"Poster", 400000, 600000);
  AddLocal(u"Mine", 100000, 150000);
  // Listing the papers makes the catalogue reload its user forms, so the ones just added can be
  // found by keyword.
  Options(0);
  // Letter is missing because the macro names it, and Banner is present because its spooler form
  // was added; the common form comes before the local one.
  EXPECT_EQ(Options(0, "OutputPaperSize"), (Strings{"SameAsPaperSize", "A4", "Banner", KeyOf(u"Office"), KeyOf(u"Mine")}));
  EXPECT_EQ(Default("OutputPaperSize"), "A4");
  ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", "en-US"));
  EXPECT_EQ(Default("OutputPaperSize"), "Letter");
  Rebuild(Derived("*ConstraintMacro: CM_OutputPaperSize\n{\n*Return: LIST(SameAsPaperSize, A4)\n}\n"));
  // The locale is still en-US, but the macro's list has no Letter, so the default is not the
  // locale's paper.
  EXPECT_EQ(Default("OutputPaperSize"), "SameAsPaperSize");
  // The macro filters the fixed part; the fitting user forms come after it.
  Options(0);
  EXPECT_EQ(Options(0, "OutputPaperSize"), (Strings{"SameAsPaperSize", "A4", KeyOf(u"Office"), KeyOf(u"Mine")}));
  // "SameAsPaperSize" answers for the document's paper.
  ASSERT_EQ(mgr_->SetOption("PaperSize", "Letter"), S_OK);
  EXPECT_EQ(Attribute("SameAsPaperSize", "PaperDimension", "OutputPaperSize").values, (std::vector<LONG>{215900, 279400}));
  EXPECT_EQ(Attribute("SameAsPaperSize", "DisplayName", "OutputPaperSize").text, u"Same as Paper Size");
  // The form name expected here is a single backslash, written with its escape.
  EXPECT_EQ(Attribute("SameAsPaperSize", "FormName", "OutputPaperSize").text, u"\\");
  EXPECT_EQ(Attribute("A4", "DisplayName", "OutputPaperSize").text, u"A4 (210 x 297 mm)");
}

// Writes a local form, then looks at the same choice after a switch to storage index 0, where it
// has to read as a custom size that keeps the form's dimensions.
TEST_F(DerivedPaperTest, ALocalOutputPaperIsTheCustomSizeOnThePrintPath) {
  ASSERT_EQ(Build(Derived()), S_OK);
  AddLocal(u"Mine", 120000, 170000);
  Options(0);
  const std::string mine = KeyOf(u"Mine");
  ASSERT_EQ(mgr_->SetOption("OutputPaperSize", mine), S_OK);
  EXPECT_EQ(Option("OutputPaperSize"), mine);
  // The size is copied at the moment of choosing, in thousandths of a millimetre, and is what the
  // read after Rebind has to go by.
  EXPECT_EQ(Option("SelectedLocalFormWidth"), "120000");
  EXPECT_EQ(Option("SelectedLocalFormLength"), "170000");
  ASSERT_EQ(mgr_->Rebind(0), S_OK);
  EXPECT_EQ(Option("OutputPaperSize"), "SpecifySize");
  EXPECT_EQ(Attribute("SpecifySize", "PaperDimension", "OutputPaperSize").values, (std::vector<LONG>{120000, 170000}));
}

// Chooses a common form, deletes it and adds another of equal size under a new name, so that the
// stored keyword finds a form which is not the chosen one.
TEST_F(DerivedPaperTest, AnOutputPaperWhoseFormChangedFallsBackToTheFactoryDefault) {
  ASSERT_EQ(Build(Derived()), S_OK);
  AddCommon(u"Office", 100000, 150000);
  Options(0);
  const std::string office = KeyOf(u"Office");
  ASSERT_EQ(mgr_->SetOption("OutputPaperSize", office), S_OK);
  // A value other than the description's default of 0 shows that choosing the form stored its
  // checksum.
  EXPECT_NE(Option("SelectedOutputFormCRC"), "0");
  EXPECT_EQ(Option("OutputPaperSize"), office);
  // The form is recreated under another name: same keyword, other form.
  FormEntry old;
  old.kind = kFormCommon;
  old.name = u"Office";
  ASSERT_TRUE(CForm::GetInstance(mgr_.get())->DeleteForm(old));
  AddCommon(u"Other", 100000, 150000);
  // Lists again so that the catalogue drops Office and takes in Other before the option is read.
  Options(0);
  // Without this the test would prove nothing: only if the new form has the old keyword does the
  // checksum have to tell the two apart.
  ASSERT_EQ(KeyOf(u"Other"), office);
  EXPECT_EQ(Option("OutputPaperSize"), "A4");
}

TEST_F(DerivedPaperTest, MarginEntriesStoreNumbers) {
  ASSERT_EQ(Build(Derived()), S_OK);
  AddCommon(u"Office", 100000, 150000);
  AddLocal(u"Mine", 100000, 150000);
  Options(0);
  const std::string office = KeyOf(u"Office");
  // The local form Mine is the same size as Office yet is not offered: a margin entry takes fixed
  // papers and common forms.
  EXPECT_EQ(Options(0, "MarginsEntry2_PaperSize"), (Strings{"NotDefined", "A4", "Letter", office}));
  // The first entry starts with the locale's paper, while the second starts undefined.
  EXPECT_EQ(Default("MarginsEntry1_PaperSize"), "A4");
  EXPECT_EQ(Default("MarginsEntry2_PaperSize"), "NotDefined");
  EXPECT_EQ(Attribute("NotDefined", "DisplayName", "MarginsEntry2_PaperSize").text, u"Not Defined");

  auto* entry = static_cast<CFeature_MarginsPaperSize*>(mgr_->FindFeature("MarginsEntry2_PaperSize"));
  // A user form's number: the checksum of its label up to the last "(",
  // with a terminating zero, raised to 20000.
  const std::u16string part = u"Office (100 x 150 mm)";
  // The cut keeps the blank before the bracket, giving "Office " with seven characters; with the
  // added zero that makes eight units, so 16 bytes go into the checksum.
  std::u16string name = part.substr(0, part.rfind(u'('));
  name.push_back(u'\0');
  WORD crc = Crc16Checksum(reinterpret_cast<const BYTE*>(name.data()), 2 * name.size());
  // Keeps user form codes clear of the small paper numbers: a checksum of 5 becomes 20005, while
  // 30000 stays as it is.
  const DWORD code = crc >= 20000 ? crc : crc + 20000;
  const struct {
    std::string option;
    // The numbers 9 and 1 are the Windows paper numbers of A4 and Letter.
    std::string stored;
  } cases[] = {{"NotDefined", "0"}, {"A4", "9"}, {"Letter", "1"}, {office, std::to_string(code)}};
  for (const auto& c : cases) {
    EXPECT_EQ(entry->OptionToStoredValue(c.option.c_str()), c.stored) << c.option;
    ASSERT_EQ(mgr_->SetOption("MarginsEntry2_PaperSize", c.option), S_OK) << c.option;
    const char* stored = nullptr;
    // Reads model 0 directly to see the stored number; the Option call further down goes through
    // the feature and must give the keyword back.
    ASSERT_EQ(mgr_->Container().GetModel(0)->GetOption("MarginsEntry2_PaperSize", &stored), S_OK);
    EXPECT_STREQ(stored, c.stored.c_str());
    EXPECT_EQ(Option("MarginsEntry2_PaperSize"), c.option);
  }
  // Office was the last case in the table, so its name is the one remembered, without the size
  // that its label carries.
  EXPECT_EQ(Option("MarginsEntry2_SelectedFormName"), "Office");
  ASSERT_EQ(mgr_->SetOption("MarginsEntry2_PaperSize", "A4"), S_OK);
  EXPECT_EQ(Option("MarginsEntry2_SelectedFormName"), "A4");
  // A number that names nothing reads as not defined.
  const FeatureOptionPair stale{"MarginsEntry2_PaperSize", "20001"};
  DWORD result = 0;
  // Writes to the model directly, since the feature would convert a keyword and could not be made
  // to store a number without a form.
  ASSERT_EQ(mgr_->Container().GetModel(0)->SetOption(&stale, &result), S_OK);
  EXPECT_EQ(Option("MarginsEntry2_PaperSize"), "NotDefined");
}

// Banner has a spooler form here, so its absence comes from the feature's own rule and not from a
// missing form.
TEST_F(DerivedPaperTest, PreviewAndFeedPapersLeaveOutLongPapersAndTheCustomSize) {
  ASSERT_EQ(Build(Derived()), S_OK);
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Corvus Banner", 210000, 900000, FORM_PRINTER));
  AddLocal(u"Mine", 100000, 150000);
  Options(0);
  for (const char* feature : {"wmPreviewPaperSize", "FeedmapPaperSize"}) {
    // The user form stays in the list, whereas "SpecifySize" does not; the same expectation holds
    // for both features because one inherits from the other.
    EXPECT_EQ(Options(0, feature), (Strings{"A4", "Letter", KeyOf(u"Mine")})) << feature;
    EXPECT_EQ(Attribute(KeyOf(u"Mine").c_str(), "DisplayName", feature).text, u"Mine (100 x 150 mm)");
  }
}

// Covers the body and cover papers first, then the finished size for each way of cutting, and last
// the print area mode that follows from body and finished size.
TEST_F(DerivedPaperTest, PerfectBindingSizes) {
  ASSERT_EQ(Build(Derived()), S_OK);
  EXPECT_EQ(Options(0, "BodyPaperSize"), (Strings{"A4", "Letter", "SpecifySize"}));
  const struct {
    const char* feature;
    const char* option;
    std::vector<LONG> size;
  } sizes[] = {{"BodyPaperSize", "A4", {210000, 297000}},      // the description's millimetre values
               {"BodyPaperSize", "Letter", {215900, 279400}},
               {"CoverPaperSize", "A4", {210000, 297000}}};
  for (const auto& c : sizes) EXPECT_EQ(Attribute(c.option, "PaperDimension", c.feature).values, c.size) << c.option;
  // The description gives A4 as the default for the cover, so A3 shows that the feature's own
  // answer takes precedence.
  EXPECT_EQ(Default("CoverPaperSize"), "A3");
  ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", "en-US"));
  EXPECT_EQ(Default("CoverPaperSize"), "Tabloid");

  // The finished size: the body less the trims, within the limits.
  const struct {
    const char* cut;
    const char* body;
    std::vector<LONG> size;
  } finished[] = {
      {"CutMinForeEdge", "A4", {200000, 291000}},      // 2100 - 30 capped at 2000; 2970 - 60
      {"CutMinForeEdge", "Letter", {200000, 273400}},  // 2794 - 60
      {"Auto", "A4", {180000, 250000}},                 // the finishing width and length
      {"Off", "A4", {0, 0}},
  };
  for (const auto& c : finished) {
    ASSERT_EQ(mgr_->SetOption("CutMethod", c.cut), S_OK);
    ASSERT_EQ(mgr_->SetOption("BodyPaperSize", c.body), S_OK);
    // Asked anew for each case, since the answer depends on both the cut method and the body paper
    // set just before.
    const Attr a = Attribute("SpecifySize", "PaperDimension", "FinishingSize");
    ASSERT_EQ(a.hr, S_OK);
    EXPECT_EQ(a.type, kAttrSize);
    EXPECT_EQ(a.values, c.size) << c.cut << " " << c.body;
  }
  std::pair<DWORD, DWORD> body, done;
  ASSERT_EQ(mgr_->SetOption("CutMethod", "CutMinForeEdge"), S_OK);
  ASSERT_EQ(mgr_->SetOption("BodyPaperSize", "A4"), S_OK);
  ASSERT_EQ(mgr_->SetOption("FinishingSize", "SpecifySize"), S_OK);
  ASSERT_TRUE(GetPaperDimension(mgr_.get(), "BodyPaperSize", &body));
  ASSERT_TRUE(GetPaperDimension(mgr_.get(), "FinishingSize", &done));
  std::string mode;
  // The body is 210000 x 297000 and the finished book 200000 x 291000, smaller both ways, and this
  // pair has to give full bleed.
  ASSERT_TRUE(GetPrintAreaMode(body, done, &mode));
  EXPECT_EQ(mode, "FULLBLEED");
}

// Runs the same request with five combinations of core and spec version; the two sources hold
// different numbers, so the answer shows which one was read.
TEST_F(DerivedPaperTest, CustomSizeLimitsUnderBothCores) {
  const struct {
    bool gpd;
    const char* version;
    const char* width;   // min/max
    const char* length;
  } cases[] = {
      {true, nullptr, "1000/3000", "1480/4320"},
      {false, "1.1", "900/2970", "1397/12000"},  // the PPD's, in thousandths divided by 100
      {false, nullptr, "900/2970", "1397/12000"},
      {false, "1.2", "1000/3000", "1480/4320"},
      {false, "1.3", "1000/3000", "1480/4320"},
  };
  for (const auto& c : cases) {
    std::string extra = c.version ? std::string("*DXDSpecVersion: \"") + c.version + "\"\n" : "";
    Rebuild(testing::PaperDescription(extra), c.gpd);
    // Has to follow Rebuild, which may have put a new core in place of the old one.
    core_->Binary("PageSize", "CustomPageSize", "ParamCustomPageSize", kAttrBinary,
                  {1, 90000, 297000, 2, 139700, 1200000});
    for (const auto& [feature, expected] : {std::pair{"CustomPageWidth", c.width}, {"CustomPageLength", c.length}}) {
      std::vector<std::string> min, max;
      ASSERT_EQ(mgr_->GetFeatureAttribute(feature, "*MinValue:", &min), S_OK) << feature;
      ASSERT_EQ(mgr_->GetFeatureAttribute(feature, "*MaxValue:", &max), S_OK) << feature;
      EXPECT_EQ(min.at(0) + "/" + max.at(0), expected) << feature << " gpd " << c.gpd << " " << (c.version ? c.version : "-");
    }
    CustomSizeLimits limits;
    // Here the limits come back in thousandths of a millimetre, a hundred times the texts compared
    // above.
    ASSERT_TRUE(GetCustomSizeLimits(mgr_.get(), &limits));
    EXPECT_LT(limits.minWidth, limits.maxWidth);
    // Would fail if the length's maximum had been put in place of the width's.
    EXPECT_LT(limits.maxWidth, limits.maxLength) << "the widths are the width's";
  }
}

}  // namespace
}  // namespace Qvpf
