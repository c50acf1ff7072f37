// Paper geometry through the manager: the sheet and its imageable area, the
// printable areas of the document and output paper by language, margins,
// margin shift and poster, the fit zoom, and the regional table.
#include "model/services/paper_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/testing/fake_core_manager.h"
#include "velwin/sysroot.h"

// SIZE lives in the global namespace, where its comparison is found.
inline bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
inline void PrintTo(const SIZE& s, std::ostream* os) { *os << "{" << s.cx << ", " << s.cy << "}"; }

namespace Qvpf {
namespace {

using testing::PickOne;

// The papers as the Unidrv description gives them, in 1/1200 inch (x 254 /
// 12 gives micrometres, truncated), each with its spooler form number:
//   A4 (9), 9921 x 14031: 209994 x 296989, printable everywhere;
//   A5 (11), 6992 x 9921: 147997 x 209994, printable everywhere;
//   B5 (13), 8598 x 12141: 181991 x 256984; origin (198, 198): 4191 each;
//     printable 8100 x 11703: 171450 x 247713, so its area is left 4191,
//     right 4191 + 171450 = 175641, edges 4191 and 4191 + 247713 = 251904:
//     margins 4191 left, 181991 - 175641 = 6350 right, 4191 on one end and
//     256984 - 251904 = 5080 on the other;
//   Legal (5), 10200 x 16800: 215900 x 355600; origin (567, 198): 12001 and
//     4191;
//   Tabloid, no form number: not offered, so it has no geometry.
// The custom size's origin is 236 and 118 (4995 and 2497 um); the user's
// margins (tenths of a millimetre) are 5, 7, 6 and 8 mm.
class PaperInfoTest : public testing::FakeCoreManagerTest {
 protected:
  void SetUp() override {
    FakeCoreManagerTest::SetUp();
    core_->Add("PaperSize", {"A4", "A5", "B5", "LEGAL", "TABLOID", "CUSTOMSIZE"});
    std::string text = "*MasterUnits: PAIR(1200, 1200)\n";
    text += "*Feature: PaperSize\n{\n*OEMDataType: TEMPORARY\n*GPDKeywordMap: PaperSize\n*DefaultOption: A4\n";
    auto paper = [&](const char* option, const char* core, const char* form, const char* dimensions,
                     const char* origin, const char* area) {
      text += std::string("*Option: ") + option + "\n{\n*GPDKeywordMap: " + core + "\n";
      if (form) text += std::string("*dmPaperSize: ") + form + "\n";
      text += std::string("*PageDimensions: PAIR") + dimensions + "\n*PrintableOrigin: PAIR" + origin +
              "\n*PrintableArea: PAIR" + area + "\n}\n";
    };
    paper("A4", "A4", "9", "(9921, 14031)", "(0, 0)", "(9921, 14031)");
    paper("A5", "A5", "11", "(6992, 9921)", "(0, 0)", "(6992, 9921)");
    paper("B5", "B5", "13", "(8598, 12141)", "(198, 198)", "(8100, 11703)");
    paper("Legal", "LEGAL", "5", "(10200, 16800)", "(567, 198)", "(9066, 16404)");
    paper("Tabloid", "TABLOID", nullptr, "(13200, 20400)", "(198, 198)", "(12804, 20004)");
    text +=
        "*Option: SpecifySize\n{\n*GPDKeywordMap: CUSTOMSIZE\n*CustPrintableOriginX: 236\n"
        "*CustPrintableOriginY: 118\n}\n}\n";
    text += PickOne("PDLKind", "RQTM", {"RQTM", "PS", "DQZ"});
    text += PickOne("Margins", "Standard", {"Standard", "None"});
    text += PickOne("MarginShiftAutoFit", "Off", {"Off", "On"});
    text += PickOne("MarginShiftPosition", "NoShift",
                    {"NoShift", "Portrait_Left", "Portrait_Right", "Portrait_Top", "Portrait_Bottom"});
    text += Integer("MarginShiftSide1", 0);
    text += PickOne("PageLayout", "None", {"None", "Poster"});
    text += PickOne("PosterMode", "2x2", {"2x2", "1x2", "3x1", "2x", "22"});
    text += PickOne("ImageableAreaSetting", "Off", {"Off", "On"});
    text += PickOne("SpecifyMargins", "Off", {"Off", "On"});
    text += Integer("Margins_Left", 50) + Integer("Margins_Right", 70) + Integer("Margins_Top", 60) +
            Integer("Margins_Bottom", 80);
    ASSERT_EQ(Build(text, true, FormsPrinter()), S_OK);
  }
  static std::string Integer(const char* name, int value) {
    return std::string("*Feature: ") + name + "\n{\n*OEMDataType: TEMPORARY\n*InputType: Integer\n*DefaultOption: \"" +
           std::to_string(value) + "\"\n}\n";
  }
  SIZE Document(const char* paper) {
    SIZE size{-1, -1};
    EXPECT_TRUE(CPaperInfo::GetDocumentAreaSize(mgr_.get(), paper, &size)) << paper;
    return size;
  }
  SIZE Output(const char* paper) {
    SIZE size{-1, -1};
    EXPECT_TRUE(CPaperInfo::GetOutputAreaSize(mgr_.get(), paper, &size)) << paper;
    return size;
  }
};

TEST_F(PaperInfoTest, GeometryOfAKeyword) {
  auto b5 = CPaperInfo::Create(mgr_.get(), "B5");
  ASSERT_NE(b5, nullptr);
  EXPECT_EQ(b5->paper, "B5");
  EXPECT_EQ(b5->paperWidth, 181991);
  EXPECT_EQ(b5->paperHeight, 256984);
  EXPECT_EQ(b5->imageableWidth, 171450);
  EXPECT_EQ(b5->imageableHeight, 247713);
  EXPECT_EQ(b5->leftMargin, 4191);
  EXPECT_EQ(b5->rightMargin, 6350);
  // The area's lower value (the printable origin's end) is the bottom.
  EXPECT_EQ(b5->bottomMargin, 4191);
  EXPECT_EQ(b5->topMargin, 5080);
  auto legal = CPaperInfo::Create(mgr_.get(), "Legal");
  ASSERT_NE(legal, nullptr);
  EXPECT_EQ(legal->paperWidth, 215900);
  EXPECT_EQ(legal->leftMargin, 12001);

  // "SameAsPaperSize" is the current document paper.
  Set("PaperSize", "A5");
  auto same = CPaperInfo::Create(mgr_.get(), "SameAsPaperSize");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->paper, "A5");
  EXPECT_EQ(same->paperWidth, 147997);
  // A paper the spooler has no form for is not offered: no values, no
  // object; nor for a keyword the description does not know.
  EXPECT_EQ(CPaperInfo::Create(mgr_.get(), "Tabloid"), nullptr);
  EXPECT_EQ(CPaperInfo::Create(mgr_.get(), "Ledger"), nullptr);
  EXPECT_EQ(CPaperInfo::Create(nullptr, "A4"), nullptr);
}

TEST_F(PaperInfoTest, BasicPrintableAreaByLanguage) {
  auto b5 = CPaperInfo::Create(mgr_.get(), "B5");
  ASSERT_NE(b5, nullptr);
  struct Case {
    const char* pdl;
    const char* margins;
    const char* paper;
    SIZE expected;
  };
  const Case cases[] = {
      // The printable origin on both sides, not the printable area.
      {"RQTM", "Standard", "B5", {181991 - 2 * 4191, 256984 - 2 * 4191}},
      // Custom sizes use the custom origin whatever the keyword.
      {"RQTM", "Standard", "SpecifySize", {181991 - 2 * 4995, 256984 - 2 * 2497}},
      {"RQTM", "Standard", "QVC_Letterhead", {181991 - 2 * 4995, 256984 - 2 * 2497}},
      {"DQZ", "None", "B5", {181991, 256984}},
      // PostScript: the imageable area alone, not the origin.
      {"PS", "Standard", "B5", {171450, 247713}},
      // ...which under this core is the whole sheet when borderless.
      {"PS", "None", "B5", {181991, 256984}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pdl) + " " + c.margins + " " + c.paper);
    Set("PDLKind", c.pdl);
    Set("Margins", c.margins);
    SIZE size{1, 1};
    ASSERT_TRUE(CPaperInfo::GetImageableSize(mgr_.get(), c.paper, *b5, &size));
    EXPECT_EQ(size, c.expected);
  }
  int32_t x = 0, y = 0;
  EXPECT_FALSE(CPaperInfo::GetPrintableOrigin(mgr_.get(), "SpecifySize", &x, &y)) << "no origin text";
}

