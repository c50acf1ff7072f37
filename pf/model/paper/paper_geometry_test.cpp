// Paper geometry against values computed by hand: unit conversions, the
// Unidrv core's GPD values in master units and the PostScript core's PPD
// values, imageable areas of fixed sizes, user forms and the custom size,
// margins and the custom size written under each core.
#include <gtest/gtest.h>

#include "model/paper/paper_test_model.h"
#include "velwin/coredriver.h"

namespace Qvpf {
namespace {

using Values = std::vector<LONG>;

// Adds to the base test only description text. The two entries go into the description when it is
// built, so a test can later tie a set of margins to one paper.
class GeometryTest : public testing::PaperModelTest {
 protected:
  std::string MarginEntries() {
    // The entries keep a paper as a number: its "*DdmMap:" value.
    return testing::IntegerFeature("MarginsEntry1_PaperSize", 0) + testing::IntegerFeature("MarginsEntry2_PaperSize", 0);
  }
};

// Checks both directions of the conversion with the rounding flag on and off, including zero and
// negative lengths.
TEST_F(GeometryTest, UnitConversions) {
  ASSERT_EQ(Build(testing::PaperDescription()), S_OK);
  CFeature_PaperSize* paper = Paper();
  const struct {
    LONG microns;
    bool round;
    LONG points;
  } toPoints[] = {{210000, true, 595}, {297000, true, 842}, {-25400, true, -72},
                  {25399, false, 71},  {25399, true, 72},   {0, true, 0}};
  // One point is 25400 / 72 microns, so 210000 gives 595.28 and is cut or rounded to 595. The pair
  // around 25399 separates the two modes: 71.997 becomes 71 without rounding and 72 with it.
  for (const auto& c : toPoints) EXPECT_EQ(paper->MicronsToPoints(c.microns, 1000, c.round), c.points) << c.microns;
  const struct {
    LONG points;
    bool round;
    LONG microns;
  } toMicrons[] = {{72, true, 25400}, {595, true, 209900}, {-72, false, -25400}, {1, false, 300}, {1, true, 400}};
  // The results are multiples of 100 microns, a tenth of a millimetre. One point is 352.8 microns,
  // which gives 300 when cut and 400 when rounded; 595 points are 209902.8 and give 209900.
  for (const auto& c : toMicrons) EXPECT_EQ(paper->PointsToMicrons(c.points, 1000, c.round), c.microns) << c.points;
}

// An area reads left, top, right, bottom, with top and bottom measured up from the lower edge of
// the sheet. Each part is cut to whole microns before the parts are added: the right edge of A4 is
// 4233 + 201506 = 205739, although 4860 units converted at once would give 205740.
TEST_F(GeometryTest, UnidrvFixedSizesAndMargins) {
  ASSERT_EQ(Build(testing::PaperDescription(MarginEntries())), S_OK);
  // 600 units: 100 -> 4233, 4760 -> 201506, 6816 -> 288544, 4900 -> 207433,
  // 6400 -> 270933 (x * 254 / 6).
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> settings;
    const char* option;
    Values area;
  };
  // The rows build on each other, because a setting stays in force for the rows after it. "margins
  // win over borderless" needs the margins switched on one row earlier, and the last row falls
  // back to those same margins once entry 1 no longer names Letter. Reordering or removing a row
  // changes what later rows test.
  const Case cases[] = {
      {"GPD", {}, "A4", {4233, 292777, 205739, 4233}},
      {"GPD", {}, "Letter", {4233, 275166, 211666, 4233}},
      {"borderless", {{"Margins", "None"}}, "A4", {0, 297010, 209973, 0}},
      // The top margin comes off the second value (the paper's length), the
      // bottom margin is the fourth.
      {"margins", {{"Margins", "Default"}, {"SpecifyMargins", "On"}, {"Margins_Top", "30"}, {"Margins_Bottom", "80"}},
       "A4", {5000, 294010, 204973, 8000}},
      {"margins win over borderless", {{"Margins", "None"}}, "A4", {5000, 294010, 204973, 8000}},
      {"per paper", {{"SpecifyMarginsPaperSize", "On"}, {"MarginsEntry1_PaperSize", "Letter"},
                     {"MarginsEntry2_PaperSize", "A4"}}, "A4", {7000, 290010, 202973, 7000}},
      // Entry 1 names Letter but has no margin features: each side reads 0.
      {"per paper, no sides", {}, "Letter", {0, 279400, 215900, 0}},
      {"no entry for the paper", {{"MarginsEntry1_PaperSize", "NotDefined"}}, "Letter",
       {5000, 276400, 210900, 8000}},
  };
  for (const Case& c : cases) {
    for (const auto& [feature, option] : c.settings) ASSERT_EQ(mgr_->SetOption(feature, option), S_OK) << feature;
    const Attr a = Attribute(c.option, "ImageableArea");
    // Stops at the first failure, since the following rows depend on the state reached so far.
    ASSERT_EQ(a.hr, S_OK) << c.what;
    EXPECT_EQ(a.type, kAttrRect);
    EXPECT_EQ(a.values, c.area) << c.what;
  }
  // The margin settings of the last row are still on here and must leave the sheet size alone. A4
  // is 4960 x 7016 units, so its width is 4960 * 254 / 6 = 209973 after cutting.
  EXPECT_EQ(Attribute("Letter", "PaperDimension").values, (Values{215900, 279400}));
  EXPECT_EQ(Attribute("A4", "PaperDimension").values, (Values{209973, 297010}));
}

// User forms and the custom size get their area from the same rule: the origin is kept free on
// each side, and a sheet whose remaining width exceeds the printable width has that width centred
// on it.
TEST_F(GeometryTest, UnidrvCustomSizeAndUserForms) {
  ASSERT_EQ(Build(testing::PaperDescription()), S_OK);
  AddLocal(u"Small", 100000, 150000);
  AddLocal(u"Wide", 300000, 400000);
  // Fills the catalogue, so that KeyOf can find the keys of the two local forms just added.
  Options(0);
  // Origins 240 -> 10160, printable width 4800 -> 203200.
  const struct {
    const char* width;
    Values size, area;
  } custom[] = {
      {"2159", {215900, 279400}, {10160, 269240, 205740, 10160}},
      {"2970", {297000, 279400}, {46900, 269240, 250100, 10160}},  // wider than printable: centred
  };
  // Widths are set in tenths of a millimetre. At 2159 the sheet leaves 215900 - 2 * 10160 =
  // 195580, less than 203200, so the origin decides. At 2970 it leaves 276680, so the left edge
  // moves to (297000 - 203200) / 2 = 46900.
  for (const auto& c : custom) {
    ASSERT_EQ(mgr_->SetOption("CustomPageWidth", c.width), S_OK);
    EXPECT_EQ(Attribute("SpecifySize", "PaperDimension").values, c.size) << c.width;
    EXPECT_EQ(Attribute("SpecifySize", "ImageableArea").values, c.area) << c.width;
  }
  EXPECT_EQ(Attribute(KeyOf(u"Small").c_str(), "ImageableArea").values, (Values{10160, 139840, 89840, 10160}));
  // Centring applies to the width only: the left edge is (300000 - 203200) / 2 = 48400, while the
  // top still keeps the plain origin, 400000 - 10160 = 389840.
  EXPECT_EQ(Attribute(KeyOf(u"Wide").c_str(), "ImageableArea").values, (Values{48400, 389840, 251600, 10160}));
  // Outside the user interface the custom size is the DEVMODE's.
  ASSERT_EQ(mgr_->Rebind(0), S_OK);
  // These fields count tenths of a millimetre too, so 2000 becomes 200000 microns. The values
  // differ from the custom width set above, which shows that the source has changed.
  dm_.dmPaperWidth = 2000;
  dm_.dmPaperLength = 2500;
  EXPECT_EQ(Attribute("SpecifySize", "PaperDimension").values, (Values{200000, 250000}));
  EXPECT_EQ(Attribute("SpecifySize", "ImageableArea").values, (Values{10160, 239840, 189840, 10160}));
}

// The same unit counts as in the 600-unit tests come out half as large: 4960 * 254 / 12 = 104986
// after cutting.
TEST_F(GeometryTest, WithoutMasterUnitsTheGpdCountsTwelveHundred) {
  ASSERT_EQ(Build(testing::PaperDescription("", false)), S_OK);
  EXPECT_EQ(Attribute("A4", "PaperDimension").values, (Values{104986, 148505}));
  // The cast is unchecked and holds only because Build ran with its default, the Unidrv core.
  EXPECT_EQ(static_cast<CFeature_PaperSize_Uni*>(Paper())->GetMasterUnits(), 1200u);
  const struct {
    const char* text;
    std::pair<LONG, LONG> pair;
  } pairs[] = {{"PAIR(4960, 7016)", {4960, 7016}}, {"(1,2)", {1, 2}}, {"PAIR(7)", {7, 0}}, {"none", {0, 0}}};
  // The word before the bracket is optional, a missing second number reads as 0, and text without
  // numbers gives a pair of zeros.
  for (const auto& c : pairs) EXPECT_EQ(CFeature_PaperSize_Uni::ParsePair(c.text), c.pair) << c.text;
}

TEST_F(GeometryTest, PostScriptSizesAreasAndCustomSize) {
  ASSERT_EQ(Build(testing::PaperDescription(), false), S_OK);
  ASSERT_TRUE(AddSpoolerForm(Printer(), u"Corvus Banner", 210000, 900000, FORM_PRINTER));
  // The name given here for the custom option is the one that SelectedFormName must report further
  // down.
  core_->WideName("PageSize", "CustomPageSize", u"PostScript Custom Page");
  AddLocal(u"Small", 100000, 150000);
  const auto options = Options(0);
  // Fixed sizes come first, then the user form, and the custom size last.
  EXPECT_EQ(options, (std::vector<std::string>{"A4", "Letter", "Banner", KeyOf(u"Small"), "SpecifySize"}));
  // Sizes in points are rounded to a whole micron here: 595 points give 209903, not the 209900 of
  // PointsToMicrons. The user form and the custom size share margins of 4000 at the sides and 5000
  // at top and bottom, so the custom top is 279400 - 5000 = 274400.
  const struct {
    std::string option;
    const char* attribute;
    Values values;
  } cases[] = {
      {"A4", "PaperDimension", {209903, 297039}},
      {"A4", "ImageableArea", {4233, 292806, 205669, 4233}},  // the core's, in the order answered
      {"Letter", "FormID", {1}},                               // "LETTER" found ignoring case
      {"Letter", "PaperDimension", {215900, 279400}},
      {"Letter", "ImageableArea", {0, 279400, 215900, 0}},     // no core area: the spooler form's
      {"Banner", "FormID", {119}},
      {"Banner", "PaperDimension", {210000, 900000}},          // no core size: the spooler form's
      {KeyOf(u"Small"), "ImageableArea", {4000, 145000, 96000, 5000}},
      {"SpecifySize", "FormID", {0x7FFF}},
      {"SpecifySize", "PaperDimension", {215900, 279400}},
      {"SpecifySize", "ImageableArea", {4000, 274400, 211900, 5000}},
  };
  for (const auto& c : cases) {
    const Attr a = Attribute(c.option.c_str(), c.attribute);
    ASSERT_EQ(a.hr, S_OK) << c.option << " " << c.attribute;
    EXPECT_EQ(a.values, c.values) << c.option << " " << c.attribute;
  }

  // The custom size goes to the core in points, rounded half up.
  ASSERT_EQ(mgr_->SetOption("CustomPageWidth", "2100"), S_OK);
  // Width and length are set before the paper, because choosing the custom size is what sends them
  // to the core.
  ASSERT_EQ(mgr_->SetOption("CustomPageLength", "2970"), S_OK);
  ASSERT_EQ(mgr_->SetOption("PaperSize", "SpecifySize"), S_OK);
  ASSERT_FALSE(core_->calls.empty());
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // Both pairs have to arrive in one call. 210000 microns are 595.28 points and 297000 are 841.89,
  // hence 595 and 842.
  EXPECT_EQ(core_->calls.back(), (Pairs{{"PageSize", "CustomPageSize"}, {"%CustomPageSize", "595 842 0 0 ShortEdge"}}));
  EXPECT_TRUE(core_->lastResolve);
  EXPECT_EQ(Option("SelectedFormType"), "Custom");
  EXPECT_EQ(Option("SelectedFormName"), "PostScript Custom Page");
  // A fixed size is written to the core under its mapped name.
  ASSERT_EQ(mgr_->SetOption("PaperSize", "Letter"), S_OK);
  // A fixed size needs a single pair, so no custom dimensions may be left over from the call
  // before.
  EXPECT_EQ(core_->calls.back(), (Pairs{{"PageSize", "Letter"}}));
}

TEST_F(GeometryTest, WithoutTheCoreValuesTheCustomSizeIsRefused) {
  ASSERT_EQ(Build(testing::PaperDescription(), false), S_OK);
  // An empty list is still an answer: the core returns S_OK with a size of 0. Both the area and
  // the dimension must fail on it.
  core_->Binary("PageSize", "CustomPageSize", "HWMargins", kAttrRect, {});
  EXPECT_EQ(Attribute("SpecifySize", "ImageableArea").hr, E_FAIL);
  EXPECT_EQ(Attribute("SpecifySize", "PaperDimension").hr, E_FAIL);
}

}  // namespace
}  // namespace Qvpf