TEST_F(PaperInfoTest, DocumentAreaWithMarginsOfTheImageableArea) {
  const SIZE basic{181991 - 2 * 4191, 256984 - 2 * 4191};
  EXPECT_EQ(Document("B5"), basic);
  // All four settings together take the margins of the imageable area,
  // which the user's margins of 5 and 7 mm across, 6 and 8 mm down make.
  Set("ImageableAreaSetting", "On");
  Set("SpecifyMargins", "On");
  Set("PDLKind", "DQZ");
  EXPECT_EQ(Document("B5"), (SIZE{181991 - 5000 - 7000, 256984 - 6000 - 8000}));
  // Each of the user's margins on its own side.
  auto b5 = CPaperInfo::Create(mgr_.get(), "B5");
  ASSERT_NE(b5, nullptr);
  EXPECT_EQ((std::vector<int32_t>{b5->leftMargin, b5->rightMargin, b5->topMargin, b5->bottomMargin}),
            (std::vector<int32_t>{5000, 7000, 6000, 8000}));
  Set("SpecifyMargins", "Off");
  EXPECT_EQ(Document("B5"), basic);
  SIZE size{};
  EXPECT_FALSE(CPaperInfo::GetDocumentAreaSize(mgr_.get(), "Tabloid", &size));
}

TEST_F(PaperInfoTest, OutputAreaWithMarginShift) {
  Set("MarginShiftAutoFit", "On");
  Set("MarginShiftPosition", "Portrait_Left");
  Set("MarginShiftSide1", "100");  // 10 mm
  struct Case {
    const char* pdl;
    const char* position;
    const char* paper;
    SIZE expected;
  };
  const Case cases[] = {
      // A left margin of 4.191 mm is less than the shift: the paper less
      // the opposite (right) margin and the shift.
      {"RQTM", "Portrait_Left", "B5", {181991 - 6350 - 10000, 256984 - 2 * 4191}},
      // 12.001 mm is not: the basic area.
      {"RQTM", "Portrait_Left", "Legal", {215900 - 2 * 12001, 355600 - 2 * 4191}},
      {"RQTM", "Portrait_Right", "B5", {181991 - 4191 - 10000, 256984 - 2 * 4191}},
      // The top margin of 5.08 mm is under the shift; keep the bottom one.
      {"RQTM", "Portrait_Top", "B5", {181991 - 2 * 4191, 256984 - 4191 - 10000}},
      {"RQTM", "Portrait_Bottom", "B5", {181991 - 2 * 4191, 256984 - 5080 - 10000}},
      {"RQTM", "NoShift", "B5", {181991 - 2 * 4191, 256984 - 2 * 4191}},
      {"PS", "Portrait_Left", "B5", {171450, 247713}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pdl) + " " + c.position + " " + c.paper);
    Set("PDLKind", c.pdl);
    Set("MarginShiftPosition", c.position);
    EXPECT_EQ(Output(c.paper), c.expected);
  }
  Set("PaperSize", "B5");
  EXPECT_EQ(Output("SameAsPaperSize"), (SIZE{171450, 247713}));
}

TEST_F(PaperInfoTest, PosterEnlargesTheOutputArea) {
  const SIZE a4{209994, 296989};  // no printable origin: the whole sheet
  Set("PageLayout", "Poster");
  struct Case {
    const char* mode;
    SIZE expected;
  };
  const Case cases[] = {
      {"2x2", {2 * a4.cx, 2 * a4.cy}},
      {"1x2", {a4.cy, 2 * a4.cx}},  // two sheets side by side, turned
      {"3x1", {3 * a4.cx, a4.cy}},
      {"2x", a4},  // no rows: no grid
      {"22", a4},  // no "x": no grid
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Set("PosterMode", c.mode);
    EXPECT_EQ(Output("A4"), c.expected);
  }
}

TEST_F(PaperInfoTest, FitZoom) {
  Set("PDLKind", "PS");
  // 147997 x 209994 onto 209994 x 296989 um: across 147997 * 1000 / 209994
  // = 704.77, + 5, / 10 = 70; down 209994 * 1000 / 296989 = 707.07, so 71;
  // the smaller wins. The other way round: 1418.9 gives 142 across, 1414.3
  // gives 141 down.
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "A4", "A5"), 70);
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "A5", "A4"), 141);
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "A4", "A4"), 100);
  Set("PDLKind", "RQTM");
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "B5", "B5"), 100);
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "A4", "Tabloid"), 0);
  EXPECT_EQ(CPaperInfo::GetFitZoomPercent(mgr_.get(), "Tabloid", "A4"), 0);
}

TEST(RegionalDefaults, TableAndUserCountry) {
  struct Case {
    int32_t code;
    const char* regional;  // null: no row
    const char* switched;
  };
  const Case cases[] = {
      {1, "Inch", "Taiwan"},   {2, "Inch", "Taiwan"},    {7, "Legal13", "Taiwan"},   {81, "Mm", "Taiwan"},
      {55, "Legal", "Taiwan"}, {593, "Legal", "Taiwan"}, {886, "Kai", "Taiwan"},     {82, "Kai", "Taiwan"},
      {86, "Kai", "GCO"},      {852, "Kai", "GCO"},      {981, "Legal13", "Taiwan"}, {380, nullptr, nullptr},
      {0, nullptr, nullptr},   {-1, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const RegionalDefaults* row = FindRegionalDefaults(c.code);
    if (!c.regional) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->regionalPaperSetting, c.regional);
    EXPECT_STREQ(row->switchPaperSize, c.switched);
  }
}

class RegionalByLocale : public velwin::testing::SysRootTest {};

TEST_F(RegionalByLocale, RowOfTheUsersCountry) {
  ASSERT_NE(GetRegionalDefaults(), nullptr);
  EXPECT_EQ(GetRegionalDefaults()->countryCode, 1) << "U.S. by default";
  velwin::SetMachineSetting("locale.lcid", "zh-CN");
  ASSERT_NE(GetRegionalDefaults(), nullptr);
  EXPECT_STREQ(GetRegionalDefaults()->switchPaperSize, "GCO");
  velwin::SetMachineSetting("locale.lcid", "uk-UA");
  EXPECT_EQ(GetRegionalDefaults(), nullptr);
}

}  // namespace
}  // namespace Qvpf