namespace Qvpf {
namespace {

// The sample model over the stand-in cores of its GPD and PPD files.
class SampleGeometryTest : public velwin::testing::SysRootTest {
 protected:
  // Creates both helpers once, so one test can build a manager over each in turn.
  void SetUp() override {
    CForm::ReleaseInstance();
    testing::InstallPrinter(u"Sample", u"Sample driver", {});
    printer_ = std::make_unique<testing::PrinterHandle>(u"Sample");
    const std::string samples = VEL_SAMPLES;
    ASSERT_EQ(velwin::coredriver::CreateUniHelper(samples + "/corvus/corvus.gpd", &uni_), S_OK);
    ASSERT_EQ(velwin::coredriver::CreatePSHelper(samples + "/corvus/corvus.ppd", &ps_), S_OK);
    desc_ = testing::DescribeSample();
    dm_.dmSize = sizeof(DEVMODEW);
  }
  // The manager goes before the printer and the helpers it was given. The null checks cover a
  // SetUp that stopped before both helpers existed.
  void TearDown() override {
    CForm::ReleaseInstance();
    mgr_.reset();
    printer_.reset();
    if (uni_) uni_->Release();
    if (ps_) ps_->Release();
  }
  // Can be called repeatedly. The forms instance is released first, so the new manager does not
  // meet forms held for the previous one.
  void BuildManager(bool gpd) {
    CForm::ReleaseInstance();
    mgr_ = std::make_unique<CDeviceModelMgr>();
    mgr_->SetDescription(desc_.get());
    mgr_->SetPublicDevmode(&dm_);
    mgr_->SetPrinter(*printer_);
    if (gpd) {
      mgr_->SetUniHelper(uni_);
    } else {
      mgr_->SetPsHelper(ps_);
    }
    ASSERT_EQ(mgr_->Initialize(1), S_OK);
  }
  // Inside this class the name hides the alias Values, so the vector type is written out. Failure
  // or missing data gives an empty list, which then shows up as a mismatch in the comparison.
  std::vector<LONG> Values(const char* option, const char* attribute) {
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    if (mgr_->GetOptionAttributeRaw("PaperSize", option, attribute, &type, &data, &size) != S_OK || !data) return {};
    std::vector<LONG> values(size / 4);
    // The answer is a plain byte pointer, so the numbers are copied out instead of being read
    // through a cast pointer.
    std::memcpy(values.data(), data, size / 4 * 4);
    return values;
  }

  DEVMODEW dm_{};
  IPrintCoreHelperUni* uni_ = nullptr;
  IPrintCoreHelperPS* ps_ = nullptr;
  std::unique_ptr<testing::PrinterHandle> printer_;
  std::unique_ptr<CDeviceDescription_PlugIn_bin> desc_;
  std::unique_ptr<CDeviceModelMgr> mgr_;
};

TEST_F(SampleGeometryTest, TheSamplePapersUnderBothCores) {
  const struct {
    bool gpd;
    const char* option;
    const char* attribute;
    std::vector<LONG> values;
  } cases[] = {
      // 1200 units: x * 254 / 12; origin 198 -> 4191.
      {true, "A4", "PaperDimension", {209994, 296989}},
      {true, "A4", "ImageableArea", {4191, 292798, 205803, 4191}},
      {true, "Env10", "PaperDimension", {104775, 241300}},
      {true, "Env10", "ImageableArea", {4191, 237109, 100584, 4191}},
      {true, "Env10", "FormID", {20}},
      // Points of the PPD in thousandths of a millimetre.
      {false, "A4", "PaperDimension", {209903, 297039}},
      {false, "A4", "ImageableArea", {4233, 292806, 205669, 4233}},
      {false, "Env10", "PaperDimension", {104775, 241300}},
      {false, "Env10", "ImageableArea", {4233, 237067, 100542, 4233}},
      {false, "Env10", "FormID", {20}},
      {false, "SpecifySize", "FormID", {0x7FFF}},
  };
  // The option list must be the same under both cores, while sizes and areas may differ slightly:
  // the A4 width is 209994 from the GPD and 209903 from the PPD.
  for (bool gpd : {true, false}) {
    BuildManager(gpd);
    std::vector<std::string> options;
    ASSERT_EQ(mgr_->EnumOptions("PaperSize", &options, 0), S_OK);
    EXPECT_EQ(options, (std::vector<std::string>{"A4", "A5", "B5", "Letter", "Legal", "Executive", "Env10", "A3",
                                                 "Tabloid", "SpecifySize"}))
        << "gpd " << gpd;
    for (const auto& c : cases) {
      if (c.gpd != gpd) continue;
      EXPECT_EQ(Values(c.option, c.attribute), c.values) << c.option << " " << c.attribute;
    }
  }
}

}  // namespace
}  // namespace Qvpf
